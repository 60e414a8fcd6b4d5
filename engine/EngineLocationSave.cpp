/*
 * Points the saved runtime connection at the launcher of a newly verified engine installation by
 * changing one key of a JSON file. The whole save runs under a named lock derived from the file's
 * path. The saved connection is first compared with the folders the caller expects, and then the
 * previous installation is asked whether it uses the same shared Library. After that the file is
 * read as plain text, edited in memory, written beside the target and moved over it, provided the
 * text on disk is still the text that was edited.
 */
#include "engine/EngineLocationSave.h"

#include "engine/ClientFolders.h"
#include "engine/EngineConfig.h"
#include "engine/EngineInstallation.h"
#include "engine/PathInspection.h"
#include "engine/RuntimeConnection.h"
#include "engine/StrictJson.h"
#include "core/AtomicWrite.h"
#include "core/JsonText.h"
#include "core/Sha256.h"
#include "platform/DurableFiles.h"
#include "platform/NamedLock.h"
#include "platform/PathAttributes.h"
#include "platform/PathRules.h"

namespace marrowick
{
namespace
{
namespace msg = engine_location_save_messages;

// Relative text is turned down before a juce::File is made from it, because juce::File expects an
// absolute path.
bool isExpectedFolder (const juce::var& value, const juce::File& expected)
{
    return value.isString() && platform::isAbsolutePathText (value.toString())
           && platform::pathsEqual (juce::File (value.toString()), expected);
}

// The runtime connection file's object when it still has the shape that was checked, else null.
juce::DynamicObject* checkedConnectionObject (const juce::var& parsed, const juce::File& expectedState,
                                              const juce::File& expectedLibrary)
{
    // The returned pointer belongs to `parsed`, so it is valid only while the caller keeps that
    // var.
    auto* object = parsed.getDynamicObject();
    if (object == nullptr)
        return nullptr;
    // The type is tested before the cast because a juce::var holding the text "1" also converts to
    // the number 1.
    const auto& schema = object->getProperty ("schemaVersion");
    if (! isExpectedFolder (object->getProperty ("stateDirectory"), expectedState)
        || ! isExpectedFolder (object->getProperty ("libraryRoot"), expectedLibrary)
        || ! isJsonInteger (schema) || (juce::int64) schema != 1 || ! object->getProperty ("existingLibrary").isBool())
        return nullptr;
    return object;
}
} // namespace

// An empty result also stands for "the old installation is no longer there", which is how
// saveEngineLocation tells a moved installation from one that still exists.
juce::File configuredEngineFolder (const juce::File& launcher)
{
    const auto folder = engineFolderFromLauncher (launcher);
    if (folder == juce::File() || ! inspectPath (folder.getChildFile (orvex::configPath), true).isRegular)
        return {};
    return folder;
}

// Hashing turns a path of any length, with its backslashes, into a short name that fits a Windows
// named object. The path is hashed as it is spelled, so all writers have to pass the same spelling
// to meet at the same lock.
juce::String locatorLockName (const juce::File& runtimeFile)
{
    const auto path = runtimeFile.getFullPathName().toStdString();
    return juce::String (orvex::locatorLockPrefix) + juce::String (sha256Hex (path.data(), path.size()));
}

bool launcherConfigMatches (const juce::File& launcher, const EngineVerification& verification)
{
    const auto folder = configuredEngineFolder (launcher);
    if (folder == juce::File())
        return false;
    // readEngineConfig fills in the relocated text as well, but only the shared Library counts for
    // this comparison.
    juce::String relocated;
    juce::File sharedLibrary;
    return readEngineConfig (folder, relocated, &sharedLibrary)
           && platform::pathsEqual (sharedLibrary, verification.sharedLibraryRoot);
}

// Success means that the file names the verified launcher, either because it was replaced or
// because it already did so. The expected folders are what the caller believes is saved; a
// difference is refused rather than overwritten.
juce::Result saveEngineLocation (const juce::File& runtimeFile, const EngineVerification& verification,
                                 const juce::File& expectedStateFolder, const juce::File& expectedLibraryFolder,
                                 bool movedInstallationAccepted, const std::function<void()>& beforeRecheck)
{
    if (! verification.isSuccessful())
        return juce::Result::fail (verification.message);
    if (expectedStateFolder == juce::File() || expectedLibraryFolder == juce::File())
        return juce::Result::fail (msg::foldersUnknown);

    // Released and closed on every way out.
    platform::NamedLock lock (locatorLockName (runtimeFile).toStdString());
    if (! lock.tryEnter())
        return juce::Result::fail (msg::lockBusy);

    // Read after the lock is taken, so another writer that uses the lock cannot change the file
    // between this check and the replacement.
    const auto saved = readSavedConnection (runtimeFile);
    if (! saved.valid || ! platform::pathsEqual (saved.stateDirectory, expectedStateFolder)
        || ! platform::pathsEqual (saved.libraryRoot, expectedLibraryFolder))
        return juce::Result::fail (msg::savedChanged);
    // A connection saved without an identity skips this check. With one, the path alone is not
    // enough: another folder put at the same path has a different identity and is refused.
    if (saved.sharedLibraryIdentity.isNotEmpty()
        && (! platform::pathsEqual (saved.sharedLibraryRoot, verification.sharedLibraryRoot)
            || folderIdentity (verification.sharedLibraryRoot) != saved.sharedLibraryIdentity))
        return juce::Result::fail (msg::sharedIdentityChanged);
    // Tested before the questions about a move and about write access, so saving an unchanged
    // location needs neither a confirmation nor a writable file.
    if (platform::pathsEqual (saved.launcherPath, verification.launcherFile))
        return juce::Result::ok();

    // If the previous installation still has its configuration, that configuration must name the
    // same shared Library, and `movedInstallationAccepted` is not consulted. If it has none,
    // nothing on disk can confirm the link, so the caller's confirmation decides.
    if (configuredEngineFolder (saved.launcherPath) != juce::File())
    {
        if (! launcherConfigMatches (saved.launcherPath, verification))
            return juce::Result::fail (msg::sharedLibraryDiffers);
    }
    else if (! movedInstallationAccepted)
        return juce::Result::fail (msg::movedNotConfirmed);

    if (isReparsePointOrMissing (runtimeFile) || ! platform::hasWriteAccess (runtimeFile))
        return juce::Result::fail (msg::redirected);

    // Kept unchanged until the end, as the reference for the last comparison.
    juce::String firstText;
    juce::var parsed;
    // The strict parse and the shape check are repeated on exactly the text that will be edited,
    // as readSavedConnection did its own separate read.
    auto* object = readSmallTextFile (runtimeFile, 1, maxRuntimeConnectionBytes, firstText)
                           && parseStrictJson (firstText, parsed)
                       ? checkedConnectionObject (parsed, expectedStateFolder, expectedLibraryFolder)
                       : nullptr;
    if (object == nullptr)
        return juce::Result::fail (msg::contentChanged);

    // Only the launcher changes; an existing key keeps its place.
    object->setProperty ("launcherPath", verification.launcherFile.getFullPathName());

    // Removed when this ends, unless it was moved over the runtime file.
    AtomicWrite write (runtimeFile);
    // `object` points into `parsed`, so writing `parsed` includes the new launcher path along with
    // all the other keys.
    const auto text = writeJsonText (parsed, JsonLayout::multiLineLf);
    if (write.write (text.toRawUTF8(), text.getNumBytesAsUTF8()).failed())
        return juce::Result::fail (write.failedStage() == platform::WriteStage::flush ? msg::flushFailed : msg::writeFailed);

    if (beforeRecheck)
        beforeRecheck();

    // This catches a program that changed the file without taking the lock. The move stands last
    // in the condition, so it is not tried when the file cannot be read or its text differs.
    juce::String currentText;
    if (! readSmallTextFile (runtimeFile, 1, maxRuntimeConnectionBytes, currentText) || currentText != firstText
        || ! write.moveOverTarget (true))
        return juce::Result::fail (msg::replaceFailed);
    return juce::Result::ok();
}
} // namespace marrowick
