/*
 * Runs the clip edits on small projects built in memory and checks the exact frames, fades and ids
 * they leave behind. Each edit changes the project it is given and returns a result, which
 * succeeded() turns into a bool, filling the error text and, for a split, the id of the new
 * right-hand piece. Edits within a test build on each other, so later expected numbers depend on
 * earlier steps. The refusal tests take the project's text first, then run a table of bad calls
 * and require both the exact sentence and an unchanged text, so rewording a message in the model
 * breaks them.
 */
#include "EditFixtures.h"

#include "model/ClipEdits.h"
#include "model/ClipPlacement.h"
#include "model/PitchTimeEdits.h"
#include "model/ProjectQueries.h"
#include "model/ProjectValidation.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace marrowick::lab;
using namespace marrowick::lab::fixtures;

namespace
{
// The id must exist in the project, because the lookup result is dereferenced without a check.
// Call it again after an edit that adds or removes clips instead of keeping the reference, since
// the stored clips may move.
const Clip& clipWithId (const Project& project, const juce::String& id)
{
    return *findClip (project, id);
}

// One track: A [0, 1000) crossfading into B [900, 1900) over 100 frames, source frames 1000..2000
// of a long asset at the project rate, and C [5000, 6000).
struct Crossfaded
{
    Project project = makeProject (48000, 1);
    juce::String a, b, c;

    // The fades are written straight into the model so the starting state does not depend on the
    // edits under test. Both must equal the overlap: A ends at 1000 and B starts at 900, which
    // gives 100.
    Crossfaded()
    {
        addAsset (project, 'a', 48000, 100000);
        a = placeClip (project, 0, 'a', 0, 1000, 2000);
        b = placeClip (project, 0, 'a', 900, 1000, 2000);
        c = placeClip (project, 0, 'a', 5000, 1000, 2000);
        juce::String error;
        auto& clips = project.tracks[0].clips;
        clips[0].fadeOutFrames = 100;
        clips[1].fadeInFrames = 100;
        clips[0].fadeCurve = clips[1].fadeCurve = "equal-power";
        // A constructor cannot use the ASSERT macros, which return from the function, so a bad
        // fixture is reported here and the test body still runs.
        EXPECT_TRUE (qvtest::succeeded (validateProject (project), error)) << error;
    }

    // Looks the clip up anew on each call, so a test can use it before and after an edit and see
    // the current values.
    const Clip& clip (const juce::String& id) const { return clipWithId (project, id); }
};
} // namespace

// The conversion scales by the asset rate over the project rate, then divides by the stretch: 1000
// * 48000 / 44100 = 1088.4, which gives 1088. The negative case must mirror it; rounding down
// would give -1089.
TEST (ClipEdits, TimelineToSourceFramesFollowsRatesAndStretch)
{
    auto project = makeProject (44100);
    addAsset (project, 'a', 48000, 480000);
    const auto id = placeClip (project, 0, 'a', 0, 0, 48000);
    const auto& clip = project.tracks[0].clips[0];
    EXPECT_EQ (timelineToSourceFrames (project, clip, 1000), 1088);
    EXPECT_EQ (timelineToSourceFrames (project, clip, -1000), -1088);
    EXPECT_EQ (timelineToSourceFrames (project, clip, 0), 0);

    PitchTimeSettings settings;
    settings.timeRatio = 2.0;
    juce::String error;
    // With a time ratio of 2 the same 1000 timeline frames use half the source: 1088.4 / 2 =
    // 544.2, so 544.
    ASSERT_TRUE (qvtest::succeeded (setPitchTime (project, id, settings), error)) << error;
    // Twice as long on the timeline: 1000 timeline frames cover 500 project-rate frames of source.
    EXPECT_EQ (timelineToSourceFrames (project, project.tracks[0].clips[0], 1000), 544);
}

