/*
 * Loads the built bundle and checks what a host learns from it: the factory's two classes, the
 * plug-in description, the parameter list, the bus layout, the program list and the layout and
 * round trip of the component state. The tables in the anonymous namespace are indexed by
 * parameter position, so parameterNames and normalisedDefaults must stay in the order the host
 * reports. The state test relies on the processor's own state filling the first processorStateSize
 * bytes of the saved blob, followed by the wrapper's data.
 */
#include <gtest/gtest.h>

#include "ModuleFactory.h"
#include "ProgramLists.h"
#include "Vst3State.h"
#include "support/HostedZorvel.h"

namespace
{
// Position 0 has ID "48", and each later one the next number up to "56".
const char* const parameterNames[] = {
    "Detector | Detect Threshold",
    "Detector | Sensitivity",
    "Detector | Moving Average",
    "Filter | Power",
    "Filter | Type",
    "Filter | Cutoff",
    "Output | Pan",
    "Output | Mix",
    "Output | Level",
};

// Normalised to 0..1 and in the same order as parameterNames; the last entry belongs to Output |
// Level.
const float normalisedDefaults[] = {0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.5f, 1.0f, 0.50658f};

// Length of the processor's binary XML at the start of the component state; the wrapper's data
// follows it and ends with the marker below.
constexpr size_t processorStateSize = 138;
const char juceTrailerMarker[] = "JUCEPrivateData";
} // namespace

TEST (HostedPlugin, FactoryPublishesTheComponentAndItsController)
{
    const auto factory = ModuleFactory::read (HostedZorvel::bundle());
    ASSERT_TRUE (factory.has_value());

    EXPECT_EQ (factory->vendor, "Hollinvar");
    ASSERT_EQ (factory->classes.size(), 2u);

    constexpr juce::uint32 manufacturerCode = 0x4D616E75; // 'Manu'
    constexpr juce::uint32 pluginCode = 0x51616D74;       // 'Qamt'

    // Each class ID as four 32-bit words: both share the first word and the last two and differ
    // only in the second.
    const std::array<juce::uint32, 4> expectedIds[] = {
        {0xABCDEF01, 0x9182FAEB, manufacturerCode, pluginCode},
        {0xABCDEF01, 0x1234ABCD, manufacturerCode, pluginCode},
    };
    const char* const expectedCategories[] = {"Audio Module Class", "Component Controller Class"};

    for (size_t index = 0; index < 2; ++index)
    {
        const auto& info = factory->classes[index];
        EXPECT_EQ (info.category, expectedCategories[index]);
        EXPECT_EQ (info.id, expectedIds[index]);
        EXPECT_EQ (info.name, "Zorvel");
        EXPECT_EQ (info.subCategories, "Fx");
        EXPECT_EQ (info.version, "0.9.1");
    }
}

TEST (HostedPlugin, PublishesItsIdentity)
{
    HostedZorvel hosted;
    const auto& description = hosted.description;

    EXPECT_EQ (description.name, "Zorvel");
    EXPECT_EQ (description.manufacturerName, "Hollinvar");
    EXPECT_EQ (description.version, "0.9.1");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_EQ (description.category, "Fx");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_FALSE (hosted->acceptsMidi());
    EXPECT_FALSE (hosted->producesMidi());
    EXPECT_TRUE (hosted->hasEditor());
    EXPECT_EQ (hosted->getLatencySamples(), 0);
}

TEST (HostedPlugin, ShowsNineParametersThenTheWrappersBypass)
{
    HostedZorvel hosted;
    const auto& parameters = hosted->getParameters();

    // Nine parameters of the plug-in's own, then the wrapper's bypass appended at index 9.
    ASSERT_EQ (parameters.size(), 10);

    for (int index = 0; index < 9; ++index)
    {
        // Only the plug-in's own parameters are cast; a failed cast stops the test before the null
        // pointer is used.
        auto* parameter = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameters[index]);
        ASSERT_NE (parameter, nullptr);
        SCOPED_TRACE (parameterNames[index]);

        // juce::String of an int is its decimal text, so index 0 expects "48" and index 8 expects
        // "56".
        EXPECT_EQ (parameter->getParameterID(), juce::String (48 + index));
        EXPECT_EQ (parameter->getName (256), parameterNames[index]);
        EXPECT_NEAR (parameter->getDefaultValue(), normalisedDefaults[index], 1.0e-4);
        EXPECT_NEAR (parameter->getValue(), normalisedDefaults[index], 1.0e-4);
        EXPECT_TRUE (parameter->isAutomatable());
    }

    EXPECT_EQ (parameters[9]->getName (256), "Bypass");
    EXPECT_EQ (parameters[9]->getDefaultValue(), 0.0f);
    EXPECT_EQ (hosted->getBypassParameter(), parameters[9]);
}

