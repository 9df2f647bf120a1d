// The built bundle driven through its VST3 interfaces directly, with the values a careless host
// may pass: processing set-ups no audio has, bus arrangements for other bus counts, malformed
// bus lists, and blocks that do not match the set-up.

#include <gtest/gtest.h>

#include "DirectVst3Plugin.h"
#include "support/HostedZorvel.h"

#include <pluginterfaces/vst/vstspeaker.h>

#include <array>
#include <cmath>
#include <limits>

namespace
{
using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr int32 blockSize = 512;
constexpr double sampleRate = 48000.0;
constexpr int numChannels = 2;

/** The module and one plug-in made from it, connected as a host connects them. */
struct DirectlyHosted
{
    DirectlyHosted()
    {
        juce::String error;
        module = Vst3Module::open (HostedZorvel::bundle(), error);

        if (module != nullptr)
            plugin = DirectVst3Plugin::create (*module, error);

        if (plugin == nullptr)
            throw std::runtime_error (("cannot load Zorvel: " + error).toStdString());

        // As a host does before it sends audio: every audio bus in use.
        auto& component = plugin->getComponent();

        for (const auto direction : {kInput, kOutput})
            for (int32 bus = 0; bus < component.getBusCount (kAudio, direction); ++bus)
                component.activateBus (kAudio, direction, bus, true);
    }

    ~DirectlyHosted() { plugin.reset(); }

    IAudioProcessor& processor() const { return plugin->getProcessor(); }

    tresult setUp (int32 maxSamples, double rate) const
    {
        ProcessSetup setup{kRealtime, kSample32, maxSamples, rate};
        return processor().setupProcessing (setup);
    }

    std::unique_ptr<Vst3Module> module;
    std::unique_ptr<DirectVst3Plugin> plugin;
};

/** One block as a host lays it out: a stereo main input, a stereo sidechain and a stereo output
    of numSamples samples of the given type, the inputs filled with a steady level and the
    output with a marker value, so that it shows what the plug-in wrote. */
template<typename Sample> struct HostBlock
{
    HostBlock (int32 numSamples, Sample inputLevel, Sample outputMarker)
    {
        for (auto& channel : storage)
            channel.assign (static_cast<size_t> (numSamples), inputLevel);

        for (size_t c = 0; c < numChannels; ++c)
        {
            mainInput[c] = storage[c].data();
            sidechain[c] = storage[numChannels + c].data();
            output[c] = storage[2 * numChannels + c].data();
            std::fill (storage[2 * numChannels + c].begin(), storage[2 * numChannels + c].end(),
                       outputMarker);
        }

        setPointers (inputs[0], mainInput.data());
        setPointers (inputs[1], sidechain.data());
        setPointers (outputs[0], output.data());

        data.symbolicSampleSize = std::is_same_v<Sample, double> ? kSample64 : kSample32;
        data.numSamples = numSamples;
        data.numInputs = static_cast<int32> (inputs.size());
        data.inputs = inputs.data();
        data.numOutputs = static_cast<int32> (outputs.size());
        data.outputs = outputs.data();
    }

    /** Whether every output sample is finite and satisfies the condition. */
    template<typename Condition> bool outputsAll (Condition&& condition) const
    {
        for (size_t c = 0; c < numChannels; ++c)
            for (const auto sample : storage[2 * numChannels + c])
                if (!std::isfinite (sample) || !condition (sample))
                    return false;

        return true;
    }

    static void setPointers (AudioBusBuffers& bus, Sample** channels)
    {
        bus.numChannels = numChannels;

        if constexpr (std::is_same_v<Sample, double>)
            bus.channelBuffers64 = channels;
        else
            bus.channelBuffers32 = channels;
    }

    std::array<std::vector<Sample>, 3 * numChannels> storage;
    std::array<Sample*, numChannels> mainInput{}, sidechain{}, output{};
    std::array<AudioBusBuffers, 2> inputs{};
    std::array<AudioBusBuffers, 1> outputs{};
    ProcessData data;
};

constexpr float loud = 0.5f;
constexpr float marker = 7.0f;

/** Runs an ordinary block of the prepared size and says whether it sounded. */
::testing::AssertionResult processesABlock (const DirectlyHosted& hosted)
{
    HostBlock<float> block (blockSize, loud, marker);

    if (hosted.processor().process (block.data) != kResultOk)
        return ::testing::AssertionFailure() << "an ordinary block was refused";

    if (!block.outputsAll ([] (float sample) { return sample != marker; }))
        return ::testing::AssertionFailure() << "an ordinary block was not processed";

    return ::testing::AssertionSuccess();
}

/** A VST3 host's UTF-16 text as a string. */
juce::String textOf (const char16_t* text)
{
    return juce::CharPointer_UTF16 (
        reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text));
}

constexpr auto notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr auto infinity = std::numeric_limits<double>::infinity();
constexpr auto intMax = std::numeric_limits<int32>::max();
constexpr auto intMin = std::numeric_limits<int32>::min();
} // namespace

