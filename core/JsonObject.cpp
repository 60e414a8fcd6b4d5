/*
 * Builds a reference-counted JSON object from name and value pairs.
 */
#include "core/JsonObject.h"

namespace marrowick
{
juce::var jsonObject (std::initializer_list<std::pair<const char*, juce::var>> members)
{
    auto* object = new juce::DynamicObject();
    juce::var result (object);
    // A repeated name keeps its first place but takes the last value.
    for (const auto& [name, value] : members)
        object->setProperty (name, value);
    return result;
}
} // namespace marrowick
