#include "engine/ConnectionDiagnostics.h"

#include "ProductVersion.h"
#include "engine/ClientFolders.h"
#include "engine/EngineInstallation.h"
#include "engine/EngineLocator.h"
#include "engine/RegistryValues.h"
#include "engine/RuntimeConnection.h"
#include "platform/PathRules.h"

namespace marrowick
{
namespace
{
juce::String yesNo (bool value) { return value ? "yes" : "no"; }

juce::String actionSentence (const SavedConnection& saved, bool engineVerified, bool engineReady)
{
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

juce::String connectionDiagnosticsReport (bool includePaths, bool engineVerified, bool engineConnected,
                                          bool engineReady, const juce::String& buildId)
{
    const auto file = runtimeConnectionFile();
    const auto saved = readSavedConnection (file);
    const auto executableFolder = file.getParentDirectory();

    juce::String report;
    auto line = [&report] (const juce::String& text) { report << text << "\n"; };

    line (juce::String (productName) + " " + productVersion + " / build " + buildId);
    line (juce::String ("Configuration: ") + (! saved.fileExists ? "CONFIG_MISSING" : ! saved.valid ? "CONFIG_INVALID" : "CONFIG_PARSED"));
    line ("Executable directory writable: " + yesNo (isUsableWorkspaceFolder (executableFolder)));
    line ("State readable/writable: " + yesNo (saved.stateFolderAvailable) + "/" + yesNo (saved.stateFolderWritable));
    line ("Local Library readable/writable: " + yesNo (saved.libraryAvailable) + "/" + yesNo (saved.libraryWritable));
    line ("Saved launcher present: " + yesNo (saved.launcherAvailable));

    const auto registered = readRegistryText (orvex::registryKey, orvex::registryLauncherPath).value_or (juce::String()).trim();
    const bool registeredAbsolute = platform::isAbsolutePathText (registered);
    juce::String registeredState = "NOT_REGISTERED";
    if (registered.isNotEmpty())
        registeredState = ! registeredAbsolute ? "INVALID" : juce::File (registered).existsAsFile() ? "PRESENT" : "STALE";
    line ("Registered launcher: " + registeredState);
    if (includePaths && registeredAbsolute)
        line ("Registered launcher path: " + registered);

    line ("Engine fully verified in this session: " + yesNo (engineVerified));
    line ("Engine connected/ready: " + yesNo (engineConnected) + "/" + yesNo (engineReady));
    if (includePaths)
    {
        line ("Executable: " + juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName());
        line ("Configuration path: " + file.getFullPathName());
        if (saved.valid)
        {
            line ("State: " + saved.stateDirectory.getFullPathName());
            line ("Local Library: " + saved.libraryRoot.getFullPathName());
            line ("Saved launcher: " + saved.launcherPath.getFullPathName());
        }
    }

    const auto candidates = engineFolderCandidates ({});
    if (candidates.isEmpty())
        line ("Engine candidates: none");
    for (int i = 0; i < candidates.size(); ++i)
    {
        const auto& folder = candidates.getReference (i);
        line ("Engine candidate " + juce::String (i + 1) + ": " + (folder.isDirectory() ? "ENGINE_FOLDER_PRESENT" : "ENGINE_FOLDER_MISSING"));
        if (includePaths)
            line ("  " + folder.getFullPathName());
    }

    line ("Action: " + actionSentence (saved, engineVerified, engineReady));
    return report;
}
} // namespace marrowick
