/*
 * Renders busy mixes inside allocation-counting scopes and expects the counts to stay at zero, for
 * a bare snapshot as well as through the clock and the device output. Projects, snapshots and
 * buffers are made before a scope opens, because setup may use the heap while rendering may not.
 * Two further tests render on a second thread while parameters change on the test's own, with an
 * atomic block count and a stop flag to pace and end them. The mixes come from one fixture, and a
 * stripped copy of it takes the path without effects.
 */
#include "AllocationCounter.h"
#include "MixFixtures.h"

#include "audio/LabEngine.h"
#include "audio/MixClock.h"
#include "audio/effects/NodeCache.h"
#include "audio/effects/OskenTelemetry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

using namespace mixtest;

namespace
{
const char* const timeAndShapeEffects[] = { "distortion", "chorus", "delay" };

// A mix that uses everything the renderer does: crossfaded clips, fades, pan, inserts with and
// without processors, channel EQs, master inserts and EQ.
MixFixture fullMix()
{
    MixFixture f;
    f.addAsset (decoded (1, 1, 48000, 48000, [] (int, int64_t i) { return std::sin ((float) i * 0.01f); }));
    f.addAsset (decoded (2, 2, 48000, 48000, [] (int c, int64_t i) { return c == 0 ? 0.3f : std::cos ((float) i * 0.02f); }));
    for (int t = 0; t < 4; ++t)
    {
        auto& track = f.addTrack();
        track.pan = -0.75 + 0.5 * t;
        auto a = MixFixture::clip (10 * t, shaOf (1 + t % 2), 0, 20000);
        // The first clip ends at 20000 and this one starts at 19000, so the 1000-frame fades set
        // below cover exactly the overlap. Even tracks go from asset 1 to asset 2, odd ones from 2
        // to 1.
        auto b = MixFixture::clip (10 * t + 1, shaOf (2 - t % 2), 19000, 20000);
        a.fadeOutFrames = b.fadeInFrames = 1000;
        a.fadeCurve = b.fadeCurve = "equal-power";
        b.fadeOutFrames = 300;
        track.clips = { a, b };
        track.inserts = { MixFixture::insert ("stereo-filter", 10 * t), MixFixture::insert ("reverb", 10 * t + 1) };
        for (auto& insert : track.inserts)
            if (insert.kind == "reverb")
                insert.parameters[0] = (float) (t % 4);  // each track a different reverb engine
        int id = 10 * t + 2;
        for (const char* kind : timeAndShapeEffects)
            track.inserts.push_back (MixFixture::insert (kind, id++));
        track.channelEq.on = true;
        track.channelEq.bands[1].gainDb = 4.0;
    }
    f.project.masterInserts = { MixFixture::insert ("stereo-filter", 99), MixFixture::insert ("delay", 98) };
    f.project.masterEq.on = true;
    f.project.masterEq.bands[3].gainDb = -3.0;
    return f;
}
// Takes the fixture by value, so the caller's mix keeps its effects. Clips, fades and pan stay;
// with the inserts and EQs gone, the built snapshot reports graph as false.
MixFixture withoutEffects (MixFixture f)
{
    for (auto& t : f.project.tracks)
    {
        t.inserts.clear();
        t.channelEq.on = false;
    }
    f.project.masterInserts.clear();
    f.project.masterEq.on = false;
    return f;
}
} // namespace

TEST (RealTimeRender, RenderingAllocatesAndFreesNothing)
{
    {
        qvtest::AllocationScope probe;  // the counter itself sees allocations
        auto* probeValue = new int (1);
        asm volatile ("" : : "g"(probeValue) : "memory");  // keeps the pair from being optimised away
        delete probeValue;
        ASSERT_EQ (probe.allocations(), 1u);
        ASSERT_EQ (probe.frees(), 1u);
    }
    for (bool graph : { true, false })
    {
        const auto f = graph ? fullMix() : withoutEffects (fullMix());
        NodeCache cache (true);
        auto snapshot = f.build (&cache);
        ASSERT_EQ (snapshot->graph, graph);
        std::vector<float> left (1000), right (1000);
        MixMeters meters {};

        // Engine changes of a playing reverb, handed over at the next block.
        std::shared_ptr<EffectNode> reverb;
        for (const auto& strip : snapshot->strips)
            for (const auto& node : strip.inserts)
                if (node->kind == "reverb" && reverb == nullptr)
                    reverb = node;
        ASSERT_EQ (reverb != nullptr, graph);
        // These sets are made before the scope opens because their vectors allocate. The reverb
        // picked above is track 0's, which starts on engine 0, so the order 3, 0, 2, 1 makes each
        // handover a real change.
        std::vector<std::vector<float>> engineChanges;
        for (int engine : { 3, 0, 2, 1 })
        {
            engineChanges.push_back (findEffectType ("reverb")->defaultParameters());
            engineChanges.back()[0] = (float) engine;
        }

        qvtest::AllocationScope scope;
        // Forty blocks of 1000 frames run through the crossfade and past the last clip's end at
        // 39000, so the empty stretch after it is counted too.
        for (int64_t start = 0; start < 40000; start += 1000)
            snapshot->render (start, left.data(), right.data(), 1000, &meters);
        for (size_t i = 0; i < engineChanges.size() && reverb != nullptr; ++i)
        {
            reverb->setParams (engineChanges[i]);
            snapshot->render (20000 + 1000 * (int64_t) i, left.data(), right.data(), 1000, &meters);
        }
        // Both outputs share one buffer here, the block is shorter than those before and the
        // position jumps back to 0; none of that may touch the heap either.
        snapshot->render (0, left.data(), left.data(), 700, &meters);
        snapshot->reset();
        EXPECT_EQ (scope.allocations(), 0u) << graph;
        EXPECT_EQ (scope.frees(), 0u) << graph;
    }
}

