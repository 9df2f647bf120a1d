/*
 * Tests DetectorComponent, the panel of three knobs bound to the processor's detector parameters.
 * The PanelFixture base supplies the processor, a recording host and the built panel, and
 * EditorTesting helpers such as expectChildren, expectKnob and knob() carry out the checks on
 * layout, knob setup, following the host on a timer, writing moves, typed values, default restore
 * and teardown. Knob gives each knob's index among the panel's sliders, and the same indexes pick
 * entries from boundParameters.
 */
#include <gtest/gtest.h>

#include "editor/DetectorComponent.h"
#include "support/EditorTesting.h"

namespace
{
using namespace EditorTesting;

// Builds the panel for each test; parameters refers to the processor's own detector parameters, so
// values set through it are the ones the panel reads.
struct DetectorPanel : PanelFixture<DetectorComponent>
{
    DetectorPanel() { build (processor, parameters); }

    DetectorParameters& parameters = processor.detectorParameters;
};

// Left-to-right order of the knobs among the panel's sliders; the values double as array indexes
// below.
enum Knob : size_t
{
    threshold,
    sensitivity,
    movingAverage
};
} // namespace

TEST_F (DetectorPanel, ShowsTitleCaptionsAndKnobsInTheirFixedPlaces)
{
    // Each entry gives one child's text, font height and bounds in order; empty text with height 0
    // marks a knob. The two-line caption is 24 high and starts at 39 instead of 48, so it still
    // ends just above the knobs at y 64.
    expectChildren (*panel,
                    {
                        {"Detector", 18.0f, {0, 8, 184, 24}},
                        {"Threshold", 10.5f, {8, 48, 56, 16}},
                        {"Sensitivity", 10.5f, {64, 48, 56, 16}},
                        {"Moving\nAverage", 10.5f, {120, 39, 56, 24}},
                        {"", 0.0f, {8, 64, 56, 64}},
                        {"", 0.0f, {64, 64, 56, 64}},
                        {"", 0.0f, {120, 64, 56, 64}},
                    },
                    juce::Colour (0xffcf3883));
}

TEST_F (DetectorPanel, SetsUpEachKnobWithItsRangeDefaultAndLook)
{
    // With the parameters at their defaults; -20 dB sits at the middle of the threshold's travel.
    expectKnob (slider (threshold),
                {-96.0, 0.0, 0.01, -96.0, -96.0, "-96.00 dB", 0x10272727, -20.0});
    // Sensitivity and moving average are linear: their middles are the plain midpoints 0.5 and (1
    // + 1024) / 2 = 512.5.
    expectKnob (slider (sensitivity), {0.0, 1.0, 0.01, 1.0, 1.0, "1.00", 0x10272727, 0.5});
    expectKnob (slider (movingAverage),
                {1.0, 1024.0, 1.0, 1024.0, 1024.0, "1024 x", 0x1030363f, 512.5});

    // All three knobs share one LookAndFeel object.
    EXPECT_EQ (&slider (sensitivity).getLookAndFeel(), &slider (threshold).getLookAndFeel());
    EXPECT_EQ (&slider (movingAverage).getLookAndFeel(), &slider (threshold).getLookAndFeel());
}

TEST_F (DetectorPanel, StartsAtTheParametersCurrentValues)
{
    setFromHost (*parameters.threshold, -30.0f);
    setFromHost (*parameters.sensitivity, 0.25f);
    setFromHost (*parameters.movingAverage, 64.0f);

    // A second panel built after the host's writes must start from those values, and building it
    // must write nothing back.
    const DetectorComponent built{processor, parameters};
    const auto sliders = childrenOfType<juce::Slider> (built);

    EXPECT_NEAR (sliders.at (threshold)->getValue(), -30.0, 1.0e-5);
    EXPECT_DOUBLE_EQ (sliders.at (sensitivity)->getValue(), 0.25);
    EXPECT_DOUBLE_EQ (sliders.at (movingAverage)->getValue(), 64.0);
    EXPECT_TRUE (host.changes.empty());
}

TEST_F (DetectorPanel, FollowsTheHostAtEachTickWithoutWritingBack)
{
    // The panel refreshes from the parameters on a 100 ms timer.
    EXPECT_TRUE (panel->isTimerRunning());
    EXPECT_EQ (panel->getTimerInterval(), 100);

    // The knob shows the threshold at its own 0.01 steps, the moving average rounded to a whole
    // number; the parameters keep what the host wrote.
    knob (threshold, *parameters.threshold).expectFollowsHost (-12.345f, -12.35);
    knob (sensitivity, *parameters.sensitivity).expectFollowsHost (0.37f, 0.37);
    // 512.6 and 512.4 show the moving average going to the nearest whole number, not truncated.
    knob (movingAverage, *parameters.movingAverage).expectFollowsHost (512.6f, 513.0);
    knob (movingAverage, *parameters.movingAverage).expectFollowsHost (512.4f, 512.0);
}

