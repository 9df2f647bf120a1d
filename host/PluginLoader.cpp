/*
 * Checks that the bundle exists, asks JUCE's VST3 format for every class the module describes, and
 * creates the first of them at the given sample rate and block size. On any failure the instance
 * stays null and error says why, so callers test instance, not error.
 */
#include "PluginLoader.h"

PluginLoader::Result PluginLoader::load (const juce::File& bundle, double sampleRate, int blockSize)
{
    Result result;

    if (!bundle.exists())
    {
        result.error = "No plug-in at " + bundle.getFullPathName();
        return result;
    }

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());

    if (types.isEmpty())
    {
        result.error = "The module publishes no VST3 class: " + bundle.getFullPathName();
        return result;
    }

    result.description = *types.getFirst();
    result.instance = format.createInstanceFromDescription (result.description, sampleRate,
                                                            blockSize, result.error);
    return result;
}
