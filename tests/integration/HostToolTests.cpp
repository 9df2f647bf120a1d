// The zorvel-host tool as a user runs it, with bad files and bad command lines: a one-line
// message and a non-zero exit, never a signal, and no output file touched.

#include <gtest/gtest.h>

#include "AudioFiles.h"

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The test process's own environment; environmentWith copies it entry by entry into the child's
// environment.
extern char** environ;

namespace
{
// The exit codes expected from the tool. 1 is for a file that cannot be read or written. 2 is for
// a wrong command line, for which failedInOneLine also expects a usage line.
constexpr int failureExit = 1;
constexpr int wrongCommandLineExit = 2;
// The rate and length of the tones the fixture writes; the symbolic-link render checks that its
// output has exactly this many frames.
constexpr double sampleRate = 48000.0;
constexpr int frames = 2000;

// Every render, and the file-size-limited run, passes this path as --bundle=.
juce::File bundle()
{
    // The build hands us the directory of the module's binary, two levels below the bundle.
    return juce::File (ZORVEL_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
}

// How one run of the tool ended. exitCode stays -1 unless the child exited normally, and signal
// stays 0 unless a signal ended it. errorLines is stderr split into lines after trailing
// whitespace is trimmed. output is stdout as written.
struct ToolRun
{
    int exitCode = -1;
    int signal = 0;
    juce::StringArray errorLines;
    juce::String output;
};

/** The environment for the tool: this one, with DISPLAY replaced or (given empty) removed. */
std::vector<std::string> environmentWith (const std::optional<juce::String>& display)
{
    std::vector<std::string> entries;

    // With a display given, every DISPLAY= entry is dropped. With none given, the environment
    // passes unchanged, DISPLAY included.
    for (auto** entry = environ; *entry != nullptr; ++entry)
        if (!display || !juce::String (*entry).startsWith ("DISPLAY="))
            entries.emplace_back (*entry);

    // An empty string adds nothing back, so the tool sees DISPLAY unset: "" gives no DISPLAY,
    // while ":4095" gives DISPLAY=:4095.
    if (display && display->isNotEmpty())
        entries.push_back ("DISPLAY=" + display->toStdString());

    return entries;
}

// Builds a null-terminated array for execve that points into the strings' own buffers. The strings
// must therefore outlive the array and must not be resized while it is in use. The parameter is
// non-const so that data() yields char*.
std::vector<char*> pointersTo (std::vector<std::string>& words)
{
    std::vector<char*> pointers;

    for (auto& word : words)
        pointers.push_back (word.data());

    pointers.push_back (nullptr);
    return pointers;
}

/** The child's wait status; a child that hangs is killed, so that it shows as a signal. */
int waitFor (pid_t child)
{
    // Polls every 10 ms. Once more than 60000 ms of pauses have passed, it sends SIGKILL on each
    // further pass until waitpid reports the child. The count covers only the sleeps, so the real
    // wait is somewhat longer.
    constexpr int patienceMilliseconds = 60000, pauseMilliseconds = 10;
    int status = 0;

    for (int waited = 0; ::waitpid (child, &status, WNOHANG) == 0; waited += pauseMilliseconds)
    {
        if (waited > patienceMilliseconds)
            ::kill (child, SIGKILL);

        juce::Thread::sleep (pauseMilliseconds);
    }

    return status;
}

// The dot-prefixed name matches expectOutputUntouched's ".*" search. finishTool deletes the file
// before any such check.
juce::File outputOfTool (const juce::File& directory)
{
    return directory.getChildFile (".tool-out");
}

juce::File errorsOfTool (const juce::File& directory)
{
    return directory.getChildFile (".tool-err");
}

/** Starts zorvel-host with the arguments in the directory, optionally under a file-size limit
    and with another DISPLAY. Everything the child needs is prepared before the fork. */
pid_t startTool (const juce::File& directory, const juce::StringArray& arguments,
                 std::optional<rlim_t> fileSizeLimit = {},
                 const std::optional<juce::String>& display = {})
{
    // Paths are turned into std::string in the parent, so that the child only calls c_str().
    const auto where = directory.getFullPathName().toStdString();
    const auto outPath = outputOfTool (directory).getFullPathName().toStdString();
    const auto errPath = errorsOfTool (directory).getFullPathName().toStdString();
    // argv[0] is the tool's full path, which execve runs directly without searching PATH.
    std::vector<std::string> words{ZORVEL_HOST_TOOL};

    for (const auto& argument : arguments)
        words.push_back (argument.toStdString());

    auto environment = environmentWith (display);
    const auto argv = pointersTo (words), envp = pointersTo (environment);
    // Soft and hard limits are both set to the same value. The struct is only applied when a limit
    // was given.
    const rlimit limit{fileSizeLimit.value_or (RLIM_INFINITY),
                       fileSizeLimit.value_or (RLIM_INFINITY)};

    const auto child = ::fork();

    // The child branch, which ends either in execve or in _exit.
    if (child == 0)
    {
        constexpr int notStarted = 127;
        // O_TRUNC empties the capture files on each run, so text left from an earlier run never
        // mixes in.
        const auto created = O_WRONLY | O_CREAT | O_TRUNC;

        // The order matters. chdir comes first so that relative file arguments resolve inside the
        // test directory. Then stdout and stderr are redirected. The size limit comes last and
        // binds only the child. A failed open yields -1, which dup2 rejects, so every failure here
        // ends in exit 127, which the tests see as a wrong exit code.
        if (::chdir (where.c_str()) != 0 ||
            ::dup2 (::open (outPath.c_str(), created, 0644), 1) < 0 ||
            ::dup2 (::open (errPath.c_str(), created, 0644), 2) < 0 ||
            (fileSizeLimit && ::setrlimit (RLIMIT_FSIZE, &limit) != 0))
            ::_exit (notStarted);

        ::execve (argv[0], argv.data(), envp.data());
        ::_exit (notStarted);
    }

    // Returning the pid alone lets a test signal the running child before calling finishTool.
    return child;
}

/** Waits for the tool and collects how it ended and what it printed. */
ToolRun finishTool (const juce::File& directory, pid_t child)
{
    const auto status = waitFor (child);
    const auto out = outputOfTool (directory), err = errorsOfTool (directory);
    ToolRun run;
    // WEXITSTATUS is read only for a normal exit and WTERMSIG only for a signal, so exactly one of
    // the two fields carries information.
    run.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    run.signal = WIFSIGNALED (status) ? WTERMSIG (status) : 0;
    // Trimming drops the final newline, so a one-line message counts as one line and not as a line
    // followed by an empty one.
    run.errorLines.addLines (err.loadFileAsString().trimEnd());
    run.output = out.loadFileAsString();
    // Both capture files are removed so that the next run and the leftover-file checks start from
    // a clean directory.
    out.deleteFile();
    err.deleteFile();
    return run;
}

// Starts and finishes in one step, for tests that need not act while the tool runs.
ToolRun runTool (const juce::File& directory, const juce::StringArray& arguments,
                 std::optional<rlim_t> fileSizeLimit = {},
                 const std::optional<juce::String>& display = {})
{
    return finishTool (directory, startTool (directory, arguments, fileSizeLimit, display));
}

/** One chunk of a RIFF file, whose size field may claim more or less than its body holds. */
struct Chunk
{
    // Four characters, written without a terminator.
    const char* id;
    juce::MemoryBlock body;
    // Written into the size field as is; the body is written whole whatever this claims.
    std::optional<juce::uint32> claimedSize; // the body's size by default
};

/** A RIFF WAVE file of the chunks, each padded to an even length as the format asks. */
juce::MemoryBlock riffFile (const std::vector<Chunk>& chunks)
{
    // "WAVE" sits inside the RIFF body, so it counts toward the outer size.
    constexpr size_t idBytes = 4;
    juce::MemoryOutputStream body;
    body.write ("WAVE", idBytes);

    for (const auto& chunk : chunks)
    {
        body.write (chunk.id, idBytes);
        // Size fields are 32 bits wide: a larger claim wraps, as in a file.
        body.writeInt (static_cast<int> (
            chunk.claimedSize.value_or (static_cast<juce::uint32> (chunk.body.getSize()))));
        // The pad byte follows an odd body but is not counted in that chunk's size field; it is
        // counted in the outer RIFF size. For example, a 3-byte body writes size 3 and then 4
        // bytes.
        body << chunk.body;

        if (chunk.body.getSize() % 2 != 0)
            body.writeByte (0);
    }

    juce::MemoryOutputStream file;
    file.write ("RIFF", idBytes);
    // JUCE's writeInt writes little-endian, as RIFF requires. The size covers everything after
    // these 8 header bytes.
    file.writeInt (static_cast<int> (body.getDataSize()));
    file << body.getMemoryBlock();
    return file.getMemoryBlock();
}

/** A chunk of the bytes the stream writes. */
Chunk chunkOf (const char* id, const std::function<void (juce::MemoryOutputStream&)>& write,
               std::optional<juce::uint32> claimedSize = {})
{
    // Whatever the callback writes becomes the body; claimedSize passes through unchanged.
    juce::MemoryOutputStream body;
    write (body);
    return {id, body.getMemoryBlock(), claimedSize};
}

/** The header fields of a PCM (or other) WAV file, which may claim anything. */
struct WavFormat
{
    int channels = 2;
    juce::uint32 sampleRate = 48000;
    int bitsPerSample = 16;
    // 1 is PCM, 3 is IEEE float and 6 is A-law, as the test messages for those cases confirm.
    int formatTag = 1;
    std::optional<juce::uint32> bytesPerSecond; // the rate times the frame size by default

    // Integer division: 12 bits in 2 channels gives 3 bytes, and 65535 bits in 2 channels gives
    // 16383.
    int bytesPerFrame() const { return channels * bitsPerSample / 8; }

    Chunk chunk() const
    {
        // 16 and 32-bit fields: what does not fit wraps, as in a file.
        return chunkOf ("fmt ",
                        [this] (juce::MemoryOutputStream& out)
                        {
                            out.writeShort (static_cast<short> (formatTag));
                            out.writeShort (static_cast<short> (channels));
                            out.writeInt (static_cast<int> (sampleRate));
                            // By default this is sampleRate times bytesPerFrame, for example 48000
                            // × 4 = 192000 for stereo 16-bit. With a huge rate the unsigned
                            // product wraps.
                            out.writeInt (static_cast<int> (bytesPerSecond.value_or (
                                sampleRate * static_cast<juce::uint32> (bytesPerFrame()))));
                            out.writeShort (static_cast<short> (bytesPerFrame()));
                            out.writeShort (static_cast<short> (bitsPerSample));
                        });
    }
};

/** A data chunk holding the frames, all of one byte value; its size may claim other than that. */
Chunk dataChunk (int framesHeld, int bytesPerFrame, std::optional<juce::uint32> claimedSize = {})
{
    constexpr juce::uint8 sampleByte = 1;
    // jmax clamps a zero or negative product to an empty body. The default 64 stereo 16-bit frames
    // give 256 bytes.
    const auto bytes = static_cast<size_t> (juce::jmax (0, framesHeld * bytesPerFrame));
    return chunkOf (
        "data",
        [bytes] (juce::MemoryOutputStream& out) { out.writeRepeatedByte (sampleByte, bytes); },
        claimedSize);
}

/** The plainest WAV file: the format, then the data, whose size may claim other than it holds. */
struct WavBytes
{
    WavFormat format;
    // Frames actually present; dataSize, when set, may claim more or fewer.
    int framesHeld = 64;
    std::optional<juce::uint32> dataSize;

    juce::MemoryBlock make() const
    {
        return riffFile (
            {format.chunk(), dataChunk (framesHeld, format.bytesPerFrame(), dataSize)});
    }
};

class HostTool : public ::testing::Test
{
protected:
    // Every test starts with two readable tones and an out.wav holding known text.
    // expectOutputUntouched compares against that text.
    HostTool()
    {
        directory.createDirectory();
        writeTone ("in.wav", 2, frames);
        writeTone ("mono.wav", 1, frames);
        output.replaceWithText ("the previous output");
    }

    // Removes the directory with everything the tool or the test left in it.
    ~HostTool() override { directory.deleteRecursively(); }

    // A 0.5-amplitude sine advancing 0.01 radians per sample, the same on every channel.
    void writeTone (const juce::String& name, int channels, int length)
    {
        juce::AudioBuffer<float> samples (channels, length);

        for (int c = 0; c < channels; ++c)
            for (int n = 0; n < length; ++n)
                samples.setSample (c, n, 0.5f * std::sin (0.01f * static_cast<float> (n)));

        ASSERT_TRUE (
            AudioFiles::write (directory.getChildFile (name), samples, sampleRate).wasOk());
    }

    void writeBytes (const juce::String& name, const juce::MemoryBlock& bytes)
    {
        ASSERT_TRUE (
            directory.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize()));
    }

    // "render" goes first and the bundle option last, after the caller's file names and options.
    ToolRun render (juce::StringArray arguments)
    {
        arguments.insert (0, "render");
        arguments.add ("--bundle=" + bundle().getFullPathName());
        return runTool (directory, arguments);
    }

    /** No file but the inputs and the untouched output: no temporary file is left behind. */
    void expectOutputUntouched()
    {
        EXPECT_EQ (output.loadFileAsString(), "the previous output");
        // Non-recursive search for dot-prefixed files. The capture files are already deleted at
        // this point, so any hit is a temporary file the tool left behind.
        EXPECT_EQ (directory.findChildFiles (juce::File::findFiles, false, ".*").size(), 0);
    }

    // A fresh, uniquely named directory for each test. getNonexistentChildFile only picks the
    // name; the constructor creates the directory.
    const juce::File directory =
        juce::File::getSpecialLocation (juce::File::tempDirectory)
            .getNonexistentChildFile ("zorvel-host-tool-" + juce::Uuid().toString(), {}, false);
    const juce::File output = directory.getChildFile ("out.wav");
};

::testing::AssertionResult failedInOneLine (const ToolRun& run, int exitCode,
                                            const juce::String& expected)
{
    // The signal is checked first, because a signal leaves exitCode at -1 and would otherwise be
    // reported as a wrong exit code.
    if (run.signal != 0)
        return ::testing::AssertionFailure() << "ended by signal " << run.signal;

    if (run.exitCode != exitCode)
        return ::testing::AssertionFailure()
               << "exit " << run.exitCode << ": " << run.errorLines.joinIntoString ("\n");

    // A wrong command line adds the command's usage on a second line.
    const auto expectedLines = exitCode == wrongCommandLineExit ? 2 : 1;

    // contains rather than equality lets a case give only the distinctive part of the message.
    if (run.errorLines.size() != expectedLines || !run.errorLines[0].contains (expected) ||
        (expectedLines == 2 && !run.errorLines[1].startsWith ("Usage: zorvel-host ")))
        return ::testing::AssertionFailure()
               << "stderr:\n"
               << run.errorLines.joinIntoString ("\n") << "\nexpected: " << expected;

    return ::testing::AssertionSuccess();
}
} // namespace

