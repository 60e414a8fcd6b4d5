#pragma once

#include "engine/RuntimeConnection.h"

#include <juce_core/juce_core.h>

namespace marrowick::repair_tool
{
// How one run ended: its exit code and the one console line it prints, if any.
struct ToolResult
{
    enum class Stream
    {
        none,
        output,
        error
    };

    int exitCode = 0;
    Stream stream = Stream::none;
    juce::String line;

    static ToolResult silent (int code) { return { code, Stream::none, {} }; }
    static ToolResult error (int code, const juce::String& text) { return { code, Stream::error, text }; }
    static ToolResult output (int code, const juce::String& text) { return { code, Stream::output, text }; }
};

// What the common start has gathered for a mode: the six arguments (mode first) and the saved
// connection with the runtime file's token as it was at the start.
struct ToolRun
{
    juce::StringArray arguments;
    juce::File applicationFolder;
    juce::File registeredLauncher;
    juce::File localStorage;
    juce::File runtimeFile;
    SavedConnection saved;
    juce::String connectionToken;
};

// Runs the tool on its arguments (without the program name).
ToolResult runRepairTool (const juce::StringArray& arguments);
} // namespace marrowick::repair_tool
