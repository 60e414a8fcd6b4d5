/*
 * Chooses the status line and the engine button's tooltip. Both are chains of early returns in
 * which the first match wins, so moving a test changes which problem the user reads. Timed texts
 * are compared with `now` on each call, and no state is kept here.
 */
#include "braxel/workbench/StatusTexts.h"

namespace marrowick
{
namespace
{
juce::String jobText (const juce::String& state)
{
    if (state == "submitting")
        return "Preparing generation...";
    if (state == "queued")
        return "Waiting to generate...";
    if (state == "cancelling")
        return "Cancelling generation...";
    // A state not named above, an empty one included, reads as generating.
    return "Generating sounds...";
}

juce::String statusText (const SessionView& view, const StatusNotices& n, WorkbenchMode mode, bool previewFailed, double now)
{
    // These four saved-state tests come first so that a running generation or a timed error cannot
    // hide them.
    if (view.unsavedChanges)
        return "Your latest changes have not been saved. Restore access to your saved folder.";
    if (view.connection.restartRequired)
        return "Restart Quorvane to finish restoring your connection.";
    if (workspaceUnavailable (view.connection))
        return "Your saved folders are unavailable. Restore access in Settings.";
    if (view.startupNotice.isNotEmpty())
        return view.startupNotice;
    const bool here = isJobSurfaceOf (view, mode);
    if (here && view.jobActive)
        return jobText (view.jobState);
    // The failure must also have arisen in the Library; those from PLAY and BRAXEL are shown by
    // tileCaption.
    if (mode == WorkbenchMode::library && n.failedSelectionMode == WorkbenchMode::library
        && view.selectFailureMessage.isNotEmpty() && view.selectFailureCounter > 0 && now < n.failedSelectionDeadline)
        return view.selectFailureMessage;
    // An error taken in PLAY at 1000 shows until 9000, and only while PLAY is open.
    if (now < n.errorDeadline && mode == n.errorMode && n.errorText.isNotEmpty())
        return n.errorText;
    if (here && view.resultsRecoveryPending)
        return "Checking earlier sounds...";
    if (mode == WorkbenchMode::library && previewFailed)
        return "Could not play this recording. Choose another sound or check the file.";
    if (mode == n.exportMode && now < n.exportDeadline)
        return "Audio exported.";
    return {};
}
} // namespace

StatusLine statusLine (const SessionView& view, const StatusNotices& notices, WorkbenchMode mode, bool previewFailed, double now)
{
    StatusLine line;
    line.text = statusText (view, notices, mode, previewFailed, now);
    // The same four conditions as the first four tests in statusText, so a warning comes with one
    // of their texts. Keep the two in step: LAB hides a line that is not a warning.
    line.warning = view.unsavedChanges || workspaceUnavailable (view.connection) || view.connection.restartRequired
                   || view.startupNotice.isNotEmpty();
    return line;
}

bool statusLabelVisible (const StatusLine& line, WorkbenchMode mode)
{
    return line.text.isNotEmpty() && (mode != WorkbenchMode::lab || line.warning);
}

juce::String engineStatusText (const SessionView& view)
{
    if (workspaceUnavailable (view.connection))
        return "Original saved folders unavailable. Check setup to restore access.";
    // Tested before the failure codes, so a code still set does not hide a ready engine.
    if (view.ready)
        return "Sound engine ready.";
    if (view.verifying || view.connecting)
        return "Getting ready to generate...";
    if (view.failureCode == "GPU_OUT_OF_MEMORY")
        return "Not enough memory to generate. Close heavy applications and reconnect.";
    if (view.failureCode == "ENGINE_FILES_MISSING")
        return "Audio engine files are missing. Repair the engine installation.";
    // The literal holds non-ASCII UTF-8 bytes, which juce::String must be told about through
    // CharPointer_UTF8.
    if (view.failureCode == "ORVEX_BUSY")
        return juce::String (juce::CharPointer_UTF8 ("Couldn\xe2\x80\x99t verify the running sound engine. Open Engine setup to reconnect."));
    // Catches the remaining codes, so a code with its own sentence has to be tested above.
    if (view.failureCode.isNotEmpty())
        return "Generation unavailable. Check the audio engine setup.";
    if (view.connected)
        return "Getting ready to generate...";
    return "Sound engine not ready. Check setup or reconnect.";
}
} // namespace marrowick
