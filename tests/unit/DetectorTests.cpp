// The processor's detector and noise gate against the step-by-step reference, bit for bit.

#include <gtest/gtest.h>

#include "support/ProcessorHarness.h"
#include "support/ReferenceDetector.h"
#include "support/TestSignals.h"

#include <limits>
#include <vector>

namespace
{
using juce::AudioChannelSet;

constexpr juce::int64 mainSeed = 11;
constexpr juce::int64 sidechainSeed = 23;

/** Random keying with every kind of value the gate must judge: loud, quiet and silent
    stretches, the single-precision value nearest 0.1 (on a -20 dB threshold), exactly 1.0 (on a
    0 dB threshold) and exact zeros; optionally NaN and infinities. */
juce::AudioBuffer<float> keyingSidechain (int numChannels, int numSamples, bool withNonFinite)
{
    static constexpr float envelope[] = {1.0f, 0.3f, 0.05f, 0.0f};
    constexpr int stretch = 64;
    constexpr int badSpacing = 101;

    auto sidechain = TestSignals::random (numChannels, numSamples, sidechainSeed);

    for (int c = 0; c < numChannels; ++c)
    {
        auto* data = sidechain.getWritePointer (c);

        for (int n = 0; n < numSamples; ++n)
        {
            data[n] *= envelope[(n / stretch) % 4];

            if (n % 7 == 3)
                data[n] = c == 0 ? 0.1f : -0.1f;
            else if (n % 11 == 5)
                data[n] = 1.0f;
            else if (n % 13 == 0)
                data[n] = 0.0f;

            if (withNonFinite)
            {
                static constexpr float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                                                std::numeric_limits<float>::infinity(),
                                                -std::numeric_limits<float>::infinity()};

                if (const auto slot = n % badSpacing - badSpacing / 2; slot >= 0 && slot < 3)
                    data[n] = bad[slot];
            }
        }
    }

    return sidechain;
}

struct Block
{
    int numSamples;
    DetectorSettings settings;
};

struct Case
{
    const char* name;
    AudioChannelSet main, sidechain;
    std::vector<Block> blocks;
    double sampleRate = 48000.0;
    int preparedBlockSize = 512;
    bool nonFiniteSidechain = false;
};

DetectorSettings with (float threshold, float sensitivity, int movingAverage, bool power = true,
                       int type = 0, float cutoff = 20000.0f)
{
    return {threshold, sensitivity, movingAverage, power, type, cutoff};
}

/** The same settings for a number of blocks of one size. */
std::vector<Block> repeat (int count, int numSamples, const DetectorSettings& settings)
{
    return std::vector<Block> (static_cast<size_t> (count), Block{numSamples, settings});
}

int totalSamples (const Case& c)
{
    int total = 0;

    for (const auto& block : c.blocks)
        total += block.numSamples;

    return total;
}

/** What the mixer makes of the wet signal at mix 1 (wet × 1 + dry × 0), pan 0 and 0 dB. */
float outputOfWet (float wet, float dry)
{
    return wet * 1.0f + dry * 0.0f;
}

::testing::AssertionResult sameBits (const juce::AudioBuffer<float>& actual,
                                     const juce::AudioBuffer<float>& expected, int numChannels)
{
    for (int c = 0; c < numChannels; ++c)
        for (int n = 0; n < actual.getNumSamples(); ++n)
            if (TestSignals::bitsOf (actual.getSample (c, n)) !=
                TestSignals::bitsOf (expected.getSample (c, n)))
                return ::testing::AssertionFailure()
                       << "channel " << c << ", sample " << n << ": " << actual.getSample (c, n)
                       << " instead of " << expected.getSample (c, n);

    return ::testing::AssertionSuccess();
}

/** What the processor must give for one block: the reference's pass over two wet channels
    holding the main input (with a mono main bus the second one is scratch that never reaches
    the output), then the mixer at its defaults. */
juce::AudioBuffer<float> referenceOutput (ReferenceDetector& reference,
                                          const juce::AudioBuffer<float>& main,
                                          const juce::AudioBuffer<float>& sidechain,
                                          double sampleRate, const DetectorSettings& settings)
{
    const auto numMain = main.getNumChannels();
    const auto numSamples = main.getNumSamples();

    juce::AudioBuffer<float> wet (ReferenceDetector::channels, numSamples);
    wet.clear();

    for (int c = 0; c < numMain; ++c)
        wet.copyFrom (c, 0, main, c, 0, numSamples);

    reference.process (wet.getArrayOfWritePointers(), sidechain.getArrayOfReadPointers(),
                       sidechain.getNumChannels(), numSamples, sampleRate, settings);

    juce::AudioBuffer<float> expected (numMain, numSamples);

    for (int c = 0; c < numMain; ++c)
        for (int n = 0; n < numSamples; ++n)
            expected.setSample (c, n, outputOfWet (wet.getSample (c, n), main.getSample (c, n)));

    return expected;
}

