/*
 * Runs the clip commands on a project held by the fixture and checks what each call leaves behind:
 * its result, the status line, the undo history and the clips themselves. The fixture adopts the
 * project with clips a, b and c before a test starts; the test then selects clips, places the
 * playhead or sets a tempo, calls a command and reads the clips back by id. The clipboard is a
 * member of the test object, so a copy and a later paste in one test share it. The fit and
 * tempo-source functions are also called directly, without a command. Positions and lengths are
 * frames, 48000 to the second.
 */
#include "LabEditFixture.h"

#include "lab/ClipCommands.h"
#include "lab/FitToBars.h"
#include "model/PitchTimeEdits.h"
#include "model/TempoEdits.h"

#include <functional>

using namespace labtest;
namespace commands = marrowick::lab::commands;

namespace
{
// The literals in these tests rest on one layout: on the first track a covers frames 0 to 24000
// and b 48000 to 72000, and on the second c covers 12000 to 36000. So a and c overlap in time but
// not on a track, and a playhead at 30000 is inside c only.
class ClipCommandsTest : public LabEditFixture
{
public:
    void SetUp() override { adoptStandardProject(); }

    void select (std::vector<juce::String> ids) { commands::setSelection (cycle, ids); }

    // Gives the project a 4/4 tempo and commits it as a step of its own, so a row that calls this
    // adds two history entries: the tempo and the command. A failed ASSERT leaves only this
    // helper, and the calling test runs on.
    void setTempo (double bpm)
    {
        ASSERT_TRUE (setTempoAndTimeSignature (cycle.project(), bpm, 4, 4).wasOk());
        cycle.commitEdit (true);
    }

    LabClipboard clipboard;
};

struct Case
{
    const char* name;
    // Takes the fixture as an argument because the lambdas in the tables capture nothing; they
    // reach the clips and the cycle through it.
    std::function<juce::Result (ClipCommandsTest&)> run;
    juce::String status;
    // Entries the whole run adds, preparing edits included: 0 for copy, which edits nothing, and 2
    // where setTempo runs before the command.
    size_t recordedSteps = 1;
};
} // namespace

TEST_F (ClipCommandsTest, CommandsWithoutWhatTheyNeedSayWhyAndChangeNothing)
{
    // Nothing is selected and the clipboard is empty for the whole table. The rows share one
    // project without a reset, which works because a refused command leaves the state as it was
    // for the next row.
    const Case cases[] = {
        { "copy", [] (ClipCommandsTest& t) { return commands::copyClips (t.cycle, t.clipboard); }, "Select clips to copy." },
        { "cut", [] (ClipCommandsTest& t) { return commands::cutClips (t.cycle, t.clipboard); }, "Select clips to cut." },
        { "duplicate", [] (ClipCommandsTest& t) { return commands::duplicateClips (t.cycle); }, "Select clips to duplicate." },
        { "paste", [] (ClipCommandsTest& t) { return commands::startPaste (t.cycle, t.clipboard, 0, 0).result; },
          "Nothing to paste: copy clips first (Ctrl+C)." },
        { "split", [] (ClipCommandsTest& t) { return commands::splitAtPlayhead (t.cycle); }, "Select a clip under the playhead to split it." },
        { "split at a clip's start", [] (ClipCommandsTest& t) { return commands::splitAt (t.cycle, t.a, 0); },
          "Alt-click inside a clip to split it there." },
        { "fade in", [] (ClipCommandsTest& t) { return commands::fadeToPlayhead (t.cycle, true); },
          "Place the playhead inside the selected clip first (click the ruler or an empty spot on the track)." },
        { "trim", [] (ClipCommandsTest& t) { return commands::trimToPlayhead (t.cycle, false); },
          "Place the playhead inside the selected clip first (click the ruler or an empty spot on the track)." },
    };
    for (const auto& c : cases)
    {
        // Read again for each row, so a change is blamed on the row that made it.
        const auto text = projectText (cycle.project());
        const auto entries = cycle.history.size();
        EXPECT_TRUE (c.run (*this).failed()) << c.name;
        EXPECT_EQ (cycle.status.text(), c.status) << c.name;
        EXPECT_TRUE (cycle.status.isProblem()) << c.name;
        EXPECT_EQ (cycle.history.size(), entries) << c.name;
        EXPECT_EQ (projectText (cycle.project()), text) << c.name;
    }
}

