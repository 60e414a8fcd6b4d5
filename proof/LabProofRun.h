#pragma once

#include "proof/RunContext.h"

#include <functional>
#include <vector>

namespace marrowick
{
struct AppearanceContext;

// The LAB proof run's tally: it goes on from the chain's (labRunChecks, labRunFailures) and is
// reported only in lab-proof.json, never written back into the run state.
struct ProofTally
{
    int checks = 0;
    juce::StringArray failures;

    // Every check counts once; a failed one appends its sentence once.
    void recordCheck (bool ok, const juce::String& sentence);
};

// What the stages of one proof run share.
struct ProofRun
{
    RunContext& run;
    ProofTally& tally;
    AppearanceContext& appearance;
};

// One stage of the proof run, in its fixed place. A stage without a body is not built in this
// program: it makes no check and is named in the report's "notBuilt" list. A stage whose body
// drives the pages but whose checks are not built yet names itself there too.
struct ProofStage
{
    juce::String name;
    std::function<void (ProofRun&)> body;
    bool checksBuilt = false;
};

// The fifteen stages in their order, the last (page snapshots and report) being the run's end.
std::vector<ProofStage> labProofStages();

// The names "notBuilt" lists for a stage table: "<order> <name>" of each stage without a body or
// without its checks, in order.
juce::StringArray notBuiltStages (const std::vector<ProofStage>& stages);

// The LAB chain's last run: all stages in order (each runs whatever an earlier one found; the last
// writes the PLAY, BRAXEL and Library pages as "play-with-lab-tab-1920x1080.png" and so on), then
// the summary and "lab-proof.json" in labRunFolder, the return value 1 when the chain collected
// any failure sentence (else the framework's default), and the application's quit request.
void runLabProof (RunContext& run);
// The same over another stage table.
void runLabProof (RunContext& run, const std::vector<ProofStage>& stages);
} // namespace marrowick
