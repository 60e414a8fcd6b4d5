/*
 * Exercises the rules for where a clip may lie on a track, through the edits that depend on them:
 * moving one clip or a selection, committing an edited clip, pasting copies, and removing clips or
 * tracks. Each test builds its own small project and reads results back by clip id, because edits
 * can shift list positions. Successful edits are checked for positions, fades and curves, and
 * several of them for validity of the whole project. Refused edits are checked for their exact
 * sentence, and the project's text is compared with a snapshot taken beforehand to show that
 * nothing changed.
 */
#include "EditFixtures.h"

#include "model/ClipEdits.h"
#include "model/ClipPlacement.h"
#include "model/ProjectOperations.h"
#include "model/ProjectQueries.h"
#include "model/ProjectValidation.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

using namespace marrowick::lab;
using namespace marrowick::lab::fixtures;

namespace
{
// The refusal depends on which range contains the other: this one applies when the placed range
// contains an existing clip, including when both ranges are identical, and the next one when the
// placed range is the smaller.
constexpr const char* cover = "That would cover a whole clip on this track. Only partial overlaps crossfade.";
constexpr const char* inside = "That would lie completely inside a clip on this track. Only partial overlaps crossfade.";
constexpr const char* three = "Three clips would overlap at once on this track.";

// Two tracks; track 0 holds A [1000, 2000) and B [3000, 4000); track 1 holds C [0, 500).
struct TwoTracks
{
    // Initialised before the constructor body runs, which then adds the asset before any clip
    // refers to it. Both are needed for the project to be valid.
    Project project = makeProject (48000, 2);
    juce::String a, b, c;

    TwoTracks()
    {
        // The asset is 100000 frames long, far more than the 1000 frames a clip uses, so the moves
        // below are never limited by source length.
        addAsset (project, 'a', 48000, 100000);
        a = placeClip (project, 0, 'a', 1000, 0, 1000);
        b = placeClip (project, 0, 'a', 3000, 0, 1000);
        c = placeClip (project, 1, 'a', 0, 0, 500);
    }

    // The id must belong to a clip in the project, since the result of the lookup is dereferenced
    // unchecked. The reference points into the project, so look the clip up again after an edit
    // instead of keeping it.
    const Clip& clip (const juce::String& id) const { return *findClip (project, id); }
    const juce::String& track (size_t index) const { return project.tracks[index].trackId; }
};
} // namespace

TEST (ClipPlacement, PlacementOutcomes)
{
    TwoTracks f;
    // Ranges are tested against A [1000, 2000) and B [3000, 4000). For example, 1500..3500 shares
    // 500 frames with the end of A and 500 with the start of B, so neither is covered and both
    // overlaps can crossfade. 1200..2000 ends together with A, which still counts as inside.
    struct Case
    {
        int64_t start, end;
        PlacementOutcome outcome;
        const char* sentence;
    } cases[] = {
        { 0, 1000, placementFree, "" },  // ranges are half-open: touching is free
        { 2000, 3000, placementFree, "" },
        { 500, 1500, placementCrossfade, "" },
        { 1500, 3500, placementCrossfade, "" },  // two partial overlaps at once
        { 500, 2500, placementRefused, cover },
        { 1000, 1500, placementRefused, inside },  // same start, shorter
        { 1000, 2500, placementRefused, cover },   // same start, longer
        { 1200, 1800, placementRefused, inside },
        { 1200, 2000, placementRefused, inside },
        { 500, 5000, placementRefused, cover },  // the first clip in the list decides
    };
    for (const auto& c : cases)
    {
        const auto placed = checkPlacement (f.project.tracks[0], {}, c.start, c.end);
        EXPECT_EQ (placed.outcome, c.outcome) << c.start << ".." << c.end;
        EXPECT_EQ (placed.refusal, c.sentence) << c.start << ".." << c.end;
    }

    // Ignoring A frees its place; a crossfade partner lying in the overlap makes three.
    EXPECT_EQ (checkPlacement (f.project.tracks[0], f.a, 1000, 2000).outcome, placementFree);
    // A copy, so that the overlap queries at the end still see B at 3000.
    auto crowded = f.project;
    crowded.tracks[0].clips[1].timelineStartFrame = 1900;  // B now crossfades with A over [1900, 2000)
    // The range overlaps both clips only partially, so neither the cover nor the inside rule
    // applies. It is refused because frames 1950 to 1999 would be shared by A, B and the new clip.
    const auto crowdedPlacement = checkPlacement (crowded.tracks[0], {}, 1950, 2950);
    EXPECT_EQ (crowdedPlacement.outcome, placementRefused);
    EXPECT_EQ (crowdedPlacement.refusal, three);

    // Frame 1999 is the last one A occupies, so a range starting there overlaps by a single frame,
    // while one starting at 2000 only touches. The third query lies within A, but A is ignored.
    EXPECT_TRUE (clipOverlapsOthers (f.project.tracks[0], {}, 1999, 2001));
    EXPECT_FALSE (clipOverlapsOthers (f.project.tracks[0], {}, 2000, 3000));
    EXPECT_FALSE (clipOverlapsOthers (f.project.tracks[0], f.a, 1500, 1600));
}

