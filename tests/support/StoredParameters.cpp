/*
 * Turns a saved component state back into the nine parameter values and checks them against the
 * range table in the header. read decodes the binary XML, requires a "parameters" root and takes
 * the attributes named "0" to "8" as text, refusing the whole state if any is empty or spells a
 * NaN or infinity. problemWith then names the first value that is non-finite or outside its
 * inclusive range, or returns nothing.
 */
#include "StoredParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

namespace StoredParameters
{
std::optional<Values> read (const juce::MemoryBlock& componentState)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (
        componentState.getData(), static_cast<int> (componentState.getSize()));

    if (xml == nullptr || !xml->hasTagName ("parameters"))
        return {};

    Values values{};

    for (int index = 0; index < count; ++index)
    {
        const auto text = xml->getStringAttribute (juce::String (index));

        // A missing attribute comes back as empty text, so it is refused here rather than parsed
        // into a number that would hide the gap.
        if (text.isEmpty() || text.containsIgnoreCase ("nan") || text.containsIgnoreCase ("inf"))
            return {};

        values[static_cast<size_t> (index)] = text.getDoubleValue();
    }

    return values;
}

juce::String problemWith (const std::optional<Values>& values)
{
    if (!values.has_value())
        return "the state holds no finite value for each parameter";

    for (size_t index = 0; index < values->size(); ++index)
    {
        const auto value = (*values)[index];

        // Both ends are inclusive: for parameter 0, -96.0 passes and -96.1 fails.
        if (!std::isfinite (value) || value < ranges[index].start || value > ranges[index].end)
            return "parameter " + juce::String (static_cast<int> (index)) + " holds " +
                   juce::String (value);
    }

    return {};
}
} // namespace StoredParameters
