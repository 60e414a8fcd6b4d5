/*
 * Checks the arguments, gathers what the modes share into one ToolRun and hands it to the mode
 * named by the first argument. Malformed arguments and unknown modes end silently with code 50.
 */
#include "repair/ToolRun.h"

#include "platform/PathRules.h"
#include "repair/CheckMode.h"
#include "engine/ConnectionFingerprint.h"
#include "repair/RepairModes.h"
#include "repair/ToolMessages.h"

namespace marrowick::repair_tool
{
namespace
{
constexpr int argumentCount = 6;
} // namespace

ToolResult runRepairTool (const juce::StringArray& arguments)
{
    if (arguments.size() != argumentCount)
        return ToolResult::silent (exit_code::failed);
    // Arguments 3 and 4 are left out because only "restore" reads them, and it checks them itself.
    for (int index : { 1, 2, 5 })
        if (! platform::isAbsolutePathText (arguments[index]))
            return ToolResult::silent (exit_code::failed);

    ToolRun run;
    run.arguments = arguments;
    run.applicationFolder = juce::File (arguments[1]);
    run.registeredLauncher = juce::File (arguments[2]);
    run.localStorage = juce::File (arguments[5]);
    run.runtimeFile = run.applicationFolder.getChildFile (runtimeFileName);
    run.saved = readSavedConnection (run.runtimeFile);
    run.connectionToken = connectionFingerprint (run.runtimeFile);
    // Without a token no mode starts, not even "check".
    if (run.connectionToken.isEmpty())
        return ToolResult::error (exit_code::failed, message::cannotPreserve);

    const auto& mode = arguments[0];
    if (mode == "check")
        return ToolResult::silent (runCheckMode (run));
    if (mode == "new" || mode == "restore")
        return runRepairMode (run, mode == "new");
    return ToolResult::silent (exit_code::failed);
}
} // namespace marrowick::repair_tool
