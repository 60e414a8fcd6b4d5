#include "AllocationCounter.h"
#include "MixFixtures.h"

#include "audio/MixClock.h"
#include "audio/effects/NodeCache.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>

using namespace mixtest;
using namespace std::chrono_literals;

namespace
{
constexpr int64_t mixFrames = 44000;

// Six tracks of crossfading clips, each through its own chain of the effects that keep state
// (dynamics, tape distortion, chorus, delay, every reverb engine, the filter), half of them with a
// channel EQ, into a master chain. `variant` edits it the way a session does between hand-overs.
MixFixture loadedMix (int variant = 0)
{
    MixFixture f;
    f.addAsset (decoded (1, 2, mixFrames, 48000, [] (int c, int64_t i) { return 0.4f * (float) std::sin (0.013 * (double) i + c); }));
    f.addAsset (decoded (2, 1, mixFrames, 48000, [] (int, int64_t i) { return 0.3f * (float) std::sin (0.002 * (double) i) * (float) std::cos (0.03 * (double) i); }));
    const std::vector<std::vector<const char*>> chains = { { "osken", "distortion" }, { "chorus", "delay" }, { "reverb" },
                                                           { "stereo-filter", "distortion", "reverb" }, { "delay", "osken", "chorus" },
                                                           { "reverb" } };
    int id = 0;
    for (int t = 0; t < (int) chains.size(); ++t)
    {
        auto& track = f.addTrack();
        track.pan = -0.6 + 0.25 * t;
        auto a = MixFixture::clip (10 * t, shaOf (1 + t % 2), 1000 * t, 24000);
        auto b = MixFixture::clip (10 * t + 1, shaOf (2 - t % 2), 1000 * t + 22000, 18000);
        a.fadeOutFrames = b.fadeInFrames = 2000;
        a.fadeCurve = b.fadeCurve = "equal-power";
        track.clips = { a, b };
        for (const char* kind : chains[(size_t) t])
            track.inserts.push_back (MixFixture::insert (kind, id++));
        for (auto& insert : track.inserts)
            if (insert.kind == "reverb")
                insert.parameters[0] = (float) (t % 4);
        track.channelEq.on = t % 2 == 0;
        track.channelEq.bands[2].gainDb = 3.0;
    }
    f.project.masterInserts = { MixFixture::insert ("distortion", 90) };
    f.project.masterEq.on = true;
    f.project.masterEq.bands[1].gainDb = -2.0;

    auto& tracks = f.project.tracks;
    switch (variant)
    {
        case 1:  // gains and pans
            tracks[1].gainDb = -6.0;
            tracks[3].pan = 0.7;
            f.project.masterGainDb = -3.0;
            break;
        case 2:  // a parameter changes and a track comes in
        {
            tracks[1].inserts[1].parameters[0] *= 0.5f;
            auto& extra = f.addTrack();
            extra.clips.push_back (MixFixture::clip (99, shaOf (1), 5000, 30000));
            extra.inserts.push_back (MixFixture::insert ("reverb", 91));
            break;
        }
        case 3:  // a track muted, another gone
            tracks[2].mute = true;
            tracks.erase (tracks.begin() + 4);
            break;
        case 4:  // no effects at all: a simple snapshot, played on the audio thread alone
            for (auto& t : tracks)
            {
                t.inserts.clear();
                t.channelEq.on = false;
            }
            f.project.masterInserts.clear();
            f.project.masterEq.on = false;
            break;
        default: break;
    }
    return f;
}

bool sameBits (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int frames)
{
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c), (size_t) frames * sizeof (float)) != 0)
            return false;
    return true;
}

// The strip workers among this process's threads, by their name.
int stripWorkerThreads()
{
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator ("/proc/self/task"))
        if (juce::File (entry.path().string() + "/comm").loadFileAsString().trim() == StripWorkers::threadName)
            ++n;
    return n;
}

