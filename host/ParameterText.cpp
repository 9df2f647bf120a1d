/*
 * Turns the text a user types into a hosted parameter's normalised value, choosing how to read it
 * from the parameter's own texts. read trims the text and, for a discrete parameter with at most
 * 64 steps, lists the text of every step. A list that is exactly "Off", "On" is read as a switch,
 * and a list whose first text is not a decimal number is read as names. Anything else, including
 * any continuous parameter, is read as a number within the range its end texts show. Each accepted
 * path ends in the plug-in's getValueForText, and each refusal says what the parameter takes.
 */
#include "ParameterText.h"

#include "StrictNumber.h"

#include <cmath>
#include <optional>

namespace
{
// The length limit passed to getText; it is generous so that step texts are not shortened, since a
// shortened text would not match "Off"/"On" or a typed name.
constexpr int longEnough = 256;
constexpr int mostNamedSteps = 64; // more steps than this are a number's, not a list of names

const juce::StringArray switchTexts{"Off", "On"};
const juce::StringArray onWords{"on", "true", "yes", "1"};
const juce::StringArray offWords{"off", "false", "no", "0"};

// Step i is asked for at i / (steps - 1), so a four-step parameter gives its texts at 0, 1/3, 2/3
// and 1.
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
    // Matching ignores case, so "TRUE", "Yes" and "ON" all count as on, and "1" and "0" count as
    // words here, not numbers.
    const auto on = onWords.contains (text, true);

    if (!on && !offWords.contains (text, true))
        return refuse (name, "on or off (or true/false, yes/no, 1/0)", text);

    // The plug-in is given the canonical word whatever synonym was typed, so it only ever sees
    // "on" or "off".
    normalised = parameter.getValueForText (on ? "on" : "off");
    return juce::Result::ok();
}

juce::Result readName (juce::AudioProcessorParameter& parameter, const juce::String& name,
                       const juce::StringArray& names, const juce::String& text, float& normalised)
{
    // Matching ignores case, so a typed "mean" finds the step text "Mean".
    const auto index = names.indexOf (text, true);

    // The message lists every name, for example: takes "Mean" or "Peak", not "x".
    if (index < 0)
        return refuse (name, "\"" + names.joinIntoString ("\" or \"") + "\"", text);

    // The plug-in gets its own spelling of the name, not the user's letter case.
    normalised = parameter.getValueForText (names[index]);
    return juce::Result::ok();
}

/** A numeric parameter's range as its end texts show it. */
struct NumberRange
{
    double lowest = 0.0, highest = 0.0;
    bool whole = false;

    juce::String describe() const
    {
        return juce::String (whole ? "a whole number" : "a number") + " from " +
               StrictNumber::format (lowest) + " to " + StrictNumber::format (highest);
    }
};

// Both end texts must parse as plain decimals; a unit or any other word in either one leaves the
// parameter with no range.
std::optional<NumberRange> numberRangeOf (juce::AudioProcessorParameter& parameter)
{
    const auto lowText = parameter.getText (0.0f, longEnough);
    const auto highText = parameter.getText (1.0f, longEnough);
    const auto low = StrictNumber::parseDecimal (lowText);
    const auto high = StrictNumber::parseDecimal (highText);

    if (!low || !high)
        return {};

    // The host sees no step count for an integer parameter, only its texts, which show no point.
    const auto whole = StrictNumber::parseWhole (lowText) && StrictNumber::parseWhole (highText);
    // jmin and jmax order the ends, because the text at 0 may show the larger number, e.g. "0" at
    // 0 and "-60" at 1 gives a range of -60 to 0.
    return NumberRange{juce::jmin (*low, *high), juce::jmax (*low, *high), whole};
}

juce::Result readNumber (juce::AudioProcessorParameter& parameter, const juce::String& name,
                         const juce::String& text, float& normalised)
{
    const auto range = numberRangeOf (parameter);

    if (!range)
        return juce::Result::fail ("The plug-in shows no number range for " + name);

    const auto takes = range->describe();
    const auto outside = [&] (const char* why)
    {
        return juce::Result::fail (name + "=" + text + " is " + why + ": " + name + " takes " +
                                   takes);
    };
    // readDecimal sorts the text into one of four kinds, and only Kind::number carries a value to
    // check.
    const auto decimal = StrictNumber::readDecimal (text);

    switch (decimal.kind)
    {
    case StrictNumber::Decimal::Kind::noNumber:
        return refuse (name, takes, text);
    case StrictNumber::Decimal::Kind::tooLarge:
        return outside ("out of range");
    case StrictNumber::Decimal::Kind::tooSmall:
        return outside ("too near zero to be held as a number");
    case StrictNumber::Decimal::Kind::number:
        break;
    }

    const auto value = decimal.value;

    // On a whole range such as 1 to 16, "2.5" is refused, while "3.0" passes because it equals its
    // floor.
    if (range->whole && value != std::floor (value))
        return refuse (name, takes, text);

    // Both ends are inclusive: on -60 to 0, "-60" and "0" pass and "0.5" is out of range.
    if (value < range->lowest || value > range->highest)
        return outside ("out of range");

    // A discrete parameter reads its text as an integer, so it gets one in plain digits.
    normalised = parameter.getValueForText (
        range->whole ? juce::String (static_cast<juce::int64> (value)) : text);
    return juce::Result::ok();
}
} // namespace

juce::Result ParameterText::read (juce::AudioProcessorParameter& parameter,
                                  const juce::String& name, const juce::String& rawText,
                                  float& normalised)
{
    // Trimming lets " 5 " read as 5 and " on" read as on.
    const auto text = rawText.trim();

    // A discrete parameter with more than 64 steps skips the step lists and is read as a number.
    if (parameter.isDiscrete() && parameter.getNumSteps() <= mostNamedSteps)
    {
        const auto texts = stepTexts (parameter);

        // This compares the whole list with case, so only a two-step parameter whose texts are
        // exactly "Off" and "On" is treated as a switch.
        if (texts == switchTexts)
            return readSwitch (parameter, name, text, normalised);

        // Only the first step text is tested, so steps shown as "1", "2", ... go to readNumber and
        // are held to that range.
        if (!StrictNumber::parseDecimal (texts[0]))
            return readName (parameter, name, texts, text, normalised);
    }

    return readNumber (parameter, name, text, normalised);
}
