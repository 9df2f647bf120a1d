// zorvel-host: a small command-line VST3 host for the Zorvel bundle.

#include "EditorWindow.h"
#include "ExampleSignals.h"
#include "InterruptCleanup.h"
#include "ModuleFactory.h"
#include "PluginLoader.h"
#include "PluginReport.h"
#include "RenderJob.h"
#include "SafeOutputFile.h"
#include "StrictNumber.h"
#include "X11Capture.h"

#include <csignal>
#include <iostream>

namespace
{
// loadOrFail loads the plug-in for info and snapshot at this rate and block size; render starts
// from the same block size, which --block replaces.
constexpr double defaultSampleRate = 48000.0;
constexpr int defaultBlockSize = 512;
constexpr int largestBlockSize = 8192; // the largest block a usual host sends
constexpr int failureExitCode = 1;
// Exit code 2 marks a wrong command line, kept apart from 1, which means that a command ran and
// failed.
constexpr int wrongCommandLineExitCode = 2;

// help() fills in the {default} and {largest} placeholders, so the text always shows the values of
// the constants.
const char* const helpText = R"(Usage: zorvel-host <command> [arguments]

Commands:
  info [bundle]
      Loads the bundle as a host would and prints what the host sees.

  render <input.wav> <sidechain.wav|none> <output.wav> [Name=value ...]
         [--bundle=<path>] [--block=<samples>]
      Runs a main-input WAV (or AIFF) file and a sidechain file (or none)
      through the bundle and writes the output as a 32-bit float WAV file, a
      block at a time. A header the reader cannot trust and a file shorter
      than its header says are refused. Parameters go by their own names
      without spaces, in any letter case: DetectThreshold (dB), Sensitivity
      (0 to 1), MovingAverage (samples), Power (on/off), Type ("LP 6dB" or
      "HP 6dB"), Cutoff (Hz), Pan (-1 to 1), Mix (0 to 1) and Level (dB). A
      value outside its parameter's range is refused. The block size is
      {default} samples unless given, from 1 to {largest}.

  example <directory>
      Writes the example's input: tone.wav, a steady tone, and pulses.wav, a
      sidechain of decaying pulses.

  snapshot <out.png> [bundle]
      Opens the plug-in's editor in a window, as a host shows it, and writes a
      PNG of that window (needs an X display).

  --help, -h
      Prints this text.

The bundle defaults to ~/.vst3/Zorvel.vst3. An output file is replaced only
by a finished result; a path that is not a regular file is never replaced.
)";

juce::String help()
{
    return juce::String (helpText)
        .replace ("{default}", juce::String (defaultBlockSize))
        .replace ("{largest}", juce::String (largestBlockSize));
}

// This is one entry of the dispatch table: runCommand compares the first argument with name and
// calls run with the whole argument list, whose index 0 is still the command name.
struct Command
{
    const char* name;
    void (*run) (const juce::ArgumentList&);
};

/** A failure: one line on stderr and a non-zero exit. */
[[noreturn]] void fail (const juce::String& message)
{
    // Line breaks in the message become two spaces, so the failure stays on one line of stderr;
    // invokeCatchingFailures in main turns the thrown failure into the exit code.
    juce::ConsoleApplication::fail ("zorvel-host: " + message.replaceCharacters ("\r\n", "  "),
                                    failureExitCode);
    std::abort(); // not reached: fail() throws
}

/** A wrong command line: what is wrong, then the command's usage, and exit code 2. */
[[noreturn]] void failUsage (const juce::String& message, const char* name, const char* arguments)
{
    // Unlike fail(), this keeps line breaks, since the usage goes on a line of its own after the
    // message.
    juce::ConsoleApplication::fail ("zorvel-host: " + message + "\nUsage: zorvel-host " + name +
                                        " " + arguments + " (zorvel-host --help for more)",
                                    wrongCommandLineExitCode);
    std::abort(); // not reached: fail() throws
}

void failOnError (const juce::Result& result)
{
    if (result.failed())
        fail (result.getErrorMessage());
}

juce::File defaultBundle()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (".vst3/Zorvel.vst3");
}

// position is the index where an optional bundle path would be; without that argument the bundle
// in the home directory is used.
juce::File bundleFrom (const juce::ArgumentList& args, int position)
{
    if (args.size() > position)
        return args[position].resolveAsFile();

    return defaultBundle();
}