void runAgainstReference (const Case& testCase)
{
    ProcessorHarness harness (testCase.main, testCase.sidechain, testCase.sampleRate,
                              testCase.preparedBlockSize);
    ReferenceDetector reference (ProcessorHarness::defaultSeed);

    // Prepared with the first block's settings, as after loading a project.
    const auto first = harness.apply (testCase.blocks.front().settings);
    harness.processor.prepareToPlay (testCase.sampleRate, testCase.preparedBlockSize);
    reference.prepare (first.movingAverage);

    const auto numMain = harness.mainChannels();
    const auto numSidechain = testCase.sidechain.size();
    const auto total = totalSamples (testCase);
    const auto main = TestSignals::random (numMain, total, mainSeed, 0.5f);
    const auto sidechain = keyingSidechain (numSidechain, total, testCase.nonFiniteSidechain);

    int start = 0;

    for (size_t index = 0; index < testCase.blocks.size(); ++index)
    {
        SCOPED_TRACE ("block " + std::to_string (index));
        const auto& block = testCase.blocks[index];
        const auto n = block.numSamples;

        juce::AudioBuffer<float> mainBlock (numMain, n);
        juce::AudioBuffer<float> sidechainBlock (numSidechain, n);

        for (int c = 0; c < numMain; ++c)
            mainBlock.copyFrom (c, 0, main, c, start, n);

        for (int c = 0; c < numSidechain; ++c)
            sidechainBlock.copyFrom (c, 0, sidechain, c, start, n);

        const auto settings = harness.apply (block.settings);
        const auto output = harness.process (mainBlock, sidechainBlock);

        const auto expected =
            referenceOutput (reference, mainBlock, sidechainBlock, testCase.sampleRate, settings);

        EXPECT_TRUE (sameBits (output, expected, numMain));
        EXPECT_TRUE (TestSignals::allFinite (output));
        start += n;
    }
}
} // namespace

/** The sample counter of the detector, which otherwise takes hours of audio to fill. */
struct DetectorStateAccess
{
    static int& historyCount (ZorvelAudioProcessor& processor) { return processor.historyCount; }

    static float averageLevel (const ZorvelAudioProcessor& processor, int channel)
    {
        return processor.averageLevel[static_cast<size_t> (channel)];
    }
};

