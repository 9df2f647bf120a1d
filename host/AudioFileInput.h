#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

/** A WAV or AIFF file read a block at a time, so that memory does not grow with its length.

    The header is checked before any sample is read, and every header that the reader cannot
    trust is refused with a one-line reason: channel counts beyond what the format's reader
    handles, sample formats it would misread, impossible sample rates and lengths. A file that
    ends before its header says is an error too, found when it is opened (and, should the file
    shrink meanwhile, when it is read), never padded with invented silence. */
class AudioFileInput
{
public:
    /** The most channels a file may have; each block's frames must fit the reader's buffer. */
    static constexpr int maximumChannels = 64;
    static constexpr double maximumSampleRate = 768000.0;

    ~AudioFileInput();

    /** Opens and checks the file; on failure the result says why in one line. */
    static juce::Result open (const juce::File& file, std::unique_ptr<AudioFileInput>& input);

    const juce::File& getFile() const noexcept { return file; }
    int getNumChannels() const noexcept;
    double getSampleRate() const noexcept;
    /** The number of frames the header promises. */
    juce::int64 getLength() const noexcept;

    /** Reads frames from start on into the given channels, the file's first ones (channels the
        file lacks are cleared); fails when the file ends before the last of them. */
    juce::Result read (float* const* channels, int numChannels, juce::int64 start, int numFrames);

private:
    class CountingStream;

    AudioFileInput (const juce::File&, std::unique_ptr<juce::AudioFormatReader>, CountingStream&);
    juce::Result checkHeader() const;
    juce::Result checkLength();
    juce::Result truncatedAfter (juce::int64 framesHeld) const;

    const juce::File file;
    std::unique_ptr<juce::AudioFormatReader> reader;
    CountingStream& stream; // owned by the reader
    const int bytesPerFrame;

    JUCE_DECLARE_NON_COPYABLE (AudioFileInput)
};
