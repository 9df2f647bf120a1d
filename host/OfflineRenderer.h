#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Runs audio through a hosted plug-in offline, block by block as a host's audio thread would:
    a main input and a sidechain in, the main output out. */
class OfflineRenderer
{
public:
    /** Where a render takes its input from and puts its output, one block at a time, so that
        nothing needs to hold the whole signal. */
    class Streams
    {
    public:
        virtual ~Streams() = default;

        /** Fills the channels with the main input's frames from start on. */
        virtual juce::Result readMain (float* const* channels, int numChannels, juce::int64 start,
                                       int numFrames) = 0;

        /** Fills the channels with the sidechain's frames from start on: silence past its end. */
        virtual juce::Result readSidechain (float* const* channels, int numChannels,
                                            juce::int64 start, int numFrames) = 0;

        /** Takes the output's next frames, in the buffer's first numChannels channels. */
        virtual juce::Result write (const juce::AudioBuffer<float>& buffer, int numChannels,
                                    int numFrames) = 0;
    };

    struct Format
    {
        int mainChannels = 0;      // one or two
        int sidechainChannels = 0; // none disables the sidechain bus; more than two are cut to two
        juce::int64 numFrames = 0; // the main input's length, which the output keeps
        double sampleRate = 0.0;
        int blockSize = 0;
    };

    /** Sets a parameter from the text a user would type, by the parameter's own name without
        its section and spaces, in any letter case ("Cutoff", "movingaverage", "DetectThreshold").
        The text is read strictly (see ParameterText); the plug-in turns it into the value. */
    static juce::Result setParameter (juce::AudioPluginInstance& instance, const juce::String& name,
                                      const juce::String& text);

    /** The names setParameter accepts, in the plug-in's order. */
    static juce::StringArray getParameterNames (juce::AudioPluginInstance& instance);

    /** Lays out the buses for the format, prepares the plug-in, runs every frame through it and
        releases it. */
    static juce::Result render (juce::AudioPluginInstance& instance, const Format& format,
                                Streams& streams);

    /** The same with the whole signal in memory: a shorter sidechain is followed by silence. */
    static juce::Result render (juce::AudioPluginInstance& instance,
                                const juce::AudioBuffer<float>& main,
                                const juce::AudioBuffer<float>& sidechain, double sampleRate,
                                int blockSize, juce::AudioBuffer<float>& output);
};
