#include "ParameterText.h"

#include "StrictNumber.h"

#include <cmath>
#include <optional>

namespace
{
constexpr int longEnough = 256;
constexpr int mostNamedSteps = 64; // more steps than this are a number's, not a list of names

const juce::StringArray switchTexts{"Off", "On"};
const juce::StringArray onWords{"on", "true", "yes", "1"};
const juce::StringArray offWords{"off", "false", "no", "0"};

juce::StringArray stepTexts (juce::AudioProcessorParameter& parameter)
{
    juce::StringArray texts;
    const auto lastStep = parameter.getNumSteps() - 1;

    for (int step = 0; step <= lastStep; ++step)
        texts.add (parameter.getText (static_cast<float> (step) / static_cast<float> (lastStep),
                                      longEnough));

    return texts;
}

juce::Result refuse (const juce::String& name, const juce::String& takes, const juce::String& text)
{
    return juce::Result::fail (name + " takes " + takes + ", not \"" + text + "\"");
}

juce::Result readSwitch (juce::AudioProcessorParameter& parameter, const juce::String& name,
                         const juce::String& text, float& normalised)
{
    const auto on = onWords.contains (text, true);

    if (!on && !offWords.contains (text, true))
        return refuse (name, "on or off (or true/false, yes/no, 1/0)", text);

    normalised = parameter.getValueForText (on ? "on" : "off");
    return juce::Result::ok();
}

juce::Result readName (juce::AudioProcessorParameter& parameter, const juce::String& name,
                       const juce::StringArray& names, const juce::String& text, float& normalised)
{
    const auto index = names.indexOf (text, true);

    if (index < 0)
        return refuse (name, "\"" + names.joinIntoString ("\" or \"") + "\"", text);

    normalised = parameter.getValueForText (names[index]);
    return juce::Result::ok();
}

juce::Result readNumber (juce::AudioProcessorParameter& parameter, const juce::String& name,
                         const juce::String& text, float& normalised)
{
    const auto low = StrictNumber::parseDecimal (parameter.getText (0.0f, longEnough));
    const auto high = StrictNumber::parseDecimal (parameter.getText (1.0f, longEnough));

    if (!low || !high)
        return juce::Result::fail ("The plug-in shows no number range for " + name);

    const auto lowest = juce::jmin (*low, *high), highest = juce::jmax (*low, *high);
    // The host sees no step count for an integer parameter, only its texts, which show no point.
    const auto whole = StrictNumber::parseWhole (parameter.getText (0.0f, longEnough)) &&
                       StrictNumber::parseWhole (parameter.getText (1.0f, longEnough));
    const auto takes = juce::String (whole ? "a whole number" : "a number") + " from " +
                       StrictNumber::format (lowest) + " to " + StrictNumber::format (highest);
    const auto value = StrictNumber::parseDecimal (text);

    if (!value || (whole && *value != std::floor (*value)))
        return refuse (name, takes, text);

    if (*value < lowest || *value > highest)
        return juce::Result::fail (name + "=" + text + " is out of range: " + name + " takes " +
                                   takes);

    // A discrete parameter reads its text as an integer, so it gets one in plain digits.
    normalised =
        parameter.getValueForText (whole ? juce::String (static_cast<juce::int64> (*value)) : text);
    return juce::Result::ok();
}
} // namespace

juce::Result ParameterText::read (juce::AudioProcessorParameter& parameter,
                                  const juce::String& name, const juce::String& rawText,
                                  float& normalised)
{
    const auto text = rawText.trim();

    if (parameter.isDiscrete() && parameter.getNumSteps() <= mostNamedSteps)
    {
        const auto texts = stepTexts (parameter);

        if (texts == switchTexts)
            return readSwitch (parameter, name, text, normalised);

        if (!StrictNumber::parseDecimal (texts[0]))
            return readName (parameter, name, texts, text, normalised);
    }

    return readNumber (parameter, name, text, normalised);
}
