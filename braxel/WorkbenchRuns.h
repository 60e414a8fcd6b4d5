#pragma once

namespace marrowick
{
class Workbench;

// The verification runs as the workbench's timer reaches them: on every tick it calls
// beforeTransport after the start-up cover's step and before the transport and refresh step, and
// afterRefresh at the end of the tick. The program's composition sets the runs' own form; the
// workbench knows nothing of the LAB chain it dispatches.
class WorkbenchRuns
{
public:
    virtual ~WorkbenchRuns() = default;
    virtual void beforeTransport (Workbench& workbench) = 0;
    virtual void afterRefresh (Workbench& workbench) = 0;
};
} // namespace marrowick
