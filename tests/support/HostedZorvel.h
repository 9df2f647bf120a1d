#pragma once

#include "PluginLoader.h"

#include <gtest/gtest.h>

/** The built Zorvel bundle, loaded through the host layer for one test. */
struct HostedZorvel
{
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    static juce::File bundle()
    {
        // The build hands us the directory of the module's binary, two levels below the bundle.
        return juce::File (ZORVEL_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
    }

    HostedZorvel()
    {
        auto loaded = PluginLoader::load (bundle(), sampleRate, blockSize);

        if (loaded.instance == nullptr)
            throw std::runtime_error (("cannot load Zorvel: " + loaded.error).toStdString());

        instance = std::move (loaded.instance);
        description = loaded.description;
    }

    juce::AudioPluginInstance* operator->() const { return instance.get(); }
    juce::AudioPluginInstance& operator*() const { return *instance; }

    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::PluginDescription description;
};
