/*
 * Tests the information panel: its two right-aligned labels, its Init text button and its About
 * drawable button. Init is pressed through triggerClick and the message loop. The results are
 * checked against parameter values, the count and order of parameter notifications, and the
 * program-change notifications kept by HostRecorder. The About test looks for an alert window
 * among the desktop's top-level components, so it needs a display to open one.
 */
#include <gtest/gtest.h>

#include "editor/InformationComponent.h"
#include "support/EditorTesting.h"

using namespace EditorTesting;

namespace
{
constexpr int cutoffIndex = 5;

class InformationPanel : public ::testing::Test
{
protected:
    InformationPanel() { panel.setBounds (0, 0, panelWidth, panelHeight); }

    juce::TextButton& initButton() { return *childrenOfType<juce::TextButton> (panel).at (0); }
    juce::DrawableButton& aboutButton()
    {
        return *childrenOfType<juce::DrawableButton> (panel).at (0);
    }

    // triggerClick delivers the click through the message queue, so the flag set by onClick shows
    // when the click has been handled. onClick is cleared afterwards so the lambda, which refers
    // to a local flag, is not left on the button.
    void click (juce::Button& button)
    {
        bool clicked = false;
        const auto watch = [&]
        {
            clicked = true;
        };
        button.onClick = watch;
        button.triggerClick();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return clicked; }));
        button.onClick = nullptr;
    }

    // Scans the desktop's top-level components and returns the first alert window, or null when
    // none is open.
    static juce::AlertWindow* openAlertWindow()
    {
        auto& desktop = juce::Desktop::getInstance();

        for (int index = 0; index < desktop.getNumComponents(); ++index)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (index)))
                return alert;

        return nullptr;
    }

    static constexpr int panelWidth = 184;
    static constexpr int panelHeight = 136;

    FreshDefaultLookAndFeel lookAndFeel;
    ZorvelAudioProcessor processor;
    // The panel gets all three parameter groups, since Init resets values across detector, filter
    // and mixer.
    InformationComponent panel{processor, processor.detectorParameters, processor.filterParameters,
                               processor.mixerParameters};
    HostRecorder host{processor};
};
} // namespace

TEST_F (InformationPanel, ShowsItsTextsAndTooltipsRightAligned)
{
    const auto labels = childrenOfType<juce::Label> (panel);
    ASSERT_EQ (labels.size(), 2u);

    EXPECT_EQ (labels[0]->getText(), "Convert Input Signal to Noise");
    EXPECT_EQ (labels[1]->getText(), "Zorvel");

    for (auto* label : labels)
    {
        EXPECT_EQ (label->getJustificationType(), juce::Justification::centredRight);
        // Both labels end 8 pixels short of the right edge: 184 - 8 = 176.
        EXPECT_EQ (label->getRight(), panelWidth - 8);
    }

    EXPECT_EQ (initButton().getButtonText(), ">> Init");
    EXPECT_EQ (initButton().getTooltip(), "Restore state to factory default.");
    EXPECT_EQ (aboutButton().getTooltip(), "About Zorvel ...");
    EXPECT_EQ (initButton().findColour (juce::TextButton::buttonColourId),
               juce::Colour (0x01000100));
}

TEST_F (InformationPanel, InitAtTheDefaultsNotifiesNoParameterButStillRefreshesTheHost)
{
    // A fresh processor is already at its defaults, so Init changes no parameter. The host is
    // still told once that the program changed.
    click (initButton());

    EXPECT_TRUE (host.changes.empty());
    EXPECT_EQ (host.programChanges, 1);
}

TEST_F (InformationPanel, InitRestoresEightFactoryValuesAndKeepsTheMovingAverage)
{
    *processor.detectorParameters.threshold = -40.0f;
    *processor.detectorParameters.sensitivity = 0.2f;
    *processor.detectorParameters.movingAverage = 64;
    *processor.filterParameters.power = false;
    *processor.filterParameters.type = 1;
    *processor.filterParameters.cutoff = 500.0f;
    *processor.mixerParameters.pan = 0.5f;
    *processor.mixerParameters.mix = 0.3f;
    *processor.mixerParameters.level = -10.0f;
    // Drops the notifications from the writes above, so only those caused by Init are counted.
    host.clear();

    click (initButton());

    EXPECT_FLOAT_EQ (processor.detectorParameters.threshold->get(), -96.0f);
    EXPECT_FLOAT_EQ (processor.detectorParameters.sensitivity->get(), 1.0f);
    EXPECT_EQ (processor.detectorParameters.movingAverage->get(), 64);
    EXPECT_TRUE (processor.filterParameters.power->get());
    EXPECT_EQ (processor.filterParameters.type->getIndex(), 0);
    EXPECT_FLOAT_EQ (processor.filterParameters.cutoff->get(), 20000.0f);
    EXPECT_FLOAT_EQ (processor.mixerParameters.pan->get(), 0.0f);
    EXPECT_FLOAT_EQ (processor.mixerParameters.mix->get(), 1.0f);
    EXPECT_FLOAT_EQ (processor.mixerParameters.level->get(), 0.0f);

    ASSERT_EQ (host.changes.size(), 8u);
    // Index 2 is missing, matching the one parameter Init leaves as it was; the other eight come
    // in index order.
    const int expectedOrder[] = {0, 1, 3, 4, 5, 6, 7, 8};

    for (size_t index = 0; index < host.changes.size(); ++index)
        EXPECT_EQ (host.changes[index].index, expectedOrder[index]);

    // Init writes without begin or end gestures, then sends a single program-change notification.
    EXPECT_EQ (host.gestures, 0);
    EXPECT_EQ (host.programChanges, 1);
}

TEST_F (InformationPanel, InitNotifiesOnlyWhatDiffers)
{
    *processor.filterParameters.cutoff = 1000.0f;
    host.clear();

    click (initButton());

    // Only cutoff differed from its default, so it is the only parameter notified.
    ASSERT_EQ (host.changes.size(), 1u);
    EXPECT_EQ (host.changes[0].index, cutoffIndex);
}

// The about box is a window of its own on the shared X display.
using InformationPanelOnScreen = InformationPanel;

TEST_F (InformationPanelOnScreen, AboutBoxOpensWithoutBlockingAndItsButtonClosesIt)
{
    // No alert may be open beforehand, so the one found later can only come from this click.
    ASSERT_EQ (openAlertWindow(), nullptr);

    // triggerClick returns at once, and the box appears later through the message loop, which
    // shows that opening it does not block.
    aboutButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([] { return openAlertWindow() != nullptr; }));

    auto* alert = openAlertWindow();
    EXPECT_EQ (alert->getName(), "Zorvel 0.9.1");
    EXPECT_EQ (alert->getAlertType(), juce::MessageBoxIconType::NoIcon);
    ASSERT_EQ (alert->getNumButtons(), 1);

    const auto buttons = childrenOfType<juce::TextButton> (*alert);
    ASSERT_EQ (buttons.size(), 1u);
    EXPECT_EQ (buttons[0]->getButtonText(), "Close");
    // The About button stays toggled on while its box is open, and opening the box writes no
    // parameter.
    EXPECT_TRUE (aboutButton().getToggleState());
    EXPECT_TRUE (host.changes.empty());

    buttons[0]->triggerClick();
    // Closing also goes through the message loop, so the test waits until the window has left the
    // desktop.
    EXPECT_TRUE (pumpMessagesUntil ([] { return openAlertWindow() == nullptr; }));
}
