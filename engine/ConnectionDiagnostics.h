#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// What the environment sets in place of the saved connection (the run command sets both): the
// engine launcher (MW_LAUNCHER_PATH) and the client state folder (MW_CLIENT_STATE_DIR); empty
// when unset. With either set the session never repairs the saved connection.
struct ConnectionOverrides
{
    juce::String launcherPath;
    juce::String stateFolder;

    bool any() const { return launcherPath.isNotEmpty() || stateFolder.isNotEmpty(); }
};

// The connection part of the Diagnostics dialog: one line per fact, each ended by "\n". The safe
// form (includePaths false) holds no path at all; the private form adds every path it examined.
// It only reads. The three engine flags and the build identifier come from the dialog. What the
// environment overrides is reported as the environment's, in place of the saved connection's
// values it replaces, and the action line says why no repair is offered.
juce::String connectionDiagnosticsReport (bool includePaths, bool engineVerified, bool engineConnected, bool engineReady,
                                          const juce::String& buildId, const ConnectionOverrides& overrides = {});
} // namespace marrowick