// A clock whose strips are shared out over `threads` threads and whose audio thread waits for them
// as long as a loaded machine may need.
struct SharedClock
{
    explicit SharedClock (int threads) : clock (threads) { clock.setStripWaitShare (1.0e4); }
    MixClock clock;
    NodeCache cache { true };
};
} // namespace

// The same edits, seeks, loops, callback sizes and output widths on a clock that renders its
// strips on the audio thread alone and on one that shares them out: every callback gives the same
// bits and the same meters. Run under ThreadSanitizer by scripts/test-tsan.sh.
TEST (LiveStripRender, ConcurrentStripsPlayTheSerialMixBitForBit)
{
    SharedClock serial (1), shared (4);
    const int sizes[] = { 512, 64, 2048, 3000, 96, 256, 700, 4096 };
    juce::AudioBuffer<float> stereoA (2, 4096), stereoB (2, 4096), monoA (1, 4096), monoB (1, 4096);
    for (auto* c : { &serial, &shared })
    {
        c->clock.setSnapshot (loadedMix().build (&c->cache));
        c->clock.setLoop (0, mixFrames, true);
        c->clock.play();
    }
    ASSERT_EQ (shared.clock.stripThreads(), 4);
    for (int i = 0; i < 140; ++i)
    {
        for (auto* c : { &serial, &shared })
        {
            if (i % 17 == 5)
                c->clock.setSnapshot (loadedMix (i / 17 % 5).build (&c->cache));
            if (i % 23 == 11)
                c->clock.seek (i * 997 % mixFrames);
            if (i == 70)
                c->clock.setLoop (20000, 23000, true);  // wraps inside the longer callbacks
            c->clock.drainRetired();
        }
        const int frames = sizes[i % 8];
        const bool mono = i % 5 == 3;
        auto& a = mono ? monoA : stereoA;
        auto& b = mono ? monoB : stereoB;
        serial.clock.getNextAudioBlock (juce::AudioSourceChannelInfo (&a, 0, frames));
        shared.clock.getNextAudioBlock (juce::AudioSourceChannelInfo (&b, 0, frames));
        ASSERT_TRUE (sameBits (a, b, frames)) << "callback " << i << ", " << frames << " frames" << (mono ? ", mono" : "");
        ASSERT_EQ (serial.clock.position(), shared.clock.position()) << i;
        for (int meter : { 0, 1, 6, masterMeterIndex, masterMeterIndex + 1 })
            ASSERT_EQ (serial.clock.takeMeter (meter), shared.clock.takeMeter (meter)) << "meter " << meter << ", callback " << i;
    }
    EXPECT_EQ (shared.clock.lateStrips(), 0);
    EXPECT_GT (shared.clock.stripWorkers().workerStrips(), 0);  // the workers did take part
    EXPECT_EQ (serial.clock.stripWorkers().workerCount(), 0);
}

TEST (LiveStripRender, SharedCallbacksAllocateAndFreeNothingOnTheAudioThread)
{
    SharedClock c (4);
    juce::AudioBuffer<float> buffer (2, 4096);
    c.clock.setLoop (0, mixFrames, true);
    c.clock.play();
    for (int round = 0; round < 12; ++round)
    {
        c.clock.setSnapshot (loadedMix (round % 4).build (&c.cache));  // message thread: build, hand over
        if (round % 3 == 0)
            c.clock.seek (round * 3000);
        c.clock.drainRetired();
        qvtest::AllocationScope scope;
        for (int i = 0; i < 6; ++i)
            c.clock.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, i % 2 == 0 ? 512 : 2500));
        EXPECT_EQ (scope.allocations(), 0u) << round;
        EXPECT_EQ (scope.frees(), 0u) << round;
    }
    EXPECT_GT (c.clock.stripWorkers().workerStrips(), 0);
}

namespace
{
// Holds the first strip a worker claims until released, and keeps the audio thread from claiming
// until a worker holds one.
struct Stall
{
    std::atomic<bool> armed { true };
    std::atomic<bool> holding { false };
    std::atomic<bool> released { false };

