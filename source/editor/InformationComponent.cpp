/*
 * Builds the information panel: an Init button that writes factory values into the detector,
 * filter and mixer parameters, a description label and a name label, and an about button that
 * opens an asynchronous message box. None of its controls are bound to parameters, so the timer it
 * starts does no work; the detector and filter panels' own timers carry Init's new values to their
 * controls. Its paint only rewrites the shared look-and-feel settings.
 */
#include "InformationComponent.h"

#include "BinaryData.h"
#include "CommonPanel.h"
#include "ParameterBinding.h"

namespace
{
const juce::Colour initButtonBody{0x01000100}; // all but transparent, yet not fully so
const juce::Colour initButtonText{0xff9f9f9f};
const juce::Colour aboutIconAtRest{0xff9f9f9f};
const juce::Colour aboutIconUnderPointer = juce::Colours::white.withAlpha (1.0f);

constexpr float descriptionFontHeight = 12.0f;
constexpr float nameFontHeight = 18.0f;

// Init sits where a third column would be, at the same x (120) and width (56) as the other panels'
// third knob.
const juce::Rectangle<int> initButtonBounds{120, 44, 56, 18};
const juce::Rectangle<int> descriptionBounds{8, 70, 168, 16};
const juce::Rectangle<int> nameBounds{64, 86, 112, 24};
const juce::Rectangle<int> aboutButtonBounds{158, 110, 18, 18};

// The address that ends the credit line; a reserved example domain, not a real site.
const juce::String makerAddress{"https://hollinvar.example.com"};

// The factory values that Init restores. The moving-average length is left as it is.
constexpr float factoryThreshold = -96.0f;
constexpr float factorySensitivity = 1.0f;
constexpr bool factoryPower = true;
constexpr int factoryType = 0; // "LP 6dB"
constexpr float factoryCutoff = 20000.0f;
constexpr float factoryPan = 0.0f;
constexpr float factoryMix = 1.0f;
constexpr float factoryLevel = 0.0f;

} // namespace

// The three parameter groups are held by reference and must outlive the panel, because
// restoreFactoryValues writes through all of them.
InformationComponent::InformationComponent (ZorvelAudioProcessor& processor,
                                            DetectorParameters& detectorParametersToUse,
                                            FilterParameters& filterParametersToUse,
                                            MixerParameters& mixerParametersToUse)
    : audioProcessor (processor)
    , detectorParameters (detectorParametersToUse)
    , filterParameters (filterParametersToUse)
    , mixerParameters (mixerParametersToUse)
{
    setUpInitButton();
    setUpLabels();
    setUpAboutButton();

    // Every control is in place before the timer starts.
    startTimer (CommonPanel::pollIntervalMs);
}

InformationComponent::~InformationComponent()
{
    // The timer is stopped before the members are destroyed, so no tick runs during teardown.
    stopTimer();
}

//==============================================================================
void InformationComponent::setUpInitButton()
{
    initButton.setButtonText (">> Init");
    initButton.setColour (juce::TextButton::buttonColourId, initButtonBody);
    initButton.setColour (juce::TextButton::textColourOffId, initButtonText);
    // A plain push button: each click performs Init, and the button keeps no on/off state.
    initButton.setClickingTogglesState (false);
    initButton.setTooltip ("Restore state to factory default.");
    initButton.addListener (this);
    addAndMakeVisible (initButton);
}

void InformationComponent::setUpLabels()
{
    descriptionLabel.setText ("Convert Input Signal to Noise", juce::dontSendNotification);
    descriptionLabel.setFont (juce::Font (descriptionFontHeight));

    nameLabel.setText ("Zorvel", juce::dontSendNotification);
    nameLabel.setFont (juce::Font (nameFontHeight));

    // Right-aligned text makes both lines end at x = 176, the right edge of both the description
    // bounds and the name bounds.
    for (auto* label : {&descriptionLabel, &nameLabel})
    {
        label->setJustificationType (juce::Justification::centredRight);
        addAndMakeVisible (*label);
    }
}

void InformationComponent::setUpAboutButton()
{
    // Two tints of the same icon: white while the pointer is over the button, grey otherwise.
    const auto underPointer = CommonPanel::createIcon (
        BinaryData::information_png, BinaryData::information_pngSize, aboutIconUnderPointer);
    const auto atRest = CommonPanel::createIcon (BinaryData::information_png,
                                                 BinaryData::information_pngSize, aboutIconAtRest);

    // The first image is the normal one and the second the one shown under the pointer; the button
    // keeps copies of both, so the local pointers may free them when this function ends.
    aboutButton.setImages (atRest.get(), underPointer.get());
    aboutButton.setClickingTogglesState (true);
    aboutButton.setTooltip ("About Zorvel ...");
    aboutButton.addListener (this);
    addAndMakeVisible (aboutButton);
}

//==============================================================================
void InformationComponent::paint (juce::Graphics&)
{
    // No background of its own: the editor's shows through.
    CommonPanel::applyLookAndFeelSettings (*this);
}

// Every child gets fixed bounds, whatever the panel's size.
void InformationComponent::resized()
{
    initButton.setBounds (initButtonBounds);
    descriptionLabel.setBounds (descriptionBounds);
    nameLabel.setBounds (nameBounds);
    aboutButton.setBounds (aboutButtonBounds);
}

//==============================================================================
void InformationComponent::sliderValueChanged (juce::Slider*) {}

void InformationComponent::comboBoxChanged (juce::ComboBox*) {}

// A click comes from only one button, so at most one of these two actions runs.
void InformationComponent::buttonClicked (juce::Button* button)
{
    if (button == &aboutButton)
        showAboutBox();

    if (button == &initButton)
        restoreFactoryValues();
}

void InformationComponent::timerCallback() {}

//==============================================================================
void InformationComponent::showAboutBox()
{
    // Returns at once; with no callback and no associated component, nothing has to happen when
    // the box is closed.
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, "Zorvel 0.9.1",
                                            "Designed and developed by Hollinvar - Tessaly. " +
                                                makerAddress,
                                            "Close", nullptr, nullptr);
}

// The float parameters go through ParameterBinding::assign, while power and type are set by direct
// assignment on the parameter objects; the moving-average length is not touched.
void InformationComponent::restoreFactoryValues()
{
    ParameterBinding::assign (*detectorParameters.threshold, factoryThreshold);
    ParameterBinding::assign (*detectorParameters.sensitivity, factorySensitivity);
    *filterParameters.power = factoryPower;
    *filterParameters.type = factoryType;
    ParameterBinding::assign (*filterParameters.cutoff, factoryCutoff);
    ParameterBinding::assign (*mixerParameters.pan, factoryPan);
    ParameterBinding::assign (*mixerParameters.mix, factoryMix);
    ParameterBinding::assign (*mixerParameters.level, factoryLevel);

    // After every value is written, program 0 is given an empty name.
    audioProcessor.changeProgramName (0, {});
}
