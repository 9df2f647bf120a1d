#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>
#include <vector>

/** What a VST3 host reads from a module's factory before it creates anything: the vendor and
    every class with its ID, category, name, sub-categories, version and SDK version. */
struct ModuleFactory
{
    struct ClassInfo
    {
        std::array<juce::uint32, 4> id{};
        juce::String category, name, subCategories, version, sdkVersion;
    };

    juce::String vendor;
    std::vector<ClassInfo> classes;

    /** Opens the bundle's module and reads its factory; nothing when that fails. */
    static std::optional<ModuleFactory> read (const juce::File& bundle);

    juce::String describe() const;
};
