/*
 * Reads window contents and window trees from the X server named by DISPLAY. Each call opens its
 * own connection, and DisplayPointer closes it when the call returns. grab copies a window's
 * pixels one by one into a JUCE RGB image, and nestedWindowBounds walks the window tree depth
 * first.
 */
#include "X11Capture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace
{
struct DisplayCloser
{
    void operator() (Display* display) const { XCloseDisplay (display); }
};

using DisplayPointer = std::unique_ptr<Display, DisplayCloser>;

DisplayPointer openDisplay()
{
    return DisplayPointer (XOpenDisplay (nullptr));
}

juce::Colour colourAt (XImage& image, int x, int y)
{
    const auto pixel = XGetPixel (&image, x, y);
    const auto channel = [pixel] (unsigned long mask)
    {
        // Shifts the masked bits down to bit 0: with mask 0xff0000 and pixel 0x123456, value
        // becomes 0x12.
        auto value = pixel & mask;
        while (mask != 0 && (mask & 1) == 0)
        {
            mask >>= 1;
            value >>= 1;
        }
        return static_cast<juce::uint8> (value);
    };

    return juce::Colour (channel (image.red_mask), channel (image.green_mask),
                         channel (image.blue_mask));
}

void collectNested (Display* display, Window window, std::vector<juce::Rectangle<int>>& bounds)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return;

    for (unsigned int index = 0; index < count; ++index)
    {
        XWindowAttributes attributes{};

        // A child whose attributes cannot be read is skipped along with its whole subtree.
        if (XGetWindowAttributes (display, children[index], &attributes) != 0)
        {
            // Each rectangle is in its own parent's coordinates, as XGetWindowAttributes reports x
            // and y; a child's descendants follow it, so the order is depth-first.
            bounds.emplace_back (attributes.x, attributes.y, attributes.width, attributes.height);
            collectNested (display, children[index], bounds);
        }
    }

    if (children != nullptr)
        XFree (children);
}
} // namespace

juce::Result X11Capture::checkDisplay()
{
    const auto name = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {});

    if (name.isEmpty())
        return juce::Result::fail ("No X display: DISPLAY is not set");

    // The test connection is closed again at once; only whether it opened matters.
    if (openDisplay() == nullptr)
        return juce::Result::fail ("Cannot open the X display \"" + name +
                                   "\": is an X server running there?");

    return juce::Result::ok();
}

juce::Image X11Capture::grab (unsigned long window)
{
    auto display = openDisplay();

    if (display == nullptr || window == 0)
        return {};

    XWindowAttributes attributes{};
    if (XGetWindowAttributes (display.get(), window, &attributes) == 0)
        return {};

    // The image covers the whole window from its own origin, with all planes, in the ZPixmap
    // layout that XGetPixel reads.
    auto* image =
        XGetImage (display.get(), window, 0, 0, static_cast<unsigned int> (attributes.width),
                   static_cast<unsigned int> (attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};

    juce::Image result (juce::Image::RGB, attributes.width, attributes.height, false);

    for (int y = 0; y < attributes.height; ++y)
        for (int x = 0; x < attributes.width; ++x)
            result.setPixelAt (x, y, colourAt (*image, x, y));

    // The XImage is freed by hand, since it is not held by DisplayPointer.
    XDestroyImage (image);
    return result;
}

std::vector<juce::Rectangle<int>> X11Capture::nestedWindowBounds (unsigned long window)
{
    std::vector<juce::Rectangle<int>> bounds;

    if (auto display = openDisplay(); display != nullptr && window != 0)
        collectNested (display.get(), window, bounds);

    return bounds;
}
