/*
 * Puts a hosted plug-in's editor in a titled desktop window sized to the editor. The editor is
 * dropped before the window itself goes, and pumpMessages drives the message loop so that the view
 * can open and paint.
 */
#include "EditorWindow.h"

EditorWindow::EditorWindow (juce::AudioPluginInstance& instance)
    : editor (instance.createEditorIfNeeded())
{
    setOpaque (true);

    if (editor != nullptr)
    {
        addAndMakeVisible (*editor);
        setSize (editor->getWidth(), editor->getHeight());
    }

    addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    setVisible (true);
}

EditorWindow::~EditorWindow()
{
    // The editor tells its processor that it is going before the window's peer disappears.
    editor.reset();
}

unsigned long EditorWindow::getNativeWindow() const
{
    auto* peer = getPeer();
    // Zero stands for no native window when the component has no peer.
    return peer != nullptr ? reinterpret_cast<unsigned long> (peer->getNativeHandle()) : 0;
}

void EditorWindow::pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

void EditorWindow::resized()
{
    if (editor != nullptr)
        editor->setBounds (getLocalBounds());
}
