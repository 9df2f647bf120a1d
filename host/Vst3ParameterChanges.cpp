/*
 * Gives the host side a list of queues, one per parameter ID, each holding its points in the order
 * they were added. Both add and the plug-in-facing addParameterData go through queueFor, so an ID
 * never gets two queues. Reference counting does nothing throughout, since this class owns the
 * object and its queues, not whoever queries them.
 */
#include "Vst3ParameterChanges.h"

namespace
{
template<typename Interface>
Steinberg::tresult queryOne (Interface* self, const Steinberg::TUID iid, void** object)
{
    using Steinberg::FUnknownPrivate::iidEqual;

    // No reference is added to the returned pointer, matching the addRef and release of both
    // classes, which do nothing.
    if (iidEqual (iid, Steinberg::FUnknown::iid) || iidEqual (iid, Interface::iid))
    {
        *object = self;
        return Steinberg::kResultOk;
    }

    *object = nullptr;
    return Steinberg::kNoInterface;
}
} // namespace

class Vst3ParameterChanges::Queue : public Steinberg::Vst::IParamValueQueue
{
public:
    explicit Queue (Steinberg::Vst::ParamID parameterId)
        : id (parameterId)
    {
    }
    virtual ~Queue() = default;

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        return queryOne<Steinberg::Vst::IParamValueQueue> (this, iid, object);
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return id; }
    Steinberg::int32 PLUGIN_API getPointCount() override
    {
        return static_cast<Steinberg::int32> (points.size());
    }

    Steinberg::tresult PLUGIN_API getPoint (Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                            Steinberg::Vst::ParamValue& value) override
    {
        // An index outside the queue gives kResultFalse and leaves both outputs untouched.
        if (index < 0 || index >= getPointCount())
            return Steinberg::kResultFalse;

        sampleOffset = points[static_cast<size_t> (index)].sampleOffset;
        value = points[static_cast<size_t> (index)].value;
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API addPoint (Steinberg::int32 sampleOffset,
                                            Steinberg::Vst::ParamValue value,
                                            Steinberg::int32& index) override
    {
        // The new point's index is the count before the push; offsets are neither sorted nor
        // checked, so a point may come before an earlier one.
        index = getPointCount();
        points.push_back ({sampleOffset, value});
        return Steinberg::kResultTrue;
    }

private:
    struct Point
    {
        Steinberg::int32 sampleOffset;
        Steinberg::Vst::ParamValue value;
    };

    const Steinberg::Vst::ParamID id;
    std::vector<Point> points;
};

//==============================================================================
Vst3ParameterChanges::Vst3ParameterChanges() = default;
Vst3ParameterChanges::~Vst3ParameterChanges() = default;

void Vst3ParameterChanges::add (Steinberg::Vst::ParamID id, Steinberg::int32 sampleOffset,
                                Steinberg::Vst::ParamValue value)
{
    // index first receives the queue's position from queueFor and is then overwritten with the
    // point's; neither value is used afterwards.
    Steinberg::int32 index = 0;
    queueFor (id, index).addPoint (sampleOffset, value, index);
}

Vst3ParameterChanges::Queue& Vst3ParameterChanges::queueFor (Steinberg::Vst::ParamID id,
                                                             Steinberg::int32& index)
{
    // A linear search by ID: a repeated ID returns the existing queue and its position, and a new
    // ID is appended, so positions follow the order of first use, which is how getParameterData
    // indexes them.
    for (size_t i = 0; i < queues.size(); ++i)
    {
        if (queues[i]->getParameterId() == id)
        {
            index = static_cast<Steinberg::int32> (i);
            return *queues[i];
        }
    }

    index = static_cast<Steinberg::int32> (queues.size());
    // Queues live behind unique_ptr, so pointers handed to the plug-in stay valid when the vector
    // grows.
    queues.push_back (std::make_unique<Queue> (id));
    return *queues.back();
}

Steinberg::tresult PLUGIN_API Vst3ParameterChanges::queryInterface (const Steinberg::TUID iid,
                                                                    void** object)
{
    return queryOne<Steinberg::Vst::IParameterChanges> (this, iid, object);
}

Steinberg::int32 PLUGIN_API Vst3ParameterChanges::getParameterCount()
{
    return static_cast<Steinberg::int32> (queues.size());
}

Steinberg::Vst::IParamValueQueue* PLUGIN_API
Vst3ParameterChanges::getParameterData (Steinberg::int32 index)
{
    // An index out of range, including any index on an empty list, gives null.
    if (index < 0 || index >= getParameterCount())
        return nullptr;

    return queues[static_cast<size_t> (index)].get();
}

Steinberg::Vst::IParamValueQueue* PLUGIN_API
Vst3ParameterChanges::addParameterData (const Steinberg::Vst::ParamID& id, Steinberg::int32& index)
{
    return &queueFor (id, index);
}
