/*
 * Renders small projects offline and compares the samples with values worked out by hand or by the
 * frame-by-frame reference code. The first tests cover clips, fades, pan, gain, mute and solo.
 * Others switch on an EQ or add an insert so that the mix is rendered as a graph, and check gain
 * ramps, effect tails and state carried between builds through a NodeCache. The last two compare
 * clip summing and peak scanning with their references bit for bit, over random but repeatable
 * input.
 */
#include "MixFixtures.h"
#include "ReferenceDsp.h"

#include "audio/effects/NodeCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace mixtest;

namespace
{
// One track, one clip of a constant mono asset (0.5), on a simple snapshot.
MixFixture oneClip (std::function<void (Track&, Clip&)> adjust = [] (Track&, Clip&) {})
{
    MixFixture f;
    f.addAsset (decoded (1, 1, 10000, 48000, [] (int, int64_t) { return 0.5f; }));
    auto& t = f.addTrack();
    // The clip covers frames 100 to 299, so it also crosses the block boundary at frame 256.
    auto c = MixFixture::clip (1, shaOf (1), 100, 200);
    // The clip is copied into the track afterwards, so adjust has to run first for its changes to
    // count.
    adjust (t, c);
    t.clips.push_back (c);
    return f;
}

// Zero only if every sample is zero: squaring in double keeps even the smallest float from
// vanishing.
double energy (const std::vector<float>& x)
{
    double e = 0.0;
    for (auto v : x)
        e += (double) v * v;
    return e;
}
} // namespace

TEST (MixRender, SingleClipsWithFadesPanAndGain)
{
    // Pan is scaled so that the centre leaves the level alone, which puts a hard-panned side at
    // 0.5 * 1.414 = 0.707.
    const float root2 = std::sqrt (2.0f);
    struct Case
    {
        const char* what;
        std::function<void (Track&, Clip&)> adjust;
        int frame;
        float left, right;
    };
    // Fades of 4 frames step by quarters. Fading in, frame 100 + k has gain k / 4, so frame 103
    // gives 0.5 * 0.75 = 0.375. Fading out mirrors this and reaches zero on the clip's last frame:
    // frame 296 has gain 3 / 4 and frame 299 has 0.
    const Case cases[] = {
        { "before", [] (Track&, Clip&) {}, 99, 0.0f, 0.0f },
        { "first frame", [] (Track&, Clip&) {}, 100, 0.5f, 0.5f },
        { "last frame", [] (Track&, Clip&) {}, 299, 0.5f, 0.5f },
        { "after", [] (Track&, Clip&) {}, 300, 0.0f, 0.0f },
        { "fade-in 0", [] (Track&, Clip& c) { c.fadeInFrames = 4; }, 100, 0.0f, 0.0f },
        { "fade-in 1", [] (Track&, Clip& c) { c.fadeInFrames = 4; }, 101, 0.125f, 0.125f },
        { "fade-in 3", [] (Track&, Clip& c) { c.fadeInFrames = 4; }, 103, 0.375f, 0.375f },
        { "fade-in done", [] (Track&, Clip& c) { c.fadeInFrames = 4; }, 104, 0.5f, 0.5f },
        { "fade-out last", [] (Track&, Clip& c) { c.fadeOutFrames = 4; }, 299, 0.0f, 0.0f },
        { "fade-out first", [] (Track&, Clip& c) { c.fadeOutFrames = 4; }, 296, 0.375f, 0.375f },
        { "s-curve fade-in", [] (Track&, Clip& c) { c.fadeInFrames = 4; c.fadeCurve = "s-curve"; }, 102, 0.25f, 0.25f },
        { "equal-power fade-in", [] (Track&, Clip& c) { c.fadeInFrames = 4; c.fadeCurve = "equal-power"; }, 102,
          0.5f * std::sin (0.25f * juce::MathConstants<float>::pi), 0.5f * std::sin (0.25f * juce::MathConstants<float>::pi) },
        { "clip gain", [] (Track&, Clip& c) { c.gainDb = -6.0; }, 150, 0.5f * 0.5011872f, 0.5f * 0.5011872f },
        { "clip gain -120", [] (Track&, Clip& c) { c.gainDb = -120.0; }, 150, 0.0f, 0.0f },
        { "track gain +6", [] (Track& t, Clip&) { t.gainDb = 6.0; }, 150, 0.5f * 1.9952623f, 0.5f * 1.9952623f },
        { "track gain -120", [] (Track& t, Clip&) { t.gainDb = -120.0; }, 150, 0.0f, 0.0f },
        { "hard left", [] (Track& t, Clip&) { t.pan = -1.0; }, 150, 0.5f * root2, 0.0f },
        { "hard right", [] (Track& t, Clip&) { t.pan = 1.0; }, 150, 0.0f, 0.5f * root2 },
        { "muted", [] (Track& t, Clip&) { t.mute = true; }, 150, 0.0f, 0.0f },
        { "soloed", [] (Track& t, Clip&) { t.solo = true; }, 150, 0.5f, 0.5f },
    };
    for (const auto& c : cases)
    {
        auto f = oneClip (c.adjust);
        auto out = render (*f.build(), 0, 400);
        EXPECT_NEAR (out.left[(size_t) c.frame], c.left, 1e-6f) << c.what;
        EXPECT_NEAR (out.right[(size_t) c.frame], c.right, 1e-6f) << c.what;
    }
}

