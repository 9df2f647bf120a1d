#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "CustomSliderUI.h"

class MixerParameters;

/** The output section: pan, dry/wet mix and output level as three knobs. It needs only its
    parameter group, and has no combo-box listener base. */
class MixerComponent : public juce::Component,
                       public juce::Slider::Listener,
                       public juce::Button::Listener,
                       public juce::Timer
{
public:
    explicit MixerComponent (MixerParameters& parameters);
    ~MixerComponent() override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

    //==============================================================================
    void sliderValueChanged (juce::Slider* slider) override;

    //==============================================================================
    void buttonClicked (juce::Button* button) override;

    //==============================================================================
    void timerCallback() override;

private:
    MixerParameters& mixerParameters;

    juce::Label titleLabel;
    juce::Label panLabel;
    juce::Label mixLabel;
    juce::Label levelLabel;

    // Declared before the sliders: it must exist before they are set up and outlive them.
    CustomSliderUI customSliderUI;

    juce::Slider panSlider;
    juce::Slider mixSlider;
    juce::Slider levelSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerComponent)
};
