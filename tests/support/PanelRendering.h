#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace PanelRendering
{
/** The editor's background, which shows wherever a panel draws nothing. */
inline const juce::Colour editorBackground{0xff272727};

/** Paints a component and its children over the editor's background, as the editor shows it;
    scale > 1 paints the vectors at a higher resolution for a closer look. Needs no display. */
inline juce::Image render (juce::Component& component, float scale = 1.0f)
{
    const auto width = juce::roundToInt (static_cast<float> (component.getWidth()) * scale);
    const auto height = juce::roundToInt (static_cast<float> (component.getHeight()) * scale);

    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (editorBackground);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, true);
    return image;
}

inline bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}
} // namespace PanelRendering
