#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** Reads what the X server shows: a window's pixels, the plug-in's window included, and the
    sizes of the windows nested in it. The host side cannot paint a foreign plug-in's view into
    an image of its own, so it asks the server instead. */
class X11Capture
{
public:
    /** Whether an X server answers at DISPLAY; on failure the result says what is missing. */
    static juce::Result checkDisplay();

    /** The window's contents as the screen shows them; an invalid image when it cannot be read. */
    static juce::Image grab (unsigned long window);

    /** The sizes of every window below this one, depth first. */
    static std::vector<juce::Rectangle<int>> nestedWindowBounds (unsigned long window);
};
