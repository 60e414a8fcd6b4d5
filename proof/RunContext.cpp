/*
 * Small helpers that unpack a RunContext or a Workbench for the functions that do the work.
 */
#include "proof/RunContext.h"

#include "proof/RunFailure.h"

namespace marrowick
{
lab::LabWorkspace* labWorkspaceOf (Workbench& workbench)
{
    auto* pane = workbench.labPane();
    if (pane == nullptr)
        return nullptr;
    // Only direct children of the pane are searched, and the first match is returned.
    for (auto* child : pane->getChildren())
        if (auto* page = dynamic_cast<lab::LabWorkspace*> (child))
            return page;
    return nullptr;
}

void failLabRun (RunContext& run, const juce::String& message) { failLabRun (run.state, run.ending, message); }

void finishEngineRun (RunContext& run, bool passed, const juce::String& message)
{
    finishEngineRun (run.state, run.ending, run.workbench.sessionView(), passed, message, juce::Time::getMillisecondCounterHiRes());
}

void layoutAt (Workbench& workbench, int width, int height)
{
    workbench.setSize (width, height);
    // setSize lays out only when the size changes; this call covers an unchanged size too.
    workbench.resized();
    workbench.refreshControls();
}
} // namespace marrowick
