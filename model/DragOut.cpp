/*
 * Stages a copy of a sound under a readable name, ready to be dragged out. Numbered names are
 * tried in turn: a file with the same content is reused, a different one is stepped over, and the
 * first free name receives the copy. A copy that fails ends the search instead of trying the next
 * number.
 */
#include "model/DragOut.h"

#include "core/AtomicWrite.h"
#include "core/ContentId.h"
#include "model/LabRoot.h"

namespace marrowick::lab
{
namespace
{
constexpr int maximumCandidates = 999;

// Sizes come first to spare the hashing. An empty hash is no match, or two files that both gave
// none would look equal.
bool sameContent (const juce::File& a, const juce::File& b)
{
    if (a.getSize() != b.getSize())
        return false;
    const auto hash = sha256OfFile (a);
    return hash.isNotEmpty() && hash == sha256OfFile (b);
}
} // namespace

juce::File dragOutFolder()
{
    const auto root = labRoot();
    if (root == juce::File())
        return {};
    return root.getParentDirectory().getChildFile ("Drag Out");
}

juce::String safeSoundName (const juce::String& title)
{
    // Trimmed again because dropping illegal characters can bare a space: "? Kick" becomes "
    // Kick", then "Kick".
    auto name = juce::File::createLegalFileName (title.trim()).trim().substring (0, 90);
    return name.isEmpty() ? juce::String ("Marrowick sound") : name;
}

Outcome<juce::File> stageDragOut (const juce::File& source, const juce::String& title)
{
    using Staged = Outcome<juce::File>;
    if (! source.existsAsFile())
        return Staged::failure ("That sound's file is not on this computer yet.");
    const auto folder = dragOutFolder();
    if (folder == juce::File() || ! folder.createDirectory())
        return Staged::failure ("The Drag Out folder could not be created.");
    const auto name = safeSoundName (title);
    for (int i = 1; i <= maximumCandidates; ++i)
    {
        // The first name has no number: Kick.wav, then Kick 2.wav, up to Kick 999.wav.
        const auto candidate = folder.getChildFile (i == 1 ? name + ".wav" : name + " " + juce::String (i) + ".wav");
        if (candidate.existsAsFile())
        {
            if (sameContent (candidate, source))
                return Staged::success (candidate);
            continue;
        }
        if (candidate.exists())
            continue; // a folder of that name is not ours to touch
        // Earlier versions copied through "<name>.part"; one a crash left behind goes.
        folder.getChildFile (candidate.getFileName() + ".part").deleteFile();
        AtomicWrite copy (candidate);
        // Never replacing: a file that appeared under the name in the meantime stays.
        if (copy.copyFrom (source) && copy.moveOverTarget (false))
            return Staged::success (candidate);
        return Staged::failure ("The sound could not be copied for dragging out.");
    }
    return Staged::failure ("Too many dragged-out files with that name.");
}
} // namespace marrowick::lab
