/*
 * Reaches past JUCE's hosting to the VST3 component behind an instance, asks it for IUnitInfo, and
 * reads each program list's name, ID and program names. read returns nothing when the instance
 * shows no VST3 component or the component lacks IUnitInfo, and describe prints that as "none
 * published". A list whose info cannot be read is still kept, as an empty entry, so the count
 * matches what the plug-in reports.
 */
#include "ProgramLists.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

namespace
{
/** The VST3 component behind a hosted instance, if it is one. */
struct ComponentOf : public juce::ExtensionsVisitor
{
    // getExtensions calls this only for a VST3 client, so for any other format component stays
    // null.
    void visitVST3Client (const VST3Client& client) override
    {
        component = client.getIComponentPtr();
    }

    Steinberg::Vst::IComponent* component = nullptr;
};

// VST3's String128 holds null-terminated UTF-16 characters, so its buffer is read as JUCE UTF-16
// text.
juce::String textOf (const Steinberg::Vst::String128 text)
{
    return juce::String (juce::CharPointer_UTF16 (
        reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}

ProgramLists::List listAt (Steinberg::Vst::IUnitInfo& units, Steinberg::int32 index)
{
    Steinberg::Vst::ProgramListInfo info{};
    ProgramLists::List list;

    // A failed lookup returns an empty List (no name, id 0, no programs), which the caller still
    // adds to the result.
    if (units.getProgramListInfo (index, info) != Steinberg::kResultOk)
        return list;

    list.name = textOf (info.name);
    list.id = info.id;

    for (Steinberg::int32 program = 0; program < info.programCount; ++program)
    {
        Steinberg::Vst::String128 name{};
        // The result is not checked; the buffer starts zeroed, so a failed call leaves an empty
        // name that describe marks "(unnamed)".
        units.getProgramName (info.id, program, name);
        list.programs.add (textOf (name));
    }

    return list;
}

juce::String countOf (size_t count, const char* thing)
{
    // For example, 1 gives "1 program", and 0 or 3 give "0 programs" or "3 programs".
    return juce::String (count) + " " + thing + (count == 1 ? "" : "s");
}
} // namespace

std::optional<std::vector<ProgramLists::List>>
ProgramLists::read (juce::AudioPluginInstance& instance)
{
    ComponentOf found;
    instance.getExtensions (found);
    Steinberg::Vst::IUnitInfo* units = nullptr;

    if (found.component == nullptr ||
        found.component->queryInterface (Steinberg::Vst::IUnitInfo::iid,
                                         reinterpret_cast<void**> (&units)) !=
            Steinberg::kResultOk ||
        units == nullptr)
        return {};

    std::vector<List> lists;

    for (Steinberg::int32 index = 0; index < units->getProgramListCount(); ++index)
        lists.push_back (listAt (*units, index));

    // A successful queryInterface adds a reference to the interface, which is given back once the
    // lists are read.
    units->release();
    return lists;
}

juce::String ProgramLists::describe (const std::optional<std::vector<List>>& lists)
{
    if (!lists)
        return "program lists: none published\n";

    juce::String text;
    text << "program lists: " << static_cast<int> (lists->size()) << "\n";

    for (const auto& list : *lists)
    {
        text << "  \"" << list.name << "\" (id " << list.id
             << "): " << countOf (static_cast<size_t> (list.programs.size()), "program") << "\n";

        for (int index = 0; index < list.programs.size(); ++index)
            text << "    [" << index << "] \"" << list.programs[index] << "\""
                 << (list.programs[index].isEmpty() ? " (unnamed)" : "") << "\n";
    }

    return text;
}
