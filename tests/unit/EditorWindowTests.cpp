/*
 * Checks the editor window as a whole. It confirms that the processor's editor has the expected
 * class and a fixed size, with four panels side by side and a tooltip window above them. It
 * confirms that the background colour shows in gaps no panel paints. It also confirms that
 * destroying and rebuilding the editor leaves parameter values as they were. Each test gets a
 * fresh look and feel, processor and editor from the fixture.
 */
#include <gtest/gtest.h>

#include "editor/DetectorComponent.h"
#include "editor/FilterComponent.h"
#include "editor/InformationComponent.h"
#include "editor/MixerComponent.h"
#include "editor/ZorvelAudioProcessorEditor.h"
#include "support/EditorTesting.h"

using namespace EditorTesting;

namespace
{
constexpr int editorWidth = 736;
constexpr int editorHeight = 136;
constexpr int panelWidth = 184;
const juce::Colour background{0xff272727};

class EditorWindow : public ::testing::Test
{
protected:
    FreshDefaultLookAndFeel lookAndFeel;
    ZorvelAudioProcessor processor;
    // Declared after the processor so the processor exists when createEditor is called on it.
    // Members are destroyed in reverse order, so the editor goes before the processor it belongs
    // to.
    std::unique_ptr<juce::AudioProcessorEditor> editor{processor.createEditor()};
};
} // namespace

TEST_F (EditorWindow, IsAFixedWindowOfFourPanelsUnderItsTooltipWindow)
{
    ASSERT_NE (dynamic_cast<ZorvelAudioProcessorEditor*> (editor.get()), nullptr);
    EXPECT_EQ (editor->getWidth(), editorWidth);
    EXPECT_EQ (editor->getHeight(), editorHeight);
    EXPECT_FALSE (editor->isResizable());

    // The tooltip window was the first child added, and being always on top it stays above
    // the panels added after it.
    ASSERT_EQ (editor->getNumChildComponents(), 5);
    auto* tooltipWindow = dynamic_cast<juce::TooltipWindow*> (editor->getChildComponent (4));
    ASSERT_NE (tooltipWindow, nullptr);
    EXPECT_TRUE (tooltipWindow->isAlwaysOnTop());
    EXPECT_FALSE (tooltipWindow->isVisible());

    // Each entry pairs a child with whether it has the class expected in that column. A wrong
    // child then fails with its column number in the loop below, rather than dereferencing a null
    // cast.
    const std::pair<juce::Component*, bool> panels[] = {
        {editor->getChildComponent (0),
         dynamic_cast<DetectorComponent*> (editor->getChildComponent (0)) != nullptr},
        {editor->getChildComponent (1),
         dynamic_cast<FilterComponent*> (editor->getChildComponent (1)) != nullptr},
        {editor->getChildComponent (2),
         dynamic_cast<MixerComponent*> (editor->getChildComponent (2)) != nullptr},
        {editor->getChildComponent (3),
         dynamic_cast<InformationComponent*> (editor->getChildComponent (3)) != nullptr},
    };

    // Column c must span x from c * 184 to (c + 1) * 184 at full height. For example, column 3
    // runs from 552 to 736, the editor's width, so the four panels tile the window exactly.
    for (int column = 0; column < 4; ++column)
    {
        const auto& [panel, isExpectedType] = panels[column];
        EXPECT_TRUE (isExpectedType) << column;
        EXPECT_TRUE (panel->isVisible());
        EXPECT_EQ (panel->getBounds(),
                   juce::Rectangle<int> (column * panelWidth, 0, panelWidth, editorHeight));
    }
}

TEST_F (EditorWindow, BackgroundShowsWhereNoPanelDraws)
{
    // Renders the whole editor to an image so that single pixels can be compared with the
    // background colour.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());

    // Left of the information panel's right-aligned column, and between its controls.
    for (const auto& point :
         {juce::Point<int>{3 * panelWidth + 20, 20}, juce::Point<int>{3 * panelWidth + 100, 120},
          juce::Point<int>{10, 130}})
        EXPECT_EQ (image.getPixelAt (point.x, point.y), background) << point.toString();
}

TEST_F (EditorWindow, ClosingAndReopeningLeavesTheParametersAsTheyWere)
{
    *processor.mixerParameters.level = -6.0f;
    // The first editor is destroyed before a new one is asked for. createEditorIfNeeded then
    // builds a fresh one, which must register as the processor's active editor.
    editor.reset();
    editor.reset (processor.createEditorIfNeeded());

    EXPECT_FLOAT_EQ (processor.mixerParameters.level->get(), -6.0f);
    EXPECT_EQ (processor.getActiveEditor(), editor.get());
}
