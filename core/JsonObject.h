#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <utility>

namespace marrowick
{
// A JSON object of the given members, in their order: the short way to write a reply or request
// body in place.
juce::var jsonObject (std::initializer_list<std::pair<const char*, juce::var>> members);
} // namespace marrowick
