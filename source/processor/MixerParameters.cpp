/*
 * Registers pan, mix and level and carries them through the saved state. All three are floats,
 * written as doubles and restored through assignFloat, which clamps each value and skips it when
 * it is within one float step of the current value.
 */
#include "MixerParameters.h"

#include "StateAttributes.h"

namespace
{
constexpr double fallbackPan = 0.0;
constexpr double fallbackMix = 1.0;
constexpr double fallbackLevel = 0.0;
} // namespace

MixerParameters::MixerParameters (juce::AudioParameterFloat* panToUse,
                                  juce::AudioParameterFloat* mixToUse,
                                  juce::AudioParameterFloat* levelToUse)
    : pan (panToUse)
    , mix (mixToUse)
    , level (levelToUse)
{
}

void MixerParameters::addParametersTo (juce::AudioProcessor& processor)
{
    processor.addParameter (pan);
    processor.addParameter (mix);
    processor.addParameter (level);
}

void MixerParameters::saveTo (juce::XmlElement& state)
{
    StateAttributes::writeDouble (state, *pan, pan->get());
    StateAttributes::writeDouble (state, *mix, mix->get());
    StateAttributes::writeDouble (state, *level, level->get());
}

void MixerParameters::loadFrom (const juce::XmlElement& state)
{
    using namespace StateAttributes;

    // A missing pan loads 0 (centre). Text reading "nan" also loads 0, because readDouble turns
    // NaN into 0.
    assignFloat (*pan, static_cast<float> (readDouble (state, *pan, fallbackPan)));
    // A missing mix loads 1.0, which is fully wet.
    assignFloat (*mix, static_cast<float> (readDouble (state, *mix, fallbackMix)));
    // A missing level loads 0 dB, which is unity gain.
    assignFloat (*level, static_cast<float> (readDouble (state, *level, fallbackLevel)));
}