TEST (Detector, MatchesTheReferenceBitForBit)
{
    const auto stereo = AudioChannelSet::stereo();
    const auto mono = AudioChannelSet::mono();
    const auto none = AudioChannelSet::disabled();
    const auto lowPass = [] (float cutoff)
    {
        return with (-50.0f, 0.5f, 4, true, 0, cutoff);
    };
    const auto highPass = [] (float cutoff)
    {
        return with (-50.0f, 0.5f, 4, true, 1, cutoff);
    };
    const auto length = [] (int movingAverage)
    {
        return with (-40.0f, 1.0f, movingAverage);
    };
    const auto usual = with (-40.0f, 0.8f, 16);

    // clang-format off
    const Case cases[] = {
        {"threshold -20 dB: below, at 0.1f and above", stereo, stereo, repeat (2, 512, with (-20.0f, 1.0f, 1, false))},
        {"threshold 0 dB: 1.0 counts as below", stereo, stereo, repeat (1, 512, with (0.0f, 1.0f, 1, false))},
        {"threshold at its minimum", stereo, stereo, repeat (1, 512, with (-96.0f, 1.0f, 1))},
        {"sensitivity 0", stereo, stereo, repeat (2, 512, with (-30.0f, 0.0f, 2))},
        {"sensitivity 0.5", stereo, stereo, repeat (2, 512, with (-30.0f, 0.5f, 2))},
        {"sensitivity 1", stereo, stereo, repeat (2, 512, with (-30.0f, 1.0f, 2))},
        {"moving average 1", stereo, stereo, repeat (2, 512, length (1))},
        {"moving average 2", stereo, stereo, repeat (2, 512, length (2))},
        {"moving average 1024, ring wraps", stereo, stereo, repeat (4, 512, with (-40.0f, 0.7f, 1024))},
        {"moving average changed during a block", stereo, stereo,
         {{300, length (8)}, {300, length (3)}, {300, length (3)}, {0, length (5)}, {300, length (5)}, {300, length (5)}}},
        {"same moving average again changes nothing", stereo, stereo, {{200, length (16)}, {0, length (16)}, {200, length (16)}}},
        {"filter off", stereo, stereo, repeat (1, 512, with (-50.0f, 0.5f, 4, false))},
        {"low-pass, then high-pass, then low-pass while on", stereo, stereo,
         {{400, lowPass (300.0f)}, {400, highPass (300.0f)}, {400, lowPass (5000.0f)}}},
        {"power off keeps the filter state, on continues it", stereo, stereo,
         {{300, highPass (2000.0f)}, {300, with (-50.0f, 0.5f, 4, false, 1, 2000.0f)}, {300, highPass (2000.0f)}}},
        {"cutoff above half of 32 kHz", stereo, stereo, {{512, lowPass (20000.0f)}, {512, highPass (20000.0f)}}, 32000.0},
        {"mono sidechain, stereo main", stereo, mono, repeat (2, 512, usual)},
        {"no sidechain channels", stereo, none, repeat (2, 512, usual)},
        {"mono main, stereo sidechain", mono, stereo, repeat (2, 512, usual)},
        {"mono main, mono sidechain", mono, mono, repeat (2, 512, usual)},
        {"5.1 sidechain keys with its first two channels", stereo, AudioChannelSet::create5point1(), repeat (2, 512, usual)},
        {"a block of no samples", stereo, stereo, {{0, usual}, {256, usual}, {0, usual}, {256, usual}}},
        {"blocks longer than prepared", stereo, stereo, {{1000, usual}, {129, usual}, {64, usual}}, 48000.0, 64},
        {"non-finite sidechain samples read as silence", stereo, stereo, repeat (2, 512, with (-40.0f, 0.8f, 8)), 48000.0, 512, true},
    };
    // clang-format on

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.name);
        runAgainstReference (testCase);
    }
}

TEST (Detector, DecidesTheThresholdInDoublePrecision)
{
    // The single-precision 0.1 lies just above the double-precision 0.1 of -20 dB, so it opens
    // the gate; a magnitude exactly on the threshold (1.0 at 0 dB) keeps it shut.
    struct Case
    {
        float thresholdDecibels, sidechain;
        bool open;
    };

    const Case cases[] = {{-20.0f, 0.1f, true},
                          {-20.0f, -0.1f, true},
                          {0.0f, 1.0f, false},
                          {-20.0f, 0.099999994f, false}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sidechain);
        ProcessorHarness harness (AudioChannelSet::stereo(), AudioChannelSet::stereo());
        ASSERT_EQ (harness.apply (with (c.thresholdDecibels, 0.0f, 1, false)).thresholdDecibels,
                   c.thresholdDecibels);

        const auto output = harness.process (TestSignals::constant (2, 256, 0.25f),
                                             TestSignals::constant (2, 256, c.sidechain));

        for (int channel = 0; channel < 2; ++channel)
            for (int n = 0; n < output.getNumSamples(); ++n)
                ASSERT_EQ (output.getSample (channel, n) != 0.0f, c.open) << "sample " << n;
    }
}

TEST (Detector, GivesBothChannelsTheSameNoiseScaledByTheirOwnLevel)
{
    // Levels of 0.5 and 0.25 at sensitivity 1 are exact powers of two, so the two channels
    // differ by exactly a factor of two at every sample.
    ProcessorHarness harness (AudioChannelSet::stereo(), AudioChannelSet::stereo());
    harness.apply (with (-60.0f, 1.0f, 64));

    juce::AudioBuffer<float> sidechain (2, 512);
    juce::FloatVectorOperations::fill (sidechain.getWritePointer (0), 0.5f, 512);
    juce::FloatVectorOperations::fill (sidechain.getWritePointer (1), -0.25f, 512);

    const auto output = harness.process (TestSignals::constant (2, 512, 0.0f), sidechain);

    for (int n = 0; n < 512; ++n)
    {
        ASSERT_NE (output.getSample (0, n), 0.0f);
        ASSERT_EQ (output.getSample (0, n), 2.0f * output.getSample (1, n)) << "sample " << n;
    }
}

