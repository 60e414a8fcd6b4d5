/*
 * Searches for an engine installation and returns the first candidate that passes
 * verifyEngineFolder. An override from the environment replaces the search; otherwise the hint,
 * the saved connection, the registry and the default folder are tried in that order. If none
 * passes, the last failure message is reported.
 */
#include "engine/EngineLocator.h"

#include "engine/EngineInstallation.h"
#include "engine/PathInspection.h"
#include "engine/RegistryValues.h"
#include "engine/RuntimeConnection.h"
#include "platform/Environment.h"
#include "platform/PathRules.h"

namespace marrowick
{
namespace
{
juce::File registeredInstallation()
{
    const auto launcher = readRegistryText (orvex::registryKey, orvex::registryLauncherPath);
    // A missing version counts as "0", which differs from the required "1", so a launcher
    // registered without a version is ignored.
    const auto version = readRegistryText (orvex::registryKey, orvex::registryProtocolVersion).value_or ("0");
    if (! launcher || version.trim() != juce::String (orvex::launcherProtocolVersion) || ! platform::isAbsolutePathText (*launcher))
        return {};
    return engineFolderFromLauncher (juce::File (*launcher));
}

// The launcher stays unset, so isSuccessful() is false whatever the message is.
EngineVerification emptyVerification (const juce::String& message)
{
    EngineVerification v;
    v.message = message;
    return v;
}
} // namespace

juce::Array<juce::File> engineFolderCandidates (const juce::File& hint)
{
    juce::Array<juce::File> list;
    addPathOnce (list, hint);
    const auto saved = readSavedConnection (runtimeConnectionFile());
    if (saved.valid)
        addPathOnce (list, engineFolderFromLauncher (saved.launcherPath));
    addPathOnce (list, registeredInstallation());
    const auto localAppData = platform::environmentValue ("LOCALAPPDATA");
    if (platform::isAbsolutePathText (localAppData))
        addPathOnce (list, juce::File (localAppData).getChildFile (orvex::defaultInstallFolder));
    return list;
}

EngineVerification locateEngine (const ShouldCancel& cancel, bool searchAnyway, const juce::File& hint, bool letSavedDelete)
{
    namespace msg = engine_verification_messages;
    const auto saved = readSavedConnection (runtimeConnectionFile());
    // This stop comes before the override is read, so MW_LAUNCHER_PATH does not help a caller with
    // an invalid connection unless `searchAnyway` is set.
    if (! saved.valid && ! searchAnyway)
        return emptyVerification (saved.message);

    const auto overridden = platform::environmentValue ("MW_LAUNCHER_PATH");
    if (overridden.isNotEmpty())
    {
        if (! platform::isAbsolutePathText (overridden))
            return emptyVerification (msg::notFound);
        // Caches may not be deleted here, even if the caller allowed it for the saved
        // installation.
        return verifyEngineFolder (engineFolderFromLauncher (juce::File (overridden)), cancel, false);
    }

    const auto savedInstallation = saved.valid ? engineFolderFromLauncher (saved.launcherPath) : juce::File();
    juce::String lastFailure;
    for (const auto& candidate : engineFolderCandidates (hint))
    {
        if (cancelRequested (cancel))
            break;
        if (! candidate.isDirectory())
            continue;
        // Compared by path rather than by position, since the hint may be the saved folder and is
        // then listed first. Permission to delete caches is limited to this folder.
        const bool isSaved = savedInstallation != juce::File() && platform::pathsEqual (candidate, savedInstallation);
        auto v = verifyEngineFolder (candidate, cancel, letSavedDelete && isSaved);
        if (v.isSuccessful())
            return v;
        // The saved installation's own message about generated files is returned at once; going on
        // could replace it with the failure of a later candidate.
        if (isSaved && v.message.contains ("generated"))
            return v;
        lastFailure = v.message;
    }
    return emptyVerification (lastFailure.isNotEmpty() ? lastFailure : juce::String (msg::notFound));
}
} // namespace marrowick
