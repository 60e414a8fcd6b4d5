#pragma once

#include "braxel/WorkbenchServices.h"

namespace marrowick
{
// The workbench's services in the running program: the real session on this machine's engine
// setup, one background thread, the system clipboard, the desktop's folder services, the
// Diagnostics report and the UI preferences file.
WorkbenchServices processWorkbenchServices();
} // namespace marrowick
