/*
 * Builds the detector panel: three captioned knobs in the shared three-column layout, drawn by the
 * panel's own CustomSliderUI. Values travel one way through sliderValueChanged, which writes the
 * moved knob's value to its parameter. They travel the other way through a 100 ms timer that makes
 * each knob follow its parameter, so values changed elsewhere, for example by the Init button,
 * appear on the knobs. The combo-box and button callbacks do nothing here. The destructor stops
 * the timer and releases the knobs from their look before the members are destroyed.
 */
#include "DetectorComponent.h"

#include "../processor/ZorvelAudioProcessor.h"
#include "CommonPanel.h"
#include "ParameterBinding.h"

namespace
{
const juce::Colour titleColour{0xffcf3883};
const juce::Colour movingAverageTextBoxBackground{0x1030363f};

// The knob's defaults are the parameters' own defaults.
constexpr double thresholdDefaultDb = -96.0;
// With this mid-point, the threshold knob's halfway turn shows -20 dB.
constexpr double thresholdMidPointDb = -20.0;
constexpr double sensitivityDefault = 1.0;

// The moving-average knob keeps its own whole-number range rather than the parameter's.
constexpr double movingAverageMinimum = 1.0;
constexpr double movingAverageMaximum = 1024.0;
constexpr double movingAverageInterval = 1.0;

// The two-line caption starts higher so that it ends where the one-line captions end.
const juce::Rectangle<int> movingAverageCaptionBounds{120, 39, 56, 24};
} // namespace

DetectorComponent::DetectorComponent (ZorvelAudioProcessor& processor,
                                      DetectorParameters& parameters)
    : audioProcessor (processor)
    , detectorParameters (parameters)
{
    CommonPanel::setUpTitleLabel (titleLabel, "Detector", titleColour);
    CommonPanel::setUpCaptionLabel (thresholdLabel, "Threshold");
    CommonPanel::setUpCaptionLabel (sensitivityLabel, "Sensitivity");
    CommonPanel::setUpCaptionLabel (movingAverageLabel, "Moving\nAverage");
    CommonPanel::addLabels (*this,
                            {&titleLabel, &thresholdLabel, &sensitivityLabel, &movingAverageLabel});

    using Settings = CommonPanel::RotarySettings;

    // The threshold knob follows its parameter's range in 0.01 steps and resets to -96 dB.
    CommonPanel::setUpRotarySlider (
        thresholdSlider,
        Settings::following (*detectorParameters.threshold, thresholdDefaultDb)
            .withSkewMidPoint (thresholdMidPointDb)
            .withSuffix (" dB"),
        customSliderUI, *this, *this);

    // The sensitivity knob resets to 1 and keeps the default linear mapping, with no skew and no
    // suffix.
    CommonPanel::setUpRotarySlider (
        sensitivitySlider,
        Settings::following (*detectorParameters.sensitivity, sensitivityDefault), customSliderUI,
        *this, *this);

    // The starting value is read from the parameter, but the range is fixed at 1 to 1024 in whole
    // steps, and a reset jumps to the maximum, 1024, rather than to the minimum.
    CommonPanel::setUpRotarySlider (
        movingAverageSlider,
        Settings (movingAverageMinimum, movingAverageMaximum, movingAverageInterval,
                  detectorParameters.movingAverage->get(), movingAverageMaximum)
            .withSuffix (" x")
            .withTextBoxBackground (movingAverageTextBoxBackground),
        customSliderUI, *this, *this);

    // Polling starts only after all three knobs are set up, because every tick reads all three.
    startTimer (CommonPanel::pollIntervalMs);
}

DetectorComponent::~DetectorComponent()
{
    // The timer is stopped first so that no tick runs while the members are being torn down.
    stopTimer();
    // The knobs let go of customSliderUI before it is destroyed along with the other members.
    CommonPanel::releaseKnobLook ({&thresholdSlider, &sensitivitySlider, &movingAverageSlider});
}

//==============================================================================
void DetectorComponent::paint (juce::Graphics& g)
{
    CommonPanel::paintControlPanel (g, *this);
}

void DetectorComponent::resized()
{
    titleLabel.setBounds (CommonPanel::titleBounds());
    thresholdLabel.setBounds (CommonPanel::captionBounds (0));
    thresholdSlider.setBounds (CommonPanel::knobBounds (0));
    sensitivityLabel.setBounds (CommonPanel::captionBounds (1));
    sensitivitySlider.setBounds (CommonPanel::knobBounds (1));
    // Uses its own bounds instead of captionBounds (2): the same x (120) and width (56), but 24
    // pixels high to fit the two-line caption.
    movingAverageLabel.setBounds (movingAverageCaptionBounds);
    movingAverageSlider.setBounds (CommonPanel::knobBounds (2));
}

//==============================================================================
void DetectorComponent::sliderValueChanged (juce::Slider* slider)
{
    // The sender's address selects which parameter is written; a change from any other slider is
    // ignored.
    if (slider == &thresholdSlider)
        ParameterBinding::write (*detectorParameters.threshold, thresholdSlider);
    else if (slider == &sensitivitySlider)
        ParameterBinding::write (*detectorParameters.sensitivity, sensitivitySlider);
    else if (slider == &movingAverageSlider)
        ParameterBinding::write (*detectorParameters.movingAverage, movingAverageSlider);
}

//==============================================================================
void DetectorComponent::comboBoxChanged (juce::ComboBox*) {}

//==============================================================================
void DetectorComponent::buttonClicked (juce::Button*) {}

//==============================================================================
void DetectorComponent::timerCallback()
{
    // Each poll moves all three knobs to their parameters' current values.
    ParameterBinding::follow (thresholdSlider, *detectorParameters.threshold);
    ParameterBinding::follow (sensitivitySlider, *detectorParameters.sensitivity);
    ParameterBinding::follow (movingAverageSlider, *detectorParameters.movingAverage);
}
