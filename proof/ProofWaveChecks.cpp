/*
 * Runs two stages of end-to-end checks on freshly made two-track projects and records each result
 * in the run's tally. The first pastes, reverses, undoes and redoes a clip, then moves the sound
 * panel about. The second adds effects to both tracks, works their editors, renders and caches a
 * stem, bounces in place, and hands a finished render on. Its three parts share one project and
 * build on each other, so their order matters. Steps act through the lab's commands, callbacks and
 * synthetic events, then look tracks, clips and inserts up again by id. Where a lookup finds
 * nothing, the helpers return null, empty or a default value, so most failures end up in the tally
 * and the stage goes on.
 */
#include "proof/ProofStages.h"

#include "audio/RenderPeaks.h"
#include "audio/StemRender.h"
#include "lab/ClipCommands.h"
#include "lab/LabSourcePanel.h"
#include "lab/channel/LabProcessShelf.h"
#include "lab/mixer/LabMixerView.h"
#include "model/ProjectFile.h"
#include "model/ProjectQueries.h"
#include "proof/AppearanceRun.h"
#include "proof/ProofOperations.h"
#include "proof/RunRecorders.h"
#include "proof/RunSnapshots.h"
#include "proof/SyntheticMouse.h"

namespace marrowick
{
namespace
{
using lab::LabWorkspace;

// What every step of the waves works on.
struct Wave
{
    // Holds references only, so a Wave must not outlive the ProofRun it was built from.
    explicit Wave (ProofRun& proof)
        : run (proof.run), lab (proof.run.lab), cycle (proof.run.lab.editCycle()), tally (proof.tally)
    {
    }

    RunContext& run;
    LabWorkspace& lab;
    lab::LabEditCycle& cycle;
    ProofTally& tally;

