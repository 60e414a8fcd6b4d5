#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// A strict JSON reader for the small files that engine setup trusts (RFC 8259 only): no single
// quotes, comments, trailing text, duplicate object keys, unpaired surrogates, NUL characters or
// nesting deeper than 64 levels. Integers become int or int64 values, every other number a double,
// objects keep their key order. Returns false and leaves `result` void on any fault.
bool parseStrictJson (const juce::String& text, juce::var& result);
bool parseStrictJson (const juce::MemoryBlock& utf8, juce::var& result);

// Reads a regular file of `minBytes` to `maxBytes` bytes whole, as UTF-8 text; false otherwise.
// The size is checked before reading, and again on the bytes read (the file may change meanwhile).
bool readSmallTextFile (const juce::File& file, juce::int64 minBytes, juce::int64 maxBytes, juce::String& text);

// True for a var that holds an integer (int or int64), as the strict reader produces them.
inline bool isJsonInteger (const juce::var& v) { return v.isInt() || v.isInt64(); }
} // namespace marrowick
