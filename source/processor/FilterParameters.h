/*
 * Declares the filter group, which implements the Parameters interface over a bool, a choice and a
 * float parameter supplied by its creator.
 */
#pragma once

#include "Parameters.h"

/** Power, type and cutoff of the noise filter (IDs "3" to "5"). */
class FilterParameters : public Parameters
{
public:
    FilterParameters (juce::AudioParameterBool* power, juce::AudioParameterChoice* type,
                      juce::AudioParameterFloat* cutoff);
    ~FilterParameters() override = default;

    void addParametersTo (juce::AudioProcessor& processor) override;
    void saveTo (juce::XmlElement& state) override;
    void loadFrom (const juce::XmlElement& state) override;

    juce::AudioParameterBool* power;
    /* The choice is saved by its index, not by its text, so the order of the choices must stay
       fixed for saved states to keep meaning the same. */
    juce::AudioParameterChoice* type;
    juce::AudioParameterFloat* cutoff;
};
