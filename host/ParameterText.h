#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The text a user types for a hosted parameter, read strictly.

    A hosted parameter tells its kind only through its texts, so they decide what it takes: a
    switch ("Off"/"On") takes on, off, true, false, yes, no, 1 or 0; a parameter whose texts are
    names takes one of them in any letter case; a numeric one takes a plain decimal number within
    the range its end texts show, a whole number where those texts are whole numbers. Anything else,
   and any number out of range, is refused with a message that says what the parameter takes. */
class ParameterText
{
public:
    /** The normalised value for the text, through the plug-in's own reading of it. */
    static juce::Result read (juce::AudioProcessorParameter& parameter, const juce::String& name,
                              const juce::String& text, float& normalised);
};
