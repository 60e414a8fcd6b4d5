/*
 * Finds out whether the installation is new and keeps the quick start's progress in a one-word
 * file. The two functions that take a view change only the flags in memory and return whether the
 * marker is due, so the caller must follow a true result with writeQuickStartMarker for the
 * progress to outlast this run.
 */
#include "braxel/workbench/QuickStartMarker.h"

#include "core/AtomicWrite.h"
#include "core/Utf8Text.h"
#include "platform/DurableFiles.h"

namespace marrowick
{
namespace
{
// The marker holds one word; anything far longer is not a marker and is not read.
constexpr juce::int64 maximumMarkerBytes = 4096;

bool holdsAny (const juce::File& folder, int whatToFind, const juce::String& pattern)
{
    return folder.isDirectory() && folder.getNumberOfChildFiles (whatToFind, pattern) > 0;
}
} // namespace

bool isFirstRun (const juce::File& stateFolder, const juce::File& labRoot)
{
    if (stateFolder == juce::File() || labRoot == juce::File())
        return false;
    // The tests stop at the first trace of earlier work, and the two single files are looked up
    // before any folder is listed.
    return ! stateFolder.getChildFile ("session.json").exists() && ! labRoot.getChildFile ("lab-state.json").exists()
           && ! holdsAny (labRoot.getChildFile ("recovery"), juce::File::findFiles, "*.json")
           && ! holdsAny (labRoot, juce::File::findDirectories, "*.kestrap");
}

juce::File quickStartMarkerFile (const juce::File& stateFolder)
{
    return stateFolder == juce::File() ? juce::File() : stateFolder.getChildFile ("quick-start-v1.txt");
}

void readQuickStartMarker (const juce::File& marker, QuickStartFlags& flags)
{
    // Read only as a plain file: a pipe of that name would hold up the start-up for good.
    juce::MemoryBlock bytes;
    juce::String text;
    if (marker == juce::File() || ! platform::readWholeFile (marker, bytes, maximumMarkerBytes)
        || ! decodeUtf8Text (bytes.getData(), bytes.getSize(), text))
        return;
    // Trimming removes the line end that writeQuickStartMarker adds. Flags are only set here, so
    // one that was already set stays set.
    const auto word = text.trim();
    if (word == "pending")
        flags.pending = true;
    else if (word == "completed")
        flags.completed = true;
}

bool writeQuickStartMarker (const juce::File& marker, const juce::String& word)
{
    if (marker == juce::File() || ! marker.getParentDirectory().createDirectory())
        return false;
    const auto line = word + "\r\n";
    // The length is counted in bytes, not characters, to match the UTF-8 data.
    return replaceWithBytes (marker, line.toRawUTF8(), line.getNumBytesAsUTF8());
}

bool takeFirstRestoredView (QuickStartFlags& flags, const SessionView& view, bool sessionExists)
{
    // Set ahead of the early return, so a pending marker makes this a first run even when the view
    // applied no recipe.
    flags.firstRun = view.firstRunRecipeApplied || flags.pending;
    if (! view.firstRunRecipeApplied || storageBlocked (view) || flags.completed || ! sessionExists)
        return false;
    flags.pending = true;
    return true;
}

bool markQuickStartCompleted (QuickStartFlags& flags, const SessionView& view, bool sessionExists, const juce::File& marker)
{
    // The flags change even when nothing can be stored; the conditions below decide only about the
    // file.
    flags.completed = true;
    flags.pending = false;
    flags.requested = false;
    return sessionExists && ! storageBlocked (view) && marker != juce::File();
}
} // namespace marrowick
