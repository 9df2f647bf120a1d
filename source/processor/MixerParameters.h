#pragma once

#include "Parameters.h"

/** Pan, dry/wet mix and output level of the output section (IDs "6" to "8"). */
class MixerParameters : public Parameters
{
public:
    MixerParameters (juce::AudioParameterFloat* pan, juce::AudioParameterFloat* mix,
                     juce::AudioParameterFloat* level);
    ~MixerParameters() override = default;

    void addParametersTo (juce::AudioProcessor& processor) override;
    void saveTo (juce::XmlElement& state) override;
    void loadFrom (const juce::XmlElement& state) override;

    juce::AudioParameterFloat* pan;
    juce::AudioParameterFloat* mix;
    juce::AudioParameterFloat* level;
};
