#pragma once

#include <juce_dsp/juce_dsp.h>

/** The processor's framework stages on their own: dry copy, copy stage, pan, dry/wet mix and
    output level, set up as the processor sets them up. A detector pass, when given, runs over
    the wet block between the copy up and the copy down. */
class FrameworkChain
{
public:
    void prepare (double sampleRate, int blockSize, int numChannels)
    {
        const juce::dsp::ProcessSpec spec{sampleRate, static_cast<juce::uint32> (blockSize),
                                          static_cast<juce::uint32> (numChannels)};

        oversampling.initProcessing (static_cast<size_t> (blockSize));
        oversampling.reset();
        panner.setRule (juce::dsp::PannerRule::linear);
        panner.prepare (spec);
        dryWetMixer.setMixingRule (juce::dsp::DryWetMixingRule::linear);
        dryWetMixer.prepare (spec);
        outputGain.prepare (spec);
    }

    template<typename DetectorPass>
    void process (juce::AudioBuffer<float>& main, float pan, float mix, float levelDecibels,
                  DetectorPass&& detectorPass)
    {
        juce::dsp::AudioBlock<float> block (main);
        const juce::dsp::ProcessContextReplacing<float> context (block);

        dryWetMixer.setWetLatency (oversampling.getLatencyInSamples());
        dryWetMixer.pushDrySamples (block);

        auto wet = oversampling.processSamplesUp (block);
        detectorPass (wet);
        oversampling.processSamplesDown (block);

        panner.setPan (pan);
        panner.process (context);
        dryWetMixer.setWetMixProportion (mix);
        dryWetMixer.mixWetSamples (block);
        outputGain.setGainDecibels (levelDecibels);
        outputGain.process (context);
    }

private:
    static constexpr int channels = 2;

    juce::dsp::Oversampling<float> oversampling{
        channels, 0, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, false, false};
    juce::dsp::Panner<float> panner;
    juce::dsp::DryWetMixer<float> dryWetMixer;
    juce::dsp::Gain<float> outputGain;
};
