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

// The largest file the program identifies by its content: a sound of the largest size it takes in
// (2 GiB). Anything larger is refused unread, so a huge or sparse file is not hashed for minutes.
constexpr juce::int64 maximumContentFileBytes = 2147483648LL;

// The content id of the file's bytes, or empty when the file cannot be opened or read, is not a
// regular file (a pipe or device would block or never end) or is larger than maximumBytes.
juce::String sha256OfFile (const juce::File& file, juce::int64 maximumBytes = maximumContentFileBytes);
} // namespace marrowick
