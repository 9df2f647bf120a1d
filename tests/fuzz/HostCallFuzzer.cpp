// The fuzzer's bytes decoded into the calls a host may make on the audio component, in any
// order and with any values: processing set-ups, bus arrangements and activation, setActive,
// setProcessing, and process with any sample count, any buses, and parameter changes holding any
// values and offsets. Whatever the calls, nothing may crash or reach a sanitizer, and every
// output sample the plug-in hands back must be finite.

#include "FuzzInput.h"
#include "FuzzedBundle.h"
#include "Vst3ParameterChanges.h"

#include <pluginterfaces/vst/ivstprocesscontext.h>
#include <pluginterfaces/vst/vstspeaker.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace
{
using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr auto intMin = std::numeric_limits<int32>::min();
constexpr auto intMax = std::numeric_limits<int32>::max();
constexpr auto notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr auto infinity = std::numeric_limits<double>::infinity();
constexpr auto denormal = std::numeric_limits<double>::denorm_min();

/** The longest block this host has buffers for (a little beyond the plug-in's own bound).
    Longer blocks come without buffers, as the plug-in must refuse them untouched. */
constexpr int32 longestBufferedBlock = (1 << 20) + 1;
constexpr int32 usualBlockSize = 512;
constexpr double usualSampleRate = 48000.0;
constexpr int maximumCalls = 64;
constexpr std::size_t maximumParameterChanges = 6, maximumPointsPerChange = 3;
constexpr int32 maximumBuses = 8;

const int32 blockSizes[] = {
    intMin, -1, 0, 1, 2, 64, usualBlockSize, 4096, 1 << 20, longestBufferedBlock, intMax};
const double sampleRates[] = {notANumber,       infinity, -infinity, 0.0,
                              -usualSampleRate, denormal, 1.0,       8000.0,
                              usualSampleRate,  192000.0, 768000.0,  1.0e300};
const SpeakerArrangement arrangements[] = {SpeakerArr::kEmpty,           SpeakerArr::kMono,
                                           SpeakerArr::kStereo,          SpeakerArr::k51,
                                           SpeakerArrangement (1) << 63, ~SpeakerArrangement (0)};
const ParamValue parameterValues[] = {notANumber, infinity, -infinity, -1.0, -0.0, 0.0,
                                      denormal,   0.25,     0.5,       1.0,  2.0,  1.0e300};
const int32 sampleOffsets[] = {intMin, -1, 0, 1, usualBlockSize - 1, usualBlockSize, intMax};
const int32 busCounts[] = {-1, 0, 1, 2, 3};
// Any of these; a host that claims more channels than it gives pointers is beyond any help.
const int32 channelCounts[] = {-1, 0, 1, 2, 3, 4};
const int32 sampleSizes[] = {kSample32, kSample64};
const int32 processModes[] = {kRealtime, kPrefetch, kOffline};
const int32 mediaTypes[] = {kAudio, kEvent};
const int32 directions[] = {kInput, kOutput};
const int32 busIndices[] = {-1, 0, 1, 2, intMax};
const float inputLevels[] = {0.0f, 0.5f, 1.0f, 1000.0f}; // the largest is a +60 dB spike
const char16_t numberCharacters[] = {u'0', u'1', u'5', u'9', u'.', u'e', u'E', u'+',
                                     u'-', u' ', u'i', u'n', u'f', u'a', u'x', u'#'};
constexpr std::size_t longestTypedText = 24;

/** The channel buffers of one direction's buses, as a host lays them out for a block: any count
    of buses and channels, some without buffers, filled with finite samples. */
class BusBuffers
{
public:
    BusBuffers (FuzzInput& input, int32 sampleSize, int32 numFrames, float level)
    {
        // Lists as long as claimed up to a few buses: the plug-in has fewer, so it must refuse
        // any count beyond the list.
        count = input.takeOneOf (busCounts);
        buses.resize (static_cast<size_t> (juce::jlimit (0, maximumBuses, count)));

        for (auto& bus : buses)
            addChannels (bus, input, sampleSize, numFrames, level);
    }

    int32 getCount() const noexcept { return count; }
    AudioBusBuffers* get() noexcept { return buses.empty() ? nullptr : buses.data(); }

    /** Says where a sample is not finite, or nothing. */
    juce::String findNonFinite (int32 sampleSize) const
    {
        for (size_t b = 0; b < buses.size(); ++b)
            for (int32 c = 0; c < juce::jmax (0, buses[b].numChannels); ++c)
                if (const auto at = nonFiniteIn (buses[b], c, sampleSize); at >= 0)
                    return "output bus " + juce::String ((int)b) + ", channel " + juce::String (c) +
                           ", sample " + juce::String (at);

        return {};
    }

private:
    void addChannels (AudioBusBuffers& bus, FuzzInput& input, int32 sampleSize, int32 numFrames,
                      float level)
    {
        bus.numChannels = input.takeFrom (channelCounts);
        bus.silenceFlags = input.take<uint64>();
        bus.channelBuffers32 = nullptr;

        if (numFrames <= 0 || bus.numChannels <= 0 || input.takeFlag())
            return; // a bus without buffers

        auto& pointers = pointerArrays.emplace_back();

        for (int32 c = 0; c < bus.numChannels; ++c)
        {
            auto& samples = storage.emplace_back (static_cast<size_t> (numFrames) * 2);
            juce::Random random (input.take<uint8>());

            for (auto& sample : samples)
                sample = level * (2.0f * random.nextFloat() - 1.0f);

            pointers.push_back (samples.data());
        }

        bus.channelBuffers32 = reinterpret_cast<Sample32**> (pointers.data());
        frames = numFrames;

        // A 64-bit block's channels are doubles: the same storage, twice the floats.
        if (sampleSize == kSample64)
            for (auto& pointer : pointers)
                for (int32 n = 0; n < numFrames; ++n)
                    reinterpret_cast<double*> (pointer)[n] = static_cast<double> (pointer[n]);
    }

    int32 nonFiniteIn (const AudioBusBuffers& bus, int32 channel, int32 sampleSize) const
    {
        if (bus.channelBuffers32 == nullptr || bus.channelBuffers32[channel] == nullptr)
            return -1;

        for (int32 n = 0; n < frames; ++n)
        {
            const auto value = sampleSize == kSample64 ? bus.channelBuffers64[channel][n]
                                                       : bus.channelBuffers32[channel][n];

            if (!std::isfinite (value))
                return n;
        }

        return -1;
    }

    std::vector<AudioBusBuffers> buses;
    std::vector<std::vector<float*>> pointerArrays;
    std::vector<std::vector<float>> storage;
    int32 count = 0, frames = 0;
};

/** One input's calls on the plug-in. */
class HostSession
{
public:
    HostSession (const DirectVst3Plugin& pluginToUse, FuzzInput& inputToUse)
        : plugin (pluginToUse)
        , input (inputToUse)
        , parameterIds (plugin.getParameterIds())
    {
    }

    void run()
    {
        using Call = void (HostSession::*)();
        static constexpr Call calls[] = {&HostSession::setupProcessing,
                                         &HostSession::setBusArrangements,
                                         &HostSession::activateBus,
                                         &HostSession::setActive,
                                         &HostSession::setProcessing,
                                         &HostSession::process,
                                         &HostSession::process,
                                         &HostSession::askAboutBuses,
                                         &HostSession::convertParameterValues};

        for (int call = 0; call < maximumCalls && !input.isEmpty(); ++call)
            (this->*calls[input.takeBelow (std::size (calls))])();
    }

private:
    void setupProcessing()
    {
        ProcessSetup setup{input.takeOneOf (processModes), input.takeOneOf (sampleSizes),
                           input.takeOneOf (blockSizes), input.takeOneOf (sampleRates)};

        trace ("setupProcessing",
               {setup.processMode, setup.symbolicSampleSize, setup.maxSamplesPerBlock,
                setup.sampleRate},
               plugin.getProcessor().setupProcessing (setup));
    }

    void setBusArrangements()
    {
        // The counts the host claims, and arrays that hold as many arrangements up to a few: the
        // plug-in has fewer buses, so it must refuse any count beyond the arrays.
        const auto numInputs = input.takeOneOf (busCounts);
        const auto numOutputs = input.takeOneOf (busCounts);
        auto inputs = arrangementsFor (numInputs);
        auto outputs = arrangementsFor (numOutputs);

        // Each value is taken in a statement of its own: the order in which a call's arguments
        // are evaluated is the compiler's, and the replay must decode as the fuzzer did.
        const auto withoutInputs = inputs.empty() || input.takeFlag();
        const auto withoutOutputs = outputs.empty() || input.takeFlag();

        const auto result = plugin.getProcessor().setBusArrangements (
            withoutInputs ? nullptr : inputs.data(), numInputs,
            withoutOutputs ? nullptr : outputs.data(), numOutputs);
        trace ("setBusArrangements", {numInputs, numOutputs, withoutInputs, withoutOutputs},
               result);
    }

    std::vector<SpeakerArrangement> arrangementsFor (int32 count)
    {
        std::vector<SpeakerArrangement> result (
            static_cast<size_t> (juce::jlimit (0, maximumBuses, count)));

        for (auto& speakers : result)
            speakers = input.takeOneOf (arrangements);

        return result;
    }

    void activateBus()
    {
        const auto type = input.takeOneOf (mediaTypes);
        const auto direction = input.takeOneOf (directions);
        const auto index = input.takeOneOf (busIndices);
        const auto state = input.takeFlag();

        const auto result = plugin.getComponent().activateBus (type, direction, index, state);
        trace ("activateBus", {type, direction, index, state}, result);
    }

    void setActive()
    {
        const auto state = input.takeFlag();
        trace ("setActive", {state}, plugin.getComponent().setActive (state));
    }

    void setProcessing()
    {
        const auto state = input.takeFlag();
        trace ("setProcessing", {state}, plugin.getProcessor().setProcessing (state));
    }

    void askAboutBuses()
    {
        auto& component = plugin.getComponent();
        const auto type = input.takeOneOf (mediaTypes);
        const auto direction = input.takeOneOf (directions);
        const auto index = input.takeOneOf (busIndices);

        component.getBusCount (type, direction);
        BusInfo info{};
        component.getBusInfo (type, direction, index, info);
        SpeakerArrangement arrangement{};
        plugin.getProcessor().getBusArrangement (direction, index, arrangement);
        plugin.getProcessor().canProcessSampleSize (input.take<int32>());
        plugin.getProcessor().getLatencySamples();
        plugin.getProcessor().getTailSamples();
    }

    /** What a host's generic editor asks: a value's text, a typed text's value, and plain and
        normalised values, for any parameter ID and value. */
    void convertParameterValues()
    {
        auto& controller = plugin.getController();
        const auto id = input.takeFlag() ? parameterIds[input.takeBelow (parameterIds.size())]
                                         : input.take<ParamID>();
        const auto value = input.takeOneOf (parameterValues);

        String128 text{};
        controller.getParamStringByValue (id, value, text);
        controller.normalizedParamToPlain (id, value);
        controller.plainParamToNormalized (id, value);

        // Typed text, mostly of what numbers are made of: the terminator closes it.
        std::u16string typed;

        for (auto length = input.takeBelow (longestTypedText + 1); length > 0; --length)
            typed += input.takeOneOf (numberCharacters);

        ParamValue parsed{};
        const auto result = controller.getParamValueByString (id, typed.data(), parsed);
        trace ("getParamValueByString", {static_cast<int> (id), static_cast<int> (typed.size())},
               result);
    }

    void process()
    {
        ProcessData data;
        data.processMode = input.takeOneOf (processModes);
        data.symbolicSampleSize = input.takeOneOf (sampleSizes);
        data.numSamples = input.takeOneOf (blockSizes);

        const auto buffered = data.numSamples > 0 && data.numSamples <= longestBufferedBlock;
        const auto numFrames = buffered ? data.numSamples : 0;
        const auto level = input.takeFrom (inputLevels);

        BusBuffers inputs (input, data.symbolicSampleSize, numFrames, level);
        BusBuffers outputs (input, data.symbolicSampleSize, numFrames, level);
        data.numInputs = inputs.getCount();
        data.inputs = inputs.get();
        data.numOutputs = outputs.getCount();
        data.outputs = outputs.get();

        Vst3ParameterChanges inputChanges, outputChanges;

        if (input.takeFlag())
        {
            addParameterChanges (inputChanges, data.numSamples);
            data.inputParameterChanges = &inputChanges;
        }

        if (input.takeFlag())
            data.outputParameterChanges = &outputChanges;

        ProcessContext context{};

        if (input.takeFlag())
        {
            context = input.take<ProcessContext>();
            data.processContext = &context;
        }

        const auto result = plugin.getProcessor().process (data);
        trace ("process",
               {data.processMode, data.symbolicSampleSize, data.numSamples, data.numInputs,
                data.numOutputs, inputChanges.getParameterCount()},
               result);

        const auto nonFinite = outputs.findNonFinite (data.symbolicSampleSize);
        fuzzCheck (nonFinite.isEmpty(), "process left a non-finite sample at " + nonFinite);
    }

    void addParameterChanges (Vst3ParameterChanges& changes, int32 numSamples)
    {
        for (auto count = input.takeBelow (maximumParameterChanges + 1); count > 0; --count)
        {
            const auto id = input.takeFlag() ? parameterIds[input.takeBelow (parameterIds.size())]
                                             : input.take<ParamID>();

            for (auto points = 1 + input.takeBelow (maximumPointsPerChange); points > 0; --points)
            {
                // The block's last sample, or any offset at all.
                const auto offset = input.takeFlag() ? juce::jmax (numSamples, intMin + 1) - 1
                                                     : input.takeOneOf (sampleOffsets);
                changes.add (id, offset, input.takeOneOf (parameterValues));
            }
        }
    }

    /** With ZORVEL_FUZZ_TRACE set, each call, its values and its result on stderr: the way to
        read what a finding does. */
    static void trace (const char* call, std::initializer_list<juce::var> values, tresult result)
    {
        static const bool enabled = std::getenv ("ZORVEL_FUZZ_TRACE") != nullptr;

        if (!enabled)
            return;

        juce::StringArray texts;

        for (const auto& value : values)
            texts.add (value.toString());

        std::fprintf (stderr, "%s (%s) -> %d\n", call, texts.joinIntoString (", ").toRawUTF8(),
                      static_cast<int> (result));
    }

    const DirectVst3Plugin& plugin;
    FuzzInput& input;
    const std::vector<ParamID> parameterIds;
};

/** Brings the plug-in back to what a host sets up before its first block: inactive, stereo
    buses all active, 512 samples at 48 kHz, and a new plug-in's state. */
void startAfresh (const DirectVst3Plugin& plugin)
{
    auto& component = plugin.getComponent();
    auto& processor = plugin.getProcessor();

    processor.setProcessing (false);
    component.setActive (false);

    SpeakerArrangement inputs[] = {SpeakerArr::kStereo, SpeakerArr::kStereo};
    SpeakerArrangement outputs[] = {SpeakerArr::kStereo};
    processor.setBusArrangements (inputs, 2, outputs, 1);

    for (const auto& [direction, index] : {std::pair{kInput, 0}, {kInput, 1}, {kOutput, 0}})
        component.activateBus (kAudio, direction, index, true);

    ProcessSetup setup{kRealtime, kSample32, usualBlockSize, usualSampleRate};
    processor.setupProcessing (setup);

    const auto& newState = FuzzedBundle::get().getNewState();
    FuzzedBundle::restoreState (plugin, newState.getData(), newState.getSize());
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzedBundle::get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto& plugin = FuzzedBundle::get().getPlugin (0);
    startAfresh (plugin);

    FuzzInput input (data, size);
    HostSession (plugin, input).run();
    return 0;
}