TEST_F (HostTool, RefusesInputFilesItCannotTrustInOneLine)
{
    // asSidechain feeds bad.wav as the sidechain, with in.wav as the input.
    struct Case
    {
        const char* name;
        WavBytes wav;
        const char* message;
        bool asSidechain = false;
    };

    // Each entry reads as {format {channels, rate, bits, tag}, frames held, claimed data size}. In
    // "4 GB of data", 0xfffffff0 bytes ÷ 4 bytes per frame = 1073741820 frames claimed, with 64
    // held. In "truncated", 48000 × 4 bytes = 48000 stereo 16-bit frames claimed, with 1000 held.
    const Case cases[] = {
        {"65 channels", {{65}, 1}, "claims 65 channels; from 1 to 64 can be read"},
        {"65535 channels", {{65535}, 1}, "no WAV or AIFF file that can be read"},
        {"2000 float channels", {{2000, 48000, 32, 3}, 2}, "no WAV or AIFF file that can be read"},
        {"4 GB of data", {{}, 64, 0xfffffff0u}, "ends after 64 of the 1073741820 frames"},
        {"truncated", {{}, 1000, 48000 * 4}, "ends after 1000 of the 48000 frames"},
        {"truncated sidechain", {{}, 1000, 48000 * 4}, "ends after 1000 of", true},
        {"16-bit floats", {{2, 48000, 16, 3}}, "no WAV or AIFF file that can be read"},
        {"64-bit floats", {{2, 48000, 64, 3}}, "claims samples in 64 bit float; 8, 16, 24 or 32"},
        {"A-law", {{2, 48000, 8, 6}}, "claims samples in A-Law"},
        {"no sample rate", {{2, 0}}, "no WAV or AIFF file"},
        {"768001 Hz", {{2, 768001}}, "claims a sample rate of 768001 Hz; up to 768000 Hz"},
        {"no channels", {{0}}, "no WAV or AIFF file"},
        {"three channels", {{3}}, "one or two channels, not 3"},
        {"sidechain at another rate", {{2, 44100}}, "The sidechain runs at 44100 Hz", true},
    };

    // The same bad.wav is overwritten for each case; "none" means no sidechain.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        writeBytes ("bad.wav", c.wav.make());
        const auto run = c.asSidechain ? render ({"in.wav", "bad.wav", "out.wav"})
                                       : render ({"bad.wav", "none", "out.wav"});
        EXPECT_TRUE (failedInOneLine (run, failureExit, c.message));
        expectOutputUntouched();
    }

    // A file that begins like RIFF but ends at once.
    directory.getChildFile ("bad.wav").replaceWithText ("RIFF, but no more\n");
    EXPECT_TRUE (failedInOneLine (render ({"bad.wav", "none", "out.wav"}), failureExit,
                                  "no WAV or AIFF file"));

    // MPEG frame headers wake libsndfile's MPEG decoder, whose notes went to stderr.
    juce::MemoryOutputStream mpeg;
    // A block of zero bytes sits between the two headers.
    constexpr size_t frameBytes = 60;
    mpeg.write ("\xff\xfb\x90\x00", 4);
    mpeg.writeRepeatedByte (0, frameBytes);
    mpeg.write ("\xff\xff\x01\x00", 4);
    writeBytes ("bad.wav", mpeg.getMemoryBlock());
    EXPECT_TRUE (
        failedInOneLine (render ({"bad.wav", "none", "out.wav"}), failureExit,
                         "no WAV or AIFF file that can be read: its data cannot be decoded"));
    EXPECT_TRUE (
        failedInOneLine (render ({"missing.wav", "none", "out.wav"}), failureExit, "No file"));
    // A single check covering the three runs above.
    expectOutputUntouched();
}

