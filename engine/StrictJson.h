#pragma once

#include "core/JsonValues.h" // the typed reads of parsed values (isJsonInteger, jsonIntegerIn)

#include <juce_core/juce_core.h>

namespace marrowick
{
// The project's strict JSON reader (no single quotes, comments or trailing text, limited nesting)
// for the small files that engine setup trusts; the reason of a failure is not needed here.
// Returns false and leaves `result` void on any fault.
bool parseStrictJson (const juce::String& text, juce::var& result);

// Reads a regular file of `minBytes` to `maxBytes` bytes whole, as well-formed UTF-8 text without NUL bytes;
// false otherwise (binary content, a FIFO or device, a file that grew while it was read).
// The size is checked before reading, and again on the bytes read (the file may change meanwhile).
bool readSmallTextFile (const juce::File& file, juce::int64 minBytes, juce::int64 maxBytes, juce::String& text);
} // namespace marrowick
