#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

namespace marrowick
{

// Typed reads of JSON values as the project formats define them: an "integer" is a number written
// without fraction or exponent, a "number" any number; texts and truth values are taken only from
// values of their own kind.

bool isJsonInteger (const juce::var& v);
bool isJsonNumber (const juce::var& v);

// The value of key in object v (void when v is not an object or lacks the key).
juce::var jsonMember (const juce::var& object, const char* key);
bool hasJsonMember (const juce::var& object, const char* key);

// The members of one object read by name, as a reader of records asks for them: the object is
// found once, and since records are mostly read in the order they were written, each search starts
// after the member found last and wraps round. A value that is not an object has no members. The
// object must outlive the record and stay unchanged while it is read.
class JsonRecord
{
public:
    explicit JsonRecord (const juce::var& value);

    bool isObject() const noexcept { return members != nullptr; }
    // The member's value, or nullptr when there is no such member.
    const juce::var* find (const char* key);
    // The member's value, or a void value when there is no such member.
    const juce::var& operator[] (const char* key);
    bool has (const char* key) { return find (key) != nullptr; }

private:
    const juce::NamedValueSet* members = nullptr;
    int next = 0;
};

juce::String jsonText (const juce::var& v);                          // empty unless a string
int64_t jsonInteger (const juce::var& v, int64_t fallback);           // fallback unless an integer
double jsonNumber (const juce::var& v, double fallback);              // fallback unless a number
bool jsonTruth (const juce::var& v);                                  // true, or a non-zero number

// The value when it is an integer from low to high (both included), else nothing. The checked way
// from JSON to a narrower integer: a number with a fraction or exponent (held as a double, which
// may be far outside any integer type) or one out of range never reaches a cast.
std::optional<int64_t> jsonIntegerIn (const juce::var& v, int64_t low, int64_t high);
int32_t jsonInt32 (const juce::var& v, int32_t fallback);             // fallback unless an integer of 32 bits

} // namespace marrowick
