#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace marrowick
{
// The composers' prompt field: several wrapped lines while it has the focus, a one-line summary
// drawn over it when it has not.
class PromptEditor : public juce::TextEditor
{
public:
    std::function<void (bool hasFocus)> onFocusChanged;

    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    void paintOverChildren (juce::Graphics&) override;
};

// The one line the unfocused prompt shows: line breaks become blanks.
juce::String promptSummary (const juce::String& text);

// The Library's search field, with a magnifier at its left.
class SearchEditor : public juce::TextEditor
{
public:
    void paintOverChildren (juce::Graphics&) override;
};
} // namespace marrowick
