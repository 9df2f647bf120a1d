// zorvel-render-panels: paints the editor's panels into PNG files, without a display, so that
// their look can be checked by eye. Each panel is written at its true size and enlarged four
// times, once with the parameters at their defaults and once with the knobs partly turned.
//
//     zorvel-render-panels <output directory>

#include "editor/DetectorComponent.h"
#include "editor/FilterComponent.h"
#include "editor/InformationComponent.h"
#include "editor/MixerComponent.h"
#include "editor/ZorvelAudioProcessorEditor.h"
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
    setPlain (*processor.mixerParameters.pan, -0.5f);
    setPlain (*processor.mixerParameters.mix, 0.25f);
    setPlain (*processor.mixerParameters.level, -6.0f);
    setPlain (*processor.filterParameters.power, 0.0f);
    setPlain (*processor.filterParameters.type, 1.0f);
    setPlain (*processor.filterParameters.cutoff, 632.455f);
}

bool write (juce::Component& panel, const juce::File& directory, const juce::String& name)
{
    if (panel.getBounds().isEmpty())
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
    FilterComponent filter{processor, processor.filterParameters};
    MixerComponent mixer{processor.mixerParameters};
    InformationComponent information{processor, processor.detectorParameters,
                                     processor.filterParameters, processor.mixerParameters};
    ZorvelAudioProcessorEditor editor{processor};

    // The filter's buttons take their parameters' states at the first poll.
    filter.timerCallback();
    for (auto* child : editor.getChildren())
        if (auto* editorFilter = dynamic_cast<FilterComponent*> (child))
            editorFilter->timerCallback();

    auto written = true;
    for (const auto& [panel, name] :
         {std::pair<juce::Component*, const char*>{&detector, "detector-"},
          {&filter, "filter-"},
          {&mixer, "mixer-"},
          {&information, "information-"},
          {&editor, "editor-"}})
        written = write (*panel, directory, name + state) && written;

    return written;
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
