/*
 * Declares the detector panel, a component that listens to its own knobs and is its own timer, so
 * a single object both receives the user's edits and polls the parameters. It holds references to
 * the processor and to the detector's parameters, and both must outlive it.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "CustomSliderUI.h"

// Forward declarations are enough here because the header holds only references to these types.
class ZorvelAudioProcessor;
class DetectorParameters;

/** The detector section: threshold, sensitivity and moving-average length as three knobs. */
class DetectorComponent : public juce::Component,
                          public juce::Slider::Listener,
                          public juce::ComboBox::Listener,
                          public juce::Button::Listener,
                          public juce::Timer
{
public:
    // The constructor dereferences the threshold, sensitivity and moving-average pointers straight
    // away, so they must be set before the panel is built.
    DetectorComponent (ZorvelAudioProcessor& processor, DetectorParameters& parameters);
    ~DetectorComponent() override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

    //==============================================================================
    void sliderValueChanged (juce::Slider* slider) override;

    //==============================================================================
    void comboBoxChanged (juce::ComboBox* comboBox) override;

    //==============================================================================
    void buttonClicked (juce::Button* button) override;

    //==============================================================================
    void timerCallback() override;

private:
    [[maybe_unused]] ZorvelAudioProcessor& audioProcessor; // held while the view lives, not read
    // Read on every slider change and on every timer tick.
    DetectorParameters& detectorParameters;

    // The panel's title and the captions above the three knobs.
    juce::Label titleLabel;
    juce::Label thresholdLabel;
    juce::Label sensitivityLabel;
    juce::Label movingAverageLabel;

    // Declared before the sliders: it must exist before they are set up and outlive them.
    CustomSliderUI customSliderUI;

    // The constructor gives these sliders customSliderUI as their look, and the destructor clears
    // it again.
    juce::Slider thresholdSlider;
    juce::Slider sensitivitySlider;
    juce::Slider movingAverageSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DetectorComponent)
};
