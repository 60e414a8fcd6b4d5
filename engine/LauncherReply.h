#pragma once

#include <juce_core/juce_core.h>

#include <string>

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

// The same for the launcher's output as bytes: output that is not well-formed UTF-8, or holds a
// NUL byte, is no reply (LAUNCHER_REPLY_INVALID).
EngineStartResult parseLauncherOutput (const std::string& output, int exitCode);
} // namespace marrowick
