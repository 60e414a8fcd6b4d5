#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// Recognises the parsed value of a saved "session.json": schema version 1, a prompt, a duration
// of 0.1 to 120 s, 1 to 4 variants, an optional selected artifact digest and job id. No side effects.
bool isValidSessionFile (const juce::var& session);
} // namespace marrowick
