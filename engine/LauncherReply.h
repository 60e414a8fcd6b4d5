#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// The outcome of an engine start, and of reading the launcher's reply.
struct EngineStartResult
{
    bool started = false;
    juce::File discoveryFile;
    juce::String code;    // upper-case code, empty on success
    juce::String message; // may be empty
};

// Reads the launcher's reply: the last output line that, trimmed, starts with "{" and is a JSON object.
EngineStartResult parseLauncherReply (const juce::String& output, int exitCode);
} // namespace marrowick
