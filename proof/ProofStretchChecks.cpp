/*
 * Drives the timeline and the lab's commands through a time-stretch, a fit to bars, a tempo change
 * and the life of one crossfade, and records what the project holds after each step. Both stages
 * pick a clip that is alone on its track, note its frames, send mouse gestures computed from the
 * current view, and compare the project again after undo or redo. Missing pitch/time renders are
 * made on the spot before the bounces that need them. The order of steps matters: the tempo checks
 * build on the fitted clip, and each crossfade step builds on the one before.
 */
#include "proof/ProofStages.h"

#include "lab/ClipCommands.h"
#include "lab/CrossfadeCommands.h"
#include "model/ClipEdits.h"
#include "model/ProjectQueries.h"
#include "model/ProjectValidation.h"
#include "model/TempoGrid.h"
#include "proof/ProofOperations.h"
#include "proof/RunSnapshots.h"
#include "proof/SyntheticMouse.h"

#include <cmath>
#include <optional>

namespace marrowick
{
namespace
{
using lab::LabWorkspace;

constexpr int leftButton = 16;
// JUCE's left button flag, 16, plus its Shift flag, 1.
constexpr int leftButtonShift = 17;

const lab::Project& projectOf (LabWorkspace& lab) { return lab.editCycle().project(); }

// The index of the first track that holds exactly one clip, that clip without pitch/time settings
// and longer than `longerThan` frames; none when no track qualifies.
std::optional<int> plainClipTrack (const lab::Project& project, int64_t longerThan)
{
    for (size_t t = 0; t < project.tracks.size(); ++t)
    {
        const auto& clips = project.tracks[t].clips;
        // The size is tested first, so that front() is not called on an empty track.
        if (clips.size() == 1 && ! lab::pitchTimeSettings (clips.front()).has_value()
            && clips.front().timelineDurationFrames > longerThan)
            return (int) t;
    }
    return std::nullopt;
}

// The project's metre (4/4 without a time signature) at a tempo, for the checks' bar arithmetic.
lab::TempoGrid gridAt (const lab::Project& project, double bpm)
{
    lab::TempoGrid grid;
    grid.bpm = bpm;
    if (project.hasTimeSignature)
    {
        grid.numerator = project.numerator;
        grid.denominator = project.denominator;
    }
    return grid;
}

// In whole notes: 4/4 gives 1.0, and both 3/4 and 6/8 give 0.75. The casts keep 3/4 from dividing
// to 0 as integers.
double barLength (const lab::TempoGrid& grid) { return (double) grid.numerator / (double) grid.denominator; }

double wholeNotes (const lab::Project& project, const lab::TempoGrid& grid, int64_t frame)
{
    return lab::snappedWholeNotes (grid, project.projectSampleRate, frame);
}

// The clip's length in bars of the grid, from its start's and end's whole notes.
double clipBars (const lab::Project& project, const lab::TempoGrid& grid, const lab::Clip& clip)
{
    // From whole note 2.0 to 4.5 is 2.5 bars in 4/4, but 3.33 bars in 3/4.
    return (wholeNotes (project, grid, lab::clipEndFrame (clip)) - wholeNotes (project, grid, clip.timelineStartFrame)) / barLength (grid);
}

// The timeline from `startFrame` with `seconds` across its lane area.
void showSeconds (lab::LabTimeline& timeline, int64_t startFrame, double seconds)
{
    auto& view = timeline.view;
    view.viewStart = startFrame;
    // The pixels left between header and right margin, shared over the seconds, which must not be
    // 0: 1680 pixels for 12 seconds give 140 per second.
    view.pixelsPerSecond = (double) (view.width - view.rightMargin() - view.headerWidth()) / seconds;
    timeline.refresh();
    // The view's fields were set directly, so the listener, if there is one, is told here.
    if (timeline.onViewChanged)
        timeline.onViewChanged();
}

// A press at `from`, a move to each point (the first marks the gesture as dragged) and a release
// at the last, with the modifiers held throughout, straight to the timeline's handlers.
void timelineGesture (lab::LabTimeline& timeline, juce::Point<float> from, std::initializer_list<juce::Point<float>> moves, int modifiers)
{
    timeline.mouseDown (proofMouseEvent (timeline, from, from, modifiers, false));
    // The release needs the last point, while from stays the press point of every event. Moves are
    // therefore absolute positions, not steps added to each other.
    auto last = from;
    for (const auto& to : moves)
    {
        timeline.mouseDrag (proofMouseEvent (timeline, to, from, modifiers, true));
        last = to;
    }
    timeline.mouseUp (proofMouseEvent (timeline, last, from, modifiers, true));
}


// The renders of active pitch/time clips whose audio is missing, made now. A render the job thread
// was already making is let finish first, so that this one finds it in the package's cache.
void rerenderPitchTime (LabWorkspace& lab)
{
    (void) lab.waitForJobs (30000);
    (void) lab.pitchTime().renderMissingNow();
}

bool bounced (LabWorkspace& lab, const juce::String& fileName) { return bounceToRenders (lab, fileName).ok; }

std::optional<lab::PitchTimeSettings> settingsOf (LabWorkspace& lab, const juce::String& clipId)
{
    // No value means either that the clip is gone or that it has no settings; checks that must
    // tell the two apart look the clip up as well.
    const auto* clip = lab::findClip (projectOf (lab), clipId);
    return clip != nullptr ? lab::pitchTimeSettings (*clip) : std::nullopt;
}

// The PITCH / TIME panel shows the clip's own settings, and its Apply has nothing to do.
bool pitchTimePanelShows (LabWorkspace& lab, const lab::Clip& clip)
{
    const auto& panel = lab.pitchTime().panel();
    // A clip without settings is compared with the neutral defaults, so the panel must show those
    // and not the values of a clip selected earlier.
    const auto stored = lab::pitchTimeSettings (clip).value_or (lab::PitchTimeSettings {});
    const auto& shown = panel.edited;
    return panel.clipId == clip.clipId && shown.pitchSemitones == stored.pitchSemitones && shown.pitchCents == stored.pitchCents
           && shown.timeRatio == stored.timeRatio && shown.targetFrames == stored.targetFrames && shown.reverse == stored.reverse
           && shown.followTempo == stored.followTempo && ! lab.button (LabWorkspace::Button::apply).isEnabled();
}

// What both stages drive; each begins with the workspace laid out at 1920x1080.
struct StageParts
{
    explicit StageParts (ProofRun& proof)
        : workbench (proof.run.workbench), lab (proof.run.lab), tally (proof.tally), cycle (lab.editCycle()), timeline (lab.timeline())
    {
        layoutAt (workbench, 1920, 1080);
    }

