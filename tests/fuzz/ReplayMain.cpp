// Runs a fuzz target's code over committed inputs, without the fuzzer: every file named, and
// every file in every directory named. A target reports a failed check by aborting, and the
// sanitizers report what they find, so a clean run over all of them is a pass.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);
extern "C" __attribute__ ((weak)) int LLVMFuzzerInitialize (int* argc, char*** argv);

namespace
{
std::vector<std::filesystem::path> inputsIn (const std::filesystem::path& path)
{
    if (!std::filesystem::is_directory (path))
        return {path};

    std::vector<std::filesystem::path> files;

    for (const auto& entry : std::filesystem::directory_iterator (path))
        if (entry.is_regular_file())
            files.push_back (entry.path());

    std::sort (files.begin(), files.end()); // the same order on every run
    return files;
}

bool replay (const std::filesystem::path& file)
{
    std::ifstream stream (file, std::ios::binary);

    if (!stream)
    {
        std::fprintf (stderr, "cannot read %s\n", file.c_str());
        return false;
    }

    const std::vector<std::uint8_t> bytes ((std::istreambuf_iterator<char> (stream)),
                                           std::istreambuf_iterator<char>());

    // Named first, so that a crash or a report below says which input it was.
    std::printf ("%s (%zu bytes)\n", file.c_str(), bytes.size());
    std::fflush (stdout);
    LLVMFuzzerTestOneInput (bytes.data(), bytes.size());
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf (stderr, "usage: %s <input file or directory>...\n", argv[0]);
        return 2;
    }

    if (LLVMFuzzerInitialize != nullptr)
        LLVMFuzzerInitialize (&argc, &argv);

    std::size_t count = 0;

    for (int index = 1; index < argc; ++index)
    {
        const auto inputs = inputsIn (argv[index]);

        if (inputs.empty())
        {
            std::fprintf (stderr, "no inputs in %s\n", argv[index]);
            return 1;
        }

        for (const auto& file : inputs)
        {
            if (!replay (file))
                return 1;

            ++count;
        }
    }

    std::printf ("%zu inputs replayed\n", count);
    return 0;
}
