#pragma once

#include <juce_core/juce_core.h>

#include <pluginterfaces/base/ipluginbase.h>

#include <memory>
#include <optional>

/** A VST3 module opened as a host opens it: the bundle's shared library, its entry point and its
    factory. The module is left again (ModuleExit) and closed when this is destroyed, so every
    object created from its factory must be released first. */
class Vst3Module
{
public:
    /** Opens the bundle's module; on failure, nothing and the reason in one line. */
    static std::unique_ptr<Vst3Module> open (const juce::File& bundle, juce::String& error);

    ~Vst3Module();

    Steinberg::IPluginFactory& getFactory() const noexcept { return *factory; }

    /** The ID of the factory's first class in this category, such as the audio component's. */
    std::optional<Steinberg::FUID> findClass (const char* category) const;

    /** Creates an instance of a class through the factory, as the given interface; null when the
        factory refuses. The caller owns one reference. */
    template<typename Interface> Interface* createInstance (const Steinberg::TUID classId) const
    {
        void* object = nullptr;

        if (factory->createInstance (classId, Interface::iid, &object) != Steinberg::kResultOk)
            return nullptr;

        return static_cast<Interface*> (object);
    }

private:
    Vst3Module() = default;

    juce::DynamicLibrary library;
    bool entered = false;
    Steinberg::IPluginFactory* factory = nullptr;

    JUCE_DECLARE_NON_COPYABLE (Vst3Module)
};