// An edge that moves on the timeline must move the source edge by the same stretch of time, so the
// audio that remains is still heard at the same place.
TEST (ClipEdits, TrimsKeepTheAudioInPlace)
{
    struct Case
    {
        const char* name;
        // The new edge as an absolute timeline frame, not a length or an offset from the old edge.
        bool end;
        int64_t frame;
        // With the end at 1500 the clip keeps 500 timeline frames, or 544.2 source frames, so the
        // source ends at 544. An end at 1015 leaves 15 timeline frames, or 16.3 source frames; the
        // smallest length counts in source frames, and 16 are still accepted.
        int64_t start, duration, sourceIn, sourceOut;
    } cases[] = {
        { "end shorter", true, 1500, 1000, 500, 0, 544 },
        { "end to 16 source frames", true, 1015, 1000, 15, 0, 16 },
        { "start later", false, 1500, 1500, 500, 544, 1088 },
        { "start where it is", false, 1000, 1000, 1000, 0, 1088 },
    };
    for (const auto& c : cases)
    {
        auto project = makeProject (44100);
        addAsset (project, 'a', 48000, 1088);
        // The clip uses the whole asset, and 1088 source frames at 48 kHz last 999.6 frames at
        // 44.1 kHz, rounded to 1000. It therefore ends at frame 2000.
        const auto id = placeClip (project, 0, 'a', 1000, 0, 1088);  // 1000 timeline frames
        ASSERT_EQ (project.tracks[0].clips[0].timelineDurationFrames, 1000);
        juce::String error;
        // A failed ASSERT leaves the whole test, so the cases after it do not run.
        ASSERT_TRUE (c.end ? qvtest::succeeded (trimClipEnd (project, id, c.frame), error) : qvtest::succeeded (trimClipStart (project, id, c.frame), error))
            << c.name << ": " << error;
        const auto& clip = clipWithId (project, id);
        EXPECT_EQ (clip.timelineStartFrame, c.start) << c.name;
        EXPECT_EQ (clip.timelineDurationFrames, c.duration) << c.name;
        EXPECT_EQ (clip.sourceInFrame, c.sourceIn) << c.name;
        EXPECT_EQ (clip.sourceOutFrame, c.sourceOut) << c.name;
        if (! c.end)
        {
            // Duration is stored apart from the start, so a start trim has to shorten it by
            // exactly the frames the start moved; otherwise rounding between the rates would shift
            // the end.
            EXPECT_EQ (clip.timelineStartFrame + clip.timelineDurationFrames, 2000) << c.name << ": the end stays";
        }
        expectValid (project);
    }
}

// A reversed clip plays its source from the out frame back to the in frame, so its timeline end
// belongs to sourceInFrame and its timeline start to sourceOutFrame.
TEST (ClipEdits, TrimmingAReversedClipMovesTheOtherSourceEdge)
{
    auto project = makeProject (48000);
    addAsset (project, 'a', 48000, 10000);
    const auto id = placeClip (project, 0, 'a', 0, 1000, 5000);
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (setClipReverse (project, id, true), error)) << error;
    // The clip runs from 0 to 4000. Cutting 1000 frames off the end removes what is played last,
    // so the source start goes from 1000 to 2000.
    ASSERT_TRUE (qvtest::succeeded (trimClipEnd (project, id, 3000), error)) << error;
    EXPECT_EQ (clipWithId (project, id).sourceInFrame, 2000);
    EXPECT_EQ (clipWithId (project, id).sourceOutFrame, 5000);
    // Cutting 500 frames off the start removes what is played first, so the source end goes from
    // 5000 to 4500 while the source start stays.
    ASSERT_TRUE (qvtest::succeeded (trimClipStart (project, id, 500), error)) << error;
    EXPECT_EQ (clipWithId (project, id).sourceInFrame, 2000);
    EXPECT_EQ (clipWithId (project, id).sourceOutFrame, 4500);
    EXPECT_EQ (clipWithId (project, id).timelineStartFrame, 500);
    expectValid (project);
}

// The stretch ratio is 96000 / 48000 = 2, and a trim must shorten the source in that ratio instead
// of squeezing the old source into the new length.
TEST (ClipEdits, TrimAStretchedClipKeepsItsRatioAndAsksForANewRender)
{
    auto project = makeProject (48000);
    addAsset (project, 'a', 48000, 48000);
    const auto id = placeClip (project, 0, 'a', 0, 0, 48000);
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (stretchClip (project, id, PitchTimeSettings {}, 96000), error)) << error;
    ASSERT_TRUE (qvtest::succeeded (trimClipEnd (project, id, 48000), error)) << error;
    const auto& clip = clipWithId (project, id);
    EXPECT_EQ (clip.sourceOutFrame, 24000);
    EXPECT_EQ (clip.timelineDurationFrames, 48000);
    // The render target has to follow the new timeline length; a target left at 96000 would ask
    // for twice the audio the clip now plays.
    EXPECT_EQ (pitchTimeSettings (clip)->targetFrames, 48000);
    EXPECT_EQ (pitchTimeSettings (clip)->processedSha256, "");
    expectValid (project);
}

