#pragma once

namespace marrowick::repair_tool
{
// Exit codes: the caller learns the outcome from these alone.
namespace exit_code
{
inline constexpr int success = 0;
inline constexpr int connectionFile = 30;  // check: the connection file, the application or engine folder
inline constexpr int libraryFolder = 31;   // check: the Library folder
inline constexpr int stateFolder = 32;     // check: the state folder
inline constexpr int failed = 50;          // arguments, application folder or storage, repair, verification, report
inline constexpr int engine = 51;          // the registered engine
inline constexpr int sharedLibrary = 52;   // the engine's shared Library
} // namespace exit_code

// The console lines of the repair modes.
namespace message
{
inline constexpr const char* cannotPreserve = "Original connection cannot be safely preserved.";
inline constexpr const char* applicationNotCreated = "Application directory could not be created.";
inline constexpr const char* applicationNotWritable = "Application directory is not writable.";
inline constexpr const char* savedEngineDiffers = "Saved engine differs from registered ORVEX. Original retained.";
inline constexpr const char* engineChanged = "Registered engine changed.";
inline constexpr const char* sharedNotWritable = "Original ORVEX shared Library is not writable; no workspace was changed.";
inline constexpr const char* storageNotWritable = "Local per-user storage is not writable.";
inline constexpr const char* parentNotCreated = "Cannot create local workspace parent.";
inline constexpr const char* parentNotWritable = "Local workspace parent is not writable.";
inline constexpr const char* fallbackOverlaps = "Local fallback overlaps ORVEX.";
inline constexpr const char* chooseStandalone = "Choose the local standalone workspace, not the ORVEX shared Library.";
inline constexpr const char* workspaceUnavailable = "Original workspace is unavailable or not writable.";
inline constexpr const char* finalVerificationFailed = "New workspace could not pass final write verification.";
inline constexpr const char* repaired = "Workspace verified and repaired.";
// An engine check message with this text blames the shared Library rather than the engine.
inline constexpr const char* sharedLibraryMarker = "shared Library";
} // namespace message

// File and folder names the tool uses.
inline constexpr const char* runtimeFileName = "marrowick-runtime.json";
inline constexpr const char* workspaceParentName = "Drovelin";
inline constexpr const char* workspacePrefix = "QUORVANE-Workspace-";
inline constexpr const char* libraryFolderName = "Library";
inline constexpr const char* sessionFileName = "session.json";
inline constexpr const char* noReport = "-";
} // namespace marrowick::repair_tool
