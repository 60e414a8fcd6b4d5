/*
 * Exercises crossfades, which arise when two clips on one track partly overlap, and the menus that
 * act on them. Most tests first push b onto the end of a with overlapAandB, then move, remove or
 * recurve the crossfade and read the fades, edges, status and history back. The menu builders
 * return entries and the handlers take the chosen id, so a test plays the user by passing a
 * number. Placements that would cover a whole clip are refused, and the user's choice then goes
 * through handleOverlapChoiceResult.
 */
#include "LabEditFixture.h"

#include "lab/ClipCommands.h"
#include "lab/CrossfadeCommands.h"
#include "lab/LabMenuResults.h"
#include "lab/LabMenus.h"

using namespace labtest;
namespace commands = marrowick::lab::commands;

namespace
{
class CrossfadeCommandsTest : public LabEditFixture
{
public:
    void SetUp() override
    {
        adoptStandardProject();
        // Stands in for the view: a command that scrolls to a track leaves the index in
        // scrolledTo.
        cycle.hooks.scrollToTrack = [this] (int index) { scrolledTo = index; };
    }

    // Clip b moved onto the end of clip a: a crossfade of `overlap` frames on the first track.
    void overlapAandB (int64_t overlap)
    {
        // a ends at 24000, so an overlap of 6000 puts the start of b at 18000. A failed ASSERT
        // returns from this helper only.
        ASSERT_TRUE (commands::placeClipOnTrack (cycle, b, track (0), 24000 - overlap).wasOk());
    }

    juce::String track (size_t index) const { return cycle.project().tracks.at (index).trackId; }

    // -1 is no track index, so it shows that no scroll has happened yet.
    int scrolledTo = -1;
};
} // namespace

TEST_F (CrossfadeCommandsTest, APlacementThatMakesACrossfadeNamesIt)
{
    const auto entries = cycle.history.size();
    overlapAandB (6000);
    EXPECT_EQ (commands::crossfadeCount (cycle.project()), 1u);
    EXPECT_EQ (cycle.history.size(), entries + 1);
    // A new pair takes the incoming clip's crossfade curve, equal power when it had none.
    EXPECT_EQ (cycle.status.text(), "Crossfaded 125 ms (equal power). Drag the diamond to move it, its clip edges to change its length; "
                                    "right-click it for the curve. Ctrl+Z undoes.");
    // The overlap becomes the fade-out of one clip and the fade-in of the other; the two must stay
    // equal to the crossfade's length, 6000 frames or 125 ms.
    EXPECT_EQ (clip (a).fadeOutFrames, 6000);
    EXPECT_EQ (clip (b).fadeInFrames, 6000);

    // A length of no whole number of milliseconds (6007 frames, 125.15 ms) reads in whole ones.
    cycle.undo();
    // After the undo b is back at its old place, so this placement creates a crossfade again.
    // Changing the existing one would leave the count at 1, and a message is expected only for a
    // new one.
    overlapAandB (6007);
    EXPECT_TRUE (cycle.status.text().startsWith ("Crossfaded 125 ms (equal power).")) << cycle.status.text();
}

TEST_F (CrossfadeCommandsTest, AnEditThatSwapsOneCrossfadeForAnotherReportsNothing)
{
    overlapAandB (6000);
    // A known text, so that the check below can tell an untouched status from a rewritten one.
    cycle.setStatus ("Before.", StatusKind::information);
    // b leaves a's crossfade and makes one with c on the second track.
    ASSERT_TRUE (commands::placeClipOnTrack (cycle, b, track (1), 30000).wasOk());
    // On the second track b starts at 30000 and c ends at 36000, so one crossfade goes and another
    // comes. The count is 1 before and after, and the edit is not announced. The fade-out of a
    // returns to 0, as nothing overlaps it now.
    EXPECT_EQ (commands::crossfadeCount (cycle.project()), 1u);
    EXPECT_EQ (cycle.status.text(), "Before.");
    EXPECT_EQ (clip (a).fadeOutFrames, 0);
}

