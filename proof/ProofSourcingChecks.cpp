/*
 * Checks what a sourcing run left in the project, then pitch/time on a clip, then the clip edits,
 * and records the verdicts in the run's tally. The three stages work on the one live project of
 * the lab's edit cycle, so edits are taken back by undo or revert before the next comparison. Two
 * measures carry the comparisons: the graph fingerprint for the project's content and the SHA-256
 * of a bounce for its sound. Lookups return pointers into that project, so ids, frames and clips
 * needed after an edit are copied first and the clip is then looked up again by id.
 */
#include "proof/ProofStages.h"

#include "core/ContentId.h"
#include "lab/ClipCommands.h"
#include "model/PitchTimeEdits.h"
#include "model/ProjectQueries.h"
#include "model/ProjectValidation.h"
#include "proof/LabChainSteps.h"
#include "proof/ProofOperations.h"
#include "proof/RunSnapshots.h"
#include "proof/SyntheticMouse.h"

namespace marrowick
{
namespace
{
// The start frame of ADD AS TRACK's clip: where the sourcing run put the playhead before GENERATE.
constexpr int64_t addAsTrackFrame = 132300;

// JUCE's modifier values of the synthetic gestures.
constexpr int leftButton = 16, leftWithCtrl = 18, leftWithAlt = 20;

void hideReviewShelf (lab::LabWorkspace& lab)
{
    if (auto* shelf = lab.candidateShelf(); shelf != nullptr && shelf->isVisible() && shelf->onClose)
        shelf->onClose();
}

void layoutAndFit (RunContext& run)
{
    // The size comes first, so that the fit is made for the width the snapshots and gestures use.
    layoutAt (run.workbench, 1920, 1080);
    run.lab.timeline().zoomToFit();
}

// The first such track, as a pointer into the project: take what is needed from it before the next
// edit.
const lab::Track* trackWithOneClip (const lab::Project& project)
{
    for (const auto& track : project.tracks)
        if (track.clips.size() == 1)
            return &track;
    return nullptr;
}

bool isSelected (const lab::Project& project, const juce::String& clipId)
{
    const auto& selected = project.uiState.selectedClipIds;
    return std::find (selected.begin(), selected.end(), clipId) != selected.end();
}

// The source file of the clip's asset still hashes as the asset's key.
bool sourceUnchanged (const lab::LabEditCycle& cycle, const lab::Clip& clip)
{
    const auto* asset = lab::findAsset (cycle.project(), clip.assetSha256);
    // An asset without a path counts as changed, since there is no file to hash.
    return asset != nullptr && asset->path.isNotEmpty()
           && sha256OfFile (cycle.projectFolder().getChildFile (asset->path)) == clip.assetSha256;
}

// Both values differ from neutral: the ratio has to change the length, because the check after
// Apply demands a duration other than the original.
lab::PitchTimeSettings proofPitchTime()
{
    lab::PitchTimeSettings settings;
    settings.pitchSemitones = 5.0;
    settings.timeRatio = 1.25;
    return settings;
}

// ---------------------------------------------------------------------------------------------
// What the sourcing run left: ADD AS TRACK's track, the dropped candidate, the retrieved sound.

void checkSourcingResults (ProofRun& proof)
{
    auto& run = proof.run;
    auto& lab = run.lab;
    const auto& project = lab.editCycle().project();

    const lab::Track* added = nullptr;
    bool textureInserted = false;
    bool dropped = false;
    for (const auto& track : project.tracks)
    {
        if (track.name == "B")
            added = &track;
        // The flag is or-ed with its old value so that a later track cannot clear an earlier
        // match; dropped below works the same way.
        textureInserted = textureInserted || track.name == "Atmospheric texture";
        for (const auto& clip : track.clips)
        {
            const auto* asset = lab::findAsset (project, clip.assetSha256);
            // Name and exact start frame must match on the same clip; the sound on the right track
            // but one frame off does not count.
            dropped = dropped || (clip.timelineStartFrame == run.state.sourcingDropFrame && asset != nullptr && asset->sourceName == "D");
        }
    }

    const auto* asset = added != nullptr ? firstClipAsset (project, *added) : nullptr;
    // A missing entry gives a void value, which fails the isBool test below, so only a recorded
    // false passes as not kept.
    const auto kept = asset != nullptr ? provenanceValue (*asset, "kept") : juce::var();
    // The clip of the added track is read only behind the asset test, because added is null when
    // no track has the name.
    proof.tally.recordCheck (asset != nullptr && added->clips.front().timelineStartFrame == addAsTrackFrame
                                 && asset->kind == "marrowick-artifact" && kept.isBool() && ! (bool) kept,
                             "ADD AS TRACK: new track at the playhead captured at Generate, candidate provenance, not kept");
    proof.tally.recordCheck (dropped, "a candidate dragged onto a track lands at the drop frame");
    proof.tally.recordCheck (textureInserted, "the retrieved Library sound is inserted after download");

    const auto& mix = lab.editCycle().playingMix();
    // A bounce that succeeds is not enough here: the mix being played must also exist and list no
    // clip whose audio it lacks.
    const bool playable = mix != nullptr && mix->missingClipIds.empty();
    proof.tally.recordCheck (playable && bounceToRenders (lab, "after-sourcing.wav").ok, "inserted clips play and bounce");

    layoutAndFit (run);
    (void) writeComponentSnapshot (run.workbench, run.state.labRunFolder.getChildFile ("lab-after-sourcing-1920x1080.png"));
}

// ---------------------------------------------------------------------------------------------
// PITCH / TIME on a clip, across a save, the loss of its cache and a reopen.

// A crowded clip's stretch runs into its neighbour: it crossfades (a valid project, then undone)
// or is refused with the clip as it was.
void checkCrowdedStretch (ProofRun& proof, const lab::Clip& crowded)
{
    auto& cycle = proof.run.lab.editCycle();
    const auto before = crowded;
    const bool applied = proof.run.lab.pitchTime().applyNow (before.clipId, proofPitchTime());
    bool ok = false;
    // Only an applied stretch is undone. After a refusal there is no step of this check to take
    // back, and an undo would remove an earlier edit.
    if (applied)
    {
        ok = lab::validateProject (cycle.project()).wasOk();
        cycle.undo();
    }
    else
    {
        const auto* clip = lab::findClip (cycle.project(), before.clipId);
        // A refusal has to leave the clip with its old length and without pitch/time settings.
        ok = clip != nullptr && clip->timelineDurationFrames == before.timelineDurationFrames && ! lab::pitchTimeSettings (*clip).has_value();
    }
    proof.tally.recordCheck (ok, "a stretch into the next clip crossfades (X1) or, if it would cover it, is refused with nothing changed");
}

// Save, lose "cache/pt", open another project, reopen this one: the render comes back byte for
// byte, and reverting gives the clip its length back.
void checkReopenWithoutCache (ProofRun& proof, const lab::Clip& original, const juce::String& bounceBefore)
{
    auto& run = proof.run;
    auto& lab = run.lab;
    // The folder is noted while this project is open; after the reset below, the cycle's folder is
    // another project's.
    const auto folder = lab.editCycle().projectFolder();
    // The settings must be on disk before the switch, since the reopen reads them from the folder.
    saveAndWait (lab);
    const auto* applied = lab::findClip (lab.editCycle().project(), original.clipId);
    // The render's name is copied out now, because the clip behind the pointer goes with the
    // project at the reset.
    const auto noted = applied != nullptr ? lab::pitchTimeSettings (*applied).value_or (lab::PitchTimeSettings {}).processedSha256
                                          : juce::String();
    (void) folder.getChildFile ("cache").getChildFile ("pt").deleteRecursively();
    // Another project takes this one's place, so the open that follows has to load from the
    // folder, where the cached renders are now gone.
    lab.resetToNewProject ("Other");
    proof.tally.recordCheck (lab.openAndVerifyProject (folder), "a project with pitch/time reopens");

    const auto after = bounceToRenders (lab, "pt-after.wav");
    const auto* reopened = lab::findClip (lab.editCycle().project(), original.clipId);
    const auto settings = reopened != nullptr ? lab::pitchTimeSettings (*reopened) : std::nullopt;
    // The noted name must not be empty: a clip that never named a render would otherwise match
    // itself across the reopen. The equal name shows the same render was made again, and the equal
    // bounce that it sounds the same.
    proof.tally.recordCheck (settings.has_value() && noted.isNotEmpty() && settings->processedSha256 == noted && after.ok
                                 && after.sha256 == bounceBefore,
                             "deleted renders regenerate byte-identically on reopen; bounce identical");

    auto& cycle = lab.editCycle();
    // This changes the project directly; the commit below hands the change to the cycle, and only
    // when the revert was accepted.
    const auto reverted = lab::clearPitchTime (cycle.project(), original.clipId);
    if (reverted.wasOk())
        cycle.commitEdit (true);
    const auto* clip = lab::findClip (cycle.project(), original.clipId);
    // The length is compared with the copy taken before Apply, which went through the save and
    // reopen untouched.
    proof.tally.recordCheck (reverted.wasOk() && clip != nullptr && clip->timelineDurationFrames == original.timelineDurationFrames,
                             "revert restores the original length");
}

void checkPitchTime (ProofRun& proof)
{
    auto& run = proof.run;
    auto& lab = run.lab;
    auto& cycle = lab.editCycle();
    const auto& project = cycle.project();

    const auto* single = trackWithOneClip (project);
    std::optional<lab::Clip> crowded;
    for (const auto& track : project.tracks)
        if (track.clips.size() > 1)
        {
            // A copy, since the stretch and its undo change the project this clip lives in.
            crowded = track.clips.front();
            break;
        }
    // Only the id is kept past the crowded check, whose apply and undo may move the clips in
    // memory. It stays empty when no track has exactly one clip, and the lookup then ends the
    // stage.
    const auto singleId = single != nullptr ? single->clips.front().clipId : juce::String();

    if (crowded.has_value())
        checkCrowdedStretch (proof, *crowded);

    const auto* clip = lab::findClip (project, singleId);
    proof.tally.recordCheck (clip != nullptr, "a single-clip track exists for the pitch/time check");
    if (clip == nullptr)
        return;

    // The reference for the later comparisons: length, source position and id as they were before
    // Apply.
    const auto original = *clip;
    hideReviewShelf (lab);
    lab::commands::selectClip (cycle, original.clipId);
    // The tab stays open through the snapshot below and is set back to the clip tab at the end.
    lab.setLowerTab (lab::LowerTab::pitchTime);
    const bool applied = lab.pitchTime().applyNow (original.clipId, proofPitchTime());

    const auto* processed = lab::findClip (cycle.project(), original.clipId);
    const auto settings = processed != nullptr ? lab::pitchTimeSettings (*processed) : std::nullopt;
    // The length must equal what the model computes from the stored settings and also differ from
    // the old one, so an Apply that did nothing cannot pass. The start within the source and the
    // source file's hash must be as before.
    const bool exact = applied && settings.has_value()
                       && processed->timelineDurationFrames == lab::processedLengthFrames (cycle.project(), *processed, *settings)
                       && processed->timelineDurationFrames != original.timelineDurationFrames
                       && processed->sourceInFrame == original.sourceInFrame && sourceUnchanged (cycle, *processed);
    proof.tally.recordCheck (exact, "PITCH / TIME applies: exact processed length, source unchanged");

    const auto before = bounceToRenders (lab, "pt-before.wav");
    // The bounce runs from frame 0 to the end of the last clip, so a stretched last clip lengthens
    // it too.
    proof.tally.recordCheck (before.ok && before.frames == lab::projectEndFrame (cycle.project()), "bounce renders the processed clip");

    layoutAndFit (run);
    captureWorkspaceSnapshots (run.workbench, "lab-pitch-time", false, false);

    // Without an applied render there is nothing to lose and regenerate, so the reopen checks are
    // left out.
    if (applied)
        checkReopenWithoutCache (proof, original, before.ok ? before.sha256 : juce::String());
    lab.setLowerTab (lab::LowerTab::clip);
}

// ---------------------------------------------------------------------------------------------
// E1: split, undo and redo, the keyboard's undo, the rubber band, Ctrl-click, Alt-drag, copy and
// paste, duplicate and delete, each undone to the exact starting point.

struct TimelineGestures
{
    // Calls the timeline's mouse handlers directly. The calls go press, dragTo as often as wanted,
    // release, with the same press point and modifiers passed throughout, because nothing is
    // remembered between them.
    lab::LabTimeline& timeline;

