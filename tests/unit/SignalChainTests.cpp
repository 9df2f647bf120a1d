// The stages around the detector: dry copy, pan, dry/wet mix and output level.

#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"
#include "support/TestSignals.h"

namespace
{
using juce::AudioChannelSet;

constexpr double sampleRate = 48000.0;
constexpr int rampSamples = 2400; // the framework's 0.05 s smoothing at 48 kHz
constexpr int blockSize = 512;
// Unequal values of opposite sign on the two channels, so a swapped or merged channel shows in the
// output.
constexpr float left = 0.5f, right = -0.25f;

// Constant input, so any output sample divided by its channel's input value gives that channel's
// gain directly.
juce::AudioBuffer<float> stereoInput (int numSamples)
{
    juce::AudioBuffer<float> input (2, numSamples);
    juce::FloatVectorOperations::fill (input.getWritePointer (0), left, numSamples);
    juce::FloatVectorOperations::fill (input.getWritePointer (1), right, numSamples);
    return input;
}

/** A silent sidechain shuts the gate: the wet signal is silence. Without sidechain channels the
    wet signal is the main input itself. */
enum class Wet
{
    silence,
    input
};

/** Runs blocks until the pan and mix ramps have settled and returns the last block. */
juce::AudioBuffer<float> settledOutput (ProcessorHarness& harness, Wet wet)
{
    const auto input = stereoInput (blockSize);
    // Two silent sidechain channels shut the gate, giving a silent wet signal; zero channels leave
    // the main input as the wet signal.
    const auto sidechain = TestSignals::constant (wet == Wet::silence ? 2 : 0, blockSize, 0.0f);
    // At 512 samples a block, five blocks (2560 samples) cover the 2400-sample ramp, so the sixth
    // block returned below is fully settled.
    for (int done = 0; done < rampSamples; done += blockSize)
        harness.process (input, sidechain);

    return harness.process (input, sidechain);
}

/** Runs one long block from fresh smoothing and returns it. */
juce::AudioBuffer<float> firstBlock (ProcessorHarness& harness, Wet wet, int numSamples)
{
    // The harness is fresh, so its ramps start at sample 0 of this block and sample n shows step n
    // + 1 of each ramp.
    const auto sidechain = TestSignals::constant (wet == Wet::silence ? 2 : 0, numSamples, 0.0f);
    return harness.process (stereoInput (numSamples), sidechain);
}
} // namespace

TEST (SignalChain, PansTheWetSignalMixesAndScales)
{
    struct Case
    {
        const char* name;
        Wet wet;
        float pan, mix, levelDecibels;
        float leftGain, rightGain; // of the main input, once the ramps have settled
    };

    // decibelsToGain(-6) is about 0.501, not exactly 0.5, so the last case uses it rather than a
    // literal half.
    const auto half = juce::Decibels::decibelsToGain (-6.0f);

    // The pan cases show linear gains of 1 - pan on the left and 1 + pan on the right for the wet
    // part. In the last case pan 0.5 gives wet gains 0.5 and 1.5, mix 0.5 weighs them by 0.5 and
    // adds half the unpanned dry signal, and the level multiplies the sum.
    const Case cases[] = {
        {"defaults: the wet input alone", Wet::input, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f},
        {"mix 1: the silent wet signal alone", Wet::silence, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f},
        {"mix 0: the dry input alone", Wet::silence, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f},
        {"pan -1: left doubled, right silent", Wet::input, -1.0f, 1.0f, 0.0f, 2.0f, 0.0f},
        {"pan 1: right doubled, left silent", Wet::input, 1.0f, 1.0f, 0.0f, 0.0f, 2.0f},
        {"the dry part is never panned", Wet::silence, -1.0f, 0.5f, 0.0f, 0.5f, 0.5f},
        {"level -100 dB: silence", Wet::input, 0.0f, 1.0f, -100.0f, 0.0f, 0.0f},
        {"level -6 dB on the mix of panned wet and dry", Wet::input, 0.5f, 0.5f, -6.0f,
         half * (0.5f * 0.5f + 0.5f), half * (0.5f * 1.5f + 0.5f)},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Silent-wet cases need a stereo sidechain to shut the gate; the others disable it, so the
        // wet signal is the main input.
        ProcessorHarness harness (AudioChannelSet::stereo(), c.wet == Wet::silence
                                                                 ? AudioChannelSet::stereo()
                                                                 : AudioChannelSet::disabled());
        harness.setOutput (c.pan, c.mix, c.levelDecibels);

        const auto output = settledOutput (harness, c.wet);

        for (int n = 0; n < output.getNumSamples(); ++n)
        {
            // Every sample of the settled block must match within 1e-6, not just the first.
            ASSERT_NEAR (output.getSample (0, n), c.leftGain * left, 1.0e-6f) << "sample " << n;
            ASSERT_NEAR (output.getSample (1, n), c.rightGain * right, 1.0e-6f) << "sample " << n;
        }
    }
}