TEST_F (CrossfadeCommandsTest, TheCurveMenuTicksOnlyACurveBothClipsShare)
{
    overlapAandB (6000);
    // Set directly on the two clips, since the command would give both the same curve.
    cycle.project().tracks[0].clips[0].fadeCurve = "linear";
    cycle.project().tracks[0].clips[1].fadeCurve = "s-curve";
    auto menu = crossfadeCurveMenu (cycle.project(), a, b);
    ASSERT_EQ (menu.size(), 6u);
    EXPECT_EQ (menu[0].text, "CROSSFADE CURVE");
    for (int id = 1; id <= 4; ++id)
    {
        ASSERT_NE (findMenuEntry (menu, id), nullptr);
        // With two different curves no entry can be right for both, so none is ticked, yet all
        // stay available.
        EXPECT_FALSE (findMenuEntry (menu, id)->ticked) << id;
        EXPECT_TRUE (findMenuEntry (menu, id)->enabled) << id;
    }

    handleCrossfadeCurveResult (3, cycle, a, b);
    EXPECT_EQ (cycle.status.text(), "Crossfade curve: s curve. In v1 a clip's curve applies to all its fades.");
    EXPECT_TRUE (findMenuEntry (crossfadeCurveMenu (cycle.project(), a, b), 3)->ticked);
    handleCrossfadeCurveResult (2, cycle, a, b);
    EXPECT_EQ (cycle.status.text(), "Crossfade curve: equal power. In v1 a clip's curve applies to all its fades.");
    EXPECT_EQ (clip (a).fadeCurve, "equal-power");
    EXPECT_EQ (clip (b).fadeCurve, "equal-power");

    // An unknown curve name is refused with a message, and a pair that includes a missing clip
    // yields an empty menu.
    EXPECT_TRUE (commands::setCrossfadeCurve (cycle, a, b, "cosine").failed());
    EXPECT_EQ (cycle.status.text(), "Unknown crossfade curve.");
    EXPECT_TRUE (crossfadeCurveMenu (cycle.project(), a, "gone").empty());
}

TEST_F (CrossfadeCommandsTest, RemovingACrossfadeOfOddLengthCutsAtItsCentreTowardTheIncomingStart)
{
    // The overlap runs from 18001 to 24000. Half of 5999 is 2999.5, rounded down to 2999, and
    // 18001 + 2999 = 21000. Both clips must use this same frame, or the odd length would leave a
    // gap or an overlap of one frame.
    overlapAandB (5999);  // b starts at 18001
    handleCrossfadeCurveResult (4, cycle, a, b);
    EXPECT_EQ (cycle.status.text(), "Crossfade removed: the clips now meet at its centre. Ctrl+Z undoes.");
    EXPECT_EQ (clipEndFrame (clip (a)), 21000);
    EXPECT_EQ (clip (b).timelineStartFrame, 21000);
    EXPECT_EQ (commands::crossfadeCount (cycle.project()), 0u);
    // One undo brings the crossfade back, so both trims belong to a single step.
    cycle.undo();
    EXPECT_EQ (commands::crossfadeCount (cycle.project()), 1u);
}

TEST_F (CrossfadeCommandsTest, MovingACrossfadeKeepsItsLength)
{
    overlapAandB (6000);
    // 480 frames are 10 ms. The start of b goes from 18000 to 18480 and the end of a moves with it
    // to 24480, so the overlap stays 6000.
    ASSERT_TRUE (commands::moveCrossfade (cycle, a, b, 480).wasOk());
    EXPECT_EQ (cycle.status.text(), "Crossfade moved 10.0 ms; its length is kept.");
    EXPECT_EQ (clip (b).timelineStartFrame, 18480);
    EXPECT_EQ (clip (a).fadeOutFrames, 6000);

    const auto entries = cycle.history.size();
    const auto refreshesBefore = refreshes;
    // This asks for 18480 - 6480 = 12000, which is 6000 frames before the place b was first given.
    // The refusal adds no entry but does refresh, so a dragged diamond can return to the real
    // position.
    EXPECT_TRUE (commands::moveCrossfade (cycle, a, b, -6480).failed());  // b's sound does not start that early
    EXPECT_TRUE (cycle.status.isProblem());
    EXPECT_EQ (cycle.status.text(), "The incoming clip cannot reach there: Trim start is outside the source.");
    EXPECT_EQ (cycle.history.size(), entries);
    EXPECT_GT (refreshes, refreshesBefore);
}

TEST_F (CrossfadeCommandsTest, ARefusedPlacementOffersAChoiceAndCancelChangesNothing)
{
    const auto text = projectText (cycle.project());
    const auto entries = cycle.history.size();
    // c is as long as a, so starting both at 0 would hide a completely and no crossfade could be
    // made. The command refuses, and its error message is what the menu is built from.
    const auto refused = commands::placeClipOnTrack (cycle, c, track (0), 0);  // c would start with a
    ASSERT_TRUE (refused.failed());
    const auto menu = overlapChoiceMenu (refused.getErrorMessage());
    ASSERT_EQ (menu.size(), 4u);
    EXPECT_EQ (menu[0].text, "THAT WOULD COVER A WHOLE CLIP ON THIS TRACK");
    // The ids do not follow the display order: 3 replaces underneath, 1 uses a new track and 2
    // cancels.
    EXPECT_EQ (menu[1].id, 3);
    EXPECT_EQ (menu[2].id, 1);
    EXPECT_EQ (menu[3].id, 2);

    // 2 is the cancel entry and 0 a menu closed without a choice; both must leave the project
    // untouched.
    for (const int dismissed : { 2, 0 })
    {
        handleOverlapChoiceResult (dismissed, cycle, c, track (0), 0);
        EXPECT_EQ (projectText (cycle.project()), text);
        EXPECT_EQ (cycle.history.size(), entries);
    }
}

