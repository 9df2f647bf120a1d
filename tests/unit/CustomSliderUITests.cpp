/*
 * Checks how CustomSliderUI paints rotary knobs, slider value boxes and text editor outlines. Knob
 * drawing goes through RecordingContext, which logs each filled path's colour and bounds and still
 * renders the pixels, so a test can check both the order of fills and the painted image.
 * KnobSliderUnderTest gives each part of the knob its own colour, so a logged fill can be matched
 * to the track, value arc or thumb. Outline tests paint into a fresh image and read colour and
 * thickness from its corner pixels; one of them puts a real window on the desktop so the editor
 * can hold keyboard focus.
 */
#include <gtest/gtest.h>

#include "editor/CustomSliderUI.h"
#include "support/EditorTesting.h"

namespace
{
using juce::MathConstants;

/** Renders like the software renderer and notes every filled shape with its colour. Strokes
    and ellipses reach the context as filled paths. */
class RecordingContext : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    // One logged fill: the colour last set and the path's bounds in image coordinates.
    struct Fill
    {
        juce::Colour colour;
        juce::Rectangle<float> bounds;
    };

    explicit RecordingContext (const juce::Image& image)
        : LowLevelGraphicsSoftwareRenderer (image)
    {
    }

    // Keeps the colour for the next fillPath to log. Only the FillType's colour field is kept, so
    // a gradient fill would log just that field.
    void setFill (const juce::FillType& fill) override
    {
        colour = fill.colour;
        LowLevelGraphicsSoftwareRenderer::setFill (fill);
    }

    // Logs the bounds after the transform, then still renders, so the shared image receives the
    // pixels as well.
    void fillPath (const juce::Path& path, const juce::AffineTransform& transform) override
    {
        fills.push_back ({colour, path.getBoundsTransformed (transform)});
        LowLevelGraphicsSoftwareRenderer::fillPath (path, transform);
    }

    std::vector<Fill> fills;

private:
    juce::Colour colour;
};

// Three distinct colours, so the colour of each logged fill tells which part of the knob drew it.
const juce::Colour thumb{juce::Colours::red};
const juce::Colour valueArc{juce::Colours::lime};
const juce::Colour track{juce::Colours::blue};

// A whole turn, clockwise from straight up, so that the value angle is the proportion of 2 pi.
constexpr float startAngle = 0.0f;
constexpr float endAngle = MathConstants<float>::twoPi;

// The stroked arcs are flattened into line segments, so their bounds are only nearly exact.
constexpr float arcTolerance = 0.1f;
// The thumb is an ellipse rather than a flattened stroke, so its bounds are checked this closely.
constexpr float exact = 1.0e-4f;

struct KnobSliderUnderTest
{
    KnobSliderUnderTest()
    {
        slider.setLookAndFeel (&look);
        slider.setColour (juce::Slider::thumbColourId, thumb);
        slider.setColour (juce::Slider::rotarySliderFillColourId, valueArc);
        slider.setColour (juce::Slider::rotarySliderOutlineColourId, track);
    }

    ~KnobSliderUnderTest() { slider.setLookAndFeel (nullptr); }

    // Each call uses a new recording context, so only this call's fills are returned, while pixels
    // keep building up in the shared image.
    std::vector<RecordingContext::Fill> draw (juce::Rectangle<int> box, float proportion)
    {
        RecordingContext context (image);
        juce::Graphics g (context);
        look.drawRotarySlider (g, box.getX(), box.getY(), box.getWidth(), box.getHeight(),
                               proportion, startAngle, endAngle, slider);
        return context.fills;
    }

    CustomSliderUI look;
    juce::Slider slider{juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox};
    // Created cleared to transparent, which the negative-side test relies on when it scans every
    // pixel.
    juce::Image image{juce::Image::ARGB, 160, 160, true};
};

void expectRectNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected,
                     float tolerance)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), tolerance);
    EXPECT_NEAR (actual.getY(), expected.getY(), tolerance);
    EXPECT_NEAR (actual.getRight(), expected.getRight(), tolerance);
    EXPECT_NEAR (actual.getBottom(), expected.getBottom(), tolerance);
}
} // namespace

