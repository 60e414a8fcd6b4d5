#include "engine/EngineLocationSave.h"

#include "engine/ClientFolders.h"
#include "engine/EngineConfig.h"
#include "engine/EngineInstallation.h"
#include "engine/PathInspection.h"
#include "engine/RuntimeConnection.h"
#include "engine/StrictJson.h"
#include "core/FileHelpers.h"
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

// The installation folder of a launcher when that folder holds an engine configuration, else empty.
juce::File configuredEngineFolder (const juce::File& launcher)
{
    const auto folder = engineFolderFromLauncher (launcher);
    if (folder == juce::File() || ! inspectPath (folder.getChildFile (orvex::configPath), true).isRegular)
        return {};
    return folder;
}

bool isExpectedFolder (const juce::var& value, const juce::File& expected)
{
    return value.isString() && platform::isAbsolutePathText (value.toString())
           && platform::pathsEqual (juce::File (value.toString()), expected);
}

// The runtime connection file's object when it still has the shape that was checked, else null.
juce::DynamicObject* checkedConnectionObject (const juce::var& parsed, const juce::File& expectedState,
                                              const juce::File& expectedLibrary)
{
    auto* object = parsed.getDynamicObject();
    if (object == nullptr)
        return nullptr;
    const auto& schema = object->getProperty ("schemaVersion");
    if (! isExpectedFolder (object->getProperty ("stateDirectory"), expectedState)
        || ! isExpectedFolder (object->getProperty ("libraryRoot"), expectedLibrary)
        || ! isJsonInteger (schema) || (juce::int64) schema != 1 || ! object->getProperty ("existingLibrary").isBool())
        return nullptr;
    return object;
}
} // namespace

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
    juce::String relocated;
    juce::File sharedLibrary;
    return readEngineConfig (folder, relocated, &sharedLibrary)
           && platform::pathsEqual (sharedLibrary, verification.sharedLibraryRoot);
}

bool saveEngineLocation (const juce::File& runtimeFile, const EngineVerification& verification,
                         const juce::File& expectedStateFolder, const juce::File& expectedLibraryFolder,
                         juce::String& message, bool movedInstallationAccepted,
                         const std::function<void()>& beforeRecheck)
{
    if (! verification.isSuccessful())
    {
        message = verification.message;
        return false;
    }
    if (expectedStateFolder == juce::File() || expectedLibraryFolder == juce::File())
    {
        message = msg::foldersUnknown;
        return false;
    }

    // Released and closed on every way out.
    platform::NamedLock lock (locatorLockName (runtimeFile).toStdString());
    if (! lock.tryEnter())
    {
        message = msg::lockBusy;
        return false;
    }

    const auto saved = readSavedConnection (runtimeFile);
    if (! saved.valid || ! platform::pathsEqual (saved.stateDirectory, expectedStateFolder)
        || ! platform::pathsEqual (saved.libraryRoot, expectedLibraryFolder))
    {
        message = msg::savedChanged;
        return false;
    }
    if (saved.sharedLibraryIdentity.isNotEmpty()
        && (! platform::pathsEqual (saved.sharedLibraryRoot, verification.sharedLibraryRoot)
            || folderIdentity (verification.sharedLibraryRoot) != saved.sharedLibraryIdentity))
    {
        message = msg::sharedIdentityChanged;
        return false;
    }
    if (platform::pathsEqual (saved.launcherPath, verification.launcherFile))
        return true;

    if (configuredEngineFolder (saved.launcherPath) != juce::File())
    {
        if (! launcherConfigMatches (saved.launcherPath, verification))
        {
            message = msg::sharedLibraryDiffers;
            return false;
        }
    }
    else if (! movedInstallationAccepted)
    {
        message = msg::movedNotConfirmed;
        return false;
    }

    if (isReparsePointOrMissing (runtimeFile) || ! platform::hasWriteAccess (runtimeFile))
    {
        message = msg::redirected;
        return false;
    }

    juce::String firstText;
    juce::var parsed;
    auto* object = readSmallTextFile (runtimeFile, 1, maxRuntimeConnectionBytes, firstText)
                           && parseStrictJson (firstText, parsed)
                       ? checkedConnectionObject (parsed, expectedStateFolder, expectedLibraryFolder)
                       : nullptr;
    if (object == nullptr)
    {
        message = msg::contentChanged;
        return false;
    }

    // Only the launcher changes; an existing key keeps its place.
    object->setProperty ("launcherPath", verification.launcherFile.getFullPathName());

    // Removed when this ends, unless it was moved over the runtime file.
    juce::TemporaryFile temporary (runtimeFile);
    const auto text = writeJsonText (parsed, JsonLayout::multiLineLf);
    const char* bytes = text.toRawUTF8();
    const auto written = platform::writeFileFlushed (temporary.getFile(), bytes, text.getNumBytesAsUTF8(), true);
    if (! written)
    {
        message = written.failedStage == platform::WriteStage::flush ? msg::flushFailed : msg::writeFailed;
        return false;
    }

    if (beforeRecheck)
        beforeRecheck();

    juce::String currentText;
    if (! readSmallTextFile (runtimeFile, 1, maxRuntimeConnectionBytes, currentText) || currentText != firstText
        || ! replaceFile (temporary.getFile(), runtimeFile, true))
    {
        message = msg::replaceFailed;
        return false;
    }
    return true;
}
} // namespace marrowick
