// The clip AI rules: the tempo hint, the prompt check, the slider ranges, the request and the
// refusals, and the neutral project that renders a clip alone.
#include "LabEditFixture.h"

#include "lab/ClipAiRules.h"
#include "lab/ClipAiSource.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace marrowick;
using namespace marrowick::lab;
using labtest::LabEditFixture;

TEST (ClipAiRules, TheTempoHint)
{
    // A tempo of 0 means none is known, so nothing is added. Whole tempos lose their decimals
    // while 92.5 keeps its own. "bpm" anywhere in the prompt, in upper or lower case, suppresses
    // the hint, so a tempo the user typed is not contradicted by a second one.
    const struct { const char* prompt; double tempo; const char* hinted; } cases[] = {
        { "darker", 120.0, "darker, 120 BPM" },
        { "darker", 92.5, "darker, 92.5 BPM" },
        { "darker", 0.0, "darker" },
        { "darker at 90 bpm", 120.0, "darker at 90 bpm" },
        { "darker, 90 BPM", 120.0, "darker, 90 BPM" },
        { "Bpm first", 100.0, "Bpm first" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tempoHint (c.prompt, c.tempo), c.hinted) << c.prompt;
}

TEST (ClipAiRules, APromptThatTheHintPushesOverTheLimitCannotRun)
{
    // Exactly at the limit without a tempo. The hint ", 120 BPM" has 9 characters, so with it the
    // count is 1009 and the same prompt fails.
    const auto full = juce::String::repeatedString ("x", 1000);
    const auto hinted = clipAiPromptCheck (full, 120.0);
    EXPECT_FALSE (hinted.valid);
    EXPECT_EQ (hinted.text, "1009 / 1000 characters  |  Reduce prompt by 9 characters. (includes tempo)");
    const auto plain = clipAiPromptCheck (full, 0.0);
    EXPECT_TRUE (plain.valid);
    EXPECT_EQ (plain.text, "1000 / 1000 characters");
    // Spaces alone count as empty, and the hint is not added to an empty prompt: the count stays 0
    // rather than 9, so a hint alone can't pass as a prompt.
    const auto empty = clipAiPromptCheck ("  ", 120.0);
    EXPECT_FALSE (empty.valid);
    EXPECT_EQ (empty.text, "0 / 1000 characters  |  Enter a prompt. (includes tempo)");
    EXPECT_EQ (clipAiPromptCheck ("dark", 120.0).text, "13 / 1000 characters (includes tempo)");

    LabClipAi s;
    s.prompt = full;
    s.tempo = 120.0;
    // The refusal is the same sentence as in the prompt check, without the character count.
    EXPECT_EQ (clipAiRefusal (s, 2.0), "Reduce prompt by 9 characters.");
}

TEST (ClipAiRules, TheSliderRanges)
{
    // Without a tempo the longest continuation is the smaller of 30 s and what the clip leaves of
    // 120 s: 100 s leaves 20 s. At 119.8 s only 0.2 s remain, so the maximum is raised to the
    // minimum of 0.5 and the range never reverses. At 120 BPM a beat lasts 0.5 s and a bar of four
    // lasts 2 s: the 2 s clip is 4 beats long, and 30 s are 15 bars.
    const struct
    {
        double clip, tempo;
        int beatsPerBar;
        double regionMax, step;
        const char* regionSuffix;
        double continueMin, continueMax;
        const char* continueSuffix;
    } cases[] = {
        { 10.0, 0.0, 4, 10.0, 0.01, " s", 0.5, 30.0, " s" },
        { 100.0, 0.0, 4, 100.0, 0.01, " s", 0.5, 20.0, " s" },
        { 119.8, 0.0, 4, 119.8, 0.01, " s", 0.5, 0.5, " s" },
        { 2.0, 120.0, 4, 4.0, 0.25, " beats", 1.0, 15.0, " bars" },
        { 0.001, 0.0, 4, 0.01, 0.01, " s", 0.5, 30.0, " s" },  // at least one step
    };
    for (const auto& c : cases)
    {
        const auto r = clipAiRanges (c.clip, c.tempo, c.beatsPerBar);
        EXPECT_NEAR (r.regionMax, c.regionMax, 1.0e-9) << c.clip;
        EXPECT_DOUBLE_EQ (r.step, c.step) << c.clip;
        EXPECT_EQ (r.regionSuffix, c.regionSuffix) << c.clip;
        EXPECT_NEAR (r.continueMin, c.continueMin, 1.0e-9) << c.clip;
        EXPECT_NEAR (r.continueMax, c.continueMax, 1.0e-9) << c.clip;
        EXPECT_EQ (r.continueSuffix, c.continueSuffix) << c.clip;
    }
    const auto bars = clipAiRanges (2.0, 120.0, 4);
    // The stored value is in seconds and the slider is in bars: 4 s are 2 bars. 100 s would be 50
    // bars and is held at 15. Without a tempo the unit stays seconds, and 0.1 is raised to the
    // minimum.
    EXPECT_DOUBLE_EQ (continueSliderValue (bars, 4.0), 2.0);
    EXPECT_DOUBLE_EQ (continueSliderValue (bars, 100.0), 15.0);
    EXPECT_DOUBLE_EQ (continueSliderValue (clipAiRanges (10.0, 0.0, 4), 0.1), 0.5);

    // An empty or reversed region opens in the middle third.
    LabClipAi s;
    s.regionStart = 2.0;
    s.regionEnd = 1.0;
    // The clip is 9 s long, so a third is 3 s and the region becomes 3 to 6.
    const auto fixed = withUsableRegion (s, 9.0);
    EXPECT_DOUBLE_EQ (fixed.regionStart, 3.0);
    EXPECT_DOUBLE_EQ (fixed.regionEnd, 6.0);
}

TEST (ClipAiRules, TheRequestOfEachMode)
{
    // Several values are out of range or untidy on purpose, to show what the request corrects: the
    // prompt loses its outer spaces, the count of 7 becomes 4 and the amount of 0 becomes 0.01.
    LabClipAi s;
    s.prompt = "  darker ";
    s.tempo = 120.0;
    s.count = 7;
    s.amount = 0.0;
    s.model = "small-music";
    s.regionStart = 0.5;
    s.regionEnd = 1.5;
    s.continueSeconds = 4.0;

    s.mode = "variation";
    auto r = clipAiRequest (s, "/p/ai-sources/kick_r3.wav", 2.0);
    EXPECT_EQ (r.prompt, "darker, 120 BPM");
    EXPECT_DOUBLE_EQ (r.durationSec, 2.0);
    EXPECT_EQ (r.variants, 4);
    EXPECT_EQ (r.options.operation, "variation");
    EXPECT_EQ (r.options.sourcePath, "/p/ai-sources/kick_r3.wav");
    EXPECT_DOUBLE_EQ (r.options.sourceDurationSec, 2.0);
    EXPECT_DOUBLE_EQ (r.options.amount, 0.01);
    EXPECT_EQ (r.options.modelId, "small-music");
    // A variation has no region, so the stored one must not reach the request. Comparing with
    // freshly made options keeps the check valid if the defaults change.
    EXPECT_DOUBLE_EQ (r.options.startSec, GenerationOptions {}.startSec);
    EXPECT_DOUBLE_EQ (r.options.endSec, GenerationOptions {}.endSec);

    s.mode = "inpaint";
    r = clipAiRequest (s, "x.wav", 2.0);
    EXPECT_DOUBLE_EQ (r.options.startSec, 0.5);
    EXPECT_DOUBLE_EQ (r.options.endSec, 1.5);

    s.mode = "continue";
    r = clipAiRequest (s, "x.wav", 118.0);
    // A continuation starts where the clip ends. 118 + 4 would be 122, so the end is held at 120.
    EXPECT_DOUBLE_EQ (r.options.startSec, 118.0);
    EXPECT_DOUBLE_EQ (r.options.endSec, 120.0) << "never past the longest sound";

    // With less than the slider's shortest continuation left there is nothing to send.
    EXPECT_EQ (clipAiRefusal (s, 119.8), "The clip is too long to continue: a continuation needs at least 0.5 s before 120 s.");
    // Exactly 0.5 s is left here and that is still enough; 119.8 leaves 0.2 s and is refused.
    EXPECT_EQ (clipAiRefusal (s, 119.5), "");
    s.mode = "variation";
    // The same length passes as a variation, which adds nothing after the clip's end.
    EXPECT_EQ (clipAiRefusal (s, 119.8), "");

    EXPECT_EQ (clipAiStartedText (s), "Making variations of the clip: results arrive below (REPLACE or + TRACK).");
    s.mode = "inpaint";
    s.replace = true;
    EXPECT_EQ (clipAiStartedText (s), "Regenerating the region of the clip: the first result replaces it.");
    s.mode = "continue";
    EXPECT_EQ (clipAiStartedText (s), "Continuing the clip: the first result replaces it.");
    EXPECT_EQ (clipAiHeading ("Kick", 2.0), "AI ON KICK CLIP - 2.00 S");
}

TEST_F (LabEditFixture, TheClipSourceProjectIsNeutralForTrackAndMaster)
{
    adoptStandardProject();
    auto& p = cycle.project();
    auto& track = p.tracks[0];
    // Every setting that must be neutral later gets a different value first. Left at its default,
    // a field could be forgotten by clipSourceProject without the test noticing.
    track.gainDb = -6.0;
    track.pan = 0.4;
    track.mute = true;
    track.solo = true;
    track.channelEq.on = true;
    track.channelEq.bands[0].gainDb = 6.0;
    InsertSlot slot;
    slot.instanceId = "i1";
    slot.kind = "delay";
    track.inserts.push_back (slot);
    p.masterGainDb = 3.0;
    p.masterInserts.push_back (slot);
    p.masterEq.on = true;
    RenderRange range;
    range.endFrame = 100;
    p.renderRange = range;
    track.clips[1].gainDb = -3.0;
    // The second clip is used, so the result has to be found by its id and not by taking the first
    // one.
    const auto clipId = track.clips[1].clipId;

    const auto only = clipSourceProject (p, clipId);
    ASSERT_EQ (only.tracks.size(), 1u);
    const auto& t = only.tracks[0];
    EXPECT_DOUBLE_EQ (t.gainDb, 0.0);
    EXPECT_DOUBLE_EQ (t.pan, 0.0);
    EXPECT_FALSE (t.mute);
    EXPECT_FALSE (t.solo);
    EXPECT_TRUE (t.inserts.empty());
    // Compared as a whole with a default EQ, so the band gain of 6 dB has to be gone too, not just
    // the switch.
    EXPECT_EQ (t.channelEq, ChannelEq {});
    EXPECT_DOUBLE_EQ (only.masterGainDb, 0.0);
    EXPECT_TRUE (only.masterInserts.empty());
    EXPECT_EQ (only.masterEq, ChannelEq {});
    EXPECT_FALSE (only.renderRange.has_value());
    ASSERT_EQ (t.clips.size(), 1u);
    // The clip moves to frame 0, so a render of this project starts with the clip and not with the
    // silence before it.
    EXPECT_EQ (t.clips[0].timelineStartFrame, 0);
    EXPECT_DOUBLE_EQ (t.clips[0].gainDb, -3.0) << "the clip keeps its own gain";
    // An unknown clip gives a project without tracks, so a caller has to check for that before
    // rendering.
    EXPECT_TRUE (clipSourceProject (p, "gone").tracks.empty());
}

TEST (ClipAiRules, TheClipSourceFileTakesTheNextFreeName)
{
    qvtest::TempDir temp;
    const auto folder = temp.file();
    const auto first = clipSourceTarget (folder, "Kick: top", 3);
    EXPECT_EQ (first.getParentDirectory().getFileName(), "ai-sources");
    EXPECT_TRUE (first.getFileName().endsWith ("_r3.wav")) << first.getFileName();
    ASSERT_TRUE (first.getParentDirectory().createDirectory());
    // The file has to exist on disk for the name to count as taken. The second call has the same
    // arguments and differs only because of it, moving on to the suffix _2.
    ASSERT_TRUE (first.create());
    EXPECT_TRUE (clipSourceTarget (folder, "Kick: top", 3).getFileName().endsWith ("_r3_2.wav"));
}
