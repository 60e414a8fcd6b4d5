/*
 * Checks how a change of tempo moves the parts of a project that are tied to it. Clips that follow
 * the tempo and the loop scale in frames by the old tempo over the new, while other clips stay
 * put. A refused change must leave the project as it was, which the tests check by comparing its
 * whole text before and after. Each test builds its own Timed project, and the table tests build
 * one for each case, so no change carries over.
 */
#include "EditFixtures.h"

#include "model/PitchTimeEdits.h"
#include "model/ProjectQueries.h"
#include "model/ProjectValidation.h"
#include "model/TempoEdits.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace marrowick::lab;
using namespace marrowick::lab::fixtures;

namespace
{
// A 48 kHz project at 120 BPM: clip F (one second of a 120 BPM sound, following the tempo) at
// frame 96000 on "Drums", and clip N (not following) at 0 on the same track; loop [96000, 192000).
struct Timed
{
    Project project = makeProject (48000, 1);
    juce::String following, fixed;

    // One beat is 48000 * 60 / 120 = 24000 frames, so the following clip starts at beat 4 and
    // lasts two beats, and the loop runs from beat 4 to beat 8.
    Timed()
    {
        project.tracks[0].name = "Drums";
        project.tempoBpm = 120.0;
        project.renderRange = RenderRange { 96000, 192000 };
        addAsset (project, 'a', 48000, 1000000);
        fixed = placeClip (project, 0, 'a', 0, 0, 30000);
        following = placeClip (project, 0, 'a', 96000, 0, 48000);
        juce::String error;
        // The sound and the project share the tempo of 120, so the clip starts out at 100 % and
        // keeps its 48000 frames.
        EXPECT_TRUE (qvtest::succeeded (setFollowTempo (project, following, 120.0, true), error)) << error;
    }

    // The id must be that of a clip in the project, as the result is dereferenced directly.
    const Clip& clip (const juce::String& id) const { return *findClip (project, id); }
};
} // namespace

// The factor is 120 / tempo. At 100 BPM it is 1.2, which takes the start from 96000 to 115200, the
// length from 48000 to 57600 and the loop end from 192000 to 230400.
TEST (TempoEdits, TempoChangesRetimeFollowingClipsAndTheLoop)
{
    struct Case
    {
        double tempo;
        int64_t start, length, loopStart, loopEnd;
    } cases[] = {
        { 240.0, 48000, 24000, 48000, 96000 },   // doubling halves positions and lengths
        { 60.0, 192000, 96000, 192000, 384000 },
        { 120.0004, 96000, 48000, 96000, 192000 },  // stored as 120: nothing moves
        { 100.0, 115200, 57600, 115200, 230400 },
    };
    for (const auto& c : cases)
    {
        Timed f;
        juce::String error;
        ASSERT_TRUE (qvtest::succeeded (setTempoAndTimeSignature (f.project, c.tempo, 4, 4), error)) << c.tempo << ": " << error;
        EXPECT_EQ (f.clip (f.following).timelineStartFrame, c.start) << c.tempo;
        EXPECT_EQ (f.clip (f.following).timelineDurationFrames, c.length) << c.tempo;
        EXPECT_EQ (*f.project.renderRange, (RenderRange { c.loopStart, c.loopEnd })) << c.tempo;
        // A start at 0 would stay at 0 even if it were scaled, so the length checked next is what
        // shows that this clip was left alone.
        EXPECT_EQ (f.clip (f.fixed).timelineStartFrame, 0) << c.tempo;
        EXPECT_EQ (f.clip (f.fixed).timelineDurationFrames, 30000) << c.tempo;
        EXPECT_TRUE (f.project.hasTimeSignature);
        expectValid (f.project);
    }
}

