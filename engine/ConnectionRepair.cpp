#include "engine/ConnectionRepair.h"

#include "engine/ClientFolders.h"
#include "engine/ConnectionFingerprint.h"
#include "engine/EngineLocationSave.h"
#include "engine/StrictJson.h"
#include "engine/WorkspaceRecognition.h"
#include "core/AtomicWrite.h"
#include "core/FileHelpers.h"
#include "core/JsonText.h"
#include "core/Utf8Text.h"
#include "platform/NamedLock.h"
#include "platform/NewFolder.h"
#include "platform/PathAttributes.h"
#include "platform/PathRules.h"

namespace marrowick
{
namespace
{
namespace msg = connection_repair_messages;

constexpr int maxBackupNumber = 100000;

bool overlaps (const juce::File& a, const juce::File& b)
{
    return platform::pathsEqual (a, b) || platform::isPathInside (a, b) || platform::isPathInside (b, a);
}

// A recorded shared Library identity holds only when the verified installation's shared Library is
// that folder, at that path.
bool sharedLibraryKept (const SavedConnection& c, const juce::File& sharedLibrary)
{
    return c.sharedLibraryIdentity.isEmpty()
           || (platform::pathsEqual (c.sharedLibraryRoot, sharedLibrary) && folderIdentity (sharedLibrary) == c.sharedLibraryIdentity);
}

// A connection whose launcher is not the verified one may be moved to it only when the old
// installation, where its settings still exist, names the same shared Library.
bool launcherMoveKeepsSharedLibrary (const SavedConnection& c, const EngineVerification& verification)
{
    return platform::pathsEqual (c.launcherPath, verification.launcherFile)
           || configuredEngineFolder (c.launcherPath) == juce::File()
           || launcherConfigMatches (c.launcherPath, verification);
}

bool readableWritableFolder (const juce::File& folder)
{
    return isUnredirected (folder, true) && folder.hasReadAccess() && platform::hasWriteAccess (folder);
}

// The saved connection must not be moved to another shared Library.
juce::Result checkSavedConnection (const SavedConnection& saved, const EngineVerification& verification)
{
    const auto& sharedLibrary = verification.sharedLibraryRoot;
    if (saved.valid && ! sharedLibraryKept (saved, sharedLibrary))
        return juce::Result::fail (msg::sharedIdentityDiffers);
    if (saved.valid && ! launcherMoveKeepsSharedLibrary (saved, verification))
        return juce::Result::fail (msg::otherSharedLibrary);
    if (! readableWritableFolder (sharedLibrary))
        return juce::Result::fail (msg::sharedLibraryAccess);
    return juce::Result::ok();
}

// A new workspace: an unused folder and its "Library" under a writable folder, apart from the
// installation and the shared Library, made here one level each.
juce::Result createNewWorkspace (const RepairRequest& request, const EngineVerification& verification)
{
    const auto& state = request.stateDirectory;
    const auto& sharedLibrary = verification.sharedLibraryRoot;
    if (overlaps (state, verification.selectedFolder)
        || (sharedLibrary != juce::File() && overlaps (state, sharedLibrary)))
        return juce::Result::fail (msg::outsideEngine);
    if (! platform::pathsEqual (request.libraryRoot, state.getChildFile ("Library")) || ! isKnownAbsent (state)
        || ! isUsableWorkspaceFolder (state.getParentDirectory()))
        return juce::Result::fail (msg::unusedFolder);
    // Each folder must be new: one that appeared meanwhile is someone else's and is not adopted.
    if (platform::createNewFolder (state).failed() || platform::createNewFolder (request.libraryRoot).failed())
        return juce::Result::fail (msg::notCreated);
    return juce::Result::ok();
}

// Whether a folder is the one a connection recorded: by path when no identity was recorded, else by
// identity, at the recorded path or, when that path no longer leads to it, at a new one.
bool folderMatches (const juce::File& chosen, const juce::File& recorded, const juce::String& identity, bool recordedAvailable)
{
    if (identity.isEmpty())
        return platform::pathsEqual (recorded, chosen);
    return folderIdentity (chosen) == identity && (platform::pathsEqual (recorded, chosen) || ! recordedAvailable);
}

// A candidate read from a runtime connection file that still says what the menu showed, works,
// and names exactly the chosen folders.
bool recognisedByItsFile (const RepairRequest& request, SavedConnection& c)
{
    if (request.runtimeFile == juce::File())
        return false;
    c = readSavedConnection (request.runtimeFile);
    return request.detail.isNotEmpty() && request.detail == connectionFingerprint (request.runtimeFile) && c.valid
           && c.stateFolderAvailable && c.stateFolderWritable && c.libraryAvailable && c.libraryWritable
           && isUsableWorkspacePair (c.stateDirectory, c.libraryRoot)
           && platform::pathsEqual (c.stateDirectory, request.stateDirectory)
           && platform::pathsEqual (c.libraryRoot, request.libraryRoot);
}

bool recognisedBySavedConnection (const SavedConnection& saved, const juce::File& state, const juce::File& library)
{
    const bool stateMatches = folderMatches (state, saved.stateDirectory, saved.stateIdentity, saved.stateFolderAvailable);
    const bool libraryMatches = folderMatches (library, saved.libraryRoot, saved.libraryIdentity, saved.libraryAvailable);
    const bool stateLost = ! saved.stateFolderAvailable && saved.stateIdentity.isEmpty();
    const bool libraryLost = ! saved.libraryAvailable && saved.libraryIdentity.isEmpty();
    if (stateMatches && libraryMatches)
        return true;
    if (stateMatches && libraryLost && libraryHoldsSelectedSound (state, library))
        return true;
    if (stateLost && libraryMatches && libraryHoldsSelectedSound (state, library))
        return true;
    return stateLost && libraryLost
           && platform::pathsEqual (saved.libraryRoot, saved.stateDirectory.getChildFile ("Library"))
           && isStandaloneWorkspace (state, library);
}

// An existing workspace must be proved the user's own; a working saved folder is never exchanged.
juce::Result recogniseExistingWorkspace (const RepairRequest& request, const SavedConnection& saved,
                                         const EngineVerification& verification)
{
    const auto& state = request.stateDirectory;
    const auto& library = request.libraryRoot;
    SavedConnection installed;
    bool recognised = recognisedByItsFile (request, installed);
    if (recognised && ! sharedLibraryKept (installed, verification.sharedLibraryRoot))
        return juce::Result::fail (msg::installedSharedIdentity);
    if (recognised && ! launcherMoveKeepsSharedLibrary (installed, verification))
        return juce::Result::fail (msg::installedOtherSharedLibrary);
    if (! recognised)
        recognised = saved.valid ? recognisedBySavedConnection (saved, state, library) : isStandaloneWorkspace (state, library);

    const bool exchangesWorkingFolder = saved.valid
                                        && ((saved.stateFolderAvailable && ! platform::pathsEqual (saved.stateDirectory, state))
                                            || (saved.libraryAvailable && ! platform::pathsEqual (saved.libraryRoot, library)));
    if (exchangesWorkingFolder || ! recognised || ! isUsableWorkspacePair (state, library))
        return juce::Result::fail (msg::notRecognised);
    return juce::Result::ok();
}

// The object to write: the original's, so that keys the repair does not set survive, when it was
// valid; the bytes parsed are the ones whose fingerprint was compared.
juce::var startingObject (const juce::File& runtimeFile, const SavedConnection& saved, const juce::String& expected,
                          juce::Result& problem)
{
    if (! saved.valid)
        return juce::var (new juce::DynamicObject());
    const auto original = readFingerprinted (runtimeFile);
    if (original.fingerprint != expected)
    {
        problem = juce::Result::fail (msg::changedDuringRepair);
        return {};
    }
    // Decoded as the reader decodes it, so the object is the one the saved connection was read from.
    juce::String text;
    juce::var parsed;
    if (! decodeUtf8Text (original.bytes.getData(), original.bytes.getSize(), text) || ! parseStrictJson (text, parsed)
        || ! parsed.isObject())
    {
        problem = juce::Result::fail (msg::notPreserved);
        return {};
    }
    return parsed;
}

// The new text, its verification, the backup of the original and the replacement.
juce::Result writeRepairedConnection (const juce::File& runtimeFile, const RepairRequest& request,
                                      const EngineVerification& verification, const SavedConnection& saved,
                                      const RepairCheckpoints& checkpoints)
{
    const auto& expected = request.expectedFingerprint;
    const bool originalExists = expected != missingFingerprint;
    auto problem = juce::Result::ok();
    auto connection = startingObject (runtimeFile, saved, expected, problem);
    if (problem.failed())
        return problem;
    auto* object = connection.getDynamicObject();

    const auto stateIdentity = folderIdentity (request.stateDirectory);
    const auto libraryIdentity = folderIdentity (request.libraryRoot);
    const auto sharedIdentity = folderIdentity (verification.sharedLibraryRoot);
    object->setProperty ("schemaVersion", 1);
    object->setProperty ("existingLibrary", true);
    object->setProperty ("launcherPath", verification.launcherFile.getFullPathName());
    object->setProperty ("stateDirectory", request.stateDirectory.getFullPathName());
    object->setProperty ("libraryRoot", request.libraryRoot.getFullPathName());
    if (stateIdentity.isEmpty() || libraryIdentity.isEmpty() || sharedIdentity.isEmpty())
        return juce::Result::fail (msg::noIdentities);
    object->setProperty ("stateIdentity", stateIdentity);
    object->setProperty ("libraryIdentity", libraryIdentity);
    object->setProperty ("sharedLibraryRoot", verification.sharedLibraryRoot.getFullPathName());
    object->setProperty ("sharedLibraryIdentity", sharedIdentity);

    // Removed when this ends unless it became the runtime file.
    AtomicWrite write (runtimeFile);
    const auto text = writeJsonText (connection, JsonLayout::singleLine);
    if (write.write (text.toRawUTF8(), text.getNumBytesAsUTF8()).failed() || ! readSavedConnection (write.temporary()).usable)
        return juce::Result::fail (msg::notVerified);

    if (checkpoints.afterNewTextVerified)
        checkpoints.afterNewTextVerified();
    if (connectionFingerprint (runtimeFile) != expected)
        return juce::Result::fail (msg::changedDuringRepair);

    if (originalExists)
    {
        const auto backup = originalBackupFile (runtimeFile);
        if (backup == juce::File() || ! safeCopy (runtimeFile, backup))
            return juce::Result::fail (msg::backupFailed);
        if (connectionFingerprint (backup) != expected)
        {
            // Made just now from a file that had changed: it is not the original the user saw.
            backup.deleteFile();
            return juce::Result::fail (msg::backupFailed);
        }
    }

    if (checkpoints.afterBackupKept)
        checkpoints.afterBackupKept();
    // A file that was missing is created, never overwritten: one that appeared meanwhile stays.
    if (connectionFingerprint (runtimeFile) != expected || ! write.moveOverTarget (originalExists))
        return juce::Result::fail (msg::notSaved);
    return juce::Result::ok();
}
} // namespace

juce::File originalBackupFile (const juce::File& runtimeFile)
{
    const auto folder = runtimeFile.getParentDirectory();
    for (int number = 1; number <= maxBackupNumber; ++number)
    {
        const auto candidate = folder.getChildFile ("marrowick-runtime-original-" + (number == 1 ? juce::String() : juce::String (number)) + ".json");
        // Only a name that is known to be free: a dangling link or an unreadable entry is not.
        if (isKnownAbsent (candidate))
            return candidate;
    }
    return {};
}

RepairOutcome repairRuntimeConnection (const juce::File& runtimeFile, const RepairRequest& request,
                                       const EngineVerification& verification, const RepairCheckpoints& checkpoints)
{
    const auto refuse = [] (const juce::String& message) { return RepairOutcome { false, message }; };

    if (! verification.isSuccessful())
        return refuse (verification.message.isNotEmpty() ? verification.message
                                                         : juce::String (engine_verification_messages::notFound));
    if (! platform::pathsEqual (verification.selectedFolder, request.engineFolder))
        return refuse (msg::engineChanged);
    if (request.expectedFingerprint.isEmpty() || request.stateDirectory == juce::File() || request.libraryRoot == juce::File())
        return refuse (msg::noChoice);
    if (! isUsableWorkspaceFolder (runtimeFile.getParentDirectory()))
        return refuse (msg::executableFolder);

    // Left on every way out below.
    platform::NamedLock lock (locatorLockName (runtimeFile).toStdString());
    if (! lock.tryEnter())
        return refuse (msg::lockBusy);

    if (connectionFingerprint (runtimeFile) != request.expectedFingerprint)
        return refuse (msg::changedSinceChoice);
    const auto saved = readSavedConnection (runtimeFile);
    if (request.expectedFingerprint != missingFingerprint && ! platform::hasWriteAccess (runtimeFile))
        return refuse (msg::originalReadOnly);
    if (const auto savedCheck = checkSavedConnection (saved, verification); savedCheck.failed())
        return refuse (savedCheck.getErrorMessage());

    const auto workspace = request.createsNewWorkspace ? createNewWorkspace (request, verification)
                                                       : recogniseExistingWorkspace (request, saved, verification);
    if (workspace.failed())
        return refuse (workspace.getErrorMessage());
    if (! isUsableWorkspacePair (request.stateDirectory, request.libraryRoot) || ! probeFolderWritable (request.stateDirectory)
        || ! probeFolderWritable (request.libraryRoot))
        return refuse (msg::notReadWrite);
    if (overlaps (request.stateDirectory, verification.selectedFolder) || overlaps (request.libraryRoot, verification.selectedFolder))
        return refuse (msg::engineAsWorkspace);

    if (const auto written = writeRepairedConnection (runtimeFile, request, verification, saved, checkpoints); written.failed())
        return refuse (written.getErrorMessage());
    return { true, msg::repaired };
}
} // namespace marrowick