TEST (HostedPlugin, HasAStereoMainBusAndAStereoSidechainAsAuxiliaryInput)
{
    HostedZorvel hosted;

    ASSERT_EQ (hosted->getBusCount (true), 2);
    ASSERT_EQ (hosted->getBusCount (false), 1);

    EXPECT_EQ (hosted->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (hosted->getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (hosted->getBus (false, 0)->getName(), "Output");

    for (auto [isInput, index] : {std::pair{true, 0}, std::pair{true, 1}, std::pair{false, 0}})
        EXPECT_EQ (hosted->getBus (isInput, index)->getCurrentLayout(),
                   juce::AudioChannelSet::stereo());

    EXPECT_EQ (hosted->getMainBusNumInputChannels(), 2);
    // Main input plus sidechain, two stereo buses, so four channels.
    EXPECT_EQ (hosted->getTotalNumInputChannels(), 4);
}

TEST (HostedPlugin, SavesItsBlobWithTheWrappersTrailerAndRestoresEveryValue)
{
    HostedZorvel hosted;

    // Saved straight after loading, so the blob holds the defaults.
    const auto saved = Vst3State::getComponentState (*hosted);
    ASSERT_GT (saved.getSize(), processorStateSize);

    juce::MemoryInputStream in (saved, false);
    // The first two ints of the blob are checked against fixed values.
    EXPECT_EQ (static_cast<juce::uint32> (in.readInt()), 0x21324356u);
    EXPECT_EQ (in.readInt(), 129);

    const auto* bytes = static_cast<const char*> (saved.getData());
    const auto markerLength = sizeof (juceTrailerMarker) - 1;
    // The last markerLength bytes are compared, with sizeof's terminating NUL left out, so the
    // marker must end the blob exactly.
    EXPECT_EQ (juce::String (bytes + saved.getSize() - markerLength, markerLength),
               juceTrailerMarker);

    // Parses only the leading processor part; the attribute named "5" must hold its value as this
    // text.
    const auto processorBlob = juce::AudioProcessor::getXmlFromBinary (bytes, processorStateSize);
    ASSERT_NE (processorBlob, nullptr);
    EXPECT_EQ (processorBlob->getStringAttribute ("5"), "20000.0");

    const float changed[] = {0.3f, 0.4f, 0.2f, 0.0f, 1.0f, 0.6f, 0.25f, 0.5f, 0.1f};
    auto& parameters = hosted->getParameters();

    // Only the nine own parameters change; bypass stays at its default.
    for (int index = 0; index < 9; ++index)
        parameters[index]->setValueNotifyingHost (changed[index]);

    const auto changedState = Vst3State::getComponentState (*hosted);
    EXPECT_NE (changedState, saved);

    // Restoring the saved state must bring every value back and give a byte-identical blob, so
    // that nothing outside the parameters drifts.
    Vst3State::setComponentState (*hosted, saved);

    for (int index = 0; index < 9; ++index)
        EXPECT_NEAR (parameters[index]->getValue(), normalisedDefaults[index], 1.0e-4) << index;

    EXPECT_EQ (Vst3State::getComponentState (*hosted), saved);

    // Restoring the changed state also round-trips, so setComponentState does more than reset to
    // defaults.
    Vst3State::setComponentState (*hosted, changedState);
    EXPECT_EQ (Vst3State::getComponentState (*hosted), changedState);
}

TEST (HostedPlugin, ReportsItsPrograms)
{
    HostedZorvel hosted;

    // The VST3 wrapper publishes one program list with the processor's single, unnamed program,
    // but a program-change parameter only for more than one: JUCE's hosting, which reads the list
    // only behind that parameter, sees no programs, where other VST3 hosts see the list.
    EXPECT_EQ (hosted->getNumPrograms(), 0);
    EXPECT_EQ (hosted->getCurrentProgram(), 0);

    // Read straight through the VST3 interfaces, which show the list that JUCE's hosting does not.
    const auto lists = ProgramLists::read (*hosted);
    ASSERT_TRUE (lists.has_value());
    ASSERT_EQ (lists->size(), 1u);
    EXPECT_EQ (lists->front().name, "Factory Presets");
    // One program with an empty name.
    EXPECT_EQ (lists->front().programs, juce::StringArray (""));
}
