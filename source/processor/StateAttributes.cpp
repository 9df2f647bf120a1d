#include "StateAttributes.h"

#include "StateNumber.h"

#include <cmath>
#include <limits>

namespace
{
/** Equal within one float step of the larger magnitude, as JUCE 8's approximatelyEqual; an
    infinity equals only itself (the step at infinity is infinite and would match anything). */
bool nearlyEqual (float a, float b)
{
    if (!std::isfinite (a) || !std::isfinite (b))
        return a == b;

    const auto difference = std::abs (a - b);
    return difference <= std::numeric_limits<float>::min() ||
           difference <=
               std::numeric_limits<float>::epsilon() * juce::jmax (std::abs (a), std::abs (b));
}

// How far from the framework's conversion a value the parameter has held may lie: at most four
// float steps over a million values of each range, so this leaves room.
constexpr int normalisedSearchSteps = 16;

/** The normalised value whose plain value is exactly the given one, where one lies within a few
    float steps of the framework's conversion; that conversion otherwise (a value outside the
    range, say). The skewed ranges do not invert exactly: with the conversion alone, a value saved
    from the parameter could come back one step away, and move again at every save and load. */
float normalisedValueFor (const juce::AudioParameterFloat& parameter, float value)
{
    const auto converted = parameter.convertTo0to1 (value);

    if (parameter.convertFrom0to1 (converted) == value)
        return converted;

    auto below = converted, above = converted;

    for (int step = 0; step < normalisedSearchSteps; ++step)
    {
        above = std::nextafter (above, 1.0f);
        below = std::nextafter (below, 0.0f);

        if (parameter.convertFrom0to1 (above) == value)
            return above;

        if (parameter.convertFrom0to1 (below) == value)
            return below;
    }

    return converted;
}
} // namespace

namespace StateAttributes
{
void writeDouble (juce::XmlElement& state, const juce::RangedAudioParameter& parameter,
                  double value)
{
    state.setAttribute (parameter.getParameterID(), value);
}

void writeInt (juce::XmlElement& state, const juce::RangedAudioParameter& parameter, int value)
{
    state.setAttribute (parameter.getParameterID(), value);
}

double readDouble (const juce::XmlElement& state, const juce::RangedAudioParameter& parameter,
                   double fallback)
{
    const auto& name = parameter.getParameterID();

    if (!state.hasAttribute (name))
        return fallback;

    const auto value = StateNumber::toDouble (state.getStringAttribute (name));
    return std::isnan (value) ? 0.0 : value;
}

int readInt (const juce::XmlElement& state, const juce::RangedAudioParameter& parameter,
             int fallback)
{
    const auto& name = parameter.getParameterID();

    if (!state.hasAttribute (name))
        return fallback;

    return StateNumber::toInt (state.getStringAttribute (name));
}

void assignFloat (juce::AudioParameterFloat& parameter, float value)
{
    if (!nearlyEqual (parameter.get(), value))
        parameter.setValueNotifyingHost (normalisedValueFor (parameter, value));
}

int truncateToInt (double value)
{
    const auto narrowed = static_cast<float> (value);

    // The largest float below 2^31 and the smallest float of int's range.
    constexpr auto highest = 2147483520.0f;
    constexpr auto lowest = static_cast<float> (std::numeric_limits<int>::min());

    return static_cast<int> (juce::jlimit (lowest, highest, narrowed));
}
} // namespace StateAttributes
