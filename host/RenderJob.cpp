/*
 * Runs the render command as a fixed sequence of steps on one RenderJob: open and check the
 * inputs, refuse an output that is one of them, load the plug-in at the input's rate, apply the
 * parameters, and stream through the plug-in into a WAV file. run stops at the first step that
 * fails and returns that step's Result, and appends the report only when every step succeeds. The
 * order matters: loadPlugin and render dereference input, while applyParameters and getReport
 * dereference instance. FileStreams adapts the open files to the renderer's block-by-block Streams
 * interface.
 */
#include "RenderJob.h"

#include "AudioFileInput.h"
#include "OfflineRenderer.h"
#include "PluginLoader.h"
#include "WavFileOutput.h"

#include <functional>

namespace
{
// The output is written at 32 bits per sample whatever the input file's depth.
constexpr int outputBitsPerSample = 32;

// Names are paired with parameters by index, which relies on getParameterNames keeping the
// plug-in's order.
juce::String describeParameters (juce::AudioPluginInstance& instance)
{
    juce::String text;
    const auto names = OfflineRenderer::getParameterNames (instance);

    for (int index = 0; index < names.size(); ++index)
        text << "  " << names[index] << " = "
             << instance.getParameters()[index]->getCurrentValueAsText() << "\n";

    return text;
}

/** The input files in, the output file out, a block at a time. */
class FileStreams : public OfflineRenderer::Streams
{
public:
    FileStreams (AudioFileInput& mainToUse, AudioFileInput* sidechainToUse,
                 WavFileOutput& outputToUse)
        : main (mainToUse)
        , sidechain (sidechainToUse)
        , output (outputToUse)
    {
    }

    juce::Result readMain (float* const* channels, int numChannels, juce::int64 start,
                           int numFrames) override
    {
        return main.read (channels, numChannels, start, numFrames);
    }

    juce::Result readSidechain (float* const* channels, int numChannels, juce::int64 start,
                                int numFrames) override
    {
        // This is the number of frames the sidechain still holds from start, clamped to
        // 0..numFrames. For example, a length of 1000, start 768 and 512 frames give 232; with a
        // start past the end it is 0.
        const auto available = static_cast<int> (
            juce::jlimit<juce::int64> (0, numFrames, sidechain->getLength() - start));

        // Clearing comes first so that the frames past the sidechain's end (232..511 in that
        // example) stay silent.
        for (int c = 0; c < numChannels; ++c)
            juce::FloatVectorOperations::clear (channels[c], numFrames);

        // With nothing left no read is made and the block is all silence. sidechain is
        // dereferenced, so this relies on the renderer asking for sidechain frames only when the
        // format gives it channels, which render sets to zero without a sidechain file.
        return available > 0 ? sidechain->read (channels, numChannels, start, available)
                             : juce::Result::ok();
    }

    // The channel count is ignored, because the output was opened with the input's channel count.
    juce::Result write (const juce::AudioBuffer<float>& buffer, int, int numFrames) override
    {
        return output.write (buffer, numFrames);
    }

private:
    AudioFileInput& main;
    AudioFileInput* sidechain;
    WavFileOutput& output;
};
} // namespace

RenderJob::RenderJob (const Settings& settingsToUse)
    : settings (settingsToUse)
{
}

RenderJob::~RenderJob() = default;

juce::Result RenderJob::openInputs()
{
    if (const auto opened = AudioFileInput::open (settings.input, input); opened.failed())
        return opened;

    // Only more than two channels is refused here.
    if (const auto channels = input->getNumChannels(); channels > 2)
        return juce::Result::fail ("The main input needs one or two channels, not " +
                                   juce::String (channels));

    // A default File means that no sidechain was given, so sidechain stays null and the bus gets
    // no channels.
    if (settings.sidechain == juce::File())
        return juce::Result::ok();

    if (const auto opened = AudioFileInput::open (settings.sidechain, sidechain); opened.failed())
        return opened;

    return checkSidechain();
}

