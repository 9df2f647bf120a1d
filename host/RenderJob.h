#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class AudioFileInput;

/** The render command: a main-input file and a sidechain file through the bundle, with the
    given parameter values, into an output file. The files are streamed a block at a time, and
    the output file is replaced only once the render has finished. */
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

    explicit RenderJob (const Settings& settings);
    ~RenderJob();

    /** Opens and checks the input files. */
    juce::Result openInputs();

    /** Fails when the output is the input or the sidechain file itself, which the render would
        replace while reading it. */
    juce::Result checkOutput() const;

    /** Loads the bundle at the input's sample rate. */
    juce::Result loadPlugin();

    /** Sets the parameters; a failure means that the settings name a wrong parameter or value. */
    juce::Result applyParameters();

    /** Renders into the output file. */
    juce::Result render();

    /** What was done and the parameters' values as the plug-in shows them. */
    juce::String getReport() const;

    /** Every step in order; on success the report is appended. */
    static juce::Result run (const Settings& settings, juce::String& report);

private:
    juce::Result checkSidechain() const;

    const Settings settings;
    std::unique_ptr<AudioFileInput> input, sidechain;
    std::unique_ptr<juce::AudioPluginInstance> instance;

    JUCE_DECLARE_NON_COPYABLE (RenderJob)
};
