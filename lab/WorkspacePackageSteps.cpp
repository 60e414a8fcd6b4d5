/*
 * Keeps the link between a workspace and its package folder on disk, with lab-state.json in the
 * LAB root holding the path of the last project. Saving goes through ensureProjectFolder, which
 * creates a folder when none is set and records it through rememberLastProject and writeLabState.
 * At start, restoreLastProject reads that record back and chooses between reopening the project
 * and starting an untitled one. Failures to create or record a folder reach the user through the
 * workspace's status line.
 */
#include "lab/WorkspacePackageSteps.h"

#include "audio/AuthoringStage.h"

#include "core/AtomicWrite.h"
#include "core/FileHelpers.h"
#include "core/JsonText.h"
#include "model/LabRoot.h"
#include "model/ProjectPackage.h"
#include "lab/RecoveryPrompt.h"
#include "core/Utf8Text.h"
#include "platform/DurableFiles.h"
#include "platform/PathRules.h"

namespace marrowick::lab
{
namespace
{
constexpr juce::int64 maximumStateBytes = 1024 * 1024;

// Writes the text beside the target and moves it over it in one step.
bool replaceWithText (const juce::File& target, const juce::String& text)
{
    // The named copy keeps the UTF-8 bytes alive while the call below reads them through a raw
    // pointer.
    const auto bytes = text.toStdString();
    return replaceWithBytes (target, bytes.data(), bytes.size());
}

// A read, decoding or parse failure gives a void var, so the caller can't tell a missing file from
// a damaged one.
juce::var readLabState (const juce::File& root)
{
    juce::MemoryBlock bytes;
    juce::String text;
    // Bytes that are not text (a NUL, a stray byte) make the whole file unreadable, not a shorter one.
    if (! platform::readWholeFile (root.getChildFile ("lab-state.json"), bytes, maximumStateBytes)
        || ! decodeUtf8Text (bytes.getData(), bytes.getSize(), text))
        return {};
    auto state = parseJsonText (text);
    return state.wasOk() ? std::move (state).value() : juce::var();
}
} // namespace

bool ensureProjectFolder (LabWorkspaceServices& workspace)
{
    if (workspace.packageFolder() != juce::File())
        return true;
    const auto root = labRoot();
    if (root == juce::File())
    {
        workspace.setStatus ("The saved project folder is invalid. Check the folder location.", StatusKind::error);
        return false;
    }
    const auto folder = createPackageFolder (root, workspace.project().title);
    // Set before the check: after a failure the workspace holds an empty folder, so the next call
    // gets past the early return and tries again.
    workspace.setPackageFolder (folder);
    if (folder == juce::File())
    {
        workspace.setStatus ("Could not create a LAB project folder in " + root.getFullPathName(), StatusKind::error);
        return false;
    }
    // A failure here shows an error status but still returns true, because the package folder
    // itself exists.
    rememberLastProject (workspace);
    return true;
}

juce::Result writeLabState (const juce::File& root, const juce::File& packageFolder)
{
    if (root == juce::File() || ! root.isDirectory())
        return juce::Result::ok();
    auto* state = new juce::DynamicObject();
    state->setProperty ("schema", "marrowick.lab_state.v1");
    state->setProperty ("lastProject", packageFolder.getFullPathName());
    // The var takes over the reference-counted object allocated above, so nothing deletes it by
    // hand.
    const auto text = writeJsonText (juce::var (state), JsonLayout::multiLineCrLf);
    if (! replaceWithText (root.getChildFile ("lab-state.json"), text))
        return juce::Result::fail ("Could not remember the last project. Saved project remains in its folder.");
    return juce::Result::ok();
}

void rememberLastProject (LabWorkspaceServices& workspace)
{
    if (const auto written = writeLabState (labRoot(), workspace.packageFolder()); written.failed())
        workspace.setStatus (written.getErrorMessage(), StatusKind::error);
}

void restoreLastProject (LabWorkspaceServices& workspace, WorkspaceReference self)
{
    const auto root = labRoot();
    juce::var state;
    if (root != juce::File())
        state = readLabState (root);
    // On a void state this gives the void default, which fails the string test below and leaves no
    // remembered project.
    const auto last = state.getProperty ("lastProject", {});
    const auto remembered = last.isString() && platform::isAbsolutePathText (last.toString()) ? juce::File (last.toString())
                                                                                             : juce::File();
    juce::Array<juce::File> packageHomes;
    if (root != juce::File())
        packageHomes.add (root);
    // With root /LAB, a remembered /LAB/Song adds nothing, while /Other/Song adds /Other as a
    // second home.
    if (remembered != juce::File())
        packageHomes.addIfNotAlreadyThere (remembered.getParentDirectory());
    // The list is captured by value because the job can outlive this call.
    if (! packageHomes.isEmpty())
        workspace.runInBackground ([packageHomes]
                                   {
                                       for (const auto& home : packageHomes)
                                           removeStaleStagingFolders (home);
                                   });
    if (remembered != juce::File() && remembered.getChildFile ("project.json").existsAsFile())
    {
        workspace.openProjectFolder (remembered); // it reports the outcome itself
    }
    else
    {
        workspace.startNewProject (newProject ("Untitled", 44100));
        // Without a state file, as on a first start, the untitled project opens with no error.
        if (root != juce::File() && root.getChildFile ("lab-state.json").existsAsFile())
            workspace.setStatus ("Last LAB project is unavailable or its connection is damaged. Locate the original project; nothing was replaced.",
                                 StatusKind::error);
    }
    workspace.post ([self]
                    {
                        if (auto* alive = self())
                            offerRecovery (*alive, self);
                    });
}
} // namespace marrowick::lab
