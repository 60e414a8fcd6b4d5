#pragma once

#include "lab/ClipAiRules.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace marrowick::lab
{
// The small form, shown in a call-out by a clip, that asks the engine for a variation of the clip,
// a regenerated region inside it or a continuation after it. It hands the settings to `onRequest`
// and sends nothing itself.
class LabClipAiPanel final : public juce::Component
{
public:
    LabClipAiPanel (const juce::String& trackName, double clipSeconds, const LabClipAi& settings, int beatsPerBar);

    // True when the request was accepted; the call-out that holds the panel then closes.
    std::function<bool (const LabClipAi&)> onRequest;

    void setMusicAvailable (bool available) { modelBox.setItemEnabled (2, available); }
    void setMode (const juce::String& mode);
    // The settings as the controls hold them.
    LabClipAi collect() const;
    // GENERATE or Return: runs when the prompt is valid, else the prompt takes the focus.
    void submit();
    const ClipAiRanges& ranges() const { return sliderRanges; }
    const juce::String& heading() const { return title; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override;

    // The controls, for the page's tests.
    std::vector<std::unique_ptr<juce::TextButton>> modeButtons;
    juce::Slider amountSlider, regionFrom, regionTo, continueSlider;
    juce::Label countLabel;
    juce::TextEditor promptEditor, tempoEditor;
    juce::ComboBox countBox, modelBox;
    juce::ToggleButton replaceToggle { "Replace the clip with the first result" };
    juce::TextButton generateButton { "GENERATE" };

private:
    void updateRanges();
    void checkPrompt();
    void takeTempo();
    void syncMode();

    double clipSec;
    LabClipAi settings;
    int beatsPerBar;
    juce::String title;
    ClipAiRanges sliderRanges;
};
} // namespace marrowick::lab
