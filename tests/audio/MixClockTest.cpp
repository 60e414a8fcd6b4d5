#include "MixFixtures.h"

#include "audio/LabEngine.h"
#include "audio/MixClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <utility>

using namespace mixtest;

namespace
{
struct DeletionLog
{
    std::atomic<int> deleted { 0 };
    std::atomic<int> deletedElsewhere { 0 };
    std::thread::id owner = std::this_thread::get_id();
};

// A copy of the snapshot whose deletion is logged with the thread that did it.
std::shared_ptr<const MixSnapshot> logged (const MixSnapshot& s, DeletionLog& log)
{
    return std::shared_ptr<const MixSnapshot> (new MixSnapshot (s), [&log] (const MixSnapshot* p) {
        if (std::this_thread::get_id() != log.owner)
            ++log.deletedElsewhere;
        ++log.deleted;
        delete p;
    });
}

// One track with one clip [0, length) of a ramp, so every frame has its own value.
MixFixture ramp (int64_t length, float scale = 1.0f)
{
    MixFixture f;
    f.addAsset (decoded (1, 2, length, 48000, [scale] (int c, int64_t i) { return scale * (0.5f + (float) i * 1e-5f) * (c == 0 ? 1.0f : -1.0f); }));
    f.addTrack().clips.push_back (MixFixture::clip (1, shaOf (1), 0, length));
    return f;
}

struct Device
{
    juce::AudioBuffer<float> buffer { 2, 4096 };

    // One callback of n frames; returns the left channel.
    std::vector<float> pull (MixClock& clock, int n)
    {
        buffer.clear();
        clock.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, n));
        return { buffer.getReadPointer (0), buffer.getReadPointer (0) + n };
    }
};

std::vector<float> offline (const MixSnapshot& s, int64_t start, int n)
{
    return render (s, start, n).left;
}
} // namespace

TEST (MixClock, PlayNeedsFramesOrALoopAndRewindsAtTheEnd)
{
    MixClock clock;
    clock.setSnapshot (MixFixture().build());
    clock.play();
    EXPECT_FALSE (clock.isPlaying());

    clock.setSnapshot (ramp (1000).build());
    clock.seek (1000);
    clock.play();
    EXPECT_TRUE (clock.isPlaying());
    EXPECT_EQ (clock.position(), 0);

    clock.stop();
    clock.setLoop (200, 400, true);
    clock.seek (450);
    clock.play();
    EXPECT_EQ (clock.position(), 200);

    for (auto [start, end] : { std::pair<int64_t, int64_t> { 500, 500 }, { -1, 100 }, { 600, 100 } })
    {
        clock.setLoop (start, end, true);
        EXPECT_FALSE (clock.loopOn()) << start << " " << end;
    }
}

TEST (MixClock, LoopWrapsInsideACallbackAndMatchesTheOfflineRender)
{
    auto snapshot = ramp (48000).build();
    MixClock clock;
    Device device;
    clock.setSnapshot (snapshot);
    clock.setLoop (1000, 2000, true);
    clock.seek (1900);
    clock.play();
    const auto out = device.pull (clock, 512);
    EXPECT_EQ (clock.position(), 1000 + 412);
    const auto head = offline (*snapshot, 1900, 100);
    const auto tail = offline (*snapshot, 1000, 412);
    EXPECT_TRUE (std::equal (head.begin(), head.end(), out.begin()));
    EXPECT_TRUE (std::equal (tail.begin(), tail.end(), out.begin() + 100));
    EXPECT_TRUE (clock.isPlaying());
}

