#pragma once

#include <juce_core/juce_core.h>

#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <memory>
#include <vector>

/** The parameter changes a host sends with a block: one queue of points (sample offset, value)
    per parameter. Points and values go in as given, unchecked, as a careless host would send
    them. Owned by the host side and never reference-counted away. */
class Vst3ParameterChanges : public Steinberg::Vst::IParameterChanges
{
public:
    Vst3ParameterChanges();
    virtual ~Vst3ParameterChanges();

    /** Appends a point to the parameter's queue, making the queue if it is the first. */
    void add (Steinberg::Vst::ParamID id, Steinberg::int32 sampleOffset,
              Steinberg::Vst::ParamValue value);

    //==============================================================================
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid,
                                                  void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    //==============================================================================
    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData (Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API
    addParameterData (const Steinberg::Vst::ParamID& id, Steinberg::int32& index) override;

private:
    class Queue;

    Queue& queueFor (Steinberg::Vst::ParamID id, Steinberg::int32& index);

    std::vector<std::unique_ptr<Queue>> queues;

    JUCE_DECLARE_NON_COPYABLE (Vst3ParameterChanges)
};