// The dynamics insert in each quality (its oversampled clip included) and band mode, on a track
// and on the master.
TEST (RealTimeRender, RenderingWithOskenAllocatesAndFreesNothing)
{
    for (int quality = 0; quality <= 2; ++quality)
        for (int bandMode = 0; bandMode <= 2; ++bandMode)
        {
            auto f = fullMix();
            auto osken = MixFixture::insert ("osken", 200 + quality);
            osken.parameters[13] = (float) bandMode;
            osken.parameters[23] = (float) quality;
            // push_back stores a copy, so the edits that follow shape only the master's insert.
            // This copy is the last on track 0, which is why inserts.back() finds it in the render
            // loop.
            f.project.tracks[0].inserts.push_back (osken);
            osken.instanceId = uuid (300 + quality);
            osken.parameters[0] = 4.0f;  // "LIMIT", always full band
            f.project.masterInserts.push_back (osken);
            NodeCache cache (true);
            auto snapshot = f.build (&cache);
            std::vector<float> left (1000), right (1000);
            MixMeters meters {};
            OskenTelemetry telemetry;

            qvtest::AllocationScope scope;
            for (int64_t start = 0; start < 40000; start += 1000)
            {
                snapshot->render (start, left.data(), right.data(), 1000, &meters);
                // Meter reading sits inside the scope, so it is held to the same zero. The block
                // counter checked at the end shows that telemetry did arrive, so an idle insert
                // cannot pass.
                snapshot->strips[0].inserts.back()->processor->popMeter (telemetry);
            }
            snapshot->reset();
            snapshot->render (0, left.data(), right.data(), 700, &meters);
            EXPECT_EQ (scope.allocations(), 0u) << quality << " " << bandMode;
            EXPECT_EQ (scope.frees(), 0u) << quality << " " << bandMode;
            EXPECT_GT (telemetry.blockCounter, 0);
        }
}

TEST (RealTimeRender, ClockCallbacksAllocateAndFreeNothing)
{
    auto f = fullMix();
    const auto plain = withoutEffects (fullMix());  // simple snapshots, which crossfade on hand-over
    NodeCache cache (true);
    MixClock clock;
    juce::AudioBuffer<float> buffer (3, 512);
    clock.setLoop (1000, 30000, true);
    clock.play();
    // Every third round hands over the full mix and the others the plain one, so the clock meets
    // changes from plain to plain as well as both ways between the two kinds.
    for (int round = 0; round < 20; ++round)
    {
        clock.setSnapshot ((round % 3 == 0 ? f : plain).build (&cache));  // message thread: build, hand over, drain
        if (round % 4 == 0)
            clock.seek (round * 1000);
        qvtest::AllocationScope scope;
        for (int i = 0; i < 8; ++i)
            clock.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, i % 2 == 0 ? 512 : 96));
        EXPECT_EQ (scope.allocations(), 0u) << round;
        EXPECT_EQ (scope.frees(), 0u) << round;
    }
}

TEST (RealTimeRender, ResamplingToTheDeviceAllocatesNothingWhenTheProjectRateChanges)
{
    MixClock clock;
    LabEngine::Output output (clock);
    clock.setSnapshot (fullMix().build());
    // The output is prepared once, before the rates change, so the counted callbacks have to
    // manage with what was set up by then, whatever the project rate.
    output.prepareToPlay (512, 48000.0);
    clock.play();
    juce::AudioBuffer<float> buffer (2, 512);
    // The device stays at 48000, so these project rates cover a lower, a doubled and an equal one,
    // then a return to the first.
    for (int rate : { 44100, 96000, 48000, 44100 })
    {
        auto f = fullMix();
        f.project.projectSampleRate = rate;
        NodeCache cache (true);
        clock.setSnapshot (f.build (&cache));
        qvtest::AllocationScope scope;
        for (int i = 0; i < 8; ++i)
            output.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, 512));
        EXPECT_EQ (scope.allocations(), 0u) << rate;
        EXPECT_EQ (scope.frees(), 0u) << rate;
    }
}

