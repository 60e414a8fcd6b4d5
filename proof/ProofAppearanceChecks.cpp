#include "proof/AppearanceRun.h"
#include "proof/ProofOperations.h"
#include "proof/ProofStages.h"
#include "proof/Readability.h"

#include <iostream>

namespace marrowick
{
namespace
{
// The theme in use, live; saved as the user's choice only in the run's own state folder, which
// the chain insists on before its first run (a run never writes the user's preferences).
void switchTheme (Workbench& workbench, visual::Theme theme)
{
    const bool ownStateFolder = juce::SystemStats::getEnvironmentVariable ("MW_CLIENT_STATE_DIR", {}).isNotEmpty ();
    workbench.applyAppearance (theme, ownStateFolder);
}

// An OSKEN insert on the first track for the appearance run's effect editor; empty without a track.
juce::String addOskenInsert (lab::LabWorkspace& lab)
{
    const auto& project = lab.editCycle ().project ();
    auto& actions = lab.channelActions ();
    if (project.tracks.empty () || !actions.addInsert)
        return {};
    const auto trackId = project.tracks.front ().trackId;
    juce::StringArray before;
    for (const auto& slot : project.tracks.front ().inserts)
        before.add (slot.instanceId);
    actions.addInsert (trackId, "osken");
    const auto& after = lab.editCycle ().project ();
    for (const auto& slot : after.tracks.front ().inserts)
        if (!before.contains (slot.instanceId))
        {
            (void)lab.effectWindows ().close (slot.instanceId);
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

    if (appearance.oskenInsertId.isNotEmpty () && run.lab.channelActions ().removeInsert)
        run.lab.channelActions ().removeInsert (appearance.oskenInsertId);

    auto& report = *run.state.labRunReport;
    report.setProperty ("contrast", appearance.contrastReports);
    report.setProperty ("renderedText", appearance.textFailures);
    report.setProperty ("accentButtonText", juce::Array<juce::var> ());
    report.setProperty ("renderedTextMeasured", appearance.measured);
    if (!appearance.textFailures.isEmpty ())
        std::cout << renderedTextFailureLine (appearance.textFailures) << std::flush;
}

} // namespace

ProofStage appearanceStage ()
{
    return {"APPEARANCE and A4", appearanceCaptures, false};
}
} // namespace marrowick
