#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** Reading and writing the WAV files of the render and example commands. */
class AudioFiles
{
public:
    struct Audio
    {
        juce::AudioBuffer<float> samples;
        double sampleRate = 0.0;
    };

    /** Reads a whole WAV or AIFF file. */
    static juce::Result read (const juce::File& file, Audio& audio);

    /** Writes a WAV file: 32-bit float unless another bit depth is given; replaces the file. */
    static juce::Result write (const juce::File& file, const juce::AudioBuffer<float>& samples,
                               double sampleRate, int bitsPerSample = 32);
};