TEST (MixRender, MasterGainAndSoloOverMute)
{
    auto f = oneClip();
    auto& other = f.addTrack();
    other.clips.push_back (MixFixture::clip (2, shaOf (1), 100, 200));
    f.project.masterGainDb = -120.0;
    // Exactly zero, not merely quiet: -120 dB counts as silence, whereas the plain conversion
    // would give a factor of 0.000001 and leave some energy.
    EXPECT_EQ (energy (render (*f.build(), 0, 400).left), 0.0);

    f.project.masterGainDb = 0.0;
    EXPECT_NEAR (render (*f.build(), 0, 400).left[150], 1.0f, 1e-6f);  // both tracks
    f.project.tracks[1].solo = true;
    // Both tracks play the same 0.5, so the sum tells how many are heard: 1.0 for two, 0.5 for
    // one.
    EXPECT_NEAR (render (*f.build(), 0, 400).left[150], 0.5f, 1e-6f);
    f.project.tracks[1].mute = true;
    EXPECT_EQ (render (*f.build(), 0, 400).left[150], 0.0f);  // the soloed track is muted, the other unsoloed
}

TEST (MixRender, CrossfadesMirrorEachOtherForEveryCurve)
{
    for (const char* curve : { "linear", "equal-power", "s-curve" })
    {
        MixFixture f;
        // A plays only on the left, B only on the right, so each fade can be read on its own.
        f.addAsset (decoded (1, 2, 5000, 48000, [] (int ch, int64_t) { return ch == 0 ? 1.0f : 0.0f; }));
        f.addAsset (decoded (2, 2, 5000, 48000, [] (int ch, int64_t) { return ch == 1 ? 1.0f : 0.0f; }));
        auto& t = f.addTrack();
        auto a = MixFixture::clip (1, shaOf (1), 0, 1000);
        auto b = MixFixture::clip (2, shaOf (2), 900, 1100);
        // The overlap, frames 900 to 999, is exactly as long as both fades, which makes them one
        // crossfade. Its fades are sampled at half frames: at overlap frame k the incoming linear
        // gain is (k + 0.5) / 100 and the outgoing one is 1 minus that. A fade without a partner
        // starts at 0 instead.
        a.fadeOutFrames = b.fadeInFrames = 100;
        a.fadeCurve = b.fadeCurve = curve;
        t.clips = { a, b };
        auto out = render (*f.build(), 0, 2000);
        for (int k = 0; k < 100; ++k)
        {
            const float out1 = out.left[(size_t) (900 + k)];
            const float in1 = out.right[(size_t) (900 + k)];
            // Equal-power fades keep the sum of the squares at one; the other two curves keep the
            // sum of the gains at one.
            if (juce::String (curve) == "equal-power")
                EXPECT_NEAR (out1 * out1 + in1 * in1, 1.0f, 1e-5f) << curve << " " << k;
            else
                EXPECT_NEAR (out1 + in1, 1.0f, 1e-6f) << curve << " " << k;
        }
        // Centred: the first overlap frame is already above zero.
        EXPECT_NEAR (out.right[900], fadeGain (juce::String (curve) == "linear" ? 0 : juce::String (curve) == "s-curve" ? 2 : 1, 0.005), 1e-7f);
        // Frames 899 and 1000 lie just outside the overlap, where each clip has to be at full
        // level with no rounding left from its fade.
        EXPECT_EQ (out.left[899], 1.0f);
        EXPECT_EQ (out.right[1000], 1.0f);
    }
}

