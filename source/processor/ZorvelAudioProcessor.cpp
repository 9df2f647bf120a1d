#include "ZorvelAudioProcessor.h"

#include "../editor/ZorvelAudioProcessorEditor.h"
#include "StateBlobCheck.h"
#include "StateNumber.h"

#include <algorithm>
#include <cmath>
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

/** The range the framework gives a float parameter made from its two ends alone. */
juce::NormalisableRange<float> linearRange (float start, float end)
{
    constexpr float frameworkInterval = 0.01f;
    return {start, end, frameworkInterval};
}

/** A float parameter that reads a host's text for a value (a VST3 host's getParamValueByString)
    as the state's numbers are read: exactly, for any text. The framework's own reader overflows
    its exponent on texts such as "1e4294967296". */
juce::AudioParameterFloat* floatParameter (const char* id, const char* name,
                                           juce::NormalisableRange<float> range, float defaultValue)
{
    const auto readText = [] (const juce::String& text)
    {
        return static_cast<float> (StateNumber::toDouble (text));
    };

    return new juce::AudioParameterFloat (
        idFor (id), name, range, defaultValue,
        juce::AudioParameterFloatAttributes().withValueFromStringFunction (readText));
}

constexpr int lowPassIndex = 0; // "LP 6dB"; index 1 is "HP 6dB"
constexpr float decibelsToExponent = 0.05f;
constexpr float noiseScale = 2.0f; // 2r - 1 maps the uniform draw onto -1..1

/** A sidechain sample's magnitude, held to the ceiling; a non-finite sample reads as silence, so
    that one bad value cannot poison the running sum and every later gain. */
float magnitudeOf (float sample)
{
    return std::isfinite (sample)
               ? std::min (std::abs (sample), ZorvelAudioProcessor::magnitudeCeiling)
               : 0.0f;
}

/** The noise gain: the level blended with unity by the sensitivity. The product stays in single
    precision, the sum is formed in double precision and rounded once. */
float blendedGain (float level, float sensitivity)
{
    const auto product = static_cast<double> (level * sensitivity);
    return static_cast<float> (product + 1.0 - static_cast<double> (sensitivity));
}

constexpr int oversamplingChannels = 2;
constexpr size_t oversamplingFactor = 0; // a plain copy stage: no change of rate, no latency
} // namespace

//==============================================================================
ZorvelAudioProcessor::ZorvelAudioProcessor()
    : AudioProcessor (createBusesProperties())
    , detectorParameters (
          floatParameter ("0", "Detector | Detect Threshold",
                          skewedRange (minimumThresholdDb, 0.0f, thresholdSkew),
                          minimumThresholdDb),
          floatParameter ("1", "Detector | Sensitivity", linearRange (0.0f, 1.0f), 1.0f),
          new juce::AudioParameterInt (idFor ("2"), "Detector | Moving Average", 1,
                                       maximumMovingAverage, maximumMovingAverage))
    , filterParameters (
          new juce::AudioParameterBool (idFor ("3"), "Filter | Power", true),
          new juce::AudioParameterChoice (idFor ("4"), "Filter | Type", filterTypeChoices, 0),
          floatParameter ("5", "Filter | Cutoff",
                          skewedRange (minimumCutoffHz, maximumCutoffHz, cutoffSkew),
                          maximumCutoffHz))
    , mixerParameters (floatParameter ("6", "Output | Pan", linearRange (-1.0f, 1.0f), 0.0f),
                       floatParameter ("7", "Output | Mix", linearRange (0.0f, 1.0f), 1.0f),
                       floatParameter ("8", "Output | Level",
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
    // At least one sample per piece, so that processBlock always makes progress.
    const auto maximumBlockSize = juce::jmax (1, samplesPerBlock);

    processSpec.sampleRate = sampleRate;
    processSpec.maximumBlockSize = static_cast<juce::uint32> (maximumBlockSize);
    processSpec.numChannels = static_cast<juce::uint32> (getTotalNumOutputChannels());

    oversampling.initProcessing (static_cast<size_t> (maximumBlockSize));
    oversampling.reset();

    panner.setRule (juce::dsp::PannerRule::linear);
    panner.prepare (processSpec);
    panner.reset();

    dryWetMixer.setMixingRule (juce::dsp::DryWetMixingRule::linear);
    dryWetMixer.prepare (processSpec);
    dryWetMixer.reset();

    outputGain.prepare (processSpec);
    outputGain.reset();

    noiseSamples.assign (static_cast<size_t> (maximumBlockSize), 0.0f);

    // A new start never inherits the filter's past, whatever it went through.
    noiseFilter.reset();

    resetAveraging (detectorParameters.movingAverage->get(), historyRows);
}

void ZorvelAudioProcessor::releaseResources() {}

void ZorvelAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();

    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels();
         ++channel)
        buffer.clear (channel, 0, numSamples);

    // The copy stage and the mixer's dry buffer hold no more than the prepared block size, so
    // a longer block from the host goes through in pieces. Before the first prepareToPlay the
    // size is 0 and the block is left as it is; so is a block with more main channels than the
    // stages were prepared for (a host that changed the layout without preparing again).
    const auto pieceSize = static_cast<int> (processSpec.maximumBlockSize);
    const auto isPreparedForLayout =
        getMainBusNumInputChannels() <= static_cast<int> (processSpec.numChannels);

    if (pieceSize > 0 && isPreparedForLayout)
        for (int start = 0; start < numSamples; start += pieceSize)
            processPiece (buffer, start, juce::jmin (pieceSize, numSamples - start));

    checkAverageLength();
}

