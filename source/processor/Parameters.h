#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** One section's three parameters: registers them with the processor and carries them in and
    out of the saved state. The group never owns the parameter objects; the processor does. */
class Parameters
{
public:
    virtual ~Parameters() = default;

    virtual void addParametersTo (juce::AudioProcessor& processor) = 0;
    virtual void saveTo (juce::XmlElement& state) = 0;
    virtual void loadFrom (const juce::XmlElement& state) = 0;
};
