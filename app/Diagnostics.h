#pragma once

#include "session/SessionView.h"

namespace marrowick
{
// The engine's stage as the Diagnostics report names it: verifying, connecting, ready, failed,
// model-loading or offline, the first that applies.
juce::String engineConnectionStage (const SessionView& view);

// The report's lines about the session, each ended by "\n".
juce::String sessionDiagnosticsLines (const SessionView& view);

// The whole report: the connection report (local paths only when asked; what MW_LAUNCHER_PATH and
// MW_CLIENT_STATE_DIR override reported as theirs) and the session lines. Reads files: never on
// the message thread.
juce::String diagnosticsReport (bool showLocalPaths, const SessionView& view, const juce::String& buildRevision);
} // namespace marrowick
