#pragma once

#include "braxel/workbench/AdvancedRules.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace marrowick
{
// The card over the workspace that edits the options the recipe bar does not hold: character
// strength, a locked seed, pitch correction and seam repair. It works on a copy of the options
// and hands the edited copy to onApply; closing it discards the edits.
class AdvancedPanel : public juce::Component
{
public:
    AdvancedPanel();

    std::function<void (GenerationOptions)> onApply;
    std::function<void()> onClose;

    void showFor (const GenerationOptions& options, bool customProfileAvailable);
    GenerationOptions collectOptions() const;
    void validate();

    const juce::String& message() const { return validationMessage; }
    juce::Rectangle<int> cardBounds() const { return card; }

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;

    juce::Slider strengthSlider;
    juce::TextEditor seedField;
    juce::ToggleButton lockToggle { "Lock" }, seamRepairToggle { "Seam repair" }, pitchCorrectionToggle { "Pitch correction" };
    juce::TextButton applyButton { "APPLY" }, cancelButton { "CANCEL" }, closeButton { "x" };

private:
    AdvancedEdits edits() const;

    GenerationOptions base;
    bool customProfileAvailable = false;
    juce::Rectangle<int> card;
    juce::String validationMessage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdvancedPanel)
};
} // namespace marrowick
