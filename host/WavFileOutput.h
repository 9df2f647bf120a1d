#pragma once

#include "SafeOutputFile.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

/** A WAV file written a block at a time. It replaces its target only when finish() succeeds:
    until then the samples go to a temporary file beside it, and every failed write, a full disk
    or a file-size limit, is reported and leaves the previous file as it was. */
class WavFileOutput
{
public:
    explicit WavFileOutput (const juce::File& target);
    ~WavFileOutput();

    /** Checks the target and starts the temporary file. */
    juce::Result open (double sampleRate, int numChannels, int bitsPerSample);

    /** Appends the first numFrames frames of the buffer's channels. */
    juce::Result write (const juce::AudioBuffer<float>& buffer, int numFrames);

    /** Completes the file, checks what reached the disk and moves it over the target. */
    juce::Result finish();

private:
    juce::Result fail (const juce::String& reason) const;
    juce::Result checkWritten() const;

    const juce::File target;
    SafeOutputFile file;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    juce::FileOutputStream* stream = nullptr; // owned by the writer
    juce::int64 headerBytes = 0, framesWritten = 0;
    double sampleRate = 0.0;
    int numChannels = 0, bitsPerSample = 0;

    JUCE_DECLARE_NON_COPYABLE (WavFileOutput)
};
