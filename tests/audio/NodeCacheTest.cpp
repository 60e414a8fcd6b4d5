/*
 * Drives NodeCache through successive builds and checks which effect nodes and strip states are
 * reused, replaced or dropped. A build is a fixed sequence: beginBuild with the sample rate, then
 * requests for chains, single nodes, EQ nodes and strip states, then prune, which drops what was
 * not asked for. Reuse is checked by comparing pointers, since the same object means the same
 * running effect state. The constructor flag marks a live cache, where a removed insert stays in
 * its chain, bypassed, until its fade-out has settled.
 */
#include "audio/effects/NodeCache.h"
#include "model/EffectCatalogue.h"

#include <gtest/gtest.h>

using namespace marrowick::lab;

namespace
{
// The kind must exist in the catalogue, because the lookup result is used without a check.
// Parameters start at the type's defaults.
InsertSlot slot (const char* id, const char* kind)
{
    InsertSlot s;
    s.instanceId = id;
    s.kind = kind;
    s.parameters = findEffectType (kind)->defaultParameters();
    return s;
}

// Renders one block through every node so that fades advance as they would during playback.
void play (const std::vector<std::shared_ptr<EffectNode>>& chain)
{
    // The input is silence; what matters is that process runs. At 48 kHz, 256 frames last about
    // 5.3 ms, enough for a fade to settle.
    float left[256] = {}, right[256] = {};
    for (const auto& node : chain)
        node->process (left, right, 256);
}
} // namespace

TEST (NodeCache, SameIdAndKindKeepsTheNodeWithNewValues)
{
    NodeCache cache (true);
    cache.beginBuild (48000.0);
    auto filter = slot ("f", "stereo-filter");
    auto first = cache.insertChain ("T", { filter });
    auto state = cache.stripState ("T");
    cache.prune();

    // New values and the bypass flag are written into the existing node, so an edit during
    // playback does not reset the effect.
    filter.parameters[1] = 800.0f;
    filter.bypass = true;
    cache.beginBuild (48000.0);
    auto second = cache.insertChain ("T", { filter });
    EXPECT_EQ (second[0], first[0]);
    EXPECT_EQ (second[0]->params[1].load(), 800.0f);
    EXPECT_TRUE (second[0]->bypass.load());
    EXPECT_EQ (cache.stripState ("T"), state);
    cache.prune();

    // Another kind under the same id is a new node.
    cache.beginBuild (48000.0);
    auto replaced = cache.insertChain ("T", { slot ("f", "distortion") });
    // The old node is still held by first, so a new node cannot reuse its address and make this
    // comparison misleading.
    EXPECT_NE (replaced[0], first[0]);
    EXPECT_EQ (replaced[0]->kind, "distortion");
}

TEST (NodeCache, RemovedInsertFadesOutInALiveCacheOnly)
{
    for (bool live : { true, false })
    {
        NodeCache cache (live);
        cache.beginBuild (48000.0);
        auto chain = cache.insertChain ("T", { slot ("a", "stereo-filter"), slot ("b", "stereo-filter"), slot ("c", "stereo-filter") });
        cache.prune();
        // The chain has to run before the removal, so that b is an effect already in use when it
        // is taken out.
        play (chain);

        cache.beginBuild (48000.0);
        auto without = cache.insertChain ("T", { slot ("a", "stereo-filter"), slot ("c", "stereo-filter") });
        cache.prune();
        if (! live)
        {
            EXPECT_EQ (without.size(), 2u);
            EXPECT_EQ (cache.findNode ("b"), nullptr);
            continue;
        }
        // The removed b keeps its old place between a and c. Moving it would change the processing
        // order while it is still audible.
        ASSERT_EQ (without.size(), 3u);
        EXPECT_EQ (without[1], chain[1]);
        EXPECT_TRUE (without[1]->bypass.load());

        play (without);  // one block: the fade-out completes
        // The settled flag tells the next build that b no longer contributes, so it can leave the
        // chain without a click.
        EXPECT_TRUE (chain[1]->settled.load());
        cache.beginBuild (48000.0);
        auto settledOut = cache.insertChain ("T", { slot ("a", "stereo-filter"), slot ("c", "stereo-filter") });
        cache.prune();
        EXPECT_EQ (settledOut.size(), 2u);
        EXPECT_EQ (cache.findNode ("b"), nullptr);
    }
}