TEST (SignalChain, MonoMainBusIsNotPanned)
{
    ProcessorHarness harness (AudioChannelSet::mono(), AudioChannelSet::disabled());
    // Hard left pan on a mono bus; exact equality below shows no pan gain reaches the single
    // channel.
    harness.setOutput (-1.0f, 1.0f, 0.0f);

    const auto output = harness.process (TestSignals::constant (1, blockSize, left),
                                         TestSignals::constant (0, blockSize, 0.0f));

    for (int n = 0; n < blockSize; ++n)
        ASSERT_EQ (output.getSample (0, n), left);
}

TEST (SignalChain, PanAndMixMoveOverFiftyMilliseconds)
{
    constexpr int numSamples = 4096;
    constexpr float tolerance = 1.0e-4f; // the framework's ramps add up their steps in floats
    const auto linearStep = [] (int n)
    {
        // A linear ramp over 2400 samples: sample 0 already carries 1/2400 of the change, and
        // sample 2399 carries all of it.
        return static_cast<float> (n + 1) / rampSamples;
    };

    {
        SCOPED_TRACE ("pan 0 to -1: the left gain rises from 1 to 2, the right falls to 0");
        // Prepared for the full 4096 samples, so the whole ramp runs inside one block.
        ProcessorHarness harness (AudioChannelSet::stereo(), AudioChannelSet::disabled(),
                                  sampleRate, numSamples);
        harness.setOutput (-1.0f, 1.0f, 0.0f);
        const auto output = firstBlock (harness, Wet::input, numSamples);

        // The ramp's first step, its middle, its last step, the first settled sample and the
        // block's end; min clamps progress at 1 once the ramp is over. For example n = 1200 gives
        // 1201/2400, so the left output is about 1.5 × 0.5.
        for (const int n : {0, rampSamples / 2, rampSamples - 1, rampSamples, numSamples - 1})
        {
            const auto progress = std::min (1.0f, linearStep (n));
            EXPECT_NEAR (output.getSample (0, n), (1.0f + progress) * left, tolerance) << n;
            EXPECT_NEAR (output.getSample (1, n), (1.0f - progress) * right, tolerance) << n;
        }
    }

    {
        SCOPED_TRACE ("mix 1 to 0 over a silent wet signal: the dry input fades in");
        ProcessorHarness harness (AudioChannelSet::stereo(), AudioChannelSet::stereo(), sampleRate,
                                  numSamples);
        // Mix starts from its default of 1, so with a silent wet signal the output grows as the
        // dry input fades in.
        harness.setOutput (0.0f, 0.0f, 0.0f);
        const auto output = firstBlock (harness, Wet::silence, numSamples);

        for (const int n : {0, rampSamples / 2, rampSamples - 1, rampSamples, numSamples - 1})
            EXPECT_NEAR (output.getSample (0, n), std::min (1.0f, linearStep (n)) * left, tolerance)
                << n;
    }
}

