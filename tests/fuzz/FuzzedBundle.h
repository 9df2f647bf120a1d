#pragma once

#include "DirectVst3Plugin.h"

#include <array>
#include <memory>

/** The built bundle, opened once for a fuzzing process, with plug-ins that last as long as the
    process: a plug-in's teardown waits on the module's message thread for milliseconds, far
    longer than an input takes, so the targets put their plug-ins back to a known state between
    inputs instead of making new ones. */
class FuzzedBundle
{
public:
    static constexpr size_t numPlugins = 2;

    /** The bundle, opened on first use; ends the process with the reason if that fails. */
    static FuzzedBundle& get();

    DirectVst3Plugin& getPlugin (size_t index) const { return *plugins.at (index); }

    /** The state that a new plug-in writes, taken before anything was done to it. */
    const juce::MemoryBlock& getNewState() const noexcept { return newState; }

    /** Hands a saved state over as a host restores a project: to the component (setState),
        then to the controller (setComponentState and setState). */
    static void restoreState (const DirectVst3Plugin& plugin, const void* data, size_t size);

private:
    FuzzedBundle();
    ~FuzzedBundle() = default;

    std::unique_ptr<Vst3Module> module;
    std::array<std::unique_ptr<DirectVst3Plugin>, numPlugins> plugins;
    juce::MemoryBlock newState;
};

/** Ends the process with the message when the condition does not hold: a fuzzer reports that
    as a finding, the replay as a failed test. */
void fuzzCheck (bool condition, const juce::String& message);
