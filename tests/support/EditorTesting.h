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

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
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
    }

    struct Change
    {
        int index;
        float normalisedValue;
    };

    juce::AudioProcessor& processor;
    std::vector<Change> changes;
    int gestures = 0;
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
/** True if any pixel of the area differs from the editor's background. */
inline bool drawsInside (const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y) != PanelRendering::editorBackground)
                return true;

    return false;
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
} // namespace EditorTesting