TEST (MixRender, SourcePositionsAndAssetEnd)
{
    MixFixture f;
    f.addAsset (decoded (1, 1, 120, 48000, [] (int, int64_t i) { return (float) i / 1000.0f; }));
    auto& t = f.addTrack();
    // The clip asks for source frames 10 to 209 of an asset that has only 120. Its last frame,
    // 119, falls on timeline frame 209, which is index 59 of a render that starts at 150.
    auto c = MixFixture::clip (1, shaOf (1), 100, 200, 10);
    t.clips.push_back (c);
    auto s = f.build();
    auto out = render (*s, 150, 200);
    EXPECT_FLOAT_EQ (out.left[0], 60.0f / 1000.0f);  // source 10 + (150 - 100)
    EXPECT_FLOAT_EQ (out.left[59], 119.0f / 1000.0f);
    EXPECT_EQ (out.left[60], 0.0f);                  // past the asset's last frame
}

TEST (MixRender, MonoOutputSumsBothChannels)
{
    for (bool graph : { false, true })
    {
        MixFixture f;
        f.addAsset (decoded (1, 2, 1000, 48000, [] (int, int64_t) { return 0.5f; }));
        auto& t = f.addTrack();
        t.clips.push_back (MixFixture::clip (1, shaOf (1), 0, 1000));
        // The EQ is on with its bands left as they are, so it changes the render path but not the
        // expected level.
        t.channelEq.on = graph;
        auto s = f.build();
        std::vector<float> mono (600, -1.0f);
        // Left and right point to the same buffer, so both channels have to be added into it: 0.5
        // + 0.5 = 1. Writing one after the other would leave 0.5, and adding to the old content
        // would let the -1 through.
        s->render (0, mono.data(), mono.data(), 600, nullptr);
        EXPECT_NEAR (mono[300], 1.0f, 1e-6f) << graph;
    }
}

TEST (MixRender, GainChangesRampOverOneBlockAndResetJumps)
{
    MixFixture f;
    f.addAsset (decoded (1, 2, 10000, 48000, [] (int, int64_t) { return 1.0f; }));
    auto& t = f.addTrack();
    t.clips.push_back (MixFixture::clip (1, shaOf (1), 0, 10000));
    auto dry = MixFixture::insert ("osken", 1);  // mix 0 under a 0 dB ceiling: passes through, makes a graph
    dry.parameters[8] = 0.0f;
    dry.parameters[21] = 0.0f;
    t.inserts.push_back (dry);
    NodeCache cache (true);
    auto first = f.build (&cache);
    // Leaves the strip's state at gain 1, the value the next snapshot's ramp starts from.
    render (*first, 0, 256);

    f.project.tracks[0].gainDb = -120.0;
    auto second = f.build (&cache);
    // The ramp depends on both snapshots sharing one strip state through the cache; without that
    // the samples below would mean nothing.
    ASSERT_EQ (second->strips[0].state, first->strips[0].state);
    auto out = render (*second, 256, 1000);  // one call, rendered in blocks of 256, 256, 256 and 232
    // Sample k of the ramp has gain 1 - (k + 1) / 256: 255 / 256 at 0, one half at 127 and the
    // target itself at 255. The later blocks stay there.
    EXPECT_NEAR (out.left[0], 255.0f / 256.0f, 1e-6f);
    EXPECT_NEAR (out.left[127], 0.5f, 1e-6f);
    EXPECT_EQ (out.left[255], 0.0f);
    EXPECT_EQ (out.left[999], 0.0f);

    f.project.tracks[0].gainDb = 0.0;
    auto third = f.build (&cache);
    // Without the reset the shared state would still hold gain 0, and the first sample would be
    // only 1 / 256 of the way up.
    third->reset();
    EXPECT_EQ (render (*third, 2000, 10).left[0], 1.0f);  // applied at once after a reset
}

