/*
 * Resolves the LAB root afresh on each call from the environment and the folders on disk, without
 * caching, so the answer can change while the program runs once the newer folder appears beside
 * the older one.
 */
#include "model/LabRoot.h"

#include "platform/Environment.h"
#include "platform/PathRules.h"

namespace marrowick::lab
{
juce::File labRoot()
{
    const auto configured = platform::environmentValue ("MW_LAB_ROOT");
    if (configured.isNotEmpty())
        return platform::isAbsolutePathText (configured) ? juce::File (configured) : juce::File();
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    const auto root = documents.getChildFile ("QUORVANE").getChildFile ("LAB");
    const auto older = documents.getChildFile ("Marrowick").getChildFile ("LAB");
    if (! root.isDirectory() && older.isDirectory())
        return older;
    return root;
}
} // namespace marrowick::lab
