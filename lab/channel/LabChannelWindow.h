#pragma once

#include "lab/ChannelActions.h"
#include "lab/channel/LabChannelSettings.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace marrowick::lab
{
// The Channel Settings view and the desktop window that shows it. The view lives as long as this;
// the window is made at the first opening and afterwards only hidden and shown again, keeping
// its bounds. Message thread only.
class LabChannelWindow
{
public:
    explicit LabChannelWindow (ChannelActions& actions);
    ~LabChannelWindow();

    // The workspace's screen bounds: the first window centres on them, on their display.
    std::function<juce::Rectangle<int>()> getWorkspaceBounds;
    // The keys the window passes on to the workspace; answers whether one was used.
    std::function<bool (const juce::KeyPress&)> onWindowKey;
    // The look the window takes (the workspace's); may be null.
    std::function<juce::LookAndFeel*()> getLookAndFeel;
    // The view asked to close (its Escape, the window's close button): the workspace closes it.
    std::function<void()> onCloseRequested;

    // Creates or shows the window with the view on that channel, in front with the focus.
    void open (const juce::String& channelId);
    // Hides the view and the window; both are kept.
    void close();
    bool isShowing() const;
    // The view while its window is showing, else nullptr.
    LabChannelSettings* shownSettings();
    // After every refresh of the workspace: the shown view re-reads its channel and the title.
    void sync();
    void retitle();
    // Always on top or not; changed only where it differs.
    void keepAbove (bool onTop);

    LabChannelSettings& settings() { return view; }
    juce::DocumentWindow* window() const;

private:
    class ChannelWindow;

    ChannelActions& actions;
    LabChannelSettings view;
    std::unique_ptr<ChannelWindow> shell;
    juce::Rectangle<int> hiddenBounds;  // where the window was when it was last hidden
};
} // namespace marrowick::lab
