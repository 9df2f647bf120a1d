// Fuzz target: any bytes as the host tool's input file, opened, checked and read to its end a
// block at a time, as a render reads it. Whatever the bytes, the file is refused or read whole
// in bounded time and memory, never a crash.

#include "AudioFileInput.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
constexpr int blockSize = 512; // the tool's default block

/** The tool reads files by path; a file in memory gives it one without touching the disk. */
juce::File fileHolding (const uint8_t* data, size_t size)
{
    static const int descriptor = ::memfd_create ("zorvel-audio-file", MFD_CLOEXEC);

    if (descriptor < 0 || ::ftruncate (descriptor, 0) != 0 ||
        ::pwrite (descriptor, data, size, 0) != static_cast<ssize_t> (size))
        __builtin_trap();

    return juce::File ("/proc/self/fd/" + juce::String (descriptor));
}

void readToTheEnd (AudioFileInput& input)
{
    const auto channels = input.getNumChannels();
    std::vector<std::vector<float>> samples (static_cast<size_t> (channels),
                                             std::vector<float> (blockSize));
    std::vector<float*> pointers;

    for (auto& channel : samples)
        pointers.push_back (channel.data());

    for (juce::int64 start = 0; start < input.getLength(); start += blockSize)
    {
        const auto frames =
            static_cast<int> (juce::jmin<juce::int64> (blockSize, input.getLength() - start));

        if (input.read (pointers.data(), channels, start, frames).failed())
            return;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    std::unique_ptr<AudioFileInput> input;

    if (AudioFileInput::open (fileHolding (data, size), input).wasOk())
        readToTheEnd (*input);

    return 0;
}
