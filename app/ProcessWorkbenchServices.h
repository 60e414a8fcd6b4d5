#pragma once

#include "braxel/WorkbenchServices.h"
#include "lab/LabWorkspace.h"

namespace marrowick
{
// The workbench's services in the running program: the real session on this machine's engine
// setup, one background thread, the system clipboard, the desktop's folder services, the
// Diagnostics report and the UI preferences file.
WorkbenchServices processWorkbenchServices();

// The options every LAB page of the running program gets: it reopens the last project, opens
// projects and picks sound files through the native choosers, asks for names in the styled dialog,
// shows its folder in the desktop's file browser and has its ADD SOUND panel and review shelf.
lab::LabWorkspace::Options programLabOptions();
} // namespace marrowick
