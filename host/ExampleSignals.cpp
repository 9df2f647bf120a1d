/*
 * Synthesises the example's two four-second stereo signals at the class's sample rate and writes
 * them as 24-bit WAV files. tone() gives each side a sine at its own frequency, and pulses()
 * repeats a decaying low sine burst identically on both sides. write() writes tone.wav before
 * pulses.wav and stops at the first failure.
 */
#include "ExampleSignals.h"

#include "AudioFiles.h"

namespace
{
constexpr double lengthSeconds = 4.0;
// At 4 s and 48000 Hz this is 192000 frames per channel.
constexpr int numSamples = static_cast<int> (ExampleSignals::sampleRate * lengthSeconds);
constexpr int channels = 2;
constexpr int bitsPerSample = 24;

constexpr double toneFrequencies[channels] = {220.0, 220.5}; // a slow beat between the sides
constexpr float toneLevel = 0.4f;

constexpr double pulsesPerSecond = 2.0;
constexpr double pulseFrequency = 60.0;
constexpr double pulseDecaySeconds = 0.06;
constexpr float pulseLevel = 0.9f;

double phaseAt (int sample, double frequency)
{
    return juce::MathConstants<double>::twoPi * frequency * sample / ExampleSignals::sampleRate;
}
} // namespace

juce::AudioBuffer<float> ExampleSignals::tone()
{
    juce::AudioBuffer<float> buffer (channels, numSamples);

    for (int c = 0; c < channels; ++c)
        for (int n = 0; n < numSamples; ++n)
            buffer.setSample (
                c, n, toneLevel * static_cast<float> (std::sin (phaseAt (n, toneFrequencies[c]))));

    return buffer;
}

juce::AudioBuffer<float> ExampleSignals::pulses()
{
    juce::AudioBuffer<float> buffer (channels, numSamples);
    // 48000 / 2 = 24000 samples between pulse onsets, so the four seconds hold eight pulses.
    const auto period = static_cast<int> (sampleRate / pulsesPerSecond);

    for (int n = 0; n < numSamples; ++n)
    {
        const auto sinceOnset = n % period;
        // The envelope falls by a factor of e every 0.06 × 48000 = 2880 samples, so it is near
        // zero by the next onset 24000 samples later. The sine also restarts its phase at each
        // onset, so every pulse is the same.
        const auto envelope = std::exp (-sinceOnset / (pulseDecaySeconds * sampleRate));
        const auto value =
            pulseLevel *
            static_cast<float> (envelope * std::sin (phaseAt (sinceOnset, pulseFrequency)));

        for (int c = 0; c < channels; ++c)
            buffer.setSample (c, n, value);
    }

    return buffer;
}

juce::Result ExampleSignals::write (const juce::File& directory)
{
    if (const auto written = AudioFiles::write (directory.getChildFile ("tone.wav"), tone(),
                                                sampleRate, bitsPerSample);
        written.failed())
        return written;

    return AudioFiles::write (directory.getChildFile ("pulses.wav"), pulses(), sampleRate,
                              bitsPerSample);
}