TEST (TempoEdits, TempoIsStoredToAThousandth)
{
    Timed f;
    juce::String error;
    // This tempo and the 97.1234 of the later call both come to 97.123, so that call finds the
    // tempo unchanged and only sets the metre.
    ASSERT_TRUE (qvtest::succeeded (setTempoAndTimeSignature (f.project, 97.12345, 3, 4), error)) << error;
    EXPECT_EQ (*f.project.tempoBpm, 97.123);
    EXPECT_EQ (f.project.numerator, 3);
    // A copy and not a reference, so the comparison below is with the position before the second
    // call.
    const auto moved = f.clip (f.following);

    // Only the metre changes: nothing moves.
    ASSERT_TRUE (qvtest::succeeded (setTempoAndTimeSignature (f.project, 97.1234, 7, 8), error)) << error;
    EXPECT_EQ (f.project.numerator, 7);
    EXPECT_EQ (f.project.denominator, 8);
    EXPECT_EQ (f.clip (f.following).timelineStartFrame, moved.timelineStartFrame);
}

TEST (TempoEdits, ClearingAndFirstSettingTheTempo)
{
    Timed f;
    juce::String error;
    // With no new tempo there is no ratio to scale by, so clearing it leaves clips and loop at
    // their frames.
    ASSERT_TRUE (qvtest::succeeded (setTempoAndTimeSignature (f.project, std::nullopt, 4, 4), error)) << error;
    EXPECT_FALSE (f.project.tempoBpm.has_value());
    EXPECT_EQ (f.clip (f.following).timelineStartFrame, 96000);
    EXPECT_EQ (*f.project.renderRange, (RenderRange { 96000, 192000 }));

    // No old grid: the following clip stays where it starts and is only re-stretched.
    ASSERT_TRUE (qvtest::succeeded (setTempoAndTimeSignature (f.project, 60.0, 4, 4), error)) << error;
    EXPECT_EQ (f.clip (f.following).timelineStartFrame, 96000);
    // The length needs no earlier project tempo, as it comes from the sound's own: 48000 * 120 /
    // 60 = 96000. That is a stretch of 200 %, the upper limit, which is still allowed.
    EXPECT_EQ (f.clip (f.following).timelineDurationFrames, 96000);
    EXPECT_EQ (*f.project.renderRange, (RenderRange { 96000, 192000 }));
    expectValid (f.project);
}

// The cases go from the tempo limits through the metre to the stretch range. NaN compares false
// with both limits, so testing for below 10 or above 400 alone would let it pass. The case without
// a tempo shows that the metre is checked even when the tempo is being cleared. 10 BPM is within
// the limits and is refused for the stretch alone: 120 / 10 gives 1200 %.
TEST (TempoEdits, TempoRefusalsChangeNothing)
{
    struct Case
    {
        std::optional<double> tempo;
        int numerator, denominator;
        const char* sentence;
    } cases[] = {
        { 9.99, 4, 4, "Tempo must be between 10 and 400 BPM." },
        { 400.01, 4, 4, "Tempo must be between 10 and 400 BPM." },
        { std::nan (""), 4, 4, "Tempo must be between 10 and 400 BPM." },
        { std::numeric_limits<double>::infinity(), 4, 4, "Tempo must be between 10 and 400 BPM." },
        { 120.0, 0, 4, "Time signature must be 1-32 over 1, 2, 4, 8, 16 or 32." },
        { 120.0, 33, 4, "Time signature must be 1-32 over 1, 2, 4, 8, 16 or 32." },
        { 120.0, 4, 0, "Time signature must be 1-32 over 1, 2, 4, 8, 16 or 32." },
        { 120.0, 4, 3, "Time signature must be 1-32 over 1, 2, 4, 8, 16 or 32." },
        { 120.0, 4, 64, "Time signature must be 1-32 over 1, 2, 4, 8, 16 or 32." },
        { std::nullopt, 4, 12, "Time signature must be 1-32 over 1, 2, 4, 8, 16 or 32." },
        // The following clip is stretched to 100 %; a quarter of the tempo would need 400 %.
        { 30.0, 4, 4, "\"Drums\" follows the tempo and would need 400 % (the stretch range is 50-200 %). "
                      "Turn its Follow tempo off or pick a closer tempo." },
        { 10.0, 4, 4, "\"Drums\" follows the tempo and would need 1200 % (the stretch range is 50-200 %). "
                      "Turn its Follow tempo off or pick a closer tempo." },
    };
    for (const auto& c : cases)
    {
        Timed f;
        // The project as text, so a change to any written field counts and not just one to clips
        // or tempo.
        const auto before = projectText (f.project);
        juce::String error;
        EXPECT_FALSE (qvtest::succeeded (setTempoAndTimeSignature (f.project, c.tempo, c.numerator, c.denominator), error)) << c.sentence;
        EXPECT_EQ (error, c.sentence);
        EXPECT_EQ (projectText (f.project), before);
    }

    // Stretched to 50 % by one doubling, it cannot follow a second.
    Timed f;
    juce::String error;
    // Needs 120 / 240 = 50 %, the lower limit, which is accepted.
    ASSERT_TRUE (qvtest::succeeded (setTempoAndTimeSignature (f.project, 240.0, 4, 4), error)) << error;
    const auto before = projectText (f.project);
    // 400 BPM is itself a valid tempo; the stretch of 120 / 400 = 30 % is what gets it refused.
    EXPECT_FALSE (qvtest::succeeded (setTempoAndTimeSignature (f.project, 400.0, 4, 4), error));
    EXPECT_EQ (error, "\"Drums\" follows the tempo and would need 30 % (the stretch range is 50-200 %). "
                      "Turn its Follow tempo off or pick a closer tempo.");
    EXPECT_EQ (projectText (f.project), before);
}

