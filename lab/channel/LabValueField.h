#pragma once

#include "lab/channel/ValueDragGesture.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

namespace marrowick::lab
{
// A small numeric field: drag vertically to change it, double-click to type. It knows no units:
// the owner formats, maps the drag, parses the typed text and receives the changes.
class LabValueField final : public juce::Component, public juce::SettableTooltipClient
{
public:
    LabValueField();
    ~LabValueField() override;

    std::function<juce::String (double value)> formatValue;
    std::function<double (double startValue, float deltaY, bool fine)> dragValue;
    std::function<std::optional<double> (const juce::String& text)> parseText;
    std::function<void (double value, bool final)> onChange;

    // Set by the owner when the model changes (not while dragging).
    double value = 0.0;

    bool isDragging() const { return gesture.dragging; }
    juce::TextEditor* textEditor() const { return editor.get(); }
    juce::String shownText() const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;

private:
    void closeEditorLater();

    ValueDragGesture gesture;
    std::unique_ptr<juce::TextEditor> editor;
    // Each editor's number: a close posted for an editor that was replaced leaves the new one open.
    int editorGeneration = 0;
};
} // namespace marrowick::lab
