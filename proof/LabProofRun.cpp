#include "proof/LabProofRun.h"

#include "proof/AppearanceRun.h"
#include "proof/LabProofReport.h"
#include "proof/Readability.h"

#include <iostream>

namespace marrowick
{
void ProofTally::recordCheck (bool ok, const juce::String& sentence)
{
    ++checks;
    if (! ok)
        failures.add (sentence);
}

void proofStageSetup (RunContext& run)
{
    auto& lab = run.lab;
    if (lab.channelSettingsWindow().isShowing() && lab.channelSettingsWindow().onCloseRequested)
        lab.channelSettingsWindow().onCloseRequested();
    lab.setViewMode (lab::LabViewMode::edit);
    if (auto* shelf = lab.candidateShelf(); shelf != nullptr && shelf->isVisible() && shelf->onClose)
        shelf->onClose();
    layoutAt (run.workbench, 1920, 1080);
}

namespace
{
// The theme in use, live; saved as the user's choice only in the run's own state folder, which
// the chain insists on before its first run (a run never writes the user's preferences).
void switchTheme (Workbench& workbench, visual::Theme theme)
{
    const bool ownStateFolder = juce::SystemStats::getEnvironmentVariable ("MW_CLIENT_STATE_DIR", {}).isNotEmpty();
    workbench.applyAppearance (theme, ownStateFolder);
}

// An OSKEN insert on the first track for the appearance run's effect editor; empty without a track.
juce::String addOskenInsert (lab::LabWorkspace& lab)
{
    const auto& project = lab.editCycle().project();
    auto& actions = lab.channelActions();
    if (project.tracks.empty() || ! actions.addInsert)
        return {};
    const auto trackId = project.tracks.front().trackId;
    juce::StringArray before;
    for (const auto& slot : project.tracks.front().inserts)
        before.add (slot.instanceId);
    actions.addInsert (trackId, "osken");
    const auto& after = lab.editCycle().project();
    for (const auto& slot : after.tracks.front().inserts)
        if (! before.contains (slot.instanceId))
        {
            (void) lab.effectWindows().close (slot.instanceId);
            return slot.instanceId;
        }
    return {};
}

// The appearance captures of both themes (light first, then dark, back to light at the end) and
// the readability results they collected, into the report. Judging them is the stage's checks'.
void appearanceCaptures (ProofRun& proof)
{
    auto& run = proof.run;
    auto& appearance = proof.appearance;
    proofStageSetup (run);
    appearance.oskenInsertId = addOskenInsert (run.lab);

    switchTheme (run.workbench, visual::Theme::light);
    runAppearance (appearance, "light");
    switchTheme (run.workbench, visual::Theme::dark);
    runAppearance (appearance, "dark");
    switchTheme (run.workbench, visual::Theme::light);

    if (appearance.oskenInsertId.isNotEmpty() && run.lab.channelActions().removeInsert)
        run.lab.channelActions().removeInsert (appearance.oskenInsertId);

    auto& report = *run.state.labRunReport;
    report.setProperty ("contrast", appearance.contrastReports);
    report.setProperty ("renderedText", appearance.textFailures);
    report.setProperty ("accentButtonText", juce::Array<juce::var>());
    report.setProperty ("renderedTextMeasured", appearance.measured);
    if (! appearance.textFailures.isEmpty())
        std::cout << renderedTextFailureLine (appearance.textFailures) << std::flush;
}

void pageSnapshots (RunContext& run)
{
    for (const auto& [page, name] : { std::pair { WorkbenchMode::play, "play" }, std::pair { WorkbenchMode::braxel, "braxel" },
                                      std::pair { WorkbenchMode::library, "library" } })
    {
        run.workbench.setWorkspaceMode (page);
        layoutAt (run.workbench, 1920, 1080);
        writeComponentPng (run.state.labRunFolder, &run.workbench, juce::String (name) + "-with-lab-tab-1920x1080");
    }
}
} // namespace

std::vector<ProofStage> labProofStages()
{
    return {
        { "sourcing results (ADD AS TRACK, drop frame, retrieved sound, playback)", {} },
        { "PITCH / TIME", {} },
        { "E1 editing", {} },
        { "T1 tempo, grid and loop", {} },
        { "W1 stretch, fit and follow tempo", {} },
        { "X1 crossfades", {} },
        { "M1 mixer and the two device benchmarks", {} },
        { "DRAG-OUT and STARTUP", {} },
        { "G2 and F1 effects and Channel Settings, G2 recovery", {} },
        { "B2 (project \"Wave 1 Check\")", {} },
        { "W2 (project \"Wave 2 Check\")", {} },
        { "W3 (project \"Wave 3 Check\")", {} },
        { "W4 and W5 generation workspace, readability audit", {} },
        { "APPEARANCE and A4", appearanceCaptures, false },
        { "page snapshots and report", [] (ProofRun& proof) { pageSnapshots (proof.run); }, true },
    };
}

juce::StringArray notBuiltStages (const std::vector<ProofStage>& stages)
{
    juce::StringArray names;
    for (size_t i = 0; i < stages.size(); ++i)
        if (! stages[i].body || ! stages[i].checksBuilt)
            names.add (juce::String ((int) i + 1) + " " + stages[i].name + (stages[i].body ? " (its checks)" : ""));
    return names;
}

void runLabProof (RunContext& run) { runLabProof (run, labProofStages()); }

void runLabProof (RunContext& run, const std::vector<ProofStage>& stages)
{
    auto& state = run.state;
    if (state.labRunReport == nullptr)
        state.labRunReport = new juce::DynamicObject();
    ProofTally tally { state.labRunChecks, state.labRunFailures };
    AppearanceContext appearance { run.workbench, run.lab, state.labRunFolder };
    ProofRun proof { run, tally, appearance };
    // Each stage runs whatever an earlier one found; a failed check never stops the run.
    for (const auto& stage : stages)
        if (stage.body)
            stage.body (proof);

    addProofSummary (*state.labRunReport, tally.checks, tally.failures, notBuiltStages (stages), state.fiveLaneBounce);
    (void) writeLabProofReport (state.labRunFolder, state.labRunReport);
    if (! tally.failures.isEmpty())
        run.ending.setReturnValue (1);
    run.ending.requestQuit();
}
} // namespace marrowick
