/*
 * Brings the saved engine connection back to a working state through a chain of gates, each of
 * which returns its own exit code and message at once. The application folder is settled first,
 * then the registered engine and its shared Library, then the workspace. The connection repair is
 * called only when all of them have passed, and its result counts only after the runtime file has
 * been read again.
 */
#include "repair/RepairModes.h"

#include "engine/EngineFileChecks.h"
#include "engine/EngineVerification.h"
#include "platform/FolderRules.h"
#include "platform/PathAttributes.h"
#include "platform/PathRules.h"
#include "engine/ConnectionRepair.h"
#include "repair/ToolMessages.h"

namespace marrowick::repair_tool
{
namespace
{
using platform::foldersOverlap;
using platform::pathsEqual;
using platform::probeWritable;

bool identifiesAndTakesFiles (const juce::File& folder)
{
    // The write probe runs only on a folder that has been identified.
    return platform::identifyFolder (folder, false).wasOk() && probeWritable (folder).wasOk();
}

// Nothing stands at the path that could be its folder: nothing at all, or a link that leads nowhere
// (which ensureFolder then cannot turn into a folder, so the failure is that it cannot be created).
bool absent (const juce::File& folder)
{
    // A link whose target resolves counts as present, so the callers go on to test it instead of
    // creating a folder there.
    const auto found = platform::readAttributes (folder);
    return found.missing || (found.isReparsePoint && platform::finalPath (folder) == juce::File());
}

struct Workspace
{
    juce::File state, library;
};
} // namespace

ToolResult runRepairMode (const ToolRun& run, bool newWorkspace)
{
    const auto& saved = run.saved;
    // A connection that already works ends the run here, even in the "new" mode, so no second
    // workspace is started beside a good one.
    if (saved.usable && pathsEqual (saved.launcherPath, run.registeredLauncher)
        && probeWritable (saved.stateDirectory).wasOk() && probeWritable (saved.libraryRoot).wasOk())
        return ToolResult::silent (exit_code::success);

    if (absent (run.applicationFolder) && platform::ensureFolder (run.applicationFolder).failed())
        return ToolResult::error (exit_code::failed, message::applicationNotCreated);
    if (! identifiesAndTakesFiles (run.applicationFolder))
        return ToolResult::error (exit_code::failed, message::applicationNotWritable);
    // A different saved engine blocks the repair only while its launcher is still available; once
    // that is gone, the registered engine may take its place.
    if (saved.valid && ! pathsEqual (saved.launcherPath, run.registeredLauncher) && saved.launcherAvailable)
        return ToolResult::error (exit_code::engine, message::savedEngineDiffers);

    const auto check = verifyEngineFolder (engineFolderFromLauncher (run.registeredLauncher), {}, true);
    // The text picks the code: a message containing "shared Library" exits with 52, any other with
    // 51, as does a missing launcher with an empty message.
    if (check.launcherFile == juce::File() || check.message.isNotEmpty())
        return ToolResult::error (check.message.contains (message::sharedLibraryMarker) ? exit_code::sharedLibrary : exit_code::engine,
                                  check.message);
    // The folder was derived from the registered launcher, so the launcher found in it must lead
    // back to the same path.
    if (! pathsEqual (check.launcherFile, run.registeredLauncher))
        return ToolResult::error (exit_code::engine, message::engineChanged);
    // Has to stay ahead of the workspace steps, because its message promises that no workspace was
    // changed.
    if (probeWritable (check.sharedLibraryRoot).failed())
        return ToolResult::error (exit_code::sharedLibrary, message::sharedNotWritable);

    const auto overlapsEngine = [&] (const juce::File& folder)
    { return foldersOverlap (folder, check.selectedFolder) || foldersOverlap (folder, check.sharedLibraryRoot); };
    Workspace workspace;
    if (newWorkspace)
    {
        if (! identifiesAndTakesFiles (run.localStorage))
            return ToolResult::error (exit_code::failed, message::storageNotWritable);
        const auto parent = run.localStorage.getChildFile (workspaceParentName);
        if (absent (parent) && platform::ensureFolder (parent).failed())
            return ToolResult::error (exit_code::failed, message::parentNotCreated);
        if (! identifiesAndTakesFiles (parent))
            return ToolResult::error (exit_code::failed, message::parentNotWritable);
        // Only the path is formed here; the random identifier gives each run a name of its own.
        workspace.state = parent.getChildFile (workspacePrefix + juce::Uuid().toString());
        workspace.library = workspace.state.getChildFile (libraryFolderName);
        // Testing the state folder is enough, since the Library lies inside it.
        if (overlapsEngine (workspace.state))
            return ToolResult::error (exit_code::sharedLibrary, message::fallbackOverlaps);
    }
    else
    {
        // The common start leaves these two arguments unchecked, and juce::File expects an
        // absolute path.
        if (! platform::isAbsolutePathText (run.arguments[3]) || ! platform::isAbsolutePathText (run.arguments[4]))
            return ToolResult::silent (exit_code::failed);
        workspace = { juce::File (run.arguments[3]), juce::File (run.arguments[4]) };
        // Here the two paths are independent, so each is tested, and before either is probed for
        // writing.
        if (overlapsEngine (workspace.state) || overlapsEngine (workspace.library))
            return ToolResult::error (exit_code::sharedLibrary, message::chooseStandalone);
        if (probeWritable (workspace.state).failed() || probeWritable (workspace.library).failed())
            return ToolResult::error (exit_code::failed, message::workspaceUnavailable);
    }

    RepairRequest request;
    request.stateDirectory = workspace.state;
    request.libraryRoot = workspace.library;
    request.createsNewWorkspace = newWorkspace;
    // This token was taken before the checks above, so it stands for the file as the run first
    // found it.
    request.expectedFingerprint = run.connectionToken;
    request.engineFolder = check.selectedFolder;
    const auto outcome = repairRuntimeConnection (run.runtimeFile, request, check);
    if (! outcome.succeeded)
        return ToolResult::error (exit_code::failed, outcome.message);

    // run.saved still holds the state from the start, so the file is read afresh and must name
    // exactly the folders chosen above.
    const auto written = readSavedConnection (run.runtimeFile);
    if (! written.usable || ! pathsEqual (written.stateDirectory, workspace.state)
        || ! pathsEqual (written.libraryRoot, workspace.library))
        return ToolResult::error (exit_code::failed, message::finalVerificationFailed);
    return ToolResult::output (exit_code::success, message::repaired);
}
} // namespace marrowick::repair_tool