    static void onWorkerClaim (void* context)
    {
        auto& s = *static_cast<Stall*> (context);
        if (! s.armed.exchange (false))
            return;
        s.holding.store (true);
        qvtest::waitUntil ([&] { return s.released.load(); }, 20s);
    }

    static void onJobOpened (void* context)
    {
        auto& s = *static_cast<Stall*> (context);
        if (s.armed.load())
            qvtest::waitUntil ([&] { return s.holding.load(); }, 10s);
    }
};
} // namespace

// A worker that keeps its strip past the deadline: the callback goes on without that strip and
// counts it; while the strip is still held the next callback leaves it out as well and keeps the
// snapshot it belongs to; once it is let go, the next snapshot comes in and nothing is late again.
// Run under ThreadSanitizer by scripts/test-tsan.sh.
TEST (LiveStripRender, ConcurrentLateStripIsLeftOutCountedAndPlaybackGoesOn)
{
    // The reference: the same mix with the held strip silent, on the audio thread alone.
    auto withoutFirst = loadedMix();
    withoutFirst.project.tracks[0].mute = true;
    SharedClock reference (1);
    reference.clock.setSnapshot (withoutFirst.build (&reference.cache));
    reference.clock.play();

    Stall stall;
    std::atomic<bool> firstFreed { false };
    {
        MixClock clock (2);
        NodeCache cache (true);
        clock.setStripWaitShare (0.01);
        const auto built = loadedMix().build (&cache);
        clock.setSnapshot (std::shared_ptr<const MixSnapshot> (new MixSnapshot (*built), [&firstFreed] (const MixSnapshot* p) {
            firstFreed.store (true);
            delete p;
        }));
        auto& workers = clock.stripWorkers();
        ASSERT_EQ (workers.workerCount(), 1);
        ASSERT_TRUE (qvtest::waitUntil ([&] { return workers.asleep() == 1; }, 10s));
        workers.setProbes (&Stall::onWorkerClaim, &Stall::onJobOpened, &stall);
        clock.play();

        juce::AudioBuffer<float> out (2, 512), expected (2, 512);
        clock.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, 512));
        reference.clock.getNextAudioBlock (juce::AudioSourceChannelInfo (&expected, 0, 512));
        ASSERT_TRUE (stall.holding.load());
        EXPECT_EQ (clock.lateStrips(), 1);
        EXPECT_TRUE (sameBits (out, expected, 512)) << "the mix without the late strip";
        EXPECT_FALSE (workers.quiet());

        // Still held: the strip sits this callback out, and the next snapshot waits.
        auto next = loadedMix (1);
        clock.setSnapshot (next.build (&cache));
        clock.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, 512));
        reference.clock.getNextAudioBlock (juce::AudioSourceChannelInfo (&expected, 0, 512));
        EXPECT_EQ (clock.lateStrips(), 2);
        EXPECT_TRUE (sameBits (out, expected, 512)) << "the old snapshot, again without the held strip";
        clock.drainRetired();
        EXPECT_FALSE (firstFreed.load());

        stall.released.store (true);
        ASSERT_TRUE (qvtest::waitUntil ([&] { return workers.quiet(); }, 10s));
        clock.setStripWaitShare (1.0e4);
        clock.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, 512));
        clock.drainRetired();
        EXPECT_TRUE (firstFreed.load()) << "the next snapshot came in";
        for (int i = 0; i < 20; ++i)
            clock.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, 512));
        EXPECT_EQ (clock.lateStrips(), 2);
        workers.setProbes (nullptr, nullptr, nullptr);
    }
}

namespace
{
// Keeps the asking thread from claiming until a worker holds a strip, and notes the worker's
// scheduling then.
struct SchedulingSeen
{
    std::atomic<bool> claimed { false };
    std::atomic<marrowick::platform::ThreadScheduling> seen { ~0ull };

    static void onWorkerClaim (void* context)
    {
        auto& s = *static_cast<SchedulingSeen*> (context);
        s.seen.store (marrowick::platform::currentThreadScheduling());
        s.claimed.store (true);
    }

