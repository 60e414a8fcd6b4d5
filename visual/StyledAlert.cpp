#include "visual/StyledAlert.h"

#include "visual/Fonts.h"

namespace marrowick::visual
{
int alertButtonResult (int index, int count) { return index == count - 1 ? 0 : index + 1; }

juce::String alertButtonName (int index, int count) { return count >= 2 && index == 0 ? "primary" : "dialog"; }

StyledAlert::StyledAlert (const juce::MessageBoxOptions& options)
    : juce::AlertWindow (options.getTitle(), {}, juce::MessageBoxIconType::NoIcon, options.getAssociatedComponent()),
      message (options.getMessage())
{
    setLookAndFeel (&style);
    setMessage (options.getMessage());
    const auto count = options.getNumButtons();
    for (int i = 0; i < count; ++i)
    {
        const auto text = options.getButtonText (i);
        const bool last = i == count - 1;
        addButton (text, alertButtonResult (i, count), last ? juce::KeyPress (juce::KeyPress::escapeKey) : juce::KeyPress());
        for (auto* child : getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && ! buttons.contains (button))
            {
                button->setName (alertButtonName (i, count));
                button->setTitle (text);
                buttons.add (button);
            }
    }
    // The framework sized the buttons before they had their names; sized again for the face each
    // kind is drawn in and, on the primary button, its arrow, then laid out again.
    for (auto* button : buttons)
    {
        const bool primary = button->getName() == "primary";
        const auto text = uiFont (11.5f, primary ? juce::Font::bold : juce::Font::plain).getStringWidthFloat (button->getButtonText());
        button->setSize (juce::jmax (80, juce::roundToInt (text) + 40 + (primary ? 26 : 0)), button->getHeight());
    }
    sendLookAndFeelChange();
}

StyledAlert::~StyledAlert() { setLookAndFeel (nullptr); }

juce::Component::SafePointer<StyledAlert> showStyledAlert (const juce::MessageBoxOptions& options, std::function<void (int)> callback)
{
    auto* alert = new StyledAlert (options);
    alert->enterModalState (true, juce::ModalCallbackFunction::create ([callback = std::move (callback)] (int result) {
                                if (callback)
                                    callback (result);
                            }),
                            true);
    return juce::Component::SafePointer<StyledAlert> (alert);
}
} // namespace marrowick::visual
