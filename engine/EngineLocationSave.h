#pragma once

#include "engine/EngineVerification.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace marrowick
{
namespace engine_location_save_messages
{
inline constexpr const char* foldersUnknown = "The saved state and Library identity must be repaired first. No paths changed.";
inline constexpr const char* lockBusy = "Another QUORVANE instance is saving the connection. Retry when it finishes.";
inline constexpr const char* savedChanged = "The saved connection is missing, invalid or changed. No paths were replaced.";
inline constexpr const char* sharedIdentityChanged = "The engine's saved shared Library identity changed. Restore the original folder.";
inline constexpr const char* sharedLibraryDiffers = "The selected engine does not preserve the original shared Library. Contact support; no paths changed.";
inline constexpr const char* movedNotConfirmed = "A compatible ORVEX was found at another location. Locate ORVEX to confirm the original moved installation; no paths changed.";
inline constexpr const char* redirected = "The saved connection is read-only or redirected. Restore access; no paths changed.";
inline constexpr const char* contentChanged = "The saved connection changed or is invalid. No paths changed.";
inline constexpr const char* writeFailed = "Could not save ORVEX location. Original connection retained.";
inline constexpr const char* flushFailed = "Could not flush ORVEX location. Original connection retained.";
inline constexpr const char* replaceFailed = "Could not safely replace the connection. Original connection retained.";
} // namespace engine_location_save_messages

// The name of the locator lock that every writer of this runtime connection file takes.
juce::String locatorLockName (const juce::File& runtimeFile);

// Records the verified installation's launcher as "launcherPath" of the runtime connection file,
// under the locator lock and only while the saved connection, its shared Library and the old
// installation's settings agree; every other key stays as it was. A refusal leaves the file
// untouched and says why. `beforeRecheck` runs after the new text is written and before the file
// is read again for the last comparison (so tests can change the file at that moment).
[[nodiscard]] juce::Result saveEngineLocation (const juce::File& runtimeFile, const EngineVerification& verification,
                                               const juce::File& expectedStateFolder,
                                               const juce::File& expectedLibraryFolder, bool movedInstallationAccepted,
                                               const std::function<void()>& beforeRecheck = {});

// The installation folder of a launcher when that folder holds an engine configuration, else empty.
juce::File configuredEngineFolder (const juce::File& launcher);

// True when the installation of `launcher` has an engine configuration naming the same shared
// Library as the verification.
bool launcherConfigMatches (const juce::File& launcher, const EngineVerification& verification);
} // namespace marrowick