TEST_F (HostTool, DamagedChunksEndInOneLineOrAWholeRenderNeverASignalOrAHang)
{
    // The truncated case below expects this number back in its message.
    constexpr int framesHeld = 480;
    constexpr juce::uint32 fourGigabytes = 0xfffffff0u;
    const WavFormat stereo;
    const auto data = dataChunk (framesHeld, stereo.bytesPerFrame());
    // Gives a body-less chunk, whose claimed size is the whole point.
    const auto empty = [] (juce::MemoryOutputStream&) {
    };
    // Chunks whose sizes run past the end of the file.
    const auto junkPastTheEnd = chunkOf ("junk", empty, 100000);
    const auto bextOf4GB = chunkOf ("bext", empty, fourGigabytes);
    // Holds 12 bytes, "adtllabl" followed by a label size of 100, while the chunk claims 1000.
    const auto labelListPastTheEnd = chunkOf (
        "LIST",
        [] (juce::MemoryOutputStream& out)
        {
            constexpr int labelClaims = 100;
            out.write ("adtllabl", 8);
            out.writeInt (labelClaims);
        },
        1000);
    // So many chunks before the data that a parser's log of them overflows.
    constexpr int manyChunks = 3000;
    // 3000 empty junk chunks of 8 header bytes each, with fmt put first. The data chunk claims
    // 48000 frames and holds 480.
    std::vector<Chunk> manyBeforeTruncatedData (manyChunks, chunkOf ("junk", empty));
    manyBeforeTruncatedData.insert (manyBeforeTruncatedData.begin(), stereo.chunk());
    manyBeforeTruncatedData.push_back (dataChunk (framesHeld, stereo.bytesPerFrame(), 48000 * 4));

    const struct
    {
        const char* name;
        juce::MemoryBlock bytes;
        // When this is null, the render must succeed and yield framesHeld frames.
        const char* message; // none: the file is read whole
    } cases[] = {
        // A division of INT_MIN by -1 in JUCE's reader ended the tool with SIGFPE.
        {"fmt extremes",
         riffFile ({WavFormat{2, 0xffffffffu, 65535, 1, 0x80000000u}.chunk(), dataChunk (2, 4)}),
         "no WAV or AIFF file that can be read"},
        // JUCE's reader looped for good on the label list; the samples before it are whole.
        {"LIST/adtl past the end", riffFile ({stereo.chunk(), data, labelListPastTheEnd}), nullptr},
        {"data before fmt", riffFile ({data, stereo.chunk()}), "no WAV or AIFF file"},
        {"chunk past the end", riffFile ({stereo.chunk(), junkPastTheEnd, data}),
         "no WAV or AIFF file"},
        {"two data chunks", riffFile ({stereo.chunk(), data, data}), "no WAV or AIFF file"},
        {"bext claiming 4 GB", riffFile ({stereo.chunk(), bextOf4GB, data}), "no WAV or AIFF file"},
        {"truncated behind many chunks", riffFile (manyBeforeTruncatedData),
         "ends after 480 of the 48000 frames"},
        // A 12-bit sample is stored in 16 bits, left-justified: it reads as a 16-bit one.
        {"12 bits in 16", riffFile ({WavFormat{2, 48000, 12}.chunk(), data}), nullptr},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        writeBytes ("bad.wav", c.bytes);
        const auto run = render ({"bad.wav", "none", "out.wav"});

        if (c.message != nullptr)
        {
            EXPECT_TRUE (failedInOneLine (run, failureExit, c.message));
            expectOutputUntouched();
            continue;
        }

        // ASSERT stops the whole test, since there is no output to read after a failed render.
        ASSERT_EQ (run.exitCode, 0) << run.errorLines.joinIntoString ("\n");
        AudioFiles::Audio rendered;
        ASSERT_TRUE (AudioFiles::read (output, rendered).wasOk());
        EXPECT_EQ (rendered.samples.getNumSamples(), framesHeld);
        // Restores the known text, so a later failing case can still check that the output was
        // untouched.
        output.replaceWithText ("the previous output");
    }
}

