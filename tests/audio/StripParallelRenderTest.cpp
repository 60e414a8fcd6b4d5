/*
 * Checks that StripParallelRender gives exactly the samples of the snapshot's own serial render,
 * whatever the thread count and block size. Each side gets a snapshot built from the same fixture,
 * because effects carry state from one block to the next, and both are fed the same blocks in the
 * same order. A second test covers a snapshot that has no graph.
 */
#include "RenderFixtures.h"

#include "audio/StripParallelRender.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace rendertest;

namespace
{
// Five tracks with effects and a master chain, over 40000 frames.
MixFixture fiveTracks()
{
    auto f = titledFixture();
    f.addAsset (sine (1, 50000, 300.0));
    f.addAsset (decoded (2, 1, 50000, 48000, [] (int, int64_t i) { return 0.4f * (float) std::sin (0.003 * (double) i); }));
    const char* kinds[] = { "delay", "distortion", "chorus", "osken", "stereo-filter" };
    for (int t = 0; t < 5; ++t)
    {
        auto& track = f.addTrack();
        track.pan = 0.2 * (t - 2);
        // Each clip starts 3000 frames after the one before and all end at frame 40000: track 4
        // starts at 12000 and lasts 28000.
        track.clips.push_back (MixFixture::clip (t, shaOf (1 + t % 2), 3000 * t, 40000 - 3000 * t));
        track.clips[0].fadeInFrames = 100 * t;
        track.inserts.push_back (MixFixture::insert (kinds[t], t));
        track.channelEq.on = t % 2 == 0;
        track.channelEq.bands[1].gainDb = 3.0;
    }
    f.project.masterInserts.push_back (MixFixture::insert ("distortion", 9));
    f.project.masterGainDb = -2.0;
    return f;
}

bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    // Comparing bytes is stricter than ==, as 0.0 and -0.0 differ here. The sizes are compared
    // first so memcmp stays inside both buffers.
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}
} // namespace

TEST (StripParallelRender, ConcurrentStripsGiveTheSerialSamples)
{
    const auto f = fiveTracks();
    struct Case
    {
        int threads;
        int32_t maxFrames;
        int32_t call;  // frames per render call
        bool mono;
    };
    // A call never asks for more than maxFrames, and eight threads are more than the five tracks.
    const Case cases[] = { { 1, 8192, 8192, false }, { 2, 8192, 8192, false }, { 3, 1000, 777, false },
                           { 8, 8192, 5000, false }, { 4, 4096, 4096, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.threads);
        SCOPED_TRACE (c.call);
        const auto serial = f.build();
        const auto shared = f.build();
        serial->reset();
        shared->reset();
        StripParallelRender parallel (*shared, c.maxFrames, c.threads);
        // The range runs to frame 45099, past the clips' end at 40000, so the effect tails are
        // compared too.
        const int64_t start = 100, frames = 45000;
        Rendered a { std::vector<float> ((size_t) frames), std::vector<float> ((size_t) frames) };
        Rendered b = a;
        for (int64_t p = 0; p < frames; p += c.call)
        {
            const int n = (int) std::min<int64_t> (c.call, frames - p);
            float* bl = b.left.data() + p;
            // In the mono case both channel pointers share one buffer, on both sides alike, and
            // the right vectors keep their zeros.
            float* br = c.mono ? bl : b.right.data() + p;
            float* al = a.left.data() + p;
            float* ar = c.mono ? al : a.right.data() + p;
            serial->render (start + p, al, ar, n, nullptr);
            parallel.render (start + p, bl, br, n);
        }
        EXPECT_TRUE (sameBits (a.left, b.left));
        EXPECT_TRUE (sameBits (a.right, b.right));
    }
}

TEST (StripParallelRender, SnapshotWithoutEffectsRendersAsBefore)
{
    auto f = oneSineClip (10, 3000);
    const auto snapshot = f.build();
    ASSERT_FALSE (snapshot->graph);
    StripParallelRender parallel (*snapshot, 8192, 4);
    Rendered r { std::vector<float> (4000), std::vector<float> (4000) };
    parallel.render (0, r.left.data(), r.right.data(), 4000);
    const auto direct = render (*f.build(), 0, 4000);
    EXPECT_TRUE (sameBits (r.left, direct.left));
    EXPECT_TRUE (sameBits (r.right, direct.right));
}