TEST (ClipPlacement, MovesFormAndDissolveCrossfades)
{
    TwoTracks f;
    juce::String error;

    // B onto A's tail: a new crossfade over 100 frames, "equal-power" though both clips were "linear".
    ASSERT_TRUE (qvtest::succeeded (moveClip (f.project, f.b, f.track (0), 1900), error)) << error;
    // A ends at 2000 and B now starts at 1900, so the overlap is 100 frames. Both sides must carry
    // that same length: the fade-out on the earlier clip and the fade-in on the later one.
    EXPECT_EQ (f.clip (f.a).fadeOutFrames, 100);
    EXPECT_EQ (f.clip (f.b).fadeInFrames, 100);
    EXPECT_EQ (f.clip (f.a).fadeCurve, "equal-power");
    EXPECT_EQ (f.clip (f.b).fadeCurve, "equal-power");
    expectValid (f.project);

    // Changing the overlap keeps the pair's curve and follows the new length.
    ASSERT_TRUE (qvtest::succeeded (setCrossfadeCurve (f.project, f.a, f.b, "s-curve"), error));
    ASSERT_TRUE (qvtest::succeeded (moveClip (f.project, f.b, f.track (0), 1700), error)) << error;
    // The overlap is now 2000 - 1700 = 300. The curve chosen for the pair must survive the move,
    // unlike in the first move, where there was no pair yet.
    EXPECT_EQ (f.clip (f.a).fadeOutFrames, 300);
    EXPECT_EQ (f.clip (f.b).fadeInFrames, 300);
    EXPECT_EQ (f.clip (f.b).fadeCurve, "s-curve");

    // Moving away resets both fades.
    ASSERT_TRUE (qvtest::succeeded (moveClip (f.project, f.b, f.track (0), 2500), error)) << error;
    // B starts 500 frames after A ends. Fades of 300 left behind would no longer describe any
    // overlap.
    EXPECT_EQ (f.clip (f.a).fadeOutFrames, 0);
    EXPECT_EQ (f.clip (f.b).fadeInFrames, 0);
    expectValid (f.project);
}

TEST (ClipPlacement, MoveToAnotherTrackAppendsThere)
{
    TwoTracks f;
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (moveClip (f.project, f.a, f.track (1), 1000), error)) << error;
    // The clip is taken out of its old track as well as added to the new one, so its id stays
    // unique in the project.
    ASSERT_EQ (f.project.tracks[0].clips.size(), 1u);
    ASSERT_EQ (f.project.tracks[1].clips.size(), 2u);
    EXPECT_EQ (f.project.tracks[1].clips[1].clipId, f.a);
    EXPECT_EQ (f.project.tracks[1].clips[1].timelineStartFrame, 1000);

    // On its own track a moved clip keeps its list position.
    ASSERT_TRUE (qvtest::succeeded (moveClip (f.project, f.c, f.track (1), 5000), error)) << error;
    // C now starts at 5000, after A, yet stays first in the list. List order is therefore not time
    // order, and code that needs neighbours in time can't rely on it.
    EXPECT_EQ (f.project.tracks[1].clips[0].clipId, f.c);
}

