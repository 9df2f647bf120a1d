/*
 * Implements the helpers that the editor's panels share. A panel builds a RotarySettings with
 * following() or the constructor, refines it through the chained with… copies, and hands it to
 * setUpRotarySlider. That function applies the range, value, skew, value box, reset gesture and
 * colours, then registers the listener and adds the knob. Labels are prepared by the title or
 * caption helper and then added through addLabels. On every paint a panel calls paintControlPanel,
 * which draws a separator and rewrites the shared typeface and colours; the layout helpers place
 * captions and knobs in three 56-pixel columns starting at x = 8.
 */
#include "CommonPanel.h"

namespace
{
// Step size for knobs built by following(): a value of 0.50 moves to 0.51 or 0.49.
constexpr double knobInterval = 0.01;

// With the value box below the knob, these 16 pixels come off the knob's 64-pixel height, which
// leaves 48 pixels for the ring.
constexpr int textBoxWidth = 64;
constexpr int textBoxHeight = 16;

constexpr float titleFontHeight = 18.0f;
constexpr float captionFontHeight = 10.5f;

// The knob's dot and the value box's outline are kept at alpha 1 rather than 0: practically
// invisible, yet still colours of their own rather than "nothing set".
const juce::Colour thumbColour{0x01001300};
const juce::Colour valueArcColour{0xff9f9f9f};
const juce::Colour trackColour{0x109f9f9f};
const juce::Colour valueTextColour{0xff9f9f9f};
const juce::Colour textBoxOutlineColour{0x01001700};

const juce::Colour separatorColour{0x10f9f9f9};
const juce::Colour labelTextColour{0xff9f9f9f};
const juce::Colour toggledOnButtonBackground{0x01004012};

const juce::String preferredSansSerif{"Arial"};

/** JUCE's FreeType fonts find no face for a typeface name that isn't installed and then draw no
    text at all, so the preferred typeface is only asked for where it exists. */
bool isPreferredSansSerifInstalled()
{
    // The installed typefaces are scanned only on the first call, and the answer is kept for the
    // life of the process, so a typeface installed later is not noticed.
    static const bool installed = juce::Font::findAllTypefaceNames().contains (preferredSansSerif);
    return installed;
}

// Three 56-pixel columns after an 8-pixel margin end at 8 + 3 × 56 = 176, which leaves the same 8
// pixels on the right of a 184-pixel panel.
constexpr int panelWidth = 184;
constexpr int titleTop = 8;
constexpr int titleHeight = 24;

constexpr int firstColumnX = 8;
constexpr int columnWidth = 56;
constexpr int captionTop = 48;
constexpr int captionHeight = 16;
// Knobs start directly under the captions: 48 + 16 = 64.
constexpr int knobTop = captionTop + captionHeight;
constexpr int knobHeight = 64;
} // namespace

//==============================================================================
CommonPanel::RotarySettings::RotarySettings (double minimumToUse, double maximumToUse,
                                             double intervalToUse, double initialValueToUse,
                                             double doubleClickValueToUse)
    : minimum (minimumToUse)
    , maximum (maximumToUse)
    , interval (intervalToUse)
    , initialValue (initialValueToUse)
    , doubleClickValue (doubleClickValueToUse)
{
}

CommonPanel::RotarySettings
CommonPanel::RotarySettings::following (const juce::AudioParameterFloat& parameter,
                                        double doubleClickValue)
{
    // The range and the starting value come from the parameter itself, so the knob opens at the
    // parameter's current value; only the step and the reset value are chosen here.
    return {parameter.range.start, parameter.range.end, knobInterval, parameter.get(),
            doubleClickValue};
}

CommonPanel::RotarySettings CommonPanel::RotarySettings::withSkewMidPoint (double midPoint) const
{
    // Each with… function returns a changed copy and leaves the original untouched, which lets the
    // panels chain calls on a temporary.
    auto copy = *this;
    copy.skewMidPoint = midPoint;
    return copy;
}

CommonPanel::RotarySettings
CommonPanel::RotarySettings::withSuffix (const juce::String& newSuffix) const
{
    auto copy = *this;
    copy.suffix = newSuffix;
    return copy;
}

CommonPanel::RotarySettings
CommonPanel::RotarySettings::withTextBoxBackground (juce::Colour colour) const
{
    auto copy = *this;
    copy.textBoxBackground = colour;
    return copy;
}

