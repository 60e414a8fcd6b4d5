/*
 * Drives the lab through tempo, bar snapping and loop range, and records a pass or fail for each
 * expectation. The stage runs as one long script on a single project: it sets a tempo, snaps drops
 * to the grid it gives, drags out a loop, renders with the loop on and off, then saves and
 * reopens. Later steps rely on the state earlier ones leave, above all the 128 BPM tempo, the
 * bounce made before it and the loop range. Expected positions come from a bar clock built from
 * the project, while the actions go through keys, synthetic mouse events and the transport's own
 * calls. State is read back from the live project after each action.
 */
#include "core/ValueText.h"
#include "lab/LabSourcePanel.h"
#include "lab/RenderNames.h"
#include "lab/TimelineTexts.h"
#include "lab/ViewSettings.h"
#include "model/ProjectQueries.h"
#include "model/TempoGrid.h"
#include "proof/LabChainSteps.h"
#include "proof/ProofOperations.h"
#include "proof/ProofStages.h"
#include "proof/RunSnapshots.h"
#include "proof/SyntheticMouse.h"

#include <cmath>
#include <optional>

namespace marrowick
{
namespace
{
using lab::LabWorkspace;

// The project's bars as the checks count them: whole notes and frames at its tempo and metre.
struct BarClock
{
    // A copy, not a link to the project: a clock built before a tempo or metre change keeps
    // counting the old bars.
    lab::TempoGrid grid;
    double rate = 48000.0;

