#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "CustomSliderUI.h"

class ZorvelAudioProcessor;
class FilterParameters;

/** The noise filter's section: power and type as image toggles, the cutoff as a knob. */
class FilterComponent : public juce::Component,
                        public juce::Slider::Listener,
                        public juce::ComboBox::Listener,
                        public juce::Button::Listener,
                        public juce::Timer
{
public:
    FilterComponent (ZorvelAudioProcessor& processor, FilterParameters& parameters);
    ~FilterComponent() override;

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
    void setUpToggle (juce::DrawableButton& button, const juce::Drawable& offImage,
                      const juce::Drawable& onImage, const juce::String& tooltip);

    [[maybe_unused]] ZorvelAudioProcessor& audioProcessor; // held while the view lives, not read
    FilterParameters& filterParameters;

    juce::Label titleLabel;
    juce::Label cutoffLabel;

    // Both buttons start off: they take the parameters' states at the first poll.
    juce::DrawableButton powerButton{{}, juce::DrawableButton::ImageFitted};
    juce::DrawableButton typeButton{{}, juce::DrawableButton::ImageFitted};

    // Declared before the slider: it must exist before the slider is set up and outlive it.
    CustomSliderUI customSliderUI;

    juce::Slider cutoffSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterComponent)
};
