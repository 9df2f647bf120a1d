#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Runs audio through a hosted plug-in offline, block by block as a host's audio thread would:
    a main input and a sidechain in, the main output out. */
class OfflineRenderer
{
public:
    /** Sets a parameter from the text a user would type, by the parameter's own name without
        its section and spaces, in any letter case ("Cutoff", "movingaverage", "DetectThreshold").
        The text is a number in the parameter's unit, "on" or "off", or one of the choices
        ("HP 6dB"); the plug-in turns it into the parameter's value. */
    static juce::Result setParameter (juce::AudioPluginInstance& instance, const juce::String& name,
                                      const juce::String& text);

    /** The names setParameter accepts, in the plug-in's order. */
    static juce::StringArray getParameterNames (juce::AudioPluginInstance& instance);

    /** Lays out the buses for the given main input (one or two channels) and sidechain (none
        disables the sidechain bus; more than two are cut to two), prepares the plug-in, runs
        every sample through it and releases it. A shorter sidechain is followed by silence. */
    static juce::Result render (juce::AudioPluginInstance& instance,
                                const juce::AudioBuffer<float>& main,
                                const juce::AudioBuffer<float>& sidechain, double sampleRate,
                                int blockSize, juce::AudioBuffer<float>& output);
};
