/*
 * Tests the mixer panel through the shared PanelFixture, which builds the panel from the
 * processor's mixer parameters. Its three sliders are addressed by the Knob enum, whose values
 * give their order among the panel's sliders. The checks cover the layout of the title, captions
 * and knobs, and each knob's range, default and skew. They also cover following host values on a
 * 100 ms timer without writing back, writing user moves once, restoring defaults by gesture,
 * painting, and teardown order.
 */
#include <gtest/gtest.h>

#include "editor/MixerComponent.h"
#include "support/EditorTesting.h"

#include <type_traits>

namespace
{
using namespace EditorTesting;

struct MixerPanel : PanelFixture<MixerComponent>
{
    // build runs in the constructor body, after the parameters reference has been bound to the
    // base fixture's processor.
    MixerPanel() { build (parameters); }

    MixerParameters& parameters = processor.mixerParameters;
};

// Pan, mix and level index the panel's sliders from left to right: 0, 1 and 2.
enum Knob : size_t
{
    pan,
    mix,
    level
};

// Checked at compile time, so a MixerComponent gaining that listener base fails the build rather
// than a test.
static_assert (!std::is_base_of_v<juce::ComboBox::Listener, MixerComponent>,
               "the mixer panel is the one panel without a combo-box listener base");
} // namespace

TEST_F (MixerPanel, ShowsTitleCaptionsAndKnobsInThreeColumns)
{
    // Each entry gives text, font height and bounds, with empty text for the knobs. The three
    // 56-pixel columns start at x = 8, 64 and 120, ending at 176 and leaving 8 pixels on the right
    // of 184.
    expectChildren (*panel,
                    {
                        {"Mixer", 18.0f, {0, 8, 184, 24}},
                        {"Pan", 10.5f, {8, 48, 56, 16}},
                        {"Mix", 10.5f, {64, 48, 56, 16}},
                        {"Level", 10.5f, {120, 48, 56, 16}},
                        {"", 0.0f, {8, 64, 56, 64}},
                        {"", 0.0f, {64, 64, 56, 64}},
                        {"", 0.0f, {120, 64, 56, 64}},
                    },
                    juce::Colour (0xff9734f1));
}

TEST_F (MixerPanel, SetsUpEachKnobOnItsParametersRange)
{
    // With the parameters at their defaults; 0 dB sits at the middle of the level's travel.
    expectKnob (slider (pan), {-1.0, 1.0, 0.01, 0.0, 0.0, "0.00", 0x10272727, 0.0});
    expectKnob (slider (mix), {0.0, 1.0, 0.01, 1.0, 1.0, "1.00", 0x10272727, 0.5});
    expectKnob (slider (level), {-100.0, 12.0, 0.01, 0.0, 0.0, "0.00 dB", 0x10272727, 0.0});

    // The knob's own skew from its midpoint, not the parameter's (about 6.0005).
    EXPECT_NEAR (slider (level).getSkewFactor(), 6.1163, 1.0e-4);
    EXPECT_DOUBLE_EQ (slider (pan).getSkewFactor(), 1.0);
    EXPECT_DOUBLE_EQ (slider (mix).getSkewFactor(), 1.0);
}

TEST_F (MixerPanel, StartsAtTheParametersCurrentValues)
{
    setFromHost (*parameters.pan, -0.5f);
    setFromHost (*parameters.mix, 0.25f);
    setFromHost (*parameters.level, -6.0f);

    // A second panel built after the host writes shows that the constructor reads the current
    // values. Its timer is never ticked here, so the values cannot come from following the host.
    const MixerComponent built{parameters};
    const auto sliders = childrenOfType<juce::Slider> (built);

    EXPECT_DOUBLE_EQ (sliders.at (pan)->getValue(), -0.5);
    EXPECT_DOUBLE_EQ (sliders.at (mix)->getValue(), 0.25);
    EXPECT_DOUBLE_EQ (sliders.at (level)->getValue(), -6.0);
    EXPECT_TRUE (host.changes.empty());
}

TEST_F (MixerPanel, FollowsTheHostAtEachTickWithoutWritingBack)
{
    EXPECT_TRUE (panel->isTimerRunning());
    EXPECT_EQ (panel->getTimerInterval(), 100);

    knob (pan, *parameters.pan).expectFollowsHost (0.3f, 0.3);
    knob (mix, *parameters.mix).expectFollowsHost (0.77f, 0.77);
    knob (level, *parameters.level).expectFollowsHost (-6.789f, -6.79);
}

TEST_F (MixerPanel, WritesAMovedKnobOnceAndAnUnchangedValueNotAtAll)
{
    knob (pan, *parameters.pan).expectWritesMove (-0.25, -0.25f);
    knob (mix, *parameters.mix).expectWritesMove (0.6, 0.6f);
    knob (level, *parameters.level).expectWritesMove (-3.5, -3.5f);

    // The level knob offers its parameter's whole range and nothing beyond it.
    knob (level, *parameters.level).expectWritesMove (-100.0, -100.0f);
    // A move to 50, beyond the level's maximum, is written as 12, the top of its range.
    knob (level, *parameters.level).expectWritesMove (50.0, 12.0f);

    knob (pan, *parameters.pan).expectEqualValueSendsNothing (0.5f);
    knob (mix, *parameters.mix).expectEqualValueSendsNothing (0.5f);
    knob (level, *parameters.level).expectEqualValueSendsNothing (-20.0f);
}

TEST_F (MixerPanel, DoubleClickOrAltClickRestoresTheDefault)
{
    knob (pan, *parameters.pan).expectGesturesRestore (0.0f, -0.7f);
    knob (mix, *parameters.mix).expectGesturesRestore (1.0f, 0.3f);
    knob (level, *parameters.level).expectGesturesRestore (0.0f, -24.0f);
}

TEST_F (MixerPanel, PaintsTheSeparatorAndEveryText)
{
    const auto image = PanelRendering::render (*panel);

    expectAllTextDrawn (*panel, image);
    expectSeparator (image);
}

TEST_F (MixerPanel, GoesWithItsTimerStoppedAndItsKnobsReleasedBeforeThey)
{
    // Ownership of a freshly built panel passes to the helper, which destroys it while checking
    // the order of teardown.
    expectTimerStopsAndKnobsLetGoFirst (std::make_unique<MixerComponent> (parameters));
}
