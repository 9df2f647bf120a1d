/*
 * Registers the filter's power, type and cutoff parameters and saves and restores them as state
 * attributes. Power and type are stored as integers and cutoff as a double, each with a fallback
 * for a missing attribute.
 */
#include "FilterParameters.h"

#include "StateAttributes.h"

namespace
{
// A missing power attribute loads as off, and a missing type loads as choice index 0.
constexpr int fallbackPower = 0;
constexpr int fallbackType = 0;
constexpr double fallbackCutoff = 20000.0;
} // namespace

FilterParameters::FilterParameters (juce::AudioParameterBool* powerToUse,
                                    juce::AudioParameterChoice* typeToUse,
                                    juce::AudioParameterFloat* cutoffToUse)
    : power (powerToUse)
    , type (typeToUse)
    , cutoff (cutoffToUse)
{
}

void FilterParameters::addParametersTo (juce::AudioProcessor& processor)
{
    processor.addParameter (power);
    processor.addParameter (type);
    processor.addParameter (cutoff);
}

void FilterParameters::saveTo (juce::XmlElement& state)
{
    // Power is saved as 1 or 0. On load, any non-zero integer turns it on.
    StateAttributes::writeInt (state, *power, power->get() ? 1 : 0);
    StateAttributes::writeInt (state, *type, type->getIndex());
    StateAttributes::writeDouble (state, *cutoff, cutoff->get());
}

void FilterParameters::loadFrom (const juce::XmlElement& state)
{
    using namespace StateAttributes;

    *power = readInt (state, *power, fallbackPower) != 0;
    *type = readInt (state, *type, fallbackType);
    // A missing cutoff loads 20000. assignFloat clamps the value to the parameter's range before
    // storing it.
    assignFloat (*cutoff, static_cast<float> (readDouble (state, *cutoff, fallbackCutoff)));
}
