/*
 * Puts new bytes on disk under a sibling name and then moves that sibling over the target, both in
 * one folder because replaceFile refuses anything else. One object serves one replacement:
 * construct it, fill the temporary with write or copyFrom, then call moveOverTarget. A step that
 * fails deletes the temporary at once, and the destructor does the same for a caller that gives up
 * midway.
 */
#include "core/AtomicWrite.h"

#include "core/FileHelpers.h"
#include "platform/FolderListing.h"
#include "platform/PathAttributes.h"

namespace marrowick
{
namespace
{
constexpr const char* temporarySuffix = ".qvtmp";
// Half of the 32 hex digits a Uuid prints; one of these is the fixed version digit, which leaves
// 60 random bits.
constexpr int randomDigits = 16;

juce::String temporaryName (const juce::File& target)
{
    // A version-4 id is random apart from a few fixed bits, and unlike the shared random source it
    // may be made on any thread.
    return "." + target.getFileName() + "." + juce::Uuid().toString().substring (0, randomDigits) + temporarySuffix;
}

bool isLowerHex (juce::juce_wchar c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
} // namespace

bool isAtomicWriteTemporaryName (const juce::String& name)
{
    const int suffixLength = (int) std::strlen (temporarySuffix);
    // "." + name + "." + digits + suffix, with a name of at least one character.
    const int digitsStart = name.length() - suffixLength - randomDigits;
    // The shortest prefix is ".a.", which puts the digits at index 3; testing that first keeps the
    // index on the next line from going negative.
    if (! name.startsWithChar ('.') || ! name.endsWith (temporarySuffix) || digitsStart < 3
        || name[digitsStart - 1] != '.')
        return false;
    for (int i = digitsStart; i < digitsStart + randomDigits; ++i)
        if (! isLowerHex (name[i]))
            return false;
    return true;
}

void sweepStaleTemporaries (const juce::File& folder)
{
    juce::StringArray names;
    // A folder that can't be listed is left unswept, and the write goes on regardless.
    if (platform::listFolderEntries (folder, names).failed())
        return;
    const auto staleBefore = juce::Time::getCurrentTime() - staleTemporaryAge;
    for (const auto& name : names)
    {
        if (! isAtomicWriteTemporaryName (name))
            continue;
        const auto file = folder.getChildFile (name);
        // Never a folder or a link, whatever its name.
        if (platform::readAttributes (file).isRegularFile && file.getLastModificationTime() < staleBefore)
            file.deleteFile();
    }
}

AtomicWrite::AtomicWrite (const juce::File& target)
    : targetFile (target), temporaryFile (target.getSiblingFile (temporaryName (target)))
{
    sweepStaleTemporaries (target.getParentDirectory());
}

AtomicWrite::~AtomicWrite()
{
    discard();
}

juce::Result AtomicWrite::write (const void* data, size_t size)
{
    const auto written = platform::writeFileFlushed (temporaryFile, data, size, true);
    if (written)
        return juce::Result::ok();
    stage = written.failedStage;
    discard();
    return written.result;
}

bool AtomicWrite::copyFrom (const juce::File& source)
{
    if (platform::copyToNewFile (source, temporaryFile).wasOk())
        return true;
    discard();
    return false;
}

bool AtomicWrite::moveOverTarget (bool replaceExisting)
{
    moved = replaceFile (temporaryFile, targetFile, replaceExisting);
    if (! moved)
        discard();
    return moved;
}

void AtomicWrite::discard()
{
    // After a successful move the bytes belong to the target, so the destructor's call must do
    // nothing.
    if (! moved)
        temporaryFile.deleteFile();
}

bool replaceWithBytes (const juce::File& target, const void* data, size_t size)
{
    AtomicWrite write (target);
    // A failed write skips the move, so the target keeps its old bytes.
    return write.write (data, size).wasOk() && write.moveOverTarget (true);
}
} // namespace marrowick
