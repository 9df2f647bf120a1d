/*
 * Checks the processor's nine registered parameters against a fixed table: IDs, names, ranges,
 * skews, defaults, grouping, the plain values at skewed midpoints, and how stepped and continuous
 * parameters store a value. ParameterSet gives every test a fresh processor and reaches each
 * parameter by registration index through parameter(), so the table's row order must match the
 * processor's registration order. Skews are compared through bitsOf as raw bit patterns, so a skew
 * off in its last bit still fails where a float tolerance would let it pass.
 */
#include <gtest/gtest.h>

#include "processor/ZorvelAudioProcessor.h"

#include <cstring>

namespace
{
// One row per registered parameter, in registration order; normalisedDefault is the plain default
// after the range maps it into 0..1, e.g. pan's default 0 on -1..1 with unit skew gives (0 - (-1))
// / 2 = 0.5.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    float start;
    float end;
    float interval;
    juce::uint32 skewBits; // 0 where the parameter has no range of its own to skew
    float defaultValue;
    float normalisedDefault;
};

// memcpy copies the float's bytes into the integer, so its bit pattern can be read without
// breaking the aliasing rules.
juce::uint32 bitsOf (float value)
{
    juce::uint32 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

constexpr juce::uint32 unitSkew = 0x3F800000; // 1.0f

// Interval 0 marks the continuous ranges (threshold, cutoff, level); the others snap to their
// interval, and power and type use step 1 over 0..1.
const ExpectedParameter expectedParameters[] = {
    {"0", "Detector | Detect Threshold", -96.0f, 0.0f, 0.0f, 0x403FDEF4, -96.0f, 0.0f},
    {"1", "Detector | Sensitivity", 0.0f, 1.0f, 0.01f, unitSkew, 1.0f, 1.0f},
    {"2", "Detector | Moving Average", 1.0f, 1024.0f, 1.0f, unitSkew, 1024.0f, 1.0f},
    {"3", "Filter | Power", 0.0f, 1.0f, 1.0f, unitSkew, 1.0f, 1.0f},
    {"4", "Filter | Type", 0.0f, 1.0f, 1.0f, unitSkew, 0.0f, 0.0f},
    {"5", "Filter | Cutoff", 20.0f, 20000.0f, 0.0f, 0x3E4BC6A8, 20000.0f, 1.0f},
    {"6", "Output | Pan", -1.0f, 1.0f, 0.01f, unitSkew, 0.0f, 0.5f},
    {"7", "Output | Mix", 0.0f, 1.0f, 0.01f, unitSkew, 1.0f, 1.0f},
    {"8", "Output | Level", -100.0f, 12.0f, 0.0f, 0x40C0046C, 0.0f, 0.50658f},
};

class ParameterSet : public ::testing::Test
{
protected:
    juce::RangedAudioParameter& parameter (int index)
    {
        // Assumes every registered parameter derives from RangedAudioParameter, since dynamic_cast
        // gives null for one that does not and the result is dereferenced at once.
        return *dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
    }

    ZorvelAudioProcessor processor;
};
} // namespace

TEST_F (ParameterSet, RegistersNineParametersInIdOrderWithTheirRangesAndDefaults)
{
    // ASSERT, not EXPECT: the loop below reads nine entries and must not run if fewer were
    // registered.
    ASSERT_EQ (processor.getParameters().size(), 9);

    for (int index = 0; index < 9; ++index)
    {
        const auto& expected = expectedParameters[index];
        auto& actual = parameter (index);
        SCOPED_TRACE (expected.name);

        EXPECT_EQ (actual.getParameterIndex(), index);
        EXPECT_EQ (actual.getParameterID(), expected.id);
        EXPECT_EQ (actual.getVersionHint(), 0);
        EXPECT_EQ (actual.getName (256), expected.name);
        EXPECT_EQ (actual.getLabel(), "");
        EXPECT_TRUE (actual.isAutomatable());
        EXPECT_FALSE (actual.isMetaParameter());

        const auto& range = actual.getNormalisableRange();
        EXPECT_EQ (range.start, expected.start);
        EXPECT_EQ (range.end, expected.end);
        EXPECT_FLOAT_EQ (range.interval, expected.interval);
        EXPECT_EQ (bitsOf (range.skew), expected.skewBits);
        EXPECT_FALSE (range.symmetricSkew);

        // Maps the normalised default back into the plain range, so both the plain and the
        // normalised default are checked; the 1e-4 tolerance covers rounding through the skew.
        EXPECT_NEAR (actual.convertFrom0to1 (actual.getDefaultValue()), expected.defaultValue,
                     1.0e-4);
        EXPECT_NEAR (actual.getDefaultValue(), expected.normalisedDefault, 1.0e-4);
        // On a fresh processor nothing has set any parameter, so the current value must still
        // equal the default.
        EXPECT_NEAR (actual.getValue(), expected.normalisedDefault, 1.0e-4);
    }
}

