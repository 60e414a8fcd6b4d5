/*
 * Plays projects through LabEngine on a JACK device, records what comes out and compares it with
 * the offline render of the same project, sample for sample. The fixture opens the device and
 * recorder before the engine and takes them down in the opposite order. Tests drive the transport
 * from the test thread and wait on callback or frame counts instead of fixed delays, since the
 * engine's position moves on the device thread. The last two tests look at subnormal samples and
 * at the thread on which snapshots are freed.
 */
#include "../MixFixtures.h"

#include "audio/LabEngine.h"
#include "support/JackDevice.h"
#include "support/JackTake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace mixtest;
using namespace std::chrono_literals;

namespace
{
// A stereo ramp that never passes through zero, so the recording can be aligned on its first
// non-silent frame.
MixFixture rampProject (int64_t length)
{
    MixFixture f;
    // The left channel climbs from 0.25 by 0.00001 a frame and the right is -0.5 times that. No
    // two frames are equal, so a skipped, repeated or shifted frame shows up as mismatches.
    f.addAsset (decoded (1, 2, length, 48000, [] (int c, int64_t i) { return (0.25f + (float) i * 1e-5f) * (c == 0 ? 1.0f : -0.5f); }));
    f.addTrack().clips.push_back (MixFixture::clip (1, shaOf (1), 0, length));
    return f;
}

struct JackEngine : ::testing::Test
{
    qvtest::JackServer jack;
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::AudioDeviceManager manager;
    std::unique_ptr<LabEngine> engine;
    std::unique_ptr<qvtest::JackRecorder> recorder;

    void SetUp() override
    {
        recorder = qvtest::listenToJackOutput (manager, jack);
        // A fatal failure here keeps the test body from running, but TearDown still runs, so it
        // has to cope with an engine that was never made.
        ASSERT_NE (recorder, nullptr);
        engine = std::make_unique<LabEngine> (manager);
    }

    void TearDown() override
    {
        // The engine goes first, while the manager it was built on still has its device open.
        engine.reset();
        manager.closeAudioDevice();
        recorder.reset();
    }

    int64_t callbacks() const { return engine->callbackStats().callbacks; }

    // Waits until the device has called back `count` more times.
    bool waitForCallbacks (int64_t count) const
    {
        const auto target = callbacks() + count;
        return qvtest::waitUntil ([&] { return callbacks() >= target; }, 10s);
    }

    // Stops and waits out a callback that may have been playing as the stop came.
    void stopAndSettle()
    {
        engine->stop();
        // The first callback counted may have begun before the stop; the second began after it, so
        // from then on the position should stand still.
        ASSERT_TRUE (waitForCallbacks (2));
    }
};

// Demands exact equality, with no tolerance. Mismatches are counted and reported once, so a
// shifted recording doesn't print thousands of failures. The size check returns before a short
// recording could be read past its end.
void expectSame (const std::vector<float>& heard, const std::vector<float>& expected, size_t count, const char* what)
{
    ASSERT_GE (heard.size(), count) << what;
    size_t mismatches = 0;
    for (size_t i = 0; i < count; ++i)
        mismatches += heard[i] == expected[i] ? 0 : 1;
    EXPECT_EQ (mismatches, 0u) << what;
}
} // namespace

TEST_F (JackEngine, PlaysToTheEndAndTheDeviceHearsTheOfflineRender)
{
    EXPECT_EQ (engine->deviceStatusText(), manager.getCurrentAudioDevice()->getName() + " / 48000 Hz / 256 frames");
    auto snapshot = rampProject (2560).build();
    engine->setSnapshot (snapshot);
    int64_t endedAt = -1;
    float peak = 0.0f, peakAfter = -1.0f;
    ASSERT_TRUE (qvtest::recordTake (*recorder, [&] {
        engine->seek (0);
        engine->play();
        ASSERT_TRUE (qvtest::waitUntil ([&] { return ! engine->isPlaying(); }, 10s));
        endedAt = engine->position();
        // Taking the peak also resets it: the second call, made after playback ended, must give 0.
        peak = engine->takeMasterPeak (0);
        peakAfter = engine->takeMasterPeak (0);
        ASSERT_TRUE (recorder->waitForCycles (4));  // the silence after the end
    }));
    EXPECT_EQ (endedAt, 2560);  // ten callbacks of 256 frames
    EXPECT_GT (peak, 0.25f);
    EXPECT_EQ (peakAfter, 0.0f);

    const auto heard = recorder->heardFrom();
    const auto expected = render (*snapshot, 0, 2560);
    // Strictly more than 2560 frames, because frame 2560 itself is read below.
    ASSERT_GT (heard.left.size(), 2560u);
    expectSame (heard.left, expected.left, 2560, "left");
    expectSame (heard.right, expected.right, 2560, "right");
    EXPECT_EQ (heard.left[2560], 0.0f);  // silent after the end
    const auto stats = engine->callbackStats();
    EXPECT_GE (stats.callbacks, 10);
    EXPECT_EQ (stats.deviceFrames, 256);
}