TEST (MixClock, StopsAtTheEndUnlessLooping)
{
    auto snapshot = ramp (1000).build();
    MixClock clock;
    Device device;
    clock.setSnapshot (snapshot);
    clock.play();
    device.pull (clock, 512);
    EXPECT_TRUE (clock.isPlaying());
    const auto out = device.pull (clock, 512);
    EXPECT_FALSE (clock.isPlaying());
    EXPECT_EQ (clock.position(), 1024);
    EXPECT_EQ (out[511], 0.0f);
    device.pull (clock, 512);
    EXPECT_EQ (clock.position(), 1024);  // stopped: the position stays

    // A loop behind the playhead: playback runs to the end and stops there.
    clock.setLoop (0, 100, true);
    clock.stop();
    clock.seek (500);
    clock.setLoop (0, 100, true);
    clock.play();  // position 500 >= loop end: jumps to the loop start
    EXPECT_EQ (clock.position(), 0);
    clock.seek (500);  // a seek during playback past the loop
    device.pull (clock, 512);
    EXPECT_FALSE (clock.isPlaying());
    EXPECT_EQ (clock.position(), 1012);
}

// A seek that lands just as a callback has started is played once, from the next callback on.
TEST (MixClock, ASeekLandingAsACallbackStartsIsPlayedOnce)
{
    auto snapshot = ramp (48000).build();
    MixClock clock;
    Device device;
    clock.setSnapshot (snapshot);
    clock.play();
    EXPECT_EQ (device.pull (clock, 256), offline (*snapshot, 0, 256));

    struct LateSeek
    {
        MixClock& clock;
        bool done = false;
    } lateSeek { clock };
    clock.setPlayheadProbe ([] (void* context) {
        auto& seek = *static_cast<LateSeek*> (context);
        if (! std::exchange (seek.done, true))
            seek.clock.seek (10000);
    }, &lateSeek);
    EXPECT_EQ (device.pull (clock, 256), offline (*snapshot, 256, 256));
    EXPECT_EQ (clock.position(), 10000);  // the seek is not undone by the callback it missed
    EXPECT_EQ (device.pull (clock, 256), offline (*snapshot, 10000, 256));
    EXPECT_EQ (device.pull (clock, 256), offline (*snapshot, 10256, 256));
    EXPECT_EQ (clock.position(), 10512);
    clock.setPlayheadProbe (nullptr, nullptr);
}

TEST (MixClock, HandOverDeletesAnUnadoptedSnapshotAndCrossfadesSimpleMixes)
{
    DeletionLog log;
    auto a = ramp (48000, 1.0f).build();
    auto b = ramp (48000, 0.5f).build();
    {
        MixClock clock;
        Device device;
        clock.setSnapshot (logged (*a, log));
        device.pull (clock, 256);  // adopted (not playing)
        clock.play();
        device.pull (clock, 256);

        clock.setSnapshot (logged (*a, log));
        clock.setSnapshot (logged (*b, log));
        EXPECT_EQ (log.deleted.load(), 1);  // the first hand-over never played
        const auto out = device.pull (clock, 300);
        const auto fromB = offline (*b, 256, 300);
        const auto fromA = offline (*a, 256, 300);
        for (int k : { 0, 150, 299 })
        {
            const float w = 1.0f - ((float) k + 0.5f) / 300.0f;
            EXPECT_NEAR (out[(size_t) k], fromB[(size_t) k] + (fromA[(size_t) k] - fromB[(size_t) k]) * w, 1e-6f) << k;
        }
        clock.drainRetired();
        EXPECT_EQ (log.deleted.load(), 2);
    }
    EXPECT_EQ (log.deleted.load(), 3);
    EXPECT_EQ (log.deletedElsewhere.load(), 0);
}

// The crossfade leads from the mix the listener heard into the new one: an edit followed by Play
// before the device's next callback starts with the new mix itself, whatever played before.
TEST (MixClock, AnEditJustBeforePlayStartsWithTheNewMix)
{
    auto a = ramp (48000, 1.0f).build();
    auto b = ramp (48000, 0.5f).build();
    for (const bool playedBefore : { false, true })
    {
        MixClock clock;
        Device device;
        clock.setSnapshot (a);
        if (playedBefore)
            clock.play();
        device.pull (clock, 256);  // a adopted, played or not
        clock.stop();
        device.pull (clock, 256);

        clock.setSnapshot (b);
        clock.seek (1000);
        clock.play();
        EXPECT_EQ (device.pull (clock, 256), offline (*b, 1000, 256)) << (playedBefore ? "played, stopped" : "never played");
    }
}

