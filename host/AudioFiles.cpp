/*
 * Reads and writes whole files on top of the streaming AudioFileInput and WavFileOutput. Reading
 * opens and checks the file, sizes the buffer to the promised frames and fills it with one read.
 * Writing opens, writes every sample and finishes, stopping at the first failure.
 */
#include "AudioFiles.h"

#include "AudioFileInput.h"
#include "WavFileOutput.h"

#include <limits>

juce::Result AudioFiles::read (const juce::File& file, Audio& audio)
{
    std::unique_ptr<AudioFileInput> input;

    if (const auto opened = AudioFileInput::open (file, input); opened.failed())
        return opened;

    // AudioBuffer sizes are int, so a file longer than 2147483647 frames is refused before
    // anything is allocated.
    if (input->getLength() > std::numeric_limits<int>::max())
        return juce::Result::fail ("Too long to hold in memory: " + file.getFullPathName());

    const auto numFrames = static_cast<int> (input->getLength());
    audio.samples.setSize (input->getNumChannels(), numFrames);
    audio.sampleRate = input->getSampleRate();

    return input->read (audio.samples.getArrayOfWritePointers(), audio.samples.getNumChannels(), 0,
                        numFrames);
}

juce::Result AudioFiles::write (const juce::File& file, const juce::AudioBuffer<float>& samples,
                                double sampleRate, int bitsPerSample)
{
    WavFileOutput output (file);

    if (const auto opened = output.open (sampleRate, samples.getNumChannels(), bitsPerSample);
        opened.failed())
        return opened;

    if (const auto written = output.write (samples, samples.getNumSamples()); written.failed())
        return written;

    // A failure while finishing reaches the caller as this result.
    return output.finish();
}
