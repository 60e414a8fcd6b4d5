#pragma once

#include "braxel/workbench/StatusNotices.h"

namespace marrowick
{
// The caption under the result tiles in PLAY and BRAXEL (empty elsewhere): the preview's failure,
// a current failed selection, the selected sound being unavailable, or the session's message for
// this mode's surface while it lasts.
juce::String tileCaption (const SessionView& view, const StatusNotices& notices, WorkbenchMode mode, bool previewFailed,
                          const juce::String& selectedId, double nowMs);
} // namespace marrowick