juce::Result RenderJob::checkSidechain() const
{
    // The rates must match exactly, so 44100 against 48000 is refused because nothing resamples.
    // The lengths may differ, since readSidechain pads a shorter sidechain with silence.
    if (sidechain->getSampleRate() != input->getSampleRate())
        return juce::Result::fail (
            "The sidechain runs at " + juce::String (sidechain->getSampleRate()) +
            " Hz, the input at " + juce::String (input->getSampleRate()) + " Hz");

    return juce::Result::ok();
}

juce::Result RenderJob::checkOutput() const
{
    // The sidechain is skipped when it is null; a match with either input fails before anything is
    // loaded or written.
    for (const auto* read : {input.get(), sidechain.get()})
        if (read != nullptr && read->isSameFileAs (settings.output))
            return juce::Result::fail ("The output " + settings.output.getFullPathName() +
                                       " is the same file as the " +
                                       (read == input.get() ? "input" : "sidechain") +
                                       "; the render would replace what it reads");

    return juce::Result::ok();
}

juce::Result RenderJob::loadPlugin()
{
    // The plug-in is created at the input file's own sample rate.
    auto loaded = PluginLoader::load (settings.bundle, input->getSampleRate(), settings.blockSize);

    if (loaded.instance == nullptr)
        return juce::Result::fail ("Cannot load " + settings.bundle.getFullPathName() + ": " +
                                   loaded.error);

    instance = std::move (loaded.instance);
    return juce::Result::ok();
}

juce::Result RenderJob::applyParameters()
{
    // Keys are set in order, and the first bad name or value stops the step, leaving the earlier
    // parameters already set.
    for (const auto& name : settings.parameters.getAllKeys())
        if (const auto set =
                OfflineRenderer::setParameter (*instance, name, settings.parameters[name]);
            set.failed())
            return set;

    return juce::Result::ok();
}

juce::Result RenderJob::render()
{
    WavFileOutput output (settings.output);

    if (const auto opened =
            output.open (input->getSampleRate(), input->getNumChannels(), outputBitsPerSample);
        opened.failed())
        return opened;

    FileStreams streams (*input, sidechain.get(), output);
    // The output keeps the input's length, and the sidechain is given no channels when no
    // sidechain file was opened.
    const OfflineRenderer::Format format{
        input->getNumChannels(), sidechain != nullptr ? sidechain->getNumChannels() : 0,
        input->getLength(), input->getSampleRate(), settings.blockSize};

    if (const auto rendered = OfflineRenderer::render (*instance, format, streams);
        rendered.failed())
        return rendered;

    // finish is reached only after the whole render succeeded; an earlier return leaves the output
    // unfinished.
    return output.finish();
}

// input and instance are dereferenced, so this is only valid after openInputs and loadPlugin have
// succeeded, as in run.
juce::String RenderJob::getReport() const
{
    juce::String report;
    report << "input: " << settings.input.getFullPathName() << " (" << input->getNumChannels()
           << " ch, " << input->getSampleRate() << " Hz, " << input->getLength() << " samples)\n"
           << "sidechain: "
           << (sidechain == nullptr ? juce::String ("none")
                                    : settings.sidechain.getFullPathName() + " (" +
                                          juce::String (sidechain->getNumChannels()) + " ch)")
           << "\n"
           << "parameters:\n"
           << describeParameters (*instance) << "output: " << settings.output.getFullPathName()
           << "\n";
    return report;
}

juce::Result RenderJob::run (const Settings& settings, juce::String& report)
{
    RenderJob job (settings);

    // The lambdas capture job by reference, and their order in the array is the order of the
    // steps.
    const std::function<juce::Result()> steps[] = {
        [&job] { return job.openInputs(); }, [&job] { return job.checkOutput(); },
        [&job] { return job.loadPlugin(); }, [&job] { return job.applyParameters(); },
        [&job]
        {
            return job.render();
        }};

    for (const auto& step : steps)
        if (const auto result = step(); result.failed())
            return result;

    report << job.getReport();
    return juce::Result::ok();
}
