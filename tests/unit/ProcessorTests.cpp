/*
 * Checks what the processor reports to a host: its buses, which layouts it accepts, fixed
 * capability answers, its single program, the change notification sent when a program is renamed,
 * that two instances share no parameters, and the factory function. Each test builds its own
 * processor. ChangeRecorder keeps the details of each audioProcessorChanged call, and layoutOf
 * builds a layout with main input and sidechain as input buses 0 and 1 and the main output as
 * output bus 0.
 */
#include <gtest/gtest.h>

#include "processor/ZorvelAudioProcessor.h"

namespace
{
using juce::AudioChannelSet;

// Keeps every ChangeDetails in arrival order; parameter callbacks are ignored.
struct ChangeRecorder : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        changes.push_back (details);
    }

    std::vector<ChangeDetails> changes;
};

// Input buses are added in the order the processor declares them, main input first and sidechain
// second, so each channel set lands on the right bus.
juce::AudioProcessor::BusesLayout layoutOf (AudioChannelSet mainIn, AudioChannelSet sidechain,
                                            AudioChannelSet mainOut)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (mainIn);
    layout.inputBuses.add (sidechain);
    layout.outputBuses.add (mainOut);
    return layout;
}
} // namespace

TEST (Processor, DeclaresThreeStereoBuses)
{
    ZorvelAudioProcessor processor;

    // ASSERT so the getBus calls below are never given an index past the declared buses.
    ASSERT_EQ (processor.getBusCount (true), 2);
    ASSERT_EQ (processor.getBusCount (false), 1);

    const std::pair<juce::AudioProcessor::Bus*, const char*> buses[] = {
        {processor.getBus (true, 0), "Input"},
        {processor.getBus (true, 1), "Sidechain"},
        {processor.getBus (false, 0), "Output"},
    };

    for (const auto& [bus, name] : buses)
    {
        EXPECT_EQ (bus->getName(), name);
        EXPECT_EQ (bus->getCurrentLayout(), AudioChannelSet::stereo());
        EXPECT_TRUE (bus->isEnabled());
        EXPECT_TRUE (bus->isEnabledByDefault());
    }
}

TEST (Processor, AcceptsEqualMonoOrStereoMainBusesWhateverTheSidechain)
{
    struct Case
    {
        AudioChannelSet mainIn, mainOut;
        bool supported;
    };

    // Only equal mono or equal stereo main pairs are accepted; mismatched pairs, disabled buses
    // and equal 5.1 pairs are all refused.
    const Case cases[] = {
        {AudioChannelSet::stereo(), AudioChannelSet::stereo(), true},
        {AudioChannelSet::mono(), AudioChannelSet::mono(), true},
        {AudioChannelSet::mono(), AudioChannelSet::stereo(), false},
        {AudioChannelSet::stereo(), AudioChannelSet::mono(), false},
        {AudioChannelSet::disabled(), AudioChannelSet::disabled(), false},
        {AudioChannelSet::create5point1(), AudioChannelSet::create5point1(), false},
        {AudioChannelSet::stereo(), AudioChannelSet::create5point1(), false},
    };

    // Each main pair is tried with four sidechains, 28 layouts in all, so the sidechain is shown
    // never to change the answer.
    const AudioChannelSet sidechains[] = {AudioChannelSet::disabled(), AudioChannelSet::mono(),
                                          AudioChannelSet::stereo(),
                                          AudioChannelSet::create5point1()};

    ZorvelAudioProcessor processor;

    for (const auto& c : cases)
        for (const auto& sidechain : sidechains)
            EXPECT_EQ (
                processor.checkBusesLayoutSupported (layoutOf (c.mainIn, sidechain, c.mainOut)),
                c.supported)
                << c.mainIn.getDescription() << " -> " << c.mainOut.getDescription()
                << " with sidechain " << sidechain.getDescription();
}

TEST (Processor, AnswersTheHostsQuestions)
{
    ZorvelAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Zorvel");
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
}

TEST (Processor, HasOneUnnamedProgram)
{
    ZorvelAudioProcessor processor;

    EXPECT_EQ (processor.getNumPrograms(), 1);
    // Program 3 does not exist, so the current program stays at 0, the only one.
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    // Negative and out-of-range indices also give an empty name.
    for (int index : {0, 1, -1, 99})
        EXPECT_EQ (processor.getProgramName (index), "") << index;
}

TEST (Processor, ChangingTheProgramNameAsksTheHostToRefresh)
{
    ZorvelAudioProcessor processor;
    ChangeRecorder recorder;
    processor.addListener (&recorder);

    // An empty name for program 0 and a name for a program index that does not exist each produce
    // one change notification.
    processor.changeProgramName (0, {});
    processor.changeProgramName (5, "Something");

    ASSERT_EQ (recorder.changes.size(), 2u);

    for (const auto& details : recorder.changes)
    {
        // Every notification flags latency, parameter info and program changes together, but not
        // other state.
        EXPECT_TRUE (details.latencyChanged);
        EXPECT_TRUE (details.parameterInfoChanged);
        EXPECT_TRUE (details.programChanged);
        EXPECT_FALSE (details.nonParameterStateChanged);
    }

    // The name given for index 5 is not kept.
    EXPECT_EQ (processor.getProgramName (5), "");
    processor.removeListener (&recorder);
}

TEST (Processor, InstancesAreIndependent)
{
    ZorvelAudioProcessor first, second;

    *first.mixerParameters.mix = 0.25f;

    EXPECT_FLOAT_EQ (second.mixerParameters.mix->get(), 1.0f);
    // Each instance owns distinct parameter objects, so setting the first's mix leaves the
    // second's at its default of 1.
    EXPECT_NE (first.mixerParameters.mix, second.mixerParameters.mix);
}

TEST (Processor, CreatePluginFilterMakesAZorvelProcessor)
{
    // The unique_ptr takes ownership of the factory's result; the dynamic_cast then checks its
    // real type.
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());

    ASSERT_NE (dynamic_cast<ZorvelAudioProcessor*> (processor.get()), nullptr);
    EXPECT_EQ (processor->getParameters().size(), 9);
}
