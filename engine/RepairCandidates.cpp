/*
 * Collects the workspaces a repair can offer. installedConnectionFiles() and
 * standaloneWorkspaceFolders() only list places to look; buildRepairCandidates() takes such lists,
 * reads the connection files and keeps what passes its checks. The saved connection is read first
 * and limits the rest: while valid, it rules out connection files naming other folders, and it
 * decides whether standalone folders are considered. Order matters throughout, because
 * appendOnce() keeps the first of two equal candidates, and with it that one's label.
 */
#include "engine/RepairCandidates.h"

#include "engine/ClientFolders.h"
#include "engine/ConnectionFingerprint.h"
#include "engine/PathInspection.h"
#include "engine/RegistryValues.h"
#include "engine/WorkspaceRecognition.h"
#include "platform/Environment.h"
#include "platform/PathRules.h"

#ifndef QV_INSTALLER_APP_ID
 #error "QV_INSTALLER_APP_ID is a build setting (engine/CMakeLists.txt)"
#endif

namespace marrowick
{
namespace
{
namespace labels = repair_candidate_labels;

constexpr const char* runtimeFileName = "marrowick-runtime.json";
constexpr const char* standaloneFolder = "Marrowick/Standalone";

// The folder a variable names, when it holds an absolute path.
juce::File absoluteFolder (const juce::String& value)
{
    // An empty File stands for "no folder"; callers test for it before adding a child path, which
    // would otherwise be built on nothing.
    return platform::isAbsolutePathText (value) ? juce::File (value) : juce::File();
}

// The candidate a working runtime connection file offers, or nothing.
std::optional<RepairCandidate> connectionCandidate (const juce::File& file, const SavedConnection& saved, const char* label)
{
    // Taken before the content is read, and carried along in the candidate's `detail`.
    const auto fingerprint = connectionFingerprint (file);
    if (fingerprint.isEmpty() || fingerprint == missingFingerprint)
        return std::nullopt;
    const auto c = readSavedConnection (file);
    // The single flags are tested rather than `usable`, which also demands an available launcher:
    // a connection whose launcher is gone can still be offered, since its folders are intact.
    if (! c.valid || ! c.stateFolderAvailable || ! c.stateFolderWritable || ! c.libraryAvailable || ! c.libraryWritable
        || ! isUsableWorkspacePair (c.stateDirectory, c.libraryRoot))
        return std::nullopt;
    // While the saved connection is valid, nothing may lead to other folders than it names.
    if (saved.valid
        && (! platform::pathsEqual (c.stateDirectory, saved.stateDirectory) || ! platform::pathsEqual (c.libraryRoot, saved.libraryRoot)))
        return std::nullopt;
    RepairCandidate candidate;
    candidate.stateDirectory = c.stateDirectory;
    candidate.libraryRoot = c.libraryRoot;
    candidate.runtimeFile = file;
    candidate.launcherPath = c.launcherPath;
    candidate.label = label;
    candidate.detail = fingerprint;
    return candidate;
}

void appendOnce (std::vector<RepairCandidate>& list, std::optional<RepairCandidate> candidate)
{
    if (! candidate)
        return;
    // Both folders must match for a duplicate. The same state folder with another Library is a
    // separate candidate.
    for (const auto& existing : list)
        if (platform::pathsEqual (existing.stateDirectory, candidate->stateDirectory)
            && platform::pathsEqual (existing.libraryRoot, candidate->libraryRoot))
            return;
    list.push_back (std::move (*candidate));
}
} // namespace

juce::String installerUninstallKey()
{
    return juce::String ("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\")
           + QV_INSTALLER_APP_ID + "_is1";
}

juce::Array<juce::File> installedConnectionFiles()
{
    juce::Array<juce::File> files;
    if (const auto local = absoluteFolder (platform::environmentValue ("LOCALAPPDATA")); local != juce::File())
        addPathOnce (files, local.getChildFile ("Programs/Drovelin/Quorvane").getChildFile (runtimeFileName));
    // A missing registry value becomes empty text and a relative one is refused by
    // absoluteFolder(), so neither adds a file.
    const auto location = readRegistryText (installerUninstallKey(), "InstallLocation").value_or (juce::String()).trim();
    if (const auto installed = absoluteFolder (location); installed != juce::File())
        addPathOnce (files, installed.getChildFile (runtimeFileName));
    return files;
}

juce::Array<juce::File> standaloneWorkspaceFolders()
{
    juce::Array<juce::File> folders;
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    if (documents.isDirectory())
        addPathOnce (folders, documents.getChildFile (standaloneFolder));
    if (const auto local = absoluteFolder (platform::environmentValue ("LOCALAPPDATA")); local != juce::File())
        addPathOnce (folders, local.getChildFile (standaloneFolder));
    // USERPROFILE set to C:/Users/a gives C:/Users/a/Documents/Marrowick/Standalone. This is often
    // the Documents folder already added above, in which case addPathOnce() drops it. Unlike that
    // folder, these bases are not checked for existence here.
    for (const char* variable : { "USERPROFILE", "OneDrive", "OneDriveConsumer", "OneDriveCommercial" })
        if (const auto base = absoluteFolder (platform::environmentValue (variable)); base != juce::File())
            addPathOnce (folders, base.getChildFile ("Documents").getChildFile (standaloneFolder));
    return folders;
}

std::vector<RepairCandidate> buildRepairCandidates (const juce::File& runtimeFile, const juce::Array<juce::File>& installedFiles,
                                                    const juce::Array<juce::File>& standaloneFolders)
{
    const auto saved = readSavedConnection (runtimeFile);
    std::vector<RepairCandidate> candidates;
    // Goes first so that an installed file naming the same two folders does not replace the saved
    // connection's label.
    appendOnce (candidates, connectionCandidate (runtimeFile, saved, labels::savedConnection));
    // The runtime file may itself lie in an installed place; it has been tried already and is not
    // offered again as an installed connection.
    for (const auto& file : installedFiles)
        if (! platform::pathsEqual (file, runtimeFile))
            appendOnce (candidates, connectionCandidate (file, saved, labels::installedConnection));

    // A standalone folder is offered only when nothing recorded says where the user's folders are:
    // otherwise the user must find those folders, not be handed others.
    const bool savedLeadsNowhere = ! saved.valid
                                   || (! saved.stateFolderAvailable && ! saved.libraryAvailable
                                       && saved.stateIdentity.isEmpty() && saved.libraryIdentity.isEmpty());
    // A valid connection whose two folders are both unavailable still stops here if either
    // identity was recorded. With no identity recorded, the standalone folders are tried.
    if (! savedLeadsNowhere)
        return candidates;
    for (const auto& folder : standaloneFolders)
    {
        const auto library = folder.getChildFile ("Library");
        // The listed folders need not exist, so this check is what filters them.
        if (! isStandaloneWorkspace (folder, library))
            continue;
        // runtimeFile, launcherPath and detail stay empty, as no connection file stands behind
        // this candidate.
        RepairCandidate candidate;
        candidate.stateDirectory = folder;
        candidate.libraryRoot = library;
        candidate.label = labels::standaloneWorkspace;
        appendOnce (candidates, candidate);
    }
    return candidates;
}
} // namespace marrowick
