#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Numbers typed on the command line, read whole: the text must be the number and nothing else,
    so "64x", "1-2e+." and "0x10" are no numbers, where JUCE's getIntValue and getFloatValue
    take whatever prefix they can. */
class StrictNumber
{
public:
    /** A plain decimal: an optional sign, digits with an optional point, an optional exponent. */
    static std::optional<double> parseDecimal (const juce::String& text);

    /** A whole number in decimal digits with an optional sign, within the range of int64. */
    static std::optional<juce::int64> parseWhole (const juce::String& text);

    /** The number as a person writes it: no trailing zeros, no exponent for usual sizes. */
    static juce::String format (double value);
};
