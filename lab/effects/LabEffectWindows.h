#pragma once

#include "lab/ChannelActions.h"
#include "lab/LabWorkspaceServices.h"
#include "lab/effects/LabEffectEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace marrowick::lab
{
// The workspace's effect windows: one desktop window per open insert, each holding a fresh
// effect editor. They follow the project after every change (a window whose insert vanished
// closes, without remembering its bounds), open cascaded, and come back where the last window of
// the same effect type was closed. Message thread only.
class LabEffectWindows
{
public:
    LabEffectWindows (ChannelActions& actions, BackgroundRunner& runner);
    ~LabEffectWindows();

    // The screen rectangle new windows centre on (the workspace, or the Channel Settings).
    std::function<juce::Rectangle<int>()> getAnchor;
    // The keys a window passes on to the workspace; answers whether one was used.
    std::function<bool (const juce::KeyPress&)> onWindowKey;
    // The look the windows take (the workspace's); may be null.
    std::function<juce::LookAndFeel*()> getLookAndFeel;

    // Opens the insert's window, or brings it to the front; nothing for an unknown insert.
    void open (const juce::String& insertId);
    // Closes it, remembering its bounds for its type while the insert exists; false when none was open.
    bool close (const juce::String& insertId);
    // After every change of the project: re-targets, re-titles, refreshes, closes vanished ones.
    void sync();
    // A live parameter step: each open editor re-reads its values.
    void refreshEditors();
    void closeAll();
    // Every window always on top, or none; a flag is changed only where it differs.
    void keepAbove (bool onTop);

    size_t openCount() const { return windows.size(); }
    juce::DocumentWindow* window (const juce::String& insertId) const;
    LabEffectEditor* editor (const juce::String& insertId) const;
    std::optional<juce::Rectangle<int>> rememberedBounds (const juce::String& effectType) const;
    // Ids of the open windows in the map's order.
    juce::StringArray openIds() const;

private:
    class EffectWindow;
    void retitle (const juce::String& insertId);
    void dispose (std::unique_ptr<EffectWindow> w);

    ChannelActions& actions;
    BackgroundRunner& runner;
    std::map<juce::String, std::unique_ptr<EffectWindow>> windows;
    std::map<juce::String, juce::Rectangle<int>> remembered;
    std::vector<std::unique_ptr<EffectWindow>> closing;  // hidden, deleted by a posted message
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};
} // namespace marrowick::lab
