#include "StateNumber.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>

namespace
{
constexpr int decimalBase = 10;
// Any exponent beyond this already decides between overflow and underflow.
constexpr long long exponentSaturation = 1000000000;

struct Span
{
    const char* begin;
    const char* end;
};

/** The text after its leading white space, by the framework's notion of white space. */
Span afterWhiteSpace (const juce::String& text)
{
    const auto* begin = text.getCharPointer().findEndOfWhitespace().getAddress();
    return {begin, begin + std::strlen (begin)};
}

bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

/** For a decimal number too large or too small for a double: whether it is too large. Its
    order of magnitude (the power of ten just above it) is positive for every number too large
    and far below zero for every number too small. */
bool isTooLarge (Span number)
{
    long long order = 0;
    bool inFraction = false, seenNonZero = false;
    const auto* c = number.begin;

    for (; c != number.end && *c != 'e' && *c != 'E'; ++c)
    {
        if (*c == '.')
            inFraction = true;
        else if (!seenNonZero && *c == '0')
            order -= inFraction ? 1 : 0;
        else
        {
            seenNonZero = true;
            order += inFraction ? 0 : 1;
        }
    }

    if (c == number.end)
        return order > 0;

    ++c; // the exponent's letter
    const bool negativeExponent = *c == '-';
    c += (*c == '-' || *c == '+') ? 1 : 0;

    long long exponent = 0;

    for (; c != number.end && isDigit (*c); ++c)
        exponent = juce::jmin (exponentSaturation, exponent * decimalBase + (*c - '0'));

    return order + (negativeExponent ? -exponent : exponent) > 0;
}
} // namespace

namespace StateNumber
{
double toDouble (const juce::String& text)
{
    auto [begin, end] = afterWhiteSpace (text);
    const bool negative = begin != end && *begin == '-';

    if (begin != end && (*begin == '-' || *begin == '+'))
        ++begin;

    // One sign only: from_chars would take a second minus sign, the framework takes none.
    if (begin == end || *begin == '-' || *begin == '+')
        return 0.0;

    double value = 0.0;
    const auto [numberEnd, error] = std::from_chars (begin, end, value);

    if (error == std::errc::invalid_argument)
        return 0.0;

    if (error == std::errc::result_out_of_range)
        value = isTooLarge ({begin, numberEnd}) ? std::numeric_limits<double>::infinity() : 0.0;

    return negative ? -value : value;
}

int toInt (const juce::String& text)
{
    // The framework reads integers with atoi, so its rules hold: C white space, then one
    // optional sign.
    const auto* begin = text.toRawUTF8();
    const auto* end = begin + std::strlen (begin);

    while (begin != end && std::isspace (static_cast<unsigned char> (*begin)))
        ++begin;

    const bool negative = begin != end && *begin == '-';

    if (begin != end && (*begin == '-' || *begin == '+'))
        ++begin;

    if (begin == end || !isDigit (*begin))
        return 0;

    // The magnitude, held just beyond int's range so that the sign can still be applied.
    constexpr auto beyondInt = static_cast<long long> (std::numeric_limits<int>::max()) + 1;
    long long magnitude = 0;

    if (std::from_chars (begin, end, magnitude).ec == std::errc::result_out_of_range)
        magnitude = beyondInt;

    magnitude = juce::jmin (magnitude, beyondInt);
    const auto value = negative ? -magnitude : magnitude;

    return static_cast<int> (juce::jlimit (static_cast<long long> (std::numeric_limits<int>::min()),
                                           static_cast<long long> (std::numeric_limits<int>::max()),
                                           value));
}
} // namespace StateNumber
