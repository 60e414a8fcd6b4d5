#pragma once

#include "braxel/Workbench.h"
#include "lab/LabWorkspace.h"
#include "proof/RunEnding.h"

namespace marrowick
{
// What a run works on: the generation workspace, its LAB workspace, the run state it keeps and
// how the program ends. A run is a plain function of this context that the timer's dispatch calls.
struct RunContext
{
    Workbench& workbench;
    lab::LabWorkspace& lab;
    RunState& state;
    RunEnding& ending;
};

// The LAB workspace on the workbench's LAB page, or null when the page holds none.
lab::LabWorkspace* labWorkspaceOf (Workbench& workbench);

// The chain's failure record and the engine run's end (proof/RunFailure) on the context's run
// state, with the session view and the clock the workbench has now.
void failLabRun (RunContext& run, const juce::String& message);
void finishEngineRun (RunContext& run, bool passed, const juce::String& message);

// Sets the generation workspace component (not its window) to the size, lays it out and refreshes
// all its controls; every run lays the workspace out at a size through this.
void layoutAt (Workbench& workbench, int width, int height);
} // namespace marrowick
