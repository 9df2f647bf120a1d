/*
 * Builds the text of the info command from the description's fields and the instance's properties,
 * then its input and output buses, then one line for each parameter, then the program lists that
 * ProgramLists reads. Each parameter line gives its index, ID, name, and default as a normalised
 * value and as the plug-in's text. It also flags a parameter that cannot be automated, and
 * explains the one that is the instance's bypass parameter.
 */
#include "PluginReport.h"

#include "ProgramLists.h"

namespace
{
// The ID that JUCE's VST3 wrapper gives the bypass switch it adds ('byps').
constexpr juce::uint32 wrapperBypassId = 0x62797073;

/** A host's bypass switch (the VST3 kIsBypass flag): the plug-in's own, or the one JUCE's
    wrapper adds to a plug-in without one. */
juce::String bypassNote (const juce::String& id)
{
    // The hosted ID is text, so it is read as an integer and cut to 32 bits before it is compared;
    // this is only called for the instance's bypass parameter.
    if (static_cast<juce::uint32> (id.getLargeIntValue()) == wrapperBypassId)
        return ", bypass switch added by JUCE's VST3 wrapper (not one of the plug-in's parameters)";

    return ", the plug-in's bypass switch";
}

juce::String describeBuses (juce::AudioProcessor& processor, bool isInput)
{
    juce::String text;

    for (int index = 0; index < processor.getBusCount (isInput); ++index)
    {
        auto* bus = processor.getBus (isInput, index);
        // On each side bus 0 is labelled main and any later bus is labelled auxiliary, as with a
        // sidechain input.
        const auto role = index == 0 ? "main" : "auxiliary";

        text << "  " << (isInput ? "input " : "output ") << index << ": \"" << bus->getName()
             << "\" " << role << ", " << bus->getCurrentLayout().getDescription() << ", "
             << bus->getNumberOfChannels() << " channel(s), "
             << (bus->isEnabled() ? "enabled" : "disabled") << "\n";
    }

    return text;
}
} // namespace

juce::String PluginReport::describe (const juce::PluginDescription& description,
                                     juce::AudioPluginInstance& instance)
{
    juce::String text;

    text << "name: " << description.name << "\n"
         << "vendor: " << description.manufacturerName << "\n"
         << "version: " << description.version << "\n"
         << "format: " << description.pluginFormatName << "\n"
         << "category: " << description.category << "\n"
         << "unique id: " << description.createIdentifierString() << "\n"
         << "instrument: " << (description.isInstrument ? "yes" : "no") << "\n"
         << "accepts midi: " << (instance.acceptsMidi() ? "yes" : "no") << "\n"
         << "produces midi: " << (instance.producesMidi() ? "yes" : "no") << "\n"
         << "latency: " << instance.getLatencySamples() << " samples\n"
         << "tail: " << instance.getTailLengthSeconds() << " s\n"
         << "has editor: " << (instance.hasEditor() ? "yes" : "no") << "\n";

    text << "buses:\n" << describeBuses (instance, true) << describeBuses (instance, false);

    const auto& parameters = instance.getParameters();
    text << "parameters: " << parameters.size() << "\n";

    for (auto* parameter : parameters)
    {
        // Only a hosted parameter carries an ID; any other kind is printed with "?".
        const auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter);
        const auto id = hosted != nullptr ? hosted->getParameterID() : juce::String ("?");

        // A length of 1024 keeps the name and text whole. The default is shown to six decimal
        // places and also as the text the plug-in gives for it.
        text << "  [" << parameter->getParameterIndex() << "] id " << id << " \""
             << parameter->getName (1024) << "\" default "
             << juce::String (parameter->getDefaultValue(), 6) << " (\""
             << parameter->getText (parameter->getDefaultValue(), 1024) << "\")"
             << (parameter->isAutomatable() ? "" : " not automatable")
             << (parameter == instance.getBypassParameter() ? bypassNote (id) : "") << "\n";
    }

    // The program section reads "none published" when the plug-in is not VST3 or has no unit
    // information.
    return text << ProgramLists::describe (ProgramLists::read (instance));
}
