#pragma once

#include "braxel/workbench/StatusNotices.h"

namespace marrowick
{
struct StatusLine
{
    juce::String text;
    // Drawn in the error colour: the saved state or the connection needs the user.
    bool warning = false;

    bool operator== (const StatusLine&) const = default;
};

// The line at the bottom of the workspace: the first that applies of the saved state's problems,
// the running generation of this mode, a failed Library selection, the error of this mode, the
// results recovery, a Library playback failure and a finished export. `previewFailed`: the
// preview reports an error.
StatusLine statusLine (const SessionView& view,
                       const StatusNotices& notices,
                       WorkbenchMode mode,
                       bool previewFailed,
                       double nowMs);

// The status label shows a non-empty line; in LAB only a warning.
bool statusLabelVisible (const StatusLine& line, WorkbenchMode mode);

// The engine button's tooltip.
juce::String engineStatusText (const SessionView& view);
} // namespace marrowick
