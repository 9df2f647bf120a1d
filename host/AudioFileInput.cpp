#include "AudioFileInput.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// RF64 keeps the data chunk's real size in its ds64 chunk, which this marks.
constexpr juce::uint32 sizeInDs64 = 0xffffffff;
constexpr int ds64DataSizeOffset = 8;  // after the 64-bit RIFF size
constexpr int commFramesOffset = 2;    // after the 16-bit channel count
constexpr size_t largestFieldEnd = 16; // the end of the last header field read, ds64's data size

bool isWavOrAiff (int format)
{
    switch (format & SF_FORMAT_TYPEMASK)
    {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64:
    case SF_FORMAT_AIFF:
        return true;
    default:
        return false;
    }
}

/** The bytes of one sample in the encodings that can be read: 8, 16, 24 or 32-bit integers and
    32-bit floats. Nothing for any other. */
int bytesPerSampleOf (int format)
{
    switch (format & SF_FORMAT_SUBMASK)
    {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return 1;
    case SF_FORMAT_PCM_16:
        return 2;
    case SF_FORMAT_PCM_24:
        return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 4;
    default:
        return 0;
    }
}

/** libsndfile's name of a format or encoding, such as "FLAC (Free Lossless Audio Codec)". */
juce::String nameOf (int format)
{
    SF_FORMAT_INFO info{};
    info.format = format;

    if (sf_command (nullptr, SFC_GET_FORMAT_INFO, &info, sizeof (info)) != 0 ||
        info.name == nullptr)
        return "format 0x" + juce::String::toHexString (format);

    return info.name;
}

juce::String describeErrno()
{
    return std::strerror (errno);
}

// libsndfile's "File does not exist or is not a regular file" (its internal SFE_BAD_FILE), which
// it also reports when a decoder, such as the MPEG one, fails on a regular file.
constexpr int libsndfileBadFile = 7;

/** Why libsndfile refused the file just opened, which is a regular file. */
juce::String refusalReason()
{
    if (sf_error (nullptr) == libsndfileBadFile)
        return "its data cannot be decoded";

    return juce::String (sf_strerror (nullptr)).trim();
}

/** Standard error goes nowhere while this lives: libsndfile's MPEG decoder (libmpg123) prints
    notes there while it looks at a file, where the tool says in one line what is wrong. Inputs
    are opened before the tool starts anything else that writes there. */
class QuietStandardError
{
public:
    QuietStandardError()
    {
        if (saved >= 0 && nowhere >= 0)
            ::dup2 (nowhere, STDERR_FILENO);
    }

    ~QuietStandardError()
    {
        if (saved >= 0 && nowhere >= 0)
            ::dup2 (saved, STDERR_FILENO);

        for (const auto descriptor : {saved, nowhere})
            if (descriptor >= 0)
                ::close (descriptor);
    }

private:
    const int saved = ::fcntl (STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int nowhere = ::open ("/dev/null", O_WRONLY | O_CLOEXEC);

    JUCE_DECLARE_NON_COPYABLE (QuietStandardError)
};
} // namespace

/** The open file: its descriptor, libsndfile's handle on it and what libsndfile found. */
class AudioFileInput::SoundFile
{
public:
    explicit SoundFile (int descriptorToUse)
        : descriptor (descriptorToUse)
    {
    }

    ~SoundFile()
    {
        if (handle != nullptr)
            sf_close (handle);

        if (descriptor >= 0)
            ::close (descriptor);
    }

    /** Hands the descriptor to libsndfile, which parses the header. */
    bool parse()
    {
        // The descriptor stays ours: libsndfile closes it neither on failure nor at sf_close.
        const QuietStandardError quiet;
        handle = sf_open_fd (descriptor, SFM_READ, &info, SF_FALSE);
        return handle != nullptr;
    }

    bool isSameFileAs (const juce::File& other) const
    {
        struct stat mine, theirs;
        return ::fstat (descriptor, &mine) == 0 &&
               ::stat (other.getFullPathName().toRawUTF8(), &theirs) == 0 &&
               mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
    }

    int getBytesPerFrame() const noexcept { return info.channels * bytesPerSampleOf (info.format); }

    /** The frames the header promises: the data chunk's size as libsndfile found it, over the
        frame size (an RF64 file's size is in its ds64 chunk); for AIFF, the frame count of its
        COMM chunk. libsndfile itself reports only the frames that the file holds. */
    std::optional<juce::int64> getClaimedFrames() const
    {
        if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_AIFF)
            if (const auto frames = chunkField<juce::uint32> ("COMM", commFramesOffset))
                return juce::ByteOrder::swapIfLittleEndian (*frames);

        const auto size = chunkSize ("data");

        if (!size)
            return {};

        if (*size != sizeInDs64)
            return *size / getBytesPerFrame();

        if (const auto size64 = chunkField<juce::uint64> ("ds64", ds64DataSizeOffset))
            return static_cast<juce::int64> (juce::ByteOrder::swapIfBigEndian (*size64) /
                                             static_cast<juce::uint64> (getBytesPerFrame()));

        return {};
    }

    SNDFILE* handle = nullptr;
    SF_INFO info{};

