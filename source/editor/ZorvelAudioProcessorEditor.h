#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "DetectorComponent.h"
#include "FilterComponent.h"
#include "InformationComponent.h"
#include "MixerComponent.h"

class ZorvelAudioProcessor;

/** The plug-in's fixed window: detector, filter, mixer and information panels side by side. */
class ZorvelAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit ZorvelAudioProcessorEditor (ZorvelAudioProcessor& owner);
    ~ZorvelAudioProcessorEditor() override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    static constexpr int tooltipDelayMs = 700;

    [[maybe_unused]] ZorvelAudioProcessor& audioProcessor; // held while the view lives, not read

    DetectorComponent detectorComponent;
    FilterComponent filterComponent;
    MixerComponent mixerComponent;
    InformationComponent informationComponent;

    // Built after the panels, so it is the editor's first child and stays above them.
    juce::TooltipWindow tooltipWindow{this, tooltipDelayMs};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvelAudioProcessorEditor)
};
