// processBlock at 48 kHz in blocks of 512, stereo main and sidechain, filter off and on, for
// three processors side by side: ours; the literal algorithm (a new coefficients object and a
// power of ten at every sample) in the same framework stages; and those stages alone.

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include "FrameworkChain.h"
#include "RatioReporter.h"
#include "support/ReferenceDetector.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int mainChannels = 2, sidechainChannels = 2;
constexpr int cycleBlocks = 32; // the sidechain changes over this many blocks before repeating
constexpr juce::int64 noiseSeed = 1;

constexpr float pan = 0.2f, mix = 0.8f, levelDecibels = -3.0f;

DetectorSettings detectorSettings (bool filterOn)
{
    constexpr float thresholdDecibels = -40.0f, sensitivity = 0.8f, cutoff = 5000.0f;
    constexpr int movingAverage = 64;
    return {thresholdDecibels, sensitivity, movingAverage, filterOn, 0, cutoff};
}

/** Main input and a keying sidechain with loud, quiet and silent stretches, laid out as the
    host's process buffer: the main channels, then the sidechain channels. */
class Signals
{
public:
    Signals()
        : source (mainChannels + sidechainChannels, blockSize * cycleBlocks)
    {
        juce::Random random (2);
        static constexpr float envelope[] = {1.0f, 0.2f, 0.005f, 0.0f};
        constexpr int stretch = 700;

        for (int c = 0; c < source.getNumChannels(); ++c)
            for (int n = 0; n < source.getNumSamples(); ++n)
            {
                const auto amplitude = c < mainChannels ? 0.5f : envelope[(n / stretch) % 4];
                source.setSample (c, n, amplitude * (2.0f * random.nextFloat() - 1.0f));
            }
    }

    void load (juce::AudioBuffer<float>& buffer, int64_t iteration) const
    {
        const auto start = static_cast<int> (iteration % cycleBlocks) * blockSize;

        for (int c = 0; c < source.getNumChannels(); ++c)
            buffer.copyFrom (c, 0, source, c, start, blockSize);
    }

private:
    juce::AudioBuffer<float> source;
};

void finish (benchmark::State& state)
{
    // Rate counters divide by CPU time; the summary after the table uses CPU time too.
    state.counters["CPU time/frame"] =
        benchmark::Counter (static_cast<double> (state.iterations() * blockSize),
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ours (benchmark::State& state, bool filterOn)
{
    const Signals signals;
    ZorvelAudioProcessor processor;
    const auto settings = detectorSettings (filterOn);

    *processor.detectorParameters.threshold = settings.thresholdDecibels;
    *processor.detectorParameters.sensitivity = settings.sensitivity;
    *processor.detectorParameters.movingAverage = settings.movingAverage;
    *processor.filterParameters.power = settings.power;
    *processor.filterParameters.type = settings.type;
    *processor.filterParameters.cutoff = settings.cutoff;
    *processor.mixerParameters.pan = pan;
    *processor.mixerParameters.mix = mix;
    *processor.mixerParameters.level = levelDecibels;

    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.setNoiseSeed (noiseSeed);

    juce::AudioBuffer<float> buffer (mainChannels + sidechainChannels, blockSize);
    juce::MidiBuffer midi;
    int64_t iteration = 0;

    for (auto _ : state)
    {
        signals.load (buffer, iteration++);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    finish (state);
}

/** The framework stages around a detector pass given the wet block and the sidechain. */
template<typename MakePass> void inFrameworkChain (benchmark::State& state, MakePass&& makePass)
{
    const Signals signals;
    FrameworkChain chain;
    chain.prepare (sampleRate, blockSize, mainChannels);

    juce::AudioBuffer<float> buffer (mainChannels + sidechainChannels, blockSize);
    juce::AudioBuffer<float> main (buffer.getArrayOfWritePointers(), mainChannels, blockSize);
    const float* const sidechain[] = {buffer.getReadPointer (mainChannels),
                                      buffer.getReadPointer (mainChannels + 1)};
    auto pass = makePass (sidechain);
    int64_t iteration = 0;

    for (auto _ : state)
    {
        signals.load (buffer, iteration++);
        chain.process (main, pan, mix, levelDecibels, pass);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    finish (state);
}

void literal (benchmark::State& state, bool filterOn)
{
    const auto settings = detectorSettings (filterOn);
    ReferenceDetector detector (noiseSeed);
    detector.prepare (settings.movingAverage);

    inFrameworkChain (
        state,
        [&] (const float* const* sidechain)
        {
            return [&detector, &settings, sidechain] (juce::dsp::AudioBlock<float>& wet)
            {
                float* const channels[] = {wet.getChannelPointer (0), wet.getChannelPointer (1)};
                detector.process (channels, sidechain, sidechainChannels,
                                  static_cast<int> (wet.getNumSamples()), sampleRate, settings);
            };
        });
}

void frameworkFloor (benchmark::State& state, bool)
{
    inFrameworkChain (state,
                      [] (const float* const*)
                      {
                          return [] (juce::dsp::AudioBlock<float>&) {
                          };
                      });
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;

    for (const bool filterOn : {false, true})
    {
        const std::string state = filterOn ? "filter on" : "filter off";
        benchmark::RegisterBenchmark (("ours/" + state).c_str(), ours, filterOn);
        benchmark::RegisterBenchmark (("literal/" + state).c_str(), literal, filterOn);
        benchmark::RegisterBenchmark (("floor/" + state).c_str(), frameworkFloor, filterOn);
    }

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    // The display Google Benchmark would choose from its flags; the library owns it.
    RatioReporter reporter (*benchmark::CreateDefaultDisplayReporter(), blockSize);
    benchmark::RunSpecifiedBenchmarks (&reporter);
    benchmark::Shutdown();
    return 0;
}
