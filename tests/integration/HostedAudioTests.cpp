// The built bundle's sound through the host layer, with each kind of sidechain a host may give.

#include <gtest/gtest.h>

#include "AudioFiles.h"
#include "ExampleSignals.h"
#include "OfflineRenderer.h"
#include "RenderJob.h"
#include "support/HostedZorvel.h"

namespace
{
// Eight blocks long.
constexpr int numSamples = 8 * HostedZorvel::blockSize;
constexpr int loudSamples = numSamples / 2; // the sidechain is loud, then silent

// The fixed seed gives every call the same noise, uniform in [-0.5, 0.5), so outputs can be
// compared with the input sample by sample.
juce::AudioBuffer<float> mainInput()
{
    juce::AudioBuffer<float> input (2, numSamples);
    juce::Random random (5);

    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < numSamples; ++n)
            input.setSample (c, n, 0.5f * (2.0f * random.nextFloat() - 1.0f));

    return input;
}

/** Constant levels per channel for the first half, then silence. */
juce::AudioBuffer<float> keyedSidechain (std::initializer_list<float> levels)
{
    // One channel per level. Clearing first leaves the second half silent.
    juce::AudioBuffer<float> sidechain (static_cast<int> (levels.size()), numSamples);
    sidechain.clear();
    int c = 0;

    for (const auto level : levels)
        juce::FloatVectorOperations::fill (sidechain.getWritePointer (c++), level, loudSamples);

    return sidechain;
}

// Sets each parameter by name, and a failure names the parameter. The last check expects the
// sidechain bus to take the sidechain's channel count capped at 2, so an empty buffer leaves it at
// zero channels.
juce::AudioBuffer<float> renderHosted (const juce::AudioBuffer<float>& main,
                                       const juce::AudioBuffer<float>& sidechain,
                                       const juce::StringPairArray& parameters = {})
{
    HostedZorvel hosted;

    for (const auto& name : parameters.getAllKeys())
        EXPECT_TRUE (OfflineRenderer::setParameter (*hosted, name, parameters[name]).wasOk())
            << name;

    juce::AudioBuffer<float> output;
    const auto result = OfflineRenderer::render (*hosted, main, sidechain, HostedZorvel::sampleRate,
                                                 HostedZorvel::blockSize, output);
    EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_EQ (hosted->getChannelCountOfBus (true, 1), juce::jmin (2, sidechain.getNumChannels()));
    return output;
}

::testing::AssertionResult isFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
            if (!std::isfinite (buffer.getSample (c, n)))
                return ::testing::AssertionFailure() << "channel " << c << ", sample " << n;

    return ::testing::AssertionSuccess();
}
} // namespace

TEST (HostedAudio, StereoSidechainKeysEachChannelWithTheSameNoise)
{
    // Levels 0.5 and 0.25 at sensitivity 1 scale one noise value by exact powers of two.
    const auto main = mainInput();
    const auto output = renderHosted (main, keyedSidechain ({0.5f, -0.25f}));

    ASSERT_EQ (output.getNumChannels(), 2);
    ASSERT_TRUE (isFinite (output));

    for (int n = 0; n < loudSamples; ++n)
    {
        ASSERT_NE (output.getSample (0, n), 0.0f) << n;
        // Exact equality holds only because the two levels differ by a power of two.
        ASSERT_EQ (output.getSample (0, n), 2.0f * output.getSample (1, n)) << n;
        ASSERT_LE (std::abs (output.getSample (0, n)), 2.0f * 0.5f) << n;
    }

    // The silent half of the sidechain must give exactly zero.
    for (int c = 0; c < 2; ++c)
        for (int n = loudSamples; n < numSamples; ++n)
            ASSERT_EQ (output.getSample (c, n), 0.0f) << "channel " << c << ", sample " << n;
}

