#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <limits>
#include <vector>

#include "DetectorParameters.h"
#include "FilterParameters.h"
#include "MixerParameters.h"

/** The effect: white noise, optionally filtered, gated and scaled per channel by a sidechain
    detector, then panned, mixed with the dry input and brought to the output level. */
class ZorvelAudioProcessor : public juce::AudioProcessor
{
public:
    ZorvelAudioProcessor();
    ~ZorvelAudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    static constexpr int historyRows = 1024;
    static constexpr int detectorChannels = 2;

    /** The highest cutoff the noise filter is built with, as a share of the sample rate: just
        below half, where the first-order designs would turn unstable. */
    static constexpr double maximumCutoffRatio = 0.49995;

    /** The loudest sidechain magnitude the detector takes in: +60 dBFS, far above any real
        signal, while the single-precision running sum of a full ring of it (about 1e6) still
        resolves steps of 1/16, so a spike leaves almost no error behind once it has left the
        ring. */
    static constexpr float magnitudeCeiling = 1000.0f;

    /** Reseeds the noise generator, so that a test can replay the noise exactly. */
    void setNoiseSeed (juce::int64 seed);

    juce::StringArray filterTypeChoices{"LP 6dB", "HP 6dB"};

    DetectorParameters detectorParameters;
    FilterParameters filterParameters;
    MixerParameters mixerParameters;

private:
    // Lets the tests reach detector states that take hours of audio to get to.
    friend struct DetectorStateAccess;

    static BusesProperties createBusesProperties();

    using ChannelValues = std::array<float, detectorChannels>;

    /** What the noise filter's coefficients were last built from. */
    struct NoiseFilterDesign
    {
        double sampleRate = 0.0;
        int type = -1; // no design yet
        float cutoff = 0.0f;

        bool operator== (const NoiseFilterDesign& other) const
        {
            return sampleRate == other.sampleRate && type == other.type && cutoff == other.cutoff;
        }
    };

    void processPiece (juce::AudioBuffer<float>& buffer, int startSample, int numSamples);
    void runDetectorPass (const juce::dsp::AudioBlock<float>& wet,
                          const juce::AudioBuffer<float>& sidechain, int startSample);
    void drawNoise (size_t numSamples);
    void buildNoiseFilterCoefficients (const NoiseFilterDesign& design);
    template<size_t numChannels>
    void gateNoise (std::array<float*, detectorChannels> wetData,
                    std::array<const float*, detectorChannels> sidechainData, size_t numSamples);
    double getLinearThreshold (float thresholdDecibels);
    void checkAverageLength();
    void resetAveraging (int newLength, int rowsToClear);

    juce::dsp::IIR::Filter<float> noiseFilter;
    juce::dsp::DryWetMixer<float> dryWetMixer;
    juce::dsp::Gain<float> outputGain;
    juce::dsp::Oversampling<float> oversampling;
    juce::dsp::Panner<float> panner;
    juce::dsp::ProcessSpec processSpec{};
    juce::Random random;

    int historyWriteIndex = 0;
    std::array<ChannelValues, historyRows> sidechainHistory{};
    int historyCount = 0;
    ChannelValues averageLevel{};
    ChannelValues runningSum{};
    int averageLength = 1;

    std::vector<float> noiseSamples; // one piece's noise values, sized by prepareToPlay
    NoiseFilterDesign noiseFilterDesign;
    float linearThresholdDecibels = std::numeric_limits<float>::quiet_NaN(); // nothing cached yet
    double linearThreshold = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvelAudioProcessor)
};
