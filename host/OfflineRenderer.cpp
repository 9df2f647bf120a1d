#include "OfflineRenderer.h"

namespace
{
constexpr int maximumSidechainChannels = 2;

juce::String shortNameOf (juce::AudioProcessorParameter& parameter)
{
    constexpr int longEnough = 256;
    const auto name = parameter.getName (longEnough);
    return name.fromFirstOccurrenceOf (" | ", false, false).removeCharacters (" ");
}

const juce::StringArray filterTypes{"LP 6dB", "HP 6dB"};
const juce::StringArray switchWords{"on", "off", "true", "false", "yes", "no"};

bool isNumber (const juce::String& text)
{
    return text.containsOnly ("0123456789.+-eE") && text.containsAnyOf ("0123456789");
}

/** The text as the plug-in spells it: the filter types are matched in any letter case. */
juce::String canonicalText (const juce::String& text)
{
    const auto index = filterTypes.indexOf (text, true);
    return index >= 0 ? filterTypes[index] : text;
}

juce::AudioChannelSet layoutFor (int numChannels)
{
    switch (numChannels)
    {
    case 0:
        return juce::AudioChannelSet::disabled();
    case 1:
        return juce::AudioChannelSet::mono();
    default:
        return juce::AudioChannelSet::stereo();
    }
}
} // namespace

juce::StringArray OfflineRenderer::getParameterNames (juce::AudioPluginInstance& instance)
{
    juce::StringArray names;

    for (auto* parameter : instance.getParameters())
        if (const auto name = shortNameOf (*parameter); name.isNotEmpty())
            names.add (name);

    return names;
}

juce::Result OfflineRenderer::setParameter (juce::AudioPluginInstance& instance,
                                            const juce::String& name, const juce::String& text)
{
    for (auto* parameter : instance.getParameters())
    {
        if (!shortNameOf (*parameter).equalsIgnoreCase (name))
            continue;

        const auto value = canonicalText (text.trim());

        if (!isNumber (value) && !switchWords.contains (value, true) &&
            !filterTypes.contains (value))
            return juce::Result::fail ("\"" + text + "\" is no value for " + name);

        parameter->setValueNotifyingHost (parameter->getValueForText (value));
        return juce::Result::ok();
    }

    return juce::Result::fail ("No parameter \"" + name + "\"; the names are " +
                               getParameterNames (instance).joinIntoString (", "));
}

juce::Result OfflineRenderer::render (juce::AudioPluginInstance& instance,
                                      const juce::AudioBuffer<float>& main,
                                      const juce::AudioBuffer<float>& sidechain, double sampleRate,
                                      int blockSize, juce::AudioBuffer<float>& output)
{
    const auto mainChannels = main.getNumChannels();
    const auto sidechainChannels =
        juce::jmin (sidechain.getNumChannels(), maximumSidechainChannels);

    if (mainChannels < 1 || mainChannels > 2)
        return juce::Result::fail ("The main input needs one or two channels, not " +
                                   juce::String (mainChannels));

    if (blockSize < 1 || sampleRate <= 0.0)
        return juce::Result::fail ("Invalid sample rate or block size");

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (layoutFor (mainChannels));
    layout.inputBuses.add (layoutFor (sidechainChannels));
    layout.outputBuses.add (layoutFor (mainChannels));

    if (!instance.setBusesLayout (layout))
        return juce::Result::fail ("The plug-in refuses a " + juce::String (mainChannels) +
                                   "-channel main bus with a " + juce::String (sidechainChannels) +
                                   "-channel sidechain");

    instance.prepareToPlay (sampleRate, blockSize);

    const auto numSamples = main.getNumSamples();
    juce::AudioBuffer<float> buffer (
        juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels()),
        blockSize);
    juce::MidiBuffer midi;
    output.setSize (mainChannels, numSamples);

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const auto length = juce::jmin (blockSize, numSamples - start);
        buffer.setSize (buffer.getNumChannels(), length, false, false, true);
        buffer.clear();

        for (int c = 0; c < mainChannels; ++c)
            buffer.copyFrom (c, 0, main, c, start, length);

        const auto sidechainLength = juce::jlimit (0, length, sidechain.getNumSamples() - start);

        for (int c = 0; c < sidechainChannels && sidechainLength > 0; ++c)
            buffer.copyFrom (mainChannels + c, 0, sidechain, c, start, sidechainLength);

        instance.processBlock (buffer, midi);
        midi.clear();

        for (int c = 0; c < mainChannels; ++c)
            output.copyFrom (c, start, buffer, c, 0, length);
    }

    instance.releaseResources();
    return juce::Result::ok();
}
