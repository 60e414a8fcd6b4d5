/*
 * Makes, holds and deletes the private folder a pitch/time job writes in, and clears away such
 * folders left behind. The constructor and the stale sweep meet only through a named lock derived
 * from the folder's name: whoever holds it may delete the folder. The sweep therefore tests the
 * name, then the attributes, then the lock, before it calls removeStage.
 */
#include "audio/AuthoringStage.h"

#include "core/ContentId.h"
#include "platform/FolderListing.h"
#include "platform/NamedLock.h"
#include "platform/PathAttributes.h"

namespace marrowick::lab
{
namespace
{
const juce::String stagePrefix = ".mw-stage-";

std::string lockNameOf (const juce::String& folderName)
{
    // The constructor and the sweep must build this name alike, or the sweep would take the folder
    // of a running job for a stale one.
    return ("marrowick" + folderName).toStdString();
}

// The lock file goes with the folder; a file left by a killed program goes with its stale folder.
void removeLockFile (const platform::NamedLock& lock)
{
    const auto lockFolder = platform::NamedLock::lockFolder();
    if (lockFolder != juce::File())
        lockFolder.getChildFile (platform::NamedLock::lockFileName (lock.name())).deleteFile();
}

void removeStage (const juce::File& folder, platform::NamedLock& lock)
{
    // The lock is given up last, so nobody else can take it while the folder is still being
    // deleted.
    folder.deleteRecursively (false);
    removeLockFile (lock);
    lock.exit();
}
} // namespace

AuthoringStage::AuthoringStage (const juce::File& packageFolder)
{
    const auto name = stagePrefix + juce::Uuid().toString();
    const auto candidate = packageFolder.getSiblingFile (name);
    auto held = std::make_unique<platform::NamedLock> (lockNameOf (name));
    // The lock comes first, so no cleaner ever sees the folder unheld.
    if (packageFolder == juce::File() || ! held->tryEnter())
        return;
    if (candidate.exists() || ! candidate.createDirectory() || ! candidate.isDirectory())
    {
        removeLockFile (*held);
        return;
    }
    stageFolder = candidate;
    lock = std::move (held);
}

AuthoringStage::~AuthoringStage()
{
    if (stageFolder != juce::File() && lock != nullptr)
        removeStage (stageFolder, *lock);
}

bool isStagingFolderName (const juce::String& name)
{
    return name.startsWith (stagePrefix) && isLowerHex (name.substring (stagePrefix.length()), 32);
}

int removeStaleStagingFolders (const juce::File& folder)
{
    juce::StringArray names;
    if (! platform::listFolderEntries (folder, names))
        return 0;
    int removed = 0;
    for (const auto& name : names)
    {
        if (! isStagingFolderName (name))
            continue;
        const auto stage = folder.getChildFile (name);
        const auto attributes = platform::readAttributes (stage);
        // A link that merely bears a stage's name is skipped, so nothing is deleted through it.
        if (! attributes.isDirectory || attributes.isReparsePoint)
            continue;
        platform::NamedLock lock (lockNameOf (name));
        if (! lock.tryEnter())
            continue;
        removeStage (stage, lock);
        ++removed;
    }
    return removed;
}
} // namespace marrowick::lab