TEST (NodeCache, AnInsertMovedToAnotherTrackGetsANewNode)
{
    NodeCache cache (true);
    cache.beginBuild (48000.0);
    auto first = cache.insertChain ("A", { slot ("x", "stereo-filter") });
    cache.insertChain ("B", {});
    cache.prune();
    play (first);

    // Moved from A (built first) to B: A keeps its own node fading out, B gets another one.
    cache.beginBuild (48000.0);
    // A is built first and takes the old node for its fade-out before B asks for the same id.
    // Sharing one node would run it twice per block, once in each track.
    auto a = cache.insertChain ("A", {});
    auto b = cache.insertChain ("B", { slot ("x", "stereo-filter") });
    cache.prune();
    ASSERT_EQ (a.size(), 1u);
    ASSERT_EQ (b.size(), 1u);
    EXPECT_EQ (a[0], first[0]);
    EXPECT_NE (b[0], first[0]);

    // The next build does not hand B's node back to A.
    cache.beginBuild (48000.0);
    auto a2 = cache.insertChain ("A", {});
    auto b2 = cache.insertChain ("B", { slot ("x", "stereo-filter") });
    cache.prune();
    EXPECT_TRUE (a2.empty());
    EXPECT_EQ (b2[0], b[0]);
    // Had A claimed this node for a fade-out, it would be bypassed and B would lose its filter.
    EXPECT_FALSE (b2[0]->bypass.load());
}

TEST (NodeCache, ChannelEqNodesStripStatesAndPruning)
{
    NodeCache cache (true);
    ChannelEq eq;
    eq.on = true;
    eq.bands[0].gainDb = 3.0;
    cache.beginBuild (48000.0);
    auto node = cache.channelEqNode ("T", eq);
    cache.stripState ("T");
    cache.prune();
    EXPECT_EQ (node->kind, "channel-eq");
    EXPECT_EQ (node->id, "eq:T");
    EXPECT_EQ (node->paramCount, 12);
    EXPECT_FALSE (node->bypass.load());

    // Switching the EQ off bypasses the node rather than removing it, and band values still reach
    // it: params[1] follows the gain of band 0.
    eq.on = false;
    eq.bands[0].gainDb = -2.0;
    cache.beginBuild (48000.0);
    // The lookup comes before the EQ is requested, which shows that beginBuild alone drops
    // nothing; only prune does.
    EXPECT_EQ (cache.findNode ("eq:T"), node);
    EXPECT_EQ (cache.channelEqNode ("T", eq), node);
    EXPECT_TRUE (node->bypass.load());
    EXPECT_EQ (node->params[1].load(), -2.0f);
    cache.prune();

    // The track is gone: its EQ node and strip state leave at the next build.
    cache.beginBuild (48000.0);
    EXPECT_EQ (cache.findNode ("missing"), nullptr);
    // Nothing was requested in this build, so prune clears everything, even in a live cache.
    cache.prune();
    EXPECT_EQ (cache.nodeCount(), 0u);
    EXPECT_EQ (cache.stripStateCount(), 0u);
}

TEST (NodeCache, NewSampleRateGivesNewObjects)
{
    NodeCache cache (true);
    cache.beginBuild (48000.0);
    auto node = cache.insertNode (slot ("a", "stereo-filter"));
    auto state = cache.stripState ("T");
    cache.prune();
    cache.beginBuild (48000.0);
    EXPECT_EQ (cache.insertNode (slot ("a", "stereo-filter")), node);
    EXPECT_EQ (cache.stripState ("T"), state);
    cache.prune();
    // Ids and kinds are unchanged here, so the sample rate alone must force new nodes and strip
    // states.
    cache.beginBuild (44100.0);
    EXPECT_NE (cache.insertNode (slot ("a", "stereo-filter")), node);
    EXPECT_NE (cache.stripState ("T"), state);
}