TEST (MixClock, GraphSnapshotsSwitchAtTheCallbackBoundary)
{
    auto f = ramp (48000);
    f.project.tracks[0].channelEq.on = true;
    auto a = f.build();
    f.project.tracks[0].gainDb = -6.0;
    auto b = f.build();
    MixClock clock;
    Device device;
    clock.setSnapshot (a);
    clock.play();
    device.pull (clock, 256);
    clock.setSnapshot (b);
    const auto out = device.pull (clock, 256);
    // No crossfade: b's strip ramps its gain from where a left it, over one block.
    EXPECT_NEAR (out[255], offline (*ramp (48000, 0.5011872f).build(), 511, 1)[0], 1e-6f);
}

TEST (MixClock, MetersAndTimingStatistics)
{
    auto snapshot = ramp (48000).build();
    MixClock clock;
    clock.setSnapshot (snapshot);
    LabEngine::Output output (clock);
    output.prepareToPlay (256, 48000.0);
    clock.play();
    juce::AudioBuffer<float> buffer (2, 256);
    for (int i = 0; i < 5000; ++i)
        output.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, 256));
    const auto stats = output.stats();
    EXPECT_EQ (stats.callbacks, 5000);
    EXPECT_EQ (stats.deviceFrames, 256);
    EXPECT_EQ (stats.deviceRate, 48000.0);
    EXPECT_GT (clock.takeMeter (masterMeterIndex), 0.5f);
    EXPECT_EQ (clock.takeMeter (masterMeterIndex), 0.0f);

    LabEngine::Output idle (clock);
    const auto none = idle.stats();
    EXPECT_EQ (none.callbacks, 0);
    EXPECT_EQ (none.maxMs, 0.0);
}

TEST (MixClock, ResamplesAProjectToTheDeviceRate)
{
    MixFixture f = ramp (44100 * 2);
    f.project.projectSampleRate = 44100;
    f.project.assets[0].sampleRate = 44100;
    MixClock clock;
    clock.setSnapshot (f.build());
    LabEngine::Output output (clock);
    output.prepareToPlay (480, 48000.0);
    clock.play();
    juce::AudioBuffer<float> buffer (2, 480);
    for (int i = 0; i < 100; ++i)
        output.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, 480));
    // 100 callbacks of 10 ms at the device rate are one second of project frames.
    EXPECT_NEAR ((double) clock.position(), 44100.0, 64.0);
}

// The exchange, transport and meters from a second thread acting as the audio device; run under
// ThreadSanitizer by scripts/test-tsan.sh.
TEST (MixClock, ConcurrentExchangeTransportAndMeters)
{
    DeletionLog log;
    auto base = ramp (48000).build();
    auto withEq = ramp (48000);
    withEq.project.tracks[0].channelEq.on = true;
    auto graph = withEq.build();
    int created = 0;
    {
        MixClock clock;
        LabEngine::Output output (clock);
        output.prepareToPlay (512, 48000.0);
        clock.setSnapshot (logged (*base, log));
        ++created;
        std::atomic<bool> stop { false };
        std::thread audio ([&] {
            juce::AudioBuffer<float> buffer (2, 512);
            int n = 64;
            while (! stop.load())
            {
                output.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, n));
                n = n == 512 ? 64 : n * 2;
            }
        });
        for (int i = 0; i < 3000; ++i)
        {
            if (i % 3 == 0)
            {
                clock.setSnapshot (logged (i % 2 == 0 ? *base : *graph, log));
                ++created;
            }
            switch (i % 7)
            {
                case 0: clock.play(); break;
                case 1: clock.setLoop (i % 1000, i % 1000 + 300, i % 2 == 0); break;
                case 2: clock.seek (i * 17 % 48000); break;
                case 3: clock.takeMeter (masterMeterIndex); break;
                case 4: clock.drainRetired(); break;
                case 5: if (i % 5 == 0) clock.stopAndRewind(); break;
                default: (void) output.stats(); (void) clock.position(); break;
            }
        }
        stop.store (true);
        audio.join();
    }
    EXPECT_EQ (log.deleted.load(), created);
    EXPECT_EQ (log.deletedElsewhere.load(), 0);
}