TEST (ClipEdits, TrimRefusals)
{
    Crossfaded f;
    struct Case
    {
        const char* name;
        bool end;
        juce::String clip;
        // Frames sit just past a limit. B starts at 900 with source 1000, so a start at -101 needs
        // source frame -1, and the source is reported before the negative timeline start. A at -1
        // still has source to spare, so there the zero rule answers. At 950 C would lie over A,
        // which ends at 1000, and over B at once.
        int64_t frame;
        const char* sentence;
    } cases[] = {
        { "missing", true, newId(), 10, "Clip no longer exists." },
        { "end past the source", true, f.c, 5000 + 99001, "Trim end is outside the source." },
        { "end to 15 frames", true, f.c, 5015, "Trim end is outside the source." },
        { "start to 15 frames", false, f.c, 5985, "Trim start is outside the source." },
        { "start before the source", false, f.b, -101, "Trim start is outside the source." },
        { "start before zero", false, f.a, -1, "A clip cannot start before zero." },
        { "end over a neighbour", true, f.a, 1900, "That would cover a whole clip on this track. Only partial overlaps crossfade." },
        { "start into three", false, f.c, 950, "Three clips would overlap at once on this track." },
    };
    // C's source window is moved to the middle of the asset so the overlap rule is reached:
    // starting C at 950 needs 4050 earlier source frames, and a window starting at 1000 would be
    // refused for its source instead.
    auto& cClip = f.project.tracks[0].clips[2];
    cClip.sourceInFrame = 50000;  // room on both sides of C's window
    cClip.sourceOutFrame = 51000;
    // The text is taken after C's window is changed, because it is the state every refusal must
    // leave untouched.
    const auto before = projectText (f.project);
    for (const auto& c : cases)
    {
        juce::String error;
        EXPECT_FALSE (c.end ? qvtest::succeeded (trimClipEnd (f.project, c.clip, c.frame), error) : qvtest::succeeded (trimClipStart (f.project, c.clip, c.frame), error))
            << c.name;
        EXPECT_EQ (error, c.sentence) << c.name;
        EXPECT_EQ (projectText (f.project), before) << c.name;
    }
}

// The two fades of a crossfade equal the overlap, so a trim of either clip has to update both
// clips. With A ending at 950 and B starting at 900, both become 50.
TEST (ClipEdits, TrimmingACrossfadeEdgeFollowsTheOverlap)
{
    Crossfaded f;
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (trimClipEnd (f.project, f.a, 950), error)) << error;
    EXPECT_EQ (f.clip (f.a).fadeOutFrames, 50);
    EXPECT_EQ (f.clip (f.b).fadeInFrames, 50);
    // B now starts exactly where A ends. Touching clips do not overlap, so both fades drop to 0
    // and no crossfade remains.
    ASSERT_TRUE (qvtest::succeeded (trimClipStart (f.project, f.b, 950), error)) << error;
    EXPECT_EQ (f.clip (f.a).fadeOutFrames, 0);
    EXPECT_EQ (f.clip (f.b).fadeInFrames, 0);
    expectValid (f.project);
}

// Each outer fade stays with the piece that owns that edge, and the new inner edges get no fade,
// so the cut itself changes nothing in the sound.
TEST (ClipEdits, SplitPieces)
{
    Crossfaded f;
    juce::String right, error;
    // B's tail is free, its head is in the crossfade with A; split B in the middle.
    auto& bClip = f.project.tracks[0].clips[1];
    // A free fade-out on B lets the test tell a fade that moved to the right piece from one that
    // was lost or copied to both. The reference is used only before the split.
    bClip.fadeOutFrames = 200;
    ASSERT_TRUE (qvtest::succeeded (splitClip (f.project, f.b, 1400), right, error)) << error;
    const auto& left = f.clip (f.b);
    const auto& piece = f.clip (right);
    EXPECT_EQ (left.timelineStartFrame, 900);
    EXPECT_EQ (left.timelineDurationFrames, 500);
    // The cut is 500 frames into B, whose source starts at 1000. Both pieces must meet at source
    // frame 1500, or audio would be skipped or repeated there.
    EXPECT_EQ (left.sourceOutFrame, 1500);
    EXPECT_EQ (left.fadeInFrames, 100);  // still the crossfade with A
    EXPECT_EQ (left.fadeOutFrames, 0);
    EXPECT_EQ (piece.timelineStartFrame, 1400);
    EXPECT_EQ (piece.timelineDurationFrames, 500);
    EXPECT_EQ (piece.sourceInFrame, 1500);
    EXPECT_EQ (piece.fadeInFrames, 0);
    EXPECT_EQ (piece.fadeOutFrames, 200);
    // The left piece keeps the old id and its position in the list; the new piece is appended, so
    // list order is not timeline order.
    EXPECT_EQ (f.project.tracks[0].clips.back().clipId, right);

    // Splitting A, whose tail is the crossfade, hands the crossfade to the right piece.
    juce::String aRight;
    // This split adds another clip to the same track, so the checks look the clips up again
    // instead of using the references taken after the first split.
    ASSERT_TRUE (qvtest::succeeded (splitClip (f.project, f.a, 500), aRight, error)) << error;
    EXPECT_EQ (f.clip (f.a).fadeOutFrames, 0);
    EXPECT_EQ (f.clip (aRight).fadeOutFrames, 100);
    EXPECT_EQ (f.clip (f.b).fadeInFrames, 100);
    EXPECT_EQ (f.clip (aRight).fadeCurve, "equal-power");
    expectValid (f.project);
}

