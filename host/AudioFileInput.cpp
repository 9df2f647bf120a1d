#include "AudioFileInput.h"

#include <sys/stat.h>
#include <vector>

namespace
{
constexpr int bitsPerByte = 8;
constexpr unsigned int headerFieldMask = 0xffff; // channel counts are 16-bit header fields

bool isSupportedDepth (const juce::AudioFormatReader& reader)
{
    switch (reader.bitsPerSample)
    {
    case 8:
    case 16:
    case 24:
        return !reader.usesFloatingPointData;
    case 32:
        return true;
    default:
        return false;
    }
}

/** A WAV or AIFF reader on the stream, which it owns only when it was created. */
std::unique_ptr<juce::AudioFormatReader> readerFor (juce::InputStream& stream)
{
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;

    for (auto* format :
         {static_cast<juce::AudioFormat*> (&wav), static_cast<juce::AudioFormat*> (&aiff)})
        if (stream.setPosition (0))
            if (std::unique_ptr<juce::AudioFormatReader> reader (
                    format->createReaderFor (&stream, false));
                reader != nullptr)
                return reader;

    return {};
}

bool isRegularFile (const juce::File& file)
{
    struct stat status;
    return ::stat (file.getFullPathName().toRawUTF8(), &status) == 0 && S_ISREG (status.st_mode);
}
} // namespace

/** The file's stream, counting the bytes it really delivers: JUCE's readers fill whatever a
    short read leaves with silence, so the count is the only sign that the file ended early. */
class AudioFileInput::CountingStream : public juce::InputStream
{
public:
    explicit CountingStream (std::unique_ptr<juce::InputStream> sourceToUse)
        : source (std::move (sourceToUse))
    {
    }

    juce::int64 getDelivered() const noexcept { return delivered; }

    /** Where the reader last moved to: before reading samples it moves to the first one asked. */
    juce::int64 getLastPosition() const noexcept { return lastPosition; }

    juce::int64 getTotalLength() override { return source->getTotalLength(); }
    bool isExhausted() override { return source->isExhausted(); }
    juce::int64 getPosition() override { return source->getPosition(); }
    bool setPosition (juce::int64 position) override
    {
        lastPosition = position;
        return source->setPosition (position);
    }

    int read (void* destination, int maximumBytes) override
    {
        const auto bytes = source->read (destination, maximumBytes);
        delivered += juce::jmax (0, bytes);
        return bytes;
    }

private:
    std::unique_ptr<juce::InputStream> source;
    juce::int64 delivered = 0, lastPosition = -1;
};

AudioFileInput::AudioFileInput (const juce::File& fileToRead,
                                std::unique_ptr<juce::AudioFormatReader> readerToUse,
                                CountingStream& streamOfReader)
    : file (fileToRead)
    , reader (std::move (readerToUse))
    , stream (streamOfReader)
    , bytesPerFrame (static_cast<int> ((reader->numChannels & headerFieldMask) *
                                       reader->bitsPerSample / bitsPerByte))
{
}

AudioFileInput::~AudioFileInput() = default;

juce::Result AudioFileInput::open (const juce::File& file, std::unique_ptr<AudioFileInput>& input)
{
    const auto path = file.getFullPathName();

    if (!file.exists())
        return juce::Result::fail ("No file " + path);

    if (!isRegularFile (file))
        return juce::Result::fail (path + " is not a regular file");

    auto source = file.createInputStream();

    if (source == nullptr)
        return juce::Result::fail ("Cannot open " + path);

    auto counting = std::make_unique<CountingStream> (std::move (source));
    auto reader = readerFor (*counting);

    if (reader == nullptr)
        return juce::Result::fail (path + " is no WAV or AIFF file that can be read");

    // The reader owns its stream from here on.
    input.reset (new AudioFileInput (file, std::move (reader), *counting.release()));

    auto checked = input->checkHeader();

    if (checked.wasOk())
        checked = input->checkLength();

    if (checked.failed())
        input.reset();

    return checked;
}

juce::Result AudioFileInput::checkHeader() const
{
    const auto path = file.getFullPathName();
    const auto channels = static_cast<int> (reader->numChannels & headerFieldMask);

    if (reader->numChannels > headerFieldMask || channels < 1 || channels > maximumChannels)
        return juce::Result::fail (path + ": the header claims " + juce::String (channels) +
                                   " channels; from 1 to " + juce::String (maximumChannels) +
                                   " can be read");

    if (!isSupportedDepth (*reader))
        return juce::Result::fail (
            path + ": the header claims " + juce::String (reader->bitsPerSample) + "-bit " +
            (reader->usesFloatingPointData ? "floating-point" : "integer") +
            " samples; 8, 16, 24 or 32-bit integers or 32-bit floats can be read");

    if (!(reader->sampleRate > 0.0 && reader->sampleRate <= maximumSampleRate))
        return juce::Result::fail (path + ": the header claims a sample rate of " +
                                   juce::String (reader->sampleRate) + " Hz; up to " +
                                   juce::String (maximumSampleRate) + " Hz can be read");

    if (reader->lengthInSamples < 0)
        return juce::Result::fail (path + ": the header claims a negative length");

    return juce::Result::ok();
}

juce::Result AudioFileInput::checkLength()
{
    if (getLength() == 0)
        return juce::Result::ok();

    // Reading the first frame moves the stream to the start of the samples.
    std::vector<float> frame (static_cast<size_t> (getNumChannels()));
    std::vector<float*> channels;

    for (auto& sample : frame)
        channels.push_back (&sample);

    if (const auto read = this->read (channels.data(), getNumChannels(), 0, 1); read.failed())
        return read;

    const auto start = stream.getLastPosition();
    const auto held = (stream.getTotalLength() - start) / bytesPerFrame;

    if (start >= 0 && held < getLength())
        return truncatedAfter (held);

    return juce::Result::ok();
}

juce::Result AudioFileInput::truncatedAfter (juce::int64 framesHeld) const
{
    return juce::Result::fail (file.getFullPathName() + " ends after " + juce::String (framesHeld) +
                               " of the " + juce::String (getLength()) +
                               " frames its header promises");
}

int AudioFileInput::getNumChannels() const noexcept
{
    return static_cast<int> (reader->numChannels);
}

double AudioFileInput::getSampleRate() const noexcept
{
    return reader->sampleRate;
}

juce::int64 AudioFileInput::getLength() const noexcept
{
    return reader->lengthInSamples;
}

juce::Result AudioFileInput::read (float* const* channels, int numChannels, juce::int64 start,
                                   int numFrames)
{
    jassert (start >= 0 && numFrames >= 0 && start + numFrames <= getLength());

    const auto deliveredBefore = stream.getDelivered();

    if (!reader->read (channels, numChannels, start, numFrames))
        return juce::Result::fail ("Cannot read the samples of " + file.getFullPathName());

    const auto delivered = stream.getDelivered() - deliveredBefore;

    if (delivered < static_cast<juce::int64> (numFrames) * bytesPerFrame)
        return truncatedAfter (start + delivered / bytesPerFrame);

    return juce::Result::ok();
}