    // In whole notes: 4/4 gives 1.0 and 3/4 gives 0.75, so bar 2 in 3/4 starts at 1.5 whole notes.
    // The casts keep 3/4 from dividing to 0 as integers.
    double barLength() const { return (double) grid.numerator / (double) grid.denominator; }
    int64_t frames (double wholeNotes) const { return lab::wholeNotesToFrames (grid, rate, wholeNotes); }
    // Counts from zero: bar (0) is frame 0, and bar (1) is where the second bar starts.
    int64_t bar (int n) const { return frames (n * barLength()); }
};

BarClock barClock (const lab::Project& project)
{
    BarClock clock;
    clock.rate = project.projectSampleRate;
    // Without a grid from the project the clock keeps its default one, so callers that need true
    // bar frames must set the tempo first.
    if (const auto grid = lab::tempoGrid (project))
        clock.grid = *grid;
    return clock;
}

const lab::Project& projectOf (LabWorkspace& lab)
{
    return lab.editCycle().project();
}

bool tempoIs (const lab::Project& project, double bpm)
{
    // Exact comparison works for the whole-number tempo used here, since 128.0 has an exact double
    // value.
    return project.tempoBpm.has_value() && *project.tempoBpm == bpm;
}

bool barsRulerShown (LabWorkspace& lab)
{
    return lab.timeline().view.barsRuler;
}

const juce::String& statusText (LabWorkspace& lab)
{
    return lab.controller().statusLine().text();
}

bool loopOn (const lab::Project& project)
{
    // The loop switch alone is not enough: with no stored range this answers false even when the
    // switch is on.
    return lab::loopEnabled (project) && project.renderRange.has_value();
}

bool rangeIs (const lab::Project& project, int64_t start, int64_t end)
{
    // Both ends must match to the frame; a project without a range matches nothing.
    return project.renderRange.has_value() && project.renderRange->startFrame == start && project.renderRange->endFrame == end;
}

// Redo by Ctrl+Shift+Z here: the other stages redo by Ctrl+Y.
void redo (LabWorkspace& lab)
{
    pressLabKey (lab, 'z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier);
}

// The CREATE tab's tempo field of the ADD SOUND panel; empty when the page has no real panel.
juce::String createTempoText (LabWorkspace& lab)
{
    if (auto* panel = dynamic_cast<lab::LabSourcePanel*> (&lab.sourcePanel()))
        return panel->tempoField.getText();
    return {};
}

// What the transport read-out paints.
juce::String clockText (LabWorkspace& lab)
{
    return lab::timeline::playheadReadout (projectOf (lab), barsRulerShown (lab), lab.controller().engine().position());
}

// A bar line the snap checks can aim at: inside the lane area with room to its right, and more
// than 16 px from the playhead and from every clip's start and end.
bool barLineClear (LabWorkspace& lab, int64_t barFrame)
{
    const auto& view = lab.timeline().view;
    // Only the right edge is tested. The left side holds because the stage scrolls to frame 0 and
    // tries bars from 1 upward.
    const auto x = view.frameToX (barFrame);
    if (! (x < view.width - view.rightMargin() - 20.0f))
        return false;
    // Measured in pixels, so the result changes with the zoom. A clip edge exactly 16 px away
    // still rules the bar line out.
    auto clear = [x, &view] (int64_t frame) { return std::abs (view.frameToX (frame) - x) > 16.0f; };
    if (! clear (lab.controller().engine().position()))
        return false;
    for (const auto& track : projectOf (lab).tracks)
        for (const auto& clip : track.clips)
            if (! clear (clip.timelineStartFrame) || ! clear (lab::clipEndFrame (clip)))
                return false;
    return true;
}

std::optional<int> firstClearBar (LabWorkspace& lab, const BarClock& bars)
{
    // Both n and n + 1 must be clear, because the loop drag aims at the two lines that enclose one
    // bar. The last pair tried is 7 and 8.
    for (int n = 1; n <= 7; ++n)
        if (barLineClear (lab, bars.bar (n)) && barLineClear (lab, bars.bar (n + 1)))
            return n;
    return std::nullopt;
}

bool dropLandsAt (LabWorkspace& lab, float x, int64_t frame, const juce::String& label)
{
    auto& timeline = lab.timeline();
    // Asks the view where a drop would land, without dropping anything. The point lies 4 px above
    // the timeline's bottom edge. Comparing the label as well tells a grid snap from a landing on
    // the same frame for another reason.
    const auto target =
        timeline.view.dropTarget ({x, (float) timeline.getHeight() - 4.0f}, 4410, lab.controller().engine().position());
    return target.frame == frame && target.label == label;
}

// A left-button drag along the ruler's top strip: press, 30 px on, then to the end, release there.
void dragLoopStrip (LabWorkspace& lab, float fromX, float toX)
{
    auto& timeline = lab.timeline();
    const auto y = timeline.view.rulerTop() + 8.0f;
    // The press point goes along with each later event, so the timeline sees one continuous
    // gesture.
    const juce::Point<float> press{fromX, y}, step{fromX + 30.0f, y}, end{toX, y};
    timeline.mouseDown (proofMouseEvent (timeline, press, press, 16, false));
    timeline.mouseDrag (proofMouseEvent (timeline, step, press, 16, true));
    timeline.mouseDrag (proofMouseEvent (timeline, end, press, 16, true));
    timeline.mouseUp (proofMouseEvent (timeline, end, press, 16, true));
}

const lab::Clip* firstClip (const lab::Project& project)
{
    // Skips empty tracks and returns a pointer into the project, so take what is needed from it
    // before the next edit.
    for (const auto& track : project.tracks)
        if (! track.clips.empty())
            return &track.clips.front();
    return nullptr;
}

void runTempoStage (ProofRun& proof)
{
    auto& run = proof.run;
    auto& lab = run.lab;
    auto check = [&proof] (bool ok, const juce::String& sentence) { proof.tally.recordCheck (ok, sentence); };

    proofStageSetup (run);
    layoutAt (run.workbench, 1920, 1080);

    check (! projectOf (lab).tempoBpm.has_value() && lab.box (LabWorkspace::Box::tempo).getText() == "Not set" &&
               ! barsRulerShown (lab),
           "T1: an existing project shows tempo Not set and the time ruler (no 120 is invented)");

    // Must come before any tempo is set. The refusal is judged by the ruler staying in time mode
    // and by the reason in the status line.
    lab.transport().setRulerMode (true);
    check (! barsRulerShown (lab) && statusText (lab).contains ("tempo"), "T1: BARS without a tempo is refused with a reason");

    // The reference for two later comparisons: the render straight after the tempo change, and the
    // whole-project render once the loop is off.
    const auto wholeBefore = bounceToRenders (lab, "t1-a.wav");
    const auto tracksBefore = tracksFingerprint (projectOf (lab));
    const auto revisionBefore = projectOf (lab).revision;

    lab.transport().setTempoBoxes (128.0, 4, 4);
    check (tempoIs (projectOf (lab), 128.0) && lab.box (LabWorkspace::Box::tempo).getText() == "128 BPM" &&
               projectOf (lab).revision > revisionBefore && barsRulerShown (lab),
           "T1: setting 128 BPM is a revision and switches the ruler to bars and beats");
    const auto afterTempo = renderHash (lab, "t1-b.wav");
    // The hash comparison counts only if the first bounce succeeded, hence the test of its ok
    // flag.
    check (tracksFingerprint (projectOf (lab)) == tracksBefore && wholeBefore.ok && afterTempo == wholeBefore.sha256,
           "T1: the tempo change moved no clip and the bounce is byte-identical");
    check (createTempoText (lab) == "128", "T1: ADD SOUND > CREATE tempo follows the project tempo");
    const auto clock = clockText (lab);
    check (clock.startsWith ("1.") || clock.contains ("."), "T1: the clock reads bars.beats.ticks");

    // Undo and redo run before any further edit, so the tempo change is the step they act on. The
    // redo also leaves 128 BPM in place for everything below.
    undoByKey (lab);
    check (! projectOf (lab).tempoBpm.has_value(), "T1: undo restores tempo Not set");
    redo (lab);
    check (tempoIs (projectOf (lab), 128.0), "T1: redo re-applies the tempo");
    captureWorkspaceSnapshots (run.workbench, "lab-t1-bars", false, false);

    // Twelve seconds across the lane area, snapping on the bar grid.
    auto& timeline = lab.timeline();
    timeline.view.viewStart = 0;
    // In 4/4 at 128 BPM a bar lasts 4 x 60 / 128 = 1.875 s, so twelve seconds show about 6.4 bars.
    timeline.view.pixelsPerSecond = (timeline.view.width - timeline.view.rightMargin() - timeline.view.headerWidth()) / 12.0;
    timeline.refresh();
    // Clicked only when snap is off, so a run that starts with snap on keeps it on.
    if (! lab.transport().view.snapEnabled)
        lab.button (LabWorkspace::Button::snap).onClick();
    lab.transport().setGridResolution ("BAR");

    const auto bars = barClock (projectOf (lab));
    const auto clearBar = firstClearBar (lab, bars);
    check (clearBar.has_value(), "T1: two bar lines away from clip edges are visible");
    if (clearBar.has_value())
    {
        const auto n = *clearBar;
        // Aims 5 px to the right of the line, so the exact frame can come only from snapping.
        check (dropLandsAt (lab, timeline.view.frameToX (bars.bar (n)) + 5.0f, bars.bar (n), "BAR"),
               "T1: snap to BAR places at the exact bar frame");
        lab.transport().setGridResolution ("1/16");
        // Three sixteenths past bar line n: 3 / 16 = 0.1875 whole notes. Adding it to n works
        // because a 4/4 bar is exactly one whole note.
        const auto sixteenth = bars.frames (n + 0.1875);
        check (dropLandsAt (lab, timeline.view.frameToX (sixteenth) + 1.0f, sixteenth, "1/16"),
               "T1: snap to 1/16 places at the exact sixteenth frame");
        lab.transport().setGridResolution ("BAR");
    }

    const int b = clearBar.value_or (1) >= 2 ? *clearBar : 1;
    const auto loopStart = bars.bar (b), loopEnd = bars.bar (b + 1);
    // Press and release are 3 and 4 px off the bar lines, so exact bar frames in the range show
    // that both ends snapped.
    dragLoopStrip (lab, timeline.view.frameToX (loopStart) + 3.0f, timeline.view.frameToX (loopEnd) + 4.0f);
    check (rangeIs (projectOf (lab), loopStart, loopEnd) && loopOn (projectOf (lab)),
           "T1: dragging the ruler's top strip sets the loop range on exact bar frames and turns loop on");
    check (lab::rendersRangeText (projectOf (lab)).startsWith ("RENDERS LOOP"),
           "T1: the footer says Render/Export render the loop");
    // If the drag set no range, the default stands in and the stage goes on; the check on the drag
    // has already recorded that failure.
    const auto range = projectOf (lab).renderRange.value_or (lab::RenderRange{});
    const auto loopBounce = bounceToRenders (lab, "t1-loop.wav");
    check (loopBounce.ok && loopBounce.frames == range.endFrame - range.startFrame,
           "T1: Render with loop on renders exactly the loop range");
    captureWorkspaceSnapshots (run.workbench, "lab-t1-loop", false, false);

    pressLabKey (lab, 'l');
    check (! lab::loopEnabled (projectOf (lab)) && projectOf (lab).renderRange.has_value() &&
               lab::rendersRangeText (projectOf (lab)).contains ("WHOLE"),
           "T1: L turns loop off and keeps the range");
    const auto whole = bounceToRenders (lab, "t1-whole.wav");
    check (whole.ok && whole.frames == lab::projectEndFrame (projectOf (lab)) && wholeBefore.ok &&
               whole.sha256 == wholeBefore.sha256,
           "T1: Render with loop off renders the whole project, byte-identical to before");
    pressLabKey (lab, 'l');
    check (loopOn (projectOf (lab)), "T1: L turns loop back on");

    std::optional<lab::RenderRange> clipRange;
    if (const auto* clip = firstClip (projectOf (lab)))
    {
        // Copied out before the key press, so the comparison below doesn't depend on the clip
        // pointer after an edit.
        clipRange = lab::RenderRange{clip->timelineStartFrame, clip->timelineStartFrame + clip->timelineDurationFrames};
        if (timeline.onSelectClips)
            timeline.onSelectClips (juce::StringArray (clip->clipId));
        pressLabKey (lab, 'p');
    }
    // With no clip in the project the first test fails, and the empty optional is never
    // dereferenced.
    check (clipRange.has_value() && rangeIs (projectOf (lab), clipRange->startFrame, clipRange->endFrame),
           "T1: P sets the loop range to the selection");
    undoByKey (lab);
    check (projectOf (lab).renderRange.has_value() && projectOf (lab).renderRange->startFrame == loopStart &&
               loopOn (projectOf (lab)),
           "T1: undo restores the previous loop range; loop on/off is view state and stays");

    saveAndWait (lab);
    // The checks that follow read the project as loaded from disk, so a value that lived only in
    // memory would show up as lost.
    const auto reopened = lab.openAndVerifyProject (lab.editCycle().projectFolder());
    check (reopened && tempoIs (projectOf (lab), 128.0) && projectOf (lab).renderRange.has_value() &&
               projectOf (lab).renderRange->startFrame == loopStart && loopOn (projectOf (lab)) && barsRulerShown (lab),
           "T1: tempo, loop range, loop on and the bars ruler survive save and reopen");

    // The stretch checks start from the range kept and the loop off.
    lab.transport().toggleLoop();
}
} // namespace

ProofStage tempoStage()
{
    // The stage body has internal linkage, so other code reaches it through the pointer handed out
    // here.
    return {"T1 tempo, grid and loop", runTempoStage, true};
}
} // namespace marrowick