TEST_F (HostTool, AnswersAWrongCommandLineWithItsUsageAndExitCodeTwo)
{
    // Each case's arguments follow three valid file names.
    const struct
    {
        juce::StringArray arguments;
        const char* message;
    } cases[] = {
        {{"--block=2147483647"}, "--block takes a whole number of samples from 1 to 8192"},
        {{"--block=4294967297"}, "not \"4294967297\""},
        {{"--block=abc"}, "not \"abc\""},
        {{"--block=0"}, "not \"0\""},
        {{"--block=64x"}, "not \"64x\""},
        {{"Level=1-2e+."}, "Level takes a number from -100 to 12, not \"1-2e+.\""},
        {{"Mix=nan"}, "Mix takes a number from 0 to 1, not \"nan\""},
        {{"Mix=1.5"}, "Mix=1.5 is out of range: Mix takes a number from 0 to 1"},
        // Numbers beyond a double, both ways: never taken as some other value.
        {{"Level=1e4294967296"},
         "Level=1e4294967296 is out of range: Level takes a number from -100 to 12"},
        {{"Cutoff=-1e309"}, "Cutoff=-1e309 is out of range: Cutoff takes a number from 20 to"},
        {{"Mix=1e-400"},
         "Mix=1e-400 is too near zero to be held as a number: Mix takes a number from 0 to 1"},
        {{"MovingAverage=0.001e-99999999999"}, "is too near zero to be held as a number"},
        {{"Cutoff=19"}, "Cutoff=19 is out of range"},
        {{"MovingAverage=2.5"}, "MovingAverage takes a whole number from 1 to 1024"},
        {{"Type=7"}, "Type takes \"LP 6dB\" or \"HP 6dB\", not \"7\""},
        {{"Power=2"}, "Power takes on or off"},
        {{"Cutof=100"}, "No parameter \"Cutof\""},
        {{"--frobnicate"}, "Unknown option --frobnicate"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        juce::StringArray arguments{"in.wav", "none", "out.wav"};
        arguments.addArray (c.arguments);
        EXPECT_TRUE (failedInOneLine (render (arguments), wrongCommandLineExit, c.message));
        expectOutputUntouched();
    }

    // Only two file names, so the render command line itself is wrong.
    EXPECT_TRUE (failedInOneLine (render ({"in.wav", "out.wav"}), wrongCommandLineExit,
                                  "render takes an input, a sidechain (or none) and an output"));
    // Goes through runTool, because render would add a bundle option.
    EXPECT_TRUE (failedInOneLine (runTool (directory, {"snapshot"}), wrongCommandLineExit,
                                  "snapshot takes an output file"));

    // No command at all and an unknown command. Both must print the general usage line exactly
    // (StringArray::contains matches whole lines) and nothing on stdout.
    for (const auto& arguments : {juce::StringArray(), juce::StringArray ("frobnicate")})
    {
        const auto run = runTool (directory, arguments);
        EXPECT_EQ (run.exitCode, wrongCommandLineExit);
        EXPECT_TRUE (run.output.isEmpty());
        EXPECT_TRUE (run.errorLines.contains ("Usage: zorvel-host <command> [arguments]"));
    }

    // Help is the one path that exits 0 and writes to stdout.
    const auto help = runTool (directory, {"--help"});
    EXPECT_EQ (help.exitCode, 0);
    EXPECT_TRUE (help.output.contains ("  snapshot <out.png> [bundle]\n      Opens"));
}

TEST_F (HostTool, ReplacesOnlyARegularFileAndOnlyWithAFinishedOne)
{
    // A FIFO and a directory stand where an output could go. Both commands must refuse each one.
    const auto fifo = directory.getChildFile ("fifo");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0644), 0);
    const auto folder = directory.getChildFile ("folder");
    ASSERT_TRUE (folder.createDirectory().wasOk());

    for (const auto& target : {fifo, folder})
    {
        SCOPED_TRACE (target.getFileName().toStdString());
        EXPECT_TRUE (failedInOneLine (render ({"in.wav", "none", target.getFileName()}),
                                      failureExit, "exists and is not a regular file"));
        EXPECT_TRUE (failedInOneLine (runTool (directory, {"snapshot", target.getFileName()}),
                                      failureExit, "exists and is not a regular file"));
    }

    // After the refusals the FIFO is still a FIFO and the folder still a directory, so neither was
    // replaced.
    struct stat status;
    ASSERT_EQ (::stat (fifo.getFullPathName().toRawUTF8(), &status), 0);
    EXPECT_TRUE (S_ISFIFO (status.st_mode));
    EXPECT_TRUE (folder.isDirectory());
    // Removed so that only the inputs and out.wav remain for the checks below.
    fifo.deleteFile();
    folder.deleteFile();

    // Past the file-size limit the write fails; the previous output stays as it was.
    constexpr rlim_t smallerThanTheOutput = 4096;
    // runTool is called directly to pass the size limit; the arguments are those render would
    // build.
    const auto limited =
        runTool (directory,
                 {"render", "in.wav", "none", "out.wav", "--bundle=" + bundle().getFullPathName()},
                 smallerThanTheOutput);
    EXPECT_TRUE (failedInOneLine (limited, failureExit, "Cannot write"));
    expectOutputUntouched();

    // A finished render replaces it, through a symbolic link to it as well.
    const auto link = directory.getChildFile ("link.wav");
    // link.wav points to out.wav.
    ASSERT_TRUE (output.createSymbolicLink (link, true));
    // A mono input with the stereo tone as sidechain. The result must be mono, 2000 frames long,
    // and reached through the link.
    const auto run = render ({"mono.wav", "in.wav", "link.wav", "Mix=0.5"});
    ASSERT_EQ (run.exitCode, 0) << run.errorLines.joinIntoString ("\n");
    EXPECT_TRUE (run.output.contains ("Mix = 0.50"));
    // The link stays a link, and the file it points to receives the render.
    EXPECT_TRUE (link.isSymbolicLink());

    AudioFiles::Audio rendered;
    ASSERT_TRUE (AudioFiles::read (output, rendered).wasOk());
    EXPECT_EQ (rendered.samples.getNumChannels(), 1);
    EXPECT_EQ (rendered.samples.getNumSamples(), frames);
}

