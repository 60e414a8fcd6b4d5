/*
 * Pins the wording, button order and menu ids that the user meets while repairing a saved
 * connection. The builders are called directly with fixed paths and their results compared with
 * literal texts, so no window opens and no folder needs to exist. Menus are first turned into
 * lines of text, which makes one string comparison cover order, ids, enabled state and ticks.
 * Button and entry order matter as much as the words, because an answer comes back as a number.
 */
#include "braxel/recovery/RecoveryAlerts.h"
#include "braxel/recovery/RecoveryMenus.h"

#include "RecoveryFakes.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
// Writes one line per entry: the id, the text, then " (off)" if disabled and " *" if ticked. A
// separator becomes "---" without its id, so a disabled second entry reads "2 /opt/gone -
// ENGINE_FOLDER_MISSING (off)".
juce::String linesOf (const std::vector<MenuEntry>& menu)
{
    juce::StringArray lines;
    for (const auto& e : menu)
        lines.add (e.isSeparator() ? juce::String ("---")
                                   : juce::String (e.id) + " " + e.text + (e.enabled ? "" : " (off)") + (e.ticked ? " *" : ""));
    return lines.joinIntoString ("\n");
}

// The paths are fixed so that only the two flags can change the confirmation text. They are
// written with forward slashes and show up unchanged in the expected messages.
RepairRequest request (bool createsNew, bool discard)
{
    RepairRequest r;
    r.stateDirectory = juce::File ("/w/state");
    r.libraryRoot = juce::File ("/w/state/Library");
    r.engineFolder = juce::File ("/opt/orvex");
    r.createsNewWorkspace = createsNew;
    r.discardUnsavedChanges = discard;
    return r;
}
} // namespace

TEST (RecoveryTexts, RecoverDialogAndFixedAlerts)
{
    // The message of this view opens the dialog and is the whole body of the restart alert, so
    // both are compared with the view's own text and not with a second copy of it.
    const auto view = qvtest::brokenView();
    const auto dialog = recoverConnectionDialog (view);
    EXPECT_EQ (dialog.title, "Recover saved connection");
    EXPECT_EQ (dialog.message, view.recoveryMessage
                                   + "\n\nRetry checks your saved folders. Repair lets you locate your old folders or create a new "
                                     "folder automatically. Your existing sounds and projects stay where they are.");
    EXPECT_EQ (dialog.buttons, juce::StringArray ({ "Retry", "Repair connection", "Cancel" }));

    // The parentheses around AlertSpec { ... } are needed: the preprocessor would otherwise split
    // the macro arguments at the commas inside the braces.
    EXPECT_EQ (restartAlert (view), (AlertSpec { "Restart QUORVANE", view.recoveryMessage, { "OK" } }));
    EXPECT_EQ (unreadableConnectionAlert().buttons, juce::StringArray ({ "Diagnostics", "Cancel" }));
    EXPECT_EQ (unreadableConnectionAlert().message,
               "The saved connection is inaccessible, redirected or too large to preserve safely. Restore access or run the "
               "application from a writable local folder. No files were changed.");
    EXPECT_EQ (repairResultAlert (true, "done"), (AlertSpec { "Connection repaired - restart QUORVANE", "done", { "OK" } }));
    EXPECT_EQ (repairResultAlert (false, "no"), (AlertSpec { "Connection not changed", "no", { "OK" } }));
    EXPECT_EQ (locateResultAlert ("m"), (AlertSpec { "ORVEX location", "m", { "OK" } }));
    EXPECT_EQ (currentLibraryAlert().buttons, juce::StringArray ({ "Open Library", "Close" }));
    EXPECT_EQ (chooseFolderAlert(), (AlertSpec { "Choose a folder", "The default local folder is unavailable. Choose a writable folder instead.",
                                                 { "Choose folder", "Cancel" } }));

    // The options carry the texts in order.
    const auto options = dialog.options (nullptr);
    EXPECT_EQ (options.getTitle(), dialog.title);
    EXPECT_EQ (options.getNumButtons(), 3);
    // Button indexes count from 0, so 1 is the middle one of Retry, Repair connection and Cancel.
    EXPECT_EQ (options.getButtonText (1), "Repair connection");
}

