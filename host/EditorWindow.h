#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** A host's window around a hosted plug-in's editor: opening one opens the plug-in's view,
    destroying it closes the view again, as a host does when the user closes the window. */
class EditorWindow : public juce::Component
{
public:
    explicit EditorWindow (juce::AudioPluginInstance& instance);
    ~EditorWindow() override;

    /** The hosted editor, or nothing when the plug-in offers none. */
    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

    /** The native window that the host gives the plug-in's view. */
    unsigned long getNativeWindow() const;

    /** Runs the message loop for a while, so that the plug-in's view can open, paint and
        answer; the plug-in's own timers and events arrive through it too. */
    static void pumpMessages (int milliseconds);

    //==============================================================================
    void resized() override;

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorWindow)
};
