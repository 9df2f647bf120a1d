#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/** Whole audio files in memory, for the example command and for tests: reading checks the file
    as AudioFileInput does, writing replaces the file only with a finished one. */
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

    /** Writes a WAV file: 32-bit float unless another bit depth is given. */
    static juce::Result write (const juce::File& file, const juce::AudioBuffer<float>& samples,
                               double sampleRate, int bitsPerSample = 32);
};
