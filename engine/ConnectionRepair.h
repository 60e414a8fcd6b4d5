#pragma once

#include "engine/EngineVerification.h"
#include "engine/RuntimeConnection.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace marrowick
{
// The outcome of a connection repair: the sentence to show, and whether the new connection was saved.
struct RepairOutcome
{
    bool succeeded = false;
    juce::String message;
};

namespace connection_repair_messages
{
inline constexpr const char* engineChanged = "The engine selection changed. Verify the selected installation again.";
inline constexpr const char* noChoice = "No verified recovery choice was supplied.";
inline constexpr const char* executableFolder = "The executable folder is read-only or redirected. Run QUORVANE from a writable local folder; no connection was replaced.";
inline constexpr const char* lockBusy = "Another QUORVANE instance is saving the connection. Retry.";
inline constexpr const char* changedSinceChoice = "The connection changed since you selected recovery. Scan again; no files were replaced.";
inline constexpr const char* originalReadOnly = "The original connection is read-only. Restore write access first.";
inline constexpr const char* sharedIdentityDiffers = "The engine's shared Library identity differs from the original connection.";
inline constexpr const char* otherSharedLibrary = "The selected engine points to a different shared Library. Original retained.";
inline constexpr const char* sharedLibraryAccess = "Restore access to the engine's original shared Library first.";
inline constexpr const char* outsideEngine = "Choose a local workspace outside the ORVEX installation and shared Library.";
inline constexpr const char* unusedFolder = "Choose an unused workspace folder under a writable local directory.";
inline constexpr const char* notCreated = "The new local workspace could not be created. Existing data was not altered.";
inline constexpr const char* installedSharedIdentity = "The installed connection's shared Library identity differs.";
inline constexpr const char* installedOtherSharedLibrary = "The installed connection uses a different shared Library. No paths were replaced.";
inline constexpr const char* notRecognised = "Existing workspace identity could not be verified. Restore the original folders or choose a recognizable existing QUORVANE workspace. No replacement was opened.";
inline constexpr const char* notReadWrite = "The selected workspace is not readable and writable.";
inline constexpr const char* engineAsWorkspace = "Do not select the engine installation as a local workspace.";
inline constexpr const char* notPreserved = "Original connection could not be preserved.";
inline constexpr const char* noIdentities = "Could not establish the selected folder identities.";
inline constexpr const char* notVerified = "Could not verify the repaired configuration. Original retained.";
inline constexpr const char* changedDuringRepair = "The connection changed during repair. Original retained.";
inline constexpr const char* backupFailed = "Could not preserve the original configuration. Repair cancelled.";
inline constexpr const char* notSaved = "Could not safely save the repaired connection. Original retained.";
inline constexpr const char* repaired = "Connection repaired. Close and reopen QUORVANE to use the verified workspace. Existing sounds and LAB projects were not moved or deleted.";
} // namespace connection_repair_messages

// Moments inside the repair at which a test may change the runtime connection file, to prove that
// what is replaced is still what the user saw.
struct RepairCheckpoints
{
    std::function<void()> afterNewTextVerified; // the new text is written and read back, nothing replaced yet
    std::function<void()> afterBackupKept;      // the original's backup exists, the replacement is next
};

// Rewrites the runtime connection file to name the verified installation and the chosen workspace,
// after deciding that the workspace is the user's own or a new empty one in a safe place, and after
// keeping a verified copy of the original. Runs under the locator lock; refuses, leaving the file
// as it was, when the file changed since the user looked at it (the request's fingerprint), when
// another writer holds the lock, or when the installation would lead to another shared Library.
RepairOutcome repairRuntimeConnection (const juce::File& runtimeFile, const RepairRequest& request,
                                       const EngineVerification& verification,
                                       const RepairCheckpoints& checkpoints = {});

// The first free name for a backup of the original file: "marrowick-runtime-original-.json", then
// the same with 2, 3 and so on before ".json". Empty when no free name was found.
juce::File originalBackupFile (const juce::File& runtimeFile);
} // namespace marrowick
