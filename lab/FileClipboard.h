#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::lab
{
// The two forms of files on a clipboard. This desktop takes the list of files as "text/uri-list"
// text: one "file://" URI per line, each byte outside the unreserved set percent-encoded, CRLF after
// each. The other desktop's shell block (a 20-byte header whose first field is the list's offset 20
// and whose fifth says the names are UTF-16, then the path in UTF-16, its terminator and the
// list's terminator) is kept as the pure builder it is, 2 n + 24 bytes for n UTF-16 units.
juce::String uriListText (const juce::StringArray& absolutePaths);
juce::MemoryBlock shellFileListBlock (const juce::String& absolutePath);
} // namespace marrowick::lab