TEST_F (ParameterSet, GroupsHoldTheRegisteredObjects)
{
    const auto& all = processor.getParameters();
    // Pointers from the processor's three groups, in the order the registration indices should
    // follow; comparing addresses shows the groups hold the very objects the host sees.
    const juce::AudioProcessorParameter* grouped[] = {processor.detectorParameters.threshold,
                                                      processor.detectorParameters.sensitivity,
                                                      processor.detectorParameters.movingAverage,
                                                      processor.filterParameters.power,
                                                      processor.filterParameters.type,
                                                      processor.filterParameters.cutoff,
                                                      processor.mixerParameters.pan,
                                                      processor.mixerParameters.mix,
                                                      processor.mixerParameters.level};

    for (int index = 0; index < 9; ++index)
        EXPECT_EQ (all[index], grouped[index]) << index;

    // Choice index 0 is the low-pass label and index 1 the high-pass one.
    EXPECT_EQ (processor.filterParameters.type->choices, juce::StringArray ({"LP 6dB", "HP 6dB"}));
}

TEST_F (ParameterSet, SkewedRangesPlaceTheirMidpointsWhereTheHostExpectsThem)
{
    struct Case
    {
        int index;
        float normalised;
        float plain;
        float tolerance;
    };

    // Plain values at a quarter, half and three quarters of the normalised range, with tolerances
    // scaled to each range. An unskewed cutoff range would put its midpoint at (20 + 20000) / 2 =
    // 10010 Hz; the expected 633.6 Hz shows the skew at work.
    const Case cases[] = {
        {0, 0.5f, -19.82f, 0.01f},  {0, 0.25f, -35.54f, 0.01f}, {0, 0.75f, -8.78f, 0.01f},
        {5, 0.5f, 633.6f, 0.1f},    {5, 0.25f, 38.8f, 0.05f},   {5, 0.75f, 4727.0f, 1.0f},
        {8, 0.5f, -0.218f, 0.001f}, {8, 0.25f, -11.10f, 0.01f}, {8, 0.75f, 6.76f, 0.01f},
    };

    for (const auto& c : cases)
        EXPECT_NEAR (parameter (c.index).convertFrom0to1 (c.normalised), c.plain, c.tolerance)
            << "parameter " << c.index << " at " << c.normalised;

    // The inverse direction: 0 dB, the level's default, sits near 0.5066, matching that row's
    // normalisedDefault.
    EXPECT_NEAR (parameter (8).convertTo0to1 (0.0f), 0.5066f, 1.0e-4);
}

TEST_F (ParameterSet, SteppedParametersSnapAndContinuousOnesKeepTheirValue)
{
    auto& sensitivity = *processor.detectorParameters.sensitivity;
    // On 0..1 with step 0.01, the normalised value 0.333 snaps to 0.33.
    sensitivity.setValueNotifyingHost (0.333f);
    EXPECT_FLOAT_EQ (sensitivity.get(), 0.33f);

    auto& pan = *processor.mixerParameters.pan;
    // -0.987 lies between steps -0.98 and -0.99 and snaps to the nearer, -0.99.
    pan.setValueNotifyingHost (pan.convertTo0to1 (-0.987f));
    EXPECT_FLOAT_EQ (pan.get(), -0.99f);

    auto& movingAverage = *processor.detectorParameters.movingAverage;
    // The integer parameter rounds 300.6 to 301 rather than truncating it to 300.
    movingAverage.setValueNotifyingHost (movingAverage.convertTo0to1 (300.6f));
    EXPECT_EQ (movingAverage.get(), 301);

    // Continuous parameters keep any value; the tolerance is relative, e.g. about 0.0123 Hz for
    // 1234.567 Hz.
    for (auto [parameterPointer, value] :
         {std::pair{processor.detectorParameters.threshold, -33.3333f},
          std::pair{processor.filterParameters.cutoff, 1234.567f},
          std::pair{processor.mixerParameters.level, -0.123f}})
    {
        *parameterPointer = value;
        // Stored through the normalised value, so only float rounding separates them: no grid.
        EXPECT_NEAR (parameterPointer->get(), value, std::abs (value) * 1.0e-5f);
    }
}
