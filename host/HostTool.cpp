// zorvel-host: a small command-line VST3 host for the Zorvel bundle.

#include "EditorWindow.h"
#include "ExampleSignals.h"
#include "ModuleFactory.h"
#include "PluginLoader.h"
#include "PluginReport.h"
#include "RenderJob.h"
#include "X11Capture.h"

#include <iostream>

namespace
{
constexpr double defaultSampleRate = 48000.0;
constexpr int defaultBlockSize = 512;

const char* const renderUsage =
    "render <input.wav> <sidechain.wav|none> <output.wav> [Name=value ...] [--bundle=<path>] "
    "[--block=<samples>]";

juce::File defaultBundle()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (".vst3/Zorvel.vst3");
}

juce::File bundleFrom (const juce::ArgumentList& args, int position)
{
    if (args.size() > position)
        return args[position].resolveAsFile();

    return defaultBundle();
}

PluginLoader::Result loadOrFail (const juce::File& bundle)
{
    auto result = PluginLoader::load (bundle, defaultSampleRate, defaultBlockSize);

    if (result.instance == nullptr)
        juce::ConsoleApplication::fail ("Cannot load " + bundle.getFullPathName() + ": " +
                                        result.error);

    return result;
}

void printInfo (const juce::ArgumentList& args)
{
    const auto bundle = bundleFrom (args, 1);
    const auto factory = ModuleFactory::read (bundle);
    auto loaded = loadOrFail (bundle);

    std::cout << "bundle: " << bundle.getFullPathName() << "\n"
              << (factory ? factory->describe() : "factory: cannot be read\n")
              << PluginReport::describe (loaded.description, *loaded.instance);
}

RenderJob::Settings renderSettingsFrom (const juce::ArgumentList& args)
{
    RenderJob::Settings settings;
    settings.bundle = defaultBundle();
    juce::Array<juce::File> files;
    bool withoutSidechain = false;

    for (int index = 1; index < args.size(); ++index)
    {
        const auto& text = args[index].text;

        if (text.startsWith ("--bundle="))
            settings.bundle = juce::File::getCurrentWorkingDirectory().getChildFile (
                text.fromFirstOccurrenceOf ("=", false, false));
        else if (text.startsWith ("--block="))
            settings.blockSize = text.fromFirstOccurrenceOf ("=", false, false).getIntValue();
        else if (text.startsWith ("--"))
            juce::ConsoleApplication::fail ("Unknown option " + text + "\nUsage: " + renderUsage);
        else if (text.contains ("="))
            settings.parameters.set (text.upToFirstOccurrenceOf ("=", false, false),
                                     text.fromFirstOccurrenceOf ("=", false, false));
        else
        {
            // The second file may be "none": no sidechain, its bus disabled.
            withoutSidechain = withoutSidechain || (files.size() == 1 && text == "none");
            files.add (args[index].resolveAsFile());
        }
    }

    if (files.size() != 3)
        juce::ConsoleApplication::fail (juce::String ("Usage: ") + renderUsage);

    if (settings.blockSize < 1)
        juce::ConsoleApplication::fail ("The block size must be at least 1 sample");

    settings.input = files[0];
    settings.sidechain = withoutSidechain ? juce::File() : files[1];
    settings.output = files[2];
    return settings;
}

void render (const juce::ArgumentList& args)
{
    juce::String report;

    if (const auto result = RenderJob::run (renderSettingsFrom (args), report); result.failed())
        juce::ConsoleApplication::fail (result.getErrorMessage());

    std::cout << report;
}

void writeExample (const juce::ArgumentList& args)
{
    if (args.size() < 2)
        juce::ConsoleApplication::fail ("Usage: example <directory>");

    const auto directory = args[1].resolveAsFile();

    if (const auto result = ExampleSignals::write (directory); result.failed())
        juce::ConsoleApplication::fail (result.getErrorMessage());

    std::cout << "Wrote " << directory.getChildFile ("tone.wav").getFullPathName() << " and "
              << directory.getChildFile ("pulses.wav").getFullPathName() << "\n";
}

void writeSnapshot (const juce::ArgumentList& args)
{
    args.checkMinNumArguments (2);
    const auto target = args[1].resolveAsFile();
    const auto bundle = bundleFrom (args, 2);
    auto loaded = loadOrFail (bundle);

    EditorWindow window (*loaded.instance);

    if (window.getEditor() == nullptr)
        juce::ConsoleApplication::fail ("The plug-in offers no editor");

    // Long enough for the view to open and for its panels to poll their parameters once.
    constexpr int settleMilliseconds = 1000;
    EditorWindow::pumpMessages (settleMilliseconds);

    const auto image = X11Capture::grab (window.getNativeWindow());

    if (!image.isValid())
        juce::ConsoleApplication::fail (
            "Cannot read the window from the X server (is DISPLAY set?)");

    target.deleteFile();
    juce::FileOutputStream out (target);
    juce::PNGImageFormat png;

    if (!out.openedOk() || !png.writeImageToStream (image, out))
        juce::ConsoleApplication::fail ("Cannot write " + target.getFullPathName());

    std::cout << "editor " << window.getEditor()->getWidth() << " x "
              << window.getEditor()->getHeight() << " written to " << target.getFullPathName()
              << "\n";
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;

    juce::ConsoleApplication app;
    app.addHelpCommand ("--help|-h", "Usage: zorvel-host <command> [arguments]", true);
    app.addCommand ({"info",
                     "info [bundle]",
                     "Loads the bundle (default ~/.vst3/Zorvel.vst3) as a host would and prints "
                     "what the host sees.",
                     {},
                     printInfo});
    app.addCommand ({"render", renderUsage,
                     "Runs a main-input WAV file and a sidechain WAV file (or none) through the "
                     "bundle and writes the output as a 32-bit float WAV file.",
                     "Parameters are set by their own names without spaces, in any letter case, "
                     "with values in their units or as shown: DetectThreshold (dB), Sensitivity "
                     "(0..1), MovingAverage (samples), Power (on/off), Type (\"LP 6dB\" or "
                     "\"HP 6dB\"), Cutoff (Hz), Pan (-1..1), Mix (0..1), Level (dB). The bundle "
                     "defaults to ~/.vst3/Zorvel.vst3, the block size to 512 samples.",
                     render});
    app.addCommand ({"example",
                     "example <directory>",
                     "Writes the example's input: tone.wav, a steady tone, and pulses.wav, a "
                     "sidechain of decaying pulses.",
                     {},
                     writeExample});
    app.addCommand ({"snapshot",
                     "snapshot <out.png> [bundle]",
                     "Opens the plug-in's editor in a window, as a host shows it, and writes a "
                     "PNG of that window (needs an X display).",
                     {},
                     writeSnapshot});

    return app.findAndRunCommand (argc, argv);
}