// The cut is given in timeline frames: 48000 of 96000 stretched frames is 24000 source frames at
// ratio 2, the point where both pieces must meet.
TEST (ClipEdits, SplitKeepsProcessingApart)
{
    auto project = makeProject (48000);
    addAsset (project, 'a', 48000, 48000);
    const auto id = placeClip (project, 0, 'a', 0, 0, 48000);
    juce::String error, right;
    ASSERT_TRUE (qvtest::succeeded (stretchClip (project, id, PitchTimeSettings {}, 96000), error)) << error;
    ASSERT_TRUE (qvtest::succeeded (splitClip (project, id, 48000), right, error)) << error;
    const auto& left = clipWithId (project, id);
    const auto& piece = clipWithId (project, right);
    EXPECT_EQ (left.timelineDurationFrames, 48000);
    EXPECT_EQ (piece.timelineStartFrame, 48000);
    EXPECT_EQ (piece.timelineDurationFrames, 48000);
    EXPECT_EQ (left.sourceOutFrame, 24000);
    EXPECT_EQ (piece.sourceInFrame, 24000);
    // The right piece needs a processor id of its own; a plain copy of the clip would leave two
    // processors with one id.
    EXPECT_NE (left.processors[0]["processorId"].toString(), piece.processors[0]["processorId"].toString());
    expectValid (project);
}

// A bypassed stretch keeps its settings while the clip plays at its plain length. Trims and splits
// must shorten the hidden target too, or turning the stretch back on would bring back the length
// of the whole clip.
TEST (ClipEdits, BypassedStretchFollowsTrimsAndSplits)
{
    struct Case
    {
        const char* name;
        bool split;
    } cases[] = { { "trim end to half", false }, { "split in the middle", true } };
    for (const auto& c : cases)
    {
        // Stretched to double, rendered, then bypassed: it plays its plain 48000 frames.
        auto project = makeProject (48000);
        addAsset (project, 'a', 48000, 48000);
        const auto id = placeClip (project, 0, 'a', 0, 0, 48000);
        PitchTimeSettings rendered;
        rendered.targetFrames = 96000;
        rendered.cacheKey = "key";
        rendered.processedSha256 = assetId ('e');
        rendered.processedFrames = 96000;
        rendered.processedChannels = 2;
        juce::String error, right;
        ASSERT_TRUE (qvtest::succeeded (setPitchTime (project, id, rendered), error)) << error;
        // Starts from the settings as the project stored them, so bypass is the only thing that
        // changes.
        auto bypassed = *pitchTimeSettings (clipWithId (project, id));
        bypassed.bypass = true;
        ASSERT_TRUE (qvtest::succeeded (setPitchTime (project, id, bypassed), error)) << error;

        ASSERT_TRUE (c.split ? qvtest::succeeded (splitClip (project, id, 24000), right, error) : qvtest::succeeded (trimClipEnd (project, id, 24000), error))
            << c.name << ": " << error;
        const auto left = *pitchTimeSettings (clipWithId (project, id));
        EXPECT_EQ (clipWithId (project, id).timelineDurationFrames, 24000) << c.name;
        EXPECT_TRUE (left.bypass) << c.name;
        // Half of the plain 48000 frames remains, so the target is halved as well, from 96000 to
        // 48000. The old render covers the whole clip and no longer fits, so its details must be
        // gone.
        EXPECT_EQ (left.targetFrames, 48000) << c.name;
        EXPECT_EQ (left.processedSha256, "") << c.name;
        EXPECT_EQ (left.processedFrames, 0) << c.name;
        expectValid (project);

        // Turned back on, the last piece stretches its own half and waits for a new render.
        const auto last = c.split ? right : id;
        // After a split this is the right piece, which has free space behind it. The left piece
        // would grow from 24000 to 48000 frames and cover its neighbour.
        auto on = *pitchTimeSettings (clipWithId (project, last));
        on.bypass = false;
        ASSERT_TRUE (qvtest::succeeded (setPitchTime (project, last, on), error)) << c.name << ": " << error;
        EXPECT_EQ (clipWithId (project, last).timelineDurationFrames, 48000) << c.name;
        EXPECT_EQ (clipAudioSha256 (clipWithId (project, last)), "") << c.name;
    }
}