// setLoop from the message thread while the audio side plays inside the loop: every callback
// sees one whole range, so the playhead never leaves it and playback never runs out. Run under
// ThreadSanitizer by scripts/test-tsan.sh.
TEST (MixClock, ConcurrentLoopChangesKeepThePlayheadInside)
{
    auto snapshot = ramp (48000).build();
    MixClock clock;
    clock.setSnapshot (snapshot);
    clock.setLoop (0, 4000, true);
    clock.play();
    std::atomic<bool> stop { false };
    std::atomic<int64_t> furthest { 0 };
    std::atomic<int> callbacks { 0 };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 512);
        while (! stop.load())
        {
            clock.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, 512));
            furthest.store (std::max (furthest.load(), clock.position()));
            ++callbacks;
        }
    });
    while (callbacks.load() == 0)
        std::this_thread::yield();
    // Both ranges hold every position the playhead can reach; only the start changes.
    for (int i = 0; callbacks.load() < 2000; ++i)
        clock.setLoop (i % 2 == 0 ? 0 : 1000, 4000, true);
    stop.store (true);
    audio.join();
    EXPECT_TRUE (clock.isPlaying());
    EXPECT_LT (furthest.load(), 4000);
}

// Seeks from the message thread at random moments of the audio thread's cycle, one per callback:
// every callback plays a whole block of the mix and never the block the callback before it played.
// The targets fall, so no playhead that runs on from an earlier one can meet a later target. Run
// under ThreadSanitizer by scripts/test-tsan.sh.
TEST (MixClock, ConcurrentSeeksNeverRepeatABlock)
{
    constexpr int64_t length = 1 << 19;
    constexpr int blockFrames = 64, callbackCount = 20000;
    auto snapshot = ramp (length).build();
    // The ramp rises with every frame, so a block's first sample tells where it was played from.
    const auto mix = offline (*snapshot, 0, (int) length);
    ASSERT_TRUE (std::is_sorted (mix.begin(), mix.end()));

    MixClock clock;
    clock.setSnapshot (snapshot);
    int64_t target = length / 2;
    clock.seek (target);
    clock.play();
    std::vector<int64_t> starts;  // -1 for a block that is not a run of the mix
    starts.reserve (callbackCount);
    std::atomic<int> callbacks { 0 };
    std::atomic<bool> finished { false };
    std::thread audio ([&] {
        Device device;
        while ((int) starts.size() < callbackCount && clock.isPlaying())
        {
            const auto out = device.pull (clock, blockFrames);
            const auto at = std::lower_bound (mix.begin(), mix.end(), out[0]);
            const auto start = at - mix.begin();
            const bool whole = start + blockFrames <= length && std::equal (out.begin(), out.end(), at);
            starts.push_back (whole ? start : -1);
            ++callbacks;
            // Left alone long enough, the playhead runs on towards the end of the mix, where a
            // block would be cut short: the run ends before.
            if (whole && start + 2 * blockFrames > length)
                break;
        }
        finished.store (true);
    });
    for (int seen = 0; ! finished.load();)
    {
        if (callbacks.load() == seen)
        {
            std::this_thread::yield();
            continue;
        }
        seen = callbacks.load();
        target -= 7;
        clock.seek (target);
    }
    audio.join();

    ASSERT_GT (starts.size(), 1u);
    EXPECT_NE (starts[0], -1);
    for (size_t k = 1; k < starts.size(); ++k)
    {
        ASSERT_NE (starts[k], -1) << "callback " << k;
        ASSERT_NE (starts[k], starts[k - 1]) << "callback " << k << " played the block of the one before again";
    }
}
