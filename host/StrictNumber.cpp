#include "StrictNumber.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <regex>

namespace
{
const std::regex decimalPattern{R"([+-]?([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?)"};
const std::regex wholePattern{R"([+-]?[0-9]+)"};
} // namespace

std::optional<double> StrictNumber::parseDecimal (const juce::String& text)
{
    const auto characters = text.toStdString();

    if (!std::regex_match (characters, decimalPattern))
        return {};

    // JUCE's own reading, which the plug-in applies to the same text, independent of the locale.
    const auto value = text.getDoubleValue();

    if (!std::isfinite (value))
        return {};

    return value;
}

std::optional<juce::int64> StrictNumber::parseWhole (const juce::String& text)
{
    const auto characters = text.toStdString();

    if (!std::regex_match (characters, wholePattern))
        return {};

    errno = 0;
    const auto value = std::strtoll (characters.c_str(), nullptr, 10);

    if (errno == ERANGE)
        return {};

    return static_cast<juce::int64> (value);
}

juce::String StrictNumber::format (double value)
{
    return juce::String::formatted ("%g", value);
}
