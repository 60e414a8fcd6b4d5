#include "platform/Environment.h"
#include "repair/ToolRun.h"

#include <cstdio>

int main (int argc, char* argv[])
{
    marrowick::platform::applyEnvironmentDefaults();
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    using marrowick::repair_tool::ToolResult;
    const auto result = marrowick::repair_tool::runRepairTool (arguments);
    if (result.stream != ToolResult::Stream::none)
    {
        const auto text = result.line + "\n";
        std::fputs (text.toRawUTF8(), result.stream == ToolResult::Stream::output ? stdout : stderr);
    }
    return result.exitCode;
}