    // The order of these members matters twice: cycle and timeline are initialised from lab, which
    // must come before them, and the stages unpack the struct by position.
    Workbench& workbench;
    LabWorkspace& lab;
    ProofTally& tally;
    lab::LabEditCycle& cycle;
    lab::LabTimeline& timeline;
};

void stretchFitAndFollow (ProofRun& proof)
{
    StageParts parts (proof);
    auto& [workbench, lab, tally, cycle, timeline] = parts;

    // With a limit of 0 frames the length rules out only an empty clip.
    const auto lane = plainClipTrack (projectOf (lab), 0);
    tally.recordCheck (lane.has_value(), "W1: a plain clip alone on its track exists");
    if (! lane.has_value())
        return;
    const int t = *lane;
    const auto clipId = projectOf (lab).tracks[(size_t) t].clips.front().clipId;
    // Looks the clip up at each call, because a gesture, a command or an undo may replace the clip
    // an older pointer refers to.
    const auto clip = [&lab, &clipId] { return lab::findClip (projectOf (lab), clipId); };
    const auto rate = (double) projectOf (lab).projectSampleRate;

    const auto graph = graphFingerprint (projectOf (lab));
    const auto L0 = clip()->timelineDurationFrames;
    const auto S0 = clip()->timelineStartFrame;
    // A view 2.4 times as long as the project ends the last clip at about 42% of the lane area,
    // which leaves room to drag the corner to the right. A project of 10 seconds is shown in 24.
    showSeconds (timeline, 0, (double) lab::projectEndFrame (projectOf (lab)) / rate * 2.4);
    timeline.ensureTrackVisible (t);
    lab::commands::selectClip (cycle, clipId);

    // The corner handle, Shift held so that no magnet catches the new end.
    const auto& view = timeline.view;
    // The handle is taken 6.5 pixels before the clip's end and 16 above the bottom of its lane,
    // from the view as it was just set.
    const juce::Point<float> corner { view.frameToX (S0 + L0) - 6.5f, view.laneTop (t) + view.laneHeight() - 16.0f };
    timelineGesture (timeline, corner, { corner + juce::Point<float> (20.0f, 0.0f), corner + juce::Point<float> (60.0f, 0.0f) },
                     leftButtonShift);
    {
        const auto* stretched = clip();
        const auto settings = settingsOf (lab, clipId);
        // The new length must be the very frame count stored as the target, not merely near it.
        // The start and both pitch values show that only time was changed.
        tally.recordCheck (stretched != nullptr && settings.has_value() && stretched->timelineDurationFrames == settings->targetFrames
                               && stretched->timelineDurationFrames > L0 && stretched->timelineStartFrame == S0
                               && settings->pitchSemitones == 0.0 && settings->pitchCents == 0.0,
                           "W1: dragging the corner handle time-stretches the clip to an exact longer length, pitch kept, start fixed");
    }

    rerenderPitchTime (lab);
    {
        const auto* rendered = clip();
        const auto settings = settingsOf (lab, clipId);
        // A render's name in the settings shows that the clip now refers to processed audio;
        // before the render call that name may still be empty.
        tally.recordCheck (rendered != nullptr && lab::isPitchTimeActive (*rendered) && settings.has_value()
                               && settings->processedSha256.isNotEmpty(),
                           "W1: the stretched clip renders and plays the processed audio");
    }
    tally.recordCheck (bounced (lab, "w1-stretch.wav"), "W1: the project renders with the stretched clip");

    // This undo must reach the stretch itself: the render made in between may not count as a step.
    undoByKey (lab);
    tally.recordCheck (graphFingerprint (projectOf (lab)) == graph && clip() != nullptr && clip()->timelineDurationFrames == L0,
                       "W1: undo restores the original clip exactly");

    // Fit to bars, judged on the grid of 128 BPM that the tempo checks before this stage leave.
    (void) lab::commands::fitToBars (cycle, clipId, 0);
    // The metre is read from the project and the tempo given here, so the same grid can measure
    // the clip again after the tempo has changed.
    const auto at128 = gridAt (projectOf (lab), 128.0);
    const auto barLen = barLength (at128);
    // Kept outside the block, since the length in bars is compared again at 100 BPM.
    double bars128 = 0.0;
    {
        const auto& project = projectOf (lab);
        const auto* fitted = clip();
        const auto settings = settingsOf (lab, clipId);
        bool ok = fitted != nullptr && settings.has_value() && settings->followTempo && settings->sourceBpm > 0.0;
        if (fitted != nullptr)
        {
            bars128 = clipBars (project, at128, *fitted);
            // Multiples of a quarter bar pass: 2.25 bars give 9.0, while 1.1 bars give 4.4 and
            // fail. The small tolerance only absorbs floating-point error.
            const auto quarters = 4.0 * bars128;
            const auto start = wholeNotes (project, at128, fitted->timelineStartFrame);
            // The end is converted from its musical position rather than by adding a rounded
            // length. In 4/4 at 128 BPM and 44100 Hz a bar is 82687.5 frames, so one bar is no
            // whole number of frames but two from frame 0 end exactly at 165375.
            ok = ok && std::abs (quarters - std::round (quarters)) <= 1e-9
                 && lab::clipEndFrame (*fitted) == lab::wholeNotesToFrames (at128, rate, start + barLen * bars128);
        }
        tally.recordCheck (ok, "W1: Fit to bars makes the length an exact number of bars and turns Follow tempo on");
    }

    lab.setLowerTab (lab::LowerTab::pitchTime);
    rerenderPitchTime (lab);
    captureWorkspaceSnapshots (workbench, "lab-w1-fit", false, false);

    // The other clip: the first that does not follow the tempo, whose frames must stay.
    std::optional<std::pair<juce::String, std::pair<int64_t, int64_t>>> other;
    for (const auto& track : projectOf (lab).tracks)
    {
        for (const auto& c : track.clips)
        {
            const auto settings = lab::pitchTimeSettings (c);
            // A clip with settings but without Follow tempo also qualifies.
            if (c.clipId != clipId && (! settings.has_value() || ! settings->followTempo))
            {
                other = { c.clipId, { c.timelineStartFrame, c.timelineDurationFrames } };
                break;
            }
        }
        if (other.has_value())
            break;
    }
    // The clip's musical position before the tempo change, to be found again at 100 BPM and after
    // the undo.
    const auto P = clip() != nullptr ? wholeNotes (projectOf (lab), at128, clip()->timelineStartFrame) : 0.0;

    lab.transport().setTempoBoxes (100.0, 4, 4);
    {
        const auto& project = projectOf (lab);
        const auto at100 = gridAt (project, 100.0);
        // One frame, in whole notes at 100 BPM: a whole note lasts 240 / 100 = 2.4 seconds, or
        // 105840 frames at 44100 Hz, so a start rounded to a frame may be off by up to that much.
        const auto tol = 100.0 / (rate * 240.0);
        const auto* following = clip();
        tally.recordCheck (project.tempoBpm.has_value() && *project.tempoBpm == 100.0 && following != nullptr
                               && std::abs (wholeNotes (project, at100, following->timelineStartFrame) - P) <= tol
                               && std::abs (clipBars (project, at100, *following) - bars128) <= 2.0 * tol / barLength (at100),
                           "W1: after 128 -> 100 BPM the following clip keeps its bar position and bar length");
        const auto* kept = other.has_value() ? lab::findClip (project, other->first) : nullptr;
        // A project in which no other clip stays put has nothing to compare, and the check passes.
        tally.recordCheck (! other.has_value()
                               || (kept != nullptr && kept->timelineStartFrame == other->second.first
                                   && kept->timelineDurationFrames == other->second.second),
                           "W1: clips that do not follow keep their frames");
    }

    lab::commands::selectClip (cycle, clipId);
    // The panel is refreshed after the selection, so that the comparison sees what it takes from
    // the re-timed clip.
    cycle.refreshControls();
    tally.recordCheck (clip() != nullptr && pitchTimePanelShows (lab, *clip()),
                       "W1: the PITCH / TIME shelf shows the re-timed clip, never stale settings (Apply stays disabled)");

    // The new tempo changed the length the clip must fill, so the bounce below needs audio made
    // for that length.
    rerenderPitchTime (lab);
    {
        const auto settings = settingsOf (lab, clipId);
        const bool rendered = settings.has_value() && settings->processedSha256.isNotEmpty();
        tally.recordCheck (bounced (lab, "w1-follow.wav") && rendered, "W1: the followed clip re-renders and the project renders");
    }
    tally.recordCheck (! lab.pitchTime().panel().info.contains ("failed"),
                       "W1: no pitch/time failure while the background and proof renders share a cache key");

    captureWorkspaceSnapshots (workbench, "lab-w1-follow", false, false);
    // The snapshot is taken first, as this undo takes back both the tempo and the re-timed clip.
    undoByKey (lab);
    {
        const auto& project = projectOf (lab);
        // The position is judged far more strictly than a frame: undo must bring back the old
        // start, not compute a near one.
        tally.recordCheck (project.tempoBpm.has_value() && *project.tempoBpm == 128.0 && clip() != nullptr
                               && std::abs (wholeNotes (project, at128, clip()->timelineStartFrame) - P) < 1e-9,
                           "W1: undo restores the tempo and the clip");
    }
    lab.setLowerTab (lab::LowerTab::clip);
}

// The one crossfade of the track, or none when it has none or more than one.
std::optional<lab::Crossfade> onlyCrossfade (const lab::Project& project, const juce::String& trackId)
{
    const auto* track = lab::findTrack (project, trackId);
    if (track == nullptr)
        return std::nullopt;
    const auto all = lab::trackCrossfades (*track);
    return all.size() == 1 ? std::optional<lab::Crossfade> (all.front()) : std::nullopt;
}

// A missing track also answers 0, so checks that expect no crossfade ask for the clips as well.
size_t crossfadesOn (const lab::Project& project, const juce::String& trackId)
{
    const auto* track = lab::findTrack (project, trackId);
    return track != nullptr ? lab::trackCrossfades (*track).size() : 0;
}

void crossfades (ProofRun& proof)
{
    StageParts parts (proof);
    auto& [workbench, lab, tally, cycle, timeline] = parts;
    lab.setLowerTab (lab::LowerTab::clip);
    // Renders still missing are made now, before the first bounce of this stage.
    rerenderPitchTime (lab);

    const auto rate = (int64_t) projectOf (lab).projectSampleRate;
    // More than half a second is needed for the steps below: at 44100 Hz a clip just over 22050
    // frames keeps about 16540 after the trim, still longer than the overlap of 13230.
    const auto lane = plainClipTrack (projectOf (lab), rate / 2);
    tally.recordCheck (lane.has_value(), "X1: a plain clip alone on its track exists");
    if (! lane.has_value())
        return;
    const int t = *lane;
    const auto trackId = projectOf (lab).tracks[(size_t) t].trackId;
    const auto aId = projectOf (lab).tracks[(size_t) t].clips.front().clipId;
    const auto clipA = [&lab, &aId] { return lab::findClip (projectOf (lab), aId); };

    {
        const auto* a = clipA();
        // A quarter comes off the end: 80000 frames become 60000. The copy is made after the trim,
        // so both clips have the same length.
        const auto end = a->timelineStartFrame + a->timelineDurationFrames - a->timelineDurationFrames / 4;
        if (lab::trimClipEnd (cycle.project(), aId, end).wasOk())
            cycle.commitEdit (true);
    }
    lab::commands::selectClip (cycle, aId);
    (void) lab::commands::copyClips (cycle, lab.clipboard());
    (void) lab::commands::startPaste (cycle, lab.clipboard(), t, lab::clipEndFrame (*clipA()) + rate / 2);
    juce::String bId;
    if (const auto* track = lab::findTrack (projectOf (lab), trackId))
        for (const auto& c : track->clips)
            if (c.clipId != aId)
                bId = c.clipId;
    const auto clipB = [&lab, &bId] { return bId.isEmpty() ? nullptr : lab::findClip (projectOf (lab), bId); };
    tally.recordCheck (clipB() != nullptr && crossfadesOn (projectOf (lab), trackId) == 0,
                       "X1: a pasted copy sits on the same lane with a gap");
    if (clipB() == nullptr)
        return;

    // The sound of the two clips apart, from which the crossfaded bounce must differ.
    const auto apart = bounceToRenders (lab, "x1-apart.wav");
    showSeconds (timeline, 0, (double) lab::clipEndFrame (*clipB()) / (double) rate * 1.3);
    timeline.ensureTrackVisible (t);
    // The button toggles, so it is pressed only when snapping is on; a snapped drop would miss the
    // overlap asked for.
    if (lab.transport().view.snapEnabled)
        lab.button (LabWorkspace::Button::snap).onClick();
    // Three tenths of a second, 13230 frames at 44100 Hz. Multiplying first keeps the integer
    // division exact for such rates.
    const auto overlap = rate * 3 / 10;

    {
        const auto& view = timeline.view;
        const auto* b = clipB();
        const auto y = view.laneTop (t) + 0.45f * view.laneHeight();
        const juce::Point<float> press { view.frameToX (b->timelineStartFrame + b->timelineDurationFrames / 2), y };
        // The distance that puts the second clip's start one overlap before the first clip's end.
        // With the end at 60000 and the start at 82050, the target is 46770, so the drag goes left
        // by 35280 frames' worth of pixels.
        const auto shift = view.frameToX (lab::clipEndFrame (*clipA()) - overlap) - view.frameToX (b->timelineStartFrame);
        timelineGesture (timeline, press, { press - juce::Point<float> (20.0f, 0.0f), press + juce::Point<float> (shift, 0.0f) }, leftButton);
    }
    const auto made = onlyCrossfade (projectOf (lab), trackId);
    {
        const auto* a = clipA();
        const auto* b = clipB();
        // The fade out of the first clip and the fade in of the second must both equal the overlap
        // exactly. Its size may miss the aim by less than a fiftieth of a second, 882 frames at
        // 44100 Hz, because a pixel covers many frames.
        tally.recordCheck (made.has_value() && a != nullptr && b != nullptr && made->firstClipId == aId && made->secondClipId == bId
                               && made->lengthFrames == a->fadeOutFrames && made->lengthFrames == b->fadeInFrames
                               && std::abs (made->lengthFrames - overlap) < rate / 50
                               && lab.controller().statusLine().text().startsWith ("Crossfaded"),
                           "X1: dragging a clip over another's tail on the same lane makes a crossfade of the overlap, announced");
    }
    const auto crossfaded = bounceToRenders (lab, "x1-crossfade.wav");
    tally.recordCheck (crossfaded.ok && crossfaded.sha256 != apart.sha256, "X1: the crossfaded project renders");
    if (! made.has_value())
        return;

    // Start and length are kept as numbers for the move below, which must change the one and not
    // the other.
    const auto Px = made->startFrame;
    const auto Lx = made->lengthFrames;
    undoByKey (lab);
    // The clips are asked for too, so an undo that also took away the pasted copy would fail.
    tally.recordCheck (crossfadesOn (projectOf (lab), trackId) == 0 && clipA() != nullptr && clipB() != nullptr
                           && clipA()->fadeOutFrames == 0 && clipB()->fadeInFrames == 0,
                       "X1: undo separates the clips exactly (fades gone)");
    redoByKey (lab);
    tally.recordCheck (crossfadesOn (projectOf (lab), trackId) == 1, "X1: redo restores the crossfade");

    {
        const auto& view = timeline.view;
        // The diamond is taken at the middle of the crossfade, 15 pixels above the bottom of the
        // lane.
        const juce::Point<float> diamond { view.frameToX (Px + Lx / 2), view.laneTop (t) + view.laneHeight() - 15.0f };
        timelineGesture (timeline, diamond, { diamond + juce::Point<float> (10.0f, 0.0f), diamond + juce::Point<float> (20.0f, 0.0f) },
                         leftButton);
    }
    const auto moved = onlyCrossfade (projectOf (lab), trackId);
    // The start must be later than before and the length the same to the frame; the distance moved
    // is not checked.
    tally.recordCheck (moved.has_value() && moved->lengthFrames == Lx && moved->startFrame > Px,
                       "X1: dragging the crossfade's diamond moves it and keeps its length");

    const auto curve = lab::commands::setCrossfadeCurve (cycle, aId, bId, "linear");
    tally.recordCheck (curve.wasOk() && clipA() != nullptr && clipB() != nullptr && clipA()->fadeCurve == "linear"
                           && clipB()->fadeCurve == "linear",
                       "X1: the crossfade curve changes on both sides");

    // The crossfade is looked for where the drag left it, or at its old place if none was found.
    const auto position = moved.has_value() ? moved->startFrame : Px;
    const auto from = position - 2 * Lx;
    // Six crossfade lengths are shown, starting two before it, so it fills the third sixth of the
    // view. Near the project's beginning the view starts at 0 and the crossfade sits further left.
    showSeconds (timeline, from < 1 ? 0 : from, (double) Lx / (double) rate * 6.0);
    captureWorkspaceSnapshots (workbench, "lab-x1-crossfade", false, false);

    const auto removed = lab::commands::removeCrossfade (cycle, aId, bId);
    // The clips must touch, with neither a gap nor an overlap: the first one's end frame is the
    // second one's start.
    tally.recordCheck (removed.wasOk() && crossfadesOn (projectOf (lab), trackId) == 0 && clipA() != nullptr && clipB() != nullptr
                           && lab::clipEndFrame (*clipA()) == clipB()->timelineStartFrame,
                       "X1: removing the crossfade makes the clips meet at its centre");
    // The crossfade is brought back before the validation, so the project is validated with the
    // overlap in it.
    undoByKey (lab);
    tally.recordCheck (crossfadesOn (projectOf (lab), trackId) == 1, "X1: undo brings the crossfade back");
    tally.recordCheck (lab::validateProject (projectOf (lab)).wasOk(), "X1: the project validates after every crossfade edit");
}
} // namespace

ProofStage stretchStage()
{
    return {"W1 stretch, fit and follow tempo", stretchFitAndFollow, true};
}
ProofStage crossfadeStage()
{
    return {"X1 crossfades", crossfades, true};
}
} // namespace marrowick
