#include "FuzzedBundle.h"

#include "Vst3MemoryStream.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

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
    // Taken down when the process exits, before the module's own static objects: the plug-ins
    // first, which stops the module's message thread, then the module. Left to the static
    // objects' order, that thread could still be handling an event while they are destroyed.
    static FuzzedBundle* instance = nullptr;

    if (instance == nullptr)
    {
        instance = new FuzzedBundle();
        std::atexit ([] { delete std::exchange (instance, nullptr); });
    }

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
