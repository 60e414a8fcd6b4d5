#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace marrowick::lab
{
// A modal window that asks for one line of text: the rename and pan dialogs. The LAB asks through
// this, so tests answer it themselves; the desktop form is the program's styled alert with a field.
struct TextEntryRequest
{
    juce::String title;
    juce::String message;      // none for the rename dialog
    juce::String fieldName;    // the text field's name ("name", "pan")
    juce::String text;         // what the field holds at first
    juce::String confirm;      // result 1, Return
    juce::String cancel;       // result 0, Escape
};

class TextEntryDialog
{
public:
    virtual ~TextEntryDialog() = default;
    // Shows the window and returns at once; `entered` runs later on the message thread with the
    // field's text when the confirm button (or Return) closed it, and not at all otherwise.
    virtual void enterText (const TextEntryRequest& request, std::function<void (const juce::String&)> entered) = 0;
};

// The styled alert without icon, deleting itself when dismissed.
std::shared_ptr<TextEntryDialog> makeDesktopTextEntryDialog();

// The rename dialog: the given title, no message, the field "name", "Rename" and "Cancel".
TextEntryRequest renameRequest (const juce::String& title, const juce::String& currentName);
// What a rename keeps of the typed text: trimmed at both ends, its first 160 characters; empty
// (nothing to rename) for a text of blanks.
juce::String renamedText (const juce::String& typed);
constexpr int longestName = 160;

// The pan entry: "Pan", how to type it, the field "pan" with the pan's text, "Set" and "Cancel".
TextEntryRequest panEntryRequest (const juce::String& panText);
} // namespace marrowick::lab
