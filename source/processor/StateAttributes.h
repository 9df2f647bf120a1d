#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Reading and writing one parameter as an attribute of the state element, named by the
    parameter's ID. Shared by the three parameter groups so that every group converts alike. */
namespace StateAttributes
{
void writeDouble (juce::XmlElement& state, const juce::RangedAudioParameter& parameter,
                  double value);
void writeInt (juce::XmlElement& state, const juce::RangedAudioParameter& parameter, int value);

/** The attribute's number, or the fallback when the attribute is missing. Text that is no
    number reads as 0, and so does "nan": a NaN would otherwise slip past the parameter's
    clamping and reach the audio path. */
double readDouble (const juce::XmlElement& state, const juce::RangedAudioParameter& parameter,
                   double fallback);
int readInt (const juce::XmlElement& state, const juce::RangedAudioParameter& parameter,
             int fallback);

/** Narrows a stored double to float and truncates it toward zero, first limiting it to the
    range of int so that no value, however large, reaches an undefined conversion. */
int truncateToInt (double value);
} // namespace StateAttributes
