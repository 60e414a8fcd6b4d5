#pragma once

#include "braxel/WorkbenchRuns.h"
#include "proof/RunEnding.h"
#include "proof/RunTable.h"

#include <memory>

namespace marrowick
{
// The runs as the workbench's timer reaches them: each tick reads the facts the dispatch needs
// (the clock, the LAB project's tracks and status, whether the engine is ready) and lets
// dispatchBeforeTransport / dispatchAfterRefresh start the table's runs on a RunContext. Without
// a LAB page nothing is dispatched.
class VerificationRuns final : public WorkbenchRuns
{
public:
    VerificationRuns (RunTable table, std::shared_ptr<RunEnding> ending, std::function<double()> clock);

    void beforeTransport (Workbench& workbench) override;
    void afterRefresh (Workbench& workbench) override;

    const RunTable& table() const { return runs; }

private:
    RunTable runs;
    std::shared_ptr<RunEnding> ending;
    std::function<double()> clock;
};

// The program's runs: its run table, the running application's ending, the high-resolution clock.
std::shared_ptr<WorkbenchRuns> makeProgramRuns();
} // namespace marrowick