void ZorvelAudioProcessor::processPiece (juce::AudioBuffer<float>& buffer, int startSample,
                                         int numSamples)
{
    auto mainInput = getBusBuffer (buffer, true, 0);
    const auto sidechain = getBusBuffer (buffer, true, 1);

    auto block = juce::dsp::AudioBlock<float> (mainInput).getSubBlock (
        static_cast<size_t> (startSample), static_cast<size_t> (numSamples));
    const juce::dsp::ProcessContextReplacing<float> context (block);

    dryWetMixer.setWetLatency (oversampling.getLatencyInSamples());
    dryWetMixer.pushDrySamples (block);

    const auto wet = oversampling.processSamplesUp (block);
    runDetectorPass (wet, sidechain, startSample);
    oversampling.processSamplesDown (block);

    panner.setPan (mixerParameters.pan->get());
    panner.process (context);

    dryWetMixer.setWetMixProportion (mixerParameters.mix->get());
    dryWetMixer.mixWetSamples (block);

    outputGain.setGainDecibels (mixerParameters.level->get());
    outputGain.process (context);
}

//==============================================================================
void ZorvelAudioProcessor::runDetectorPass (const juce::dsp::AudioBlock<float>& wet,
                                            const juce::AudioBuffer<float>& sidechain,
                                            int startSample)
{
    const auto numSamples = wet.getNumSamples();

    // A. One noise value per sample, whatever the sidechain holds. They are drawn ahead for the
    // whole piece, so that the gate below runs without calls and keeps its state in registers.
    drawNoise (numSamples);

    // A wider sidechain keys the two wet channels with its first two channels.
    const auto numChannels = juce::jmin (sidechain.getNumChannels(), detectorChannels);
    std::array<const float*, detectorChannels> sidechainData{};
    std::array<float*, detectorChannels> wetData{};

    for (int c = 0; c < numChannels; ++c)
    {
        sidechainData[static_cast<size_t> (c)] = sidechain.getReadPointer (c, startSample);
        wetData[static_cast<size_t> (c)] = wet.getChannelPointer (static_cast<size_t> (c));
    }

    // B to E, sample by sample, with the channel count fixed at compile time.
    switch (numChannels)
    {
    case 0:
        gateNoise<0> (wetData, sidechainData, numSamples);
        break;
    case 1:
        gateNoise<1> (wetData, sidechainData, numSamples);
        break;
    default:
        gateNoise<2> (wetData, sidechainData, numSamples);
        break;
    }
}

void ZorvelAudioProcessor::drawNoise (size_t numSamples)
{
    auto& power = *filterParameters.power;
    auto& type = *filterParameters.type;
    auto& cutoff = *filterParameters.cutoff;
    const auto sampleRate = getSampleRate();

    for (size_t n = 0; n < numSamples; ++n)
    {
        const auto white = noiseScale * random.nextFloat() - 1.0f;

        if (!power.get())
        {
            noiseSamples[n] = white;
            continue;
        }

        // The designs only depend on the sample rate, the type and the cutoff, so building the
        // coefficients only when one of them changes gives the same values as a new design at
        // every sample, without allocating on the audio thread.
        const NoiseFilterDesign design{sampleRate, type.getIndex(), cutoff.get()};

        if (!(design == noiseFilterDesign))
            buildNoiseFilterCoefficients (design);

        noiseSamples[n] = noiseFilter.processSample (white);
    }
}

