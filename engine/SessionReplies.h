#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::session_replies
{
// Small readers of engine replies that never trust a member's type.
inline bool is2xx (int status) { return status >= 200 && status < 300; }

inline juce::String stringProperty (const juce::var& object, const char* name)
{
    const auto v = object.getProperty (name, {});
    return v.isString() ? v.toString() : juce::String();
}
} // namespace marrowick::session_replies
