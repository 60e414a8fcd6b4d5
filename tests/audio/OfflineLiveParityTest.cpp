#include "RenderFixtures.h"

#include "audio/LabEngine.h"
#include "audio/effects/EffectDsp.h"
#include "model/ProjectQueries.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace rendertest;

namespace
{
// Every effect type the factory can build, so a type registered later is covered without a change here.
std::vector<juce::String> processedEffectTypes()
{
    std::vector<juce::String> kinds;
    for (const auto& type : effectCatalogue())
        if (createEffectDsp (type.id) != nullptr)
            kinds.push_back (type.id);
    return kinds;
}

std::vector<InsertSlot> chainOf (const std::vector<juce::String>& kinds, int firstId)
{
    std::vector<InsertSlot> chain;
    for (const auto& kind : kinds)
        chain.push_back (MixFixture::insert (kind.toRawUTF8(), firstId++));
    return chain;
}

// 1.28 s at 48 kHz: a whole number of every device block below, so the transport stops exactly at
// the end and the tail can carry on from there.
constexpr int64_t projectFrames = 61440;

// Two soloed tracks and a silent one, with fades, a crossfade, pan, gains, channel EQs and every
// effect type on both soloed tracks and the master.
MixFixture mixWithEverything()
{
    auto f = titledFixture();
    f.addAsset (sine (1, projectFrames, 440.0, 0.4f));
    f.addAsset (decoded (2, 1, projectFrames, 48000, [] (int, int64_t i) { return 0.3f * (float) std::sin (0.011 * (double) i) * (float) std::cos (0.0007 * (double) i); }));
    f.addAsset (sine (3, projectFrames, 1200.0, 0.2f));
    const auto kinds = processedEffectTypes();
    auto reversed = kinds;
    std::reverse (reversed.begin(), reversed.end());

    auto& a = f.addTrack();
    a.solo = true;
    a.pan = -0.4;
    a.gainDb = -2.0;
    a.clips.push_back (MixFixture::clip (1, shaOf (1), 0, 30000));
    a.clips.push_back (MixFixture::clip (2, shaOf (1), 26000, projectFrames - 26000, 1000));
    a.clips[0].fadeInFrames = 2000;
    a.clips[1].fadeOutFrames = 5000;
    a.clips[1].fadeCurve = "s-curve";
    a.clips[1].gainDb = 3.0;
    a.inserts = chainOf (kinds, 100);
    a.channelEq.on = true;
    a.channelEq.bands[1].gainDb = 4.0;
    a.channelEq.bands[3].gainDb = -6.0;

    auto& b = f.addTrack();
    b.solo = true;
    b.pan = 0.6;
    b.clips.push_back (MixFixture::clip (3, shaOf (2), 9000, 40000));
    b.clips[0].fadeInFrames = 700;
    b.clips[0].fadeOutFrames = 9000;
    b.clips[0].fadeCurve = "equal-power";
    b.inserts = chainOf (reversed, 200);

    auto& silent = f.addTrack();
    silent.clips.push_back (MixFixture::clip (4, shaOf (3), 0, 20000));
    silent.inserts = chainOf ({ "delay" }, 300);

    f.project.masterGainDb = -1.0;
    f.project.masterEq.on = true;
    f.project.masterEq.bands[0].gainDb = 2.0;
    f.project.masterInserts = chainOf (kinds, 400);
    return f;
}

// The index of the first sample whose bits differ, or -1.
int64_t firstDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    const size_t n = std::min (a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (std::memcmp (&a[i], &b[i], sizeof (float)) != 0)
            return (int64_t) i;
    return a.size() == b.size() ? -1 : (int64_t) n;
}

// The snapshot played by the transport from the start through the device side of the engine, in
// device blocks of `block` frames, then (the transport stops at the end) its tail in the same
// blocks through the same render calls.
Rendered playLive (const std::shared_ptr<MixSnapshot>& snapshot, int block, int64_t frames)
{
    MixClock clock;
    LabEngine::Output output (clock);
    output.prepareToPlay (block, 48000.0);
    clock.setSnapshot (snapshot);
    clock.play();
    Rendered live;
    juce::AudioBuffer<float> buffer (2, block);
    while ((int64_t) live.left.size() < projectFrames)
    {
        output.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, block));
        live.left.insert (live.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
        live.right.insert (live.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + block);
    }
    EXPECT_FALSE (clock.isPlaying());
    while ((int64_t) live.left.size() < frames)
    {
        snapshot->render ((int64_t) live.left.size(), buffer.getWritePointer (0), buffer.getWritePointer (1), block, nullptr);
        live.left.insert (live.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
        live.right.insert (live.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + block);
    }
    live.left.resize ((size_t) frames);
    live.right.resize ((size_t) frames);
    return live;
}
} // namespace

TEST (OfflineLiveParity, OfflineRenderEqualsLivePlaybackSampleForSample)
{
    const auto kinds = processedEffectTypes();
    for (const char* merged : { "osken", "stereo-filter", "distortion", "chorus", "delay" })
        ASSERT_NE (std::find (kinds.begin(), kinds.end(), juce::String (merged)), kinds.end()) << merged;

    qvtest::TempDir temp;
    const auto f = mixWithEverything();
    ASSERT_EQ (projectEndFrame (f.project), projectFrames);
    const auto r = bounce (f, temp / "mix.wav");
    ASSERT_TRUE (r.ok) << r.error;
    ASSERT_GT (r.tailFrames, 0);
    const auto offline = readWav (r.file);
    ASSERT_EQ (offline.frames(), r.frames);
    ASSERT_GT (r.peak, 0.01f);

    for (const int block : { 256, 512, 1024, 64, 128 })
    {
        SCOPED_TRACE (block);
        const auto live = playLive (f.build(), block, r.frames);
        EXPECT_EQ (firstDifference (offline.samples[0], live.left), -1);
        EXPECT_EQ (firstDifference (offline.samples[1], live.right), -1);
    }
}
