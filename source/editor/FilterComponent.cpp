/*
 * Builds the filter panel: a title, image toggles for power and filter type, and a cutoff knob
 * whose caption sits over the middle column. Button clicks and knob moves are written to the
 * matching parameter. A 100 ms timer moves both toggles and the knob to the parameters' current
 * values, which is also how the buttons get their first state. The icons come from embedded PNGs
 * and are copied into the buttons, so the temporary drawables can be freed as soon as set-up
 * returns.
 */
#include "FilterComponent.h"

#include "../processor/ZorvelAudioProcessor.h"
#include "BinaryData.h"
#include "CommonPanel.h"
#include "ParameterBinding.h"

namespace
{
const juce::Colour titleColour{0xff00c3e3};

// A translucent overlay tints the icon; an opaque one draws it as a silhouette.
const juce::Colour iconTint = juce::Colours::white.withAlpha (0.8f);
// Because this colour is opaque, the power icon's off state is drawn as a flat grey shape.
const juce::Colour powerOffSilhouette{0xff9f9f9f};

// Exactly this value at the knob's middle, not the geometric mean of the range's ends.
constexpr double cutoffMidPointHz = 632.455;
// A double-click or an Alt-click resets the cutoff to 20 kHz.
constexpr double cutoffDefaultHz = 20000.0;

// The power button sits to the left of the centred title, and the type button sits at the lower
// left of the cutoff knob's box.
const juce::Rectangle<int> powerButtonBounds{8, 10, 18, 18};
const juce::Rectangle<int> typeButtonBounds{46, 110, 18, 18};
const juce::Rectangle<int> cutoffSliderBounds{60, 64, 64, 64};

} // namespace

FilterComponent::FilterComponent (ZorvelAudioProcessor& processor, FilterParameters& parameters)
    : audioProcessor (processor)
    , filterParameters (parameters)
{
    CommonPanel::setUpTitleLabel (titleLabel, "Filter", titleColour);
    CommonPanel::setUpCaptionLabel (cutoffLabel, "Cutoff");
    CommonPanel::addLabels (*this, {&titleLabel, &cutoffLabel});

    // The off state shows the grey silhouette and the on state the tinted icon; the drawables
    // returned by createIcon live until this call returns, which is long enough for the button to
    // copy them.
    setUpToggle (
        powerButton,
        *CommonPanel::createIcon (BinaryData::power_png, BinaryData::power_pngSize,
                                  powerOffSilhouette),
        *CommonPanel::createIcon (BinaryData::power_png, BinaryData::power_pngSize, iconTint),
        "When on, DSP is performed.");

    // Both states use the same tint, so only the shape of the curve tells them apart: the off
    // image is the decreasing curve and the on image the increasing one.
    setUpToggle (typeButton,
                 *CommonPanel::createIcon (BinaryData::decreasingConcaveDown_png,
                                           BinaryData::decreasingConcaveDown_pngSize, iconTint),
                 *CommonPanel::createIcon (BinaryData::increasingConcaveDown_png,
                                           BinaryData::increasingConcaveDown_pngSize, iconTint),
                 "Applies a low-pass or high-pass filter with a slope of 6 dB per octave.");

    // following() copies the parameter's range, and the cutoff mid-point is applied to that range.
    CommonPanel::setUpRotarySlider (
        cutoffSlider,
        CommonPanel::RotarySettings::following (*filterParameters.cutoff, cutoffDefaultHz)
            .withSkewMidPoint (cutoffMidPointHz)
            .withSuffix (" Hz"),
        customSliderUI, *this, *this);

    startTimer (CommonPanel::pollIntervalMs);
}

FilterComponent::~FilterComponent()
{
    stopTimer();
    CommonPanel::releaseKnobLook ({&cutoffSlider});
}

void FilterComponent::setUpToggle (juce::DrawableButton& button, const juce::Drawable& offImage,
                                   const juce::Drawable& onImage, const juce::String& tooltip)
{
    // The button keeps copies of the images: no over or down images, so hovering and pressing
    // show the image of the current state.
    button.setImages (&offImage, nullptr, nullptr, nullptr, &onImage);
    // A click flips the toggle state before buttonClicked runs, so the write there already sees
    // the new state.
    button.setClickingTogglesState (true);
    button.setTooltip (tooltip);
    // The panel listens to its own buttons, and buttonClicked tells them apart by address.
    button.addListener (this);
    addAndMakeVisible (button);
}

//==============================================================================
void FilterComponent::paint (juce::Graphics& g)
{
    CommonPanel::paintControlPanel (g, *this);
}

void FilterComponent::resized()
{
    titleLabel.setBounds (CommonPanel::titleBounds());
    powerButton.setBounds (powerButtonBounds);
    typeButton.setBounds (typeButtonBounds);
    // The caption spans x = 64 to 120 and the 64-pixel knob spans 60 to 124, so both are centred
    // at x = 92.
    cutoffLabel.setBounds (CommonPanel::captionBounds (1)); // over the middle column
    cutoffSlider.setBounds (cutoffSliderBounds);
}

//==============================================================================
void FilterComponent::sliderValueChanged (juce::Slider* slider)
{
    if (slider == &cutoffSlider)
        ParameterBinding::write (*filterParameters.cutoff, cutoffSlider);
}

//==============================================================================
void FilterComponent::comboBoxChanged (juce::ComboBox*) {}

//==============================================================================
void FilterComponent::buttonClicked (juce::Button* button)
{
    // Writes the button's already-flipped toggle state to the matching parameter.
    if (button == &powerButton)
        ParameterBinding::write (*filterParameters.power, powerButton);
    else if (button == &typeButton)
        ParameterBinding::write (*filterParameters.type, typeButton);
}

//==============================================================================
void FilterComponent::timerCallback()
{
    // Each poll sets both toggles and the knob to their parameters' current values.
    ParameterBinding::follow (powerButton, *filterParameters.power);
    ParameterBinding::follow (typeButton, *filterParameters.type);
    ParameterBinding::follow (cutoffSlider, *filterParameters.cutoff);
}
