#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <vector>

namespace marrowick::lab
{
// The LAB's keyboard shortcuts as one table, and the handler that runs them through the workspace.

enum class LabCommand
{
    escape,
    selectAll,
    copy,
    cut,
    duplicate,
    exportChooser,  // the export chooser (while it is not built, the key says so)
    openProject,
    save,
    paste,
    undo,
    redo,
    togglePlay,
    seekHome,
    seekEnd,
    deleteSelection,  // only with clips selected
    toggleEditMix,
    zoomIn,
    zoomOut,
    split,
    toggleLoop,
    toggleInspector,
    toggleChannelSettings,
    loopToSelection,
    bounceSelection
};

// Which modifiers a binding accepts.
enum class KeyModifiers
{
    any,          // whatever is held
    ctrl,         // Ctrl, with or without others
    ctrlShift,    // Ctrl and Shift, with or without Alt
    plainOrShift, // none, or Shift (others may be held together with Shift)
    plain         // none at all
};

struct KeyBinding
{
    int keyCode = 0;  // letters as upper-case codes
    KeyModifiers modifiers = KeyModifiers::plain;
    LabCommand command = LabCommand::escape;
};

// The table, built once; the first binding that matches a key wins.
const std::vector<KeyBinding>& labKeyTable();
std::optional<LabCommand> commandForKey (const juce::KeyPress& key);

// What the key handler asks of the workspace.
class LabKeyActions
{
public:
    virtual ~LabKeyActions() = default;

    // The steps of Escape, in order; each answers whether it applied.
    virtual bool closeOverlay() = 0;           // the effects browser or a channel overlay
    virtual bool hideSourcePanel() = 0;        // the ADD SOUND panel
    virtual bool cancelStemRender() = 0;       // a running stem render for dragging
    virtual bool cancelTimelineGesture() = 0;  // the timeline's active drag

    // Every other command; a refusal is the command's own business.
    virtual void run (LabCommand command) = 0;
};

// Handles the key through the actions; true when the key is one of the LAB's.
bool handleKey (const juce::KeyPress& key, LabKeyActions& actions);

// The keys that the LAB's windows and components pass on to the workspace: Space, Ctrl+S, Ctrl+Y,
// Ctrl+Z, and E or I without modifiers. Others are not handled.
bool forwardedKey (const juce::KeyPress& key, LabKeyActions& actions);
} // namespace marrowick::lab