TEST (TempoEdits, FollowingClipsMayNotRunIntoOthers)
{
    Timed f;
    juce::String error;
    // A clip that does not follow starts right where the following clip ends.
    placeClip (f.project, 0, 'a', 144000, 0, 1000);
    const auto before = projectText (f.project);
    // At 100 BPM the following clip would cover 115200 to 172800, over the neighbour that stays at
    // 144000.
    EXPECT_FALSE (qvtest::succeeded (setTempoAndTimeSignature (f.project, 100.0, 4, 4), error));
    EXPECT_EQ (error, "Following the tempo would make clips overlap on a track. Move them apart or turn Follow tempo off first.");
    EXPECT_EQ (projectText (f.project), before);

    // A faster tempo moves it away from the neighbour: fine.
    EXPECT_TRUE (qvtest::succeeded (setTempoAndTimeSignature (f.project, 150.0, 4, 4), error)) << error;
    // At 150 BPM the factor is 0.8, so the clip covers 76800 to 115200, clear of the neighbour and
    // of the fixed clip, which ends at 30000.
    expectValid (f.project);
}

TEST (TempoEdits, LoopRange)
{
    Timed f;
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (setLoopRange (f.project, RenderRange { 0, 16 }), error)) << error;
    EXPECT_EQ (*f.project.renderRange, (RenderRange { 0, 16 }));

    // A tempo change that would squeeze it under 16 frames keeps the old frames.
    ASSERT_TRUE (qvtest::succeeded (setTempoAndTimeSignature (f.project, 240.0, 4, 4), error)) << error;
    // Halving would leave 8 frames. The tempo change itself still goes through; only the loop is
    // left out of it.
    EXPECT_EQ (*f.project.renderRange, (RenderRange { 0, 16 }));

    const char* sentence = "A loop range must start at or after zero and be longer than 16 frames.";
    // One frame too short, a start below zero, and an end before the start.
    const RenderRange refused[] = { { 0, 15 }, { -1, 100 }, { 100, 50 } };
    for (const auto& range : refused)
    {
        const auto before = projectText (f.project);
        EXPECT_FALSE (qvtest::succeeded (setLoopRange (f.project, range), error));
        EXPECT_EQ (error, sentence);
        EXPECT_EQ (projectText (f.project), before);
    }

    EXPECT_FALSE (loopEnabled (f.project));
    setLoopEnabled (f.project, true);
    EXPECT_TRUE (loopEnabled (f.project));
    // A second handle to the value the project holds; a change made in place through the copy
    // below would show up in it.
    const auto shared = f.project.uiState.keptKeys;
    auto copy = f.project;
    setLoopEnabled (copy, false);
    EXPECT_TRUE ((bool) shared["loopEnabled"]);  // the other copy's value is untouched
    EXPECT_TRUE (loopEnabled (f.project));

    // Looping was still on just above, so dropping the range is enough for it to count as off.
    ASSERT_TRUE (qvtest::succeeded (setLoopRange (f.project, std::nullopt), error));
    EXPECT_FALSE (f.project.renderRange.has_value());
    EXPECT_FALSE (loopEnabled (f.project));
}
