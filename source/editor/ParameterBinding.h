#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** How a panel's controls follow their parameters and write back into them, by parameter class.

    follow() moves a control to the parameter's current value without notification, so nothing
    is written back. write() assigns the control's value through the parameter's assignment,
    which informs the host only when the value changes; no change gestures are sent. */
struct ParameterBinding
{
    static void follow (juce::Slider& slider, const juce::AudioParameterFloat& parameter);
    static void follow (juce::Slider& slider, const juce::AudioParameterInt& parameter);
    static void follow (juce::Button& button, const juce::AudioParameterBool& parameter);
    static void follow (juce::Button& button, const juce::AudioParameterChoice& parameter);

    static void write (juce::AudioParameterFloat& parameter, const juce::Slider& slider);
    static void write (juce::AudioParameterInt& parameter, const juce::Slider& slider);
    static void write (juce::AudioParameterBool& parameter, const juce::Button& button);
    static void write (juce::AudioParameterChoice& parameter, const juce::Button& button);

    /** The float parameter's assignment, with the value compared within one float step. */
    static void assign (juce::AudioParameterFloat& parameter, float value);
};