TEST_F (DetectorPanel, WritesAMovedKnobOnceAndAnUnchangedValueNotAtAll)
{
    knob (threshold, *parameters.threshold).expectWritesMove (-40.5, -40.5f);
    knob (sensitivity, *parameters.sensitivity).expectWritesMove (0.42, 0.42f);
    knob (movingAverage, *parameters.movingAverage).expectWritesMove (300.0, 300.0f);

    knob (threshold, *parameters.threshold).expectEqualValueSendsNothing (-20.0f);
    knob (sensitivity, *parameters.sensitivity).expectEqualValueSendsNothing (0.5f);
    knob (movingAverage, *parameters.movingAverage).expectEqualValueSendsNothing (64.0f);
}

TEST_F (DetectorPanel, DraggingAKnobWritesWhereItStops)
{
    auto& thresholdSlider = slider (threshold);
    drag (thresholdSlider, {0.0f, -50.0f}); // upwards turns the knob up

    // Starting from the -96 minimum, any rise shows that the drag moved the knob.
    ASSERT_GT (thresholdSlider.getValue(), -96.0);
    EXPECT_FLOAT_EQ (plainValueOf (*parameters.threshold),
                     static_cast<float> (thresholdSlider.getValue()));
    // Exactly one change is written for the drag, and host.gestures is 0 afterwards.
    EXPECT_EQ (host.changes.size(), 1u);
    EXPECT_EQ (host.gestures, 0);
}

TEST_F (DetectorPanel, DoubleClickOrAltClickRestoresTheDefault)
{
    // Each call gives the default and then a value away from it.
    knob (threshold, *parameters.threshold).expectGesturesRestore (-96.0f, -6.0f);
    knob (sensitivity, *parameters.sensitivity).expectGesturesRestore (1.0f, 0.2f);
    knob (movingAverage, *parameters.movingAverage).expectGesturesRestore (1024.0f, 16.0f);
}

TEST_F (DetectorPanel, TypedValuesReachTheParameterWithinRangeAndSteps)
{
    struct Case
    {
        Knob knob;
        const char* typed;
        float expected;
    };

    // "20" clamps to the 0 maximum, "0.456" snaps to the 0.01 step as 0.46, "300.7" becomes 301
    // and "0" clamps to the minimum of 1.
    const Case cases[] = {
        {threshold, "-12.3", -12.3f},     {threshold, "20", 0.0f},    {sensitivity, "0.456", 0.46f},
        {movingAverage, "300.7", 301.0f}, {movingAverage, "0", 1.0f},
    };

    // Listed in Knob order, so c.knob picks the parameter bound to the typed knob.
    juce::RangedAudioParameter* boundParameters[] = {parameters.threshold, parameters.sensitivity,
                                                     parameters.movingAverage};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Cleared so that each case counts only its own change.
        host.clear();

        typeIntoValueBox (slider (c.knob), c.typed);

        EXPECT_NEAR (plainValueOf (*boundParameters[c.knob]), c.expected, 1.0e-4);
        EXPECT_EQ (host.changes.size(), 1u);
    }
}

TEST_F (DetectorPanel, FirstPaintSetsTheSharedLookAndDrawsEveryText)
{
    auto& defaults = juce::LookAndFeel::getDefaultLookAndFeel();
    const juce::Colour labelGrey{0xff9f9f9f};
    const juce::Colour toggledOn{0x01004012};
    const auto typefaceOfDefaultFont = [&defaults]
    {
        return defaults.getTypefaceForFont (juce::Font (10.5f))->getName();
    };
    const auto frameworkTypeface = typefaceOfDefaultFont();

    // Before any paint, the process-wide default look has neither colour.
    EXPECT_NE (defaults.findColour (juce::Label::textColourId), labelGrey);
    EXPECT_NE (defaults.findColour (juce::DrawableButton::backgroundOnColourId), toggledOn);

    // The panel's first paint changes the process-wide default look, which the checks after it
    // read.
    const auto image = PanelRendering::render (*panel);

    EXPECT_EQ (defaults.findColour (juce::Label::textColourId), labelGrey);
    EXPECT_EQ (defaults.findColour (juce::DrawableButton::backgroundOnColourId), toggledOn);

    // "Arial" where it is installed; elsewhere the framework's own typeface, which has a face.
    const bool hasArial = juce::Font::findAllTypefaceNames().contains ("Arial");
    EXPECT_EQ (typefaceOfDefaultFont(), hasArial ? juce::String ("Arial") : frameworkTypeface);

    // Any other label without a colour of its own, in another editor too, draws in the grey.
    EXPECT_EQ (juce::Label().findColour (juce::Label::textColourId), labelGrey);

    expectAllTextDrawn (*panel, image);
    expectSeparator (image);
}

TEST_F (DetectorPanel, GoesWithItsTimerStoppedAndItsKnobsReleasedBeforeThey)
{
    // Hands a fresh panel to the helper as a unique_ptr, so the helper decides when it is
    // destroyed.
    expectTimerStopsAndKnobsLetGoFirst (
        std::make_unique<DetectorComponent> (processor, parameters));
}