//==============================================================================
void CommonPanel::setUpRotarySlider (juce::Slider& slider, const RotarySettings& settings,
                                     juce::LookAndFeel& knobLook, juce::Slider::Listener& listener,
                                     juce::Component& panel)
{
    slider.setLookAndFeel (&knobLook);
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // The range is set before the value because setValue clamps to the current range; a value set
    // first would be clipped to the slider's default range of 0 to 10.
    slider.setRange (settings.minimum, settings.maximum, settings.interval);
    // No notification is sent, and the listener is not yet added, so setting up a knob never
    // writes back to its parameter.
    slider.setValue (settings.initialValue, juce::dontSendNotification);

    // The skew is worked out from the range just set, so this step has to come after setRange;
    // with a mid-point of -20 dB, the knob's halfway turn shows -20 dB.
    if (settings.skewMidPoint.has_value())
        slider.setSkewFactorFromMidPoint (*settings.skewMidPoint);

    // The false makes the value box editable, so a value can also be typed in.
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, textBoxWidth, textBoxHeight);
    // A double-click, or a single click with Alt held, resets the knob to doubleClickValue.
    slider.setDoubleClickReturnValue (true, settings.doubleClickValue,
                                      juce::ModifierKeys::altModifier);

    // An empty suffix is skipped, which leaves the slider's suffix as it was.
    if (settings.suffix.isNotEmpty())
        slider.setTextValueSuffix (settings.suffix);

    slider.setColour (juce::Slider::thumbColourId, thumbColour);
    slider.setColour (juce::Slider::rotarySliderFillColourId, valueArcColour);
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, trackColour);
    slider.setColour (juce::Slider::textBoxTextColourId, valueTextColour);
    // Only the value box's background differs from knob to knob; the other colours are the same
    // for every knob, and the knob look draws with them.
    slider.setColour (juce::Slider::textBoxBackgroundColourId, settings.textBoxBackground);
    slider.setColour (juce::Slider::textBoxOutlineColourId, textBoxOutlineColour);

    // The listener is added last, once every value is in place, so none of the set-up steps reach
    // it.
    slider.addListener (&listener);
    panel.addAndMakeVisible (slider);
}

void CommonPanel::releaseKnobLook (std::initializer_list<juce::Slider*> sliders)
{
    // Clearing the look returns each slider to the default look, so none of them keeps a pointer
    // to a look-and-feel that is about to be destroyed.
    for (auto* slider : sliders)
        slider->setLookAndFeel (nullptr);
}

void CommonPanel::setUpTitleLabel (juce::Label& label, const juce::String& text,
                                   juce::Colour colour)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (juce::Font (titleFontHeight));
    // A colour set on the label itself takes precedence over the look-and-feel's label colour
    // written by applyLookAndFeelSettings.
    label.setColour (juce::Label::textColourId, colour);
}

void CommonPanel::setUpCaptionLabel (juce::Label& label, const juce::String& text)
{
    label.setText (text, juce::dontSendNotification);
    // No colour is set here, so caption text takes the label colour that applyLookAndFeelSettings
    // writes into the look-and-feel.
    label.setFont (juce::Font (captionFontHeight));
}

void CommonPanel::addLabels (juce::Component& panel, std::initializer_list<juce::Label*> labels)
{
    for (auto* label : labels)
    {
        // Labels are added in list order, so where two overlap, the later one is drawn above the
        // earlier one.
        label->setJustificationType (juce::Justification::centred);
        panel.addAndMakeVisible (*label);
    }
}

//==============================================================================
void CommonPanel::paintControlPanel (juce::Graphics& g, juce::Component& panel)
{
    const auto width = static_cast<float> (panel.getWidth());
    const auto height = static_cast<float> (panel.getHeight());

    g.setColour (separatorColour);
    // Draws a 1-pixel strip on the right edge over the middle half of the height; in a panel 128
    // pixels high it runs from y = 32 to y = 96.
    g.fillRoundedRectangle (width - 1.0f, height * 0.25f, 1.0f, height * 0.5f, 0.0f);

    // The settings are written again on every paint of any panel that uses this helper.
    applyLookAndFeelSettings (panel);
}

void CommonPanel::applyLookAndFeelSettings (juce::Component& panel)
{
    // The default typeface is changed only when the preferred one is installed; otherwise it is
    // left alone, so text is still drawn.
    if (isPreferredSansSerifInstalled())
        juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (
            preferredSansSerif);

    // getLookAndFeel returns the nearest parent's look-and-feel, or the default one when none is
    // set, so these colours reach every component that draws with it.
    auto& lookAndFeel = panel.getLookAndFeel();
    lookAndFeel.setColour (juce::Label::textColourId, labelTextColour);
    lookAndFeel.setColour (juce::DrawableButton::backgroundOnColourId, toggledOnButtonBackground);
}

//==============================================================================
juce::Rectangle<int> CommonPanel::titleBounds()
{
    // The title spans the full 184-pixel width, so centred text is centred in the panel.
    return {0, titleTop, panelWidth, titleHeight};
}

juce::Rectangle<int> CommonPanel::captionBounds (int column)
{
    // Column 2, for example, starts at 8 + 2 × 56 = 120.
    return {firstColumnX + column * columnWidth, captionTop, columnWidth, captionHeight};
}

juce::Rectangle<int> CommonPanel::knobBounds (int column)
{
    return {firstColumnX + column * columnWidth, knobTop, columnWidth, knobHeight};
}

std::unique_ptr<juce::DrawableImage> CommonPanel::createIcon (const char* png, int pngSize,
                                                              juce::Colour overlay)
{
    auto icon = std::make_unique<juce::DrawableImage>();
    // ImageCache returns its cached image when the same data has already been decoded, so icons
    // built repeatedly from one PNG share a single decode.
    icon->setImage (juce::ImageCache::getFromMemory (png, pngSize));
    icon->setOverlayColour (overlay);
    return icon;
}
