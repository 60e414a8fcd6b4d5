#pragma once

#include "lab/ChannelActions.h"
#include "lab/channel/InsertListRules.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace marrowick::lab
{
// The insert effects of one channel as rows: a click opens one, its power symbol bypasses it,
// its cross removes it at the press, a drag reorders and a right-click asks for its menu. It
// changes nothing itself: the open goes to `onOpen`, the rest through the bundle. `dark` draws it
// in the LAB's fixed dark colours (the inspector), otherwise in the theme's (Channel Settings).
class LabInsertList final : public juce::Component
{
public:
    LabInsertList (ChannelActions& actions, bool dark);

    std::function<void (const juce::String& insertId)> onOpen;
    juce::String channelId;
    juce::String selectedInsertId;

    // Re-reads the channel's chain from the project.
    void sync();
    const std::vector<inserts::InsertRow>& rows() const { return shown; }
    int dropIndex() const { return gap; }
    // Removes the insert of that row, as its cross does; a row that does not exist is ignored.
    void removeRow (int row);

    void paint (juce::Graphics&) override;
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }
    void mouseMove (const juce::MouseEvent&) override { repaint(); }
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    ChannelActions& actions;
    const bool dark;
    std::vector<inserts::InsertRow> shown;
    int pressedRow = -1;
    int gap = -1;
    bool draggingRow = false;
};
} // namespace marrowick::lab
