#include "engine/RuntimeConnection.h"

#include "engine/ClientFolders.h"
#include "engine/PathInspection.h"
#include "engine/StrictJson.h"
#include "platform/PathAttributes.h"
#include "platform/PathRules.h"

#include <mutex>

namespace marrowick
{
namespace
{
std::mutex overrideLock;
juce::File executableFolderOverride;

bool readAbsolutePath (const juce::DynamicObject& object, const char* name, juce::File& path)
{
    const auto& value = object.getProperty (name);
    if (! value.isString() || ! platform::isAbsolutePathText (value.toString()))
        return false;
    path = juce::File (value.toString());
    return true;
}

// The folder flags: a readable directory with the recorded identity, and whether it can be written.
// A folder reached through a link is never available, whether or not an identity was recorded: the
// link could be changed to lead to another folder at any time.
void checkFolder (const juce::File& folder, const juce::String& identity, bool& available, bool& writable)
{
    available = isUnredirected (folder, true) && folder.hasReadAccess()
                && (identity.isEmpty() || folderIdentity (folder) == identity);
    writable = available && platform::hasWriteAccess (folder);
}
} // namespace

void setExecutableFolderOverride (const juce::File& folder)
{
    const std::lock_guard<std::mutex> hold (overrideLock);
    executableFolderOverride = folder;
}

juce::File runtimeConnectionFile()
{
    juce::File folder;
    {
        const std::lock_guard<std::mutex> hold (overrideLock);
        folder = executableFolderOverride;
    }
    if (folder == juce::File())
    {
        // The program may be started through a linked folder; its own folder is the one the link
        // leads to, so the link checks on the connection file do not refuse it.
        const auto executable = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
        const auto resolved = platform::finalPath (executable);
        folder = (resolved != juce::File() ? resolved : executable).getParentDirectory();
    }
    return folder.getChildFile ("marrowick-runtime.json");
}

SavedConnection readSavedConnection (const juce::File& file)
{
    namespace msg = runtime_connection_messages;
    SavedConnection c;

    // Neither the file nor a folder above it may be a link: a redirected connection could point anywhere.
    const auto info = inspectPath (file, false);
    c.fileExists = info.exists;
    if (! c.fileExists)
    {
        c.message = msg::missing;
        return c;
    }
    juce::String text;
    juce::var parsed;
    if (! info.isRegular || ! hasNoLinkOnTheWayUp (file) || ! readSmallTextFile (file, 1, maxRuntimeConnectionBytes, text)
        || ! parseStrictJson (text, parsed))
    {
        c.message = msg::invalid;
        return c;
    }
    const auto* object = parsed.getDynamicObject();
    if (object == nullptr)
    {
        c.message = msg::invalid;
        return c;
    }
    const auto& schema = object->getProperty ("schemaVersion");
    const auto& existing = object->getProperty ("existingLibrary");
    if (! isJsonInteger (schema) || (juce::int64) schema != 1 || ! existing.isBool()
        || ! readAbsolutePath (*object, "launcherPath", c.launcherPath)
        || ! readAbsolutePath (*object, "stateDirectory", c.stateDirectory)
        || ! readAbsolutePath (*object, "libraryRoot", c.libraryRoot))
    {
        c.message = msg::invalid;
        return c;
    }
    c.valid = true;
    c.existingLibrary = (bool) existing;

    juce::String* identities[] = { &c.stateIdentity, &c.libraryIdentity, &c.sharedLibraryIdentity };
    const char* identityKeys[] = { "stateIdentity", "libraryIdentity", "sharedLibraryIdentity" };
    for (int i = 0; i < 3; ++i)
    {
        if (! object->hasProperty (identityKeys[i]))
            continue;
        const auto& value = object->getProperty (identityKeys[i]);
        if (! value.isString() || value.toString().isEmpty())
        {
            c.valid = false;
            c.message = msg::identityInvalid;
            return c;
        }
        *identities[i] = value.toString();
    }

    if (c.sharedLibraryIdentity.isNotEmpty() && ! readAbsolutePath (*object, "sharedLibraryRoot", c.sharedLibraryRoot))
    {
        c.valid = false;
        c.message = msg::sharedIdentityInvalid;
        return c;
    }

    // A launcher reached through a link (on itself or a folder above it) is not the one recorded: the
    // link could be changed to start any program.
    c.launcherAvailable = isUnredirected (c.launcherPath, false) && c.launcherPath.hasReadAccess();
    bool stateWritable = false;
    checkFolder (c.stateDirectory, c.stateIdentity, c.stateFolderAvailable, stateWritable);
    if (stateWritable)
    {
        const auto session = c.stateDirectory.getChildFile ("session.json");
        // The session file may be absent; when present it must be a plain, writable file (a link or
        // a folder in its place would send the session's writes elsewhere or make them fail). One
        // that cannot even be looked at (a folder without search access) is not absent.
        const auto sessionInfo = inspectPath (session, false);
        stateWritable = sessionInfo.missing || (sessionInfo.isRegular && ! sessionInfo.isLink && session.hasWriteAccess());
    }
    c.stateFolderWritable = stateWritable;
    checkFolder (c.libraryRoot, c.libraryIdentity, c.libraryAvailable, c.libraryWritable);

    if (! c.stateFolderAvailable)
        c.message = msg::stateUnavailable;
    else if (! c.stateFolderWritable)
        c.message = msg::stateReadOnly;
    else if (! c.launcherAvailable)
        c.message = msg::launcherMissing;
    else if (! c.libraryAvailable)
        c.message = msg::libraryUnavailable;
    else if (! c.libraryWritable)
        c.message = msg::libraryReadOnly;
    else
        c.usable = true;
    return c;
}
} // namespace marrowick
