#pragma once

#include <juce_core/juce_core.h>

#include <string_view>

namespace marrowick
{
// Exactly `length` lower-case hexadecimal digits (the form of content ids, tokens and request ids).
// The bytes are checked, so no decoding of malformed UTF-8 can turn other bytes into digits.
bool isLowerHex (std::string_view text, size_t length);
bool isLowerHex (const juce::String& text, size_t length);

// A content id: the SHA-256 of a file's bytes as exactly 64 lower-case hexadecimal digits.
bool isContentId (const juce::String& text);

// The content id of the file's bytes, or empty when the file cannot be opened or read.
juce::String sha256OfFile (const juce::File& file);
} // namespace marrowick
