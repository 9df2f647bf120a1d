/*
 * Streams WAV samples through JUCE's writer into SafeOutputFile's temporary file. In finish it
 * flushes the header, checks the file's size and reads the file back before committing it over the
 * target. Calls go open, then write any number of times, then finish; if finish is not reached or
 * fails, the target is left alone.
 */
#include "WavFileOutput.h"

#include "AudioFileInput.h"

namespace
{
constexpr int bitsPerByte = 8;
constexpr size_t unbuffered = 0; // every write reaches the file at once and reports its failure
const char* const partWritten =
    "only part of the samples reached the disk (is it full, or is there a file-size limit?)";
} // namespace

WavFileOutput::WavFileOutput (const juce::File& targetToUse)
    : target (targetToUse)
    , file (targetToUse)
{
}

WavFileOutput::~WavFileOutput() = default;

juce::Result WavFileOutput::fail (const juce::String& reason) const
{
    return juce::Result::fail ("Cannot write " + target.getFullPathName() + ": " + reason);
}

juce::Result WavFileOutput::open (double rate, int channels, int bits)
{
    if (const auto opened = file.open(); opened.failed())
        return opened;

    auto output = std::make_unique<juce::FileOutputStream> (file.getTemporaryFile(), unbuffered);

    if (!output->openedOk())
        return fail (output->getStatus().getErrorMessage());

    juce::WavAudioFormat wav;
    auto* const outputStream = output.get();
    // The unique_ptr keeps the stream until the writer exists, so a refused format still deletes
    // the stream here.
    writer.reset (wav.createWriterFor (outputStream, rate, static_cast<unsigned int> (channels),
                                       bits, {}, 0));

    if (writer == nullptr)
        return fail ("no WAV file of " + juce::String (channels) + " channels at " +
                     juce::String (rate) + " Hz with " + juce::String (bits) + "-bit samples");

    stream = output.release(); // the writer owns it now
    // The position after the writer has written its header gives the header's size, which
    // checkWritten uses.
    headerBytes = stream->getPosition();
    sampleRate = rate;
    numChannels = channels;
    bitsPerSample = bits;

    if (stream->getStatus().failed())
        return fail (stream->getStatus().getErrorMessage());

    return juce::Result::ok();
}

juce::Result WavFileOutput::write (const juce::AudioBuffer<float>& buffer, int numFrames)
{
    jassert (writer != nullptr && buffer.getNumChannels() >= numChannels);

    if (!writer->writeFromAudioSampleBuffer (buffer, 0, numFrames))
        return fail (stream->getStatus().failed() ? stream->getStatus().getErrorMessage()
                                                  : partWritten);

    framesWritten += numFrames;
    return juce::Result::ok();
}

juce::Result WavFileOutput::finish()
{
    jassert (writer != nullptr);

    // The header with the final length, then everything to the disk before the file is moved.
    const auto headerWritten = writer->flush();
    stream->flush();
    // The status is taken before writer.reset(), which deletes the stream; stream is cleared so
    // nothing reads through the dangling pointer.
    const auto status = stream->getStatus();
    writer.reset();
    stream = nullptr;

    if (status.failed())
        return fail (status.getErrorMessage());

    if (!headerWritten)
        return fail ("the header could not be completed");

    if (const auto checked = checkWritten(); checked.failed())
        return checked;

    // Only now is the target replaced; any earlier return leaves the temporary file uncommitted.
    return file.commit();
}

/** A failed write can go unreported: JUCE's writer ignores the results of its header writes, and
    a stream's short write leaves no status. So the finished file is measured and read back. */
juce::Result WavFileOutput::checkWritten() const
{
    // With a 100-byte header, 1000 frames, 2 channels and 16 bits, at least 100 + 1000*2*2 = 4100
    // bytes must be on disk.
    const auto expectedBytes =
        headerBytes + framesWritten * numChannels * (bitsPerSample / bitsPerByte);

    if (file.getTemporaryFile().getSize() < expectedBytes)
        return fail (partWritten);

    std::unique_ptr<AudioFileInput> written;

    // Rates are compared as whole numbers, so 44100.5 and 44100 match.
    if (const auto opened = AudioFileInput::open (file.getTemporaryFile(), written);
        opened.failed() || written->getLength() != framesWritten ||
        written->getNumChannels() != numChannels ||
        static_cast<int> (written->getSampleRate()) != static_cast<int> (sampleRate))
        return fail ("the finished file does not read back as written");

    return juce::Result::ok();
}
