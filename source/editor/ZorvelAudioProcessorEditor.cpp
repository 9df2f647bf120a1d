/*
 * Builds the fixed four-column window. The constructor hands each panel the processor's own
 * parameter groups, fixes the size and adds the panels as children. resized() then places them in
 * equal columns, whatever size the editor is given.
 */
#include "ZorvelAudioProcessorEditor.h"

#include "../processor/ZorvelAudioProcessor.h"

namespace
{
constexpr int editorWidth = 736;
constexpr int editorHeight = 136;
constexpr int panelWidth = 184;
const juce::Colour backgroundColour{0xff272727};
} // namespace

ZorvelAudioProcessorEditor::ZorvelAudioProcessorEditor (ZorvelAudioProcessor& owner)
    : AudioProcessorEditor (owner)
    , audioProcessor (owner)
    , detectorComponent (owner, owner.detectorParameters)
    , filterComponent (owner, owner.filterParameters)
    , mixerComponent (owner.mixerParameters)
    , informationComponent (owner, owner.detectorParameters, owner.filterParameters,
                            owner.mixerParameters)
{
    // The four panel columns fill this width exactly: 4 × 184 = 736.
    setSize (editorWidth, editorHeight);

    // The panels are added in column order: detector, filter, mixer, information.
    for (auto* panel : std::initializer_list<juce::Component*>{
             &detectorComponent, &filterComponent, &mixerComponent, &informationComponent})
        addAndMakeVisible (*panel);
}

ZorvelAudioProcessorEditor::~ZorvelAudioProcessorEditor() = default;

//==============================================================================
void ZorvelAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void ZorvelAudioProcessorEditor::resized()
{
    // Fixed columns, whatever size the editor is given.
    auto column = [] (int index)
    {
        // For example, index 3 gives x = 552 and width 184, so the last column ends at 736, the
        // editor's width.
        return juce::Rectangle<int> (index * panelWidth, 0, panelWidth, editorHeight);
    };

    detectorComponent.setBounds (column (0));
    filterComponent.setBounds (column (1));
    mixerComponent.setBounds (column (2));
    informationComponent.setBounds (column (3));
}
