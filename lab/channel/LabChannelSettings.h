#pragma once

#include "lab/ChannelActions.h"
#include "lab/channel/ChannelSettingsRules.h"
#include "lab/channel/LabEqEditor.h"
#include "lab/channel/LabInsertList.h"
#include "lab/mixer/LabFader.h"
#include "lab/mixer/LabPanKnob.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace marrowick::lab
{
// The content of the Channel Settings window: one channel (a track or "MASTER") with its insert
// effects on the left, its channel EQ in the middle and its output (meter, gain fader, pan) on
// the right, under a header that steps through the channels. It changes nothing itself: every
// edit goes through the bundle, and the workspace calls `sync` after each committed one.
class LabChannelSettings final : public juce::Component, private juce::Timer
{
public:
    explicit LabChannelSettings (ChannelActions& actions);

    std::function<void()> onClose;
    std::function<void()> onChannelChanged;

    // Nothing when it already shows that channel; a track also becomes the selected track.
    void showChannel (const juce::String& channelId);
    // Through the tracks, then MASTER, wrapping both ways.
    void stepChannel (int delta);
    // Re-reads the channel from the project (a channel that is gone falls back to the first track).
    void sync();
    const juce::String& channel() const { return channelId; }

    // The 30 Hz meter repaint while the view is shown.
    void startMeters() { startTimerHz (30); }
    bool metersRunning() const { return isTimerRunning(); }

    juce::TextButton& previousButton() { return previous; }
    juce::TextButton& nextButton() { return next; }
    juce::TextButton& plusButton() { return plus; }
    juce::TextButton& addEffectButton() { return addEffect; }
    juce::ComboBox& channelBox() { return box; }
    LabInsertList& insertList() { return inserts; }
    LabEqEditor& eqEditor() { return eq; }
    LabFader& fader() { return gain; }
    LabPanKnob& panKnob() { return pan; }
    const settings::Layout& layout() const { return placed; }

    void paint (juce::Graphics&) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress&) override;
    void visibilityChanged() override;

private:
    void timerCallback() override;
    bool isMaster() const { return channelId == masterChannelId; }
    const Track* track() const;
    juce::Colour channelColour() const;

    ChannelActions& actions;
    juce::String channelId;
    juce::StringArray channelTexts;
    juce::TextButton previous, next, plus, addEffect;
    juce::ComboBox box;
    LabInsertList inserts;
    LabEqEditor eq;
    LabFader gain;
    LabPanKnob pan;
    settings::Layout placed;
};
} // namespace marrowick::lab
