#pragma once

#include "repair/ToolRun.h"

namespace marrowick::repair_tool
{
// The mode "check": verifies the saved connection without changing it, writes the blamed path to
// the result file (argument 4) at the first failed check, or the report (argument 5, "-" for
// none) when all pass, and answers the exit code. It never writes over the runtime connection
// file, the engine's files or a file the check reads: such a result or report path is refused
// with the code of a report that cannot be written, before anything else happens.
int runCheckMode (const ToolRun& run);
} // namespace marrowick::repair_tool
