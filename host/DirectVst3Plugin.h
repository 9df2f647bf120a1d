#pragma once

#include "Vst3Module.h"

#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <memory>
#include <vector>

namespace Steinberg::Vst
{
class HostApplication;
}

/** A plug-in's component and edit controller, created from a module's factory and connected
    the way a host does, with their VST3 interfaces in reach. Unlike JUCE's hosting, which keeps
    to the rules, this lets a test or a fuzzer make any call a host can make, with any values.
    The module must outlive it. */
class DirectVst3Plugin
{
public:
    /** Creates and initialises the module's audio component and its controller, and connects
        them; on failure, nothing and the reason in one line. */
    static std::unique_ptr<DirectVst3Plugin> create (const Vst3Module& module, juce::String& error);

    ~DirectVst3Plugin();

    Steinberg::Vst::IComponent& getComponent() const noexcept { return *component; }
    Steinberg::Vst::IAudioProcessor& getProcessor() const noexcept { return *processor; }
    Steinberg::Vst::IEditController& getController() const noexcept { return *controller; }

    /** The controller's parameter IDs, in its order. */
    std::vector<Steinberg::Vst::ParamID> getParameterIds() const;

    /** The component's state as it writes it (getState). */
    juce::MemoryBlock getComponentState() const;

private:
    DirectVst3Plugin() = default;

    void connect();
    void disconnect();

    std::unique_ptr<Steinberg::Vst::HostApplication> hostContext;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IAudioProcessor* processor = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IConnectionPoint* componentConnection = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerConnection = nullptr;

    JUCE_DECLARE_NON_COPYABLE (DirectVst3Plugin)
};
