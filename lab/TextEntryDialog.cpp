#include "lab/TextEntryDialog.h"

#include "visual/StyledAlert.h"

namespace marrowick::lab
{
namespace
{
class DesktopTextEntryDialog final : public TextEntryDialog
{
public:
    void enterText (const TextEntryRequest& request, std::function<void (const juce::String&)> entered) override
    {
        auto options = juce::MessageBoxOptions().withTitle (request.title).withMessage (request.message)
                           .withButton (request.confirm).withButton (request.cancel);
        // The styled alert answers 1 for its first button and 0 for the last and Escape; Return
        // confirms as well, the field passing the key on to the window.
        auto* alert = new visual::StyledAlert (options);
        alert->addTextEditor (request.fieldName, request.text);
        if (auto* editor = alert->getTextEditor (request.fieldName))
            editor->setTitle (request.fieldName);
        if (! alert->alertButtons().isEmpty())
            alert->alertButtons().getFirst()->addShortcut (juce::KeyPress (juce::KeyPress::returnKey));
        juce::Component::SafePointer<visual::StyledAlert> safe (alert);
        const auto field = request.fieldName;
        // The callback runs before the window deletes itself, so the field is still there to read.
        alert->enterModalState (true, juce::ModalCallbackFunction::create ([safe, field, done = std::move (entered)] (int result) {
                                    if (result == 1 && safe != nullptr && done)
                                        done (safe->getTextEditorContents (field));
                                }),
                                true);
        if (auto* editor = alert->getTextEditor (request.fieldName))
        {
            editor->grabKeyboardFocus();
            editor->selectAll();
        }
    }
};
} // namespace

std::shared_ptr<TextEntryDialog> makeDesktopTextEntryDialog() { return std::make_shared<DesktopTextEntryDialog>(); }

TextEntryRequest renameRequest (const juce::String& title, const juce::String& currentName)
{
    return { title, {}, "name", currentName, "Rename", "Cancel" };
}

juce::String renamedText (const juce::String& typed)
{
    return typed.trim().substring (0, longestName);
}

TextEntryRequest panEntryRequest (const juce::String& panText)
{
    return { "Pan", "C (centre), L 1-100, R 1-100, or -100 to 100", "pan", panText, "Set", "Cancel" };
}
} // namespace marrowick::lab
