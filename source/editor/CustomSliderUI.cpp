#include "CustomSliderUI.h"

namespace
{
constexpr float valueBoxFontHeight = 10.5f;

// The ring's line grows with the knob (12 % of its smaller side) until it reaches 8 pixels.
constexpr float lineWidthProportion = 0.12f;
constexpr float maximumLineWidth = 8.0f;

constexpr int focusedOutlineThickness = 2;

/** Where the knob's ring lies inside the box the slider hands over. */
struct KnobGeometry
{
    KnobGeometry (int x, int y, int width, int height)
    {
        // A box that arrives with a negative side is drawn as an empty one, not turned inside out.
        const auto w = static_cast<float> (juce::jmax (0, width));
        const auto h = static_cast<float> (juce::jmax (0, height));
        const auto size = juce::jmin (w, h);

        lineWidth = juce::jmin (size * lineWidthProportion, maximumLineWidth);
        arcRadius = (size - lineWidth) * 0.5f;
        centre = {static_cast<float> (x) + w * 0.5f, static_cast<float> (y) + h * 0.5f};
    }

    juce::Path arc (float fromAngle, float toAngle) const
    {
        juce::Path path;
        path.addCentredArc (centre.x, centre.y, arcRadius, arcRadius, 0.0f, fromAngle, toAngle,
                            true);
        return path;
    }

    juce::PathStrokeType stroke() const
    {
        return {lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded};
    }

    /** The dot sits on the middle line of the ring and is twice as wide as the ring. */
    juce::Rectangle<float> thumbArea (float angle) const
    {
        // Angles run clockwise from straight up; cos and sin count from the x axis.
        const auto a = angle - juce::MathConstants<float>::halfPi;
        const juce::Point<float> thumb{centre.x + arcRadius * std::cos (a),
                                       centre.y + arcRadius * std::sin (a)};
        return {thumb.x - lineWidth, thumb.y - lineWidth, 2.0f * lineWidth, 2.0f * lineWidth};
    }

    float lineWidth;
    float arcRadius;
    juce::Point<float> centre;
};
} // namespace

//==============================================================================
void CustomSliderUI::drawTextEditorOutline (juce::Graphics& g, int width, int height,
                                            juce::TextEditor& textEditor)
{
    if (dynamic_cast<juce::AlertWindow*> (textEditor.getParentComponent()) != nullptr ||
        !textEditor.isEnabled())
        return;

    if (textEditor.hasKeyboardFocus (true) && !textEditor.isReadOnly())
    {
        g.setColour (textEditor.findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRect (0, 0, width, height, focusedOutlineThickness);
    }
    else
    {
        g.setColour (textEditor.findColour (juce::TextEditor::outlineColourId));
        g.drawRect (0, 0, width, height);
    }
}

//==============================================================================
void CustomSliderUI::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                       float sliderPosProportional, float rotaryStartAngle,
                                       float rotaryEndAngle, juce::Slider& slider)
{
    const auto outline = slider.findColour (juce::Slider::rotarySliderOutlineColourId);
    const auto fill = slider.findColour (juce::Slider::rotarySliderFillColourId);

    const KnobGeometry knob{x, y, width, height};

    g.setColour (outline);
    g.strokePath (knob.arc (rotaryStartAngle, rotaryEndAngle), knob.stroke());

    const auto valueAngle =
        rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    if (slider.isEnabled())
    {
        g.setColour (fill);
        g.strokePath (knob.arc (rotaryStartAngle, valueAngle), knob.stroke());
    }

    g.setColour (slider.findColour (juce::Slider::thumbColourId));
    g.fillEllipse (knob.thumbArea (valueAngle));
}

juce::Label* CustomSliderUI::createSliderTextBox (juce::Slider& slider)
{
    // The fourth generation's value box (which already applies its grey-scheme rule for bar
    // sliders), only with a smaller font.
    auto* label = LookAndFeel_V4::createSliderTextBox (slider);
    label->setFont (juce::Font (valueBoxFontHeight));
    return label;
}
