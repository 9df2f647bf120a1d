#include <gtest/gtest.h>

#include "editor/DetectorComponent.h"
#include "support/EditorTesting.h"

namespace
{
using namespace EditorTesting;

constexpr int panelWidth = 184;
constexpr int panelHeight = 136;

struct DetectorPanel : ::testing::Test
{
    DetectorPanel()
    {
        panel.setSize (panelWidth, panelHeight);
        host.clear();
    }

    juce::Slider& slider (size_t index) const
    {
        return *childrenOfType<juce::Slider> (panel).at (index);
    }

    KnobBinding knob (size_t index, juce::RangedAudioParameter& parameter)
    {
        return {panel, slider (index), parameter, host};
    }

    FreshDefaultLookAndFeel freshLook;
    ZorvelAudioProcessor processor;
    DetectorParameters& parameters = processor.detectorParameters;
    HostRecorder host{processor};
    DetectorComponent panel{processor, parameters};
};

enum Knob : size_t
{
    threshold,
    sensitivity,
    movingAverage
};
} // namespace

TEST_F (DetectorPanel, ShowsTitleCaptionsAndKnobsInTheirFixedPlaces)
{
    struct Child
    {
        const char* text; // empty for a knob
        float fontHeight;
        juce::Rectangle<int> bounds;
    };

    // In child order, which is also the order of adding.
    const Child expected[] = {
        {"Detector", 18.0f, {0, 8, 184, 24}},
        {"Threshold", 10.5f, {8, 48, 56, 16}},
        {"Sensitivity", 10.5f, {64, 48, 56, 16}},
        {"Moving\nAverage", 10.5f, {120, 39, 56, 24}},
        {"", 0.0f, {8, 64, 56, 64}},
        {"", 0.0f, {64, 64, 56, 64}},
        {"", 0.0f, {120, 64, 56, 64}},
    };

    ASSERT_EQ (panel.getNumChildComponents(), static_cast<int> (std::size (expected)));

    for (int i = 0; i < panel.getNumChildComponents(); ++i)
    {
        const auto& e = expected[i];
        auto* child = panel.getChildComponent (i);
        SCOPED_TRACE (i);

        EXPECT_EQ (child->getBounds(), e.bounds);
        EXPECT_TRUE (child->isVisible());

        if (auto* label = dynamic_cast<juce::Label*> (child))
        {
            EXPECT_EQ (label->getText(), e.text);
            EXPECT_FLOAT_EQ (label->getFont().getHeight(), e.fontHeight);
            EXPECT_EQ (label->getFont().getTypefaceName(),
                       juce::Font::getDefaultSansSerifFontName());
            EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);

            // Only the title has a colour of its own; captions take the look-and-feel's.
            const bool isTitle = i == 0;
            EXPECT_EQ (label->isColourSpecified (juce::Label::textColourId), isTitle);
            if (isTitle)
            {
                EXPECT_EQ (label->findColour (juce::Label::textColourId),
                           juce::Colour (0xffcf3883));
            }
        }
        else
        {
            EXPECT_NE (dynamic_cast<juce::Slider*> (child), nullptr);
            EXPECT_STREQ (e.text, "");
        }
    }
}

TEST_F (DetectorPanel, SetsUpEachKnobWithItsRangeDefaultAndLook)
{
    struct Case
    {
        Knob knob;
        double minimum, maximum, interval, value, doubleClickValue;
        const char* text;
        juce::uint32 textBoxBackground;
        double valueAtHalfTravel;
    };

    // With the parameters at their defaults.
    const Case cases[] = {
        {threshold, -96.0, 0.0, 0.01, -96.0, -96.0, "-96.00 dB", 0x10272727, -20.0},
        {sensitivity, 0.0, 1.0, 0.01, 1.0, 1.0, "1.00", 0x10272727, 0.5},
        {movingAverage, 1.0, 1024.0, 1.0, 1024.0, 1024.0, "1024 x", 0x1030363f, 512.5},
    };

    auto& firstLook = slider (threshold).getLookAndFeel();

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        auto& s = slider (c.knob);

        expectCommonKnobSetUp (s);
        EXPECT_EQ (&s.getLookAndFeel(), &firstLook) << "one look shared by the panel's knobs";
        EXPECT_DOUBLE_EQ (s.getMinimum(), c.minimum);
        EXPECT_DOUBLE_EQ (s.getMaximum(), c.maximum);
        EXPECT_DOUBLE_EQ (s.getInterval(), c.interval);
        EXPECT_DOUBLE_EQ (s.getValue(), c.value);
        EXPECT_DOUBLE_EQ (s.getDoubleClickReturnValue(), c.doubleClickValue);
        EXPECT_EQ (s.getTextFromValue (s.getValue()), c.text);
        EXPECT_EQ (s.findColour (juce::Slider::textBoxBackgroundColourId),
                   juce::Colour (c.textBoxBackground));
        EXPECT_NEAR (s.proportionOfLengthToValue (0.5), c.valueAtHalfTravel, 1.0e-9);
    }
}

