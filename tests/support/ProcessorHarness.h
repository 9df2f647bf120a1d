#pragma once

#include "processor/ZorvelAudioProcessor.h"
#include "support/ReferenceDetector.h"

/** One processor in a chosen bus layout, prepared as a host would prepare it, with a seeded
    noise generator, and a way to run blocks of main input and sidechain through it. */
class ProcessorHarness
{
public:
    static constexpr juce::int64 defaultSeed = 0x5eed;

    ProcessorHarness (const juce::AudioChannelSet& mainLayout,
                      const juce::AudioChannelSet& sidechainLayout, double sampleRate = 48000.0,
                      int blockSize = 512, juce::int64 seed = defaultSeed)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (mainLayout);
        layout.inputBuses.add (sidechainLayout);
        layout.outputBuses.add (mainLayout);

        if (!processor.setBusesLayout (layout))
            throw std::runtime_error ("bus layout refused");

        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.setNoiseSeed (seed);
    }

    /** Sets the six parameters and returns the values they hold afterwards: a parameter on a
        skewed range stores the value that the round trip through its normalised form gives. */
    DetectorSettings apply (const DetectorSettings& settings)
    {
        auto& detector = processor.detectorParameters;
        auto& filter = processor.filterParameters;

        *detector.threshold = settings.thresholdDecibels;
        *detector.sensitivity = settings.sensitivity;
        *detector.movingAverage = settings.movingAverage;
        *filter.power = settings.power;
        *filter.type = settings.type;
        *filter.cutoff = settings.cutoff;

        return {detector.threshold->get(),     detector.sensitivity->get(),
                detector.movingAverage->get(), filter.power->get(),
                filter.type->getIndex(),       filter.cutoff->get()};
    }

    void setOutput (float pan, float mix, float levelDecibels)
    {
        *processor.mixerParameters.pan = pan;
        *processor.mixerParameters.mix = mix;
        *processor.mixerParameters.level = levelDecibels;
    }

    int mainChannels() const { return processor.getChannelCountOfBus (true, 0); }
    int sidechainChannels() const { return processor.getChannelCountOfBus (true, 1); }

    /** Runs one block and returns the main output. The sidechain may have any number of
        channels; those beyond the bus's are not passed on. */
    juce::AudioBuffer<float> process (const juce::AudioBuffer<float>& main,
                                      const juce::AudioBuffer<float>& sidechain)
    {
        const auto numSamples = main.getNumSamples();
        juce::AudioBuffer<float> buffer (mainChannels() + sidechainChannels(), numSamples);
        buffer.clear();

        for (int c = 0; c < mainChannels(); ++c)
            buffer.copyFrom (c, 0, main, c, 0, numSamples);

        for (int c = 0; c < juce::jmin (sidechainChannels(), sidechain.getNumChannels()); ++c)
            buffer.copyFrom (mainChannels() + c, 0, sidechain, c, 0, numSamples);

        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        juce::AudioBuffer<float> output (mainChannels(), numSamples);

        for (int c = 0; c < mainChannels(); ++c)
            output.copyFrom (c, 0, buffer, c, 0, numSamples);

        return output;
    }

    ZorvelAudioProcessor processor;
};