TEST (ClipPlacement, NewCrossfadesTakeTheIncomingClipsCurve)
{
    TwoTracks f;
    juce::String error;
    // C crossfades into A's tail with "s-curve"; then C moves to B's tail on the same track.
    ASSERT_TRUE (qvtest::succeeded (moveClip (f.project, f.c, f.track (0), 1800), error)) << error;
    // C occupies [1800, 2300) here and overlaps A by 200 frames. Setting the curve on the pair
    // gives C a curve that differs from the one B still has.
    ASSERT_TRUE (qvtest::succeeded (setCrossfadeCurve (f.project, f.a, f.c, "s-curve"), error));
    ASSERT_TRUE (qvtest::succeeded (moveClip (f.project, f.c, f.track (0), 3900), error)) << error;
    // C starts at 3900 inside B, which ends at 4000, so C is the incoming clip and B takes over
    // its curve.
    EXPECT_EQ (f.clip (f.b).fadeCurve, "s-curve");
    EXPECT_EQ (f.clip (f.c).fadeCurve, "s-curve");
    EXPECT_EQ (f.clip (f.b).fadeOutFrames, 100);
    EXPECT_EQ (f.clip (f.c).fadeInFrames, 100);
    EXPECT_EQ (f.clip (f.a).fadeOutFrames, 0);  // the old pair came apart
    expectValid (f.project);
}

TEST (ClipPlacement, ReconcileLeavesFadesThatWereChangedMeanwhile)
{
    TwoTracks f;
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (moveClip (f.project, f.b, f.track (0), 1900), error)) << error;
    // The project keeps the state before the edit, with a 100 frame crossfade, and the copy plays
    // the state after it. Reconciling compares the two.
    auto after = f.project;
    // These refer into the copy, so the expectations below read what reconciling wrote there.
    auto& a = after.tracks[0].clips[0];
    auto& b = after.tracks[0].clips[1];
    b.timelineStartFrame = 2500;
    a.fadeOutFrames = 50;  // set to another length since
    // B's fade-in is still the old overlap of 100, so it counts as part of the dissolved crossfade
    // and is reset. A's fade-out is 50, no longer that length, so it is kept as a fade in its own
    // right.
    reconcileCrossfades (f.project, after);
    EXPECT_EQ (a.fadeOutFrames, 50);
    EXPECT_EQ (b.fadeInFrames, 0);
}

TEST (ClipPlacement, MoveRefusalsLeaveTheProjectUnchanged)
{
    TwoTracks f;
    // Sets up A [1000, 2000) crossfading with B [1900, 2900), which the last case needs to get
    // three clips at once.
    ASSERT_TRUE ([&] { juce::String e; return qvtest::succeeded (moveClip (f.project, f.b, f.track (0), 1900), e); }());
    // In the last case C would be [1950, 2450), which also lies inside B. The expected sentence is
    // still the one for three clips: A comes first in the list, and its overlap with C, [1950,
    // 2000), already contains B.
    struct Case
    {
        juce::String clip, track;
        int64_t start;
        const char* sentence;
    } cases[] = {
        { newId(), f.track (0), 0, "Clip or track no longer exists." },
        { f.c, newId(), 0, "Clip or track no longer exists." },
        { f.c, f.track (0), -1, "A clip cannot start before zero." },
        { f.c, f.track (0), 1000, inside },  // same start as A, shorter
        { f.c, f.track (0), 1200, inside },
        { f.a, f.track (0), 1900, cover },   // same start as B
        { f.c, f.track (0), 1950, three },
    };
    // The cases run one after another on the same project, so a change left by one refusal would
    // also show in the cases after it.
    const auto before = projectText (f.project);
    for (const auto& c : cases)
    {
        juce::String error;
        EXPECT_FALSE (qvtest::succeeded (moveClip (f.project, c.clip, c.track, c.start), error)) << c.sentence;
        EXPECT_EQ (error, c.sentence);
        EXPECT_EQ (projectText (f.project), before);
    }
}

