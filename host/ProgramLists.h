#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>
#include <vector>

/** The program lists a hosted VST3 plug-in publishes (IUnitInfo), as a VST3 host reads them.

    JUCE's own hosting shows programs only behind a program-change parameter, which a plug-in
    with a single program lacks, so it reports none where other VST3 hosts see a list. */
class ProgramLists
{
public:
    struct List
    {
        juce::String name;
        juce::int32 id = 0;
        juce::StringArray programs;
    };

    /** The lists, or nothing when the plug-in is no VST3 plug-in or publishes no unit
        information. */
    static std::optional<std::vector<List>> read (juce::AudioPluginInstance& instance);

    static juce::String describe (const std::optional<std::vector<List>>& lists);
};