TEST (Detector, StaysBoundedWithTheCutoffNearHalfTheSampleRate)
{
    // Sensitivity 0 and a sidechain always above the threshold pass the filtered noise through
    // unscaled. A first-order design whose cutoff reaches half the sample rate loses its
    // stability; within the limit both designs keep the noise below 2 in magnitude.
    const double sampleRates[] = {8000.0,   11025.0,  16000.0,  22050.0, 32000.0,
                                  40000.0,  44100.0,  48000.0,  88200.0, 96000.0,
                                  176400.0, 192000.0, 352800.0, 384000.0};
    constexpr float bound = 2.0f;
    constexpr int numSamples = 8192;

    for (const auto sampleRate : sampleRates)
        for (const int type : {0, 1})
        {
            SCOPED_TRACE (juce::String (sampleRate) + " Hz, type " + juce::String (type));
            ProcessorHarness harness (AudioChannelSet::mono(), AudioChannelSet::mono(), sampleRate,
                                      numSamples);
            harness.apply (with (-96.0f, 0.0f, 1, true, type, 20000.0f));

            const auto output = harness.process (TestSignals::constant (1, numSamples, 0.0f),
                                                 TestSignals::constant (1, numSamples, 1.0f));

            for (int n = 0; n < numSamples; ++n)
                ASSERT_LT (std::abs (output.getSample (0, n)), bound) << "sample " << n;
        }
}

TEST (Detector, RecoversFromNonFiniteSidechainSamples)
{
    // One NaN or infinity in the sidechain must neither poison the moving average nor silence
    // the gate for good: the noise comes back at the level of the finite samples around it.
    for (const auto bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE (bad);
        ProcessorHarness harness (AudioChannelSet::stereo(), AudioChannelSet::stereo());
        harness.apply (with (-40.0f, 1.0f, 32, false));

        auto sidechain = TestSignals::constant (2, 512, 0.5f);
        sidechain.setSample (0, 10, bad);
        sidechain.setSample (1, 10, bad);

        const auto output = harness.process (TestSignals::constant (2, 512, 0.0f), sidechain);

        ASSERT_TRUE (TestSignals::allFinite (output));

        for (int channel = 0; channel < 2; ++channel)
        {
            EXPECT_EQ (output.getSample (channel, 10), 0.0f);
            EXPECT_NE (output.getSample (channel, 511), 0.0f);
            EXPECT_LE (std::abs (output.getSample (channel, 511)), 0.5f);
        }
    }
}

TEST (Detector, SampleCounterNeverOverflows)
{
    // After 2^31 samples a plain counter would wrap to a negative value and the gain would fall
    // back to the instantaneous level. A counter just short of that limit must keep giving the
    // moving average: the same output as a detector that has merely filled its ring.
    ProcessorHarness harness (AudioChannelSet::stereo(), AudioChannelSet::stereo());
    ReferenceDetector reference (ProcessorHarness::defaultSeed);
    const auto settings = harness.apply (with (-60.0f, 1.0f, 2, false));
    harness.processor.prepareToPlay (48000.0, 512);
    reference.prepare (settings.movingAverage);

    const auto main = TestSignals::random (2, 512, mainSeed, 0.5f);
    const auto sidechain = keyingSidechain (2, 512, false);

    for (const auto counter : {0, std::numeric_limits<int>::max() - 100})
    {
        SCOPED_TRACE (counter);

        if (counter > 0)
            DetectorStateAccess::historyCount (harness.processor) = counter;

        const auto output = harness.process (main, sidechain);

        const auto expected = referenceOutput (reference, main, sidechain, 48000.0, settings);
        EXPECT_TRUE (sameBits (output, expected, 2));
        EXPECT_GE (DetectorStateAccess::historyCount (harness.processor), settings.movingAverage);
    }
}