void ZorvelAudioProcessor::buildNoiseFilterCoefficients (const NoiseFilterDesign& design)
{
    noiseFilterDesign = design;

    if (design.sampleRate <= 0.0)
        return;

    // Kept just below half the sample rate, where the first-order designs turn unstable.
    const auto cutoff =
        juce::jmin (design.cutoff, static_cast<float> (design.sampleRate * maximumCutoffRatio));

    using Designs = juce::dsp::IIR::ArrayCoefficients<float>;
    *noiseFilter.coefficients = design.type == lowPassIndex
                                    ? Designs::makeFirstOrderLowPass (design.sampleRate, cutoff)
                                    : Designs::makeFirstOrderHighPass (design.sampleRate, cutoff);
}

template<size_t numChannels>
void ZorvelAudioProcessor::gateNoise (std::array<float*, detectorChannels> wetData,
                                      std::array<const float*, detectorChannels> sidechainData,
                                      size_t numSamples)
{
    // Everything the loop reads is held in locals: the parameter reads are atomic, and the
    // compiler would otherwise fetch every member again after each of them.
    auto writeIndex = historyWriteIndex;
    auto count = historyCount;
    auto sums = runningSum;
    auto levels = averageLevel;
    const auto length = averageLength;
    const auto reciprocalLength = 1.0f / static_cast<float> (length);
    const auto* const noise = noiseSamples.data();
    auto& thresholdParameter = *detectorParameters.threshold;
    auto& sensitivityParameter = *detectorParameters.sensitivity;

    ChannelValues channelGains{};

    for (size_t n = 0; n < numSamples; ++n)
    {
        const auto noiseSample = noise[n];
        const auto threshold = getLinearThreshold (thresholdParameter.get());
        const auto sensitivity = sensitivityParameter.get();

        // B. Ring position.
        if (writeIndex >= length)
            writeIndex = 0;

        auto& row = sidechainHistory[static_cast<size_t> (writeIndex)];
        const auto isFilling = length == 1 || count < length;

        // C. Level, gain and gate of each sidechain channel.
        for (size_t c = 0; c < numChannels; ++c)
        {
            const auto x = magnitudeOf (sidechainData[c][n]);

            sums[c] = x + (sums[c] - row[c]);
            row[c] = x;

            const auto level = isFilling ? x : levels[c];
            channelGains[c] = blendedGain (level, sensitivity);

            auto& wetSample = wetData[c][n];

            if (static_cast<double> (x) > threshold)
                wetSample = noiseSample;
            else
                wetSample *= 0.0f;

            wetSample *= channelGains[c];
        }

        // D. Advance; the count is only compared with averageLength, so it stops once it has
        // passed the longest ring instead of overflowing.
        ++writeIndex;
        count = juce::jmin (count + 1, historyRows);

        // E. Averages for the next sample.
        for (size_t c = 0; c < numChannels; ++c)
            levels[c] = sums[c] * reciprocalLength;
    }

    historyWriteIndex = writeIndex;
    historyCount = count;
    runningSum = sums;
    averageLevel = levels;
}

double ZorvelAudioProcessor::getLinearThreshold (float thresholdDecibels)
{
    if (thresholdDecibels != linearThresholdDecibels)
    {
        linearThresholdDecibels = thresholdDecibels;
        linearThreshold =
            std::pow (10.0, static_cast<double> (thresholdDecibels * decibelsToExponent));
    }

    return linearThreshold;
}

void ZorvelAudioProcessor::checkAverageLength()
{
    const auto wanted = detectorParameters.movingAverage->get();

    if (wanted != averageLength)
        resetAveraging (wanted, wanted);
}

void ZorvelAudioProcessor::resetAveraging (int newLength, int rowsToClear)
{
    const auto length = juce::jlimit (1, historyRows, newLength);
    const auto rows = juce::jlimit (0, historyRows, rowsToClear);

    std::fill (sidechainHistory.begin(), sidechainHistory.begin() + rows, ChannelValues{});
    runningSum = {};
    historyWriteIndex = 0;
    historyCount = 0;
    averageLength = length;
}

void ZorvelAudioProcessor::setNoiseSeed (juce::int64 seed)
{
    random.setSeed (seed);
}

//==============================================================================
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
    if (!StateBlobCheck::isSafeToParse (data, sizeInBytes))
        return;

    const auto state = getXmlFromBinary (data, sizeInBytes);

    if (state == nullptr || !state->hasTagName ("parameters"))
        return;

    detectorParameters.loadFrom (*state);
    filterParameters.loadFrom (*state);
    mixerParameters.loadFrom (*state);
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
