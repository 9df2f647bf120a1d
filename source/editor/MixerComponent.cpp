/*
 * Builds the mixer panel's three knobs and keeps them in step with their parameters in both
 * directions. A user turn reaches sliderValueChanged, which writes through
 * ParameterBinding::write. A timer pulls each parameter's current value back with
 * ParameterBinding::follow, which sends no notification and so writes nothing back. Painting and
 * layout come from CommonPanel's shared slots, with column indices 0, 1 and 2 for pan, mix and
 * level.
 */
#include "MixerComponent.h"

#include "../processor/MixerParameters.h"
#include "CommonPanel.h"
#include "ParameterBinding.h"

namespace
{
const juce::Colour titleColour{0xff9734f1};

// The knobs' defaults are the parameters' own defaults.
constexpr double panCentre = 0.0;
constexpr double fullyWet = 1.0;
constexpr double unityLevelDb = 0.0;
} // namespace

MixerComponent::MixerComponent (MixerParameters& parameters)
    : mixerParameters (parameters)
{
    // The four labels are configured first and then added to the panel in one call.
    CommonPanel::setUpTitleLabel (titleLabel, "Mixer", titleColour);
    CommonPanel::setUpCaptionLabel (panLabel, "Pan");
    CommonPanel::setUpCaptionLabel (mixLabel, "Mix");
    CommonPanel::setUpCaptionLabel (levelLabel, "Level");
    CommonPanel::addLabels (*this, {&titleLabel, &panLabel, &mixLabel, &levelLabel});

    using Settings = CommonPanel::RotarySettings;

    CommonPanel::setUpRotarySlider (panSlider,
                                    Settings::following (*mixerParameters.pan, panCentre),
                                    customSliderUI, *this, *this);
    CommonPanel::setUpRotarySlider (mixSlider, Settings::following (*mixerParameters.mix, fullyWet),
                                    customSliderUI, *this, *this);

    // Unity gain sits at the middle of the level knob's travel.
    CommonPanel::setUpRotarySlider (levelSlider,
                                    Settings::following (*mixerParameters.level, unityLevelDb)
                                        .withSkewMidPoint (unityLevelDb)
                                        .withSuffix (" dB"),
                                    customSliderUI, *this, *this);

    // The timer starts only after all three sliders are set up, so the first poll never touches an
    // unprepared knob.
    startTimer (CommonPanel::pollIntervalMs);
}

MixerComponent::~MixerComponent()
{
    // Polling stops before the knobs are handed back, so no callback can move a slider during
    // teardown.
    stopTimer();
    // This runs in the destructor body, before any member is destroyed. The sliders are therefore
    // still alive here, and customSliderUI, declared before them, outlives them.
    CommonPanel::releaseKnobLook ({&panSlider, &mixSlider, &levelSlider});
}

//==============================================================================
void MixerComponent::paint (juce::Graphics& g)
{
    CommonPanel::paintControlPanel (g, *this);
}

void MixerComponent::resized()
{
    titleLabel.setBounds (CommonPanel::titleBounds());
    panLabel.setBounds (CommonPanel::captionBounds (0));
    panSlider.setBounds (CommonPanel::knobBounds (0));
    mixLabel.setBounds (CommonPanel::captionBounds (1));
    mixSlider.setBounds (CommonPanel::knobBounds (1));
    levelLabel.setBounds (CommonPanel::captionBounds (2));
    levelSlider.setBounds (CommonPanel::knobBounds (2));
}

//==============================================================================
void MixerComponent::sliderValueChanged (juce::Slider* slider)
{
    // The pointer is matched against each knob. A slider that is none of the three falls through
    // and writes nothing.
    if (slider == &panSlider)
        ParameterBinding::write (*mixerParameters.pan, panSlider);
    else if (slider == &mixSlider)
        ParameterBinding::write (*mixerParameters.mix, mixSlider);
    else if (slider == &levelSlider)
        ParameterBinding::write (*mixerParameters.level, levelSlider);
}

//==============================================================================
void MixerComponent::buttonClicked (juce::Button*) {}

//==============================================================================
void MixerComponent::timerCallback()
{
    // Every tick overwrites all three knob positions with the parameters' values, so changes made
    // by the host appear within one poll interval.
    ParameterBinding::follow (panSlider, *mixerParameters.pan);
    ParameterBinding::follow (mixSlider, *mixerParameters.mix);
    ParameterBinding::follow (levelSlider, *mixerParameters.level);
}
