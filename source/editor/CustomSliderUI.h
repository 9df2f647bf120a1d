#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The look of the panels' rotary knobs: a flat ring filling the slider's whole box, with a track,
    a value arc and a dot at the value, and a value box in a small font. Everything else is the
    fourth-generation look-and-feel. It keeps no colours of its own: the knob draws in the
    slider's colours, so each panel decides its palette. */
class CustomSliderUI : public juce::LookAndFeel_V4
{
public:
    //==============================================================================
    void drawTextEditorOutline (juce::Graphics& g, int width, int height,
                                juce::TextEditor& textEditor) override;

    //==============================================================================
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider& slider) override;
    juce::Label* createSliderTextBox (juce::Slider& slider) override;

private:
    // The base is already non-copyable; declaring that again would cost the implicit
    // default constructor.
    JUCE_LEAK_DETECTOR (CustomSliderUI)
};
