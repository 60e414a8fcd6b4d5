#pragma once

#include "visual/Style.h"

#include <functional>

namespace marrowick::visual
{
// The result of button `index` (from 0) of an alert with `count` buttons: index + 1, except the last
// button, which gives 0, as Escape does.
int alertButtonResult (int index, int count);

// The component name a button is drawn by: the first of two or more is "primary", all others "dialog".
juce::String alertButtonName (int index, int count);

// A message box in the program's style: the framework's alert window with its own Style for its
// whole life, no icon, buttons by the rules above and Escape giving 0.
class StyledAlert : public juce::AlertWindow
{
public:
    explicit StyledAlert (const juce::MessageBoxOptions& options);
    ~StyledAlert() override;

    // The alert's buttons in the order of the options.
    const juce::Array<juce::TextButton*>& alertButtons() const { return buttons; }
    // The message as the options gave it (the window shows its first 2048 characters).
    const juce::String& messageText() const { return message; }

private:
    Style style;
    juce::Array<juce::TextButton*> buttons;
    juce::String message;
};

// Shows the alert modally and returns at once; the alert deletes itself when dismissed and the
// callback, if any, then receives the result on the message thread.
juce::Component::SafePointer<StyledAlert> showStyledAlert (const juce::MessageBoxOptions& options,
                                                           std::function<void (int)> callback);
} // namespace marrowick::visual
