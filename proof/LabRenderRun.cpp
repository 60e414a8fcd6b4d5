/*
 * Builds two projects from generated WAVs and checks them through the same timeline, save and
 * bounce paths the workspace uses. The fixtures are written and hashed first, then the two-clip
 * project is worked with mouse events, saved, bounced, reopened and bounced again, and last the
 * five-lane project is built and bounced. Failed checks are collected in ChainChecks and reach the
 * run state only near the end; a fault that leaves later steps nothing to work on ends the run
 * through failLabRun. The device run depends on the state and the playback set up in the final
 * lines.
 */
#include "proof/LabRenderRun.h"

#include "core/ContentId.h"
#include "lab/ClipCommands.h"
#include "lab/WorkspaceRender.h"
#include "model/ClipEdits.h"
#include "model/ProjectFile.h"
#include "model/ProjectQueries.h"
#include "proof/LabChainSteps.h"
#include "proof/LabRunFixtures.h"
#include "proof/RunFailure.h"
#include "proof/RunSnapshots.h"
#include "proof/SyntheticMouse.h"

namespace marrowick
{
namespace
{
bool isolatedFolders()
{
    return juce::SystemStats::getEnvironmentVariable ("MW_LAB_ROOT", {}).isNotEmpty()
           && juce::SystemStats::getEnvironmentVariable ("MW_CLIENT_STATE_DIR", {}).isNotEmpty();
}

// Takes the project by value, so setting the timestamp leaves the caller's project alone. With the
// same updatedAt on both sides, two texts differ only where the content does.
juce::String projectJson (lab::Project project, const juce::String& updatedAt)
{
    project.updatedAt = updatedAt;
    return lab::writeProjectText (project, JsonLayout::multiLineCrLf);
}

// The two-clip gestures of step 7 on the freshly imported project.
void workTwoClips (RunContext& run, ChainChecks& checks)
{
    auto& lab = run.lab;
    auto& cycle = lab.editCycle();
    auto& timeline = lab.timeline();
    layoutAt (run.workbench, 1920, 1080);
    // Controls, layout and zoom must be settled before any coordinate is computed, since the
    // points below come from the timeline's current view.
    cycle.refreshControls();
    timeline.zoomToFit();
    const auto& view = timeline.view;
    // Fetches the project anew at each use, so that no reference is held across an edit.
    const auto project = [&cycle]() -> const lab::Project& { return cycle.project(); };
    const auto rate = project().projectSampleRate;
    // Copies, not references: they keep the clips as imported, the baseline for the drags and
    // trims below.
    const auto a = project().tracks[0].clips.front();
    const auto b = project().tracks[1].clips.front();
    const auto middle = [&view] (const lab::Clip& c, int lane) {
        // Halfway along the clip, clear of its end handles, and a little above the middle of its
        // lane.
        return juce::Point<float> (timelineX (view, c.timelineStartFrame + c.timelineDurationFrames / 2), laneRowY (view, lane, 0.45f));
    };
    const auto selection = [&] { return project().uiState.selectedClipIds; };
    const auto clipNow = [&] (const juce::String& id) { return lab::findClip (project(), id); };

    // 1. A click on A's body selects it alone.
    auto revision = project().revision;
    const auto playhead = lab.controller().engine().position();
    // Start and end are the same point, which makes the drag a plain click.
    simulateTimelineDrag (timeline, middle (a, 0), middle (a, 0));
    checks.check (selection() == std::vector<juce::String> { a.clipId } && ! cycle.engine.isPlaying() && project().revision == revision
                      && lab.controller().engine().position() == playhead,
                  "click on clip body selects only (no playback, seek or edit)");

    // 2. Dragging B's body 100 px to the right moves its start only.
    revision = project().revision;
    const auto bFrom = middle (b, 1);
    const auto bTo = bFrom + juce::Point<float> (100.0f, 0.0f);
    simulateTimelineDrag (timeline, bFrom, bTo);
    // Pixels turned into frames: at 200 pixels per second and 44100 Hz, 100 px are 0.5 s or 22050
    // frames. The check allows one frame either way for rounding.
    const auto expectedShift = std::llround (100.0 / view.pixelsPerSecond * rate);
    int64_t bStartAfterDrag = b.timelineStartFrame;
    if (const auto* moved = clipNow (b.clipId))
    {
        // Kept for the Escape check, which needs B's place after this drag and not its imported
        // one.
        bStartAfterDrag = moved->timelineStartFrame;
        checks.check (std::abs ((moved->timelineStartFrame - b.timelineStartFrame) - expectedShift) <= 1
                          && moved->sourceInFrame == b.sourceInFrame && moved->sourceOutFrame == b.sourceOutFrame
                          && project().revision == revision + 1,
                      "dragging a clip body moves timeline start only, one revision");
    }
    else
        checks.check (false, "dragging a clip body moves timeline start only, one revision");

    // 3. Dragging A's end handle 60 px to the left trims it.
    revision = project().revision;
    // Two pixels inside A's end, to grab the handle and not the empty lane beside it. The imported
    // copy still gives the right end, as A has only been clicked so far.
    const juce::Point<float> endHandle (timelineX (view, lab::clipEndFrame (a)) - 2.0f, laneRowY (view, 0, 0.45f));
    simulateTimelineDrag (timeline, endHandle, endHandle - juce::Point<float> (60.0f, 0.0f));
    const auto* trimmed = clipNow (a.clipId);
    // Only the source end may move, and only earlier; an unchanged start and source start show
    // that the other side of the clip was left alone.
    checks.check (trimmed != nullptr && trimmed->timelineStartFrame == a.timelineStartFrame && trimmed->sourceInFrame == a.sourceInFrame
                      && trimmed->sourceOutFrame < a.sourceOutFrame && project().revision == revision + 1,
                  "dragging the end handle trims non-destructively, one revision");

    // 4. A click on the ruler seeks.
    revision = project().revision;
    const auto selected = selection();
    const juce::Point<float> ruler (timelineX (view, 2 * (int64_t) rate), 34.0f * view.sy + 12.0f);
    timeline.mouseDown (synthesizeMouseEvent (timeline, ruler, ruler, false));
    timeline.mouseUp (synthesizeMouseEvent (timeline, ruler, ruler, false));
    // The tolerance is a hundredth of a second, 441 frames at 44100 Hz, because a pixel position
    // cannot name an exact frame.
    checks.check (std::abs (lab.controller().engine().position() - 2 * (int64_t) rate) <= rate / 100 && selection() == selected
                      && project().revision == revision,
                  "ruler click seeks without changing selection or the project");

    // 5. A drag cancelled by Escape edits nothing.
    revision = project().revision;
    // bTo is where the second gesture dropped B, so the pointer is on the clip's body again; the
    // target lies another 200 px to the right.
    const auto dragTo = bTo + juce::Point<float> (200.0f, 0.0f);
    timeline.mouseDown (synthesizeMouseEvent (timeline, bTo, bTo, false));
    timeline.mouseDrag (synthesizeMouseEvent (timeline, dragTo, bTo, true));
    (void) timeline.cancelGesture();
    // The release still arrives after the cancel, as it does from a real mouse, and must not
    // commit the abandoned drag.
    timeline.mouseUp (synthesizeMouseEvent (timeline, dragTo, bTo, true));
    const auto* afterCancel = clipNow (b.clipId);
    checks.check (afterCancel != nullptr && afterCancel->timelineStartFrame == bStartAfterDrag && project().revision == revision,
                  "Esc cancels a drag without editing");

    // 6. A fade-out of a quarter second on A, one committed change; A selected for the snapshot.
    if (lab::setClipFades (cycle.project(), a.clipId, 0, rate / 4).wasOk())
        cycle.commitEdit (true);
    // The selection belongs to the project's uiState, so it is also part of what must survive the
    // reopening later on.
    lab::commands::selectClip (cycle, a.clipId);
    captureWorkspaceSnapshots (run.workbench, "lab-two-clips", false, false);
}

// Step 14: the five fixtures, each on its own track at its start.
void importFiveLanes (RunContext& run, ChainChecks& checks, juce::String& error)
{
    // A failed import does not stop the loop: each failure records its own check, and error ends
    // up with the last message. The caller then decides by the number of tracks.
    for (const auto& fixture : labFixtures())
    {
        juce::String message;
        if (! importAudioFile (run.lab, chainInputs (run.state).getChildFile (fixture.file), fixture.title, fixture.start, message))
        {
            error = message;
            checks.check (false, "five-lane import");
        }
    }
}
} // namespace

void runLabRenderRun (RunContext& run)
{
    auto& state = run.state;
    auto& lab = run.lab;
    auto& cycle = lab.editCycle();
    const auto inputs = chainInputs (state);
    (void) inputs.createDirectory();
    // Comes before any project is created, so that without both folders no project is reset, saved
    // or bounced.
    if (! isolatedFolders())
    {
        failLabRun (state, run.ending, "Set MW_LAB_ROOT and MW_CLIENT_STATE_DIR to isolated folders.");
        return;
    }

    juce::Array<juce::var> sources;
    for (const auto& fixture : labFixtures())
    {
        const auto file = inputs.getChildFile (fixture.file);
        if (! writeFixtureWav (file, fixture.sampleRate, fixture.channels, fixture.frames, fixture.sound))
        {
            failLabRun (state, run.ending, "Could not write synthetic source");
            return;
        }
        // Hashed right after writing; the comparison after the bounces uses these values to show
        // that editing left the source files alone.
        sources.add (sourceRecord (fixture, file));
    }

    ChainChecks checks;
    run.workbench.setWorkspaceMode (WorkbenchMode::lab);
    layoutAt (run.workbench, 1920, 1080);
    lab.resetToNewProject ("Untitled");
    captureWorkspaceSnapshots (run.workbench, "lab-empty", false, false);

    // The two-clip project.
    lab.resetToNewProject ("Two Clip Check");
    juce::String error;
    // The second import is tried only if the first worked, so error holds the message of the one
    // that failed. Frame 33075 is 0.75 s at 44100 Hz.
    const bool imported = importAudioFile (lab, inputs.getChildFile ("metallic_hit.wav"), "Metallic Hit", 0, error)
                          && importAudioFile (lab, inputs.getChildFile ("sub_impact.wav"), "Sub Impact", 33075, error);
    checks.check (imported, "two WAVs import into separate tracks");
    // A hard stop and not just a failed check, because workTwoClips reads tracks 0 and 1 and their
    // first clips without testing for them.
    if (cycle.project().tracks.size() != 2)
    {
        failLabRun (state, run.ending, "Two-clip import failed: " + error);
        return;
    }
    workTwoClips (run, checks);

    // Saved, bounced, reopened and bounced again: the same bytes.
    saveAndWait (lab);
    // Folder and project are copied now, since the reset to "Other" below makes a different
    // project current.
    const auto folder = cycle.projectFolder();
    const auto j1 = cycle.project();
    const auto r1 = lab::bounceWorkspaceProject (cycle, folder.getChildFile ("renders/proof-before-reopen.wav"));
    // Another project has to be open in between; otherwise the reopening could not show that the
    // content comes from the saved package.
    lab.resetToNewProject ("Other");
    checks.check (lab.openAndVerifyProject (folder), "saved project reopens from its package");
    // j1's timestamp is put on both sides, so a new save time alone cannot fail the comparison.
    checks.check (projectJson (cycle.project(), j1.updatedAt) == projectJson (j1, j1.updatedAt),
                  "reopen restores identical positions, trims, fades and selection");
    const auto r2 = lab::bounceWorkspaceProject (cycle, folder.getChildFile ("renders/proof-after-reopen.wav"));
    // Equal hashes prove equal bytes; the frame count is compared with the project's end as well,
    // since two equally short bounces would also match.
    checks.check (r1.ok && r2.ok && r1.sha256 == r2.sha256 && r1.frames == lab::projectEndFrame (cycle.project()),
                  "bounce after reopen is byte-identical with exact frame count");
    copyBounce (r1, state.labRunFolder, "two-clip-bounce.wav");

    // The first two fixtures are the ones imported above, and sources has the same order as the
    // table. The loop stops at the first changed file, so at most one sentence is added.
    for (int i = 0; i < 2; ++i)
        if (sha256OfFile (inputs.getChildFile (labFixtures()[(size_t) i].file)) != sources[i]["sha256"].toString())
        {
            checks.check (false, "original source WAVs unchanged");
            break;
        }

    // The five-lane project.
    lab.resetToNewProject ("Impact Construction");
    // Cleared so that a failure message below cannot carry text from the two-clip import.
    error.clear();
    importFiveLanes (run, checks, error);
    if (cycle.project().tracks.size() != 5)
    {
        failLabRun (state, run.ending, "Five-lane import failed: " + error);
        return;
    }
    layoutAt (run.workbench, 1920, 1080);
    // 184338 frames are 4.18 s at 44100 Hz.
    lab.transport().seekTo (184338);
    lab::commands::selectClip (cycle, cycle.project().tracks.front().clips.front().clipId);
    captureWorkspaceSnapshots (run.workbench, "lab-five-tracks", true, false);

    const auto projectFolder = cycle.projectFolder();
    const auto r5 = lab::bounceWorkspaceProject (cycle, projectFolder.getChildFile ("renders/five-lane.wav"));
    checks.check (r5.ok && r5.frames == lab::projectEndFrame (cycle.project()), "five-lane bounce");
    copyBounce (r5, state.labRunFolder, "five-lane-bounce.wav");

    saveAndWait (lab);
    // Set once the project is saved, so that the folder handed on holds the finished five-lane
    // project.
    state.labRunProjectFolder = projectFolder;
    state.fiveLaneBounce = r5;
    state.labRunReport = new juce::DynamicObject();
    state.labRunReport->setProperty ("sources", sources);
    state.labRunFailures = checks.failures;
    // A fixed number that must follow the checks above: 1 import, 5 gestures, 3 on reopening, 1
    // for the sources, 5 lane imports and 1 five-lane bounce make 16. Passing source and lane
    // checks count here although they call nothing.
    state.labRunChecks = 16;

    // Muted playback for the device run: the device keeps running, nothing is heard.
    auto& engine = lab.controller().engine();
    // Muted before play, so that not even the first block is heard.
    engine.setMonitorGain (0.0f);
    engine.seek (0);
    // Reset just before playing, which is why a baseline of 0 fits: callbacks counted from here on
    // belong to this playback.
    engine.resetCallbackCount();
    engine.play();
    state.callbackBaseline = 0;
    state.deviceRunAt = juce::Time::getMillisecondCounterHiRes();
}
} // namespace marrowick
