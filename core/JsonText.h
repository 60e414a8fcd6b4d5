#pragma once

#include "core/Outcome.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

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

// Appends JSON text to a string value by value, in writeJsonText's layout, so a document can be
// written straight from the program's own records without building a juce::var first. Separators
// and indents follow from the calls; the caller keeps objects and arrays balanced and gives every
// object member a key before its value.
class JsonTextWriter
{
public:
    JsonTextWriter (std::string& output, JsonLayout layout);

    JsonTextWriter& beginObject();
    void endObject();
    JsonTextWriter& beginArray();
    void endArray();

    // The name of the next member of the open object (UTF-8 up to its NUL); its value follows,
    // as in w.key ("gainDb").number (gain).
    JsonTextWriter& key (const char* name);
    JsonTextWriter& key (const juce::String& name) { return key (name.toRawUTF8()); }

    void string (const char* utf8);
    void string (const juce::String& text) { string (text.toRawUTF8()); }
    void integer (int64_t value);
    void number (double value);
    void boolean (bool value);
    void null();
    // Any value as writeJsonText writes it.
    void value (const juce::var& value);

private:
    struct Level
    {
        bool isObject;
        uint32_t count;
    };

    void beginValue();
    void indent (size_t levels);

    std::string& out;
    bool multiLine;
    const char* lineBreak;
    std::vector<Level> levels;
};

// A double as the writer puts it into JSON text ("0.0", "1.25", "1.0e7"); non-finite values give "null".
juce::String formatJsonDouble (double value);

// The same text into a buffer of at least maxJsonDoubleText bytes (not NUL-terminated); gives its length.
inline constexpr size_t maxJsonDoubleText = 32;
size_t formatJsonDouble (double value, char* buffer);

// Deepest nesting of arrays and objects that parseJsonText accepts.
inline constexpr int maxJsonNesting = 256;

// Bounds that keep a hostile document from stalling the reader: members of one object, and
// different property names in one document (every new name costs more than the one before).
inline constexpr int maxJsonObjectMembers = 10000;
inline constexpr int maxJsonPropertyNames = 50000;

// Parses one JSON value (surrounding white space allowed). Integers that fit 64 bits become
// integer values; every number with a fraction or exponent, or too large for 64 bits, a double.
// On failure the message is "line:column: error: what".
Outcome<juce::var> parseJsonText (const juce::String& text);
// The same for text given as its `size` UTF-8 bytes (no NUL needed after them), such as a file's
// bytes once they were found to be well-formed text: no copy of them is made.
Outcome<juce::var> parseJsonText (const char* utf8, size_t size);

} // namespace marrowick