TEST_F (ClipCommandsTest, CommandsReportWhatTheyDid)
{
    // Rows make their own selection, since the loop resets the project before each one. Times in
    // the texts are frames over 48000: 30000 reads 0:00.625, 20000 reads 0:00.417 after rounding
    // and 60000 reads 0:01.250. At 30000 only c can be split although three clips are selected; at
    // 20000 both a and c can.
    const Case cases[] = {
        { "copy", [] (ClipCommandsTest& t) { t.select ({ t.a, t.b }); return commands::copyClips (t.cycle, t.clipboard); },
          "Copied 2 clip(s). Ctrl+V pastes at the playhead.", 0 },
        { "paste", [] (ClipCommandsTest& t)
          {
              // The copy adds no entry, so this row still records the paste alone. Its result can
              // be dropped, because a failed copy would leave the clipboard empty and the paste
              // would then be refused.
              t.select ({ t.a });
              (void) commands::copyClips (t.cycle, t.clipboard);
              return commands::startPaste (t.cycle, t.clipboard, 1, 48000).result;
          },
          "Pasted 1 clip(s) at 0:01.000. Partial overlaps crossfade; covered spots went to new tracks." },
        { "duplicate", [] (ClipCommandsTest& t) { t.select ({ t.a }); return commands::duplicateClips (t.cycle); },
          "Duplicated 1 clip(s) right after the selection." },
        { "drag-duplicate", [] (ClipCommandsTest& t) { return commands::moveOrDuplicateClips (t.cycle, { t.c }, 48000, -1, true); },
          "Duplicated 1 clip(s). Taken spots went to new tracks." },
        { "delete", [] (ClipCommandsTest& t) { t.select ({ t.a, t.c }); commands::removeClips (t.cycle); return juce::Result::ok(); },
          "Removed 2 clip(s). Media stays in the project; Ctrl+Z brings them back." },
        { "cut", [] (ClipCommandsTest& t) { t.select ({ t.b }); return commands::cutClips (t.cycle, t.clipboard); },
          "Cut 1 clip(s). Media stays in the project; Ctrl+Z brings them back." },
        { "split one of three", [] (ClipCommandsTest& t) { t.select ({ t.a, t.b, t.c }); t.cycle.playheadFrame = 30000; return commands::splitAtPlayhead (t.cycle); },
          "Split 1 clip at 0:00.625" },
        { "split two", [] (ClipCommandsTest& t) { t.select ({ t.a, t.c }); t.cycle.playheadFrame = 20000; return commands::splitAtPlayhead (t.cycle); },
          "Split 2 clips at 0:00.417" },
        { "alt-click split", [] (ClipCommandsTest& t) { return commands::splitAt (t.cycle, t.b, 60000); },
          "Split at 0:01.250 (Alt-click; Ctrl+Z undoes it)." },
        { "reverse", [] (ClipCommandsTest& t) { t.select ({ t.b }); return commands::reverseClips (t.cycle); },
          "Reversed 1 clip(s). The source audio is not changed." },
        { "stretch", [] (ClipCommandsTest& t) { return commands::stretchClip (t.cycle, t.a, 36000); },
          "Stretched to 150.0 % (0:00.750), pitch kept. Rendering in the background; Ctrl+Z undoes." },
        { "fit to half a bar", [] (ClipCommandsTest& t) { t.setTempo (120.0); return commands::fitToBars (t.cycle, t.a, 2); },
          "Fitted to 1/2 bar (200.0 %), pitch kept. It now follows the tempo (source 240.00 BPM).", 2 },
        { "follow tempo", [] (ClipCommandsTest& t) { t.setTempo (120.0); return commands::setFollowTempo (t.cycle, t.a, true, std::nullopt); },
          "Follows the tempo: source 120.00 BPM (assumed from its current length; type the real one if you know it), now 100.0 %, pitch kept.", 2 },
        { "follow a typed tempo", [] (ClipCommandsTest& t) { t.setTempo (120.0); return commands::setFollowTempo (t.cycle, t.a, true, 60.0); },
          "Follows the tempo: source 60.00 BPM (typed), now 50.0 %, pitch kept.", 2 },
    };
    // The tempo rows at 120 BPM: half a bar lasts 1 s, so the 0.5 s clip a doubles to 200 %, and
    // two beats in 0.5 s make its source 240 BPM. With no tempo typed, a counts as one beat, which
    // gives 120 BPM and 100 %; a typed 60 against 120 gives 50 %. The fit row passes 2 for 1/2
    // bar, one more than that choice's index in fitRatios.
    for (const auto& c : cases)
    {
        // Rows cut, delete and stretch the same clips, so each needs a fresh project and an empty
        // clipboard. The history size is read after the adoption, so only the row's own steps
        // count.
        adoptStandardProject();
        clipboard = {};
        const auto entries = cycle.history.size();
        const auto result = c.run (*this);
        EXPECT_TRUE (result.wasOk()) << c.name << ": " << result.getErrorMessage();
        EXPECT_EQ (cycle.status.text(), c.status) << c.name;
        EXPECT_FALSE (cycle.status.isProblem()) << c.name;
        EXPECT_EQ (cycle.history.size(), entries + c.recordedSteps) << c.name;
    }
}

