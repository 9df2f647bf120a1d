#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The text that the host layer's "info" command prints: what a host sees of a plug-in. */
class PluginReport
{
public:
    static juce::String describe (const juce::PluginDescription& description,
                                  juce::AudioPluginInstance& instance);
};
