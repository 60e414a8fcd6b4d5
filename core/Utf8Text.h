#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace marrowick
{
// Text that reaches the program as bytes (files, the output of other programs). The framework's
// decoder trusts its input: a sequence cut off at the end makes it read past the bytes, and a NUL
// silently ends the text. So bytes become text only when they are well-formed UTF-8.

// Bytes in the well-formed multi-byte UTF-8 sequence at p (no overlong forms, no surrogates, at
// most U+10FFFF) that fits in the `available` bytes from p; 0 for anything else, ASCII included.
int utf8SequenceLength (const char* p, size_t available);

// True when the bytes are well-formed UTF-8 without NUL bytes, the text decodeUtf8Text accepts.
bool isWellFormedUtf8Text (const void* data, size_t size);

// The bytes as text when they are well-formed UTF-8 without NUL bytes; otherwise false, with
// `text` empty.
bool decodeUtf8Text (const void* data, size_t size, juce::String& text);
} // namespace marrowick