TEST (MixRender, StripEffectsRunOnSilentTracksAndBetweenClips)
{
    MixFixture f;
    f.addAsset (decoded (1, 1, 1000, 48000, [] (int, int64_t) { return 0.25f; }));
    auto& t = f.addTrack();
    t.clips.push_back (MixFixture::clip (1, shaOf (1), 0, 100));
    auto filter = MixFixture::insert ("stereo-filter", 1);
    filter.parameters[1] = 100.0f;  // a low cutoff rings on after the clip
    t.inserts.push_back (filter);
    auto s = f.build();
    // The clip ends at frame 100, so the second block, from 256 on, has no clip in it at all.
    // Sound at frame 300 shows that the insert is run there too.
    auto out = render (*s, 0, 512);
    EXPECT_NE (out.left[300], 0.0f);  // the filter's memory decays after the clip has ended

    // A muted track is silent at the output, but its chain still runs.
    f.project.tracks[0].mute = true;
    auto muted = f.build();
    EXPECT_EQ (energy (render (*muted, 0, 512).left), 0.0);
    // The insert saw the clip at its full 0.25, so the mute acts after the inserts. Reading the
    // peak makes sense only once the render above has fed the chain.
    EXPECT_FLOAT_EQ (muted->strips[0].inserts[0]->takePeakIn(), 0.25f);
}

TEST (MixRender, ARebuildCarriesEffectStateOn)
{
    MixFixture f;
    f.addAsset (decoded (1, 2, 4000, 48000, [] (int c, int64_t i) { return (c == 0 ? 0.5f : -0.3f) * std::sin ((float) i * 0.05f); }));
    auto& t = f.addTrack();
    t.clips.push_back (MixFixture::clip (1, shaOf (1), 0, 600));
    auto filter = MixFixture::insert ("stereo-filter", 1);
    filter.parameters[1] = 150.0f;
    t.inserts.push_back (filter);
    t.channelEq.on = true;
    t.channelEq.bands[0].gainDb = 6.0;
    f.project.masterEq.on = true;
    f.project.masterEq.bands[3].gainDb = -4.0;

    // Separate caches keep the unbroken render and the split one from sharing filter memory.
    NodeCache whole (true), rebuilt (true);
    const auto reference = render (*f.build (&whole), 0, 1024);
    // Each snapshot here is a temporary, released at the end of its statement, so the filter
    // memory reaches the second build through the cache. The split at 512 falls on a block
    // boundary, and both renders therefore work in the same blocks, which allows an exact
    // comparison.
    const auto head = render (*f.build (&rebuilt), 0, 512);
    const auto tail = render (*f.build (&rebuilt), 512, 512);  // same nodes, same values: no break
    EXPECT_TRUE (std::equal (head.left.begin(), head.left.end(), reference.left.begin()));
    EXPECT_TRUE (std::equal (tail.left.begin(), tail.left.end(), reference.left.begin() + 512));
    EXPECT_TRUE (std::equal (tail.right.begin(), tail.right.end(), reference.right.begin() + 512));
    EXPECT_NE (tail.left[200], 0.0f);  // the filters ring on after the clip
}

