#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{

// JSON text for the project's own files. The framework's writer is matched in layout (two-space
// indents, ", " between single-line members, non-ASCII characters as \u escapes), with doubles
// limited to 15 decimal places and a chosen line break. The reader is strict JSON with a nesting
// limit, so a hostile file is refused instead of exhausting the stack.

enum class JsonLayout
{
    singleLine,
    multiLineLf,
    multiLineCrLf
};

juce::String writeJsonText (const juce::var& value, JsonLayout layout);

// A double as the writer puts it into JSON text ("0.0", "1.25", "1.0e7"); non-finite values give "null".
juce::String formatJsonDouble (double value);

// Deepest nesting of arrays and objects that parseJsonText accepts.
inline constexpr int maxJsonNesting = 256;

// Bounds that keep a hostile document from stalling the reader: members of one object, and
// different property names in one document (every new name costs more than the one before).
inline constexpr int maxJsonObjectMembers = 10000;
inline constexpr int maxJsonPropertyNames = 50000;

// Parses one JSON value (surrounding white space allowed). Integers that fit 64 bits become
// integer values; every number with a fraction or exponent, or too large for 64 bits, a double.
// On failure gives false and a message "line:column: error: what".
bool parseJsonText (const juce::String& text, juce::var& result, juce::String& errorMessage);

} // namespace marrowick
