#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// A content id: the SHA-256 of a file's bytes as exactly 64 lower-case hexadecimal digits.
bool isContentId (const juce::String& text);

// The content id of the file's bytes, or empty when the file cannot be opened or read.
juce::String sha256OfFile (const juce::File& file);
} // namespace marrowick