TEST (Detector, SpikesLeaveNoLastingErrorInTheAverage)
{
    // A huge sidechain sample (a damaged file, a broken plug-in upstream) counts at the
    // magnitude ceiling. Unheld, 1e30 left only rounding residue in the single-precision sum
    // once it had passed, and two samples at the largest float overflowed it for good. Held,
    // the sum keeps the quiet samples around the spike, and once the spike has left the ring the
    // level is the exact average of the window again, within the sum's rounding.
    struct Spike
    {
        const char* name;
        float value;
        int count;
    };

    const Spike spikes[] = {{"1e30 once", 1.0e30f, 1},
                            {"the largest float twice", std::numeric_limits<float>::max(), 2}};
    constexpr int blockSize = 512;
    constexpr int numBlocks = 6;
    constexpr int spikeStart = 700;
    constexpr float amplitude = 0.5f;

    // While a spike is in the ring, each of the 2 (length + count) additions into the sum rounds
    // by at most half its step (1.2e-4 just above 2000); spread over the ring that is at most
    // 2.5e-4. Measured here: at most 2.1e-5, against 7e-7 for the same signal without a spike.
    constexpr double recoveryBound = 2.5e-4;
    double worstDeviation = 0.0;

    for (const int length : {1, 16, 1024})
        for (const auto& spike : spikes)
        {
            SCOPED_TRACE (juce::String (spike.name) + ", moving average " + juce::String (length));
            ProcessorHarness harness (AudioChannelSet::stereo(), AudioChannelSet::stereo());
            ReferenceDetector reference (ProcessorHarness::defaultSeed);
            const auto settings = harness.apply (with (-40.0f, 1.0f, length, false));
            harness.processor.prepareToPlay (48000.0, blockSize);
            reference.prepare (settings.movingAverage);

            const auto total = blockSize * numBlocks;
            const auto main = TestSignals::random (2, total, mainSeed, amplitude);
            auto sidechain = TestSignals::random (2, total, sidechainSeed, amplitude);

            for (int k = 0; k < spike.count; ++k)
            {
                sidechain.setSample (0, spikeStart + k, spike.value);
                sidechain.setSample (1, spikeStart + k, -spike.value);
            }

            for (int start = 0; start < total; start += blockSize)
            {
                juce::AudioBuffer<float> mainBlock (2, blockSize), sidechainBlock (2, blockSize);

                for (int c = 0; c < 2; ++c)
                {
                    mainBlock.copyFrom (c, 0, main, c, start, blockSize);
                    sidechainBlock.copyFrom (c, 0, sidechain, c, start, blockSize);
                }

                const auto output = harness.process (mainBlock, sidechainBlock);
                const auto expected =
                    referenceOutput (reference, mainBlock, sidechainBlock, 48000.0, settings);

                ASSERT_TRUE (sameBits (output, expected, 2)) << "block at " << start;
                ASSERT_TRUE (TestSignals::allFinite (output)) << "block at " << start;
            }

            ASSERT_LT (spikeStart + spike.count + length, total);

            for (int c = 0; c < 2; ++c)
            {
                double windowSum = 0.0;

                for (int n = total - length; n < total; ++n)
                    windowSum += std::abs (static_cast<double> (sidechain.getSample (c, n)));

                const auto deviation = std::abs (
                    DetectorStateAccess::averageLevel (harness.processor, c) - windowSum / length);
                worstDeviation = std::max (worstDeviation, deviation);
                EXPECT_LE (deviation, recoveryBound) << "channel " << c;
            }
        }

    RecordProperty ("worstDeviation", juce::String (worstDeviation, 10).toStdString());
}

TEST (Detector, PrepareStartsTheNoiseFilterAfresh)
{
    // A NaN cutoff (here set on the processor directly, past any host's checks) poisons the
    // filter's state. Setting the cutoff back and preparing again must give exactly the output
    // of a filter started from silence, with the noise generator carrying on.
    ProcessorHarness harness (AudioChannelSet::stereo(), AudioChannelSet::stereo());
    ReferenceDetector reference (ProcessorHarness::defaultSeed);
    const auto settings = harness.apply (with (-60.0f, 0.5f, 4, true, 0, 300.0f));
    harness.processor.prepareToPlay (48000.0, 512);
    reference.prepare (settings.movingAverage);

    const auto main = TestSignals::random (2, 512, mainSeed, 0.5f);
    const auto sidechain = keyingSidechain (2, 512, false);
    auto& cutoff = *harness.processor.filterParameters.cutoff;

    const auto first = harness.process (main, sidechain);
    EXPECT_TRUE (
        sameBits (first, referenceOutput (reference, main, sidechain, 48000.0, settings), 2));

    cutoff.setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    const auto poisoned = harness.process (main, sidechain);
    EXPECT_FALSE (TestSignals::allFinite (poisoned));

    auto poisonedSettings = settings;
    poisonedSettings.cutoff = std::numeric_limits<float>::quiet_NaN();
    referenceOutput (reference, main, sidechain, 48000.0, poisonedSettings);

    harness.apply (settings);
    harness.processor.releaseResources();
    harness.processor.prepareToPlay (48000.0, 512);
    reference.prepare (settings.movingAverage);

    for (int block = 0; block < 2; ++block)
    {
        const auto output = harness.process (main, sidechain);
        EXPECT_TRUE (TestSignals::allFinite (output));
        EXPECT_TRUE (
            sameBits (output, referenceOutput (reference, main, sidechain, 48000.0, settings), 2));
    }
}