TEST_F (ClipCommandsTest, PastedAndSplitClipsBecomeTheSelection)
{
    select ({ a });
    ASSERT_TRUE (commands::copyClips (cycle, clipboard).wasOk());
    // The second track is free at 48000, since c ends at 36000, so the pasted clip stays on it and
    // is found at the back of its clip list.
    ASSERT_TRUE (commands::startPaste (cycle, clipboard, 1, 48000).result.wasOk());
    ASSERT_EQ (cycle.project().uiState.selectedClipIds.size(), 1u);
    const auto pasted = cycle.project().uiState.selectedClipIds[0];
    EXPECT_NE (pasted, a);
    EXPECT_EQ (clip (pasted).timelineStartFrame, 48000);
    EXPECT_EQ (cycle.project().tracks[1].clips.back().clipId, pasted);

    // Of the three only c contains 30000. It keeps its id for the left part, 12000 to 30000 or
    // 18000 frames, and the new right part is added behind the selected ids, which makes four.
    select ({ a, b, c });
    cycle.playheadFrame = 30000;
    ASSERT_TRUE (commands::splitAtPlayhead (cycle).wasOk());
    const auto& selected = cycle.project().uiState.selectedClipIds;
    ASSERT_EQ (selected.size(), 4u);
    EXPECT_EQ (clip (selected[3]).timelineStartFrame, 30000);
    EXPECT_EQ (clip (c).timelineDurationFrames, 18000);
}

// A cut on an edge would leave a piece of zero frames, so the start and the end both count as
// outside. The clips have to be selected one at a time: 24000 is the end of a but lies inside c,
// and with c selected as well the split would succeed.
TEST_F (ClipCommandsTest, APlayheadExactlyOnAnEdgeSplitsNothing)
{
    for (const auto& id : { a, b, c })
        for (const auto edge : { clip (id).timelineStartFrame, clipEndFrame (clip (id)) })
        {
            select ({ id });
            cycle.playheadFrame = edge;
            // Read after the selection is set, so a difference can only come from the command.
            const auto text = projectText (cycle.project());
            EXPECT_TRUE (commands::splitAtPlayhead (cycle).failed()) << edge;
            EXPECT_EQ (cycle.status.text(), "Select a clip under the playhead to split it.") << edge;
            EXPECT_EQ (projectText (cycle.project()), text) << edge;
        }
}

