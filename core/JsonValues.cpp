/*
 * Finds members of juce::var objects by name and reads values strictly by kind, giving a fallback,
 * an empty text or false where the kind is wrong. Name lookups go through JsonRecord::find,
 * integer reads through jsonIntegerIn. jsonMember and hasJsonMember build a new JsonRecord per
 * call, so only a record that is kept gains from the remembered position.
 */
#include "core/JsonValues.h"

#include <cstring>
#include <limits>

namespace marrowick
{

bool isJsonInteger (const juce::var& v) { return v.isInt() || v.isInt64(); }
bool isJsonNumber (const juce::var& v) { return isJsonInteger (v) || v.isDouble(); }

JsonRecord::JsonRecord (const juce::var& value)
{
    if (auto* object = value.getDynamicObject())
        members = &object->getProperties();
}

// Names are compared as text: making a juce::Identifier of the key would look it up in the
// framework's global string pool, behind a lock, on every read of every member.
const juce::var* JsonRecord::find (const char* key)
{
    if (members == nullptr)
        return nullptr;
    const int count = members->size();
    // i counts the members tried while at walks the positions: with 5 members and next at 3 the
    // order is 3, 4, 0, 1, 2. After a hit on the last member next equals count, which the check
    // below wraps to 0.
    for (int i = 0, at = next; i < count; ++i, ++at)
    {
        if (at >= count)
            at = 0;
        const auto& member = members->begin()[at];
        const char* name = member.name.getCharPointer().getAddress();
        if (name[0] == key[0] && std::strcmp (name, key) == 0)
        {
            next = at + 1;
            return &member.value;
        }
    }
    return nullptr;
}

const juce::var& JsonRecord::operator[] (const char* key)
{
    // Static, so that the reference returned for a missing key outlives the call.
    static const juce::var none;
    const auto* value = find (key);
    return value != nullptr ? *value : none;
}

juce::var jsonMember (const juce::var& object, const char* key)
{
    return JsonRecord (object)[key];
}

bool hasJsonMember (const juce::var& object, const char* key) { return JsonRecord (object).has (key); }

juce::String jsonText (const juce::var& v) { return v.isString() ? v.toString() : juce::String(); }

int64_t jsonInteger (const juce::var& v, int64_t fallback)
{
    return jsonIntegerIn (v, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()).value_or (fallback);
}

std::optional<int64_t> jsonIntegerIn (const juce::var& v, int64_t low, int64_t high)
{
    if (! isJsonInteger (v))
        return std::nullopt;
    const auto value = (int64_t) static_cast<juce::int64> (v);
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

int32_t jsonInt32 (const juce::var& v, int32_t fallback)
{
    // The range makes the outer cast lossless: 2147483648 gives the fallback.
    return (int32_t) jsonIntegerIn (v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()).value_or (fallback);
}

double jsonNumber (const juce::var& v, double fallback) { return isJsonNumber (v) ? (double) v : fallback; }

bool jsonTruth (const juce::var& v)
{
    if (v.isBool())
        return (bool) v;
    // Compared as a double, so 0.5 counts as true.
    return isJsonNumber (v) && (double) v != 0.0;
}

} // namespace marrowick
