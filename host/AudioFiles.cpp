#include "AudioFiles.h"

#include <limits>

juce::Result AudioFiles::read (const juce::File& file, Audio& audio)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
        return juce::Result::fail ("Cannot read audio from " + file.getFullPathName());

    constexpr juce::int64 longestSupported = std::numeric_limits<int>::max();

    if (reader->lengthInSamples > longestSupported)
        return juce::Result::fail ("Too long: " + file.getFullPathName());

    const auto numSamples = static_cast<int> (reader->lengthInSamples);
    audio.samples.setSize (static_cast<int> (reader->numChannels), numSamples);
    audio.sampleRate = reader->sampleRate;

    if (!reader->read (&audio.samples, 0, numSamples, 0, true, true))
        return juce::Result::fail ("Cannot read all samples of " + file.getFullPathName());

    return juce::Result::ok();
}

juce::Result AudioFiles::write (const juce::File& file, const juce::AudioBuffer<float>& samples,
                                double sampleRate, int bitsPerSample)
{
    if (const auto created = file.getParentDirectory().createDirectory(); created.failed())
        return created;

    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);

    if (!stream->openedOk())
        return juce::Result::fail ("Cannot write " + file.getFullPathName());

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (
        stream.get(), sampleRate, static_cast<unsigned int> (samples.getNumChannels()),
        bitsPerSample, {}, 0));

    if (writer == nullptr)
        return juce::Result::fail ("Cannot write a WAV file with these settings: " +
                                   file.getFullPathName());

    stream.release(); // the writer owns it now

    if (!writer->writeFromAudioSampleBuffer (samples, 0, samples.getNumSamples()))
        return juce::Result::fail ("Cannot write all samples to " + file.getFullPathName());

    return juce::Result::ok();
}
