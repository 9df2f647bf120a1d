#include "ZorvelAudioProcessorEditor.h"

#include "../processor/ZorvelAudioProcessor.h"

namespace
{
constexpr int editorWidth = 736;
constexpr int editorHeight = 136;
const juce::Colour backgroundColour{0xff272727};
} // namespace

ZorvelAudioProcessorEditor::ZorvelAudioProcessorEditor (ZorvelAudioProcessor& processor)
    : AudioProcessorEditor (processor)
    , audioProcessor (processor)
{
    setSize (editorWidth, editorHeight);
}

ZorvelAudioProcessorEditor::~ZorvelAudioProcessorEditor() = default;

void ZorvelAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void ZorvelAudioProcessorEditor::resized() {}
