#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The render command: a main-input file and a sidechain file through the bundle, with the
    given parameter values, into an output file. */
class RenderJob
{
public:
    struct Settings
    {
        juce::File bundle;
        juce::File input;
        juce::File sidechain; // none: the sidechain bus is disabled
        juce::File output;
        int blockSize = 512;
        juce::StringPairArray parameters; // own parameter name -> value text
    };

    /** Runs the job; on success the report lists what was done and the parameters' values as
        the plug-in shows them. */
    static juce::Result run (const Settings& settings, juce::String& report);
};