TEST (SignalChain, TakesANewLevelAtOnceForTheWholeBlock)
{
    ProcessorHarness harness (AudioChannelSet::stereo(), AudioChannelSet::disabled());
    const auto input = stereoInput (blockSize);
    const auto noSidechain = TestSignals::constant (0, blockSize, 0.0f);

    // A first block at the defaults gets the chain running, so the level change below falls on a
    // processor already in use.
    harness.process (input, noSidechain);
    harness.setOutput (0.0f, 1.0f, -20.0f);
    const auto output = harness.process (input, noSidechain);

    const auto gain = juce::Decibels::decibelsToGain (-20.0f);

    for (int n = 0; n < blockSize; ++n)
    {
        // Exact equality from sample 0 shows the new level applies to the whole block with no
        // ramp.
        ASSERT_EQ (output.getSample (0, n), left * gain) << "sample " << n;
        ASSERT_EQ (output.getSample (1, n), right * gain) << "sample " << n;
    }
}

TEST (SignalChain, ProcessesBlocksLongerThanPreparedInPieces)
{
    // Prepared for 64 samples, handed 1000: the ramps and the output run on as if the host had
    // sent the block in pieces, without touching memory beyond the prepared buffers.
    constexpr int prepared = 64, numSamples = 1000;
    // One harness is prepared for 64 samples and the other for all 1000, and both get the same
    // input, sidechain and settings.
    ProcessorHarness pieces (AudioChannelSet::stereo(), AudioChannelSet::stereo(), sampleRate,
                             prepared);
    ProcessorHarness whole (AudioChannelSet::stereo(), AudioChannelSet::stereo(), sampleRate,
                            numSamples);

    const auto input = TestSignals::random (2, numSamples, 3, 0.5f);
    const auto sidechain = TestSignals::random (2, numSamples, 4);

    for (auto* harness : {&pieces, &whole})
        harness->setOutput (0.3f, 0.6f, -3.0f);

    const auto inPieces = pieces.process (input, sidechain);
    const auto inOne = whole.process (input, sidechain);

    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < numSamples; ++n)
            ASSERT_EQ (inPieces.getSample (c, n), inOne.getSample (c, n))
                << "channel " << c << ", sample " << n;
}

TEST (SignalChain, SurvivesHostsThatSkipOrBotchPreparation)
{
    juce::MidiBuffer midi;
    // Four channels: a stereo main input followed by a stereo sidechain.
    const auto input = TestSignals::random (4, 64, 9, 0.5f);

    {
        SCOPED_TRACE ("a block before any prepareToPlay is left as it is");
        ZorvelAudioProcessor processor;
        // A copy, so the original input stays unchanged for the comparison.
        auto buffer = input;
        processor.processBlock (buffer, midi);

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int n = 0; n < buffer.getNumSamples(); ++n)
                ASSERT_EQ (buffer.getSample (c, n), input.getSample (c, n));
    }

    {
        SCOPED_TRACE ("prepared in mono and then handed stereo without a new prepareToPlay, the "
                      "block is left as it is");
        ProcessorHarness harness (AudioChannelSet::mono(), AudioChannelSet::stereo());
        auto& processor = harness.processor;

        auto stereo = processor.getBusesLayout();
        // Main input and output switch to stereo after the harness was prepared in mono, and
        // prepareToPlay is not called again.
        stereo.getChannelSet (true, 0) = stereo.getChannelSet (false, 0) =
            AudioChannelSet::stereo();
        ASSERT_TRUE (processor.setBusesLayout (stereo));

        auto buffer = input;
        processor.processBlock (buffer, midi);

        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int n = 0; n < buffer.getNumSamples(); ++n)
                ASSERT_EQ (buffer.getSample (c, n), input.getSample (c, n));
    }

    {
        SCOPED_TRACE ("prepared for blocks of no samples, the block goes through sample by sample");
        ZorvelAudioProcessor processor;
        // Prepared with a block size of 0; the block must still come out finite and not silent.
        processor.setRateAndBufferSizeDetails (sampleRate, 0);
        processor.prepareToPlay (sampleRate, 0);
        auto buffer = input;
        processor.processBlock (buffer, midi);

        EXPECT_TRUE (TestSignals::allFinite (buffer));
        // A nonzero magnitude shows the block was processed rather than zeroed.
        EXPECT_GT (buffer.getMagnitude (0, 0, buffer.getNumSamples()), 0.0f);
    }
}
