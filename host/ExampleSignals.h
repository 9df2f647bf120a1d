#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

/** The example that set-up renders: a steady stereo tone as the main input and a sidechain of
    short decaying pulses, like a kick drum, that key the noise. */
class ExampleSignals
{
public:
    static constexpr double sampleRate = 48000.0;

    static juce::AudioBuffer<float> tone();
    static juce::AudioBuffer<float> pulses();

    /** Writes "tone.wav" and "pulses.wav" into the directory. */
    static juce::Result write (const juce::File& directory);
};
