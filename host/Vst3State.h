#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The VST3 component's own state inside the host-side state of a hosted plug-in.

    JUCE's VST3 hosting keeps a plug-in's state as an XML envelope holding the component's and
    the controller's chunks in base64. These helpers reach the component chunk: exactly the
    bytes that the plug-in's VST3 wrapper wrote (the processor's state plus the wrapper's
    trailer), and the bytes that a host would hand back to it. */
class Vst3State
{
public:
    static juce::MemoryBlock getComponentState (juce::AudioPluginInstance& instance);
    static void setComponentState (juce::AudioPluginInstance& instance,
                                   const juce::MemoryBlock& componentState);
};
