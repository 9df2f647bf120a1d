#pragma once

#include <juce_core/juce_core.h>

/** Numbers in the texts the plug-in is handed (the state's attributes, a host's text for a
    parameter's value), read by the framework's rules for which text makes a number, but exactly
    and for any text. The framework's own reader accumulates an exponent in an int that overflows
    for texts such as "1e4294967296" (undefined behaviour, and a wrong value in practice). */
namespace StateNumber
{
/** The number at the start of the text, as juce::String::getDoubleValue finds it: after white
    space, an optional sign, then digits with an optional point and exponent, or "inf" or "nan";
    0 when no number starts the text. The value is the double nearest to the decimal number. A
    magnitude beyond the largest double reads as an infinity of its sign, so that the parameter
    clamps it to its range's end, as it always did with "1e400"; one below the smallest reads as
    a zero of its sign. */
double toDouble (const juce::String& text);

/** The integer at the start of the text, as juce::String::getIntValue finds it (with atoi):
    after white space, an optional sign, then decimal digits; 0 when none. A value beyond int's
    range is held at int's nearest end, where the framework's reader cut it to its low 32 bits. */
int toInt (const juce::String& text);
} // namespace StateNumber
