#include "StrictNumber.h"

#include "processor/StateNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <regex>
#include <string>
#include <system_error>

namespace
{
const std::regex decimalPattern{R"([+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?)"};
const std::regex wholePattern{R"([+-]?[0-9]+)"};

/** The text if it matches the pattern, without the plus sign that from_chars does not take. */
std::optional<std::string> matching (const juce::String& text, const std::regex& pattern)
{
    auto characters = text.toStdString();

    if (!std::regex_match (characters, pattern))
        return {};

    if (characters.front() == '+')
        characters.erase (0, 1);

    return characters;
}

/** Whether a digit other than 0 stands before the exponent: the decimal is not zero. */
bool hasNonZeroDigit (const std::string& characters)
{
    const auto mantissaEnd = std::min (characters.find_first_of ("eE"), characters.size());
    return characters.find_first_of ("123456789") < mantissaEnd;
}
} // namespace

StrictNumber::Decimal StrictNumber::readDecimal (const juce::String& text)
{
    const auto matched = matching (text, decimalPattern);

    if (!matched)
        return {};

    // The plug-in's own reader, exact and independent of the locale: beyond a double's range it
    // gives an infinity, below it a zero.
    const auto value = StateNumber::toDouble (text);

    if (std::isinf (value))
        return {Decimal::Kind::tooLarge};

    if (value == 0.0 && hasNonZeroDigit (*matched))
        return {Decimal::Kind::tooSmall};

    return {Decimal::Kind::number, value};
}

std::optional<double> StrictNumber::parseDecimal (const juce::String& text)
{
    if (const auto decimal = readDecimal (text); decimal.kind == Decimal::Kind::number)
        return decimal.value;

    return {};
}

std::optional<juce::int64> StrictNumber::parseWhole (const juce::String& text)
{
    const auto matched = matching (text, wholePattern);

    if (!matched)
        return {};

    const auto& characters = *matched;
    juce::int64 value = 0;
    const auto [end, error] =
        std::from_chars (characters.data(), characters.data() + characters.size(), value);

    if (error != std::errc() || end != characters.data() + characters.size())
        return {};

    return value;
}

juce::String StrictNumber::format (double value)
{
    return juce::String::formatted ("%g", value);
}
