#pragma once

#include "lab/ChannelActions.h"
#include "lab/WorkspacePanels.h"
#include "lab/channel/ProcessShelfLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick::lab
{
// The PROCESS tab: the selected clip's track's insert effects as cards in signal order, then its
// CHANNEL EQ card. A card opens its effect, its cross removes it, a right-click asks for its menu;
// the EQ card and CHANNEL SETTINGS open the track's Channel Settings. Acts only through the bundle.
class LabProcessShelf final : public LabPanel
{
public:
    explicit LabProcessShelf (ChannelActions& actions);

    // Shows a track (empty or unknown: the hint only).
    void sync (const juce::String& trackId);
    // The workspace's refresh: the track of the primary selected clip.
    void syncFromProject (const Project& project) override;

    const juce::String& trackId() const { return shownTrack; }
    const shelf::ShelfLayout& layout() const { return placed; }
    juce::TextButton& addEffectButton() { return addEffect; }
    juce::TextButton& settingsButton() { return settings; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    const Track* track() const;

    ChannelActions& actions;
    juce::String shownTrack;
    shelf::ShelfLayout placed;
    int hover = shelf::noCard;
    juce::TextButton addEffect { "+ ADD EFFECT" }, settings { "CHANNEL SETTINGS" };
};
} // namespace marrowick::lab
