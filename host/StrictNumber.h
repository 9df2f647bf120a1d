#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Numbers typed on the command line, read whole and exactly: the text must be the number and
    nothing else, so "64x", "1-2e+." and "0x10" are no numbers, where JUCE's getIntValue and
    getFloatValue take whatever prefix they can; and a number beyond what a double holds is
    reported as such, never taken as some other value. */
class StrictNumber
{
public:
    /** What reading a decimal found. */
    struct Decimal
    {
        enum class Kind
        {
            number,
            noNumber,
            tooLarge, // its magnitude exceeds the largest double
            tooSmall  // not zero, but nearer to it than the smallest double
        };

        Kind kind = Kind::noNumber;
        double value = 0.0; // valid for a number
    };

    /** A plain decimal: an optional sign, digits with an optional point, an optional exponent. */
    static Decimal readDecimal (const juce::String& text);

    /** The value of a plain decimal that a double holds; nothing for anything else. */
    static std::optional<double> parseDecimal (const juce::String& text);

    /** A whole number in decimal digits with an optional sign, within the range of int64. */
    static std::optional<juce::int64> parseWhole (const juce::String& text);

    /** The number as a person writes it: no trailing zeros, no exponent for usual sizes. */
    static juce::String format (double value);
};
