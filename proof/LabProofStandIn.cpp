/*
 * Closes the chain with a failing report and a quit request, whatever the earlier runs found.
 */
#include "proof/LabProofStandIn.h"

#include "proof/RunFiles.h"
#include "proof/RunTable.h"

namespace marrowick
{
void runLabProofStandIn (RunContext& run) { endChainWithoutProofRun (run.state, run.ending); }

void endChainWithoutProofRun (RunState& state, RunEnding& ending)
{
    // Keeps the report the chain has filled so far; a new one is made only when no run has left
    // any.
    if (state.labRunReport == nullptr)
        state.labRunReport = new juce::DynamicObject();
    auto& report = *state.labRunReport;
    report.setProperty ("passed", false);
    report.setProperty ("error", notBuiltMessage ("LAB proof run"));
    report.setProperty ("checks", state.labRunChecks);
    // The sentences go in as a JSON array, one element each, not joined into a single string.
    juce::Array<juce::var> failures;
    for (const auto& sentence : state.labRunFailures)
        failures.add (sentence);
    report.setProperty ("failures", failures);
    (void) writeRunJson (state.labRunFolder.getChildFile ("lab-proof.json"), juce::var (state.labRunReport.get()));
    ending.setReturnValue (1);
    ending.requestQuit();
}
} // namespace marrowick
