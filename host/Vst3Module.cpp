/*
 * Loads a VST3 bundle's shared library, calls its ModuleEntry and takes its factory. The
 * destructor undoes these steps in reverse: it releases the factory, then calls ModuleExit, and
 * the library closes last, when the member is destroyed.
 */
#include "Vst3Module.h"

namespace
{
using GetFactory = Steinberg::IPluginFactory* (*)();
using ModuleEntry = bool (*) (void*);
using ModuleExit = bool (*)();

juce::File moduleBinaryOf (const juce::File& bundle)
{
    // For a bundle at Synth.vst3 the binary is Synth.vst3/Contents/x86_64-linux/Synth.so.
    return bundle.getChildFile ("Contents/x86_64-linux")
        .getChildFile (bundle.getFileNameWithoutExtension() + ".so");
}
} // namespace

std::unique_ptr<Vst3Module> Vst3Module::open (const juce::File& bundle, juce::String& error)
{
    std::unique_ptr<Vst3Module> module (new Vst3Module());
    const auto binary = moduleBinaryOf (bundle);

    if (!module->library.open (binary.getFullPathName()))
    {
        error = "Cannot open " + binary.getFullPathName();
        return {};
    }

    auto entry = reinterpret_cast<ModuleEntry> (module->library.getFunction ("ModuleEntry"));
    auto getFactory =
        reinterpret_cast<GetFactory> (module->library.getFunction ("GetPluginFactory"));

    if (entry == nullptr || getFactory == nullptr)
    {
        error = "Not a VST3 module: " + binary.getFullPathName();
        return {};
    }

    // Whether entry succeeded is stored before the factory is asked for, so even when no factory
    // comes, the dropped module still runs ModuleExit in its destructor.
    module->entered = entry (module->library.getNativeHandle());
    module->factory = module->entered ? getFactory() : nullptr;

    if (module->factory == nullptr)
    {
        error = "The module gives no factory: " + binary.getFullPathName();
        return {};
    }

    return module;
}

Vst3Module::~Vst3Module()
{
    if (factory != nullptr)
        factory->release();

    if (entered)
        if (auto exit = reinterpret_cast<ModuleExit> (library.getFunction ("ModuleExit")))
            exit();
}

std::optional<Steinberg::FUID> Vst3Module::findClass (const char* category) const
{
    // Classes whose info cannot be read are skipped; the first match in index order wins.
    for (Steinberg::int32 index = 0; index < factory->countClasses(); ++index)
    {
        Steinberg::PClassInfo info{};

        if (factory->getClassInfo (index, &info) == Steinberg::kResultOk &&
            std::strcmp (info.category, category) == 0)
            return Steinberg::FUID::fromTUID (info.cid);
    }

    return {};
}
