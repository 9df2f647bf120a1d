#include "FuzzedBundle.h"

#include "Vst3MemoryStream.h"

#include <cstdio>
#include <cstdlib>

namespace
{
juce::File bundle()
{
    // The build gives the directory of the module's binary, two levels below the bundle.
    return juce::File (ZORVEL_VST3_BINARY_DIR).getParentDirectory().getParentDirectory();
}

/** Hands the bytes to one of the plug-in's state calls in a stream of their own. */
template<typename Call> void handOver (const void* data, size_t size, Call&& call)
{
    auto* stream = new Vst3MemoryStream (data, size);
    call (stream);
    stream->release();
}
} // namespace

FuzzedBundle& FuzzedBundle::get()
{
    // Never destroyed: the fuzzer ends the process at any point, and the module's objects must
    // not be torn down while another thread of the module may still run.
    static auto* const instance = new FuzzedBundle();
    return *instance;
}

FuzzedBundle::FuzzedBundle()
{
    juce::String error;
    module = Vst3Module::open (bundle(), error);
    fuzzCheck (module != nullptr, error);

    for (auto& plugin : plugins)
    {
        plugin = DirectVst3Plugin::create (*module, error);
        fuzzCheck (plugin != nullptr, error);
    }

    newState = plugins.front()->getComponentState();
}

void FuzzedBundle::restoreState (const DirectVst3Plugin& plugin, const void* data, size_t size)
{
    handOver (data, size, [&] (auto* stream) { plugin.getComponent().setState (stream); });
    handOver (data, size,
              [&] (auto* stream) { plugin.getController().setComponentState (stream); });
    handOver (data, size, [&] (auto* stream) { plugin.getController().setState (stream); });
}

void fuzzCheck (bool condition, const juce::String& message)
{
    if (condition)
        return;

    std::fprintf (stderr, "fuzz check failed: %s\n", message.toRawUTF8());
    std::abort();
}