TEST_F (ClipCommandsTest, CopyWithNothingSelectedKeepsTheClipboard)
{
    select ({ a, b });
    ASSERT_TRUE (commands::copyClips (cycle, clipboard).wasOk());
    select ({});
    // The selection has to be checked before the clipboard is touched; emptying it first would
    // lose the two clips copied earlier.
    EXPECT_TRUE (commands::copyClips (cycle, clipboard).failed());
    EXPECT_EQ (clipboard.size(), 2u);
}

// One forward clip is enough to reverse the whole selection, and only a fully reversed one goes
// forward again. Toggling clip by clip would turn a mixed pair into the opposite mixed pair.
TEST_F (ClipCommandsTest, ReverseDecidesOnceForTheWholeSelection)
{
    select ({ b });
    ASSERT_TRUE (commands::reverseClips (cycle).wasOk());
    select ({ a, b });  // one forward, one reversed: both end up reversed
    ASSERT_TRUE (commands::reverseClips (cycle).wasOk());
    EXPECT_EQ (cycle.status.text(), "Reversed 2 clip(s). The source audio is not changed.");
    EXPECT_TRUE (isReversed (clip (a)));
    EXPECT_TRUE (isReversed (clip (b)));
    ASSERT_TRUE (commands::reverseClips (cycle).wasOk());
    EXPECT_EQ (cycle.status.text(), "Forward again: 2 clip(s). The source audio is not changed.");
    EXPECT_FALSE (isReversed (clip (a)));
    EXPECT_FALSE (isReversed (clip (b)));
}

// The selection can hold an id whose clip is gone, here a random one placed last. The refusal then
// comes after valid clips were already handled, so a failed result alone proves little; the
// project text and the history size show that no half-done work stayed behind.
TEST_F (ClipCommandsTest, AReverseRefusedPartWayLeavesTheProjectUnchanged)
{
    select ({ b });
    ASSERT_TRUE (commands::reverseClips (cycle).wasOk());
    // a forward, b reversed, then a clip that is gone: a would be reversed before the refusal.
    select ({ a, b, juce::Uuid().toDashedString() });
    const auto text = projectText (cycle.project());
    const auto entries = cycle.history.size();
    EXPECT_TRUE (commands::reverseClips (cycle).failed());
    EXPECT_EQ (cycle.status.text(), "Clip no longer exists.");
    EXPECT_TRUE (cycle.status.isProblem());
    EXPECT_EQ (projectText (cycle.project()), text);
    EXPECT_EQ (cycle.history.size(), entries);
    EXPECT_FALSE (isReversed (clip (a)));
}