TEST_F (HostTool, RefusesAnOutputThatIsAnInputUnderAnyName)
{
    const auto input = directory.getChildFile ("in.wav");
    const auto original = input.loadFileAsString();
    ASSERT_TRUE (input.createSymbolicLink (directory.getChildFile ("symlink.wav"), true));
    // A hard link gives in.wav a second name for the same file.
    ASSERT_EQ (::link (input.getFullPathName().toRawUTF8(),
                       directory.getChildFile ("hardlink.wav").getFullPathName().toRawUTF8()),
               0);
    ASSERT_TRUE (directory.getChildFile ("sub").createDirectory().wasOk());

    const struct
    {
        juce::StringArray files;
        const char* message;
    } cases[] = {
        {{"in.wav", "none", "in.wav"}, "is the same file as the input"},
        {{"mono.wav", "in.wav", "in.wav"}, "is the same file as the sidechain"},
        {{"in.wav", "none", "symlink.wav"}, "is the same file as the input"},
        {{"in.wav", "none", "hardlink.wav"}, "is the same file as the input"},
        {{"mono.wav", "symlink.wav", "sub/../hardlink.wav"}, "is the same file as the sidechain"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.files.joinIntoString (" "));
        // Naming an input as the output counts as a wrong command line, exit 2.
        EXPECT_TRUE (failedInOneLine (render (c.files), wrongCommandLineExit, c.message));
        EXPECT_EQ (input.loadFileAsString(), original);
        // Recursive, so a temporary file inside sub would be found too.
        EXPECT_TRUE (directory.findChildFiles (juce::File::findFiles, true, "*.part").isEmpty());
    }
}