TEST_F (DetectorPanel, StartsAtTheParametersCurrentValues)
{
    setFromHost (*parameters.threshold, -30.0f);
    setFromHost (*parameters.sensitivity, 0.25f);
    setFromHost (*parameters.movingAverage, 64.0f);

    const DetectorComponent built{processor, parameters};
    const auto sliders = childrenOfType<juce::Slider> (built);

    EXPECT_NEAR (sliders.at (threshold)->getValue(), -30.0, 1.0e-5);
    EXPECT_DOUBLE_EQ (sliders.at (sensitivity)->getValue(), 0.25);
    EXPECT_DOUBLE_EQ (sliders.at (movingAverage)->getValue(), 64.0);
    EXPECT_TRUE (host.changes.empty());
}

TEST_F (DetectorPanel, FollowsTheHostAtEachTickWithoutWritingBack)
{
    EXPECT_TRUE (panel.isTimerRunning());
    EXPECT_EQ (panel.getTimerInterval(), 100);

    // The knob shows the threshold at its own 0.01 steps, the moving average rounded to a whole
    // number; the parameters keep what the host wrote.
    knob (threshold, *parameters.threshold).expectFollowsHost (-12.345f, -12.35);
    knob (sensitivity, *parameters.sensitivity).expectFollowsHost (0.37f, 0.37);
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

    ASSERT_GT (thresholdSlider.getValue(), -96.0);
    EXPECT_FLOAT_EQ (plainValueOf (*parameters.threshold),
                     static_cast<float> (thresholdSlider.getValue()));
    EXPECT_EQ (host.changes.size(), 1u);
    EXPECT_EQ (host.gestures, 0);
}

TEST_F (DetectorPanel, DoubleClickOrAltClickRestoresTheDefault)
{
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

    const Case cases[] = {
        {threshold, "-12.3", -12.3f},     {threshold, "20", 0.0f},    {sensitivity, "0.456", 0.46f},
        {movingAverage, "300.7", 301.0f}, {movingAverage, "0", 1.0f},
    };

    juce::RangedAudioParameter* boundParameters[] = {parameters.threshold, parameters.sensitivity,
                                                     parameters.movingAverage};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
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

    EXPECT_NE (defaults.findColour (juce::Label::textColourId), labelGrey);
    EXPECT_NE (defaults.findColour (juce::DrawableButton::backgroundOnColourId), toggledOn);

    const auto image = PanelRendering::render (panel);

    EXPECT_EQ (defaults.findColour (juce::Label::textColourId), labelGrey);
    EXPECT_EQ (defaults.findColour (juce::DrawableButton::backgroundOnColourId), toggledOn);

    // "Arial" where it is installed; elsewhere the framework's own typeface, which has a face.
    const bool hasArial = juce::Font::findAllTypefaceNames().contains ("Arial");
    EXPECT_EQ (typefaceOfDefaultFont(), hasArial ? juce::String ("Arial") : frameworkTypeface);

    // Any other label without a colour of its own, in another editor too, draws in the grey.
    EXPECT_EQ (juce::Label().findColour (juce::Label::textColourId), labelGrey);

    for (auto* label : childrenOfType<juce::Label> (panel))
        EXPECT_TRUE (drawsInside (image, label->getBounds())) << label->getText();

    // A faint separator along the right edge over the middle half of the height.
    const auto background = PanelRendering::editorBackground;
    EXPECT_GT (image.getPixelAt (183, 34).getBrightness(), background.getBrightness());
    EXPECT_GT (image.getPixelAt (183, 101).getBrightness(), background.getBrightness());
    EXPECT_EQ (image.getPixelAt (183, 33), background);
    EXPECT_EQ (image.getPixelAt (183, 102), background);
    EXPECT_EQ (image.getPixelAt (182, 68), background);
}

TEST_F (DetectorPanel, GoesWithItsTimerStoppedAndItsKnobsReleasedBeforeThey)
{
    struct DeletionWatch : juce::ComponentListener
    {
        void componentBeingDeleted (juce::Component& component) override
        {
            ++deleted;
            timerStoppedFirst &= !timer->isTimerRunning();
            lookReleasedFirst &=
                dynamic_cast<CustomSliderUI*> (&component.getLookAndFeel()) == nullptr;
        }

        juce::Timer* timer = nullptr;
        int deleted = 0;
        bool timerStoppedFirst = true;
        bool lookReleasedFirst = true;
    };

    DeletionWatch watch;
    auto doomed = std::make_unique<DetectorComponent> (processor, parameters);
    watch.timer = doomed.get();
    ASSERT_TRUE (doomed->isTimerRunning());

    for (auto* s : childrenOfType<juce::Slider> (*doomed))
        s->addComponentListener (&watch);

    doomed.reset();

    EXPECT_EQ (watch.deleted, 3);
    EXPECT_TRUE (watch.timerStoppedFirst);
    EXPECT_TRUE (watch.lookReleasedFirst);
}