TEST (ClipPlacement, MovingASelection)
{
    TwoTracks f;
    juce::String error;
    // The ids are given as B, A, the reverse of their order on the track. The checks below show
    // that both the order of appending and the new selection follow the ids as passed.
    ASSERT_TRUE (qvtest::succeeded (moveClips (f.project, { f.b, f.a }, 100, 1), error)) << error;
    ASSERT_EQ (f.project.tracks[0].clips.size(), 0u);
    ASSERT_EQ (f.project.tracks[1].clips.size(), 3u);
    EXPECT_EQ (f.project.tracks[1].clips[1].clipId, f.b);  // appended in list order
    EXPECT_EQ (f.project.tracks[1].clips[2].clipId, f.a);
    EXPECT_EQ (f.clip (f.a).timelineStartFrame, 1100);
    EXPECT_EQ (f.clip (f.b).timelineStartFrame, 3100);
    EXPECT_EQ (f.project.uiState.selectedClipIds, (std::vector<juce::String> { f.b, f.a }));

    // Into C's place a partial overlap becomes a crossfade.
    ASSERT_TRUE (qvtest::succeeded (moveClips (f.project, { f.a }, -700, 0), error)) << error;
    // A moves from 1100 to 400 and so overlaps the last 100 frames of C, which ends at 500.
    EXPECT_EQ (f.clip (f.c).fadeOutFrames, 100);
    EXPECT_EQ (f.clip (f.a).fadeInFrames, 100);

    // C starts at 0 and A at 400, both on track 1 of two. One track down or two up therefore
    // leaves the project, and 2700 frames later A would start at 3100, exactly over B.
    struct Case
    {
        std::vector<juce::String> ids;
        int64_t frames;
        int tracks;
        const char* sentence;
    } cases[] = {
        { { f.a, newId() }, 10, 0, "A selected clip no longer exists." },
        { { f.c }, -1, 0, "Clips cannot start before zero." },
        { { f.c }, -1, 5, "Clips cannot start before zero." },  // the start is tested first
        { { f.a }, 0, 1, "Not enough tracks for that move." },
        { { f.a }, 0, -2, "Not enough tracks for that move." },
        { { f.a }, 2700, 0, "That position would put a clip over another, or three clips at once, on a track. "
                           "Only partial overlaps crossfade." },
    };
    const auto before = projectText (f.project);
    for (const auto& c : cases)
    {
        EXPECT_FALSE (qvtest::succeeded (moveClips (f.project, c.ids, c.frames, c.tracks), error)) << c.sentence;
        EXPECT_EQ (error, c.sentence);
        EXPECT_EQ (projectText (f.project), before);
    }
}

TEST (ClipPlacement, CommittingAnEditedClip)
{
    TwoTracks f;
    juce::String error;
    // A copy of the stored clip, so the project stays as it is until the commit.
    auto edited = f.clip (f.a);
    edited.gainDb = -6.0;
    edited.timelineStartFrame = 2500;
    ASSERT_TRUE (qvtest::succeeded (commitClip (f.project, edited), error)) << error;
    EXPECT_EQ (f.project.tracks[0].clips[0].clipId, f.a);  // same list position
    EXPECT_EQ (f.clip (f.a).gainDb, -6.0);
    // A now occupies [2500, 3500) and B starts at 3000, so the commit sets fades of 500 frames
    // along with the edited fields.
    EXPECT_EQ (f.clip (f.a).fadeOutFrames, 500);  // crossfades into B now

    struct Case
    {
        Clip clip;
        const char* sentence;
    };
    auto missing = edited;
    missing.clipId = newId();
    // At 3000 the clip would take exactly B's range, which counts as covering it.
    auto covering = edited;
    covering.timelineStartFrame = 3000;
    // Taken from the committed clip, so the gain is the only difference and the placement itself
    // is acceptable.
    auto loud = f.clip (f.a);
    loud.gainDb = 60.0;
    const Case cases[] = {
        { missing, "Clip no longer exists." },
        { covering, cover },
        { loud, "Clip gain is out of range." },  // the validator's sentence
    };
    const auto before = projectText (f.project);
    for (const auto& c : cases)
    {
        EXPECT_FALSE (qvtest::succeeded (commitClip (f.project, c.clip), error));
        EXPECT_EQ (error, c.sentence);
        EXPECT_EQ (projectText (f.project), before);
    }
}

