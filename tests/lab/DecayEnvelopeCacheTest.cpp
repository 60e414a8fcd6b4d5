#include "lab/LabJobPool.h"
#include "lab/effects/DecayEnvelopeCache.h"
#include "model/EffectCatalogue.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

using namespace std::chrono_literals;
using namespace marrowick::lab;

namespace
{
struct DecayCacheTest : ::testing::Test
{
    DecayCacheTest()
    {
        cache.onReady = [this] { ++ready; };
    }

    // The size shapes the decay (the mix does not: the envelope is the wet response).
    std::vector<float> reverb (float size)
    {
        auto v = findEffectType ("reverb")->defaultParameters();
        v[(size_t) findEffectType ("reverb")->paramIndex ("size")] = size;
        return v;
    }

    bool waitForReady (int count) { return qvtest::pumpMessagesUntil ([&] { return ready >= count; }, 60s); }

    juce::ScopedJuceInitialiser_GUI gui;
    LabJobPool pool;
    DecayEnvelopeCache cache { pool };
    int ready = 0;
};
} // namespace

TEST_F (DecayCacheTest, RendersOffTheMessageThreadAndReusesEnvelopesByKey)
{
    EXPECT_TRUE (cache.envelopeFor (reverb (0.25f), 44100).empty());  // nothing finished yet
    EXPECT_FALSE (cache.isCurrent());
    ASSERT_TRUE (waitForReady (1));
    const auto first = cache.envelopeFor (reverb (0.25f), 44100);
    EXPECT_TRUE (cache.isCurrent());
    ASSERT_EQ (first.size(), 300u);  // 6 s in 20 ms windows
    EXPECT_EQ (cache.renderCount(), 1);

    // The same values again: no render.
    (void) cache.envelopeFor (reverb (0.25f), 44100);
    EXPECT_EQ (cache.renderCount(), 1);

    // A new size renders; until it is done the last envelope stays on screen.
    EXPECT_EQ (cache.envelopeFor (reverb (0.8f), 44100), first);
    EXPECT_FALSE (cache.isCurrent());
    EXPECT_EQ (cache.renderCount(), 2);
    ASSERT_TRUE (waitForReady (2));
    EXPECT_NE (cache.envelopeFor (reverb (0.8f), 44100), first);
    EXPECT_TRUE (cache.isCurrent());

    // Back to the first values: from the cache at once. Only the rate changed: a new render.
    EXPECT_EQ (cache.envelopeFor (reverb (0.25f), 44100), first);
    EXPECT_EQ (cache.renderCount(), 2);
    (void) cache.envelopeFor (reverb (0.25f), 48000);
    EXPECT_EQ (cache.renderCount(), 3);
    ASSERT_TRUE (waitForReady (3));
    (void) cache.envelopeFor (reverb (0.25f), 48000);
    EXPECT_TRUE (cache.isCurrent());
}

TEST_F (DecayCacheTest, SettingsThatChangeDuringARenderRenderOnlyTheNewest)
{
    (void) cache.envelopeFor (reverb (0.1f), 44100);
    // While that one runs (its result waits for the message loop), a drag passes two more values.
    (void) cache.envelopeFor (reverb (0.2f), 44100);
    (void) cache.envelopeFor (reverb (0.3f), 44100);
    EXPECT_EQ (cache.renderCount(), 1);
    ASSERT_TRUE (waitForReady (2));
    EXPECT_EQ (cache.renderCount(), 2);
    (void) cache.envelopeFor (reverb (0.3f), 44100);
    EXPECT_TRUE (cache.isCurrent());
}

TEST_F (DecayCacheTest, ACacheGoneBeforeItsRenderFinishedIsLeftAlone)
{
    auto doomed = std::make_unique<DecayEnvelopeCache> (pool);
    bool called = false;
    doomed->onReady = [&] { called = true; };
    (void) doomed->envelopeFor (reverb (0.5f), 44100);
    doomed.reset();
    // The job thread has done everything asked before this one once it runs.
    std::atomic<bool> done { false };
    pool.runInBackground ([&] { done = true; });
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return done.load(); }, 60s));
    EXPECT_TRUE (qvtest::pumpPostedMessages());
    EXPECT_FALSE (called);
}

TEST_F (DecayCacheTest, FinishedRendersCanBeTakenBeforeTheirMessageArrives)
{
    (void) cache.envelopeFor (reverb (0.6f), 44100);
    std::atomic<bool> done { false };
    pool.runInBackground ([&] { done = true; });
    while (! done.load())
        juce::Thread::sleep (5);
    EXPECT_EQ (ready, 0) << "nothing delivered before it is taken or its message runs";

    cache.takeFinished();
    EXPECT_EQ (ready, 1);
    EXPECT_EQ (cache.envelopeFor (reverb (0.6f), 44100).size(), 300u);
    EXPECT_TRUE (cache.isCurrent());
    EXPECT_EQ (cache.shownEnvelope().size(), 300u);
    // The posted message finds nothing left to deliver.
    EXPECT_TRUE (qvtest::pumpPostedMessages());
    EXPECT_EQ (ready, 1);
    EXPECT_EQ (cache.renderCount(), 1);
}