TEST (CustomSliderUI, DrawsTheRingAcrossTheWholeBoxWithACappedLineWidth)
{
    struct Case
    {
        juce::Rectangle<int> box;
        float proportion;
        juce::Point<float> centre;
        float arcRadius, lineWidth;
        juce::Point<float> thumbCentre;
    };

    const Case cases[] = {
        // The dot at the top reaches half a line width above the box, the ring exactly to it.
        {{0, 0, 56, 48}, 0.0f, {28.0f, 24.0f}, 21.12f, 5.76f, {28.0f, 2.88f}},
        {{0, 0, 56, 48}, 0.25f, {28.0f, 24.0f}, 21.12f, 5.76f, {49.12f, 24.0f}},
        // 12 % of 100 would be 12: the line stops at 8.
        {{10, 20, 100, 100}, 0.25f, {60.0f, 70.0f}, 46.0f, 8.0f, {106.0f, 70.0f}},
        {{10, 20, 100, 100}, 1.0f, {60.0f, 70.0f}, 46.0f, 8.0f, {60.0f, 24.0f}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.box.toString() + " at " + juce::String (c.proportion));

        KnobSliderUnderTest knob;
        const auto fills = knob.draw (c.box, c.proportion);
        // The first fill is taken as the track and the last as the thumb, whatever lies between.
        ASSERT_GE (fills.size(), 2u);

        const auto& trackFill = fills.front();
        const auto& thumbFill = fills.back();
        // The ring is a stroke centred on arcRadius, so its outer edge lies half a line further
        // out: 21.12 + 2.88 = 24, exactly half the 48 box.
        const auto outerRadius = c.arcRadius + c.lineWidth * 0.5f;

        EXPECT_EQ (trackFill.colour, track);
        expectRectNear (
            trackFill.bounds,
            juce::Rectangle<float> (2.0f * outerRadius, 2.0f * outerRadius).withCentre (c.centre),
            arcTolerance);

        EXPECT_EQ (thumbFill.colour, thumb);
        // The thumb is a circle two line widths across, centred on the arc at the value angle.
        expectRectNear (thumbFill.bounds,
                        juce::Rectangle<float> (2.0f * c.lineWidth, 2.0f * c.lineWidth)
                            .withCentre (c.thumbCentre),
                        exact);
    }
}

TEST (CustomSliderUI, DrawsTrackValueArcAndThumbInThatOrderAndTheArcOnlyWhileEnabled)
{
    KnobSliderUnderTest knob;
    const juce::Rectangle<int> box{0, 0, 56, 48};
    const juce::Point<float> centre{28.0f, 24.0f};
    constexpr float arcRadius = 21.12f;
    constexpr float halfLine = 5.76f * 0.5f;

    // Enabled, three fills come out: track, then value arc, then thumb.
    const auto enabled = knob.draw (box, 0.25f);
    ASSERT_EQ (enabled.size(), 3u);
    EXPECT_EQ (enabled[0].colour, track);
    EXPECT_EQ (enabled[1].colour, valueArc);
    EXPECT_EQ (enabled[2].colour, thumb);

    // A quarter turn from straight up: from the top of the ring round to its right-hand side,
    // with a rounded end at each.
    expectRectNear (enabled[1].bounds,
                    {centre.x - halfLine, centre.y - arcRadius - halfLine, arcRadius + 2 * halfLine,
                     arcRadius + 2 * halfLine},
                    arcTolerance);

    // Disabling drops only the value arc; the track and thumb still come out in the same order.
    knob.slider.setEnabled (false);
    const auto disabled = knob.draw (box, 0.25f);
    ASSERT_EQ (disabled.size(), 2u);
    EXPECT_EQ (disabled[0].colour, track);
    EXPECT_EQ (disabled[1].colour, thumb);
}

TEST (CustomSliderUI, TreatsANegativeSideAsZeroAndDrawsNothing)
{
    KnobSliderUnderTest knob;
    const juce::Point<float> centre{5.0f, 15.0f}; // x + 0 / 2, y + 20 / 2

    // A width of -10 counts as 0, so every fill collapses to an empty rectangle at the centre.
    for (const auto& fill : knob.draw ({5, 5, -10, 20}, 0.5f))
        expectRectNear (fill.bounds, juce::Rectangle<float>().withCentre (centre), exact);

    // The base renderer painted nothing, so the cleared image must still be fully transparent
    // everywhere.
    for (int y = 0; y < knob.image.getHeight(); ++y)
        for (int x = 0; x < knob.image.getWidth(); ++x)
            ASSERT_EQ (knob.image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
}

TEST (CustomSliderUI, ValueBoxUsesTheSmallFontAndTheSlidersColours)
{
    struct Case
    {
        bool greyScheme;
        juce::Slider::SliderStyle style;
        // The 60-high case shows that the font height does not follow the text box height.
        int textBoxHeight;
        bool darkenedText;
    };

    // Only the grey scheme with a bar slider darkens the text (the fourth generation's rule).
    const Case cases[] = {
        {false, juce::Slider::RotaryHorizontalVerticalDrag, 16, false},
        {false, juce::Slider::RotaryHorizontalVerticalDrag, 60, false},
        {false, juce::Slider::LinearBar, 16, false},
        {true, juce::Slider::RotaryHorizontalVerticalDrag, 16, false},
        {true, juce::Slider::LinearBar, 16, true},
        {true, juce::Slider::LinearBarVertical, 16, true},
    };

    // Set on each slider, so the label's text colour shows whether it was passed through or
    // darkened.
    const juce::Colour valueText{0xff123456};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.greyScheme ? "grey" : "dark") + " style " +
                      juce::String (static_cast<int> (c.style)) + " height " +
                      juce::String (c.textBoxHeight));

        CustomSliderUI look;

        if (c.greyScheme)
            look.setColourScheme (juce::LookAndFeel_V4::getGreyColourScheme());

        juce::Slider slider (c.style, juce::Slider::TextBoxBelow);
        slider.setColour (juce::Slider::textBoxTextColourId, valueText);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 64, c.textBoxHeight);
        slider.setLookAndFeel (&look);

        // The slider's first Label child is its value box; at() throws if there is none.
        const auto* valueBox = EditorTesting::childrenOfType<juce::Label> (slider).at (0);
        EXPECT_FLOAT_EQ (valueBox->getFont().getHeight(), 10.5f);
        EXPECT_EQ (valueBox->getFont().getTypefaceName(),
                   juce::Font::getDefaultSansSerifFontName());
        EXPECT_EQ (valueBox->findColour (juce::Label::textColourId),
                   c.darkenedText ? juce::Colours::black.withAlpha (0.7f) : valueText);

        slider.setLookAndFeel (nullptr);
    }
}

