#include "RenderJob.h"

#include "AudioFiles.h"
#include "OfflineRenderer.h"
#include "PluginLoader.h"

namespace
{
juce::String describeParameters (juce::AudioPluginInstance& instance)
{
    juce::String text;
    const auto names = OfflineRenderer::getParameterNames (instance);

    for (int index = 0; index < names.size(); ++index)
        text << "  " << names[index] << " = "
             << instance.getParameters()[index]->getCurrentValueAsText() << "\n";

    return text;
}
} // namespace

juce::Result RenderJob::run (const Settings& settings, juce::String& report)
{
    AudioFiles::Audio input, sidechain;

    if (const auto read = AudioFiles::read (settings.input, input); read.failed())
        return read;

    if (settings.sidechain != juce::File())
    {
        if (const auto read = AudioFiles::read (settings.sidechain, sidechain); read.failed())
            return read;

        if (sidechain.sampleRate != input.sampleRate)
            return juce::Result::fail ("The sidechain runs at " +
                                       juce::String (sidechain.sampleRate) + " Hz, the input at " +
                                       juce::String (input.sampleRate) + " Hz");
    }

    auto loaded = PluginLoader::load (settings.bundle, input.sampleRate, settings.blockSize);

    if (loaded.instance == nullptr)
        return juce::Result::fail ("Cannot load " + settings.bundle.getFullPathName() + ": " +
                                   loaded.error);

    auto& instance = *loaded.instance;

    for (const auto& name : settings.parameters.getAllKeys())
        if (const auto set =
                OfflineRenderer::setParameter (instance, name, settings.parameters[name]);
            set.failed())
            return set;

    juce::AudioBuffer<float> output;

    if (const auto rendered =
            OfflineRenderer::render (instance, input.samples, sidechain.samples, input.sampleRate,
                                     settings.blockSize, output);
        rendered.failed())
        return rendered;

    if (const auto written = AudioFiles::write (settings.output, output, input.sampleRate);
        written.failed())
        return written;

    report << "input: " << settings.input.getFullPathName() << " ("
           << input.samples.getNumChannels() << " ch, " << input.sampleRate << " Hz, "
           << input.samples.getNumSamples() << " samples)\n"
           << "sidechain: "
           << (settings.sidechain == juce::File()
                   ? juce::String ("none")
                   : settings.sidechain.getFullPathName() + " (" +
                         juce::String (sidechain.samples.getNumChannels()) + " ch)")
           << "\n"
           << "parameters:\n"
           << describeParameters (instance) << "output: " << settings.output.getFullPathName()
           << "\n";

    return juce::Result::ok();
}
