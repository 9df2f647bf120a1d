#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** Loads a VST3 bundle the way a host does: scans the module for its classes through JUCE's
    VST3 hosting and creates the first audio effect it publishes. */
class PluginLoader
{
public:
    struct Result
    {
        std::unique_ptr<juce::AudioPluginInstance> instance;
        juce::PluginDescription description;
        juce::String error;
    };

    static Result load (const juce::File& bundle, double sampleRate, int blockSize);
};
