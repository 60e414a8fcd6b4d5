/*
 * Runs a table of stages one after another over a shared tally, then writes the report and asks
 * the application to quit. A stage gets a ProofRun, which refers to the run, the tally and the
 * appearance context and owns none of them, so it must not be kept beyond the call. The table is a
 * parameter, which lets the same sequence run over other stages.
 */
#include "proof/LabProofRun.h"

#include "proof/AppearanceRun.h"
#include "proof/LabProofReport.h"
#include "proof/ProofOperations.h"
#include "proof/ProofStages.h"

namespace marrowick
{
void ProofTally::recordCheck (bool ok, const juce::String& sentence)
{
    ++checks;
    if (! ok)
        failures.add (sentence);
}

namespace
{
void pageSnapshots (RunContext& run)
{
    // Each page is laid out again after the switch and before its picture, so that it is drawn at
    // the full 1920x1080.
    for (const auto& [page, name] : {std::pair{WorkbenchMode::play, "play"}, std::pair{WorkbenchMode::braxel, "braxel"},
                                     std::pair{WorkbenchMode::library, "library"}})
    {
        run.workbench.setWorkspaceMode (page);
        layoutAt (run.workbench, 1920, 1080);
        writeComponentPng (run.state.labRunFolder, &run.workbench, juce::String (name) + "-with-lab-tab-1920x1080");
    }
}
} // namespace

std::vector<ProofStage> labProofStages()
{
    // Position matters: notBuiltStages numbers the stages by it, and the page snapshots come last
    // because they leave the LAB page.
    return {
        sourcingResultsStage(),
        pitchTimeStage(),
        editingStage(),
        tempoStage(),
        stretchStage(),
        crossfadeStage(),
        mixerStage(),
        dragOutStage(),
        effectsStage(),
        waveOneStage(),
        waveTwoStage(),
        waveThreeStage(),
        generationStage(),
        appearanceStage(),
        {"page snapshots and report", [] (ProofRun& proof) { pageSnapshots (proof.run); }, true},
    };
}

juce::StringArray notBuiltStages (const std::vector<ProofStage>& stages)
{
    juce::StringArray names;
    // Numbers start at 1. A first stage "x" without a body gives "1 x"; with a body but
    // checksBuilt false it gives "1 x (its checks)".
    for (size_t i = 0; i < stages.size(); ++i)
        if (! stages[i].body || ! stages[i].checksBuilt)
            names.add (juce::String ((int) i + 1) + " " + stages[i].name + (stages[i].body ? " (its checks)" : ""));
    return names;
}

void runLabProof (RunContext& run)
{
    runLabProof (run, labProofStages());
}

void runLabProof (RunContext& run, const std::vector<ProofStage>& stages)
{
    auto& state = run.state;
    if (state.labRunReport == nullptr)
        state.labRunReport = new juce::DynamicObject();
    // Copies of the chain's count and sentences, so failures from the earlier runs also decide
    // "passed" and the return value.
    ProofTally tally{state.labRunChecks, state.labRunFailures};
    AppearanceContext appearance{run.workbench, run.lab, state.labRunFolder};
    ProofRun proof{run, tally, appearance};
    // Each stage runs whatever an earlier one found; a failed check never stops the run.
    for (const auto& stage : stages)
        if (stage.body)
            stage.body (proof);

    // Must follow the loop, as the stages may still change the tally and add their own keys to the
    // report.
    addProofSummary (*state.labRunReport, tally.checks, tally.failures, notBuiltStages (stages), state.fiveLaneBounce);
    (void) writeLabProofReport (state.labRunFolder, state.labRunReport);
    if (! tally.failures.isEmpty())
        run.ending.setReturnValue (1);
    run.ending.requestQuit();
}
} // namespace marrowick
