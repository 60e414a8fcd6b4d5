/*
 * Takes one generated sound from prompt to timeline, polled once per tick: a stage function
 * returns at once while its condition is unmet, and otherwise does its work and moves
 * engineRunStage on. What stage 1 notes (BRAXEL results, selection and prompt, Library count,
 * playhead) is what stages 2 and 3 compare with, so it has to be noted before Generate is pressed.
 * A failed check only adds its sentence to engineRunFailures and the run goes on; missing paths, a
 * failed generation and the deadline end it through finish.
 */
#include "proof/LabEngineRun.h"

#include "core/ContentId.h"
#include "lab/LabSourcePanel.h"
#include "lab/WorkspaceRender.h"
#include "proof/LabChainSteps.h"
#include "proof/LabSourcingRun.h"
#include "proof/RunFailure.h"
#include "proof/RunSnapshots.h"
#include "proof/SyntheticMouse.h"
#include "session/SoundCache.h"

namespace marrowick
{
namespace
{
constexpr double deadlineMs = 600000.0;
// Counted from addClickedAt. Once it has passed, stage 3 goes on without a new track and records a
// failed placement instead of waiting for the deadline.
constexpr double addWaitMs = 15000.0;

// A running counter, not the time of day: engineRunStart and addClickedAt must come from the same
// counter for the differences to mean anything.
double now() { return juce::Time::getMillisecondCounterHiRes(); }

// An unset variable reads as an empty string, so one isEmpty test covers both unset and empty.
juce::String env (const char* name) { return juce::SystemStats::getEnvironmentVariable (name, {}); }

void finish (RunContext& run, bool passed, const juce::String& message)
{
    finishEngineRun (run.state, run.ending, run.workbench.sessionView(), passed, message, now());
}

void check (RunState& state, bool passed, const juce::String& sentence)
{
    if (! passed)
        state.engineRunFailures.add (sentence);
}

// Keeps the order of the sounds, so comparing two of these lists also finds candidates that were
// merely reordered.
juce::StringArray idsOf (const std::vector<SoundItem>& sounds)
{
    juce::StringArray ids;
    for (const auto& sound : sounds)
        ids.add (sound.artifactId);
    return ids;
}

void waitForEngine (RunContext& run)
{
    auto& state = run.state;
    const auto& view = run.workbench.sessionView();
    // Tested before the engine's readiness, so that a run without its paths ends on its first tick
    // and not after ten minutes.
    if (env ("MW_LAB_ROOT").isEmpty() || env ("MW_CLIENT_STATE_DIR").isEmpty() || env ("MW_LAUNCHER_PATH").isEmpty())
    {
        (void) state.engineRunFolder.createDirectory();
        state.engineRunReport = new juce::DynamicObject();
        finish (run, false, "Set MW_LAB_ROOT, MW_CLIENT_STATE_DIR and MW_LAUNCHER_PATH to isolated test paths.");
        return;
    }
    // Nothing has been changed up to here, so the same stage can simply run again on the next
    // tick.
    if (! view.ready)
        return;
    (void) state.engineRunFolder.createDirectory();
    state.engineRunReport = new juce::DynamicObject();
    // The state before generation; stage 2 compares the BRAXEL values with it, stage 3 the Library
    // count.
    state.braxelResultsBefore = idsOf (view.braxelResults);
    state.braxelSelectionBefore = view.selectedId;
    state.libraryCountBefore = (int) view.libraryItems.size();
    state.braxelPromptBefore = view.prompt;

    auto& lab = run.lab;
    run.workbench.setWorkspaceMode (WorkbenchMode::lab);
    layoutAt (run.workbench, 1920, 1080);
    lab.resetToNewProject ("Engine Create");
    // Frame 44100, the 1.000 s where stage 3 expects the clip. Stage 2 moves the playhead to 0
    // before adding, so a clip at 44100 can only have got its place from the position held at
    // Generate.
    lab.transport().seekTo (44100);

    lab.showSourcePanel();
    if (auto* panel = dynamic_cast<lab::LabSourcePanel*> (&lab.sourcePanel()))
    {
        // The false suppresses the editor's change message, hence the explicit refreshGenerate on
        // the next line.
        panel->promptField.setText ("short metallic impact with a dark tail", false);
        panel->refreshGenerate();
        // 2 is the item's id, not its index; stage 2 waits for exactly two candidates.
        if (auto* box = childTitled<juce::ComboBox> (*panel, "Candidates"))
            box->setSelectedId (2, juce::dontSendNotification);
        if (auto* field = childTitled<juce::TextEditor> (*panel, "Duration in seconds"))
            field->setText ("2.0", false);
        // Taken before the press, so the picture shows the filled-in form and not a running job.
        captureEngineSnapshots (run.workbench, "lab-engine-create");
        panel->generatePressed();
    }
    else
        captureEngineSnapshots (run.workbench, "lab-engine-create");
    state.engineRunStage = 2;
}

// Looks the sound up in the cache by its artifact ID and verifies the bytes there; the result's
// own file need only be set, as it is not the one verified.
bool verifiedUnkeptWav (const SoundItem& result)
{
    const auto cache = soundCacheFile (juce::File (env ("MW_CLIENT_STATE_DIR")), result.artifactId);
    return result.cached && result.file != juce::File() && ! result.kept && verifyCachedAudio (cache, result.artifactId).wasOk();
}

void waitForCandidates (RunContext& run)
{
    auto& state = run.state;
    auto& lab = run.lab;
    const auto& view = run.workbench.sessionView();
    // Only a job of the LAB surface can fail the run here. An unknown submission counts as a
    // failure too, since waiting on could last until the deadline.
    if (view.jobSurface == "lab" && (view.jobState == "failed" || view.submissionUnknown))
    {
        finish (run, false, "LAB generation failed: " + view.failureMessage);
        return;
    }
    auto* shelf = lab.candidateShelf();
    // A succeeded job is not enough: the shelf must exist and show both candidates, because the
    // press below needs the first one's button. The null test has to stay ahead of the
    // shelfContent call.
    if (view.jobSurface != "lab" || view.jobActive || view.jobState != "succeeded" || shelf == nullptr
        || shelf->shelfContent().candidates.size() != 2)
        return;

    lab.sourcePanel().setVisible (false);
    captureEngineSnapshots (run.workbench, "lab-engine-review");
    check (state, idsOf (view.braxelResults) == state.braxelResultsBefore && view.selectedId == state.braxelSelectionBefore
                      && view.prompt == state.braxelPromptBefore,
           "LAB generation left BRAXEL candidates, selection and prompt untouched");
    for (const auto& result : view.labResults)
        check (state, verifiedUnkeptWav (result), "LAB candidate is a verified, unkept engine WAV");

    // Counted before the press; stage 3 recognises the new track by a number greater than this.
    state.tracksBeforeAdd = (int64_t) lab.editCycle().project().tracks.size();
    lab.transport().seekTo (0);
    const auto press = shelfAddPoint (*shelf, 0);
    // Press position and current position are the same point, and no release follows: the press
    // alone has to add the track.
    shelf->mouseDown (synthesizeMouseEvent (*shelf, press, press, false));
    state.engineRunStage = 3;
    state.addClickedAt = now();
}

void checkAddedTrack (RunContext& run)
{
    auto& state = run.state;
    auto& lab = run.lab;
    auto& cycle = lab.editCycle();
    const auto& view = run.workbench.sessionView();
    const auto& project = cycle.project();
    // Keeps waiting only while both hold: no new track and less than 15 s since the press. After
    // that the checks below run with placed false.
    if ((int64_t) project.tracks.size() <= state.tracksBeforeAdd && now() - state.addClickedAt < addWaitMs)
        return;

    const auto candidateA = view.labResults.empty() ? juce::String() : view.labResults.front().artifactId;
    // The order of the tests matters: more tracks than before means at least one, so back() is
    // valid, and the empty test guards front().
    bool placed = (int64_t) project.tracks.size() > state.tracksBeforeAdd && ! project.tracks.back().clips.empty()
                  && project.tracks.back().clips.front().timelineStartFrame == 44100;
    if (placed)
    {
        // The clip's asset must carry the first candidate's artifact ID. For "kept" only a boolean
        // true counts against it; a missing or non-boolean value passes as not kept.
        const auto* asset = firstClipAsset (project, project.tracks.back());
        placed = asset != nullptr && asset->kind == "marrowick-artifact" && asset->artifactId == candidateA
                 && ! (provenanceValue (*asset, "kept").isBool() && (bool) provenanceValue (*asset, "kept"));
    }
    check (state, placed, "ADD AS TRACK placed candidate A at the playhead captured at Generate (1.000 s), with its artifact ID, not kept");

    // A peak above 0.0001 of full scale, about -80 dB, separates an audible clip from a silent
    // render.
    const auto bounce = lab::bounceWorkspaceProject (cycle, cycle.projectFolder().getChildFile ("renders/engine-create.wav"));
    check (state, bounce.ok && bounce.peak > 1e-4f, "the generated clip plays in the mix and bounces with audible signal");
    check (state, (int) view.libraryItems.size() == state.libraryCountBefore, "no Library change (nothing kept)");

    juce::Array<juce::var> ids;
    for (const auto& result : view.labResults)
        ids.add (result.artifactId);
    state.engineRunReport->setProperty ("candidateIds", ids);
    state.engineRunReport->setProperty ("bounceSha256", bounce.sha256);
    state.engineRunReport->setProperty ("bouncePeak", bounce.peak);
    lab.timeline().zoomToFit();
    captureEngineSnapshots (run.workbench, "lab-engine-added");
    // The true says that the sequence reached its end; sentences from failed checks stand
    // separately in engineRunFailures.
    finish (run, true, "CREATE -> REVIEW -> ADD AS TRACK through the GUI and the engine");
}
} // namespace

void runLabEngineStep (RunContext& run)
{
    auto& state = run.state;
    if (now() - state.engineRunStart > deadlineMs)
    {
        (void) state.engineRunFolder.createDirectory();
        // When the engine never gets ready, stage 1 returns early each time and has made no report
        // yet, so the deadline has to supply one.
        if (state.engineRunReport == nullptr)
            state.engineRunReport = new juce::DynamicObject();
        finish (run, false,
                "Deadline exceeded at step " + juce::String (state.engineRunStage) + ": " + run.workbench.sessionView().statusLine);
        return;
    }
    // One stage per call: a stage number raised inside a step is first acted on at the next tick.
    switch (state.engineRunStage)
    {
        case 1: waitForEngine (run); break;
        case 2: waitForCandidates (run); break;
        case 3: checkAddedTrack (run); break;
        default: break;
    }
}
} // namespace marrowick
