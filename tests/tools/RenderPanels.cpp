// zorvel-render-panels: paints the editor's panels into PNG files, without a display, so that
// their look can be checked by eye. Each panel is written at its true size and enlarged four
// times, once with the parameters at their defaults and once with the knobs partly turned.
//
//     zorvel-render-panels <output directory>

#include "editor/DetectorComponent.h"
#include "processor/ZorvelAudioProcessor.h"
#include "support/PanelRendering.h"

#include <iostream>

namespace
{
constexpr int panelWidth = 184;
constexpr int panelHeight = 136;
constexpr float closeUpScale = 4.0f;

void setPlain (juce::RangedAudioParameter& parameter, float value)
{
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
}

void turnKnobsPartly (ZorvelAudioProcessor& processor)
{
    setPlain (*processor.detectorParameters.threshold, -20.0f);
    setPlain (*processor.detectorParameters.sensitivity, 0.5f);
    setPlain (*processor.detectorParameters.movingAverage, 256.0f);
}

bool write (juce::Component& panel, const juce::File& directory, const juce::String& name)
{
    panel.setSize (panelWidth, panelHeight);

    for (const auto& [suffix, scale] : {std::pair{"", 1.0f}, std::pair{"@4x", closeUpScale}})
    {
        const auto file = directory.getChildFile (name + suffix + ".png");

        if (!PanelRendering::writePng (PanelRendering::render (panel, scale), file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << '\n';
            return false;
        }

        std::cout << file.getFullPathName() << '\n';
    }

    return true;
}

/** The panels are built after the values are set: they show them from their first paint. */
bool writePanels (ZorvelAudioProcessor& processor, const juce::File& directory,
                  const juce::String& state)
{
    DetectorComponent detector{processor, processor.detectorParameters};
    return write (detector, directory, "detector-" + state);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: zorvel-render-panels <output directory>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juceRuntime;

    const auto directory = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    if (!directory.createDirectory())
    {
        std::cerr << "cannot create " << directory.getFullPathName() << '\n';
        return 1;
    }

    ZorvelAudioProcessor processor;
    auto written = writePanels (processor, directory, "defaults");

    turnKnobsPartly (processor);
    written = writePanels (processor, directory, "turned") && written;

    return written ? 0 : 1;
}
