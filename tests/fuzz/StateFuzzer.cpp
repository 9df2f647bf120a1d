// The fuzzer's bytes as a saved component state, handed over the way a host restores a project.
// Whatever the bytes, every parameter must come out finite and within its range, and the state
// the component then writes must restore to exactly itself.

#include "FuzzedBundle.h"
#include "support/StoredParameters.h"

#include <cmath>
#include <cstdint>

namespace
{
void checkControllerValues (const DirectVst3Plugin& plugin)
{
    auto& controller = plugin.getController();

    for (const auto id : plugin.getParameterIds())
    {
        const auto value = controller.getParamNormalized (id);
        fuzzCheck (std::isfinite (value) && value >= 0.0 && value <= 1.0,
                   "the controller holds " + juce::String (value) + " for parameter " +
                       juce::String (static_cast<int> (id)));
    }
}

/** Puts the plug-in back to what a new one holds, then restores the given state into it. */
juce::MemoryBlock restoreAfresh (const DirectVst3Plugin& plugin, const void* data, size_t size)
{
    const auto& newState = FuzzedBundle::get().getNewState();
    FuzzedBundle::restoreState (plugin, newState.getData(), newState.getSize());
    FuzzedBundle::restoreState (plugin, data, size);
    return plugin.getComponentState();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzedBundle::get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto& bundle = FuzzedBundle::get();
    const auto& plugin = bundle.getPlugin (0);

    const auto written = restoreAfresh (plugin, data, size);
    checkControllerValues (plugin);

    const auto problem = StoredParameters::problemWith (StoredParameters::read (written));
    fuzzCheck (problem.isEmpty(), problem);

    const auto rewritten =
        restoreAfresh (bundle.getPlugin (1), written.getData(), written.getSize());
    fuzzCheck (rewritten == written, "a written state does not restore to itself");
    return 0;
}