TEST (MixRender, MetersHoldPeaksUntilReadAndSkipHighStrips)
{
    MixFixture f;
    f.addAsset (decoded (1, 2, 1000, 48000, [] (int ch, int64_t) { return ch == 0 ? 0.5f : -0.25f; }));
    // Strips 0 to 257, two more than the last one whose meter is read below, 255.
    for (int i = 0; i < 258; ++i)
        f.addTrack().clips.push_back (MixFixture::clip (i, shaOf (1), 0, 1000));
    f.project.masterGainDb = -120.0;
    for (bool graph : { false, true })
    {
        // One EQ on the first track is enough to take the whole mix through the graph, so the
        // meters are checked on both paths.
        f.project.tracks[0].channelEq.on = graph;
        // Fresh meters for each pass, or peaks held from the first could satisfy the second.
        MixMeters meters {};
        auto s = f.build();
        render (*s, 0, 300, &meters);
        // Each strip has a left and a right entry, at 2 * strip and 2 * strip + 1. Peaks are
        // absolute, so -0.25 reads as 0.25, and they are measured before the master gain, which is
        // silent here. The second read of entry 0 gives zero because taking a peak clears it.
        EXPECT_FLOAT_EQ (takePeak (meters[0]), 0.5f);
        EXPECT_FLOAT_EQ (takePeak (meters[1]), 0.25f);
        EXPECT_EQ (takePeak (meters[0]), 0.0f);
        EXPECT_FLOAT_EQ (meters[2 * 255].load(), 0.5f);
        EXPECT_EQ (meters[masterMeterIndex].load(), 0.0f);  // the master is silent and strip 256 is not metered into it
    }
}

TEST (MixRender, EffectTailsFlushToZeroBelowTheNormalRangeAndTheCallersModeIsKept)
{
    MixFixture f;
    f.addAsset (decoded (1, 2, 4000, 48000, [] (int c, int64_t i) { return (c == 0 ? 0.8f : -0.6f) * std::sin ((float) i * 0.03f); }));
    auto& t = f.addTrack();
    t.pan = 0.4;
    t.clips.push_back (MixFixture::clip (1, shaOf (1), 0, 2000));  // ends abruptly: the filters ring on
    auto filter = MixFixture::insert ("stereo-filter", 1);
    filter.parameters[1] = 300.0f;
    t.inserts.push_back (filter);
    t.channelEq.on = true;
    t.channelEq.bands[1].gainDb = 5.0;

    // Leaves 46000 frames after the clip for the filters to die away.
    const auto out = render (*f.build(), 0, 48000);
    size_t subnormal = 0, tiny = 0;
    for (const auto* channel : { &out.left, &out.right })
        for (float v : *channel)
        {
            subnormal += std::fpclassify (v) == FP_SUBNORMAL ? 1 : 0;
            tiny += v != 0.0f && std::abs (v) < 1e-30f ? 1 : 0;
        }
    // Without this check the next one could pass for the wrong reason, with tails that never came
    // near the subnormal range.
    EXPECT_GT (tiny, 0u);  // the tails do reach down to where flushing matters
    EXPECT_EQ (subnormal, 0u);
    EXPECT_EQ (out.left.back(), 0.0f);
    EXPECT_EQ (out.right.back(), 0.0f);

    // The flush holds for the render only.
    volatile float smallest = std::numeric_limits<float>::min();
    EXPECT_EQ (std::fpclassify (smallest * 0.5f), FP_SUBNORMAL);
}