// Refused split points lie outside the clip or too near an edge. C runs from 5000 to 6000, and a
// piece of exactly 16 timeline frames is still refused at either end, unlike a trim, which accepts
// 16 source frames.
TEST (ClipEdits, SplitRefusals)
{
    Crossfaded f;
    struct Case
    {
        juce::String clip;
        int64_t at;
        const char* sentence;
    } cases[] = {
        { newId(), 10, "Clip no longer exists." },
        { f.c, 5016, "Put the playhead inside the clip to split it." },
        { f.c, 5984, "Put the playhead inside the clip to split it." },
        { f.c, 4000, "Put the playhead inside the clip to split it." },
    };
    const auto before = projectText (f.project);
    for (const auto& c : cases)
    {
        juce::String error, right;
        EXPECT_FALSE (qvtest::succeeded (splitClip (f.project, c.clip, c.at), right, error)) << c.at;
        EXPECT_EQ (error, c.sentence) << c.at;
        EXPECT_EQ (projectText (f.project), before);
    }

    // One frame further in than the refused 5016 works, which fixes the limit: more than 16 frames
    // must lie before the cut.
    juce::String error, right;
    EXPECT_TRUE (qvtest::succeeded (splitClip (f.project, f.c, 5017), right, error)) << error;
    EXPECT_EQ (f.clip (right).timelineStartFrame, 5017);

    // Inside the crossfade: the left piece of B would lie completely inside A.
    Crossfaded g;
    // A fresh fixture, since C has been split in the other one. Cutting B at 950 would make a left
    // piece from 900 to 950, wholly within A, which runs to 1000.
    const auto crossBefore = projectText (g.project);
    EXPECT_FALSE (qvtest::succeeded (splitClip (g.project, g.b, 950), right, error));
    EXPECT_EQ (error, "Split outside a crossfade: a piece would lie completely over the neighbouring clip.");
    EXPECT_EQ (projectText (g.project), crossBefore);

    // A source too close to its edge at a 8 kHz asset in a 96 kHz project.
    auto coarse = makeProject (96000);
    addAsset (coarse, 'a', 8000, 1000);
    // One source frame covers 96000 / 8000 = 12 timeline frames. A cut at 100 passes the timeline
    // limit but leaves only about 8 source frames on the left, so the source has a limit of its
    // own with another sentence.
    const auto coarseId = placeClip (coarse, 0, 'a', 0, 0, 40);  // 480 timeline frames
    const auto coarseBefore = projectText (coarse);
    EXPECT_FALSE (qvtest::succeeded (splitClip (coarse, coarseId, 100), right, error));
    EXPECT_EQ (error, "That split point is too close to the clip's edge.");
    EXPECT_EQ (projectText (coarse), coarseBefore);
}

TEST (ClipEdits, FadesGainAndCurves)
{
    Crossfaded f;
    juce::String error;
    // The two fades may fill the clip exactly: 300 + 700 is its 1000 frames. The refused pair 500
    // and 501 is one frame too many.
    ASSERT_TRUE (qvtest::succeeded (setClipFades (f.project, f.c, 300, 700), error)) << error;
    EXPECT_EQ (f.clip (f.c).fadeInFrames, 300);
    EXPECT_EQ (f.clip (f.c).fadeOutFrames, 700);
    // A crossfade's fade may stay as it is while the other edge changes.
    ASSERT_TRUE (qvtest::succeeded (setClipFades (f.project, f.b, 100, 250), error)) << error;
    // Both ends of the gain range, -120 and 48 dB, are themselves allowed; 48.001 is the first
    // refusal in the table.
    ASSERT_TRUE (qvtest::succeeded (setClipGain (f.project, f.c, -120.0), error)) << error;
    ASSERT_TRUE (qvtest::succeeded (setClipGain (f.project, f.c, 48.0), error)) << error;
    EXPECT_EQ (f.clip (f.c).gainDb, 48.0);
    ASSERT_TRUE (qvtest::succeeded (setCrossfadeCurve (f.project, f.a, f.c, "s-curve"), error)) << error;  // pairing is not examined
    EXPECT_EQ (f.clip (f.c).fadeCurve, "s-curve");

    struct Case
    {
        const char* name;
        // Wraps one edit so that different calls share a table: it returns whether the edit
        // succeeded and fills the error. NaN has its own case because it compares false with both
        // limits and would slip through a simple "below or above" test. The curve name is matched
        // with its case and checked before the clips, which is why a missing clip with "Linear"
        // reports the curve.
        std::function<bool (Project&, juce::String&)> edit;
        const char* sentence;
    } cases[] = {
        { "fades too long", [&] (Project& p, juce::String& e) { return qvtest::succeeded (setClipFades (p, f.c, 500, 501), e); }, "Fades cannot be longer than the clip." },
        { "negative fade", [&] (Project& p, juce::String& e) { return qvtest::succeeded (setClipFades (p, f.c, -1, 0), e); }, "Fades cannot be longer than the clip." },
        { "crossfade in", [&] (Project& p, juce::String& e) { return qvtest::succeeded (setClipFades (p, f.b, 120, 0), e); },
          "That fade is a crossfade: change its length by moving the clips or their edges, or drag its diamond." },
        { "crossfade out", [&] (Project& p, juce::String& e) { return qvtest::succeeded (setClipFades (p, f.a, 0, 99), e); },
          "That fade is a crossfade: change its length by moving the clips or their edges, or drag its diamond." },
        { "fades of a missing clip", [&] (Project& p, juce::String& e) { return qvtest::succeeded (setClipFades (p, newId(), 0, 0), e); }, "Clip no longer exists." },
        { "gain too high", [&] (Project& p, juce::String& e) { return qvtest::succeeded (setClipGain (p, f.c, 48.001), e); }, "Clip gain is out of range." },
        { "gain NaN", [&] (Project& p, juce::String& e) { return qvtest::succeeded (setClipGain (p, f.c, std::nan ("")), e); }, "Clip gain is out of range." },
        { "gain of a missing clip", [&] (Project& p, juce::String& e) { return qvtest::succeeded (setClipGain (p, newId(), 0), e); }, "Clip no longer exists." },
        { "curve in other case", [&] (Project& p, juce::String& e) { return qvtest::succeeded (setCrossfadeCurve (p, newId(), f.b, "Linear"), e); }, "Unknown crossfade curve." },
        { "curve of a missing clip", [&] (Project& p, juce::String& e) { return qvtest::succeeded (setCrossfadeCurve (p, f.a, newId(), "linear"), e); }, "Clip no longer exists." },
    };
    const auto before = projectText (f.project);
    for (const auto& c : cases)
    {
        EXPECT_FALSE (c.edit (f.project, error)) << c.name;
        EXPECT_EQ (error, c.sentence) << c.name;
        EXPECT_EQ (projectText (f.project), before) << c.name;
    }
}

