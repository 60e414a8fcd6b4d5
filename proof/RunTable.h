#pragma once

#include "proof/RunContext.h"

#include <functional>

namespace marrowick
{
using RunEntry = std::function<void (RunContext&)>;

// The program's runs, one entry point each, as the timer's dispatch starts them (proof/RunDispatch):
// - labRender: LAB render run, once, when labRunTicks counts down to 0;
// - engineStep: one step of the LAB engine run, on every tick while engineRunStage > 0;
// - deviceRun: LAB device run, once deviceRunAt is more than 3000 ms ago;
// - dropCheck: Library drop check (it runs the LAB sourcing run at its end), at dropCheckAt or
//   once the drop has landed;
// - labProof: LAB proof run, at labProofAt or once the sourcing run's insertions have landed;
// - preview: preview run, after 30 engine-ready ticks or 1200 ticks.
// Each reads what the run before it left in the context's RunState and the project.
struct RunTable
{
    RunEntry labRender, engineStep, deviceRun, dropCheck, labProof, preview;

    // The names of the entries left empty (a composition fault).
    juce::StringArray unsetEntries() const;
};

// The runs this program holds. A run not built yet ends its chain as a failure that names it
// (notBuiltLabRun, notBuiltEngineRun, notBuiltPreviewRun), never as a pass; a run that is built
// takes its entry's place here, as a function of the RunContext (for example
// `table.labRender = runLabRender;`).
RunTable programRunTable();

// The failure message of a run that this program does not hold: "<name> is not built in this program."
juce::String notBuiltMessage (const juce::String& runName);
// A LAB chain run: the chain's failure record (lab-proof.json) with that message, exit code 1.
RunEntry notBuiltLabRun (const juce::String& runName);
// The LAB engine run: lab-engine-proof.json not passed with that message, exit code 1.
RunEntry notBuiltEngineRun (const juce::String& runName);
// The preview run: the message on standard error, exit code 1.
RunEntry notBuiltPreviewRun (const juce::String& runName);
} // namespace marrowick
