// The wave 3 checks on a project of their own: insert rows and effect deletion, split, the
// reverb's decay plot, the lower panel, the drag tile, the clip AI requests with REPLACE, and a
// bounce handed to the Library.
#include "proof/AppearanceRun.h"
#include "proof/ProofOperations.h"
#include "proof/ProofStages.h"
#include "proof/RunContext.h"
#include "proof/RunRecorders.h"
#include "proof/RunSnapshots.h"

#include "lab/ClipCommands.h"
#include "lab/SourcePeaks.h"
#include "lab/ViewSettings.h"
#include "model/ProjectFile.h"
#include "model/ProjectQueries.h"

#include <cmath>

namespace marrowick
{
namespace
{
using lab::LabWorkspace;

// The pointer leads into the project's own track list, so fetch it again after an edit or undo
// rather than keep it. An index past the end gives null, which the helpers below turn into an
// empty id, a zero count or null.
const lab::Track* trackAt (LabWorkspace& lab, size_t index)
{
    const auto& tracks = lab.editCycle().project().tracks;
    return index < tracks.size() ? &tracks[index] : nullptr;
}

juce::String trackIdAt (LabWorkspace& lab, size_t index)
{
    const auto* track = trackAt (lab, index);
    return track != nullptr ? track->trackId : juce::String();
}

// Zero stands for a missing track as well as an empty chain, so a check that expects zero here
// would not tell the two apart.
size_t insertCount (LabWorkspace& lab, size_t index)
{
    const auto* track = trackAt (lab, index);
    return track != nullptr ? track->inserts.size() : 0;
}

size_t clipCount (LabWorkspace& lab, size_t index)
{
    const auto* track = trackAt (lab, index);
    return track != nullptr ? track->clips.size() : 0;
}

// First means the front of the track's stored list; nothing here compares start times.
const lab::Clip* firstClip (LabWorkspace& lab, size_t index)
{
    const auto* track = trackAt (lab, index);
    return track != nullptr && ! track->clips.empty() ? &track->clips.front() : nullptr;
}

// The insert the track's chain ends with after adding one of the type; empty when none was added.
juce::String addInsert (LabWorkspace& lab, size_t track, const juce::String& type)
{
    // The count is taken before the call so that an add that did nothing is noticed. With two
    // inserts before and still two after, 2 > 2 fails and the result is empty, instead of the id
    // of an insert that was already there.
    const auto before = insertCount (lab, track);
    auto& actions = lab.channelActions();
    if (actions.addInsert)
        actions.addInsert (trackIdAt (lab, track), type);
    const auto* t = trackAt (lab, track);
    return t != nullptr && t->inserts.size() > before ? t->inserts.back().instanceId : juce::String();
}

// An empty id counts as not existing, without a search of the project.
bool clipExists (LabWorkspace& lab, const juce::String& clipId)
{
    return clipId.isNotEmpty() && lab::findClip (lab.editCycle().project(), clipId) != nullptr;
}

// Background jobs done and the results they posted delivered, as the message loop would.
void settle (LabWorkspace& lab)
{
    (void) lab.finishJobs (30000);
}

bool near (double a, double b, double tolerance) { return std::abs (a - b) <= tolerance; }

// Works in units of the step: 0.375 / 0.125 is 3, a whole number, while 0.2 / 0.125 is 1.6 and
// lies 0.4 from the nearest one. Dividing the tolerance by the step keeps it at 1e-9 in the
// value's own units. The step must not be zero.
bool multipleOf (double value, double step) { return near (value / step, std::round (value / step), 1.0e-9 / step); }

// Steps 2 to 4: A's insert rows, removing one by its row and deleting one in its effect window.
void insertRowChecks (ProofRun& proof)
{
    auto& lab = proof.run.lab;
    auto& tally = proof.tally;
    const auto folder = proof.run.state.labRunFolder;
    (void) addInsert (lab, 0, "delay");
    (void) addInsert (lab, 0, "chorus");
    // The actions are callbacks that may be unset, so each is tested before it is called. One that
    // is missing leaves the project as it was, and the check after it fails instead of the run
    // stopping.
    auto& actions = lab.channelActions();
    if (actions.openChannelSettings)
        actions.openChannelSettings (trackIdAt (lab, 0), {});
    auto* settings = lab.channelSettingsWindow().shownSettings();
    if (settings != nullptr)
    {
        settings->resized();
        writeComponentPng (folder, settings, "w3-insert-rows-with-remove");
        settings->insertList().sync();
        settings->insertList().removeRow (0);
    }
    // The delay was added first and so sits in row 0; a lone chorus shows that the row removed its
    // own insert and not its neighbour. The size is tested before the element is read.
    const auto* a = trackAt (lab, 0);
    tally.recordCheck (settings != nullptr && a != nullptr && a->inserts.size() == 1 && a->inserts[0].kind == "chorus",
                       "W3: the x on an insert row removes it");
    // The track is looked up again after the undo. Finding the delay at index 0 shows that the
    // insert returned to its old position, not to the end of the chain.
    lab.editCycle().undo();
    a = trackAt (lab, 0);
    tally.recordCheck (a != nullptr && a->inserts.size() == 2 && a->inserts[0].kind == "delay",
                       "W3: undo brings the removed insert back");

    // The id is held as a string of its own because the insert it names is about to be deleted. It
    // stays empty when the undo above did not bring back two inserts, and the check below then
    // fails.
    const auto second = a != nullptr && a->inserts.size() >= 2 ? a->inserts[1].instanceId : juce::String();
    if (second.isNotEmpty() && actions.openEffectEditor)
        actions.openEffectEditor (second);
    // The key press is handed straight to the window, so the step does not depend on which window
    // has keyboard focus.
    if (auto* window = lab.effectWindows().window (second))
        (void) window->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    // A non-empty id means there were two inserts, so a count of one means that exactly one went.
    // The window is looked up again by id, since the earlier pointer may no longer be valid once
    // the window has closed.
    tally.recordCheck (second.isNotEmpty() && insertCount (lab, 0) == 1 && lab.effectWindows().window (second) == nullptr,
                       "W3: Delete in an effect window removes that effect and closes its window");
    if (lab.channelSettingsWindow().isShowing() && lab.channelSettingsWindow().onCloseRequested)
        lab.channelSettingsWindow().onCloseRequested();
}

// Step 5: the split Alt-click makes, and its undo.
void splitChecks (ProofRun& proof)
{
    auto& lab = proof.run.lab;
    const auto* clip = firstClip (lab, 1);
    // The split frame is worked out before the split, while the clip can still be read. A clip
    // that starts at frame 1000 is split at 12025, and the second piece has to start at exactly
    // that frame. The clip must be longer than 11025 frames for two pieces to result.
    const auto at = clip != nullptr ? clip->timelineStartFrame + 11025 : 0;
    if (clip != nullptr && lab.timeline().onSplitClip)
        lab.timeline().onSplitClip (clip->clipId, at);
    const auto* b = trackAt (lab, 1);
    // After the split the old clip pointer is only compared with null, not read, because the split
    // may have changed the list it points into.
    proof.tally.recordCheck (clip != nullptr && b != nullptr && b->clips.size() == 2 && b->clips[1].timelineStartFrame == at,
                             "W3: Alt-click splits the clip at the pointer");
    lab.editCycle().undo();
    proof.tally.recordCheck (clipCount (lab, 1) == 1, "W3: undo joins it again");
}

// Step 6: the reverb's editor draws the decay it measured.
void reverbChecks (ProofRun& proof)
{
    auto& lab = proof.run.lab;
    auto& actions = lab.channelActions();
    // The reverb goes on the second track and is not undone, so it is still in the project for the
    // steps that follow.
    const auto reverb = addInsert (lab, 1, "reverb");
    if (reverb.isNotEmpty() && actions.setEffectParam)
        actions.setEffectParam (reverb, "size", 0.8, true);
    if (reverb.isNotEmpty() && actions.openEffectEditor)
        actions.openEffectEditor (reverb);
    auto* editor = lab.effectWindows().editor (reverb);
    auto* plot = editor != nullptr ? &editor->effectPlot() : nullptr;
    std::vector<float> curve;
    if (plot != nullptr)
    {
        // The first paint asks for the decay; once it is measured the next one draws it.
        writeComponentPng (proof.run.state.labRunFolder, plot, "w3-reverb-editor");
        (void) lab.waitForJobs (30000);
        // The order matters: paint to request the measurement, wait for the job, take its result,
        // then paint again. Reading the envelope earlier could find no measured curve.
        plot->decayCache().takeFinished();
        writeComponentPng (proof.run.state.labRunFolder, plot, "w3-reverb-editor");
        curve = plot->decayCache().shownEnvelope();
    }
    // The size test comes first, so the peak search and back() do not run on an empty curve. The
    // peak must then lie more than 20 above the last point: a peak of -3 with an end of -60
    // passes, and a flat line fails.
    const bool drawn = curve.size() > 100 && *std::max_element (curve.begin(), curve.end()) > curve.back() + 20.0f;
    // Besides the plot, this expects the project, now that it holds a reverb, to ask for reader
    // version 4 exactly.
    proof.tally.recordCheck (plot != nullptr && drawn && lab::computeMinimumReaderVersion (lab.editCycle().project()) == 4,
                             "W3: Reverb adds; its editor draws the measured decay");
    (void) lab.effectWindows().close (reverb);
}

// Steps 7 and 8: folding the lower panel away and back.
void lowerPanelChecks (ProofRun& proof)
{
    auto& run = proof.run;
    auto& lab = run.lab;
    if (const auto* clip = firstClip (lab, 0))
        lab::commands::selectClip (lab.editCycle(), clip->clipId);
    layoutAt (run.workbench, 1920, 1080);
    // The height to compare with is taken after the clip is selected and the layout has run. All
    // the layouts in this step use the same size, so a difference in height comes from the folding
    // and not from the window.
    const int height = lab.timeline().getHeight();
    lab.transport().setLowerPanelHidden (true);
    layoutAt (run.workbench, 1920, 1080);
    const auto* shelf = lab.candidateShelf();
    // A shelf that does not exist counts as hidden. The timeline has to gain more than 100 pixels,
    // so from 500 it must reach at least 601, and the folded state is read back from the project's
    // view settings as well as from the transport.
    proof.tally.recordCheck (lab.transport().view.lowerPanelHidden && (shelf == nullptr || ! shelf->isVisible())
                                 && lab.timeline().getHeight() > height + 100
                                 && lab::viewSettingText (lab.editCycle().project(), "lowerPanel", {}) == "hidden",
                             "W3: folding the lower panel makes the editor taller (saved with the project)");
    captureWorkspaceSnapshots (run.workbench, "w3-lower-panel-folded", false, false);
    lab.transport().setLowerPanelHidden (false);
    layoutAt (run.workbench, 1920, 1080);
    // The height must match exactly, so a layout that comes back even one pixel off fails.
    proof.tally.recordCheck (lab.timeline().getHeight() == height, "W3: unfolding restores the layout");
}

// Steps 9 and 10: a clip and a stem floated on the drag tile.
void dragTileChecks (ProofRun& proof)
{
    auto& lab = proof.run.lab;
    if (const auto* clip = firstClip (lab, 0))
        lab.offerClip (clip->clipId, 0);
    // The tile's file is checked only after the background jobs and their posted results have run;
    // before that the WAV might not be there yet.
    settle (lab);
    auto* tile = lab.dragTileWindow();
    proof.tally.recordCheck (tile != nullptr && tile->isVisible() && tile->isAlwaysOnTop() && tile->body.file.existsAsFile(),
                             "W3: Float for dragging puts the clip's WAV in an always-on-top tile");
    if (tile != nullptr)
    {
        writeComponentPng (proof.run.state.labRunFolder, &tile->body, "w3-drag-tile");
        // Hiding the tile here means that its being visible in the next check has to come from
        // offering the stem.
        tile->setVisible (false);
    }

    lab.offerStem (trackIdAt (lab, 1), 0);
    tile = lab.dragTileWindow();
    // Checked without waiting for jobs first, so that the tile can be seen before its stem is
    // rendered. It may hold no file at all, but a file it does name must exist, which also covers
    // a stem that is ready at once.
    proof.tally.recordCheck (tile != nullptr && tile->isVisible() && (tile->body.file == juce::File() || tile->body.file.existsAsFile()),
                             "W3: floating a stem that is not rendered yet shows the tile waiting");
    (void) lab.handleWorkspaceKey (juce::KeyPress (juce::KeyPress::escapeKey));
    (void) lab.waitForJobs (30000);
    if (tile != nullptr)
        tile->setVisible (false);
}

// The settings the clip AI requests start from. The inpaint and continue requests copy them and
// change the mode, the prompt and their own range, so amount, count and replace stay the same
// throughout.
lab::LabClipAi variation()
{
    lab::LabClipAi s;
    s.mode = "variation";
    s.prompt = "darker metallic";
    s.amount = 0.3;
    s.count = 2;
    s.replace = true;
    return s;
}

// The result REPLACE and the replace-first flow place: the second input WAV as a generated sound.
lab::SourceItem candidateA (const RunState& state)
{
    lab::SourceItem item;
    item.kind = lab::SourceItem::engineSound;
    const auto inputs = inputWavs (state);
    // With fewer than two input WAVs the item carries an empty file instead of reading past the
    // list.
    item.file = inputs.size() > 1 ? inputs[1] : juce::File();
    item.title = "Candidate A";
    item.id = juce::String::repeatedString ("a", 64);
    return item;
}

// Steps 11 to 17: the clip AI requests and the results put in the clip's place.
void clipAiChecks (ProofRun& proof)
{
    auto& run = proof.run;
    auto& lab = run.lab;
    auto& tally = proof.tally;
    auto& controller = lab.controller();
    // Declared ahead of the swap that fills it, so it is destroyed after that swap and outlives
    // it.
    GenerationRecord record;
    auto generation = recordGeneration (lab, record);
    // The recorder stands in for the session, so it answers the session's engine check as well.
    CallbackSwap<bool (const juce::String&)> engineCheck (lab.handOff.onCanUseEngine, [] (const juce::String&) { return true; });
    // Id, start and length are copied out now, because REPLACE later takes this clip out of the
    // project and the pointer must not be read after that.
    const auto* g = firstClip (lab, 0);
    const auto clipId = g != nullptr ? g->clipId : juce::String();
    const auto start = g != nullptr ? g->timelineStartFrame : 0;
    const auto frames = g != nullptr ? g->timelineDurationFrames : 0;
    const auto rate = lab.editCycle().project().projectSampleRate;
    // The cast keeps the division in floating point: 66150 frames at 44100 are 1.5 seconds, not 1.
    const double clipSec = (double) frames / rate;

    const bool accepted = controller.runClipAiNow (clipId, variation());
    const auto source = readAudioFacts (juce::File (record.options.sourcePath));
    layoutAt (run.workbench, 1920, 1080);
    auto* shelf = lab.candidateShelf();
    // The WAV that was sent must be as long as the clip on the timeline and at the project's rate,
    // which ties it to the clip and not to the whole source file. Testing that it opened matters,
    // because an unopened file reports 0 frames and would match the 0 used when there is no clip.
    tally.recordCheck (accepted && record.requested && record.options.operation == "variation" && near (record.options.amount, 0.3, 1.0e-9)
                           && record.prompt == "darker metallic" && record.candidates == 2 && source.opened && source.frames == frames
                           && near (source.sampleRate, rate, 1.0e-9) && shelf != nullptr && shelf->shelfContent().clipAi,
                       "W3: AI Variation sends the clip as it sounds (amount, prompt, count) and REVIEW offers REPLACE");
    writeComponentPng (run.state.labRunFolder, shelf, "w3-review-replace");

    auto inpaint = variation();
    inpaint.mode = "inpaint";
    inpaint.prompt = "a brighter hit";
    inpaint.regionStart = 0.2;
    inpaint.regionEnd = 0.6;
    // Cleared before the next request; otherwise the flag left by the last one could pass for a
    // request that was not made.
    record = {};
    (void) controller.runClipAiNow (clipId, inpaint);
    // The region is compared without a tolerance, so 0.2 and 0.6 have to arrive as the very values
    // set above.
    tally.recordCheck (record.requested && record.options.operation == "inpaint" && record.options.startSec == 0.2 && record.options.endSec == 0.6,
                       "W3: AI Inpaint sends the region of the clip");

    auto continuation = variation();
    continuation.mode = "continue";
    continuation.prompt = "keep going";
    continuation.continueSeconds = 3.0;
    record = {};
    (void) controller.runClipAiNow (clipId, continuation);
    // The end is measured from the start of the clip, not from where the new part begins: a clip
    // of 1.5 seconds with 3 added has to give 4.5. The sum is computed, hence the small tolerance.
    tally.recordCheck (record.requested && record.options.operation == "continue" && near (record.options.endSec, clipSec + 3.0, 1.0e-6),
                       "W3: AI Continue asks for the clip plus the added seconds");

    const auto candidate = candidateA (run.state);
    (void) controller.runClipAiNow (clipId, variation());
    controller.replaceWithCandidate (candidate, true);
    // The id of the placed clip is not known beforehand, so it is found through the selection,
    // which REPLACE is expected to move to the new clip.
    const auto& selected = lab.editCycle().project().uiState.selectedClipIds;
    const auto* placed = selected.empty() ? nullptr : lab::findClip (lab.editCycle().project(), selected.front());
    // Old id gone, new id different, same start and still one clip on the track: together these
    // show a swap, and not a second clip laid over or beside the first.
    tally.recordCheck (! clipExists (lab, clipId) && placed != nullptr && placed->clipId != clipId && placed->timelineStartFrame == start
                           && clipCount (lab, 0) == 1,
                       "W3: REPLACE puts the result in the clip's place");
    // This undo is also needed by the next step, which sends a request for the same clip id again.
    lab.editCycle().undo();
    tally.recordCheck (clipExists (lab, clipId), "W3: one undo restores the original clip");

    // The session names its new job before it lists that job's results.
    const auto status = lab.generationStatus();
    (void) controller.runClipAiNow (clipId, variation());
    auto running = status;
    running.jobActive = running.jobIsLabs = true;
    running.jobId = "wave-3-variation";
    lab.setGenerationStatus (running);
    lab.setSourceEntries ({}, { candidate });
    // This replacement is not undone here, so the later bounce works on the project as this step
    // leaves it.
    tally.recordCheck (controller.labGeneration().hasReplacement (candidate, lab.editCycle().generation()),
                       "W3: with replace-first on, the first result is put in the clip's place as it arrives");
    lab.setGenerationStatus (status);
    engineCheck.restore();
    generation.restore();
}

// Steps 18 and 19: the AI panel's tempo, bars and 16ths.
void clipAiPanelChecks (ProofRun& proof)
{
    // The panel is built on its own from these settings, so this step neither reads nor changes
    // the project.
    lab::LabClipAi settings;
    settings.mode = "continue";
    settings.tempo = 120.0;
    settings.prompt = "drum loop";
    settings.continueSeconds = 4.0;
    lab::LabClipAiPanel panel ("Drums", 4.0, settings, 4);
    const auto request = panel.collect();
    // At 120 BPM a beat lasts 0.5 seconds, a 16th 0.125 and a bar of four beats 2, so 4 seconds
    // are already two whole bars and stay as they are. The hint is added to a prompt without a
    // tempo, while one that already says 90 bpm is left alone.
    proof.tally.recordCheck (near (request.continueSeconds, 4.0, 1.0e-9) && multipleOf (request.regionStart, 0.125)
                                 && multipleOf (request.regionEnd, 0.125)
                                 && lab::tempoHint (request.prompt, request.tempo) == "drum loop, 120 BPM"
                                 && lab::tempoHint ("at 90 bpm", request.tempo) == "at 90 bpm",
                             "W3: with a tempo, Continue adds whole bars, the region snaps to 16ths and the prompt carries the BPM");

    // The editor's change message is posted; its handler is what that message runs.
    const auto typeTempo = [&panel] (const juce::String& text) {
        // Passing false keeps the editor from sending its own change message, so the handler runs
        // once, right here, and collect() already sees its effect.
        panel.tempoEditor.setText (text, false);
        if (panel.tempoEditor.onTextChange)
            panel.tempoEditor.onTextChange();
        return panel.collect();
    };
    const auto sixty = typeTempo ("60");
    // Typed into the same panel after the 60, so this also covers clearing a tempo that had been
    // set.
    const auto blank = typeTempo ({});
    // Going from 120 to 60 doubles the bar from 2 to 4 seconds; the 4 seconds chosen stay and now
    // make one bar instead of two. A blank field has to come back as exactly 0, and tempoHint then
    // returns the prompt unchanged.
    proof.tally.recordCheck (near (sixty.tempo, 60.0, 1.0e-9) && near (sixty.continueSeconds, 4.0, 1.0e-9) && blank.tempo == 0.0
                                 && lab::tempoHint (blank.prompt, blank.tempo) == "drum loop",
                             "W3: the AI window's TEMPO can be changed (the chosen length stays: 4 s = 1 bar at 60) or left blank (no tempo sent, seconds)");
}

// The test for empty is needed because containsOnly accepts an empty string. A name such as
// "w3-library" passes, while "w3-library.wav" fails on its dot.
bool libraryName (const juce::String& name)
{
    return name.isNotEmpty() && name.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-");
}

// Steps 20 to 22: a bounce on the render card handed to the Library.
void libraryChecks (ProofRun& proof)
{
    auto& run = proof.run;
    auto& lab = run.lab;
    const auto bounce = bounceToRenders (lab, "w3-library.wav");
    lab.showRenderResult (bounce, lab::readSourcePeaks (bounce.file, 40));
    layoutAt (run.workbench, 1280, 800);
    captureWorkspaceSnapshots (run.workbench, "w3-render-card-library", false, false);
    // Back to the larger size after the picture of the card in a small window.
    layoutAt (run.workbench, 1920, 1080);

    LibraryBounceRecord record;
    auto swap = recordBounceToLibrary (lab, record);
    if (auto& card = lab.renderCardView(); card.onBounceToLibrary)
        card.onBounceToLibrary();
    // The record is read only after this, so a hand-off that finishes in a background job is still
    // caught.
    settle (lab);
    const auto sources = record.value.getProperty ("sources", {});
    // The value must name its kind and list at least one source. The text must not be empty
    // either, as the next call passes it back to say which bounce has finished.
    proof.tally.recordCheck (bounce.ok && record.called && record.file.existsAsFile() && libraryName (record.name)
                                 && record.value.getProperty ("kind", {}).toString() == "lab_bounce" && sources.isArray() && sources.size() > 0
                                 && record.text.isNotEmpty(),
                             "W3: TO LIBRARY sends the render, a valid name and its lineage");
    // The recorder has taken the place of the real hand-off, so the Library's answer is given by
    // hand, with the text and name that were recorded.
    lab.libraryBounceFinished (record.text, true, record.name, {});
    proof.tally.recordCheck (lab.controller().statusLine().text().startsWith ("In the Library as"), "W3: a finished bounce says where it went");
    swap.restore();
}

// The checks share one project and run in this order. Each leaves behind what the next ones count
// on: the split is undone because later steps use the clips again, and REPLACE expects the first
// track to hold a single clip.
void waveThreeChecks (ProofRun& proof)
{
    auto& run = proof.run;
    juce::String error;
    const bool made = makeFreshProject (run, "Wave 3 Check", error);
    proof.tally.recordCheck (made && run.lab.editCycle().project().tracks.size() == 2, "W3: the wave 3 check project imports two WAVs");
    // Without a project the other checks would run on whatever the workspace held before, so the
    // stage ends after the one failed check.
    if (! made)
        return;
    insertRowChecks (proof);
    splitChecks (proof);
    reverbChecks (proof);
    lowerPanelChecks (proof);
    dragTileChecks (proof);
    clipAiChecks (proof);
    clipAiPanelChecks (proof);
    libraryChecks (proof);
    // Closes the shelf the AI requests may have left open, then waits, so that jobs still running
    // do not reach into whatever follows.
    if (auto* shelf = run.lab.candidateShelf(); shelf != nullptr && shelf->isVisible() && shelf->onClose)
        shelf->onClose();
    (void) run.lab.waitForJobs (30000);
}
} // namespace

ProofStage waveThreeStage()
{
    return {"W3 (project \"Wave 3 Check\")", waveThreeChecks, true};
}
} // namespace marrowick