// Moving a crossfade shifts A's end and B's start together. The outer ends stay, and each clip
// shows more or less of its source to make up the difference.
TEST (ClipEdits, MovingACrossfadeKeepsItsLength)
{
    Crossfaded f;
    juce::String error;
    // A move by 0 succeeds and changes nothing; the numbers below count from the original
    // positions.
    EXPECT_TRUE (qvtest::succeeded (moveCrossfade (f.project, f.a, f.b, 0), error));
    ASSERT_TRUE (qvtest::succeeded (moveCrossfade (f.project, f.a, f.b, 200), error)) << error;
    EXPECT_EQ (f.clip (f.a).timelineDurationFrames, 1200);
    EXPECT_EQ (f.clip (f.a).sourceOutFrame, 2200);
    EXPECT_EQ (f.clip (f.b).timelineStartFrame, 1100);
    EXPECT_EQ (f.clip (f.b).sourceInFrame, 1200);
    EXPECT_EQ (f.clip (f.b).timelineStartFrame + f.clip (f.b).timelineDurationFrames, 1900);
    EXPECT_EQ (f.clip (f.a).fadeOutFrames, 100);
    EXPECT_EQ (f.clip (f.b).fadeInFrames, 100);
    expectValid (f.project);

    struct Case
    {
        juce::String first, second;
        // Offsets count from where the last move left the clips, with A ending at 1200 and B
        // starting at 1100. 98000 would take A's source to 100200 of 100000 frames, 800 would
        // leave B with no length, and -1150 would start B at -50. The outgoing clip is tried
        // first, and the sentence names the clip that failed.
        int64_t delta;
        const char* sentence;
    } cases[] = {
        { newId(), f.b, 10, "Clip no longer exists." },
        { f.a, f.b, 98000, "The outgoing clip cannot reach there: Trim end is outside the source." },
        { f.a, f.b, 800, "The incoming clip cannot reach there: Trim start is outside the source." },
        { f.a, f.b, -1150, "The incoming clip cannot reach there: A clip cannot start before zero." },
    };
    const auto before = projectText (f.project);
    for (const auto& c : cases)
    {
        EXPECT_FALSE (qvtest::succeeded (moveCrossfade (f.project, c.first, c.second, c.delta), error)) << c.delta;
        EXPECT_EQ (error, c.sentence) << c.delta;
        EXPECT_EQ (projectText (f.project), before);
    }

    // C crossfading into B's tail: moving A-B later would leave B inside A.
    ASSERT_TRUE (qvtest::succeeded (moveClip (f.project, f.c, f.project.tracks[0].trackId, 1850), error)) << error;
    // C now starts at 1850, inside B's last 50 frames. A move by 700 would take A's end to 1900,
    // so A would also lie over C.
    const auto withThird = projectText (f.project);
    EXPECT_FALSE (qvtest::succeeded (moveCrossfade (f.project, f.a, f.b, 700), error));
    EXPECT_EQ (error, "The crossfade cannot move there: it would overlap a third clip.");
    EXPECT_EQ (projectText (f.project), withThird);
}

