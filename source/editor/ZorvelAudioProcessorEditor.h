#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class ZorvelAudioProcessor;

/** The plug-in's fixed window. */
class ZorvelAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit ZorvelAudioProcessorEditor (ZorvelAudioProcessor& processor);
    ~ZorvelAudioProcessorEditor() override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    ZorvelAudioProcessor& audioProcessor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvelAudioProcessorEditor)
};