// Fades are typed in milliseconds, 48 frames each. Characters other than digits and points are
// dropped, so the comma in 1,5 vanishes and gives 15 ms or 720 frames; an empty box gives 0. Both
// fades together may fill the clip, 12000 + 12000 = 24000 frames for a, but not exceed it: 300 and
// 300 ms would need 28800.
TEST_F (ClipCommandsTest, FadeBoxesReadOnlyDigitsAndPointsAndRefuseHugeValues)
{
    select ({ a });
    struct FadeCase
    {
        const char* in;
        const char* out;
        int64_t fadeIn;     // -1: refused
        int64_t fadeOut;
    } cases[] = {
        { "1,5", "0", 720, 0 },               // 15 ms
        { "10 ms", "2.5", 480, 120 },
        { "-5", "", 240, 0 },                 // the sign is not a digit
        { "250", "250", 12000, 12000 },       // exactly the clip together
        { "99999999999999999999999999", "0", -1, 0 },
        { "1e308", "0", -1, 0 },              // reads as 1308 ms, longer than the clip
        { "300", "300", -1, 0 },              // each fits, together too long
    };
    // Rows build on each other, as clip a is not reset between them. The refused rows at the end
    // therefore keep the fades of the 250 row, and the repeat after the loop relies on that.
    for (const auto& c : cases)
    {
        const auto entries = cycle.history.size();
        const auto refreshesBefore = refreshes;
        // A copy, not a reference, so it still holds the old fades once the command has run.
        const auto before = clip (a);
        const auto result = commands::applyTypedFades (cycle, c.in, c.out);
        // The fadeOut of a refused row is not read.
        if (c.fadeIn < 0)
        {
            EXPECT_TRUE (result.failed()) << c.in;
            EXPECT_EQ (cycle.status.text(), "Fades cannot be longer than the clip.") << c.in;
            EXPECT_EQ (cycle.history.size(), entries) << c.in;
            EXPECT_GT (refreshes, refreshesBefore) << c.in << ": the boxes must show the clip's values again";
            EXPECT_EQ (clip (a).fadeInFrames, before.fadeInFrames) << c.in;
        }
        else
        {
            EXPECT_TRUE (result.wasOk()) << c.in << ": " << result.getErrorMessage();
            EXPECT_EQ (clip (a).fadeInFrames, c.fadeIn) << c.in;
            EXPECT_EQ (clip (a).fadeOutFrames, c.fadeOut) << c.in;
        }
    }
    // The same values again: nothing to record.
    const auto entries = cycle.history.size();
    // Reads as 12000 and 12000, which the clip already has. The call succeeds but adds no entry,
    // so undo gets no step that changes nothing.
    EXPECT_TRUE (commands::applyTypedFades (cycle, "250 ms", "250 ms").wasOk());
    EXPECT_EQ (cycle.history.size(), entries);
}

TEST_F (ClipCommandsTest, FadesAndTrimsGoToThePlayhead)
{
    select ({ a });
    // The flag picks the end: true fades in from the clip's start, false fades out to its end. At
    // 6000 of 24000 frames that makes 6000 and 18000, which fill the clip exactly and are still
    // accepted.
    cycle.playheadFrame = 6000;
    ASSERT_TRUE (commands::fadeToPlayhead (cycle, true).wasOk());
    ASSERT_TRUE (commands::fadeToPlayhead (cycle, false).wasOk());
    EXPECT_EQ (clip (a).fadeInFrames, 6000);
    EXPECT_EQ (clip (a).fadeOutFrames, 18000);

    select ({ b });
    // Trimming the start of b to 60000 keeps its end at 72000 and leaves 12000 frames. Trimming
    // the end to 66000 then keeps the new start and leaves 6000, so the second playhead must lie
    // inside the clip as already trimmed.
    cycle.playheadFrame = 60000;
    ASSERT_TRUE (commands::trimToPlayhead (cycle, true).wasOk());
    EXPECT_EQ (clip (b).timelineStartFrame, 60000);
    EXPECT_EQ (clip (b).timelineDurationFrames, 12000);
    cycle.playheadFrame = 66000;
    ASSERT_TRUE (commands::trimToPlayhead (cycle, false).wasOk());
    EXPECT_EQ (clip (b).timelineDurationFrames, 6000);
}

TEST_F (ClipCommandsTest, AStretchOutOfRangeIsRefusedAndTheControlsRefresh)
{
    const auto entries = cycle.history.size();
    const auto refreshesBefore = refreshes;
    // 100000 frames over the 24000 of a is 4.167, shown as 417 %. The refusal still refreshes, so
    // a control showing the requested length can return to the real one, and no render is queued.
    EXPECT_TRUE (commands::stretchClip (cycle, a, 100000).failed());
    EXPECT_EQ (cycle.status.text(), "That length is 417 % of the original; the stretch range is 50-200 %.");
    EXPECT_EQ (cycle.history.size(), entries);
    EXPECT_GT (refreshes, refreshesBefore);
    EXPECT_TRUE (pitchTimeRenders.isEmpty());
}