TEST (RecoveryTexts, RepairConfirmationByKindAndUnsavedChanges)
{
    // The expected message is put together from parts: the text for the kind of repair, then the
    // paths, then the warning if unsaved changes would be lost. A changed sentence therefore needs
    // editing in one place only.
    const juce::String paths = "\n\nState: /w/state\nLocal Library: /w/state/Library\nORVEX: /opt/orvex"
                               "\n\nThe original configuration, if present, will be retained. Restart QUORVANE after successful repair.";
    const juce::String warning = "\n\nWARNING: Unsaved in-memory session changes will be discarded ONLY if this repair succeeds. "
                                 "Cancel to retain them and restore the original storage.";
    const juce::String fresh = "Create a new, empty workspace? Choose this for first use or if you want to start fresh. Your old "
                               "sounds, ORVEX Library and LAB projects stay where they are.";
    const juce::String existing = "Confirm these are your original QUORVANE folders and ORVEX installation. Your audio and "
                                  "projects will stay where they are.";
    // The four rows cover each combination of the two flags. The title follows createsNew alone,
    // while the first button names the discard whenever there is one: a new workspace with unsaved
    // changes shows "Discard unsaved & repair" and not "Create folder automatically".
    struct Case
    {
        bool createsNew, discard;
        AlertSpec expected;
    } const cases[] = {
        { false, false, { "Repair existing connection?", existing + paths, { "Verify and repair", "Cancel" } } },
        { true, false, { "Create new local workspace?", fresh + paths, { "Create folder automatically", "Cancel" } } },
        { false, true, { "Repair existing connection?", existing + paths + warning, { "Discard unsaved & repair", "Cancel" } } },
        { true, true, { "Create new local workspace?", fresh + paths + warning, { "Discard unsaved & repair", "Cancel" } } },
    };
    for (const auto& k : cases)
        EXPECT_EQ (repairConfirmation (request (k.createsNew, k.discard)), k.expected) << k.createsNew << k.discard;

    // Unlike the repair confirmations, this one has a third button, Back, placed after Cancel. The
    // chosen folder ends the message.
    EXPECT_EQ (relocationConfirmation (juce::File ("/opt/orvex2")),
               (AlertSpec { "Use this ORVEX installation?",
                            "Choose the original moved ORVEX installation. QUORVANE will verify its released files, keep your saved "
                            "state and Library paths, and retain the engine's existing shared Library. No files are moved or "
                            "deleted.\n\n/opt/orvex2",
                            { "Verify and reconnect", "Cancel", "Back" } }));
}

TEST (RecoveryTexts, RepairMenuWithAndWithoutCandidates)
{
    // The ids do not rise in menu order: 103 stands before 102. Code that handles the result has
    // to go by id and not by position.
    const juce::String fixed = "99 Locate / choose Library...\n"
                               "100 Choose existing state and Library folders...\n"
                               "101 Create folder automatically...\n"
                               "103 Choose a different new folder...\n"
                               "102 Diagnostics...";
    EXPECT_EQ (linesOf (repairMenu ({})), fixed) << "no separator without candidates";

    // Candidates get ids from 1 in the order given, below the fixed ids that begin at 99. Each
    // line joins the label and the state folder, which tells apart workspaces with similar labels,
    // and a separator follows the last one.
    auto second = qvtest::oldWorkspace();
    second.label = "Existing standalone workspace";
    second.stateDirectory = juce::File ("/home/u/Documents/Marrowick/Standalone");
    EXPECT_EQ (linesOf (repairMenu ({ qvtest::oldWorkspace(), second })),
               "1 Saved connection - /old/state\n2 Existing standalone workspace - /home/u/Documents/Marrowick/Standalone\n---\n" + fixed);
}

TEST (RecoveryTexts, EngineFolderMenuMarksMissingFolders)
{
    // The same numbers mean other things than in the repair menu: 101 opens diagnostics here but
    // creates a folder there. A result is only meaningful together with the menu that gave it.
    EXPECT_EQ (linesOf (engineFolderMenu ({})), "100 Locate installed ORVEX folder...\n101 Diagnostics...");
    // A missing folder stays in the list, disabled and marked, and keeps its number. Ids thus
    // match positions in the folder list, with 1 for its first element.
    EXPECT_EQ (linesOf (engineFolderMenu ({ { juce::File ("/opt/a"), true }, { juce::File ("/opt/gone"), false } })),
               "1 /opt/a\n2 /opt/gone - ENGINE_FOLDER_MISSING (off)\n100 Locate installed ORVEX folder...\n101 Diagnostics...");
}
