#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <initializer_list>
#include <optional>

/** What the editor's panels have in common: how their rotary sliders and labels are set up, how
    a control panel paints, the look-and-feel settings every panel writes, and the shared parts
    of the layout. A set of functions rather than a base class, so that each panel keeps exactly
    the listener bases it is declared with. */
struct CommonPanel
{
    /** Each panel moves its controls to the parameters' values this often. */
    static constexpr int pollIntervalMs = 100;

    static constexpr juce::uint32 defaultTextBoxBackground = 0x10272727;

    /** What one rotary slider shows; every other step of its set-up is the same for all. */
    struct RotarySettings
    {
        RotarySettings (double minimum, double maximum, double interval, double initialValue,
                        double doubleClickValue);

        /** A knob over a float parameter's own range in steps of 0.01, standing at its value. */
        static RotarySettings following (const juce::AudioParameterFloat& parameter,
                                         double doubleClickValue);

        RotarySettings withSkewMidPoint (double midPoint) const;
        RotarySettings withSuffix (const juce::String& newSuffix) const;
        RotarySettings withTextBoxBackground (juce::Colour colour) const;

        double minimum, maximum, interval;
        double initialValue;
        double doubleClickValue;
        std::optional<double> skewMidPoint;
        juce::String suffix;
        juce::Colour textBoxBackground{defaultTextBoxBackground};
    };

    /** Makes a slider one of the panel's knobs, drawn by knobLook, and adds it to the panel.
        knobLook must outlive the slider's use of it (see releaseKnobLook). */
    static void setUpRotarySlider (juce::Slider& slider, const RotarySettings& settings,
                                   juce::LookAndFeel& knobLook, juce::Slider::Listener& listener,
                                   juce::Component& panel);

    /** Lets the sliders go of their panel's knob look before it is destroyed. */
    static void releaseKnobLook (std::initializer_list<juce::Slider*> sliders);

    /** The section's name at the top of a control panel, in the panel's own colour. */
    static void setUpTitleLabel (juce::Label& label, const juce::String& text, juce::Colour colour);

    /** The name above a knob, in the look-and-feel's label colour. */
    static void setUpCaptionLabel (juce::Label& label, const juce::String& text);

    /** Centres the labels' text and adds them to the panel, in the order given. */
    static void addLabels (juce::Component& panel, std::initializer_list<juce::Label*> labels);

    /** One of the embedded icons, tinted by its overlay colour: an opaque overlay draws the icon
        as a silhouette in that colour, a translucent one paints the colour over it. */
    static std::unique_ptr<juce::DrawableImage> createIcon (const char* png, int pngSize,
                                                            juce::Colour overlay);

    /** The paint of a control panel: a faint separator along its right edge, then the
        look-and-feel settings. */
    static void paintControlPanel (juce::Graphics& g, juce::Component& panel);

    /** Writes the typeface and colours that all of the module's components without a
        look-and-feel of their own draw with. */
    static void applyLookAndFeelSettings (juce::Component& panel);

    //==============================================================================
    /** The title across the top of a control panel. */
    static juce::Rectangle<int> titleBounds();

    /** A one-line caption and the knob below it, in one of the three columns (0 to 2) of a
        control panel. */
    static juce::Rectangle<int> captionBounds (int column);
    static juce::Rectangle<int> knobBounds (int column);
};