TEST_F (JackEngine, SeekThenPlayStartsAtTheSeekPosition)
{
    auto snapshot = rampProject (48000).build();
    engine->setSnapshot (snapshot);
    // The starting values differ, so the comparison below can't pass if the take breaks off before
    // both are set.
    int64_t stoppedAt = -1, later = -2;
    ASSERT_TRUE (qvtest::recordTake (*recorder, [&] {
        engine->seek (30000);
        engine->play();
        // From 30000 to 34000 is the 4000 frames that are compared afterwards.
        ASSERT_TRUE (qvtest::waitUntil ([&] { return engine->position() >= 34000; }, 10s));
        stopAndSettle();
        stoppedAt = engine->position();
        ASSERT_TRUE (waitForCallbacks (4));
        later = engine->position();
    }));
    EXPECT_EQ (later, stoppedAt);  // stop pauses
    expectSame (recorder->heardFrom().left, render (*snapshot, 30000, 4000).left, 4000, "after seek");
}

TEST_F (JackEngine, LoopRepeatsItsRange)
{
    auto snapshot = rampProject (48000).build();
    engine->setSnapshot (snapshot);
    // The range is 700 frames long, not a multiple of the 256-frame callback, so the jump back
    // falls at changing places inside callbacks.
    engine->setLoop (1000, 1700, true);
    bool playing = false;
    int64_t position = -1;
    ASSERT_TRUE (qvtest::recordTake (*recorder, [&] {
        engine->seek (0);
        engine->play();
        const auto start = callbacks();
        // The expected 1700 + 8 * 700 = 7300 frames fill 29 callbacks of 256; waiting for more
        // than 30 leaves a little to spare.
        ASSERT_TRUE (qvtest::waitUntil ([&] { return callbacks() > start + 30; }, 10s));
        playing = engine->isPlaying();
        position = engine->position();
        stopAndSettle();
    }));
    EXPECT_TRUE (playing);
    EXPECT_GE (position, 1000);
    EXPECT_LT (position, 1700);

    // 0 .. 1699, then 1000 .. 1699 again and again.
    std::vector<float> expected;
    const auto first = render (*snapshot, 0, 1700).left;
    const auto loop = render (*snapshot, 1000, 700).left;
    expected.insert (expected.end(), first.begin(), first.end());
    for (int i = 0; i < 8; ++i)
        expected.insert (expected.end(), loop.begin(), loop.end());
    expectSame (recorder->heardFrom().left, expected, 1700 + 8 * 700, "loop");
}

// Tracks through their own effect chains, rendered by the strip workers beside the device thread:
// the device hears the offline render of the mix, bit for bit.
TEST_F (JackEngine, StripsSharedOutOverThreadsAreHeardAsTheOfflineRender)
{
    // Reset first, as the assignment alone would build the second engine on the manager while the
    // first was still alive.
    engine.reset();
    engine = std::make_unique<LabEngine> (manager, 4);
    // Waits long enough for a worker on a loaded machine, well inside jackd's client time-out.
    engine->setStripWaitShare (20.0);
    MixFixture f = rampProject (12000);
    const char* chains[][2] = { { "distortion", "chorus" }, { "delay", "osken" }, { "reverb", "stereo-filter" } };
    for (int t = 0; t < 3; ++t)
    {
        auto& track = f.addTrack();
        track.pan = 0.4 * (t - 1);
        track.clips.push_back (MixFixture::clip (2 + t, shaOf (1), 0, 12000 - 1000 * t));
        // The size is read before the push, so ids run 0, 1, then 10, 11, then 20, 21, apart from
        // the master's 99.
        for (const char* kind : chains[t])
            track.inserts.push_back (MixFixture::insert (kind, 10 * t + (int) track.inserts.size()));
        track.channelEq.on = t != 1;
        track.channelEq.bands[(size_t) t].gainDb = 3.0;
    }
    f.project.masterInserts.push_back (MixFixture::insert ("distortion", 99));
    engine->setSnapshot (f.build());
    ASSERT_TRUE (qvtest::recordTake (*recorder, [&] {
        engine->seek (0);
        engine->play();
        ASSERT_TRUE (qvtest::waitUntil ([&] { return ! engine->isPlaying(); }, 10s));
        ASSERT_TRUE (recorder->waitForCycles (2));
    }));
    const auto heard = recorder->heardFrom();
    // Built afresh so the offline render starts with effects in their initial state, not in the
    // one playback left behind.
    const auto expected = render (*f.build(), 0, 12000);
    expectSame (heard.left, expected.left, 12000, "left");
    expectSame (heard.right, expected.right, 12000, "right");
    EXPECT_EQ (engine->callbackStats().lateStrips, 0);
}

