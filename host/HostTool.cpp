// zorvel-host: a small command-line VST3 host for the Zorvel bundle.

#include "EditorWindow.h"
#include "ModuleFactory.h"
#include "PluginLoader.h"
#include "PluginReport.h"
#include "X11Capture.h"

#include <iostream>

namespace
{
constexpr double defaultSampleRate = 48000.0;
constexpr int defaultBlockSize = 512;

juce::File bundleFrom (const juce::ArgumentList& args, int position)
{
    if (args.size() > position)
        return args[position].resolveAsFile();

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (".vst3/Zorvel.vst3");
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
    app.addCommand ({"snapshot",
                     "snapshot <out.png> [bundle]",
                     "Opens the plug-in's editor in a window, as a host shows it, and writes a "
                     "PNG of that window (needs an X display).",
                     {},
                     writeSnapshot});

    return app.findAndRunCommand (argc, argv);
}