TEST_F (ClipCommandsTest, FitRatiosFollowTheBarsOfTheTempo)
{
    EXPECT_EQ (fitRatios (cycle.project(), clip (a)), FitRatios {});  // no tempo, no ratios
    const auto entries = cycle.history.size();
    // 0 leaves the choice of the nearest ratio to the command. With no tempo there is none, and
    // the call returns ok without recording anything.
    EXPECT_TRUE (commands::fitToBars (cycle, a, 0).wasOk());  // nothing in range: nothing happens
    EXPECT_EQ (cycle.history.size(), entries);

    setTempo (120.0);  // a bar lasts 2 s; clip a 0.5 s
    const auto ratios = fitRatios (cycle.project(), clip (a));
    // A quarter of a bar is 0.5 s, exactly the length of a, so the first ratio is 1. Each further
    // choice doubles the length, up to 16 bars or 32 s, 64 times the clip.
    const double expected[] = { 1.0, 2.0, 4.0, 8.0, 16.0, 32.0, 64.0 };
    // value_or turns a missing ratio into 0, which equals no expected value, so a gap fails.
    for (size_t i = 0; i < ratios.size(); ++i)
        EXPECT_DOUBLE_EQ (ratios[i].value_or (0.0), expected[i]) << fitBarLabel (i);
    EXPECT_EQ (nearestFitChoice (ratios), 0u);

    // c is as long as a, so the nearest choice is 1/4 bar here too. Even a fit of 100 % queues a
    // render, for c alone.
    ASSERT_TRUE (commands::fitToBars (cycle, c, 0).wasOk());
    EXPECT_EQ (cycle.status.text(), "Fitted to 1/4 bar (100.0 %), pitch kept. It now follows the tempo (source 120.00 BPM).");
    EXPECT_EQ (pitchTimeRenders, juce::StringArray { c });
}

