#pragma once

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

#include "PanelRendering.h"
#include "editor/CustomSliderUI.h"
#include "processor/ZorvelAudioProcessor.h"

namespace juce
{
// The framework's Linux message loop step; its own Linux plug-in message thread drives the queue
// with it. The tests use it to deliver asynchronous messages (timers, text-editor commands).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace EditorTesting
{
/** The default look-and-feel is global to the process. Each test gets a fresh one, so that it
    starts with the framework's own settings whatever earlier tests painted. */
struct FreshDefaultLookAndFeel
{
    FreshDefaultLookAndFeel() { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    ~FreshDefaultLookAndFeel() { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    juce::LookAndFeel_V4 lookAndFeel;
};

/** What the host hears from the processor: notified parameter values and change gestures. */
struct HostRecorder : juce::AudioProcessorListener
{
    explicit HostRecorder (juce::AudioProcessor& p)
        : processor (p)
    {
        processor.addListener (this);
    }
    ~HostRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        changes.push_back ({index, value});
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.programChanged)
            ++programChanges;
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override
    {
        ++gestures;
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override
    {
        ++gestures;
    }

    void clear()
    {
        changes.clear();
        gestures = 0;
        programChanges = 0;
    }

    struct Change
    {
        int index;
        float normalisedValue;
    };

    juce::AudioProcessor& processor;
    std::vector<Change> changes;
    int gestures = 0;
    int programChanges = 0;
};

/** A write from the host's side: the value changes, but no listener hears of it. */
inline void setFromHost (juce::RangedAudioParameter& parameter, float plainValue)
{
    parameter.setValue (parameter.convertTo0to1 (plainValue));
}

inline float plainValueOf (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

template<typename ComponentType>
std::vector<ComponentType*> childrenOfType (const juce::Component& parent)
{
    std::vector<ComponentType*> found;

    for (auto* child : parent.getChildren())
        if (auto* typed = dynamic_cast<ComponentType*> (child))
            found.push_back (typed);

    return found;
}

/** Delivers pending messages until the condition holds or the time is up. */
template<typename Condition> bool pumpMessagesUntil (Condition condition, int timeoutMs = 2000)
{
    const auto deadline =
        juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);

    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        if (!juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

//==============================================================================
/** A left-button event in the middle of a component, as the framework's mouse source makes it. */
inline juce::MouseEvent mouseEventOn (juce::Component& component, juce::ModifierKeys modifiers,
                                      int numberOfClicks, juce::Point<float> offset = {})
{
    const auto downPosition = component.getLocalBounds().getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();

    return {juce::Desktop::getInstance().getMainMouseSource(),
            downPosition + offset,
            modifiers.withFlags (juce::ModifierKeys::leftButtonModifier),
            juce::MouseInputSource::defaultPressure,
            juce::MouseInputSource::defaultOrientation,
            juce::MouseInputSource::defaultRotation,
            juce::MouseInputSource::defaultTiltX,
            juce::MouseInputSource::defaultTiltY,
            &component,
            &component,
            now,
            downPosition,
            now,
            numberOfClicks,
            offset != juce::Point<float>()};
}

inline void doubleClick (juce::Component& component)
{
    const auto first = mouseEventOn (component, {}, 1);
    component.mouseDown (first);
    component.mouseUp (first);

    const auto second = mouseEventOn (component, {}, 2);
    component.mouseDown (second);
    component.mouseDoubleClick (second);
    component.mouseUp (second);
}

inline void altClick (juce::Component& component)
{
    const auto click = mouseEventOn (component, juce::ModifierKeys::altModifier, 1);
    component.mouseDown (click);
    component.mouseUp (click);
}

/** Presses in the middle, drags by the offset and lets go. */
inline void drag (juce::Component& component, juce::Point<float> offset)
{
    component.mouseDown (mouseEventOn (component, {}, 1));
    component.mouseDrag (mouseEventOn (component, {}, 1, offset));
    component.mouseUp (mouseEventOn (component, {}, 1, offset));
}

/** Opens a slider's value box, types the text key by key and presses return. */
inline void typeIntoValueBox (juce::Slider& slider, const juce::String& text)
{
    slider.showTextBox();
    auto* valueBox = childrenOfType<juce::Label> (slider).at (0);
    auto* editor = valueBox->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);

    editor->selectAll();

    for (int i = 0; i < text.length(); ++i)
        editor->keyPressed (juce::KeyPress (text[i], {}, text[i]));

    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (pumpMessagesUntil ([valueBox] { return !valueBox->isBeingEdited(); }));
}

//==============================================================================
/** True if something brighter than the background and the faint separator is drawn inside the
    area: the panels' texts are light grey or coloured on a dark ground. */
inline bool drawsTextInside (const juce::Image& image, juce::Rectangle<int> area)
{
    constexpr float brighterThanSeparator = 0.3f;
    const auto clipped = area.getIntersection (image.getBounds());

    for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (int x = clipped.getX(); x < clipped.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > brighterThanSeparator)
                return true;

    return false;
}

/** Every label of the panel and every knob's value box shows its text. */
inline void expectAllTextDrawn (const juce::Component& panel, const juce::Image& image)
{
    for (auto* label : childrenOfType<juce::Label> (panel))
        EXPECT_TRUE (drawsTextInside (image, label->getBounds())) << label->getText();

    for (auto* slider : childrenOfType<juce::Slider> (panel))
    {
        auto* valueBox = childrenOfType<juce::Label> (*slider).at (0);
        EXPECT_TRUE (drawsTextInside (image, valueBox->getBounds() + slider->getPosition()))
            << valueBox->getText();
    }
}

//==============================================================================
/** The set-up steps that every panel knob shares; the values that differ are each panel's. */
inline void expectCommonKnobSetUp (const juce::Slider& slider)
{
    EXPECT_NE (dynamic_cast<const CustomSliderUI*> (&slider.getLookAndFeel()), nullptr);
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_TRUE (slider.isTextBoxEditable());
    EXPECT_EQ (slider.getTextBoxWidth(), 64);
    EXPECT_EQ (slider.getTextBoxHeight(), 16);
    EXPECT_TRUE (slider.isDoubleClickReturnEnabled());
    EXPECT_TRUE (slider.isVisible());

    const std::pair<int, juce::uint32> colours[] = {
        {juce::Slider::thumbColourId, 0x01001300},
        {juce::Slider::rotarySliderFillColourId, 0xff9f9f9f},
        {juce::Slider::rotarySliderOutlineColourId, 0x109f9f9f},
        {juce::Slider::textBoxTextColourId, 0xff9f9f9f},
        {juce::Slider::textBoxOutlineColourId, 0x01001700},
    };

    for (const auto& [id, argb] : colours)
        EXPECT_EQ (slider.findColour (id), juce::Colour (argb)) << std::hex << id;
}

/** One knob of a panel and the parameter it shows. */
struct KnobBinding
{
    juce::Timer& panel;
    juce::Slider& slider;
    juce::RangedAudioParameter& parameter;
    HostRecorder& host;

    /** The host's value shows at the next tick, as the knob can show it, and is not written
        back. */
    void expectFollowsHost (float hostValue, double shownValue) const
    {
        SCOPED_TRACE (parameter.getName (64));
        setFromHost (parameter, hostValue);
        host.clear();

        panel.timerCallback();

        EXPECT_NEAR (slider.getValue(), shownValue, 1.0e-9);
        EXPECT_FLOAT_EQ (plainValueOf (parameter),
                         parameter.convertFrom0to1 (parameter.convertTo0to1 (hostValue)));
        EXPECT_TRUE (host.changes.empty());
    }

    /** A value the knob is moved to reaches the host once, without gestures. */
    void expectWritesMove (double movedTo, float written) const
    {
        SCOPED_TRACE (parameter.getName (64));
        host.clear();
        slider.setValue (movedTo, juce::sendNotificationSync);
        expectOneChangeTo (written);
    }

    /** Moving the knob to the value the parameter already holds sends nothing. */
    void expectEqualValueSendsNothing (float held) const
    {
        SCOPED_TRACE (parameter.getName (64));
        setFromHost (parameter, held);
        host.clear();
        slider.setValue (held, juce::sendNotificationSync);
        EXPECT_TRUE (host.changes.empty());
    }

    /** A double-click, or a click with Alt held, brings knob and parameter back to the default
        from anywhere else. */
    void expectGesturesRestore (float defaultValue, float awayValue) const
    {
        SCOPED_TRACE (parameter.getName (64));
        for (auto gesture : {doubleClick, altClick})
        {
            setFromHost (parameter, awayValue);
            panel.timerCallback();
            host.clear();

            gesture (slider);

            EXPECT_NEAR (slider.getValue(), defaultValue, 1.0e-9);
            expectOneChangeTo (defaultValue);
        }
    }

    void expectOneChangeTo (float value) const
    {
        ASSERT_EQ (host.changes.size(), 1u);
        EXPECT_EQ (host.changes[0].index, parameter.getParameterIndex());
        EXPECT_FLOAT_EQ (plainValueOf (parameter), value);
        EXPECT_EQ (host.gestures, 0);
    }
};

//==============================================================================
/** One child of a control panel, in child order: a label with its text and font height, or a
    knob (no text). */
struct ExpectedChild
{
    const char* text;
    float fontHeight;
    juce::Rectangle<int> bounds;
};

/** The children in their order and places; the first is the title, the only label with a colour
    of its own, while the captions take the look-and-feel's. */
inline void expectChildren (const juce::Component& panel,
                            const std::vector<ExpectedChild>& expected, juce::Colour titleColour)
{
    ASSERT_EQ (panel.getNumChildComponents(), static_cast<int> (expected.size()));

    for (int i = 0; i < panel.getNumChildComponents(); ++i)
    {
        const auto& e = expected[static_cast<size_t> (i)];
        auto* child = panel.getChildComponent (i);
        SCOPED_TRACE (i);

        EXPECT_EQ (child->getBounds(), e.bounds);
        EXPECT_TRUE (child->isVisible());

        auto* label = dynamic_cast<juce::Label*> (child);

        if (label == nullptr)
        {
            EXPECT_NE (dynamic_cast<juce::Slider*> (child), nullptr);
            EXPECT_STREQ (e.text, "");
            continue;
        }

        EXPECT_EQ (label->getText(), e.text);
        EXPECT_FLOAT_EQ (label->getFont().getHeight(), e.fontHeight);
        EXPECT_EQ (label->getFont().getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
        EXPECT_EQ (label->getJustificationType(), juce::Justification::centred);

        const bool isTitle = i == 0;
        EXPECT_EQ (label->isColourSpecified (juce::Label::textColourId), isTitle);

        if (isTitle)
        {
            EXPECT_EQ (label->findColour (juce::Label::textColourId), titleColour);
        }
    }
}

/** A knob's own values, as a panel sets it up. */
struct ExpectedKnob
{
    double minimum, maximum, interval, value, doubleClickValue;
    const char* valueText;
    juce::uint32 textBoxBackground;
    double valueAtHalfTravel;
};

inline void expectKnob (juce::Slider& slider, const ExpectedKnob& e)
{
    SCOPED_TRACE (e.valueText);

    expectCommonKnobSetUp (slider);
    EXPECT_DOUBLE_EQ (slider.getMinimum(), e.minimum);
    EXPECT_DOUBLE_EQ (slider.getMaximum(), e.maximum);
    EXPECT_DOUBLE_EQ (slider.getInterval(), e.interval);
    EXPECT_DOUBLE_EQ (slider.getValue(), e.value);
    EXPECT_DOUBLE_EQ (slider.getDoubleClickReturnValue(), e.doubleClickValue);
    EXPECT_EQ (slider.getTextFromValue (slider.getValue()), e.valueText);
    EXPECT_EQ (slider.findColour (juce::Slider::textBoxBackgroundColourId),
               juce::Colour (e.textBoxBackground));
    EXPECT_NEAR (slider.proportionOfLengthToValue (0.5), e.valueAtHalfTravel, 1.0e-9);
}

/** Destroys a panel and checks, as each of its knobs goes, that the panel's timer had already
    stopped and the knob had already let go of the panel's look-and-feel. */
template<typename Panel> void expectTimerStopsAndKnobsLetGoFirst (std::unique_ptr<Panel> panel)
{
    struct DeletionWatch : juce::ComponentListener
    {
        void componentBeingDeleted (juce::Component& component) override
        {
            ++deleted;
            timerStoppedFirst &= !timer->isTimerRunning();
            lookReleasedFirst &=
                dynamic_cast<CustomSliderUI*> (&component.getLookAndFeel()) == nullptr;
        }

        juce::Timer* timer = nullptr;
        int deleted = 0;
        bool timerStoppedFirst = true;
        bool lookReleasedFirst = true;
    };

    DeletionWatch watch;
    watch.timer = panel.get();
    ASSERT_TRUE (panel->isTimerRunning());

    const auto knobs = childrenOfType<juce::Slider> (*panel);

    for (auto* knob : knobs)
        knob->addComponentListener (&watch);

    panel.reset();

    EXPECT_EQ (watch.deleted, static_cast<int> (knobs.size()));
    EXPECT_TRUE (watch.timerStoppedFirst);
    EXPECT_TRUE (watch.lookReleasedFirst);
}

/** The separator of a control panel's paint: a faint line along the right edge over the middle
    half of its height (x 183, y 34 to 101 on a 184 x 136 panel). */
inline void expectSeparator (const juce::Image& image)
{
    const auto background = PanelRendering::editorBackground;
    const auto x = image.getWidth() - 1;
    const auto top = image.getHeight() / 4;
    const auto bottom = top + image.getHeight() / 2;

    EXPECT_GT (image.getPixelAt (x, top).getBrightness(), background.getBrightness());
    EXPECT_GT (image.getPixelAt (x, bottom - 1).getBrightness(), background.getBrightness());
    EXPECT_EQ (image.getPixelAt (x, top - 1), background);
    EXPECT_EQ (image.getPixelAt (x, bottom), background);
    EXPECT_EQ (image.getPixelAt (x - 1, image.getHeight() / 2), background);
}

//==============================================================================
/** A panel on a fresh processor, with the host listening and the default look-and-feel fresh.
    The test's constructor builds the panel with build(). */
template<typename Panel> struct PanelFixture : ::testing::Test
{
    static constexpr int panelWidth = 184;
    static constexpr int panelHeight = 136;

    template<typename... Arguments> void build (Arguments&... arguments)
    {
        panel = std::make_unique<Panel> (arguments...);
        panel->setSize (panelWidth, panelHeight);
        host.clear();
    }

    juce::Slider& slider (size_t index) const
    {
        return *childrenOfType<juce::Slider> (*panel).at (index);
    }

    KnobBinding knob (size_t index, juce::RangedAudioParameter& parameter)
    {
        return {*panel, slider (index), parameter, host};
    }

    FreshDefaultLookAndFeel freshLook;
    ZorvelAudioProcessor processor;
    HostRecorder host{processor};
    std::unique_ptr<Panel> panel;
};
} // namespace EditorTesting
