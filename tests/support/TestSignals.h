/*
 * Deterministic buffers and checks for the processor tests: constant and seeded uniform fills, a
 * float's raw bit pattern for exact comparison, and a scan for non-finite samples.
 */
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstring>

/** Deterministic signals for the processor tests. */
namespace TestSignals
{
inline juce::AudioBuffer<float> constant (int numChannels, int numSamples, float value)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int c = 0; c < numChannels; ++c)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, numSamples);

    return buffer;
}

/** Uniform values in -amplitude..amplitude. */
inline juce::AudioBuffer<float> random (int numChannels, int numSamples, juce::int64 seed,
                                        float amplitude = 1.0f)
{
    // The same seed always gives the same buffer, but values are drawn channel by channel, then
    // sample by sample, so changing either size moves values between positions; a draw of 0.25
    // becomes -0.5 * amplitude.
    juce::Random generator (seed);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int c = 0; c < numChannels; ++c)
        for (int n = 0; n < numSamples; ++n)
            buffer.setSample (c, n, amplitude * (2.0f * generator.nextFloat() - 1.0f));

    return buffer;
}

inline juce::uint32 bitsOf (float value)
{
    juce::uint32 bits;
    // Comparing bit patterns tells -0 from +0 and lets two NaNs match, which == cannot do.
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    // Stops at the first NaN or infinity; a buffer with no channels or samples counts as all
    // finite.
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
            if (!std::isfinite (buffer.getSample (c, n)))
                return false;

    return true;
}
} // namespace TestSignals