TEST (FitToBarsChoice, TheNearestInRangeWinsAndTiesKeepTheSmallerChoice)
{
    using marrowick::lab::FitRatios;
    using marrowick::lab::nearestFitChoice;
    struct
    {
        FitRatios ratios;
        std::optional<size_t> nearest;
    } cases[] = {
        { { 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0 }, 2 },
        { { 0.1, 0.2, 0.4, 0.8, 1.6, 3.2, 6.4 }, 3 },       // 0.8 is nearer than 1.6
        { { 0.3, 0.5, 3.0, 6.0, 12.0, 24.0, 48.0 }, 1 },    // the bound itself is in range
        { { std::nullopt, 0.5, std::nullopt, 2.0, std::nullopt, std::nullopt, std::nullopt }, 1 },  // |ln 0.5| = |ln 2|
        { { 0.1, 0.2, 0.49, 2.01, 4.0, 8.0, 16.0 }, std::nullopt },
        { {}, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (nearestFitChoice (c.ratios), c.nearest);
    EXPECT_EQ (marrowick::lab::fitBarLabel (0), "1/4 bar");
    EXPECT_EQ (marrowick::lab::fitBarLabel (2), "1 bar");
    EXPECT_EQ (marrowick::lab::fitBarLabel (6), "16 bars");
}

// The order is the tempo stored with the clip, the typed one, a number in the sound's name, then
// an estimate from the clip's length. Each row takes away the strongest source of the row before,
// so the next in line has to win.
TEST_F (ClipCommandsTest, TheFollowedTempoComesFromTheFirstSourceThatHasOne)
{
    auto& project = cycle.project();
    // A changed copy that never enters the project; followTempoSource takes the clip as an
    // argument.
    auto withOwnTempo = clip (a);
    PitchTimeSettings own;
    own.sourceBpm = 100.0;
    withOwnTempo.processors = pitchTimeDescriptor (own);

    // The name reaches clip a because the first asset is the sound it plays.
    const auto nameTheSound = [&] (const juce::String& name) { project.assets[0].sourceName = name; };
    struct
    {
        const char* name;
        bool ownTempo;
        std::optional<double> typed;
        const char* soundName;
        std::optional<double> projectTempo;
        std::optional<double> bpm;
        // Empty for the clip's own tempo, and not compared when no source is found.
        juce::String origin;
    } cases[] = {
        { "own beats typed", true, 95.0, "loop 90bpm.wav", 120.0, 100.0, "" },
        { "typed beats name", false, 95.0, "loop 90bpm.wav", 120.0, 95.0, "typed" },
        { "name beats length", false, std::nullopt, "loop 90bpm.wav", 120.0, 90.0, "from its name" },
        { "length last", false, std::nullopt, "tone.wav", 120.0, 120.0, "assumed from its current length; type the real one if you know it" },
        { "nothing", false, std::nullopt, "tone.wav", std::nullopt, std::nullopt, "" },
    };
    for (const auto& c : cases)
    {
        nameTheSound (c.soundName);
        // The estimate needs a project tempo: at 120 BPM the 0.5 s of a make one beat, so the
        // guess is 120. Without a tempo the last row has no source left.
        project.tempoBpm = c.projectTempo;
        const auto source = followTempoSource (project, c.ownTempo ? withOwnTempo : clip (a), c.typed);
        ASSERT_EQ (source.has_value(), c.bpm.has_value()) << c.name;
        if (source.has_value())
        {
            EXPECT_DOUBLE_EQ (source->bpm, *c.bpm) << c.name;
            EXPECT_EQ (source->origin, c.origin) << c.name;
        }
    }
}

TEST_F (ClipCommandsTest, FollowTempoNeedsATempoAndTurnsOffKeepingTheLength)
{
    EXPECT_TRUE (commands::setFollowTempo (cycle, a, true, std::nullopt).failed());
    EXPECT_EQ (cycle.status.text(), "Follow tempo needs the sound's own tempo.");

    setTempo (120.0);
    ASSERT_TRUE (commands::setFollowTempo (cycle, a, true, 60.0).wasOk());
    // A typed 60 against 120 halves the clip, so this differs from the 24000 frames it started
    // with, and the check below can tell keeping the length from going back to the original.
    const auto length = clip (a).timelineDurationFrames;
    ASSERT_TRUE (commands::setFollowTempo (cycle, a, false, std::nullopt).wasOk());
    EXPECT_EQ (cycle.status.text(), "Follow tempo off: the clip keeps its current length.");
    EXPECT_EQ (clip (a).timelineDurationFrames, length);
    // Turning it off leaves the pitch and time settings on the clip and clears just this flag.
    EXPECT_FALSE (pitchTimeSettings (clip (a))->followTempo);
}

TEST_F (ClipCommandsTest, SelectingChangesTheFocusedTrackWithoutRecording)
{
    const auto entries = cycle.history.size();
    commands::selectAllClips (cycle);
    // The order counts in this comparison: a and b from the first track, then c from the second.
    EXPECT_EQ (cycle.project().uiState.selectedClipIds, (std::vector<juce::String> { a, b, c }));
    commands::selectClip (cycle, c);
    EXPECT_EQ (cycle.focusedTrackId, cycle.project().tracks[1].trackId);
    // An unknown id is ignored, so the focus stays where selecting c put it.
    commands::selectTrack (cycle, "no such track");
    EXPECT_EQ (cycle.focusedTrackId, cycle.project().tracks[1].trackId);
    commands::selectTrack (cycle, cycle.project().tracks[0].trackId);
    EXPECT_EQ (cycle.focusedTrackIdText(), cycle.project().tracks[0].trackId);
    commands::selectClip (cycle, {});
    EXPECT_TRUE (cycle.project().uiState.selectedClipIds.empty());
    // The selection is stored in the project's uiState, yet it must add no entry, or undo would
    // step back through clicks.
    EXPECT_EQ (cycle.history.size(), entries);
}
