#include "ZorvelAudioProcessor.h"

#include "../editor/ZorvelAudioProcessorEditor.h"

#include <cstring>

namespace
{
constexpr int parameterVersionHint = 0;

juce::ParameterID idFor (const char* text)
{
    return {text, parameterVersionHint};
}

float floatFromBits (juce::uint32 bits)
{
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

// The skews are given as exact single-precision bit patterns, so that the host's normalised
// values match across builds and compilers.
const float thresholdSkew = floatFromBits (0x403FDEF4); // 2.997983
const float cutoffSkew = floatFromBits (0x3E4BC6A8);    // 0.199
const float levelSkew = floatFromBits (0x40C0046C);     // 6.00054

constexpr float minimumThresholdDb = -96.0f;
constexpr float minimumCutoffHz = 20.0f;
constexpr float maximumCutoffHz = 20000.0f;
constexpr float minimumLevelDb = -100.0f;
constexpr float maximumLevelDb = 12.0f;
constexpr int maximumMovingAverage = 1024;

juce::NormalisableRange<float> skewedRange (float start, float end, float skew)
{
    constexpr float continuous = 0.0f;
    return {start, end, continuous, skew, false};
}

constexpr int oversamplingChannels = 2;
constexpr size_t oversamplingFactor = 0; // a plain copy stage: no change of rate, no latency
} // namespace

//==============================================================================
ZorvelAudioProcessor::ZorvelAudioProcessor()
    : AudioProcessor (createBusesProperties())
    , detectorParameters (
          new juce::AudioParameterFloat (idFor ("0"), "Detector | Detect Threshold",
                                         skewedRange (minimumThresholdDb, 0.0f, thresholdSkew),
                                         minimumThresholdDb),
          new juce::AudioParameterFloat (idFor ("1"), "Detector | Sensitivity", 0.0f, 1.0f, 1.0f),
          new juce::AudioParameterInt (idFor ("2"), "Detector | Moving Average", 1,
                                       maximumMovingAverage, maximumMovingAverage))
    , filterParameters (
          new juce::AudioParameterBool (idFor ("3"), "Filter | Power", true),
          new juce::AudioParameterChoice (idFor ("4"), "Filter | Type", filterTypeChoices, 0),
          new juce::AudioParameterFloat (idFor ("5"), "Filter | Cutoff",
                                         skewedRange (minimumCutoffHz, maximumCutoffHz, cutoffSkew),
                                         maximumCutoffHz))
    , mixerParameters (
          new juce::AudioParameterFloat (idFor ("6"), "Output | Pan", -1.0f, 1.0f, 0.0f),
          new juce::AudioParameterFloat (idFor ("7"), "Output | Mix", 0.0f, 1.0f, 1.0f),
          new juce::AudioParameterFloat (idFor ("8"), "Output | Level",
                                         skewedRange (minimumLevelDb, maximumLevelDb, levelSkew),
                                         0.0f))
    , oversampling (oversamplingChannels, oversamplingFactor,
                    juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false)
{
    detectorParameters.addParametersTo (*this);
    filterParameters.addParametersTo (*this);
    mixerParameters.addParametersTo (*this);
}

ZorvelAudioProcessor::~ZorvelAudioProcessor() = default;

juce::AudioProcessor::BusesProperties ZorvelAudioProcessor::createBusesProperties()
{
    const auto stereo = juce::AudioChannelSet::stereo();
    return BusesProperties()
        .withInput ("Input", stereo, true)
        .withInput ("Sidechain", stereo, true)
        .withOutput ("Output", stereo, true);
}

//==============================================================================
const juce::String ZorvelAudioProcessor::getName() const
{
    return "Zorvel";
}

void ZorvelAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    processSpec.sampleRate = sampleRate;
    processSpec.maximumBlockSize = static_cast<juce::uint32> (samplesPerBlock);
    processSpec.numChannels = static_cast<juce::uint32> (getTotalNumOutputChannels());
}

void ZorvelAudioProcessor::releaseResources() {}

void ZorvelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels();
         ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

double ZorvelAudioProcessor::getTailLengthSeconds() const
{
    return 0.0;
}

bool ZorvelAudioProcessor::acceptsMidi() const
{
    return false;
}

bool ZorvelAudioProcessor::producesMidi() const
{
    return false;
}

bool ZorvelAudioProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorEditor* ZorvelAudioProcessor::createEditor()
{
    return new ZorvelAudioProcessorEditor (*this);
}

bool ZorvelAudioProcessor::hasEditor() const
{
    return true;
}

//==============================================================================
int ZorvelAudioProcessor::getNumPrograms()
{
    return 1;
}

int ZorvelAudioProcessor::getCurrentProgram()
{
    return 0;
}

void ZorvelAudioProcessor::setCurrentProgram (int) {}

const juce::String ZorvelAudioProcessor::getProgramName (int)
{
    return {};
}

void ZorvelAudioProcessor::changeProgramName (int, const juce::String&)
{
    updateHostDisplay();
}

//==============================================================================
void ZorvelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement state ("parameters");

    detectorParameters.saveTo (state);
    filterParameters.saveTo (state);
    mixerParameters.saveTo (state);

    copyXmlToBinary (state, destData);
}

void ZorvelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (isTruncatedState (data, sizeInBytes))
        return;

    const auto state = getXmlFromBinary (data, sizeInBytes);

    if (state == nullptr || !state->hasTagName ("parameters"))
        return;

    detectorParameters.loadFrom (*state);
    filterParameters.loadFrom (*state);
    mixerParameters.loadFrom (*state);
}

bool ZorvelAudioProcessor::isTruncatedState (const void* data, int sizeInBytes)
{
    // The framework parses whatever text a shortened blob still holds, and its lenient parser
    // accepts a cut-off element; the lost attributes would then silently take their fallbacks.
    constexpr int headerSize = 8;

    if (data == nullptr || sizeInBytes < headerSize)
        return false;

    const auto textLength = static_cast<int> (
        juce::ByteOrder::littleEndianInt (static_cast<const char*> (data) + sizeof (juce::uint32)));
    return textLength > sizeInBytes - headerSize;
}

//==============================================================================
bool ZorvelAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainOutput = layouts.getMainOutputChannelSet();

    if (mainOutput != juce::AudioChannelSet::mono() &&
        mainOutput != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == mainOutput;
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZorvelAudioProcessor();
}
