#pragma once

#include "engine/StrictJson.h"

#include <juce_core/juce_core.h>

namespace marrowick::session_replies
{
// Small readers of engine replies that never trust a member's type.
// The reply body as JSON; void when it is not strict JSON or nests too deep to read safely.
inline juce::var parseReply (const juce::String& body)
{
    juce::var value;
    parseStrictJson (body, value);
    return value;
}

inline bool is2xx (int status) { return status >= 200 && status < 300; }

inline juce::String stringProperty (const juce::var& object, const char* name)
{
    const auto v = object.getProperty (name, {});
    return v.isString() ? v.toString() : juce::String();
}
} // namespace marrowick::session_replies