    // B2, then the three parts of W2.
    void waveOne();
    void waveTwoChannels (const juce::String& trackA, const juce::String& trackB);
    void waveTwoStems (const juce::String& trackA, const juce::String& trackB);
    void waveTwoRenders (const juce::String& trackA, const juce::String& trackB);
};

const lab::Clip* clipById (LabWorkspace& lab, const juce::String& clipId, const lab::Track** holder = nullptr)
{
    // An empty id gives null and leaves the holder untouched, so callers should initialise their
    // holder pointer to null.
    return clipId.isEmpty() ? nullptr : lab::findClip (lab.editCycle().project(), clipId, holder);
}

// Reversed as the reverse marks it: pitch/time settings present, not bypassed, reverse on.
bool reversed (const lab::Clip* clip)
{
    // Null counts as not reversed. A check that a reverse was undone must therefore also test that
    // the clip still exists.
    if (clip == nullptr)
        return false;
    const auto settings = lab::pitchTimeSettings (*clip);
    return settings.has_value() && ! settings->bypass && settings->reverse;
}

const juce::String& statusText (LabWorkspace& lab) { return lab.controller().statusLine().text(); }

void addReportKey (RunState& state, const juce::Identifier& key, const juce::var& value)
{
    // Without a report object the key is dropped silently; the tally doesn't depend on it.
    if (state.labRunReport != nullptr)
        state.labRunReport->setProperty (key, value);
}

// Hides the ADD SOUND panel the way its close control does.
void hideSourcePanel (LabWorkspace& lab)
{
    auto& panel = lab.sourcePanel();
    // The callback is preferred so that whatever the lab attached to closing also runs; plain
    // hiding is the fallback when none is set.
    if (panel.onClose)
        panel.onClose();
    else
        panel.setVisible (false);
}

void closeChannelSettings (LabWorkspace& lab)
{
    if (lab.channelSettingsWindow().isShowing() && lab.channelSettingsWindow().onCloseRequested)
        lab.channelSettingsWindow().onCloseRequested();
}

bool channelSettingsShow (LabWorkspace& lab, const juce::String& channelId)
{
    auto& window = lab.channelSettingsWindow();
    // The window must exist before its settings are read, and it must be showing: a hidden window
    // that still holds the right channel doesn't count.
    return window.window() != nullptr && window.isShowing() && window.settings().channel() == channelId;
}

// A strip's "+ FX" badge: the channel's Channel Settings, on no insert, when the channel exists.
void openChannelFromBadge (LabWorkspace& lab, const juce::String& channelId)
{
    // The master is let through without a lookup among the tracks; any other id must name an
    // existing track, or nothing opens.
    if (channelId != lab::masterChannelId && lab::findTrack (lab.editCycle().project(), channelId) == nullptr)
        return;
    if (lab.channelActions().openChannelSettings)
        lab.channelActions().openChannelSettings (channelId, {});
}

// The id of the channel's last insert, or empty when it holds fewer than `atLeast`.
juce::String lastInsert (LabWorkspace& lab, const juce::String& trackId, size_t atLeast)
{
    const auto* track = lab::findTrack (lab.editCycle().project(), trackId);
    // The minimum count shows whether an add took effect. If a Chorus fails to join a track that
    // holds just a Delay, asking for at least 2 gives an empty id and not the Delay's.
    return track != nullptr && track->inserts.size() >= atLeast ? track->inserts.back().instanceId : juce::String();
}

float insertParameter (LabWorkspace& lab, const juce::String& insertId, const juce::String& paramId)
{
    const lab::Project& project = lab.editCycle().project();
    const auto found = lab::findInsert (project, insertId);
    // An insert that isn't found reads as 0. The filter checks still fail then: 0 is more than 50
    // away from 2000, but it isn't above the 0.05 asked of resonance, and it isn't the 2000
    // expected after undo.
    return found.has_value() && found->slot != nullptr ? lab::parameterValue (*found->slot, paramId) : 0.0f;
}

// Whether the open editor of the insert dims the parameter's control; nullopt without one.
std::optional<bool> dimmed (LabWorkspace& lab, const juce::String& insertId, const juce::String& paramId)
{
    const auto* editor = lab.effectWindows().editor (insertId);
    const auto* control = editor != nullptr ? editor->tileFor (paramId) : nullptr;
    // Three answers are kept apart: dimmed, live, and no such control. The two helpers below turn
    // the third into false.
    return control != nullptr ? std::optional<bool> (control->isDimmed()) : std::nullopt;
}

bool isDimmed (LabWorkspace& lab, const juce::String& insertId, const juce::String& paramId)
{
    // A missing editor or control counts as not dimmed, so the check fails instead of passing by
    // default.
    return dimmed (lab, insertId, paramId).value_or (false);
}

bool isLive (LabWorkspace& lab, const juce::String& insertId, const juce::String& paramId)
{
    // The default is true so that a missing control comes out as not live. With no editor open,
    // both this and isDimmed answer false.
    return ! dimmed (lab, insertId, paramId).value_or (true);
}

void setParam (LabWorkspace& lab, const juce::String& insertId, const juce::String& paramId, double value)
{
    // Does nothing when the callback isn't set; the checks on the parameter's effect then show it.
    if (lab.channelActions().setEffectParam)
        lab.channelActions().setEffectParam (insertId, paramId, value, true);
}

void openEditor (LabWorkspace& lab, const juce::String& insertId)
{
    if (insertId.isNotEmpty() && lab.channelActions().openEffectEditor)
        lab.channelActions().openEffectEditor (insertId);
}

lab::StemPlan stemPlanOf (LabWorkspace& lab, const juce::String& trackId)
{
    auto& stems = lab.controller().stems();
    // Planned anew from the current project on each call, so the answer follows edits made since
    // the last one. A plan kept by a caller describes the project as it was then.
    return lab::planStem (lab.editCycle().project(), trackId, lab.editCycle().media, stems.stemCacheFolder());
}

bool stemCached (LabWorkspace& lab, const juce::String& trackId) { return stemPlanOf (lab, trackId).alreadyRendered; }

// Paste into a selected track at the playhead, reverse with its render and undo, and where the
// ADD SOUND panel stays once the user placed it.
void Wave::waveOne()
{

    juce::String error;
    const bool imported = makeFreshProject (run, "Wave 1 Check", error);
    tally.recordCheck (imported && cycle.project().tracks.size() == 2, "B2: the wave 1 check project imports two WAVs");
    // The steps below index both tracks and the first track's first clip directly, so the stage
    // ends here if any of them is absent.
    if (! imported || cycle.project().tracks.size() < 2 || cycle.project().tracks[0].clips.empty())
        return;

    const auto trackB = cycle.project().tracks[1].trackId;
    // Looks the track up on each call, so it gives the current count after an edit. Track B must
    // still exist.
    const auto clipsOnB = [&] { return lab::findTrack (cycle.project(), trackB)->clips.size(); };

    // Paste onto B at the playhead.
    const auto q = cycle.project().tracks[0].clips.front().clipId;
    const auto n = clipsOnB();
    lab::commands::selectClip (cycle, q);
    (void) lab::commands::copyClips (cycle, lab.clipboard());
    // Selected after the copy, because the clip comes from the first track while the paste has to
    // go to this one.
    lab::commands::selectTrack (cycle, trackB);
    // 22050 frames past the end of the project, where no clip starts yet, so a clip found there
    // must be the pasted one.
    lab.transport().seekTo (lab::projectEndFrame (cycle.project()) + 22050);
    // Read back from the engine, so the check compares with where the playhead really is and not
    // with the position asked for.
    const auto playhead = lab.controller().engine().position();
    (void) lab.handleWorkspaceKey (juce::KeyPress ('v', juce::ModifierKeys::ctrlModifier, 0));
    const auto& selected = cycle.project().uiState.selectedClipIds;
    const lab::Track* holder = nullptr;
    // The paste is expected to leave the new clip as the sole selection, which is how it is
    // identified. Any other count gives null.
    const auto* pasted = selected.size() == 1 ? clipById (lab, selected.front(), &holder) : nullptr;
    tally.recordCheck (pasted != nullptr && holder->trackId == trackB && pasted->timelineStartFrame == playhead &&
                           clipsOnB() == n + 1,
                       "B2: Ctrl+V pastes into the selected track at the playhead");
    // Empty when the paste failed. The lookups below then return null, and their checks fail
    // without a crash.
    const auto p = pasted != nullptr ? pasted->clipId : juce::String();

    // Reverse, then the render it needs, made here rather than on the job thread.
    lab::commands::selectClip (cycle, p);
    (void) lab::commands::reverseClips (cycle);
    (void) lab.waitForJobs (30000);
    (void) lab.pitchTime().renderMissingNow();
    // Looked up by id after the jobs have finished and the missing render has been made, so no
    // pointer is carried across those changes.
    const bool isReversed = reversed (clipById (lab, p));
    tally.recordCheck (isReversed, "B2: Reverse marks the selected clip reversed");
    if (! isReversed)
        addReportKey (run.state, "reverseStatus", statusText (lab));

    const auto* reversedClip = clipById (lab, p);
    const auto settings = reversedClip != nullptr ? lab::pitchTimeSettings (*reversedClip) : std::nullopt;
    // A SHA-256 digest written in hex has 64 characters, so this length tells a recorded render
    // from an empty field.
    const bool rendered = settings.has_value() && settings->processedSha256.length() == 64;
    tally.recordCheck (rendered, "B2: the reversed render is made and verified");
    if (! rendered)
        addReportKey (run.state, "reverseRenderStatus", statusText (lab));

    const auto audio = reversedClip != nullptr ? lab::clipAudioSha256 (*reversedClip) : juce::String();
    // Media is keyed by the hash of the clip's audio. An entry may exist and hold null, so the
    // check tests the pointer as well as the key.
    const auto media = cycle.media.find (audio);
    tally.recordCheck (audio.isNotEmpty() && media != cycle.media.end() && media->second != nullptr,
                       "B2: the reversed clip's audio is loaded and plays");
    lab.timeline().zoomToFit();
    captureWorkspaceSnapshots (run.workbench, "b2-reversed-clip", false, false);

    // Reverse has to be an undo step of its own: the pasted clip must still be there afterwards,
    // only no longer reversed.
    cycle.undo();
    const auto* undone = clipById (lab, p);
    tally.recordCheck (undone != nullptr && ! reversed (undone), "B2: undo takes the reverse out");
    cycle.redo();
    tally.recordCheck (reversed (clipById (lab, p)), "B2: redo reverses it again");
    // Removes the pasted clip once the reverse checks are finished with it.
    lab::commands::selectClip (cycle, p);
    lab::commands::removeClips (cycle);

    // ADD SOUND where the user put it, and kept on screen when put past the edge.
    lab.showSourcePanel();
    auto* panel = dynamic_cast<lab::LabSourcePanel*> (&lab.sourcePanel());
    // The placed-by-user mark is set before the lab lays itself out again, so the layout sees a
    // panel the user has positioned.
    const auto placeAt = [&] (juce::Rectangle<int> bounds) {
        lab.sourcePanel().setBounds (bounds);
        if (panel != nullptr)
            panel->setPlacedByUser (true);
        lab.resized();
    };
    const juce::Rectangle<int> moved (140, 10, 700, 510);
    placeAt (moved);
    tally.recordCheck (lab.sourcePanel().placedByUser() && lab.sourcePanel().getBounds() == moved,
                       "B2: ADD SOUND keeps where the user moved and sized it");
    captureWorkspaceSnapshots (run.workbench, "b2-add-sound-moved", false, false);
    // These bounds would reach x = 1800 + 700 = 2500 and y = 1000 + 510 = 1510. The layout pass
    // has to pull the panel back inside the lab.
    placeAt ({ 1800, 1000, 700, 510 });
    tally.recordCheck (lab.getLocalBounds().contains (lab.sourcePanel().getBounds()),
                       "B2: a panel moved past the edge is kept on screen");
    hideSourcePanel (lab);
}

// The FX badges and a strip's name, the effect editors' dimmed controls and the filter handle.
void Wave::waveTwoChannels (const juce::String& trackA, const juce::String& trackB)
{
    auto& actions = lab.channelActions();
    const auto folder = run.state.labRunFolder;

    lab.setViewMode (lab::LabViewMode::mix);
    layoutAt (run.workbench, 1920, 1080);
    // Has to run before any insert is added to track A, since the check is about a channel that
    // has none.
    openChannelFromBadge (lab, trackA);
    tally.recordCheck (channelSettingsShow (lab, trackA) && ! lab.isEffectsBrowserShowing(),
                       "W2: + FX on a channel without inserts opens its Channel Settings (not ADD EFFECT)");
    openChannelFromBadge (lab, lab::masterChannelId);
    tally.recordCheck (channelSettingsShow (lab, lab::masterChannelId) && ! lab.isEffectsBrowserShowing(),
                       "W2: MASTER's FX badge opens MASTER's Channel Settings");
    // Closed so that the strip test below can't pass on a window left open by the badge.
    closeChannelSettings (lab);

    auto* mixer = dynamic_cast<lab::LabMixerView*> (&lab.mixer());
    if (mixer != nullptr && mixer->stripCount() >= 2)
    {
        // Strip 1 is the second one, expected to stand for track B; the check afterwards compares
        // the opened channel with that id.
        auto& strip = *mixer->stripAt (1);
        const auto at = strip.currentLayout().header.getCentre().toFloat();
        // Two full clicks come before the double click, so handlers for single clicks run too, as
        // they would with a real mouse.
        for (int click = 0; click < 2; ++click)
        {
            strip.mouseDown (proofMouseEvent (strip, at, at, 0, false));
            strip.mouseUp (proofMouseEvent (strip, at, at, 0, false));
        }
        strip.mouseDoubleClick (proofMouseEvent (strip, at, at, 0, false));
    }
    tally.recordCheck (mixer != nullptr && mixer->stripCount() >= 2 && channelSettingsShow (lab, trackB),
                       "W2: double-clicking a strip name opens that channel's Channel Settings");

    closeChannelSettings (lab);
    lab.setViewMode (lab::LabViewMode::edit);
    layoutAt (run.workbench, 1920, 1080);
    // Sets a project tempo before the tempo-synced Delay is added and checked.
    lab.transport().setTempoBoxes (120.0, 4, 4);

    // Returns the new insert's id, or an empty one if the track holds fewer inserts than expected
    // after the add.
    const auto add = [&] (const juce::String& trackId, const juce::String& type, size_t atLeast) {
        if (actions.addInsert)
            actions.addInsert (trackId, type);
        return lastInsert (lab, trackId, atLeast);
    };
    const auto d = add (trackA, "delay", 1);
    const auto h = add (trackA, "chorus", 2);
    const auto x = add (trackB, "distortion", 1);
    const auto f = add (trackB, "stereo-filter", 2);
    tally.recordCheck (d.isNotEmpty() && h.isNotEmpty() && x.isNotEmpty() && f.isNotEmpty() &&
                           lab::computeMinimumReaderVersion (cycle.project()) == 4,
                       "W2: Delay and Chorus add from the catalog (project needs reader 4)");

    // Sync isn't set here: the first Delay check relies on a new Delay starting with it on.
    setParam (lab, d, "division", 5);
    setParam (lab, d, "pingPong", 1);
    setParam (lab, d, "feedback", 0.45);
    openEditor (lab, d);
    tally.recordCheck (lab.effectWindows().editor (d) != nullptr && isDimmed (lab, d, "timeMs") && isLive (lab, d, "division"),
                       "W2: a synced Delay greys out Time (it shows the synced time) and uses the division");
    captureWorkspaceSnapshots (run.workbench, "w2-lab-with-layer-b", false, false);
    writeComponentPng (folder, lab.effectWindows().editor (d), "w2-delay-editor-synced");
    setParam (lab, d, "sync", 0);
    tally.recordCheck (isLive (lab, d, "timeMs") && isDimmed (lab, d, "division"),
                       "W2: Tempo Sync off makes Time live and greys out the division");
    // Puts the Delay back in sync, so it stays that way for the stem checks that follow on this
    // track.
    setParam (lab, d, "sync", 1);

    openEditor (lab, h);
    writeComponentPng (folder, lab.effectWindows().editor (h), "w2-chorus-editor");

    openEditor (lab, x);
    // Relies on the algorithm a new Distortion starts with; nothing has changed it yet.
    tally.recordCheck (isDimmed (lab, x, "bitDepth") && isDimmed (lab, x, "rateReduce"),
                       "W2: Distortion TAPE greys out the crush and rate cards");
    setParam (lab, x, "algorithm", 4);
    tally.recordCheck (isLive (lab, x, "bitDepth") && isDimmed (lab, x, "rateReduce"),
                       "W2: Distortion BIT CRUSH makes Bit Depth live");
    writeComponentPng (folder, lab.effectWindows().editor (x), "w2-distortion-editor");

    openEditor (lab, f);
    auto* filterEditor = f.isNotEmpty() ? lab.effectWindows().editor (f) : nullptr;
    // A missing editor is recorded as a failure of its own, so the handle checks aren't skipped
    // without a trace.
    if (filterEditor == nullptr)
        tally.recordCheck (false, "W2: the filter editor opens");
    else
    {
        const auto revision = cycle.project().revision;
        auto& plot = filterEditor->effectPlot();
        // The plot's content area: its bounds less the axis margins.
        const auto content =
            plot.getLocalBounds().toFloat().withTrimmedLeft (42).withTrimmedTop (30).withTrimmedRight (16).withTrimmedBottom (26);
        // 35% across and 20% down the content area. In a 400 x 200 plot that area starts at (42,
        // 30) and measures 342 x 144, so the point is about (161.7, 58.8).
        const juce::Point<float> to (content.getX() + 0.35f * content.getWidth(), content.getY() + 0.2f * content.getHeight());
        plot.mouseDown (synthesizeMouseEvent (plot, to, to, false));
        plot.mouseDrag (synthesizeMouseEvent (plot, to, to, true));
        plot.mouseUp (synthesizeMouseEvent (plot, to, to, true));
        // The revision may rise by exactly one, so press, drag and release together must make a
        // single edit even though two parameters change.
        tally.recordCheck (std::abs (insertParameter (lab, f, "cutoffHz") - 2000.0f) > 50.0f
                               && insertParameter (lab, f, "resonance") > 0.05f && cycle.project().revision == revision + 1,
                           "W2: dragging the filter handle sets cutoff and resonance in one edit");
        writeComponentPng (folder, filterEditor, "w2-filter-editor-handle");
        cycle.undo();
        // The exact 2000 shows that the old cutoff came back as it was. Both parameters are tested
        // because one undo has to cover both.
        tally.recordCheck (insertParameter (lab, f, "cutoffHz") == 2000.0f && insertParameter (lab, f, "resonance") < 0.02f,
                           "W2: one undo restores both");
    }
    for (const auto& id : { d, h, x, f })
        if (id.isNotEmpty())
            (void) lab.effectWindows().close (id);
}

// A's stem before and after it is rendered, its cache across edits.
void Wave::waveTwoStems (const juce::String& trackA, const juce::String& trackB)
{
    auto& stems = lab.controller().stems();

    // Read before the drag below, which is expected to start the render.
    const bool cachedBefore = stemCached (lab, trackA);
    const auto first = stems.resolveStemDrag (trackA);
    tally.recordCheck (! cachedBefore && first.file == juce::File() && stems.isRendering() &&
                           first.message.contains ("drag the track circle out again"),
                       "W2 stems: dragging out before the stem exists starts its render and says so");
    (void) lab.handleWorkspaceKey (juce::KeyPress (juce::KeyPress::escapeKey));
    // The cancelled render must leave no job running, since the stem is made directly a few lines
    // further on.
    tally.recordCheck (! stems.isRendering(), "W2 stems: Esc cancels the stem render");
    (void) lab.waitForJobs (30000);

    // Planned after the cancel; the same plan then serves the render and the lookup of its file.
    const auto plan = stemPlanOf (lab, trackA);
    const auto rendered = lab::renderStem (plan, nullptr);
    (void) stems.resolveStemFile (plan);
    // The same drag call as before. It now yields a file, because the stem has been rendered in
    // between.
    const auto dropped = stems.resolveStemDrag (trackA).file;
    const auto facts = readAudioFacts (dropped);
    const auto projectFrames = lab::projectEndFrame (cycle.project());
    // At least the project's length and not exactly it, because the Delay's tail may run past the
    // last clip.
    tally.recordCheck (rendered.ok && dropped.existsAsFile() && dropped.getFileName().contains ("First stem") &&
                           facts.frames >= projectFrames && facts.sampleRate == (double) cycle.project().projectSampleRate,
                       "W2 stems: the next drag drops a readable copy (whole project length from 0:00, plus the Delay tail)");
    addReportKey (run.state, "stemFrames", (juce::int64) facts.frames);
    addReportKey (run.state, "projectFrames", (juce::int64) projectFrames);

    // Track B was never rendered, so this also shows that a cached stem for one track isn't taken
    // for another's.
    tally.recordCheck (stemCached (lab, trackA) && ! stemCached (lab, trackB),
                       "W2 stems: each track has its own stem; the rendered one is cached");
    // Commits without changing anything audible, as the counterpart to the gain change below.
    cycle.commitEdit (true);
    tally.recordCheck (stemCached (lab, trackA), "W2 stems: an edit that changes no audio keeps the cached stem");
    // The gain is written straight into the project and then committed. It isn't undone, so track
    // A stays at -3 dB for the remaining steps.
    lab::findTrack (cycle.project(), trackA)->gainDb = -3.0;
    cycle.commitEdit (true);
    tally.recordCheck (! stemCached (lab, trackA), "W2 stems: changing the track's sound makes a new stem");
}

// Bounce in place (sources muted or kept), the PROCESS shelf and SEND TO BRAXEL.
void Wave::waveTwoRenders (const juce::String& trackA, const juce::String& trackB)
{
    auto& renders = lab.controller().rendering();
    const auto muted = [&] (const juce::String& id) {
        const auto* track = lab::findTrack (cycle.project(), id);
        // A track that can't be found counts as not muted.
        return track != nullptr && track->mute;
    };
    const auto firstClipOfB = [&] {
        const auto* track = lab::findTrack (cycle.project(), trackB);
        return track != nullptr && ! track->clips.empty() ? track->clips.front().clipId : juce::String();
    };

    const auto s = firstClipOfB();
    // The track count before bouncing; the checks expect k + 1 after a bounce and k again after
    // its undo.
    const auto k = cycle.project().tracks.size();
    lab::commands::selectClip (cycle, s);
    renders.bounceSelectionInPlace (true, true);
    const auto& tracks = cycle.project().tracks;
    // The new track is expected at the end of the list, and it is taken only if the count grew by
    // exactly one.
    const auto* bounce = tracks.size() == k + 1 ? &tracks.back() : nullptr;
    const auto* bounceClip = bounce != nullptr && ! bounce->clips.empty() ? &bounce->clips.front() : nullptr;
    // 22050 is the start expected of track B's first clip, so the bounce has to line up with its
    // source and not begin at zero.
    tally.recordCheck (bounce != nullptr && bounce->name == "Second bounce" && bounceClip != nullptr
                           && bounceClip->timelineStartFrame == 22050 && muted (trackB) && ! muted (trackA),
                       "W2: bounce in place, mute source tracks: new track at the clip's start, its source muted");
    const auto* asset = bounceClip != nullptr ? lab::findAsset (cycle.project(), bounceClip->assetSha256) : nullptr;
    tally.recordCheck (asset != nullptr && asset->kind == "render", "W2: the bounce carries render provenance");
    lab.timeline().zoomToFit();
    captureWorkspaceSnapshots (run.workbench, "w2-bounce-in-place", false, false);
    // Adding the track and muting the source must form one undo step; otherwise one of them would
    // remain here.
    cycle.undo();
    tally.recordCheck (cycle.project().tracks.size() == k && ! muted (trackB),
                       "W2: one undo takes the bounce and the muting back");

    lab::commands::selectClip (cycle, s);
    // The first argument is what differs from the earlier bounce: true muted the source track,
    // false leaves it playing.
    renders.bounceSelectionInPlace (false, true);
    tally.recordCheck (cycle.project().tracks.size() == k + 1 && ! muted (trackB),
                       "W2: bounce in place keeps the sources playing");
    cycle.undo();

    // Looked up and selected again, since the bounces and undos above have changed both project
    // and selection.
    lab::commands::selectClip (cycle, firstClipOfB());
    lab.setLowerTab (lab::LowerTab::process);
    layoutAt (run.workbench, 1920, 1080);
    auto* shelf = dynamic_cast<lab::LabProcessShelf*> (&lab.processShelfPanel());
    const bool shelfShown = shelf != nullptr && shelf->isVisible();
    // Two cards are expected because track B was given a Distortion and a stereo filter earlier in
    // the wave.
    tally.recordCheck (lab.lowerTab() == lab::LowerTab::process && shelfShown && shelf->trackId() == trackB
                           && shelf->layout().cards.size() == 2,
                       "W2: PROCESS shows the selected clip's track inserts");
    captureWorkspaceSnapshots (run.workbench, "w2-process-shelf", false, false);
    bool opened = false;
    if (shelf != nullptr && shelf->layout().cards.size() > 1)
    {
        // The point is computed once before the press, so the release lands in the same place even
        // if the press changes the layout.
        const auto at = shelf->layout().cards[1].getCentre();
        shelf->mouseDown (synthesizeMouseEvent (*shelf, at, at, false));
        shelf->mouseUp (synthesizeMouseEvent (*shelf, at, at, false));
        // Card 1 is matched to insert 1, so the shelf has to show the inserts in the track's own
        // order.
        const auto second = lab::findTrack (cycle.project(), trackB)->inserts[1].instanceId;
        // Noted before the window is closed, because the check comes after the close.
        opened = lab.effectWindows().window (second) != nullptr;
        (void) lab.effectWindows().close (second);
    }
    tally.recordCheck (opened, "W2: a PROCESS chip opens that insert's editor");
    lab.setLowerTab (lab::LowerTab::clip);
    tally.recordCheck (! (lab.lowerTab() == lab::LowerTab::process && shelf != nullptr && shelf->isVisible()),
                       "W2: CLIP leaves the PROCESS shelf");

    const auto braxel = bounceToRenders (lab, "w2-braxel.wav");
    lab.showRenderResult (braxel, lab::readRenderPeaks (braxel.file, 40));
    layoutAt (run.workbench, 1920, 1080);
    captureWorkspaceSnapshots (run.workbench, "w2-render-card-braxel", false, false);
    // Declared outside the block, so what was recorded is still there once the object returned by
    // recordSendToBraxel is gone.
    SendRecord sent;
    {
        auto swap = recordSendToBraxel (lab, sent);
        if (auto& card = lab.renderCardView(); card.onSendToBraxel)
            card.onSendToBraxel();
    }
    tally.recordCheck (braxel.ok && sent.called && sent.file == braxel.file,
                       "W2: SEND TO BRAXEL hands the render to BRAXEL as its source");
}

void waveTwo (ProofRun& proof)
{
    Wave wave (proof);
    juce::String error;
    const bool imported = makeFreshProject (proof.run, "Wave 2 Check", error);
    const auto& tracks = wave.cycle.project().tracks;
    proof.tally.recordCheck (imported && tracks.size() == 2, "W2: the wave 2 check project imports two WAVs");
    if (! imported || tracks.size() < 2)
        return;
    // The ids are copied because a bounce adds a track, which can move the vector's elements in
    // memory.
    const auto trackA = tracks[0].trackId;
    const auto trackB = tracks[1].trackId;
    // The order matters: this step gives track A the Delay whose tail the stem check allows for,
    // and track B the two inserts the PROCESS shelf is expected to show.
    wave.waveTwoChannels (trackA, trackB);
    wave.waveTwoStems (trackA, trackB);
    wave.waveTwoRenders (trackA, trackB);
}
} // namespace

ProofStage waveOneStage()
{
    // The temporary Wave lives until the call returns, which is as long as its references are
    // needed.
    return { "B2 (project \"Wave 1 Check\")", [] (ProofRun& proof) { Wave (proof).waveOne(); }, true };
}
ProofStage waveTwoStage()
{
    return { "W2 (project \"Wave 2 Check\")", waveTwo, true };
}
} // namespace marrowick