// Parameter and bypass changes from another thread while the audio side renders; run under
// ThreadSanitizer by scripts/test-tsan.sh.
TEST (RealTimeRender, ConcurrentParameterChangesReachTheAudioSide)
{
    auto f = fullMix();
    NodeCache cache (true);
    auto snapshot = f.build (&cache);
    auto node = snapshot->strips[0].inserts[0];
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&] {
        std::vector<float> left (256), right (256);
        MixMeters meters {};
        // 40000 is not a multiple of 256, so each wrap shifts the block grid: after 39936 comes
        // 192, not 0.
        for (int64_t pos = 0; ! stop.load(); pos = (pos + 256) % 40000)
        {
            snapshot->render (pos, left.data(), right.data(), 256, &meters);
            ++blocks;
        }
    });

    auto values = findEffectType ("stereo-filter")->defaultParameters();
    for (int i = 0; i < 2000; ++i)
    {
        values[1] = 100.0f + (float) (i % 50) * 100.0f;
        node->setParams (values);
        node->bypass.store (i % 7 == 0);
        node->takePeakIn();
        snapshot->strips[1].eq->takePeakOut();
    }
    // The last values are handed over at the next block.
    values[5] = 0.0f;
    node->setParams (values);
    node->bypass.store (false);
    const int seen = blocks.load();
    // One more block would not be enough. With seen at 10, block 11 may have begun before
    // setParams, but 12 and 13 begin after it, so the dirty flag must be cleared by then.
    while (blocks.load() < seen + 3)
        std::this_thread::yield();
    stop.store (true);
    audio.join();
    EXPECT_FALSE (node->paramsDirty.load());
    EXPECT_EQ (node->params[5].load(), 0.0f);
}

// The distortion, chorus and delay parameters swept over their whole ranges from another thread
// while the audio side renders: the output stays finite and bounded and the audio side allocates
// nothing. Run under ThreadSanitizer by scripts/test-tsan.sh.
TEST (RealTimeRender, ConcurrentSweepsOfDistortionChorusAndDelayStayFiniteAndAllocateNothing)
{
    auto f = fullMix();
    NodeCache cache (true);
    auto snapshot = f.build (&cache);
    std::vector<std::shared_ptr<EffectNode>> nodes;
    for (const auto& strip : snapshot->strips)
        for (const auto& node : strip.inserts)
            if (std::find (std::begin (timeAndShapeEffects), std::end (timeAndShapeEffects), node->kind) != std::end (timeAndShapeEffects))
                nodes.push_back (node);
    // Four tracks with three kinds each; the master's delay is not among the strips. The check
    // stands before the thread starts, because a failed ASSERT returns from the test, and
    // destroying a thread that is still joinable ends the program.
    ASSERT_EQ (nodes.size(), 12u);
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    // These three need no atomics: the audio thread alone uses them while it runs, and the test
    // reads them after join, which orders the accesses.
    size_t allocations = 0;
    float peak = 0.0f;
    bool finite = true;

    std::thread audio ([&] {
        std::vector<float> left (256), right (256);
        MixMeters meters {};
        // Opened after the buffers exist and read before they are freed. The sweeping thread
        // allocates vectors meanwhile, so the count has to be this thread's own.
        qvtest::AllocationScope scope;
        for (int64_t pos = 0; ! stop.load(); pos = (pos + 256) % 40000)
        {
            snapshot->render (pos, left.data(), right.data(), 256, &meters);
            for (size_t i = 0; i < 256; ++i)
            {
                // std::max passes over a NaN, since comparisons with it are false, so finiteness
                // is tracked apart from the peak.
                finite = finite && std::isfinite (left[i]) && std::isfinite (right[i]);
                peak = std::max ({ peak, std::abs (left[i]), std::abs (right[i]) });
            }
            ++blocks;
        }
        allocations = scope.allocations() + scope.frees();
    });

    juce::Random r (26);
    for (int i = 0; i < 1500; ++i)
    {
        auto& node = nodes[(size_t) r.nextInt ((int) nodes.size())];
        const auto* type = findEffectType (node->kind);
        std::vector<float> values;
        for (const auto& p : type->params)
            values.push_back (p.normalise (p.min + (p.max - p.min) * r.nextDouble()));
        node->setParams (values);
        node->bypass.store (r.nextInt (20) == 0);
        if (i % 3 == 0)  // let the audio side take most sets on their own
        {
            const int seen = blocks.load();
            while (blocks.load() == seen)
                std::this_thread::yield();
        }
    }
    stop.store (true);
    audio.join();
    EXPECT_EQ (allocations, 0u);
    EXPECT_TRUE (finite);
    EXPECT_LT (peak, 1.0e4f);
}
