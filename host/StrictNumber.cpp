#include "StrictNumber.h"

#include <algorithm>
#include <charconv>
#include <regex>
#include <string>
#include <system_error>

namespace
{
const std::regex decimalPattern{R"([+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?)"};
const std::regex wholePattern{R"([+-]?[0-9]+)"};

// Far beyond any double's decimal exponent (about -324 to 308), yet far from overflowing a long.
constexpr long exponentLimit = 1000000;
constexpr long decimalBase = 10;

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

/** The decimal exponent, limited to +-exponentLimit, so that any length of digits fits. */
long exponentOf (const std::string& characters)
{
    const auto marker = characters.find_first_of ("eE");

    if (marker == std::string::npos)
        return 0;

    const auto negative = characters[marker + 1] == '-';
    long exponent = 0;

    for (auto position = characters.find_first_of ("0123456789", marker);
         position < characters.size(); ++position)
        exponent = std::min (exponentLimit, exponent * decimalBase + (characters[position] - '0'));

    return negative ? -exponent : exponent;
}

/** For a number that from_chars finds out of range: whether it is 1 or more in magnitude, so
    too large rather than too small. Its first significant digit tells, with the exponent. */
bool isAtLeastOne (const std::string& characters)
{
    const auto mantissa = characters.substr (0, characters.find_first_of ("eE"));
    const auto point = std::min (mantissa.find ('.'), mantissa.size());
    const auto first = mantissa.find_first_of ("123456789");

    if (first == std::string::npos)
        return false;

    // The power of ten of the first significant digit, before the exponent is applied.
    const auto order =
        first < point ? static_cast<long> (point - first) - 1 : -static_cast<long> (first - point);
    return order + exponentOf (characters) >= 0;
}
} // namespace

StrictNumber::Decimal StrictNumber::readDecimal (const juce::String& text)
{
    const auto matched = matching (text, decimalPattern);

    if (!matched)
        return {};

    const auto& characters = *matched;
    // from_chars reads independently of the locale and rounds exactly, whatever the length.
    double value = 0.0;
    const auto [end, error] =
        std::from_chars (characters.data(), characters.data() + characters.size(), value);

    if (error == std::errc::result_out_of_range)
        return {isAtLeastOne (characters) ? Decimal::Kind::tooLarge : Decimal::Kind::tooSmall};

    if (error != std::errc() || end != characters.data() + characters.size())
        return {};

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
