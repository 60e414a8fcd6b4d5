/*
 * Keeps one private file for each source content, named by its hash, so that jobs using the same
 * bytes share a copy.
 */
#include "session/GenerationSourceCopy.h"

#include "session/SoundCache.h"
#include "core/ContentId.h"
#include "core/AtomicWrite.h"

namespace marrowick
{
juce::File privateSourceCopyFile (const juce::File& clientStateFolder, const juce::String& sha256)
{
    return clientStateFolder.getChildFile ("sources").getChildFile (sha256 + ".wav");
}

Outcome<juce::File> ensurePrivateSourceCopy (const juce::File& clientStateFolder,
                                             const juce::String& sha256,
                                             const juce::MemoryBlock& bytes,
                                             const char* folderFailure,
                                             const char* saveFailure)
{
    using Copy = Outcome<juce::File>;
    const auto target = privateSourceCopyFile (clientStateFolder, sha256);
    // A copy damaged since it was written fails this check and is written again below instead of
    // being refused.
    if (verifyCachedAudio (target, sha256).wasOk())
        return Copy::success (target);
    // The folder is created last, so an empty state folder or a malformed id leaves nothing on
    // disk. The id is checked because it forms the file name.
    if (clientStateFolder == juce::File() || ! isContentId (sha256) || ! target.getParentDirectory().createDirectory())
        return Copy::failure (folderFailure);
    AtomicWrite write (target);
    if (write.write (bytes.getData(), bytes.getSize()).failed() || ! write.moveOverTarget (true))
        return Copy::failure (saveFailure);
    return Copy::success (target);
}
} // namespace marrowick