private:
    std::optional<juce::uint32> chunkSize (const char* id) const
    {
        auto wanted = chunkInfo (id);
        SF_CHUNK_INFO found{};

        if (auto* chunk = sf_get_chunk_iterator (handle, &wanted);
            chunk != nullptr && sf_get_chunk_size (chunk, &found) == SF_ERR_NO_ERROR)
            return found.datalen;

        return {};
    }

    /** A field of the first chunk with the id, in the file's byte order, if the chunk holds it.
        Only the chunk's first bytes are read, whatever size it claims. */
    template<typename Field> std::optional<Field> chunkField (const char* id, int offset) const
    {
        std::array<char, largestFieldEnd> start{};
        auto wanted = chunkInfo (id);
        wanted.data = start.data();
        wanted.datalen = static_cast<unsigned> (offset) + sizeof (Field);
        jassert (wanted.datalen <= start.size());
        const auto needed = wanted.datalen;

        auto* chunk = sf_get_chunk_iterator (handle, &wanted);

        if (chunk == nullptr || sf_get_chunk_data (chunk, &wanted) != SF_ERR_NO_ERROR ||
            wanted.datalen < needed)
            return {};

        Field field;
        std::memcpy (&field, start.data() + offset, sizeof (field));
        return field;
    }

    static SF_CHUNK_INFO chunkInfo (const char* id)
    {
        SF_CHUNK_INFO chunk{};
        chunk.id_size = static_cast<unsigned> (std::strlen (id));
        std::memcpy (chunk.id, id, chunk.id_size);
        return chunk;
    }

    const int descriptor;

    JUCE_DECLARE_NON_COPYABLE (SoundFile)
};

AudioFileInput::AudioFileInput (const juce::File& fileToRead, std::unique_ptr<SoundFile> soundToUse)
    : file (fileToRead)
    , sound (std::move (soundToUse))
{
}

AudioFileInput::~AudioFileInput() = default;

juce::Result AudioFileInput::open (const juce::File& file, std::unique_ptr<AudioFileInput>& input)
{
    const auto path = file.getFullPathName();
    // Without blocking, so that a FIFO cannot hold the tool here; what was opened is then checked.
    const auto descriptor = ::open (path.toRawUTF8(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);

    if (descriptor < 0)
        return juce::Result::fail (
            errno == ENOENT ? "No file " + path : "Cannot open " + path + ": " + describeErrno());

    auto sound = std::make_unique<SoundFile> (descriptor);
    struct stat status;

    if (::fstat (descriptor, &status) != 0 || !S_ISREG (status.st_mode))
        return juce::Result::fail (path + " is not a regular file");

    if (!sound->parse())
        return juce::Result::fail (path +
                                   " is no WAV or AIFF file that can be read: " + refusalReason());

    input.reset (new AudioFileInput (file, std::move (sound)));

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
    const auto& info = sound->info;

    if (!isWavOrAiff (info.format))
        return juce::Result::fail (path + " is no WAV or AIFF file that can be read: it is " +
                                   nameOf (info.format & SF_FORMAT_TYPEMASK));

    if (info.channels < 1 || info.channels > maximumChannels)
        return juce::Result::fail (path + ": the header claims " + juce::String (info.channels) +
                                   " channels; from 1 to " + juce::String (maximumChannels) +
                                   " can be read");

    if (bytesPerSampleOf (info.format) == 0)
        return juce::Result::fail (path + ": the header claims samples in " +
                                   nameOf (info.format & SF_FORMAT_SUBMASK) +
                                   "; 8, 16, 24 or 32-bit integers or 32-bit floats can be read");

    if (info.samplerate < 1 || info.samplerate > maximumSampleRate)
        return juce::Result::fail (path + ": the header claims a sample rate of " +
                                   juce::String (info.samplerate) + " Hz; up to " +
                                   juce::String (maximumSampleRate) + " Hz can be read");

    return juce::Result::ok();
}

juce::Result AudioFileInput::checkLength()
{
    const auto held = static_cast<juce::int64> (sound->info.frames);
    promisedFrames = sound->getClaimedFrames().value_or (held);

    if (promisedFrames > held)
        return truncatedAfter (held);

    // Whatever lies beyond the promised frames (an AIFF's SSND chunk may hold more) is no sound.
    length = promisedFrames;
    return juce::Result::ok();
}

juce::Result AudioFileInput::truncatedAfter (juce::int64 framesHeld) const
{
    return juce::Result::fail (file.getFullPathName() + " ends after " + juce::String (framesHeld) +
                               " of the " + juce::String (promisedFrames) +
                               " frames its header promises");
}

bool AudioFileInput::isSameFileAs (const juce::File& other) const
{
    return sound->isSameFileAs (other);
}

int AudioFileInput::getNumChannels() const noexcept
{
    return sound->info.channels;
}

double AudioFileInput::getSampleRate() const noexcept
{
    return sound->info.samplerate;
}

juce::int64 AudioFileInput::getLength() const noexcept
{
    return length;
}

juce::Result AudioFileInput::read (float* const* channels, int numChannels, juce::int64 start,
                                   int numFrames)
{
    jassert (start >= 0 && numFrames >= 0 && start + numFrames <= getLength());

    if (start != position)
    {
        if (sf_seek (sound->handle, start, SEEK_SET) != start)
            return juce::Result::fail ("Cannot read the samples of " + file.getFullPathName());

        position = start;
    }

    const auto fileChannels = getNumChannels();
    interleaved.resize (static_cast<size_t> (numFrames) * static_cast<size_t> (fileChannels));
    const auto framesRead =
        juce::jmax<sf_count_t> (0, sf_readf_float (sound->handle, interleaved.data(), numFrames));
    position += framesRead;

    if (framesRead < numFrames)
        return truncatedAfter (start + framesRead);

    for (int c = 0; c < numChannels; ++c)
    {
        if (c >= fileChannels)
        {
            std::fill_n (channels[c], numFrames, 0.0f);
            continue;
        }

        for (int n = 0; n < numFrames; ++n)
            channels[c][n] = interleaved[static_cast<size_t> (n * fileChannels + c)];
    }

    return juce::Result::ok();
}
