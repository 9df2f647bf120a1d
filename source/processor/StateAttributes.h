#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Reading and writing one parameter as an attribute of the state element, named by the
    parameter's ID. Shared by the three parameter groups so that every group converts alike. */
namespace StateAttributes
{
void writeDouble (juce::XmlElement& state, const juce::RangedAudioParameter& parameter,
                  double value);
void writeInt (juce::XmlElement& state, const juce::RangedAudioParameter& parameter, int value);

/** The attribute's number, read by StateNumber, or the fallback when the attribute is missing.
    Text that is no number reads as 0, and so does "nan": a NaN would otherwise slip past the
    parameter's clamping and reach the audio path. */
double readDouble (const juce::XmlElement& state, const juce::RangedAudioParameter& parameter,
                   double fallback);
int readInt (const juce::XmlElement& state, const juce::RangedAudioParameter& parameter,
             int fallback);

/** Assigns the value as the parameter's assignment does (clamped to the range, stored, the host
    notified), unless it lies within one float step of the current value. JUCE 7's float
    assignment compares exactly, so a value that differs only by a rounding would reach the host
    as a change; JUCE 8 compares within this step. Where the framework's conversion to the
    normalised value does not give the value back exactly (its skewed ranges do not invert
    exactly), a neighbouring normalised value that does is stored, so that a saved value restores
    to itself. The state loader and the editor's panels share it. */
void assignFloat (juce::AudioParameterFloat& parameter, float value);

/** Narrows a stored double to float and truncates it toward zero, first limiting it to the
    range of int so that no value, however large, reaches an undefined conversion. */
int truncateToInt (double value);
} // namespace StateAttributes