TEST (MixRender, ClipsSumToTheSamplesOfTheFrameByFrameFormBitForBit)
{
    // Clips with every kind of fade, gains, pans, and source ranges that start before or end after
    // the decoded audio, rendered in calls of random length.
    for (int seed = 1; seed <= 6; ++seed)
    {
        // A fixed seed repeats the same clips and call lengths, so the seed in a failure message
        // is enough to reproduce it.
        juce::Random r (seed);
        // Filled by hand instead of through a project, which allows combinations of fades, offsets
        // and gains to be set directly on the clips.
        MixSnapshot s;
        s.sampleRate = 48000;
        s.lengthFrames = 12000;
        const auto stereo = decoded (1, 2, 5000, 48000, [] (int c, int64_t i) { return std::sin ((float) i * (0.01f + 0.02f * (float) c)); });
        const auto mono = decoded (2, 1, 3000, 48000, [] (int, int64_t i) { return 0.5f - (float) (i % 7) * 0.1f; });
        for (int c = 0; c < 8; ++c)
        {
            MixClip v;
            v.asset = r.nextBool() ? stereo : mono;
            v.startFrame = r.nextInt (8000);
            // Start is at most 7999 and length at most 4000, so each clip ends within the 12000
            // frames.
            v.lengthFrames = 1 + r.nextInt (4000);
            // Ranges from -500 to 4999: it can begin before the audio, and with the 3000-frame
            // mono asset even after its end.
            v.sourceOffset = r.nextInt (5500) - 500;
            // A third of the fades are forced to 0. The others may be up to 199 frames longer than
            // the clip, and the two fades of a clip may overlap.
            v.fadeInFrames = r.nextInt (3) == 0 ? 0 : r.nextInt ((int) v.lengthFrames + 200);
            v.fadeOutFrames = r.nextInt (3) == 0 ? 0 : r.nextInt ((int) v.lengthFrames + 200);
            v.gain = r.nextBool() ? 1.0f : 2.0f * r.nextFloat();
            v.gainLeft = r.nextFloat();
            v.gainRight = r.nextFloat();
            v.curve = r.nextInt (3);
            v.fadeInCentred = r.nextBool();
            v.fadeOutCentred = r.nextBool();
            s.clips.push_back (v);
        }

        for (int64_t start = 0; start < s.lengthFrames;)
        {
            const int frames = 1 + r.nextInt (700);
            const auto out = render (s, start, frames);
            // The reference is cut into the same blocks as the render, counted from the start of
            // each call: 700 frames become 256, 256 and 188.
            for (int done = 0; done < frames; done += MixSnapshot::blockFrames)
            {
                const int n = std::min (MixSnapshot::blockFrames, frames - done);
                std::vector<float> left ((size_t) n, 0.0f), right ((size_t) n, 0.0f);
                // The clips are added in list order, because float addition in another order can
                // differ in the last bit.
                for (const auto& v : s.clips)
                    reference::readVoice (v, start + done, n, left.data(), right.data());
                for (int k = 0; k < n; ++k)
                {
                    // Adding to 0.0f turns a -0 into +0. The comparison below is by bytes and
                    // would otherwise report the two zeros as different.
                    const float l = 0.0f + left[(size_t) k], rr = 0.0f + right[(size_t) k];  // added into the cleared output
                    ASSERT_EQ (std::memcmp (&l, &out.left[(size_t) (done + k)], sizeof l), 0) << "seed " << seed << ", frame " << start + done + k;
                    ASSERT_EQ (std::memcmp (&rr, &out.right[(size_t) (done + k)], sizeof rr), 0) << "seed " << seed << ", frame " << start + done + k;
                }
            }
            start += frames;
        }
    }
}

TEST (MixRender, PeakScansGiveTheSampleBySampleMaximum)
{
    // Any length and alignment, with NaNs (passed over), infinities, -0 and subnormals among them.
    juce::Random r (7);
    std::vector<float> x (400);
    for (int round = 0; round < 2000; ++round)
    {
        for (auto& v : x)
        {
            // Each special value turns up about once in 60 samples; the rest lie between -2 and 2.
            const int kind = r.nextInt (60);
            v = kind == 0 ? std::nanf ("") : kind == 1 ? -INFINITY : kind == 2 ? -0.0f : kind == 3 ? 1e-42f : (r.nextFloat() - 0.5f) * 4.0f;
        }
        // Offsets 0 to 3 shift the start by single floats, and a length of 0 covers the empty
        // scan. The furthest end, 3 + 299, stays inside the 400 values.
        const int offset = r.nextInt (4), n = r.nextInt (300);
        const float fast = peakOf (x.data() + offset, n), slow = reference::peakOf (x.data() + offset, n);
        // Compared by bytes, since == would treat -0 and 0 as equal and a NaN as different from
        // itself.
        ASSERT_EQ (std::memcmp (&fast, &slow, sizeof fast), 0) << round << ": " << fast << " instead of " << slow;
    }
}
