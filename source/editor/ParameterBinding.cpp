#include "ParameterBinding.h"

#include "../processor/StateAttributes.h"

//==============================================================================
void ParameterBinding::follow (juce::Slider& slider, const juce::AudioParameterFloat& parameter)
{
    slider.setValue (parameter.get(), juce::dontSendNotification);
}

void ParameterBinding::follow (juce::Slider& slider, const juce::AudioParameterInt& parameter)
{
    // get() is the stored value rounded to the nearest whole number; the host may leave the
    // stored value between two.
    slider.setValue (parameter.get(), juce::dontSendNotification);
}

void ParameterBinding::follow (juce::Button& button, const juce::AudioParameterBool& parameter)
{
    // get() is on from a stored 0.5 upwards.
    button.setToggleState (parameter.get(), juce::dontSendNotification);
}

void ParameterBinding::follow (juce::Button& button, const juce::AudioParameterChoice& parameter)
{
    button.setToggleState (parameter.getIndex() != 0, juce::dontSendNotification);
}

//==============================================================================
void ParameterBinding::write (juce::AudioParameterFloat& parameter, const juce::Slider& slider)
{
    assign (parameter, static_cast<float> (slider.getValue()));
}

void ParameterBinding::write (juce::AudioParameterInt& parameter, const juce::Slider& slider)
{
    // Narrowed to float, then cut toward zero. An integer knob only offers whole numbers, so
    // this agrees with the rounding in follow().
    parameter = static_cast<int> (static_cast<float> (slider.getValue()));
}

void ParameterBinding::write (juce::AudioParameterBool& parameter, const juce::Button& button)
{
    parameter = button.getToggleState();
}

void ParameterBinding::write (juce::AudioParameterChoice& parameter, const juce::Button& button)
{
    parameter = button.getToggleState() ? 1 : 0;
}

void ParameterBinding::assign (juce::AudioParameterFloat& parameter, float value)
{
    StateAttributes::assignFloat (parameter, value);
}
