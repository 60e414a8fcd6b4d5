/*
 * Finds the folders a client works in and decides whether they can be used. Both lookups prefer
 * the environment's state folder over the saved connection, and an empty juce::File stands for no
 * folder. The link check underlies the folder identity, the workspace tests and the session read.
 */
#include "engine/ClientFolders.h"

#include "engine/PathInspection.h"
#include "engine/RuntimeConnection.h"
#include "engine/SessionFileCheck.h"
#include "engine/StrictJson.h"
#include "platform/FolderIdentity.h"
#include "platform/PathRules.h"

namespace marrowick
{
namespace
{
constexpr juce::int64 maxSessionBytes = 1048576;

juce::String stateOverride() { return juce::SystemStats::getEnvironmentVariable ("MW_CLIENT_STATE_DIR", {}); }

bool readableAndWritable (const juce::File& path) { return path.hasReadAccess() && path.hasWriteAccess(); }
} // namespace

juce::File clientStateDirectory()
{
    const auto overridden = stateOverride();
    // A relative override gives no folder at all; it does not fall back to the saved connection.
    if (overridden.isNotEmpty())
        return platform::isAbsolutePathText (overridden) ? juce::File (overridden) : juce::File();
    const auto saved = readSavedConnection (runtimeConnectionFile());
    return saved.valid && saved.stateFolderAvailable ? saved.stateDirectory : juce::File();
}

juce::File libraryDirectory()
{
    if (stateOverride().isNotEmpty())
    {
        const auto state = clientStateDirectory();
        // The empty case is tested first because a child of an empty folder would still be a path.
        return state == juce::File() ? juce::File() : state.getChildFile ("Library");
    }
    const auto saved = readSavedConnection (runtimeConnectionFile());
    return saved.valid && saved.libraryAvailable ? saved.libraryRoot : juce::File();
}

juce::String folderIdentity (const juce::File& folder)
{
    if (! isUnredirected (folder, true))
        return {};
    return platform::directoryIdentity (folder);
}

bool isUnredirected (const juce::File& path, bool mustBeDirectory)
{
    if (path.getFullPathName().isEmpty())
        return false;
    const auto target = inspectPath (path, true);
    if (mustBeDirectory ? ! target.isDirectory : ! target.isRegular)
        return false;
    return hasNoLinkOnTheWayUp (path);
}

bool isUsableWorkspaceFolder (const juce::File& folder)
{
    return isUnredirected (folder, true) && readableAndWritable (folder);
}

bool isUsableWorkspacePair (const juce::File& stateFolder, const juce::File& libraryFolder)
{
    // The reverse nesting is allowed: state /w with Library /w/Library passes, while state
    // /w/Library/s with that Library does not.
    if (stateFolder == libraryFolder || stateFolder.isAChildOf (libraryFolder))
        return false;
    if (! isUsableWorkspaceFolder (stateFolder) || ! isUsableWorkspaceFolder (libraryFolder))
        return false;
    const auto session = stateFolder.getChildFile ("session.json");
    // A folder without a session yet is usable; an existing session.json must be an unlinked
    // regular file with read and write access.
    if (inspectPath (session, false).missing)
        return true;
    return isUnredirected (session, false) && readableAndWritable (session);
}

juce::var readWorkspaceSession (const juce::File& stateFolder)
{
    if (stateFolder.getFullPathName().isEmpty())
        return {};
    const auto session = stateFolder.getChildFile ("session.json");
    if (! isUnredirected (session, false))
        return {};
    juce::String text;
    juce::var parsed;
    // Reading, strict parsing and recognition run in this order, and a failure gives the same void
    // value as a missing session.
    if (! readSmallTextFile (session, 1, maxSessionBytes, text) || ! parseStrictJson (text, parsed))
        return {};
    return isValidSessionFile (parsed) ? parsed : juce::var();
}
} // namespace marrowick
