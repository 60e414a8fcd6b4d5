/*
 * Turns a session view into the text of the Diagnostics report. The connection part comes from
 * connectionDiagnosticsReport, which gets some of the view's flags and two environment values; the
 * session lines follow it, with the stage chosen by engineConnectionStage.
 */
#include "app/Diagnostics.h"

#include "engine/ConnectionDiagnostics.h"
#include "platform/Environment.h"

namespace marrowick
{
namespace
{
juce::String yesNo (bool value) { return value ? "yes" : "no"; }
} // namespace

juce::String engineConnectionStage (const SessionView& view)
{
    // Running work wins over a result: while verifying, a failure code still in the view does not
    // become the stage. The order also separates the last cases: connected but not ready gives
    // failed with a failure code and model-loading without one.
    if (view.verifying)
        return "verifying";
    if (view.connecting)
        return "connecting";
    if (view.ready)
        return "ready";
    if (view.failureCode.isNotEmpty())
        return "failed";
    if (view.connected)
        return "model-loading";
    return "offline";
}

juce::String sessionDiagnosticsLines (const SessionView& view)
{
    juce::String lines;
    lines << "Engine verification running: " << yesNo (view.verifying) << "\n";
    lines << "Engine connection stage: " << engineConnectionStage (view) << "\n";
    lines << "Engine failure code: " << (view.failureCode.isEmpty() ? juce::String ("none") : view.failureCode) << "\n";
    lines << "Job active: " << yesNo (view.jobActive) << "\n";
    lines << "Unsaved session: " << yesNo (view.unsavedChanges) << "\n";
    lines << "Restart required: " << yesNo (view.connection.restartRequired) << "\n";
    return lines;
}

juce::String diagnosticsReport (bool showLocalPaths, const SessionView& view, const juce::String& buildRevision)
{
    // The run command names the engine and the state folder through these, as the session reads them.
    const ConnectionOverrides overrides { platform::environmentValue ("MW_LAUNCHER_PATH"), platform::environmentValue ("MW_CLIENT_STATE_DIR") };
    return connectionDiagnosticsReport (showLocalPaths, view.connection.engineVerified, view.connected, view.ready, buildRevision, overrides)
           + sessionDiagnosticsLines (view);
}
} // namespace marrowick
