/*
 * Turns session facts and repair requests into alert values, with no dialog shown and no state
 * kept. The flows pass each value to their alert service, and options() converts one for JUCE when
 * it is to be shown. Button order is part of the contract, because the flows act on the number of
 * the button and not on its text.
 */
#include "braxel/recovery/RecoveryAlerts.h"

namespace marrowick
{
namespace
{
// Shared builder, which keeps the member order of AlertSpec in one place.
AlertSpec alert (const juce::String& title, const juce::String& message, juce::StringArray buttons)
{
    return { title, message, std::move (buttons) };
}
} // namespace

juce::MessageBoxOptions AlertSpec::options (juce::Component* owner) const
{
    auto o = juce::MessageBoxOptions().withTitle (title).withMessage (message).withAssociatedComponent (owner);
    // withButton returns a changed copy, so the result has to be assigned back. Adding the texts
    // in list order keeps the answer numbers right.
    for (const auto& b : buttons)
        o = o.withButton (b);
    return o;
}

AlertSpec restartAlert (const SessionView& view) { return alert ("Restart QUORVANE", view.recoveryMessage, { "OK" }); }

// The session's own explanation comes first and the fixed help text follows. Swapping Retry and
// Repair connection would swap the actions in showConnectionRecovery.
AlertSpec recoverConnectionDialog (const SessionView& view)
{
    return alert ("Recover saved connection",
                  view.recoveryMessage
                      + "\n\nRetry checks your saved folders. Repair lets you locate your old folders or create a new folder "
                        "automatically. Your existing sounds and projects stay where they are.",
                  { "Retry", "Repair connection", "Cancel" });
}

AlertSpec unreadableConnectionAlert()
{
    return alert ("Connection cannot be read safely",
                  "The saved connection is inaccessible, redirected or too large to preserve safely. Restore access or run "
                  "the application from a writable local folder. No files were changed.",
                  { "Diagnostics", "Cancel" });
}

// `succeeded` selects only the title; the message is shown as the session wrote it.
AlertSpec repairResultAlert (bool succeeded, const juce::String& message)
{
    return alert (succeeded ? "Connection repaired - restart QUORVANE" : "Connection not changed", message, { "OK" });
}

AlertSpec locateResultAlert (const juce::String& message) { return alert ("ORVEX location", message, { "OK" }); }

AlertSpec currentLibraryAlert()
{
    return alert ("Current Library",
                  "Your current Library is available. To protect existing sounds, another Library cannot replace it while "
                  "the connection is healthy.",
                  { "Open Library", "Close" });
}

AlertSpec chooseFolderAlert()
{
    return alert ("Choose a folder", "The default local folder is unavailable. Choose a writable folder instead.",
                  { "Choose folder", "Cancel" });
}

// Builds the text in layers: the question for a new or an existing workspace, the three folders
// concerned, the restart note and, if needed, the warning about unsaved changes. It must be given
// the finished request, because the flag behind the warning is set late, in confirmRepair.
AlertSpec repairConfirmation (const RepairRequest& r)
{
    juce::String m = r.createsNewWorkspace
                         ? "Create a new, empty workspace? Choose this for first use or if you want to start fresh. Your old "
                           "sounds, ORVEX Library and LAB projects stay where they are."
                         : "Confirm these are your original QUORVANE folders and ORVEX installation. Your audio and projects "
                           "will stay where they are.";
    m << "\n\nState: " << r.stateDirectory.getFullPathName();
    m << "\nLocal Library: " << r.libraryRoot.getFullPathName();
    m << "\nORVEX: " << r.engineFolder.getFullPathName();
    m << "\n\nThe original configuration, if present, will be retained. Restart QUORVANE after successful repair.";
    if (r.discardUnsavedChanges)
        m << "\n\nWARNING: Unsaved in-memory session changes will be discarded ONLY if this repair succeeds. Cancel to "
             "retain them and restore the original storage.";
    // The discard case is tested first, so losing changes is named on the button itself. A new
    // workspace with unsaved changes gets "Discard unsaved & repair", while its title still reads
    // "Create new local workspace?".
    const juce::String confirm = r.discardUnsavedChanges ? "Discard unsaved & repair"
                                 : r.createsNewWorkspace ? "Create folder automatically"
                                                         : "Verify and repair";
    return alert (r.createsNewWorkspace ? "Create new local workspace?" : "Repair existing connection?", m, { confirm, "Cancel" });
}

// Has three buttons, so Cancel answers 2 and not 0; a caller should test for 1 to confirm instead
// of testing for anything but 0.
AlertSpec relocationConfirmation (const juce::File& folder)
{
    return alert ("Use this ORVEX installation?",
                  "Choose the original moved ORVEX installation. QUORVANE will verify its released files, keep your saved "
                  "state and Library paths, and retain the engine's existing shared Library. No files are moved or deleted.\n\n"
                      + folder.getFullPathName(),
                  { "Verify and reconnect", "Cancel", "Back" });
}
} // namespace marrowick