TEST (HostedAudio, MonoSidechainKeysTheFirstChannelAndPassesTheSecond)
{
    const auto main = mainInput();
    const auto output = renderHosted (main, keyedSidechain ({0.5f}));

    ASSERT_TRUE (isFinite (output));

    for (int n = 0; n < numSamples; ++n)
    {
        // The second channel must match the input bit for bit.
        ASSERT_EQ (output.getSample (1, n), main.getSample (1, n)) << n;
        ASSERT_EQ (output.getSample (0, n) != 0.0f, n < loudSamples) << n;
    }
}

TEST (HostedAudio, DisabledSidechainPassesTheInputAsTheWetSignal)
{
    // With the wet signal equal to the input, pan, mix and level act on the input alone:
    // pan 0.5 gives the left side 0.5 and the right 1.5, mixed half and half with the dry input.
    const auto main = mainInput();
    const juce::AudioBuffer<float> noSidechain;

    // With no settings, the output must equal the input exactly.
    const auto plain = renderHosted (main, noSidechain);

    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < numSamples; ++n)
            ASSERT_EQ (plain.getSample (c, n), main.getSample (c, n)) << c << ", " << n;

    juce::StringPairArray settings;
    settings.set ("Pan", "0.5");
    settings.set ("Mix", "0.5");
    settings.set ("Level", "-6");
    const auto shaped = renderHosted (main, noSidechain, settings);

    const auto level = juce::Decibels::decibelsToGain (-6.0f);
    // With pan 0.5 the wet signal is 0.5 on the left and 1.5 on the right. Mixed half with dry,
    // the left gives 0.5 × 0.5 + 0.5 × 1 = 0.75 and the right gives 0.5 × 1.5 + 0.5 = 1.25, each
    // then scaled by the level.
    const float sideGains[] = {level * 0.75f, level * 1.25f};
    constexpr int settled = 2400; // the pan and mix ramps take 0.05 s

    for (int c = 0; c < 2; ++c)
        for (int n = settled; n < numSamples; ++n)
            ASSERT_NEAR (shaped.getSample (c, n), sideGains[c] * main.getSample (c, n), 1.0e-6f)
                << c << ", " << n;
}

TEST (HostedAudio, RenderJobTurnsFilesIntoAFile)
{
    const auto folder =
        juce::File::getSpecialLocation (juce::File::tempDirectory)
            .getNonexistentChildFile ("zorvel-render-" + juce::Uuid().toString(), {}, false);
    // Removes the folder even when an ASSERT returns early.
    const juce::ScopeGuard removeFolder{[&]
                                        {
                                            folder.deleteRecursively();
                                        }};
    ASSERT_TRUE (ExampleSignals::write (folder).wasOk());

    RenderJob::Settings settings;
    settings.bundle = HostedZorvel::bundle();
    settings.input = folder.getChildFile ("tone.wav");
    settings.sidechain = folder.getChildFile ("pulses.wav");
    settings.output = folder.getChildFile ("out/zorvel.wav");
    // A lower-case name and value. The report's "DetectThreshold" and "HP 6dB" show that both are
    // matched without regard to case.
    settings.parameters.set ("detectthreshold", "-30");
    settings.parameters.set ("Type", "hp 6db");

    juce::String report;
    const auto result = RenderJob::run (settings, report);
    ASSERT_TRUE (result.wasOk()) << result.getErrorMessage();
    EXPECT_TRUE (report.contains ("Type = HP 6dB")) << report;
    EXPECT_TRUE (report.contains ("DetectThreshold = -30")) << report;

    AudioFiles::Audio rendered;
    ASSERT_TRUE (AudioFiles::read (settings.output, rendered).wasOk());
    EXPECT_EQ (rendered.sampleRate, ExampleSignals::sampleRate);
    EXPECT_EQ (rendered.samples.getNumChannels(), 2);
    EXPECT_EQ (rendered.samples.getNumSamples(), ExampleSignals::tone().getNumSamples());
    EXPECT_TRUE (isFinite (rendered.samples));
    EXPECT_GT (rendered.samples.getMagnitude (0, rendered.samples.getNumSamples()), 0.0f);

    // One misspelt name makes the whole job fail.
    settings.parameters.set ("Cutof", "100");
    EXPECT_TRUE (RenderJob::run (settings, report).failed());
}