TEST_F (HostTool, AnInterruptedRenderLeavesNoTemporaryFileAndItsTargetAsItWas)
{
    // Long enough, a block at a time, for the signal to come while the output is written.
    constexpr int framesOfTenSeconds = 480000;
    // 480000 default stereo 16-bit frames; --block=1 below makes the render step through them one
    // sample at a time.
    writeBytes ("long.wav", WavBytes{{}, framesOfTenSeconds}.make());

    for (const auto signal : {SIGINT, SIGTERM, SIGHUP})
    {
        SCOPED_TRACE (signal);
        const auto child =
            startTool (directory, {"render", "long.wav", "long.wav", "out.wav", "--block=1",
                                   "--bundle=" + bundle().getFullPathName()});

        // The signal comes once the temporary file is there (or the tool has ended).
        constexpr int pauseMilliseconds = 1;
        int status = 0;

        // Waits until a temporary file exists or the child has ended, whichever comes first.
        while (
            directory.findChildFiles (juce::File::findFiles, false, ".out.wav.*.part").isEmpty() &&
            ::waitpid (child, &status, WNOHANG) == 0)
            juce::Thread::sleep (pauseMilliseconds);

        ::kill (child, signal);
        const auto run = finishTool (directory, child);
        // The tool must catch the signal and exit on its own with 128 plus its number, never die
        // of it. SIGTERM (15), for example, gives 143.
        EXPECT_EQ (run.signal, 0);
        constexpr int signalExitBase = 128; // the shell's convention: 128 + the signal
        EXPECT_EQ (run.exitCode, signalExitBase + signal) << run.errorLines.joinIntoString ("\n");
        EXPECT_EQ (output.loadFileAsString(), "the previous output");
        EXPECT_TRUE (directory.findChildFiles (juce::File::findFiles, false, "*.part").isEmpty());
    }
}