PluginLoader::Result loadOrFail (const juce::File& bundle)
{
    // On failure the instance is null and error holds the reason, which is reported together with
    // the bundle's path.
    auto result = PluginLoader::load (bundle, defaultSampleRate, defaultBlockSize);

    if (result.instance == nullptr)
        fail ("Cannot load " + bundle.getFullPathName() + ": " + result.error);

    return result;
}

//==============================================================================
const char* const infoArguments = "[bundle]";

void printInfo (const juce::ArgumentList& args)
{
    // Index 0 holds the command name, so more than two entries means more than one bundle.
    if (args.size() > 2)
        failUsage ("info takes at most one bundle", "info", infoArguments);

    const auto bundle = bundleFrom (args, 1);
    // The factory is read from a separately opened module; if it cannot be read, the output says
    // so instead of the command failing.
    const auto factory = ModuleFactory::read (bundle);
    auto loaded = loadOrFail (bundle);

    std::cout << "bundle: " << bundle.getFullPathName() << "\n"
              << (factory ? factory->describe() : "factory: cannot be read\n")
              << PluginReport::describe (loaded.description, *loaded.instance);
}

//==============================================================================
const char* const renderArguments =
    "<input.wav> <sidechain.wav|none> <output.wav> [Name=value ...] [--bundle=<path>] "
    "[--block=<samples>]";

[[noreturn]] void failRenderUsage (const juce::String& message)
{
    failUsage (message, "render", renderArguments);
}

int blockSizeFrom (const juce::String& text)
{
    const auto value = StrictNumber::parseWhole (text);

    // Anything that is not a whole number from 1 to 8192, such as 0 or 9000, is a usage error and
    // exits with 2.
    if (!value || *value < 1 || *value > largestBlockSize)
        failRenderUsage ("--block takes a whole number of samples from 1 to " +
                         juce::String (largestBlockSize) + ", not \"" + text + "\"");

    return static_cast<int> (*value);
}

RenderJob::Settings renderSettingsFrom (const juce::ArgumentList& args)
{
    RenderJob::Settings settings;
    settings.bundle = defaultBundle();
    settings.blockSize = defaultBlockSize;
    juce::StringArray files;

    // The loop starts at 1 to skip the command name. Options are matched before Name=value pairs,
    // so a word starting with a dash is never taken as a parameter, and every word without '='
    // counts as a file, kept in order.
    for (int index = 1; index < args.size(); ++index)
    {
        const auto& text = args[index].text;
        // This is everything after the first '=', or empty when there is none; it serves as both
        // an option's value and a parameter's value.
        const auto value = text.fromFirstOccurrenceOf ("=", false, false);

        // An empty --bundle= falls through to the dash branch and is refused as an unknown option;
        // a relative path is resolved against the working directory.
        if (text.startsWith ("--bundle=") && value.isNotEmpty())
            settings.bundle = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        else if (text.startsWith ("--block="))
            settings.blockSize = blockSizeFrom (value);
        else if (text.startsWith ("-"))
            failRenderUsage ("Unknown option " + text);
        else if (text.contains ("="))
            settings.parameters.set (text.upToFirstOccurrenceOf ("=", false, false), value);
        else
            files.add (text);
    }

    // Exactly three positional words are needed, and a parameter written without '=' is counted
    // here as a fourth file.
    if (files.size() != 3)
        failRenderUsage ("render takes an input, a sidechain (or none) and an output file");

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    settings.input = cwd.getChildFile (files[0]);
    // The second file may be "none": no sidechain, its bus disabled.
    settings.sidechain = files[1] == "none" ? juce::File() : cwd.getChildFile (files[1]);
    settings.output = cwd.getChildFile (files[2]);
    return settings;
}

void render (const juce::ArgumentList& args)
{
    // The steps run in this order, so that a bad input or output path fails before the plug-in is
    // loaded. Errors from checkOutput and applyParameters count as usage errors (exit 2), while
    // the others count as failures (exit 1).
    RenderJob job (renderSettingsFrom (args));

    failOnError (job.openInputs());

    if (const auto checked = job.checkOutput(); checked.failed())
        failRenderUsage (checked.getErrorMessage());

    failOnError (job.loadPlugin());

    if (const auto applied = job.applyParameters(); applied.failed())
        failRenderUsage (applied.getErrorMessage());

    failOnError (job.render());
    std::cout << job.getReport();
}

//==============================================================================
const char* const exampleArguments = "<directory>";

void writeExample (const juce::ArgumentList& args)
{
    if (args.size() != 2)
        failUsage ("example takes one directory", "example", exampleArguments);

    const auto directory = args[1].resolveAsFile();
    failOnError (ExampleSignals::write (directory));

    std::cout << "Wrote " << directory.getChildFile ("tone.wav").getFullPathName() << " and "
              << directory.getChildFile ("pulses.wav").getFullPathName() << "\n";
}