TEST (ClipEdits, MovingACrossfadeBetweenSourcesOfOtherRatesKeepsItsLengthExactly)
{
    // 44.1 kHz on the timeline; the outgoing sound at 48 kHz, the incoming one at 22.05 kHz, whose
    // source frames lie two timeline frames apart.
    auto project = makeProject (44100, 1);
    addAsset (project, 'a', 48000, 480000);
    addAsset (project, 'b', 22050, 220500);
    const auto a = placeClip (project, 0, 'a', 0, 1001, 96001);
    auto& clips = project.tracks[0].clips;
    // The overlap is an odd 4411 frames, while B's start follows its source only in steps of two.
    // Moves by odd offsets therefore cannot simply shift B's start and keep the length.
    const auto b = placeClip (project, 0, 'b', clipEndFrame (clips[0]) - 4411, 5001, 60001);
    const auto length = clipEndFrame (clips[0]) - clips[1].timelineStartFrame;
    clips[0].fadeOutFrames = clips[1].fadeInFrames = length;
    clips[0].fadeCurve = clips[1].fadeCurve = "equal-power";
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (validateProject (project), error)) << error;

    // The offsets add up on one project, so each move starts from the rounded place the last one
    // left. An error of a frame per move would show as a growing or shrinking overlap.
    for (const int64_t delta : { 1, 2, 7, 123, 1001, -5, -333, -2048 })
    {
        SCOPED_TRACE (delta);
        // Kept as a plain number, because the clip itself is changed by the move.
        const auto startBefore = clipWithId (project, b).timelineStartFrame;
        ASSERT_TRUE (qvtest::succeeded (moveCrossfade (project, a, b, delta), error)) << error;
        const auto& outgoing = clipWithId (project, a);
        const auto& incoming = clipWithId (project, b);
        EXPECT_EQ (clipEndFrame (outgoing) - incoming.timelineStartFrame, length);
        EXPECT_EQ (outgoing.fadeOutFrames, length);
        EXPECT_EQ (incoming.fadeInFrames, length);
        // Where the asked frame cannot keep the length, a frame or two beside it does.
        EXPECT_LE (std::abs (incoming.timelineStartFrame - startBefore - delta), 2);
        // The tolerance of 2 alone would accept a move by 1 or 2 that did nothing, so the start
        // must also have changed.
        EXPECT_NE (incoming.timelineStartFrame, startBefore);
        expectValid (project);
    }
}

// The placed clip wins the space: what it covers on the target track is split, trimmed or removed,
// and no crossfade is made.
TEST (ClipEdits, ReplaceUnderCutsWhatLiesBeneath)
{
    auto project = makeProject (48000, 2);
    addAsset (project, 'a', 48000, 100000);
    const auto longClip = placeClip (project, 0, 'a', 0, 0, 10000);
    const auto placed = placeClip (project, 1, 'a', 0, 0, 2000);
    project.uiState.selectedClipIds = { placed };
    juce::String error;
    // The clip takes 4000 to 6000 of a clip running from 0 to 10000. This leaves 0 to 4000 under
    // the old id and 6000 to 10000 as a new clip, with the placed clip last in the list.
    ASSERT_TRUE (qvtest::succeeded (replaceUnder (project, placed, project.tracks[0].trackId, 4000), error)) << error;

    const auto& clips = project.tracks[0].clips;
    ASSERT_EQ (clips.size(), 3u);
    EXPECT_EQ (clips[0].clipId, longClip);
    EXPECT_EQ (clips[0].timelineDurationFrames, 4000);
    EXPECT_EQ (clips[1].timelineStartFrame, 6000);
    EXPECT_EQ (clips[1].sourceInFrame, 6000);
    EXPECT_NE (clips[1].clipId, longClip);
    EXPECT_EQ (clips[2].clipId, placed);
    EXPECT_EQ (clips[2].timelineStartFrame, 4000);
    EXPECT_TRUE (project.tracks[1].clips.empty());
    EXPECT_EQ (project.uiState.selectedClipIds, (std::vector<juce::String> { placed }));
    expectValid (project);

    // Over the left piece's end: it is trimmed; then over the right piece's start.
    const auto tail = clips[1].clipId;
    // The clip now moves within its own track to 3000 to 5000. Only the left piece is touched; the
    // space it left before 6000 stays empty, because the tail is not pulled along.
    ASSERT_TRUE (qvtest::succeeded (replaceUnder (project, placed, project.tracks[0].trackId, 3000), error)) << error;
    EXPECT_EQ (clipWithId (project, longClip).timelineDurationFrames, 3000);
    EXPECT_EQ (clipWithId (project, tail).timelineStartFrame, 6000);
    // At 5000 to 7000 it covers the tail's first 1000 frames, so the tail's start and its source
    // start both move to 7000.
    ASSERT_TRUE (qvtest::succeeded (replaceUnder (project, placed, project.tracks[0].trackId, 5000), error)) << error;
    EXPECT_EQ (clipWithId (project, tail).timelineStartFrame, 7000);
    EXPECT_EQ (clipWithId (project, tail).sourceInFrame, 7000);
    expectValid (project);

    // Clips wholly beneath go.
    auto covered = makeProject (48000, 2);
    addAsset (covered, 'a', 48000, 100000);
    placeClip (covered, 0, 'a', 1000, 0, 1000);
    placeClip (covered, 0, 'a', 2500, 0, 1000);
    const auto wide = placeClip (covered, 1, 'a', 0, 0, 3000);
    // The wide clip takes 800 to 3800 and covers both others, at 1000 to 2000 and 2500 to 3500,
    // with nothing left of either to trim.
    ASSERT_TRUE (qvtest::succeeded (replaceUnder (covered, wide, covered.tracks[0].trackId, 800), error)) << error;
    ASSERT_EQ (covered.tracks[0].clips.size(), 1u);
    EXPECT_EQ (covered.tracks[0].clips[0].clipId, wide);
    // Nothing was selected before, and the edit does not select the clip it places.
    EXPECT_TRUE (covered.uiState.selectedClipIds.empty());

    auto refused = makeProject (48000, 2);
    addAsset (refused, 'a', 48000, 100000);
    const auto under = placeClip (refused, 0, 'a', 0, 0, 10000);
    const auto mover = placeClip (refused, 1, 'a', 0, 0, 2000);
    const auto before = projectText (refused);
    struct Case
    {
        juce::String clip, track;
        // Starting at 10 would leave a 10-frame piece of the long clip on the left, too short for
        // a split. The inner refusal is passed on behind a prefix, and the clip must still be on
        // its old track.
        int64_t start;
        const char* sentence;
    } cases[] = {
        { newId(), refused.tracks[0].trackId, 0, "Clip or track no longer exists." },
        { mover, newId(), 0, "Clip or track no longer exists." },
        { mover, refused.tracks[0].trackId, 10, "Replace under failed: Put the playhead inside the clip to split it." },
    };
    for (const auto& c : cases)
    {
        EXPECT_FALSE (qvtest::succeeded (replaceUnder (refused, c.clip, c.track, c.start), error)) << c.sentence;
        EXPECT_EQ (error, c.sentence);
        EXPECT_EQ (projectText (refused), before);
    }
    (void) under;
}

