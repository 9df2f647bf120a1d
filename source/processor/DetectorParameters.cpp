/*
 * Registers the detector's three parameters with the processor and carries them in and out of the
 * saved state. Each value is written as an attribute named by the parameter's ID and read back
 * through StateAttributes, with a fallback when the attribute is absent.
 */
#include "DetectorParameters.h"

#include "StateAttributes.h"

namespace
{
// Fallbacks for states that lack an attribute; they differ from the defaults on purpose.
constexpr double fallbackThreshold = -20.0;
// For example, a state with no sensitivity attribute loads 0.5, not the parameter's default.
constexpr double fallbackSensitivity = 0.5;
constexpr double fallbackMovingAverage = 1.0;
} // namespace

DetectorParameters::DetectorParameters (juce::AudioParameterFloat* thresholdToUse,
                                        juce::AudioParameterFloat* sensitivityToUse,
                                        juce::AudioParameterInt* movingAverageToUse)
    : threshold (thresholdToUse)
    , sensitivity (sensitivityToUse)
    , movingAverage (movingAverageToUse)
{
}

// The three are added in this order, so they take consecutive places after any parameters added
// before them.
void DetectorParameters::addParametersTo (juce::AudioProcessor& processor)
{
    processor.addParameter (threshold);
    processor.addParameter (sensitivity);
    processor.addParameter (movingAverage);
}

void DetectorParameters::saveTo (juce::XmlElement& state)
{
    StateAttributes::writeDouble (state, *threshold, threshold->get());
    StateAttributes::writeDouble (state, *sensitivity, sensitivity->get());
    // The moving average is stored as a whole number. On load it is narrowed and truncated back to
    // an int.
    StateAttributes::writeDouble (state, *movingAverage, juce::roundToInt (movingAverage->get()));
}

void DetectorParameters::loadFrom (const juce::XmlElement& state)
{
    using namespace StateAttributes;

    // The value is read as a double and narrowed to float. assignFloat then clamps it to the range
    // and skips it if it is within one float step of the current value. A missing threshold gives
    // −20; unreadable text gives 0.
    assignFloat (*threshold,
                 static_cast<float> (readDouble (state, *threshold, fallbackThreshold)));
    assignFloat (*sensitivity,
                 static_cast<float> (readDouble (state, *sensitivity, fallbackSensitivity)));
    *movingAverage = truncateToInt (readDouble (state, *movingAverage, fallbackMovingAverage));
}
