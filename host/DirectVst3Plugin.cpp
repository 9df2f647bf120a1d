/*
 * Hosts a VST3 plug-in without a framework wrapper. create builds the audio component and the edit
 * controller from the module, initializes each with one shared host context, queries the processor
 * interface from the component and connects the two connection points in both directions. The
 * destructor undoes these steps in reverse order. Parameter ids come from the controller, and the
 * component's state comes through a memory stream.
 */
#include "DirectVst3Plugin.h"

#include "Vst3MemoryStream.h"

#include <public.sdk/source/vst/hosting/hostclasses.h>

namespace
{
// On success queryInterface adds a reference, which the caller must release, here through
// releaseAndClear.
template<typename Interface> Interface* queryFrom (Steinberg::FUnknown* object)
{
    void* result = nullptr;

    if (object == nullptr ||
        object->queryInterface (Interface::iid, &result) != Steinberg::kResultOk)
        return nullptr;

    return static_cast<Interface*> (result);
}

template<typename Interface> void releaseAndClear (Interface*& object)
{
    if (object != nullptr)
        object->release();

    object = nullptr;
}
} // namespace

std::unique_ptr<DirectVst3Plugin> DirectVst3Plugin::create (const Vst3Module& module,
                                                            juce::String& error)
{
    // Every early return drops this object, so its destructor terminates and releases whatever had
    // been created by then.
    std::unique_ptr<DirectVst3Plugin> plugin (new DirectVst3Plugin());

    // The SDK's host application answers the plug-in's requests for messages and attribute
    // lists, as a host's context does. It counts no references: it outlives both objects.
    plugin->hostContext = std::make_unique<Steinberg::Vst::HostApplication>();

    const auto componentClass = module.findClass (kVstAudioEffectClass);

    if (!componentClass.has_value())
    {
        error = "The module publishes no audio component";
        return {};
    }

    Steinberg::TUID componentId{};
    componentClass->toTUID (componentId);
    // A class is found by its audio-effect category; the class id then picks which instance to
    // create.
    plugin->component = module.createInstance<Steinberg::Vst::IComponent> (componentId);

    if (plugin->component == nullptr ||
        plugin->component->initialize (plugin->hostContext.get()) != Steinberg::kResultOk)
    {
        error = "The audio component cannot be created";
        return {};
    }

    // The processor is another interface on the component object and holds its own reference,
    // which is released separately.
    plugin->processor = queryFrom<Steinberg::Vst::IAudioProcessor> (plugin->component);

    Steinberg::TUID controllerId{};

    // A component without a processor interface or a controller class id is refused before any
    // controller is created.
    if (plugin->processor == nullptr ||
        plugin->component->getControllerClassId (controllerId) != Steinberg::kResultOk)
    {
        error = "The audio component is no audio processor with a controller";
        return {};
    }

    plugin->controller = module.createInstance<Steinberg::Vst::IEditController> (controllerId);

    if (plugin->controller == nullptr ||
        plugin->controller->initialize (plugin->hostContext.get()) != Steinberg::kResultOk)
    {
        error = "The edit controller cannot be created";
        return {};
    }

    // The connection is made only after both sides have been initialized.
    plugin->connect();
    return plugin;
}

DirectVst3Plugin::~DirectVst3Plugin()
{
    // The connection is cut before either side terminates, and the controller terminates before
    // the component.
    disconnect();

    if (controller != nullptr)
        controller->terminate();

    if (component != nullptr)
        component->terminate();

    releaseAndClear (controller);
    releaseAndClear (processor);
    releaseAndClear (component);
}

void DirectVst3Plugin::connect()
{
    componentConnection = queryFrom<Steinberg::Vst::IConnectionPoint> (component);
    controllerConnection = queryFrom<Steinberg::Vst::IConnectionPoint> (controller);

    // Both sides must expose a connection point, or neither is connected; any reference that was
    // obtained is still released in disconnect.
    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->connect (controllerConnection);
        controllerConnection->connect (componentConnection);
    }
}

void DirectVst3Plugin::disconnect()
{
    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
    }

    releaseAndClear (componentConnection);
    releaseAndClear (controllerConnection);
}

std::vector<Steinberg::Vst::ParamID> DirectVst3Plugin::getParameterIds() const
{
    std::vector<Steinberg::Vst::ParamID> ids;

    for (Steinberg::int32 index = 0; index < controller->getParameterCount(); ++index)
    {
        Steinberg::Vst::ParameterInfo info{};

        // Indices whose info cannot be read are skipped, so the list may be shorter than the
        // parameter count.
        if (controller->getParameterInfo (index, info) == Steinberg::kResultOk)
            ids.push_back (info.id);
    }

    return ids;
}

juce::MemoryBlock DirectVst3Plugin::getComponentState() const
{
    auto* stream = new Vst3MemoryStream();
    component->getState (stream);
    // auto holds a value, so the bytes stay valid after the stream is released on the next line.
    auto state = stream->getData();
    stream->release();
    return state;
}