    void press (juce::Point<float> at, int modifiers) { timeline.mouseDown (proofMouseEvent (timeline, at, at, modifiers, false)); }
    void dragTo (juce::Point<float> from, juce::Point<float> to, int modifiers)
    {
        timeline.mouseDrag (proofMouseEvent (timeline, to, from, modifiers, true));
    }
    void release (juce::Point<float> from, juce::Point<float> at, int modifiers)
    {
        // A release at the press point is sent as a click, one elsewhere as the end of a drag;
        // Ctrl-click relies on the first.
        timeline.mouseUp (proofMouseEvent (timeline, at, from, modifiers, from != at));
    }

    // The middle of the clip, 0.45 of its lane down.
    juce::Point<float> clipPoint (const lab::Clip& clip, int lane) const
    {
        const auto& view = timeline.view;
        // The middle of the clip keeps the press away from its ends. A clip at frame 1000 with 501
        // frames is pressed at frame 1250.
        return { timelineX (view, clip.timelineStartFrame + clip.timelineDurationFrames / 2), view.laneTop (lane) + 0.45f * view.laneHeight() };
    }
};

void checkSelectionGestures (ProofRun& proof, TimelineGestures& gestures)
{
    auto& cycle = proof.run.lab.editCycle();
    const auto& project = cycle.project();
    const auto& view = gestures.timeline.view;

    // The rubber band over the lanes of tracks 0 and 1, from the lane area's left to its right.
    const juce::Point<float> bandFrom { view.headerWidth() + 2.0f, view.laneTop (0) + 2.0f };
    const juce::Point<float> bandTo { view.width - view.rightMargin() - 2.0f, view.laneTop (1) + view.laneHeight() - 2.0f };
    gestures.press (bandFrom, leftButton);
    gestures.dragTo (bandFrom, bandTo, leftButton);
    gestures.release (bandFrom, bandTo, leftButton);
    size_t firstTwo = 0;
    // The minimum keeps the loop within a project of one track. With one clip on track 0 and two
    // on track 1, the band must select 3.
    for (size_t i = 0; i < std::min<size_t> (2, project.tracks.size()); ++i)
        firstTwo += project.tracks[i].clips.size();
    const auto banded = project.uiState.selectedClipIds.size();
    // More than one clip is demanded, so an empty band over empty lanes does not pass.
    proof.tally.recordCheck (banded == firstTwo && banded > 1, "marquee selects every clip in the dragged rectangle");

    bool toggledOut = false;
    if (! project.tracks.empty() && ! project.tracks.front().clips.empty())
    {
        const auto first = project.tracks.front().clips.front();
        const auto at = gestures.clipPoint (first, 0);
        gestures.press (at, leftWithCtrl);
        gestures.release (at, at, leftWithCtrl);
        // One is added to the new size rather than taken from banded, which is unsigned and would
        // wrap around at 0.
        toggledOut = project.uiState.selectedClipIds.size() + 1 == banded && ! isSelected (project, first.clipId);
    }
    proof.tally.recordCheck (toggledOut, "Ctrl-click toggles a clip out of the selection");

    // Alt-drag the selection by its first clip: copies land, the originals stay.
    const auto selection = project.uiState.selectedClipIds;
    const auto clipsBefore = totalClipCount (project);
    // The fingerprint ignores the view state, so the selection made above is no part of what the
    // undo must restore.
    const auto graphBefore = graphFingerprint (project);
    bool duplicated = false;
    const lab::Track* track = nullptr;
    const auto* first = selection.empty() ? nullptr : lab::findClip (project, selection.front(), &track);
    if (first != nullptr)
    {
        // The press point and the id are taken before the drop, as first and track point into the
        // project that the drop changes.
        const auto from = gestures.clipPoint (*first, lab::trackIndex (project, track->trackId));
        const auto firstId = first->clipId;
        gestures.press (from, leftWithAlt);
        gestures.dragTo (from, from + juce::Point<float> (20.0f, 0.0f), leftWithAlt);
        // Both moves are measured from the press point, so the copies land 40 pixels to the right,
        // not 60.
        gestures.dragTo (from, from + juce::Point<float> (40.0f, 0.0f), leftWithAlt);
        gestures.release (from, from + juce::Point<float> (40.0f, 0.0f), leftWithAlt);
        // The count grows by the size of the selection, and the new selection is equally large but
        // without the original: the copies are now the selected clips.
        duplicated = totalClipCount (project) == clipsBefore + (int) selection.size()
                     && project.uiState.selectedClipIds.size() == selection.size() && ! isSelected (project, firstId);
    }
    proof.tally.recordCheck (duplicated, "Alt-drag duplicates the whole selection (originals stay)");
    // One undo has to remove the copies of the whole selection together.
    cycle.undo();
    proof.tally.recordCheck (graphFingerprint (project) == graphBefore, "undo removes the duplicates exactly");
}

void checkClipboardEdits (ProofRun& proof, const juce::String& plainId)
{
    auto& lab = proof.run.lab;
    auto& cycle = lab.editCycle();
    const auto& project = cycle.project();
    // The one count serves paste, duplicate and delete, because each is undone before the next
    // begins.
    const auto clips = totalClipCount (project);

    lab::commands::selectClip (cycle, plainId);
    (void) lab::commands::copyClips (cycle, lab.clipboard());
    const auto graphBeforePaste = graphFingerprint (project);
    const lab::Track* track = nullptr;
    (void) lab::findClip (project, plainId, &track);
    const auto pasteTrack = track != nullptr ? lab::trackIndex (project, track->trackId) : 0;
    // The paste starts 44100 frames after the last clip's end, on empty lane: in a project ending
    // at 100000 it lands at 144100 and touches no neighbour.
    const auto paste = lab::commands::startPaste (cycle, lab.clipboard(), pasteTrack, lab::projectEndFrame (project) + 44100);
    // A paste that still had a job pending would fail here: the clip must be in place when the
    // call returns.
    proof.tally.recordCheck (paste.result.wasOk() && ! paste.job.has_value() && totalClipCount (project) == clips + 1,
                             "paste adds the copied clip");
    cycle.undo();
    proof.tally.recordCheck (graphFingerprint (project) == graphBeforePaste, "undo removes the paste exactly");

    // The clip is selected anew before each command, since the edit before it may have left
    // another selection.
    lab::commands::selectClip (cycle, plainId);
    (void) lab::commands::duplicateClips (cycle);
    proof.tally.recordCheck (totalClipCount (project) == clips + 1, "Ctrl+D duplicates right after the selection");
    cycle.undo();

    lab::commands::selectClip (cycle, plainId);
    lab::commands::removeClips (cycle);
    proof.tally.recordCheck (totalClipCount (project) == clips - 1 && lab::findClip (project, plainId) == nullptr, "delete removes the clip");
    cycle.undo();
}

void checkEditing (ProofRun& proof)
{
    auto& run = proof.run;
    auto& lab = run.lab;
    auto& cycle = lab.editCycle();
    const auto& project = cycle.project();

    layoutAndFit (run);
    hideReviewShelf (lab);
    // Laid out again, now that the shelf no longer takes part.
    layoutAt (run.workbench, 1920, 1080);

    const lab::Clip* plain = nullptr;
    if (const auto* track = trackWithOneClip (project))
    {
        const auto& clip = track->clips.front();
        // Without fades or a processed render, the split comparison concerns nothing but the cut.
        // Only the first one-clip track is considered.
        if (clip.fadeInFrames == 0 && clip.fadeOutFrames == 0 && ! lab::pitchTimeSettings (clip).has_value())
            plain = &clip;
    }
    proof.tally.recordCheck (plain != nullptr, "E1: a plain clip exists for editing checks");
    if (plain == nullptr)
        return;
    const auto plainClip = *plain;

    const auto graph = graphFingerprint (project);
    const auto clips = totalClipCount (project);
    // Graph, clip count and bounce hash are the starting point to which each later undo, and the
    // end of the stage, is compared.
    const auto hash = renderHash (lab, "e1-a.wav");

    lab::commands::selectClip (cycle, plainClip.clipId);
    // The cut must fall inside the clip: one starting at 22050 with 90000 frames is split at
    // 52050, so the two parts differ in length.
    lab.transport().seekTo (plainClip.timelineStartFrame + plainClip.timelineDurationFrames / 3);
    (void) lab.handleWorkspaceKey (juce::KeyPress ('s'));
    // Two parts that meet without a gap must give the same samples as the whole clip, hence the
    // same hash.
    proof.tally.recordCheck (totalClipCount (project) == clips + 1 && renderHash (lab, "e1-b.wav") == hash,
                             "split (S) adds one clip and the bounce is identical");
    cycle.undo();
    proof.tally.recordCheck (graphFingerprint (project) == graph && totalClipCount (project) == clips && renderHash (lab, "e1-c.wav") == hash,
                             "undo restores the exact pre-split graph");
    // Redo puts the split back, so that the key press below has a step to undo.
    cycle.redo();
    proof.tally.recordCheck (totalClipCount (project) == clips + 1, "redo re-applies the split");
    undoByKey (lab);
    proof.tally.recordCheck (graphFingerprint (project) == graph, "Ctrl+Z undoes through the keyboard");

    TimelineGestures gestures { lab.timeline() };
    checkSelectionGestures (proof, gestures);
    checkClipboardEdits (proof, plainClip.clipId);

    // Compared once more after the gestures and clipboard edits, so that a trace left by one of
    // them shows even if its own check passed.
    proof.tally.recordCheck (graphFingerprint (project) == graph && renderHash (lab, "e1-d.wav") == hash,
                             "after every undo the graph and the bounce equal the starting point");
    captureWorkspaceSnapshots (run.workbench, "lab-e1-edit", false, false);
}
} // namespace

ProofStage sourcingResultsStage()
{
    return {"sourcing results (ADD AS TRACK, drop frame, retrieved sound, playback)", checkSourcingResults, true};
}
ProofStage pitchTimeStage()
{
    return {"PITCH / TIME", checkPitchTime, true};
}
ProofStage editingStage()
{
    return {"E1 editing", checkEditing, true};
}
} // namespace marrowick
