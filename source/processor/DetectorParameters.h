/*
 * Declares the detector group, which implements the Parameters interface over three parameter
 * pointers handed in by its creator.
 */
#pragma once

#include "Parameters.h"

/** Threshold, sensitivity and moving-average length of the sidechain detector (IDs "0" to "2"). */
class DetectorParameters : public Parameters
{
public:
    DetectorParameters (juce::AudioParameterFloat* threshold,
                        juce::AudioParameterFloat* sensitivity,
                        juce::AudioParameterInt* movingAverage);
    ~DetectorParameters() override = default;

    void addParametersTo (juce::AudioProcessor& processor) override;
    void saveTo (juce::XmlElement& state) override;
    void loadFrom (const juce::XmlElement& state) override;

    /* These are public so that panels can dereference them directly. Every method here
       dereferences them without a check, so none may be null. */
    juce::AudioParameterFloat* threshold;
    juce::AudioParameterFloat* sensitivity;
    juce::AudioParameterInt* movingAverage;
};
