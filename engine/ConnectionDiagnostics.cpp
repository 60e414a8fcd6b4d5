/*
 * Builds the plain-text report on how the client reaches its engine and folders. It gathers the
 * saved connection, the registered launcher and the environment's overrides, turns each into a
 * short state word through the helpers, and collects the lines in a Report. Full paths are added
 * only when the caller asks for them. The engine flags come from the caller and are printed as
 * given, and the last line names the one action that fits the findings.
 */
#include "engine/ConnectionDiagnostics.h"

#include "ProductVersion.h"
#include "engine/ClientFolders.h"
#include "engine/EngineFileChecks.h"
#include "engine/EngineInstallation.h"
#include "engine/EngineLocator.h"
#include "engine/RegistryValues.h"
#include "engine/RepairCandidates.h"
#include "engine/RuntimeConnection.h"
#include "platform/PathAttributes.h"
#include "platform/PathRules.h"

namespace marrowick
{
namespace
{
const char* yesNo (bool flag) { return flag ? "yes" : "no"; }

// Lines, each ended by a line feed.
class Report
{
public:
    void line (const juce::String& text) { out << text << "\n"; }
    void pathLine (const juce::File& path) { line ("  " + path.getFullPathName()); }
    juce::String text() const { return out; }

private:
    juce::String out;
};

// A missing file is told apart from one that exists but does not parse as valid.
juce::String configurationState (const SavedConnection& saved)
{
    if (! saved.fileExists)
        return "CONFIG_MISSING";
    return saved.valid ? "CONFIG_PARSED" : "CONFIG_INVALID";
}

juce::String registeredLauncherState (const juce::String& value)
{
    if (value.isEmpty())
        return "NOT_REGISTERED";
    if (! platform::isAbsolutePathText (value))
        return "INVALID";
    // Only a file counts as present, so a registered path that now leads to a folder is STALE too.
    return juce::File (value).existsAsFile() ? "PRESENT" : "STALE";
}

// Whether an engine folder is there, and whether it is a real folder or reached through a link;
// whether it holds a working installation only a full verification can tell.
juce::String engineFolderState (const juce::File& folder)
{
    if (! folder.isDirectory())
        return "ENGINE_FOLDER_MISSING";
    // Asked after the existence test, so that an absent folder is not reported as redirected.
    if (! isRealDirectory (folder))
        return "ENGINE_FOLDER_REDIRECTED";
    return isInsideFolder (folder.getChildFile (orvex::launcherPath), folder) ? "ENGINE_FOLDER_PRESENT" : "ENGINE_LAUNCHER_MISSING";
}

juce::String installedConnectionState (const SavedConnection& c)
{
    if (! c.fileExists)
        return "MISSING";
    if (! c.valid)
        return "INVALID";
    // A valid file can still be INCOMPLETE, as validity and usability are separate flags.
    return c.usable ? "READY" : "INCOMPLETE";
}

// "yes/no" for a folder named by the environment, which the session uses as it is.
juce::String accessPair (const juce::File& folder)
{
    const bool readable = folder != juce::File() && folder.isDirectory() && folder.hasReadAccess();
    // Write access is asked only of a readable folder, so the pair can be yes/yes, yes/no or
    // no/no, but not no/yes.
    return juce::String (yesNo (readable)) + "/" + yesNo (readable && platform::hasWriteAccess (folder));
}

// The variables in force, for the sentences that name them.
juce::String overriddenNames (const ConnectionOverrides& overrides)
{
    juce::StringArray names;
    if (overrides.launcherPath.isNotEmpty())
        names.add ("MW_LAUNCHER_PATH");
    if (overrides.stateFolder.isNotEmpty())
        names.add ("MW_CLIENT_STATE_DIR");
    return names.joinIntoString (" and ");
}

juce::String overriddenLauncherState (const juce::String& value)
{
    if (! platform::isAbsolutePathText (value))
        return "INVALID";
    // The launcher is traced back to its engine folder, so an override gets the same state words
    // as a searched candidate.
    return engineFolderState (engineFolderFromLauncher (juce::File (value)));
}

juce::String actionSentence (const SavedConnection& saved, bool engineVerified, bool engineReady, const ConnectionOverrides& overrides)
{
    const bool both = overrides.launcherPath.isNotEmpty() && overrides.stateFolder.isNotEmpty();
    // Overrides are handled before the saved connection is looked at, so an invalid saved file
    // does not lead to repair advice here. With only MW_LAUNCHER_PATH set and the engine not
    // ready, the text is "Retry engine connection." followed by the note that repair is not
    // offered while that variable sets the connection, and "unset it".
    if (overrides.any())
        return juce::String (engineReady ? "Connection ready." : "Retry engine connection.") + " Repair is not offered while "
               + overriddenNames (overrides) + (both ? " set" : " sets") + " the connection; unset " + (both ? "them" : "it")
               + " and restart QUORVANE to repair the saved connection.";
    // From here the first unmet need wins: saved file, folders present, folders writable, engine
    // verified, engine ready. A read-only Library with an unverified engine therefore asks for
    // write access first, and reordering the tests would change the advice.
    if (! saved.valid)
        return "Repair connection using the locally installed connection or choose your original workspace.";
    if (! saved.stateFolderAvailable || ! saved.libraryAvailable)
        return "Restore original drive/folders or locate existing workspace.";
    if (! saved.stateFolderWritable || ! saved.libraryWritable)
        return "Restore write access; make redirected folders available offline.";
    if (! engineVerified)
        return "Locate the approved ORVEX installation.";
    if (! engineReady)
        return "Retry engine connection.";
    return "Connection ready.";
}
} // namespace

juce::String connectionDiagnosticsReport (bool includePaths, bool engineVerified, bool engineConnected, bool engineReady,
                                          const juce::String& buildId, const ConnectionOverrides& overrides)
{
    const auto runtimeFile = runtimeConnectionFile();
    // Loaded under an override as well: its state is still printed in brackets, and its paths
    // follow when they are asked for and it is valid.
    const auto saved = readSavedConnection (runtimeFile);
    // An absent registry value becomes empty text and reads as NOT_REGISTERED; trimming comes
    // first so that stray blanks neither hide that nor spoil the absolute path test.
    const auto registered = readRegistryText (orvex::registryKey, orvex::registryLauncherPath).value_or (juce::String()).trim();

    const bool stateOverridden = overrides.stateFolder.isNotEmpty();
    const bool launcherOverridden = overrides.launcherPath.isNotEmpty();
    // Relative text becomes an empty path instead of being resolved against the working directory,
    // and accessPair then gives no/no for the state folder.
    const juce::File stateFolder (platform::isAbsolutePathText (overrides.stateFolder) ? overrides.stateFolder : juce::String());

    Report r;
    r.line (juce::String (productName) + " " + productVersion + " / build " + buildId);
    // The saved connection is not read at all while the environment names the state folder.
    r.line ("Configuration: " + (stateOverridden ? "MW_CLIENT_STATE_DIR (saved connection " + configurationState (saved) + ", not used)"
                                                 : configurationState (saved)));
    // The folder tested is the one that holds the runtime connection file. The test also wants
    // read access and no links on the way, so a "no" does not prove that only write access is
    // lacking.
    r.line (juce::String ("Executable directory writable: ") + yesNo (isUsableWorkspaceFolder (runtimeFile.getParentDirectory())));
    if (stateOverridden)
    {
        r.line ("State readable/writable (MW_CLIENT_STATE_DIR): " + accessPair (stateFolder));
        r.line ("Local Library readable/writable (MW_CLIENT_STATE_DIR): " + accessPair (stateFolder.getChildFile ("Library")));
    }
    else
    {
        r.line (juce::String ("State readable/writable: ") + yesNo (saved.stateFolderAvailable) + "/" + yesNo (saved.stateFolderWritable));
        r.line (juce::String ("Local Library readable/writable: ") + yesNo (saved.libraryAvailable) + "/" + yesNo (saved.libraryWritable));
    }
    if (launcherOverridden)
        r.line ("Engine launcher: MW_LAUNCHER_PATH (" + overriddenLauncherState (overrides.launcherPath) + ")");
    else
        r.line (juce::String ("Saved launcher present: ") + yesNo (saved.launcherAvailable));
    r.line ("Registered launcher: " + registeredLauncherState (registered));
    // Registry text that is no absolute path is left out; the INVALID or NOT_REGISTERED above
    // already tells of it.
    if (includePaths && platform::isAbsolutePathText (registered))
        r.line ("Registered launcher path: " + registered);
    r.line (juce::String ("Engine fully verified in this session: ") + yesNo (engineVerified));
    r.line (juce::String ("Engine connected/ready: ") + yesNo (engineConnected) + "/" + yesNo (engineReady));
    if (includePaths)
    {
        const auto executable = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
        const auto resolved = platform::finalPath (executable);
        // The resolved path is preferred, with the path as started in its place when resolving
        // gives nothing.
        r.line ("Executable: " + (resolved != juce::File() ? resolved : executable).getFullPathName());
        r.line ("Configuration path: " + runtimeFile.getFullPathName());
        if (stateOverridden)
            r.line ("State (MW_CLIENT_STATE_DIR): " + overrides.stateFolder);
        if (launcherOverridden)
            r.line ("Engine launcher (MW_LAUNCHER_PATH): " + overrides.launcherPath);
        // An invalid file's folders are not printed, as its fields cannot be relied on.
        if (saved.valid)
        {
            r.line ("State: " + saved.stateDirectory.getFullPathName());
            r.line ("Local Library: " + saved.libraryRoot.getFullPathName());
            r.line ("Saved launcher: " + saved.launcherPath.getFullPathName());
        }
    }

    // The environment's launcher replaces the whole search for an installation.
    const auto engines = launcherOverridden ? juce::Array<juce::File>() : engineFolderCandidates ({});
    // This case must come before the empty test: the list is empty here too, and "none" would
    // claim a search that did not take place.
    if (launcherOverridden)
        r.line ("Engine candidates: not searched (MW_LAUNCHER_PATH)");
    else if (engines.isEmpty())
        r.line ("Engine candidates: none");
    for (int i = 0; i < engines.size(); ++i)
    {
        r.line ("Engine candidate " + juce::String (i + 1) + ": " + engineFolderState (engines[i]));
        if (includePaths)
            r.pathLine (engines[i]);
    }

    int number = 0;
    for (const auto& file : installedConnectionFiles())
    {
        // The runtime file is already covered by the Configuration line. The number grows only
        // after this skip, so with the runtime file second of three, the others are numbered 1 and
        // 2.
        if (platform::pathsEqual (file, runtimeFile))
            continue;
        r.line ("Installed connection candidate " + juce::String (++number) + ": "
                + installedConnectionState (readSavedConnection (file)));
        if (includePaths)
            r.pathLine (file);
    }

    r.line ("Action: " + actionSentence (saved, engineVerified, engineReady, overrides));
    return r.text();
}
} // namespace marrowick
