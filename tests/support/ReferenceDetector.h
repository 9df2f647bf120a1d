#pragma once

#include <juce_dsp/juce_dsp.h>

#include "processor/ZorvelAudioProcessor.h"

#include <algorithm>
#include <cmath>

/** The detector and filter settings of one block, as plain values. */
struct DetectorSettings
{
    float thresholdDecibels = -96.0f;
    float sensitivity = 1.0f;
    int movingAverage = 1024;
    bool power = true;
    int type = 0; // 0 = "LP 6dB", 1 = "HP 6dB"
    float cutoff = 20000.0f;
};

/** The sidechain detector and noise gate written step by step as the algorithm reads, with no
    shortcut: a new coefficients object and a new power of ten at every sample. The tests hold
    the processor against it bit for bit, and the benchmark uses it as the baseline.

    It includes the processor's guards: at most two sidechain channels, a non-finite sidechain
    sample read as 0 and a huge one at the magnitude ceiling, the cutoff kept below half the
    sample rate and the sample counter stopped at the ring's size. */
class ReferenceDetector
{
public:
    static constexpr int rows = ZorvelAudioProcessor::historyRows;
    static constexpr int channels = ZorvelAudioProcessor::detectorChannels;

    explicit ReferenceDetector (juce::int64 seed)
        : random (seed)
    {
    }

    /** What prepareToPlay does: the averaging reset over every row, and the filter started
        afresh. */
    void prepare (int movingAverage)
    {
        resetAveraging (movingAverage, rows);
        filter.reset();
    }

    /** One block: the per-sample pass over the two wet channels, then the length check. */
    void process (float* const* wet, const float* const* sidechain, int numSidechainChannels,
                  int numSamples, double sampleRate, const DetectorSettings& settings)
    {
        const auto numChannels = std::min (numSidechainChannels, channels);

        for (int n = 0; n < numSamples; ++n)
        {
            // A. One noise value per sample, filtered when the power is on.
            const auto r = random.nextFloat();
            float noiseSample;

            if (settings.power)
            {
                const auto cutoff = std::min (
                    settings.cutoff,
                    static_cast<float> (sampleRate * ZorvelAudioProcessor::maximumCutoffRatio));
                filter.coefficients =
                    settings.type == 0
                        ? juce::dsp::IIR::Coefficients<float>::makeFirstOrderLowPass (sampleRate,
                                                                                      cutoff)
                        : juce::dsp::IIR::Coefficients<float>::makeFirstOrderHighPass (sampleRate,
                                                                                       cutoff);
                noiseSample = filter.processSample (static_cast<float> (2.0 * r - 1.0));
            }
            else
            {
                noiseSample = static_cast<float> (2.0 * r - 1.0);
            }

            // B. Ring position.
            if (writeIndex >= length)
                writeIndex = 0;

            // C. Each sidechain channel.
            float gains[channels] = {};

            for (int c = 0; c < numChannels; ++c)
            {
                const auto raw = sidechain[c][n];
                const float x =
                    std::isfinite (raw)
                        ? std::min (std::fabs (raw), ZorvelAudioProcessor::magnitudeCeiling)
                        : 0.0f;

                const float difference = sum[c] - history[writeIndex][c];
                sum[c] = x + difference;
                history[writeIndex][c] = x;

                const float level = (length == 1 || count < length) ? x : average[c];

                const float product = level * settings.sensitivity;
                const double blended = static_cast<double> (product) + 1.0;
                gains[c] =
                    static_cast<float> (blended - static_cast<double> (settings.sensitivity));

                const float exponent = settings.thresholdDecibels * 0.05f;
                const double linearThreshold = std::pow (10.0, static_cast<double> (exponent));

                if (static_cast<double> (x) > linearThreshold)
                    wet[c][n] = noiseSample;
                else
                    wet[c][n] = wet[c][n] * 0.0f;

                wet[c][n] = wet[c][n] * gains[c];
            }

            // D. Advance.
            ++writeIndex;
            count = std::min (count + 1, rows);

            // E. Averages for the next sample.
            for (int c = 0; c < numChannels; ++c)
                average[c] = sum[c] * (1.0f / static_cast<float> (length));
        }

        // F. Length check.
        if (settings.movingAverage != length)
            resetAveraging (settings.movingAverage, settings.movingAverage);
    }

private:
    void resetAveraging (int newLength, int rowsToClear)
    {
        for (int row = 0; row < rowsToClear; ++row)
            history[row][0] = history[row][1] = 0.0f;

        sum[0] = sum[1] = 0.0f;
        writeIndex = 0;
        count = 0;
        length = newLength;
    }

    juce::Random random;
    juce::dsp::IIR::Filter<float> filter;

    float history[rows][channels] = {};
    int writeIndex = 0;
    int count = 0;
    int length = 1;
    float sum[channels] = {};
    float average[channels] = {};
};