TEST_F (CrossfadeCommandsTest, TheOverlapChoicesReplaceUnderneathOrUseANewTrack)
{
    // The new track is appended, so it has index 2 and the view is told to scroll there. Its name
    // extends Keys instead of repeating it, which keeps the two tracks apart.
    handleOverlapChoiceResult (1, cycle, c, track (0), 0);
    ASSERT_EQ (cycle.project().tracks.size(), 3u);
    EXPECT_EQ (cycle.project().tracks[2].clips.at (0).clipId, c);
    EXPECT_EQ (scrolledTo, 2);
    EXPECT_NE (cycle.project().tracks[2].name, "Keys");
    EXPECT_TRUE (cycle.project().tracks[2].name.startsWith ("Keys"));

    // c now comes from the new track. At 12000 it covers the second half of a, which is cut back
    // to end there.
    handleOverlapChoiceResult (3, cycle, c, track (0), 12000);
    EXPECT_EQ (cycle.status.text(), "Replaced underneath: the clips below were trimmed or cut (originals untouched). Ctrl+Z undoes.");
    EXPECT_EQ (clipEndFrame (clip (a)), 12000);
    EXPECT_EQ (clip (c).timelineStartFrame, 12000);
}

TEST_F (CrossfadeCommandsTest, DraggingAnEdgeIntoTheNextClipMakesACrossfade)
{
    // b first moves to 36000, leaving a gap after a. Pulling the end of a to 40800 then reaches
    // 4800 frames into b, which is 100 ms.
    ASSERT_TRUE (commands::placeClipOnTrack (cycle, b, track (0), 36000).wasOk());
    ASSERT_TRUE (commands::trimEdge (cycle, a, false, 40800).wasOk());  // a's end 4800 frames into b
    EXPECT_EQ (commands::crossfadeCount (cycle.project()), 1u);
    EXPECT_TRUE (cycle.status.text().startsWith ("Crossfaded 100 ms ("));
    // The start edge cannot go to a negative frame.
    EXPECT_TRUE (commands::trimEdge (cycle, b, true, -5).failed());
    EXPECT_TRUE (cycle.status.isProblem());
}

// Every answer of the crossfade curve menu on the same crossfade: 1 to 3 set both clips' curve as
// one undo step, 4 removes the crossfade, 0 (dismissed) and anything else leave it alone.
TEST_F (CrossfadeCommandsTest, EachCurveMenuAnswerDoesWhatItSaysAndNothingElse)
{
    struct Case
    {
        int id;
        const char* curve;  // both clips' curve afterwards; nullptr: as before
        size_t crossfades;
        // History entries the answer adds; setting the curve of two clips still counts as one.
        size_t steps;
    };
    const Case cases[] = {
        { 0, nullptr, 1, 0 }, { 1, "linear", 1, 1 }, { 2, "equal-power", 1, 1 }, { 3, "s-curve", 1, 1 }, { 4, nullptr, 0, 1 }, { 5, nullptr, 1, 0 },
    };
    for (const auto& c : cases)
    {
        // Answer 4 removes the crossfade, so every row builds its own.
        adoptStandardProject();
        overlapAandB (6000);
        // Both clips start on a curve other than the one asked for, so each answer is a change.
        for (auto& moved : cycle.project().tracks[0].clips)
            moved.fadeCurve = c.id == 1 ? "s-curve" : "linear";
        // Copies taken before the answer, against which the rows with no curve of their own are
        // compared.
        const auto curveA = clip (a).fadeCurve, curveB = clip (b).fadeCurve;
        const auto entries = cycle.history.size();
        // Placing b left a message of its own. Clearing it lets an empty status prove that an
        // answer did nothing, while any answer that records a step must say so.
        cycle.setStatus ({}, StatusKind::information);
        handleCrossfadeCurveResult (c.id, cycle, a, b);
        EXPECT_EQ (clip (a).fadeCurve, c.curve != nullptr ? juce::String (c.curve) : curveA) << c.id;
        EXPECT_EQ (clip (b).fadeCurve, c.curve != nullptr ? juce::String (c.curve) : curveB) << c.id;
        EXPECT_EQ (commands::crossfadeCount (cycle.project()), c.crossfades) << c.id;
        EXPECT_EQ (cycle.history.size(), entries + c.steps) << c.id;
        EXPECT_EQ (cycle.status.text().isEmpty(), c.steps == 0) << c.id << ": " << cycle.status.text();
        EXPECT_FALSE (cycle.status.isProblem()) << c.id;
    }
}
