/*
 * Builds a template path under the temporary folder and lets mkdtemp turn it into a new folder.
 */
#include "platform/RunFolders.h"

#include <cstdlib>
#include <vector>

namespace marrowick::platform
{
juce::File createRunFolder (const juce::String& prefix)
{
    if (prefix.containsChar ('/'))
        return {};
    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory);
    const auto pattern = base.getChildFile (prefix + "XXXXXX").getFullPathName().toStdString();
    // mkdtemp overwrites the six X characters in place, so it needs a writable, zero-terminated
    // copy.
    std::vector<char> text (pattern.begin(), pattern.end());
    text.push_back (0);
    // mkdtemp creates the folder exclusively with mode 0700.
    if (::mkdtemp (text.data()) == nullptr)
        return {};
    return juce::File (juce::String::fromUTF8 (text.data()));
}
} // namespace marrowick::platform
