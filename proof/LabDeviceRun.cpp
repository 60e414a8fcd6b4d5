/*
 * Runs the device part of the LAB chain: it judges playback that is already going, then builds
 * projects in the live workspace to test many lanes, missing media, bouncing, dropping and Library
 * sounds, with captures on the way. The steps share one workspace and depend on their order, as
 * later ones use the bounce and project length of earlier ones. Failures gather in a local list
 * and go back to the run state at the end, together with what a later drop check has to expect.
 */
#include "proof/LabDeviceRun.h"

#include "audio/MixSnapshot.h"
#include "audio/RenderPeaks.h"
#include "lab/TimelineDrops.h"
#include "lab/WorkspaceRender.h"
#include "model/ProjectQueries.h"
#include "proof/LabChainSteps.h"
#include "proof/LabRunFixtures.h"
#include "proof/RunRecorders.h"
#include "proof/RunSnapshots.h"

#include <set>

namespace marrowick
{
MovedAway::MovedAway (const juce::File& file, const juce::File& parkedAs, const juce::File& allowedRoot)
    : original (file), parked (parkedAs)
{
    // Moves nothing unless the file exists, lies below a root that is not empty, and the parked
    // name is still free. `away` takes the result of the move, so the destructor only undoes one
    // that succeeded.
    if (file.existsAsFile() && allowedRoot != juce::File() && file.isAChildOf (allowedRoot) && ! parkedAs.exists())
        away = file.moveFileTo (parkedAs);
}

MovedAway::~MovedAway()
{
    // A file that has meanwhile appeared at the original path is not overwritten; the parked one
    // then stays where it is.
    if (away && ! original.exists())
        (void) parked.moveFileTo (original);
}

namespace
{
juce::var playbackReport (const lab::LabEngine& engine, const lab::CallbackTimingStats& stats, int64_t callbacksDuringRun)
{
    // The var returned below takes a counted reference to this object, so it is not deleted here.
    auto* report = new juce::DynamicObject();
    report->setProperty ("status", engine.deviceStatusText());
    report->setProperty ("callbacksDuringRun", (juce::int64) callbacksDuringRun);
    report->setProperty ("blockSize", stats.deviceFrames);
    report->setProperty ("deviceRate", stats.deviceRate);
    report->setProperty ("callbackMsP50", stats.p50Ms);
    report->setProperty ("callbackMsP95", stats.p95Ms);
    report->setProperty ("callbackMsP99", stats.p99Ms);
    report->setProperty ("callbackMsP999", stats.p999Ms);
    report->setProperty ("callbackMsMax", stats.maxMs);
    report->setProperty ("note",
                         "Callback wall time measured inside the LAB output callback during 3 s of five-lane playback (monitor muted).");
    return juce::var (report);
}

// The lanes a mix plays: its strips, or for a mix without effects (which has none) the distinct
// lanes of its clips.
size_t mixLanes (const lab::MixSnapshot& mix)
{
    if (mix.graph)
        return mix.strips.size();
    // Several clips on one lane share a strip index, and the set counts that index once.
    std::set<int32_t> lanes;
    for (const auto& clip : mix.clips)
        lanes.insert (clip.stripIndex);
    return lanes.size();
}

juce::File firstAssetWav (const juce::File& projectFolder)
{
    const auto found = projectFolder.getChildFile ("assets").findChildFiles (juce::File::findFiles, false, "*.wav");
    if (found.isEmpty())
        return {};
    // The folder's order is the file system's; the first by name is the same on every run.
    auto sorted = found;
    sorted.sort();
    return sorted.getFirst();
}

void missingMedia (RunContext& run, ChainChecks& checks)
{
    auto& lab = run.lab;
    auto& cycle = lab.editCycle();
    const auto& state = run.state;
    // Leaves the run's project before its asset is taken away, so the open below has to load it
    // from its folder.
    lab.resetToNewProject ("Other");
    const juce::String sentence ("missing media is flagged and bounce refuses instead of rendering silence");
    // When the variable is not set this is an empty file, and MovedAway then leaves the asset in
    // place.
    const auto labRoot = juce::File (juce::SystemStats::getEnvironmentVariable ("MW_LAB_ROOT", {}));
    const auto asset = firstAssetWav (state.labRunProjectFolder);
    // Put back when this scope ends, however the checks went.
    const MovedAway away (asset, state.labRunFolder.getChildFile ("removed-asset.moved"), labRoot);
    checks.check (lab.openAndVerifyProject (state.labRunProjectFolder), "project with missing media still opens");
    const auto mix = lab::buildMixSnapshot (cycle.project(), cycle.media, nullptr, false);
    // Without a missing clip a bounce would prove nothing, so the check fails at once and none is
    // tried. Otherwise two things must hold: the bounce reports failure, and no file is left at
    // its target.
    if (mix->missingClipIds.empty())
        checks.check (false, sentence);
    else
    {
        const auto target = state.labRunFolder.getChildFile ("must-not-exist.wav");
        const auto refused = lab::bounceWorkspaceProject (cycle, target);
        checks.check (! refused.ok && ! target.exists(), sentence);
    }
    captureWorkspaceSnapshots (run.workbench, "lab-missing-media", true, false);
}

void renameDialogSnapshot (RunContext& run)
{
    juce::AlertWindow dialog ("Rename track", {}, juce::MessageBoxIconType::NoIcon);
    dialog.setLookAndFeel (&run.lab.getLookAndFeel());
    dialog.addTextEditor ("name", "Bounce r2", {});
    dialog.addButton ("Rename", 1);
    dialog.addButton ("Cancel", 0);
    dialog.setSize (420, 190);
    (void) writeComponentSnapshot (dialog, run.state.labRunFolder.getChildFile ("lab-rename-dialog.png"));
    // The dialog only borrows the workspace's look and feel, so it is detached before it goes out
    // of scope.
    dialog.setLookAndFeel (nullptr);
}
} // namespace

// Expects playback to have been started, and its callback baseline stored in the state, before
// this is called.
void runLabDeviceRun (RunContext& run)
{
    auto& state = run.state;
    auto& lab = run.lab;
    auto& cycle = lab.editCycle();
    auto& engine = lab.controller().engine();
    auto& timeline = lab.timeline();
    const auto inputs = chainInputs (state);
    ChainChecks checks { state.labRunFailures };

    // 1. The callbacks of the muted five-lane playback.
    const auto stats = engine.callbackStats();
    lab.transport().stopAndReturnToZero();
    // The engine's count includes callbacks from before the run. A baseline of 500 and a count of
    // 780 give 280, well above the 20 asked for below.
    const auto callbacks = stats.callbacks - state.callbackBaseline;
    checks.check (callbacks > 20, "LAB transport ran on the real output device (monitor muted)");
    // An existing report is kept, so entries already in it survive.
    if (state.labRunReport == nullptr)
        state.labRunReport = new juce::DynamicObject();
    state.labRunReport->setProperty ("liveFiveLanePlayback", playbackReport (engine, stats, callbacks));

    // 2. Nine lanes.
    for (int i = 0; i < 4; ++i)
    {
        const bool even = i % 2 == 0;
        juce::String error;
        (void) importAudioFile (lab, inputs.getChildFile (even ? "metallic_hit.wav" : "air_layer.wav"), even ? "Metallic Hit" : "Air Layer",
                                44100 * (int64_t) (i + 1), error);
    }
    // Compares the project's tracks with the lanes the mix really plays, so a lane that is dropped
    // from the mix fails even though its track still exists.
    checks.check (cycle.project().tracks.size() == 9 && mixLanes (*lab::buildMixSnapshot (cycle.project(), cycle.media, nullptr, false)) == 9,
                  "nine lanes all stay in the mix while scrolled");
    layoutAt (run.workbench, 1920, 1080);
    timeline.ensureTrackVisible ((int) cycle.project().tracks.size() - 1);
    captureWorkspaceSnapshots (run.workbench, "lab-nine-tracks-scrolled", true, true);

    // 3. Missing media.
    missingMedia (run, checks);

    // 4. Bounce in place and the render card.
    lab.resetToNewProject ("Bounce In Place");
    juce::String error;
    (void) importAudioFile (lab, inputs.getChildFile ("metallic_hit.wav"), "Metallic Hit", 0, error);
    (void) importAudioFile (lab, inputs.getChildFile ("sub_impact.wav"), "Sub Impact", 22050, error);
    // Taken before the render is added, as step 5 compares the project's end with it and step 7
    // uses it to find a free spot.
    const auto length = lab::projectEndFrame (cycle.project());
    const auto bounce = lab::bounceWorkspaceProject (cycle, cycle.projectFolder().getChildFile ("renders/bip.wav"));
    lab.showRenderResult (bounce, lab::readRenderPeaks (bounce.file, 40));
    layoutAt (run.workbench, 1920, 1080);
    timeline.zoomToFit();
    captureWorkspaceSnapshots (run.workbench, "lab-render-card", false, false);

    // 5. The render back as a track.
    checks.check (bounce.ok && importAudioFile (lab, bounce.file, {}, 0, error), "render added back as a track");
    {
        const auto& project = cycle.project();
        // Two imports and the render make three tracks. Only then is the last track taken to be
        // the render, and the test for empty clips comes before front() is called on them.
        bool placed = project.tracks.size() == 3;
        if (placed)
        {
            const auto& last = project.tracks.back();
            const auto* asset = firstClipAsset (project, last);
            // The render starts at 0 and is as long as the mix it came from, so adding it must
            // leave the project's end where it was.
            placed = last.name.startsWith ("Bounce r") && ! last.clips.empty() && last.clips.front().timelineStartFrame == 0
                     && last.clips.front().timelineDurationFrames == bounce.frames && asset != nullptr && asset->kind == "render"
                     && lab::projectEndFrame (project) == length;
        }
        checks.check (placed, "bounce in place: new track at 0:00, same length, render provenance");
    }
    layoutAt (run.workbench, 1920, 1080);
    timeline.zoomToFit();
    captureWorkspaceSnapshots (run.workbench, "lab-bounce-in-place", false, false);

    // 6. The rename dialog, drawn and never shown.
    renameDialogSnapshot (run);

    // 7. The drop ghost over an occupied and a free spot, then the drop.
    const auto description = lab::timeline::fileDragPrefix + bounce.file.getFullPathName();
    const auto item = lab::timeline::itemReference (description);
    // Frame 4410 of lane 0 lies in the metallic hit that was imported at frame 0. Lane -1 in the
    // preview stands for a new track.
    timeline.setDragHover (item, laneMiddlePoint (timeline.view, 4410, 0));
    checks.check (timeline.dropPreview().visible && timeline.dropPreview().lane == -1, "ghost over an occupied spot shows NEW TRACK");
    // 4410 frames past the project's end no lane has a clip, so lane 0 can take the sound.
    const auto freeSpot = laneMiddlePoint (timeline.view, length + 4410, 0);
    timeline.setDragHover (item, freeSpot);
    const auto& ghost = timeline.dropPreview();
    // Noted while the ghost is up and before the drop is made, so the later check compares the
    // result with what the ghost promised.
    state.expectedDrop.lane = ghost.lane;
    state.expectedDrop.startFrame = ghost.frame;
    state.expectedDrop.label = ghost.label;
    checks.check (ghost.visible && ghost.lane == 0 && ghost.length == bounce.frames,
                  "ghost over a free spot shows that lane and the sound's real length");
    (void) writeComponentSnapshot (run.workbench, state.labRunFolder.getChildFile ("lab-drop-ghost-1920x1080.png"));
    // The point already has whole coordinates, so toInt() loses nothing and the drop hits the same
    // spot as the hover.
    timeline.itemDropped (juce::DragAndDropTarget::SourceDetails (description, nullptr, freeSpot.toInt()));

    // 8. Library sounds: one here, one to be retrieved first.
    installFetchRecorder (lab, state);
    auto air = makeFixtureSound (lab::SourceItem::librarySound, inputs, "air_layer.wav", "Air From Library", {}, 6.05, true);
    auto texture = makeFixtureSound (lab::SourceItem::librarySound, inputs, "texture_bed.wav", "Texture From Library", {}, 7.3, false);
    lab.setSourceEntries ({ air, texture }, {});
    lab.addSourceItem (air, {}, engine.position());
    lab.addSourceItem (texture, {}, engine.position());
    checks.check (state.fetchRequests.contains (texture.id) && ! state.fetchRequests.contains (air.id),
                  "a Library sound not yet downloaded is retrieved first (without selecting it in BRAXEL)");
    // The list above was given copies, so changing this local entry has no effect on it until the
    // entries are set again.
    texture.file = inputs.getChildFile ("texture_bed.wav");
    lab.setSourceEntries ({ air, texture }, {});

    // 9. What the Library drop check reads.
    state.expectedDrop.artifactId = air.id;
    layoutAt (run.workbench, 1920, 1080);
    cycle.refreshControls();
    state.labRunFailures = checks.failures;
    // Each path through the steps makes nine check calls, as both branches in missingMedia make
    // exactly one. The number is written by hand and has to change when a check is added or
    // removed.
    state.labRunChecks += 9;
    // A due time on the millisecond counter, five seconds ahead; nothing waits here. It is set
    // last, when everything the drop check reads is in the state.
    state.dropCheckAt = juce::Time::getMillisecondCounterHiRes() + 5000.0;
}
} // namespace marrowick