TEST (ClipPlacement, PastedCopiesFindAFreeTrack)
{
    TwoTracks f;
    const auto copies = copyClips (f.project, { f.a, f.b });
    // The last argument is where the earliest copy starts, and the others keep their distance: A's
    // copy goes to 1500 and B's to 3500. Each overlaps its original by 500 frames.
    const auto ids = pasteClips (f.project, copies, 0, 1500);
    ASSERT_EQ (ids.size(), 2u);
    ASSERT_EQ (f.project.tracks.size(), 2u);  // both fit on track 0 as crossfades
    EXPECT_EQ (f.clip (ids[0]).timelineStartFrame, 1500);
    EXPECT_EQ (f.clip (ids[1]).timelineStartFrame, 3500);
    EXPECT_EQ (f.clip (f.a).fadeOutFrames, 500);
    EXPECT_EQ (f.clip (ids[0]).fadeInFrames, 500);
    EXPECT_NE (ids[0], f.a);
    expectValid (f.project);

    // The same spots again are taken: both copies share one new track named after their source.
    const auto again = pasteClips (f.project, copies, 0, 1500);
    // Track 1 has room at both spots, since it holds only C up to 500, but it isn't used: copies
    // that don't fit on their target track go to a new one.
    ASSERT_EQ (f.project.tracks.size(), 3u);
    EXPECT_EQ (f.project.tracks[2].name, "Track 1 2");
    EXPECT_EQ (f.project.tracks[2].clips.size(), 2u);
    EXPECT_EQ (again.size(), 2u);

    // A track offset past the last track creates a track; a copy without its asset is skipped.
    auto fromTwoTracks = copyClips (f.project, { f.a, f.c });
    // No asset with this id was added, so pasting three copies must return only two ids.
    auto orphan = fromTwoTracks[0];
    orphan.clip.assetSha256 = assetId ('9');
    fromTwoTracks.push_back (orphan);
    const auto tracksBefore = f.project.tracks.size();
    // The topmost copy, from A, lands on the last existing track. C's copy belongs one track
    // lower, which doesn't exist yet and is created, so the new last track holds the second id.
    const auto pasted = pasteClips (f.project, fromTwoTracks, (int) tracksBefore - 1, 50000);
    EXPECT_EQ (pasted.size(), 2u);
    EXPECT_EQ (f.project.tracks.size(), tracksBefore + 1);
    EXPECT_EQ (f.project.tracks.back().clips.front().clipId, pasted[1]);
    expectValid (f.project);

    // Two copies that collide on the new track as well: the second gets a further track.
    const auto twins = copyClips (f.project, { f.b, f.b });
    const auto tracksBeforeTwins = f.project.tracks.size();
    const auto twinIds = pasteClips (f.project, twins, 0, 3000);
    ASSERT_EQ (twinIds.size(), 2u);
    EXPECT_EQ (f.project.tracks.size(), tracksBeforeTwins + 2);
    EXPECT_EQ (f.project.tracks[tracksBeforeTwins].clips.front().clipId, twinIds[0]);
    EXPECT_EQ (f.project.tracks[tracksBeforeTwins + 1].clips.front().clipId, twinIds[1]);

    // Negative offsets clamp the start at zero.
    const auto clamped = pasteClips (f.project, { copies[0] }, 1, -99999);
    // Looked up by id, so the check holds on whichever track the copy landed. At zero its 1000
    // frames would cover C on track 1.
    EXPECT_EQ (f.clip (clamped[0]).timelineStartFrame, 0);
}