    static void onJobOpened (void* context)
    {
        auto& s = *static_cast<SchedulingSeen*> (context);
        qvtest::waitUntil ([&] { return s.claimed.load(); }, 10s);
    }
};
} // namespace

// The workers render strips the asking thread waits for, so they take on its scheduling (on the
// audio device, its real-time class), and give it up again for an asker without one. The batch
// class stands in for a real-time one here: it needs no right of its own. Run under
// ThreadSanitizer by scripts/test-tsan.sh.
TEST (LiveStripRender, ConcurrentWorkersTakeOnTheAskingThreadsScheduling)
{
    using marrowick::platform::ThreadScheduling;
    const ThreadScheduling batch = (ThreadScheduling) SCHED_BATCH << 32, ordinary = (ThreadScheduling) SCHED_OTHER << 32;
    SharedClock shared (2);
    auto mix = loadedMix();
    shared.clock.setSnapshot (mix.build (&shared.cache));
    auto& workers = shared.clock.stripWorkers();
    ASSERT_EQ (workers.workerCount(), 1);
    shared.clock.play();

    SchedulingSeen seen;
    workers.setProbes (&SchedulingSeen::onWorkerClaim, &SchedulingSeen::onJobOpened, &seen);
    for (const auto asker : { batch, ordinary, batch })
    {
        SCOPED_TRACE (asker == batch ? "batch" : "ordinary");
        ASSERT_TRUE (qvtest::waitUntil ([&] { return workers.asleep() == 1 && workers.quiet(); }, 10s));
        seen.claimed.store (false);
        bool adopted = false;
        std::thread audio ([&] {
            adopted = marrowick::platform::adoptThreadScheduling (asker);
            juce::AudioBuffer<float> out (2, 512);
            shared.clock.getNextAudioBlock (juce::AudioSourceChannelInfo (&out, 0, 512));
        });
        audio.join();
        ASSERT_TRUE (adopted);
        ASSERT_TRUE (seen.claimed.load());
        EXPECT_EQ (seen.seen.load(), asker);
    }
    workers.setProbes (nullptr, nullptr, nullptr);
}

// The worker threads start with the first snapshot that has strips to share out, sleep while
// nothing plays and end with their clock, also right after a callback they took part in. Run
// under ThreadSanitizer by scripts/test-tsan.sh.
TEST (LiveStripRender, ConcurrentWorkersStartOnceAndEndWithTheClock)
{
    {
        MixClock clock (5);
        NodeCache cache (true);
        clock.setSnapshot (loadedMix (4).build (&cache));  // simple: nothing to share out
        EXPECT_EQ (clock.stripWorkers().workerCount(), 0);
        EXPECT_EQ (stripWorkerThreads(), 0);
        for (int variant : { 0, 1, 2 })
            clock.setSnapshot (loadedMix (variant).build (&cache));
        EXPECT_EQ (clock.stripWorkers().workerCount(), 4);
        // Idle workers wait on their semaphore rather than spinning.
        ASSERT_TRUE (qvtest::waitUntil ([&] { return clock.stripWorkers().asleep() == 4; }, 10s));
        EXPECT_EQ (stripWorkerThreads(), 4);
        clock.play();
        juce::AudioBuffer<float> buffer (2, 2048);
        for (int i = 0; i < 8; ++i)
            clock.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, 2048));
        EXPECT_EQ (stripWorkerThreads(), 4);
    }
    EXPECT_EQ (stripWorkerThreads(), 0);
    {
        StripWorkers idle (3);  // never started
        StripWorkers started (3);
        started.start();
        started.start();  // once
        EXPECT_EQ (started.workerCount(), 2);
        ASSERT_TRUE (qvtest::waitUntil ([&] { return started.asleep() == 2; }, 10s));
        EXPECT_EQ (stripWorkerThreads(), 2);
    }
    EXPECT_EQ (stripWorkerThreads(), 0);
}
