#pragma once

#include "repair/ToolRun.h"

namespace marrowick::repair_tool
{
// The modes "new" (a fresh local workspace) and "restore" (the workspace and Library named by
// arguments 4 and 5): the checks before the repair, the engine's connection repair itself and the
// final verification of what it wrote.
ToolResult runRepairMode (const ToolRun& run, bool newWorkspace);
} // namespace marrowick::repair_tool