TEST (ClipPlacement, RemovingClipsAndTracksUpdatesTheSelection)
{
    TwoTracks f;
    // A is selected twice, and its removal must drop both entries while the rest keep their order.
    f.project.uiState.selectedClipIds = { f.a, f.c, f.a, f.b };
    EXPECT_TRUE (removeClip (f.project, f.a));
    EXPECT_FALSE (removeClip (f.project, f.a));
    EXPECT_EQ (f.project.uiState.selectedClipIds, (std::vector<juce::String> { f.c, f.b }));

    // Named by its own id field, which the removal overwrites with the next clip's id.
    TwoTracks g;
    g.project.uiState.selectedClipIds = { g.a, g.b, g.c };
    EXPECT_TRUE (removeClip (g.project, g.project.tracks[0].clips[0].clipId));
    EXPECT_EQ (g.project.uiState.selectedClipIds, (std::vector<juce::String> { g.b, g.c }));
    EXPECT_EQ (g.project.tracks[0].clips.at (0).clipId, g.b);

    // Track 0 still holds B, so deleting it must also take B out of the selection. The former
    // track 1 then moves up to index 0.
    EXPECT_TRUE (deleteTrack (f.project, f.track (0)));
    EXPECT_FALSE (deleteTrack (f.project, newId()));
    ASSERT_EQ (f.project.tracks.size(), 1u);
    EXPECT_EQ (f.project.tracks[0].clips[0].clipId, f.c);
    EXPECT_EQ (f.project.uiState.selectedClipIds, (std::vector<juce::String> { f.c }));
}

TEST (ClipPlacement, SelectionQueriesAndSubset)
{
    TwoTracks f;
    // The end is the latest one among the given clips, here A's 2000 against C's 500, whatever
    // their order. Unknown ids don't contribute, which leaves 0 for the end and -1 for the track.
    EXPECT_EQ (selectionEndFrame (f.project, { f.c, f.a }), 2000);
    EXPECT_EQ (selectionEndFrame (f.project, { newId() }), 0);
    EXPECT_EQ (selectionTopTrackIndex (f.project, { f.c, f.b }), 0);
    EXPECT_EQ (selectionTopTrackIndex (f.project, { f.c }), 1);
    EXPECT_EQ (selectionTopTrackIndex (f.project, { newId() }), -1);

    // Sets values that differ from the defaults, so the checks can tell what the subset resets
    // from what it carries over.
    f.project.tracks[0].mute = true;
    f.project.tracks[1].solo = true;
    f.project.tracks[1].gainDb = -3.0;
    f.project.masterGainDb = -6.0;
    f.project.masterEq.on = true;
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (addInsert (f.project, "MASTER", "reverb", 0, nullptr), error));

    // Without the master settings, gain, inserts and equaliser return to neutral. Mute and solo
    // are cleared as well, while the track's own gain stays. A isn't selected, so only B remains
    // on track 0, and the render range ends with B at 4000.
    const auto subset = subsetForSelection (f.project, { f.c, f.b }, false);
    ASSERT_EQ (subset.tracks.size(), 2u);
    EXPECT_EQ (subset.tracks[0].clips.size(), 1u);
    EXPECT_EQ (subset.tracks[0].clips[0].clipId, f.b);
    EXPECT_FALSE (subset.tracks[0].mute);
    EXPECT_FALSE (subset.tracks[1].solo);
    EXPECT_EQ (subset.tracks[1].gainDb, -3.0);
    EXPECT_EQ (subset.masterGainDb, 0.0);
    EXPECT_TRUE (subset.masterInserts.empty());
    EXPECT_TRUE (subset.masterEq.isDefault());
    ASSERT_TRUE (subset.renderRange.has_value());
    EXPECT_EQ (*subset.renderRange, (RenderRange { 0, 4000 }));

    // Track 1 has no selected clip and is left out entirely. The flag now keeps the master gain
    // and its insert.
    const auto kept = subsetForSelection (f.project, { f.a }, true);
    EXPECT_EQ (kept.tracks.size(), 1u);
    EXPECT_EQ (kept.masterGainDb, -6.0);
    EXPECT_EQ (kept.masterInserts.size(), 1u);

    // With nothing found there is no render range at all, rather than an empty one.
    const auto none = subsetForSelection (f.project, { newId() }, true);
    EXPECT_TRUE (none.tracks.empty());
    EXPECT_FALSE (none.renderRange.has_value());
}