TEST (DirectHost, ProcessingSetUpsThatNoAudioHasAreRefused)
{
    // Refused before anything is allocated (a block size near INT_MAX used to throw bad_alloc
    // out of the call) or prepared; the set-up before stays in force.
    struct Case
    {
        int32 maxSamples;
        double rate;
        tresult expected;
    };

    const Case cases[] = {
        {0, sampleRate, kResultFalse},
        {-1, sampleRate, kResultFalse},
        {intMin, sampleRate, kResultFalse},
        {(1 << 20) + 1, sampleRate, kResultFalse},
        {intMax, sampleRate, kResultFalse},
        {blockSize, notANumber, kResultFalse},
        {blockSize, infinity, kResultFalse},
        {blockSize, 0.0, kResultFalse},
        {blockSize, -sampleRate, kResultFalse},
        {blockSize, (1 << 24) + 1.0, kResultFalse},
        {1, 8000.0, kResultOk},
        {1 << 20, 768000.0, kResultOk},
        {blockSize, 1 << 24, kResultOk},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("max samples " + std::to_string (c.maxSamples) + ", rate " +
                      std::to_string (c.rate));
        DirectlyHosted hosted;
        ASSERT_EQ (hosted.setUp (blockSize, sampleRate), kResultOk);

        EXPECT_EQ (hosted.setUp (c.maxSamples, c.rate), c.expected);

        if (c.expected == kResultOk && c.maxSamples < blockSize)
            continue; // an ordinary block no longer fits

        hosted.plugin->getComponent().setActive (true);
        EXPECT_TRUE (processesABlock (hosted));
        hosted.plugin->getComponent().setActive (false);
    }
}

TEST (DirectHost, BusArrangementsThatCannotBeHonouredAreRefused)
{
    using namespace SpeakerArr;
    constexpr auto topSpeakerBit = SpeakerArrangement (1) << 63;

    struct Case
    {
        const char* name;
        std::vector<SpeakerArrangement> inputs, outputs;
        tresult expected;
    };

    const Case cases[] = {
        {"stereo throughout", {kStereo, kStereo}, {kStereo}, kResultTrue},
        {"a mono main bus", {kMono, kStereo}, {kMono}, kResultTrue},
        {"a main bus of 5.1", {k51, kStereo}, {k51}, kResultFalse},
        {"three inputs", {kStereo, kStereo, kStereo}, {kStereo}, kResultFalse},
        {"one input", {kStereo}, {kStereo}, kResultFalse},
        {"no outputs", {kStereo, kStereo}, {}, kResultFalse},
        {"two outputs", {kStereo, kStereo}, {kStereo, kStereo}, kResultFalse},
        {"the top speaker bit", {kStereo, topSpeakerBit | kStereo}, {kStereo}, kResultFalse},
        {"only the top speaker bit", {topSpeakerBit, kStereo}, {topSpeakerBit}, kResultFalse},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DirectlyHosted hosted;
        auto inputs = c.inputs;
        auto outputs = c.outputs;

        EXPECT_EQ (hosted.processor().setBusArrangements (
                       inputs.data(), static_cast<int32> (inputs.size()), outputs.data(),
                       static_cast<int32> (outputs.size())),
                   c.expected);

        if (c.expected != kResultTrue)
        {
            // A refused request changes nothing.
            SpeakerArrangement main{};
            EXPECT_EQ (hosted.processor().getBusArrangement (kOutput, 0, main), kResultTrue);
            EXPECT_EQ (main, kStereo);
        }
    }

    DirectlyHosted hosted;
    SpeakerArrangement stereo[] = {kStereo, kStereo};
    EXPECT_EQ (hosted.processor().setBusArrangements (nullptr, 2, stereo, 1), kResultFalse);
    EXPECT_EQ (hosted.processor().setBusArrangements (stereo, 2, nullptr, 1), kResultFalse);
}

TEST (DirectHost, MalformedBusListsAreRefused)
{
    // Refused before the wrapper walks the lists; outputs it can trust are cleared.
    struct Case
    {
        const char* name;
        std::function<void (HostBlock<float>&)> damage;
        bool outputsCleared;
    };

    AudioBusBuffers threeInputs[3]{};

    const Case cases[] = {
        {"a negative input count", [] (auto& b) { b.data.numInputs = -1; }, true},
        {"a negative output count", [] (auto& b) { b.data.numOutputs = -1; }, false},
        {"outputs counted but not given", [] (auto& b) { b.data.outputs = nullptr; }, false},
        {"inputs counted but not given", [] (auto& b) { b.data.inputs = nullptr; }, true},
        {"an output of -1 channels without buffers",
         [] (auto& b)
         {
             b.outputs[0].numChannels = -1;
             b.outputs[0].channelBuffers32 = nullptr;
         },
         false},
        {"a sidechain of -1 channels", [] (auto& b) { b.inputs[1].numChannels = -1; }, true},
        {"more inputs than the plug-in has",
         [&threeInputs] (auto& b)
         {
             std::copy (b.inputs.begin(), b.inputs.end(), threeInputs);
             threeInputs[2] = b.inputs[1];
             b.data.inputs = threeInputs;
             b.data.numInputs = 3;
         },
         true},
    };

    DirectlyHosted hosted;
    ASSERT_EQ (hosted.setUp (blockSize, sampleRate), kResultOk);
    hosted.plugin->getComponent().setActive (true);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HostBlock<float> block (blockSize, loud, marker);
        c.damage (block);

        EXPECT_EQ (hosted.processor().process (block.data), kInvalidArgument);

        if (c.outputsCleared)
            EXPECT_TRUE (block.outputsAll ([] (float sample) { return sample == 0.0f; }));

        EXPECT_TRUE (processesABlock (hosted));
    }
}

