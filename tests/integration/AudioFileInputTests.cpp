// The host tool's reading of audio files through libsndfile: every encoding it takes reads bit
// for bit as JUCE's readers read it, so renders stay the same, and a file cut short is refused
// in whichever container it comes.

#include <gtest/gtest.h>

#include "AudioFileInput.h"
#include "AudioFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace
{
// 480 frames at 48 kHz; even the smallest frame here, two bytes, gives 960 bytes of samples, so
// cutting 400 bytes below still leaves whole frames.
constexpr int numFrames = 480;
constexpr int sampleRate = 48000;

// One container and encoding to write through libsndfile and read back; channels is stereo unless
// given.
struct Encoding
{
    const char* name;
    int format; // libsndfile's container and encoding
    // Used only to work out how many whole frames survive a cut.
    int bytesPerSample;
    int channels = 2;
};

const Encoding encodings[] = {
    {"WAV 8-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1},
    {"WAV 16-bit mono", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 1},
    {"WAV 24-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 3},
    {"WAV 32-bit integer", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 4},
    {"WAV 32-bit float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 4},
    {"WAVE_FORMAT_EXTENSIBLE 24-bit, 3 channels", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 3, 3},
    {"RF64 16-bit", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 2},
    {"AIFF 8-bit", SF_FORMAT_AIFF | SF_FORMAT_PCM_S8, 1},
    {"AIFF 16-bit", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2},
    {"AIFF 24-bit", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 3},
    {"AIFF 32-bit integer", SF_FORMAT_AIFF | SF_FORMAT_PCM_32, 4},
    {"AIFC 32-bit float", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, 4},
};

class AudioFileReading : public ::testing::Test
{
protected:
    ~AudioFileReading() override { directory.deleteRecursively(); }

    /** Writes the encoding through libsndfile: integers over their whole range, or floats with
        values beyond full scale, zeros of both signs and the smallest subnormal. */
    juce::File write (const Encoding& encoding) const
    {
        // Every call writes the same path, so each encoding replaces the file the last one left.
        const auto file = directory.getChildFile ("fixture");
        SF_INFO info{};
        info.channels = encoding.channels;
        info.samplerate = sampleRate;
        info.format = encoding.format;
        auto* sound = sf_open (file.getFullPathName().toRawUTF8(), SFM_WRITE, &info);
        // EXPECT rather than ASSERT, since this function returns a value; the file is still
        // returned, so the comparison that follows fails too.
        EXPECT_NE (sound, nullptr) << sf_strerror (nullptr);

        if (sound == nullptr)
            return file;

        // Seeded by the format, so each encoding gets the same samples on every run.
        juce::Random random (encoding.format);
        const auto samples = static_cast<size_t> (numFrames * encoding.channels);

        if ((encoding.format & SF_FORMAT_SUBMASK) == SF_FORMAT_FLOAT)
        {
            constexpr float beyondFullScale = 4.0f;
            std::vector<float> values (samples);

            for (auto& value : values)
                value = beyondFullScale * (2.0f * random.nextFloat() - 1.0f);

            // The first three samples are overwritten with edge values; numFrames * channels is at
            // least 480, so they always exist.
            values[0] = -0.0f;
            values[1] = std::numeric_limits<float>::denorm_min();
            values[2] = -1.0f;
            // sf_writef_float counts frames, not samples: 480 frames of interleaved channels.
            sf_writef_float (sound, values.data(), numFrames);
        }
        else
        {
            std::vector<int> values (samples);

            for (auto& value : values)
                value = random.nextInt();

            // The two ends of the int range sit in the first samples, so the encoding's extremes
            // are always written.
            values[0] = std::numeric_limits<int>::min();
            values[1] = std::numeric_limits<int>::max();
            sf_writef_int (sound, values.data(), numFrames);
        }

        sf_close (sound);
        return file;
    }

    // A fresh name under the temp directory for each test, so tests never share files; the
    // destructor deletes it whole.
    const juce::File directory =
        juce::File::getSpecialLocation (juce::File::tempDirectory)
            .getNonexistentChildFile ("zorvel-audio-input-" + juce::Uuid().toString(), {}, false);

    AudioFileReading() { directory.createDirectory(); }
};

juce::AudioBuffer<float> readWithJuce (const juce::File& file)
{
    // Both readers are given the same file; registerBasicFormats brings JUCE's WAV and AIFF
    // readers.
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    // From the stream, so that the format goes by the contents as in libsndfile, not by name.
    std::unique_ptr<juce::AudioFormatReader> reader (
        formats.createReaderFor (file.createInputStream()));

    // An unreadable file gives an empty buffer, which then fails the shape check in sameBits.
    if (reader == nullptr)
        return {};

    juce::AudioBuffer<float> samples (static_cast<int> (reader->numChannels),
                                      static_cast<int> (reader->lengthInSamples));
    reader->read (&samples, 0, samples.getNumSamples(), 0, true, true);
    return samples;
}

juce::AudioBuffer<float> readWithInput (const juce::File& file)
{
    AudioFiles::Audio audio;
    const auto read = AudioFiles::read (file, audio);
    EXPECT_TRUE (read.wasOk()) << read.getErrorMessage();
    return audio.samples;
}

::testing::AssertionResult sameBits (const juce::AudioBuffer<float>& expected,
                                     const juce::AudioBuffer<float>& actual)
{
    // Shapes are compared first, so the sample loop below stays within both buffers.
    if (expected.getNumChannels() != actual.getNumChannels() ||
        expected.getNumSamples() != actual.getNumSamples())
        return ::testing::AssertionFailure()
               << actual.getNumChannels() << " x " << actual.getNumSamples() << " in place of "
               << expected.getNumChannels() << " x " << expected.getNumSamples();

    for (int c = 0; c < expected.getNumChannels(); ++c)
        for (int n = 0; n < expected.getNumSamples(); ++n)
            if (std::memcmp (expected.getReadPointer (c, n), actual.getReadPointer (c, n),
                             sizeof (float)) != 0)
                return ::testing::AssertionFailure()
                       << "channel " << c << ", frame " << n << ": " << actual.getSample (c, n)
                       << " in place of " << expected.getSample (c, n);

    return ::testing::AssertionSuccess();
}
} // namespace

TEST_F (AudioFileReading, EveryEncodingReadsBitForBitAsJuceReadsIt)
{
    for (const auto& encoding : encodings)
    {
        SCOPED_TRACE (encoding.name);
        const auto file = write (encoding);
        EXPECT_TRUE (sameBits (readWithJuce (file), readWithInput (file)));
    }

    // What the tool writes itself, through JUCE's writer, reads back the same in both.
    juce::AudioBuffer<float> signal (2, numFrames);
    // Whatever values this produces, both readers see the same file, so the comparison does not
    // depend on them.
    juce::Random random;

    for (int c = 0; c < signal.getNumChannels(); ++c)
        for (int n = 0; n < numFrames; ++n)
            signal.setSample (c, n, 2.0f * random.nextFloat() - 1.0f);

    for (const auto bits : {16, 24, 32})
    {
        SCOPED_TRACE (bits);
        // Each bit depth overwrites the same file before both readers read it.
        const auto file = directory.getChildFile ("written.wav");
        ASSERT_TRUE (AudioFiles::write (file, signal, sampleRate, bits).wasOk());
        EXPECT_TRUE (sameBits (readWithJuce (file), readWithInput (file)));
    }
}

TEST_F (AudioFileReading, AnAiffHeaderPromisingFewerFramesThanItHoldsIsTakenAtItsWord)
{
    // libsndfile counts the frames of the SSND chunk; COMM's count is the header's promise.
    constexpr juce::uint32 promised = 100;
    // A 16-bit stereo AIFF of 480 frames, whose COMM chunk is then made to promise only 100.
    const auto file = write ({"AIFF", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 2});
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto* const begin = static_cast<const char*> (bytes.getData());
    const auto* const end = begin + bytes.getSize();
    const char id[] = "COMM";
    // If COMM is absent, search returns end, so comm equals the size and the assertion below stops
    // the test before the write.
    const auto comm = std::search (begin, end, id, id + 4) - begin;
    ASSERT_LT (comm, end - begin);
    // 4 bytes of id, 4 of chunk size and 2 of channel count: the frame count starts 10 bytes into
    // the chunk.
    constexpr int framesField = 10; // the id, the size and the channel count come first
    // AIFF stores its numbers big-endian, so the count is swapped on a little-endian machine.
    const auto bigEndian = juce::ByteOrder::swapIfLittleEndian (promised);
    bytes.copyFrom (&bigEndian, comm + framesField, sizeof (bigEndian));
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

    const auto read = readWithInput (file);
    // The tool must read 100 frames, not the 480 the sound data chunk holds, and match JUCE
    // exactly.
    EXPECT_EQ (read.getNumSamples(), static_cast<int> (promised));
    EXPECT_TRUE (sameBits (readWithJuce (file), read));
}

TEST_F (AudioFileReading, AFileCutShortIsRefusedInEveryContainer)
{
    constexpr int bytesCut = 400; // all of them samples: each container ends with its data

    for (const auto& encoding : encodings)
    {
        SCOPED_TRACE (encoding.name);
        const auto file = write (encoding);
        // truncate shortens the file in place; the header still promises 480 frames.
        ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), file.getSize() - bytesCut), 0);
        const auto bytesPerFrame = encoding.channels * encoding.bytesPerSample;
        // For WAV 24-bit stereo: 6 bytes a frame, 480 * 6 = 2880 bytes, minus 400 is 2480, and
        // 2480 / 6 truncates to 413 whole frames.
        const auto framesLeft = (numFrames * bytesPerFrame - bytesCut) / bytesPerFrame;

        std::unique_ptr<AudioFileInput> input;
        const auto opened = AudioFileInput::open (file, input);
        EXPECT_TRUE (opened.failed());
        // The message must name both counts, the frames left and the frames promised, so the
        // refusal can be told from other failures.
        EXPECT_TRUE (opened.getErrorMessage().endsWith (" ends after " + juce::String (framesLeft) +
                                                        " of the " + juce::String (numFrames) +
                                                        " frames its header promises"))
            << opened.getErrorMessage();
    }
}
