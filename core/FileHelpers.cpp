#include "core/FileHelpers.h"

#include "core/AtomicWrite.h"
#include "core/ContentId.h"
#include "platform/DurableFiles.h"
#include "platform/HardLinks.h"
#include "platform/PathAttributes.h"
#include "platform/PathRules.h"

namespace marrowick
{
bool replaceFile (const juce::File& temporary, const juce::File& target, bool replaceExisting)
{
    if (platform::pathsEqual (temporary, target)
        || ! platform::pathsEqual (temporary.getParentDirectory(), target.getParentDirectory())
        || ! temporary.existsAsFile() || target.isDirectory())
        return false;
    return platform::moveFileWriteThrough (temporary, target, replaceExisting);
}

bool safeCopy (const juce::File& source, const juce::File& target)
{
    if (! source.existsAsFile() || platform::pathsEqual (source, target) || target.exists()
        || ! target.getParentDirectory().isDirectory())
        return false;
    return copyVerified (source, target, sha256OfFile (source)) == VerifiedCopy::placed;
}

bool keepPreviousVersion (const juce::File& current, const juce::File& kept)
{
    const auto folder = kept.getParentDirectory();
    const auto attributes = platform::readAttributes (current);
    if (attributes.isRegularFile && attributes.linkCount == 1 && ! platform::pathsEqual (current, kept) && folder.isDirectory())
    {
        // The leftovers a copy's temporary would have swept from the folder go all the same.
        sweepStaleTemporaries (folder);
        if (platform::createHardLink (current, kept) == platform::HardLinkOutcome::linked)
        {
            // The new name must be on the disk before current is replaced. A failed flush only
            // weakens durability, as it does for the move that places a copy, so the link stands.
            (void) platform::flushToDisk (folder);
            return true;
        }
    }
    return safeCopy (current, kept);
}

VerifiedCopy copyVerified (const juce::File& source, const juce::File& target, const juce::String& expectedHash)
{
    // An unreadable file hashes as empty text, so a malformed expected id must never be compared.
    if (! isContentId (expectedHash))
        return VerifiedCopy::notCopied;
    AtomicWrite copy (target);
    if (! copy.copyFrom (source))
        return VerifiedCopy::notCopied;
    if (sha256OfFile (copy.temporary()) != expectedHash)
    {
        copy.discard();
        return VerifiedCopy::hashDiffers;
    }
    // No replacing: a target that appeared in the meantime makes the move fail.
    if (! copy.moveOverTarget (false))
        return VerifiedCopy::notPlaced;
    return VerifiedCopy::placed;
}

namespace
{
bool makeFolderShared (const juce::File& folder)
{
    // Another writer may make the same folder, or one above it, in the same moment: JUCE then fails
    // on the folder the other made, and the next try finds it there and goes on below it.
    for (int attempt = 0; attempt < 8; ++attempt)
        if (folder.createDirectory() || folder.isDirectory())
            return true;
    return false;
}
} // namespace

bool commitContentAddressed (const juce::File& source, const juce::File& target, const juce::String& expectedHash)
{
    // An unreadable file hashes as empty text, so a malformed expected id must never be compared.
    if (! isContentId (expectedHash))
        return false;
    if (platform::pathsEqual (source, target))
        return sha256OfFile (target) == expectedHash;
    if (target.exists())
        return target.existsAsFile() && sha256OfFile (target) == expectedHash;
    if (sha256OfFile (source) != expectedHash)
        return false;
    if (! makeFolderShared (target.getParentDirectory()))
        return false;
    // Two writers of one content id (a render made twice at once) race to place it: the loser
    // finds the same bytes there, which is success.
    const auto placedByAnother = [&] { return target.existsAsFile() && sha256OfFile (target) == expectedHash; };
    const auto link = platform::createHardLink (source, target);
    if (link == platform::HardLinkOutcome::failed)
        return placedByAnother();
    if (link == platform::HardLinkOutcome::linked)
        (void) platform::flushToDisk (target.getParentDirectory()); // a failed flush only weakens durability
    // Where links are impossible the copy is made beside the target and moved there whole, so a
    // copy cut short (a kill, a full disk) never stands under the content id and blocks that sound.
    else if (copyVerified (source, target, expectedHash) != VerifiedCopy::placed)
        return placedByAnother();
    return placedByAnother();
}
} // namespace marrowick
