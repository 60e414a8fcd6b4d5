#pragma once

#include "lab/ChannelActions.h"
#include "lab/LabWorkspaceServices.h"
#include "lab/effects/FxMeterBallistics.h"
#include "lab/effects/LabEffectPlot.h"
#include "lab/effects/LabFxMeters.h"
#include "lab/effects/LabParamControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace marrowick::lab
{
// The content of one effect window: the header (icon, name, category, mode buttons, REMOVE and
// ON / BYPASSED), the plot with the meters beside it, the section tabs and the grid of parameter
// tiles of one insert. It changes nothing itself: every edit goes out through the workspace's
// channel actions, and the workspace calls showInsert or refresh after the project changed. Its
// 30 Hz timer moves the meters from the live effect node.
class LabEffectEditor final : public juce::Component, private juce::Timer
{
public:
    // The runner renders the reverb's decay picture off the message thread.
    LabEffectEditor (ChannelActions& actions, BackgroundRunner& runner);
    ~LabEffectEditor() override;

    void showInsert (const juce::String& insertId);
    void refresh();
    void showType (const juce::String& effectType);
    void layout();

    const juce::String& shownInsertId() const { return insertId; }
    const juce::String& shownType() const { return effectType; }
    int section() const { return selectedSection; }
    // Tile i of the catalogue's parameter i; nullptr for the dynamics' mode (buttons instead).
    LabParamControl* tile (size_t i) const { return i < tiles.size() ? tiles[i].get() : nullptr; }
    LabParamControl* tileFor (const juce::String& paramId) const;
    size_t tileCount() const { return tiles.size(); }
    juce::TextButton& bypassButton() { return onButton; }
    juce::TextButton& remove() { return removeButton; }
    juce::TextButton* modeButton (int i) const { return i >= 0 && i < modeButtons.size() ? modeButtons[i] : nullptr; }
    juce::TextButton* sectionTab (int i) const { return i >= 0 && i < sectionTabs.size() ? sectionTabs[i] : nullptr; }
    LabEffectPlot& effectPlot() { return plot; }
    LabFxMeters& effectMeters() { return meters; }
    const FxMeterHold& meterHold() const { return held; }

    // One meter tick at a time in seconds, for the timer and for tests.
    void meterStep (double nowSeconds);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback() override;
    const InsertSlot* shownSlot() const;

    ChannelActions& actions;
    juce::String insertId;
    juce::String effectType;
    int selectedSection = 0;
    juce::Rectangle<float> headerArea;
    std::vector<std::unique_ptr<LabParamControl>> tiles;
    juce::OwnedArray<juce::TextButton> modeButtons;
    juce::OwnedArray<juce::TextButton> sectionTabs;
    juce::TextButton onButton { "ON" };
    juce::TextButton removeButton { "REMOVE" };
    LabEffectPlot plot;
    LabFxMeters meters;
    FxMeterHold held;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabEffectEditor)
};
} // namespace marrowick::lab
