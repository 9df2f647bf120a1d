/*
 * Unwraps and rebuilds JUCE's binary XML envelope to reach the component chunk, which is stored
 * base64-encoded in the IComponent child.
 */
#include "Vst3State.h"

namespace
{
constexpr auto envelopeTag = "VST3PluginState";
constexpr auto componentTag = "IComponent";
} // namespace

juce::MemoryBlock Vst3State::getComponentState (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock envelope;
    instance.getStateInformation (envelope);

    juce::MemoryBlock componentState;

    // State that is not such an envelope, or that lacks the child, yields an empty block.
    if (const auto xml = juce::AudioProcessor::getXmlFromBinary (
            envelope.getData(), static_cast<int> (envelope.getSize())))
        if (const auto* component = xml->getChildByName (componentTag))
            componentState.fromBase64Encoding (component->getAllSubText());

    return componentState;
}

void Vst3State::setComponentState (juce::AudioPluginInstance& instance,
                                   const juce::MemoryBlock& componentState)
{
    // The rebuilt envelope carries only the component chunk, with no controller chunk.
    juce::XmlElement envelope (envelopeTag);
    envelope.createNewChildElement (componentTag)
        ->addTextElement (componentState.toBase64Encoding());

    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (envelope, blob);
    instance.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
}