// Signed overflow is undefined behaviour in C++, so the edits have to refuse extreme frames
// without first adding to or subtracting from them freely. Subtracting C's start of 5000 from the
// smallest value, for example, would already overflow.
TEST (ClipEdits, AbsurdFramesAreRefusedWithoutOverflow)
{
    constexpr auto huge = std::numeric_limits<int64_t>::max();
    constexpr auto tiny = std::numeric_limits<int64_t>::min();
    Crossfaded f;
    struct Case
    {
        const char* name;
        // Both crossfade cases, far right and far left, expect the outgoing clip's sentence,
        // because that clip is checked before the incoming one.
        std::function<bool (Project&, juce::String&)> edit;
        const char* sentence;
    } cases[] = {
        { "trim end far right", [&] (Project& p, juce::String& e) { return qvtest::succeeded (trimClipEnd (p, f.c, huge), e); }, "Trim end is outside the source." },
        { "trim end far left", [&] (Project& p, juce::String& e) { return qvtest::succeeded (trimClipEnd (p, f.c, tiny), e); }, "Trim end is outside the source." },
        { "trim start far left", [&] (Project& p, juce::String& e) { return qvtest::succeeded (trimClipStart (p, f.c, tiny), e); }, "Trim start is outside the source." },
        { "split far right", [&] (Project& p, juce::String& e) { juce::String r; return qvtest::succeeded (splitClip (p, f.c, huge), r, e); }, "Put the playhead inside the clip to split it." },
        { "crossfade far right", [&] (Project& p, juce::String& e) { return qvtest::succeeded (moveCrossfade (p, f.a, f.b, huge), e); },
          "The outgoing clip cannot reach there: Trim end is outside the source." },
        { "crossfade far left", [&] (Project& p, juce::String& e) { return qvtest::succeeded (moveCrossfade (p, f.a, f.b, tiny), e); },
          "The outgoing clip cannot reach there: Trim end is outside the source." },
        { "move far left", [&] (Project& p, juce::String& e) { return qvtest::succeeded (moveClips (p, { f.c }, tiny, 0), e); }, "Clips cannot start before zero." },
    };
    // One snapshot serves every case, since a refused edit must leave the project as it was for
    // the next.
    const auto before = projectText (f.project);
    for (const auto& c : cases)
    {
        juce::String error;
        EXPECT_FALSE (c.edit (f.project, error)) << c.name;
        EXPECT_EQ (error, c.sentence) << c.name;
        EXPECT_EQ (projectText (f.project), before) << c.name;
    }
}