//==============================================================================
const char* const snapshotArguments = "<out.png> [bundle]";

/** Writes the PNG beside the target and moves it into place once it reads back whole. */
void writePng (const juce::Image& image, SafeOutputFile& file, const juce::File& target)
{
    {
        // The stream lives in its own block, so the temporary file is closed before it is read
        // back and moved into place.
        juce::FileOutputStream out (file.getTemporaryFile(), 0);
        juce::PNGImageFormat png;

        if (!out.openedOk() || !png.writeImageToStream (image, out))
            fail ("Cannot write " + target.getFullPathName() + ": " +
                  out.getStatus().getErrorMessage());

        // Flushing first lets a write that failed inside the buffer, for example on a full disk or
        // past a file-size limit, show up in the status checked next.
        out.flush();

        if (out.getStatus().failed())
            fail ("Cannot write " + target.getFullPathName() + ": " +
                  out.getStatus().getErrorMessage());
    }

    // Decoding the written file checks that it reads back: an unreadable file gives an invalid
    // image, whose empty bounds never match the captured image's.
    const auto written = juce::ImageFileFormat::loadFrom (file.getTemporaryFile());

    if (written.getBounds() != image.getBounds())
        fail ("Cannot write " + target.getFullPathName() + ": the PNG does not read back whole");

    failOnError (file.commit());
}

void writeSnapshot (const juce::ArgumentList& args)
{
    // The arguments are the command name, the output file and an optional bundle, so two or three
    // entries.
    if (args.size() < 2 || args.size() > 3)
        failUsage ("snapshot takes an output file and at most one bundle", "snapshot",
                   snapshotArguments);

    const auto target = args[1].resolveAsFile();
    // The output is opened first, so a target that cannot be written fails before the display is
    // checked or the plug-in is loaded.
    SafeOutputFile file (target);
    failOnError (file.open());

    // JUCE's window code needs the X server before it can report anything itself.
    failOnError (X11Capture::checkDisplay());

    auto loaded = loadOrFail (bundleFrom (args, 2));
    EditorWindow window (*loaded.instance);

    if (window.getEditor() == nullptr)
        fail ("The plug-in offers no editor");

    // Long enough for the view to open and for its panels to poll their parameters once.
    constexpr int settleMilliseconds = 1000;
    EditorWindow::pumpMessages (settleMilliseconds);

    // The capture reads the window's contents from the X server by its native handle, so the
    // window must still be open here.
    const auto image = X11Capture::grab (window.getNativeWindow());

    if (!image.isValid())
        fail ("Cannot read the editor's window from the X server");

    writePng (image, file, target);

    std::cout << "editor " << window.getEditor()->getWidth() << " x "
              << window.getEditor()->getHeight() << " written to " << target.getFullPathName()
              << "\n";
}

//==============================================================================
const Command commands[] = {
    {"info", printInfo},
    {"render", render},
    {"example", writeExample},
    {"snapshot", writeSnapshot},
};

// An empty command line or an unknown command prints the help on stderr and returns 2, while
// --help or -h prints it on stdout and returns 0. A command that runs to its end returns 0, and
// its failures leave through the exception that fail throws.
int runCommand (const juce::ArgumentList& args)
{
    if (args.size() == 0)
    {
        std::cerr << help();
        return wrongCommandLineExitCode;
    }

    const auto& name = args[0].text;

    if (name == "--help" || name == "-h")
    {
        std::cout << help();
        return 0;
    }

    for (const auto& command : commands)
    {
        if (name == command.name)
        {
            command.run (args);
            return 0;
        }
    }

    std::cerr << "zorvel-host: unknown command \"" << name << "\"\n\n" << help();
    return wrongCommandLineExitCode;
}
} // namespace

int main (int argc, char* argv[])
{
    // This comes before JUCE's initialiser can start a thread, so every later thread inherits the
    // blocked interrupt signals.
    InterruptCleanup::install();

    // Past a file-size limit a write must fail and be reported, not end the process.
    std::signal (SIGXFSZ, SIG_IGN);

    // The GUI initialiser sets up the message manager that the snapshot's window and message loop
    // need.
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    const juce::ArgumentList args (argc, argv);

    // This turns the failures thrown by fail and failUsage into the process's exit code.
    return juce::ConsoleApplication::invokeCatchingFailures ([&args] { return runCommand (args); });
}
