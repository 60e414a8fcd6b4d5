#include "engine/RegistryValues.h"

#include "engine/StrictJson.h"
#include "platform/Registry.h"

#include <cmath>

namespace marrowick
{
namespace
{
// Registry files are tiny; a huge one is not ours to parse.
constexpr juce::int64 maximumRegistryBytes = 1024 * 1024;

juce::String withoutTrailingBackslash (juce::String key)
{
    while (key.endsWithChar ('\\'))
        key = key.dropLastCharacters (1);
    return key;
}

// The named value as the file holds it (a string or a number), or nothing.
std::optional<juce::var> readRegistryValue (const juce::String& key, const juce::String& valueName)
{
    juce::String text;
    juce::var root;
    if (! readSmallTextFile (platform::registryFile(), 1, maximumRegistryBytes, text) || ! parseStrictJson (text, root))
        return std::nullopt;
    auto* keys = root.getDynamicObject();
    if (keys == nullptr)
        return std::nullopt;
    const auto wanted = withoutTrailingBackslash (key);
    for (const auto& entry : keys->getProperties())
    {
        // Registry keys and value names do not depend on letter case.
        if (! withoutTrailingBackslash (entry.name.toString()).equalsIgnoreCase (wanted))
            continue;
        auto* values = entry.value.getDynamicObject();
        if (values == nullptr)
            return std::nullopt;
        for (const auto& named : values->getProperties())
        {
            if (! named.name.toString().equalsIgnoreCase (valueName))
                continue;
            const auto& value = named.value;
            if (value.isString() || isJsonNumber (value))
                return value;
            return std::nullopt;
        }
        return std::nullopt;
    }
    return std::nullopt;
}
} // namespace

std::optional<juce::String> readRegistryText (const juce::String& key, const juce::String& valueName)
{
    const auto value = readRegistryValue (key, valueName);
    if (! value)
        return std::nullopt;
    if (value->isString())
        return value->toString();
    if (value->isDouble())
    {
        const double number = (double) *value;
        if (number == std::floor (number) && std::abs (number) < 9.0e15)
            return juce::String ((juce::int64) number);
        return juce::String (number);
    }
    return juce::String ((juce::int64) *value);
}
} // namespace marrowick