TEST_F (HostTool, AReplacedFileKeepsItsPermissionBits)
{
    constexpr mode_t permissionBits = 0777;
    constexpr mode_t newFileMode = 0644; // rw-r--r--, less the umask

    // Each mode is set on the old output before rendering; the replacement must carry exactly
    // those bits.
    for (const auto mode : {0600, 0640, 0755}) // owner only, group readable, executable
    {
        SCOPED_TRACE (mode);
        ASSERT_EQ (::chmod (output.getFullPathName().toRawUTF8(), static_cast<mode_t> (mode)), 0);
        const auto run = render ({"in.wav", "none", "out.wav"});
        ASSERT_EQ (run.exitCode, 0) << run.errorLines.joinIntoString ("\n");

        struct stat status;
        ASSERT_EQ (::stat (output.getFullPathName().toRawUTF8(), &status), 0);
        EXPECT_EQ (status.st_mode & permissionBits, static_cast<mode_t> (mode));
    }

    // A new file gets the usual bits, less the umask.
    const auto mask = ::umask (0);
    ::umask (mask);
    const auto run = render ({"in.wav", "none", "new.wav"});
    ASSERT_EQ (run.exitCode, 0) << run.errorLines.joinIntoString ("\n");

    struct stat status;
    ASSERT_EQ (::stat (directory.getChildFile ("new.wav").getFullPathName().toRawUTF8(), &status),
               0);
    // For example, a umask of 022 leaves 0644 as it is, and 077 gives 0600.
    EXPECT_EQ (status.st_mode & permissionBits, newFileMode & ~mask);
}

TEST_F (HostTool, SnapshotWithoutAUsableDisplaySaysSoInOneLine)
{
    // "" removes DISPLAY from the child's environment. ":4095" names a display the test expects
    // cannot be opened.
    EXPECT_TRUE (failedInOneLine (runTool (directory, {"snapshot", "out.png"}, {}, ""), failureExit,
                                  "DISPLAY is not set"));
    EXPECT_TRUE (failedInOneLine (runTool (directory, {"snapshot", "out.png"}, {}, ":4095"),
                                  failureExit, "Cannot open the X display \":4095\""));
    EXPECT_FALSE (directory.getChildFile ("out.png").exists());
}