TEST (DirectHost, BlocksThatDoNotMatchTheSetUpAreClearedInTheirOwnSampleSize)
{
    // Set up for 32-bit samples: a 64-bit block is refused, and so is one longer than prepared.
    // The 32 and 64-bit channel pointers share their storage, so the outputs must be cleared
    // as the block says, not as a non-null pointer suggests.
    DirectlyHosted hosted;
    ASSERT_EQ (hosted.setUp (blockSize, sampleRate), kResultOk);
    hosted.plugin->getComponent().setActive (true);

    for (const auto numSamples : {blockSize, 2 * blockSize})
    {
        SCOPED_TRACE (std::to_string (numSamples) + " samples of 64 bits");
        HostBlock<double> doubles (numSamples, loud, marker);
        EXPECT_EQ (hosted.processor().process (doubles.data), kInvalidArgument);
        EXPECT_TRUE (doubles.outputsAll ([] (double sample) { return sample == 0.0; }));
    }

    HostBlock<float> longer (2 * blockSize, loud, marker);
    EXPECT_EQ (hosted.processor().process (longer.data), kInvalidArgument);
    EXPECT_TRUE (longer.outputsAll ([] (float sample) { return sample == 0.0f; }));

    EXPECT_TRUE (processesABlock (hosted));
}

TEST (DirectHost, ALayoutChangedWithoutActivatingAgainIsSafe)
{
    // Prepared in mono; a host then asks for stereo and sends a block before it activates the
    // plug-in again. The wrapper's buffers must hold the new layout's channels, and the
    // processor, prepared for one channel, leaves the block as it is.
    using namespace SpeakerArr;
    DirectlyHosted hosted;
    auto& component = hosted.plugin->getComponent();

    SpeakerArrangement monoInputs[] = {kMono, kStereo}, monoOutput[] = {kMono};
    ASSERT_EQ (hosted.processor().setBusArrangements (monoInputs, 2, monoOutput, 1), kResultTrue);
    ASSERT_EQ (hosted.setUp (blockSize, sampleRate), kResultOk);
    component.setActive (true);
    component.setActive (false);

    SpeakerArrangement stereoInputs[] = {kStereo, kStereo}, stereoOutput[] = {kStereo};
    ASSERT_EQ (hosted.processor().setBusArrangements (stereoInputs, 2, stereoOutput, 1),
               kResultTrue);

    HostBlock<float> block (blockSize, loud, marker);
    EXPECT_EQ (hosted.processor().process (block.data), kResultOk);
    EXPECT_TRUE (block.outputsAll ([] (float sample) { return sample == loud; }));

    component.setActive (true);
    EXPECT_TRUE (processesABlock (hosted));
}

TEST (DirectHost, TypedValuesAreReadExactlyWhateverTheirExponent)
{
    // A host's generic editor hands over what its user typed, and shows the value's text back.
    // The framework's own reader overflowed its exponent on the first two (undefined behaviour;
    // 1 dB for the level). Beyond a double's range a number is an infinity of its sign, which
    // the range clamps to its end.
    struct Case
    {
        std::u16string typed;
        const char* shown;
    };

    const Case cases[] = {
        {u"1e4294967296", "12.0000000"}, {u"-5e4294967297", "-100.0000000"},
        {u"1e400", "12.0000000"},        {u"-6", "-6.0000000"},
        {u" +3.5", "3.5000000"},
    };

    DirectlyHosted hosted;
    auto& controller = hosted.plugin->getController();
    const auto levelId = hosted.plugin->getParameterIds().at (8);

    for (auto c : cases)
    {
        SCOPED_TRACE (textOf (c.typed.c_str()));
        ParamValue normalised = -1.0;
        ASSERT_EQ (controller.getParamValueByString (levelId, c.typed.data(), normalised),
                   kResultOk);

        String128 shown{};
        ASSERT_EQ (controller.getParamStringByValue (levelId, normalised, shown), kResultOk);
        EXPECT_EQ (textOf (shown), juce::String (c.shown));
    }
}
