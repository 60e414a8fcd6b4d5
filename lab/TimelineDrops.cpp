/*
 * Turns drag descriptions into item references by stripping or swapping their prefix, and filters
 * file lists from the system.
 */
#include "lab/TimelineDrops.h"

namespace marrowick::lab::timeline
{
const juce::String clipDragPrefix { "lab-clip:" };
const juce::String fileDragPrefix { "lab-file:" };
const juce::String artifactDragPrefix { "lab-artifact:" };
const juce::String stemDragPrefix { "lab-stem:" };
const juce::String libraryDragPrefix { "mw-artifact:" };
const juce::String artifactItemPrefix { "artifact:" };

juce::String itemReference (const juce::String& description)
{
    if (description.startsWith (fileDragPrefix))
        return description.substring (fileDragPrefix.length());
    // Swaps the prefix, so "lab-artifact:42" becomes "artifact:42", from which artifactIdOfItem
    // recovers "42".
    if (description.startsWith (artifactDragPrefix))
        return artifactItemPrefix + description.substring (artifactDragPrefix.length());
    return {};
}

juce::String artifactIdOfItem (const juce::String& item)
{
    return item.startsWith (artifactItemPrefix) ? item.substring (artifactItemPrefix.length()) : juce::String();
}

bool isWavFileList (const juce::StringArray& files)
{
    // An empty list would otherwise run through the loop without a refusal and be accepted.
    if (files.isEmpty())
        return false;
    for (const auto& f : files)
        if (! f.endsWithIgnoreCase (".wav"))
            return false;
    return true;
}
} // namespace marrowick::lab::timeline
