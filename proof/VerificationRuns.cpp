#include "proof/VerificationRuns.h"

#include "proof/RunDispatch.h"

namespace marrowick
{
namespace
{
RunStarts startsFor (const RunTable& table, RunContext& run)
{
    const auto bind = [&run] (const RunEntry& entry) { return [&run, &entry] { entry (run); }; };
    return { bind (table.labRender), bind (table.engineStep), bind (table.deviceRun),
             bind (table.dropCheck), bind (table.labProof),   bind (table.preview) };
}
} // namespace

VerificationRuns::VerificationRuns (RunTable table, std::shared_ptr<RunEnding> programEnding, std::function<double()> now)
    : runs (std::move (table)), ending (std::move (programEnding)), clock (std::move (now))
{
}

void VerificationRuns::beforeTransport (Workbench& workbench)
{
    auto* lab = labWorkspaceOf (workbench);
    if (lab == nullptr)
        return;
    RunContext run { workbench, *lab, workbench.runState(), *ending };
    const auto& project = lab->controller().project();
    RunFacts facts;
    facts.now = clock();
    facts.trackCount = (int) project.tracks.size();
    facts.firstTrackClips = project.tracks.empty() ? 0 : (int) project.tracks.front().clips.size();
    facts.labStatus = lab->controller().statusLine().text();
    facts.engineReady = workbench.sessionView().ready;
    dispatchBeforeTransport (run.state, facts, startsFor (runs, run));
}

void VerificationRuns::afterRefresh (Workbench& workbench)
{
    auto* lab = labWorkspaceOf (workbench);
    if (lab == nullptr)
        return;
    RunContext run { workbench, *lab, workbench.runState(), *ending };
    dispatchAfterRefresh (run.state, workbench.sessionView().ready, startsFor (runs, run));
}

std::shared_ptr<WorkbenchRuns> makeProgramRuns()
{
    return std::make_shared<VerificationRuns> (programRunTable(), applicationEnding(),
                                               [] { return juce::Time::getMillisecondCounterHiRes(); });
}
} // namespace marrowick
