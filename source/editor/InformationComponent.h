/*
 * Declares the information panel, which holds references to the processor and to all three
 * parameter groups so that one panel can reach every parameter. Like the mixer panel, it listens
 * to sliders, combo boxes and buttons and polls on a timer. Its private helpers set up the init
 * button, the labels and the about button, show the about box and restore the factory values.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "../processor/ZorvelAudioProcessor.h"

/** The right-most panel: tagline, product name, the ">> Init" button that restores the factory
    values and the button that opens the about box. */
class InformationComponent : public juce::Component,
                             public juce::Slider::Listener,
                             public juce::ComboBox::Listener,
                             public juce::Button::Listener,
                             public juce::Timer
{
public:
    InformationComponent (ZorvelAudioProcessor& processor, DetectorParameters& detectorParameters,
                          FilterParameters& filterParameters, MixerParameters& mixerParameters);
    ~InformationComponent() override;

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
    void setUpInitButton();
    void setUpLabels();
    void setUpAboutButton();
    void showAboutBox();
    void restoreFactoryValues();

    // These are references, not owned copies, so the processor and its groups must outlive the
    // panel. The editor passes in the processor's own groups, which meets this.
    ZorvelAudioProcessor& audioProcessor;
    DetectorParameters& detectorParameters;
    FilterParameters& filterParameters;
    MixerParameters& mixerParameters;

    juce::Label descriptionLabel;
    juce::Label nameLabel;
    juce::TextButton initButton;
    // The drawable button is built with an empty name, and its images are scaled to fit the
    // button.
    juce::DrawableButton aboutButton{{}, juce::DrawableButton::ImageFitted};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InformationComponent)
};
