// zorvel-host: a small command-line VST3 host for the Zorvel bundle.

#include "ModuleFactory.h"
#include "PluginLoader.h"
#include "PluginReport.h"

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

    return app.findAndRunCommand (argc, argv);
}