//==============================================================================
namespace
{
// Opaque, distinct colours, so a corner pixel tells which outline colour was drawn.
const juce::Colour outline{0xff00ff00};
const juce::Colour focusedOutline{0xffff0000};

/** Paints the editor's outline alone into a fresh image. */
juce::Image paintOutline (CustomSliderUI& look, juce::TextEditor& editor)
{
    // Sized like the editor and cleared, so a corner left untouched reads as no outline.
    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g (image);
    look.drawTextEditorOutline (g, editor.getWidth(), editor.getHeight(), editor);
    return image;
}

/** The outline's colour and thickness, read from the corner inwards (transparent: none). */
std::pair<juce::Colour, int> outlineOf (const juce::Image& image)
{
    const auto corner = image.getPixelAt (0, 0);
    // A 1 px outline covers (0, 0) but not (1, 1); a 2 px outline gives both the same colour.
    const auto thickness = corner.isTransparent() ? 0 : (image.getPixelAt (1, 1) == corner ? 2 : 1);
    return {corner, thickness};
}

struct EditorWindow
{
    EditorWindow()
    {
        window.setBounds (100, 100, 120, 40);
        window.addAndMakeVisible (editor);
        editor.setBounds (10, 10, 80, 20);
        editor.setColour (juce::TextEditor::outlineColourId, outline);
        editor.setColour (juce::TextEditor::focusedOutlineColourId, focusedOutline);
    }

    // Takes the native window off the desktop, so it does not outlive the test.
    ~EditorWindow() { window.removeFromDesktop(); }

    /** Puts the window on screen and waits until the editor has the keyboard focus. */
    bool focusEditor()
    {
        // The editor can only take keyboard focus once its window is on the desktop and visible.
        window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window.setVisible (true);

        // Focus arrives through the message loop, so the lambda asks for it again on every pump;
        // false means it never came.
        return EditorTesting::pumpMessagesUntil (
            [this]
            {
                editor.grabKeyboardFocus();
                return editor.hasKeyboardFocus (true);
            });
    }

    juce::Component window;
    juce::TextEditor editor;
};
} // namespace

TEST (CustomSliderUIOnScreen, OutlinesAnEditableFocusedEditorTwiceAsThickInItsFocusedColour)
{
    CustomSliderUI look;
    EditorWindow window;

    // Unfocused: the plain outline colour, 1 px thick.
    EXPECT_EQ (outlineOf (paintOutline (look, window.editor)), std::make_pair (outline, 1));

    ASSERT_TRUE (window.focusEditor()) << "the test window never got the keyboard focus";
    EXPECT_EQ (outlineOf (paintOutline (look, window.editor)), std::make_pair (focusedOutline, 2));

    // Read-only while still focused falls back to the plain 1 px outline.
    window.editor.setReadOnly (true);
    EXPECT_EQ (outlineOf (paintOutline (look, window.editor)), std::make_pair (outline, 1));

    window.editor.setReadOnly (false);
    // Writable again but disabled: no outline at all.
    window.editor.setEnabled (false);
    EXPECT_EQ (outlineOf (paintOutline (look, window.editor)).second, 0);
}

TEST (CustomSliderUI, LeavesEditorsInAlertWindowsWithoutOutline)
{
    CustomSliderUI look;
    juce::AlertWindow alert ("title", "message", juce::MessageBoxIconType::NoIcon);
    alert.addTextEditor ("field", "text");

    auto* editor = alert.getTextEditor ("field");
    ASSERT_NE (editor, nullptr);
    editor->setColour (juce::TextEditor::outlineColourId, outline);
    // Given a size so that paintOutline has a non-empty image to paint into.
    editor->setSize (80, 20);

    EXPECT_EQ (outlineOf (paintOutline (look, *editor)).second, 0);
}
