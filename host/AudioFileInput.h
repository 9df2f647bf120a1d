#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

/** A WAV or AIFF file read through libsndfile a block at a time, so that memory does not grow
    with its length.

    The header is checked before any sample is read, and every file that cannot be trusted is
    refused with a one-line reason: anything libsndfile cannot parse, other formats, channel
    counts, sample encodings and sample rates beyond what the tool takes. A file that ends before
    its header says is an error too, found when it is opened (and, should the file shrink
    meanwhile, when it is read), never padded with invented silence. */
class AudioFileInput
{
public:
    static constexpr int maximumChannels = 64;
    static constexpr int maximumSampleRate = 768000;

    ~AudioFileInput();

    /** Opens and checks the file; on failure the result says why in one line. */
    static juce::Result open (const juce::File& file, std::unique_ptr<AudioFileInput>& input);

    const juce::File& getFile() const noexcept { return file; }

    /** Whether the path names the file being read: the same device and inode, through any link
        and under any name. */
    bool isSameFileAs (const juce::File& other) const;
    int getNumChannels() const noexcept;
    double getSampleRate() const noexcept;
    /** The number of frames, as many as the header promises. */
    juce::int64 getLength() const noexcept;

    /** Reads frames from start on into the given channels, the file's first ones (channels the
        file lacks are cleared); fails when the file ends before the last of them. */
    juce::Result read (float* const* channels, int numChannels, juce::int64 start, int numFrames);

private:
    class SoundFile;

    AudioFileInput (const juce::File&, std::unique_ptr<SoundFile>);
    juce::Result checkHeader() const;
    juce::Result checkLength();
    juce::Result truncatedAfter (juce::int64 framesHeld) const;

    const juce::File file;
    std::unique_ptr<SoundFile> sound;
    std::vector<float> interleaved; // one block of the file's frames
    juce::int64 position = -1;      // of the next frame libsndfile reads; unknown at first
    juce::int64 length = 0, promisedFrames = 0; // by the header

    JUCE_DECLARE_NON_COPYABLE (AudioFileInput)
};
