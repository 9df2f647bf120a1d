/*
 * Tests the filter panel on its own, finding its power and type buttons and its cutoff slider by
 * their order among the panel's children. A HostRecorder attached to the processor catches every
 * parameter change and gesture reported to the host. The buttons take the parameters' states only
 * when the panel's timer callback runs, which some tests call directly. Host-side values are set
 * with setFromHost, so that any notification recorded afterwards can only come from the panel
 * writing back. Clicks go through mouseDown and mouseUp so the button's own toggle and listener
 * path runs.
 */
#include <gtest/gtest.h>

#include "editor/FilterComponent.h"
#include "support/EditorTesting.h"

using namespace EditorTesting;

namespace
{
// Parameter indices as the host recorder reports them for power, type and cutoff.
constexpr int powerIndex = 3;
constexpr int typeIndex = 4;
constexpr int cutoffIndex = 5;

class FilterPanel : public ::testing::Test
{
protected:
    FilterPanel() { panel.setBounds (0, 0, 184, 136); }

    juce::DrawableButton& powerButton()
    {
        // The first DrawableButton child is the power button and the second is the type button.
        return *childrenOfType<juce::DrawableButton> (panel).at (0);
    }
    juce::DrawableButton& typeButton()
    {
        return *childrenOfType<juce::DrawableButton> (panel).at (1);
    }
    juce::Slider& cutoffSlider() { return *childrenOfType<juce::Slider> (panel).at (0); }

    /** A click as the button handles it: its toggle flips, then its listeners hear of it. */
    static void click (juce::Button& button)
    {
        const auto event = mouseEventOn (button, {}, 1);
        // Called through Component, whose mouse handlers are public; virtual dispatch still runs
        // the button's own handlers.
        auto& component = static_cast<juce::Component&> (button);
        component.mouseDown (event);
        component.mouseUp (event);
    }

    FreshDefaultLookAndFeel lookAndFeel;
    ZorvelAudioProcessor processor;
    FilterParameters& parameters{processor.filterParameters};
    FilterComponent panel{processor, parameters};
    // Attached after the panel is built, so nothing the panel does while being constructed is
    // recorded.
    HostRecorder host{processor};
};
} // namespace

TEST_F (FilterPanel, ButtonsTakeTheParametersStatesAtTheFirstTick)
{
    setFromHost (*parameters.type, 1.0f);

    // Before the first tick the controls show their construction values, whatever the parameters
    // hold. The tick then brings power (on by default) and type (set to 1 above) into the buttons
    // without notifying the host.
    EXPECT_FALSE (powerButton().getToggleState());
    EXPECT_FALSE (typeButton().getToggleState());
    EXPECT_DOUBLE_EQ (cutoffSlider().getValue(), 20000.0);

    panel.timerCallback();

    EXPECT_TRUE (powerButton().getToggleState());
    EXPECT_TRUE (typeButton().getToggleState());
    EXPECT_TRUE (host.changes.empty());
}

TEST_F (FilterPanel, HostAutomationShowsWithinATickAndIsNotWrittenBack)
{
    panel.timerCallback();

    setFromHost (*parameters.power, 0.0f);
    setFromHost (*parameters.type, 1.0f);
    setFromHost (*parameters.cutoff, 440.0f);

    // No tick is called by hand here, so this waits for the panel's own timer to pick up the host
    // values through the message loop.
    ASSERT_TRUE (pumpMessagesUntil (
        [this] { return !powerButton().getToggleState() && typeButton().getToggleState(); }));

    EXPECT_NEAR (cutoffSlider().getValue(), 440.0, 0.01);
    EXPECT_TRUE (host.changes.empty());
}

TEST_F (FilterPanel, ClickingAButtonWritesItsNewStateOnce)
{
    panel.timerCallback();
    ASSERT_TRUE (powerButton().getToggleState());

    // Power starts on, so one click turns it off and writes normalised 0. Type goes from index 0
    // to 1, which normalises to 1.0 as the last choice.
    click (powerButton());
    EXPECT_FALSE (parameters.power->get());

    click (typeButton());
    EXPECT_EQ (parameters.type->getIndex(), 1);
    EXPECT_EQ (parameters.type->getCurrentChoiceName(), "HP 6dB");

    ASSERT_EQ (host.changes.size(), 2u);
    EXPECT_EQ (host.changes[0].index, powerIndex);
    EXPECT_EQ (host.changes[0].normalisedValue, 0.0f);
    EXPECT_EQ (host.changes[1].index, typeIndex);
    EXPECT_EQ (host.changes[1].normalisedValue, 1.0f);
    // Values are written without any begin or end gesture reported to the host.
    EXPECT_EQ (host.gestures, 0);
}

TEST_F (FilterPanel, ButtonsCarryTheirTooltipsAndTheirOwnImagesPerState)
{
    EXPECT_EQ (powerButton().getTooltip(), "When on, DSP is performed.");
    EXPECT_EQ (typeButton().getTooltip(),
               "Applies a low-pass or high-pass filter with a slope of 6 dB per octave.");

    std::vector<juce::Drawable*> offImages;

    for (auto* button : {&powerButton(), &typeButton()})
    {
        EXPECT_EQ (button->getStyle(), juce::DrawableButton::ImageFitted);
        EXPECT_TRUE (button->getClickingTogglesState());
        ASSERT_NE (button->getNormalImage(), nullptr);

        // No over or down images of their own: hovering and pressing show the state's image.
        EXPECT_EQ (button->getOverImage(), button->getNormalImage());
        EXPECT_EQ (button->getDownImage(), button->getNormalImage());
        offImages.push_back (button->getNormalImage());
    }

    // Moving type and ticking turns both buttons on, and each must then show a normal image
    // different from the off image recorded above.
    setFromHost (*parameters.type, 1.0f);
    panel.timerCallback();

    EXPECT_NE (powerButton().getNormalImage(), offImages[0]);
    EXPECT_NE (typeButton().getNormalImage(), offImages[1]);
}

TEST_F (FilterPanel, CutoffKnobPutsItsMidpointAtTheGivenFrequency)
{
    auto& slider = cutoffSlider();

    // The midpoint is the geometric mean of the range: sqrt(20 * 20000) = sqrt(400000) ≈ 632.455.
    EXPECT_NEAR (slider.proportionOfLengthToValue (0.5), 632.455, 1.0e-9);
    EXPECT_DOUBLE_EQ (slider.getMinimum(), 20.0);
    EXPECT_DOUBLE_EQ (slider.getMaximum(), 20000.0);
    EXPECT_DOUBLE_EQ (slider.getInterval(), 0.01);
    EXPECT_EQ (slider.getTextValueSuffix(), " Hz");
    EXPECT_DOUBLE_EQ (slider.getDoubleClickReturnValue(), 20000.0);

    // A synchronous notification makes the slider's listener write the parameter before this call
    // returns, giving exactly one change at the cutoff index.
    slider.setValue (1000.0, juce::sendNotificationSync);
    ASSERT_EQ (host.changes.size(), 1u);
    EXPECT_EQ (host.changes[0].index, cutoffIndex);

    // A double click returns the slider to 20000, and the parameter follows.
    doubleClick (slider);
    EXPECT_FLOAT_EQ (parameters.cutoff->get(), 20000.0f);
}