// Filter and EQ tracks whose clips end ring down towards zero: on the device thread nothing that
// reaches the device may be subnormal.
TEST_F (JackEngine, EffectTailsThatFallSilentAreFlushedOnTheAudioThread)
{
    MixFixture f;
    f.addAsset (decoded (1, 2, 48000, 48000, [] (int c, int64_t i) { return (c == 0 ? 0.8f : -0.6f) * std::sin ((float) i * 0.03f); }));
    for (int t = 0; t < 3; ++t)
    {
        auto& track = f.addTrack();
        track.pan = -0.5 + 0.5 * t;
        // The clips end at frames 4800, 5800 and 6800, which leaves at least 41200 frames of each
        // loop pass for the tails.
        track.clips.push_back (MixFixture::clip (t, shaOf (1), 0, 4800 + 1000 * t));  // ends abruptly
        auto filter = MixFixture::insert ("stereo-filter", t);
        filter.parameters[1] = 200.0f + 400.0f * (float) t;
        track.inserts.push_back (filter);
        track.channelEq.on = true;
        track.channelEq.bands[(size_t) t].gainDb = 4.0;
    }
    engine->setSnapshot (f.build());
    engine->setLoop (0, 48000, true);  // a tenth of a second of clips, then their tails
    const size_t from = recorder->frames();
    engine->play();
    // 60000 frames cover one whole pass of 48000 and the start of the next, and waiting for them
    // keeps the indices below inside the recording.
    ASSERT_TRUE (qvtest::waitUntil ([&] { return recorder->frames() > from + 60000; }, 10s));
    engine->stop();

    size_t subnormal = 0, tiny = 0, loud = 0;
    for (const auto* channel : { &recorder->left(), &recorder->right() })
        for (size_t i = from; i < from + 60000; ++i)
        {
            const float v = (*channel)[i];
            // The smallest normal float is about 1.2e-38. The loud count shows that the clips were
            // heard and the tiny count that the tails decayed below 1e-30; without both, finding
            // no subnormals would prove little.
            subnormal += std::fpclassify (v) == FP_SUBNORMAL ? 1 : 0;
            tiny += v != 0.0f && std::abs (v) < 1e-30f ? 1 : 0;
            loud += std::abs (v) > 0.1f ? 1 : 0;
        }
    EXPECT_GT (loud, 0u);
    EXPECT_GT (tiny, 0u);  // the tails do reach down to where flushing matters
    EXPECT_EQ (subnormal, 0u);
}

TEST_F (JackEngine, SnapshotsExchangedWhilePlayingAreFreedOnTheMessageThread)
{
    std::atomic<int> deleted { 0 }, deletedElsewhere { 0 };
    const auto self = std::this_thread::get_id();
    auto base = rampProject (48000);
    base.project.tracks[0].channelEq.on = true;
    auto graph = base.build();
    auto simple = rampProject (48000).build();

    // Looping keeps playback going: 200 callbacks of 256 frames are 51200, more than the 48000
    // frames of the clip.
    engine->setLoop (0, 40000, true);
    int created = 0;
    for (int i = 0; i < 200; ++i)
    {
        const auto& source = i % 3 == 0 ? *graph : *simple;
        // Each round hands over its own copy with a deleter that notes the thread of the last
        // release. The counters are atomic because that could be any thread.
        engine->setSnapshot (std::shared_ptr<const MixSnapshot> (new MixSnapshot (source), [&] (const MixSnapshot* p) {
            if (std::this_thread::get_id() != self)
                ++deletedElsewhere;
            ++deleted;
            delete p;
        }));
        ++created;
        if (i == 0)
            engine->play();
        // The device takes it in its next callback.
        ASSERT_TRUE (waitForCallbacks (1));
        // Frees on this thread what the device has let go of by now.
        engine->drainRetired();
    }
    EXPECT_TRUE (engine->isPlaying());
    engine.reset();  // the destructor drains and frees the rest on this thread
    EXPECT_EQ (deleted.load(), created);
    EXPECT_EQ (deletedElsewhere.load(), 0);
}
