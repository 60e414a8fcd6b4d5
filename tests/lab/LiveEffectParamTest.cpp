/*
 * Checks how a parameter edit reaches an effect that is already playing. Each test adds an insert
 * to the first track, then calls setEffectParameter, passing false for a drag step and true for
 * the release. A drag step writes straight into the cached node, and the mix is replaced only on
 * release or when no node is cached.
 */
#include "LabEditFixture.h"

#include "lab/ChannelEdits.h"
#include "model/EffectCatalogue.h"
#include "model/ProjectOperations.h"

using namespace labtest;
namespace commands = marrowick::lab::commands;

namespace
{
class LiveEffectParamTest : public LabEditFixture
{
public:
    void SetUp() override
    {
        adoptStandardProject();
        cycle.hooks.refreshEffectEditors = [this] { ++editorRefreshes; };
    }

    juce::String add (const char* type)
    {
        // EXPECT is used because gtest's ASSERT cannot appear in a function that returns a value.
        InsertSlot slot;
        EXPECT_TRUE (addInsert (cycle.project(), cycle.project().tracks[0].trackId, type, -1, &slot).wasOk());
        cycle.commitEdit (true);
        return slot.instanceId;
    }

    float nodeValue (const std::shared_ptr<EffectNode>& node, const char* type, const char* id)
    {
        return node->params[(size_t) findEffectType (type)->paramIndex (id)].load();
    }

    int editorRefreshes = 0;
};
} // namespace

TEST_F (LiveEffectParamTest, ADragMovesTheRunningEffectWithoutANewMixAndReleasesAsOneStep)
{
    const auto id = add ("stereo-filter");
    const auto node = cycle.nodeCache.findNode (id);
    ASSERT_NE (node, nullptr);
    const auto mix = cycle.playingMix();
    const auto entries = cycle.history.size();
    const int refreshesBefore = refreshes;
    for (int step = 1; step <= 10; ++step)
    {
        // Cleared on every pass, so the flag checked below can only come from this step's call.
        node->paramsDirty = false;
        ASSERT_TRUE (commands::setEffectParameter (cycle, id, "cutoffHz", 200.0 * step, false).wasOk());
        EXPECT_TRUE (node->paramsDirty.load());
        EXPECT_FLOAT_EQ (nodeValue (node, "stereo-filter", "cutoffHz"), 200.0f * (float) step);
    }
    EXPECT_EQ (cycle.playingMix(), mix);  // no rebuild while dragging
    EXPECT_EQ (refreshes, refreshesBefore);
    EXPECT_EQ (editorRefreshes, 10);
    EXPECT_EQ (cycle.history.size(), entries);

    ASSERT_TRUE (commands::setEffectParameter (cycle, id, "cutoffHz", 2500.0, true).wasOk());
    EXPECT_NE (cycle.playingMix(), mix);
    EXPECT_EQ (cycle.history.size(), entries + 1);
    EXPECT_EQ (cycle.nodeCache.findNode (id), node);
    // The drag steps changed the project without a history entry, so undo goes from 2500 to the
    // last dragged value, 200 * 10 = 2000.
    cycle.undo();
    EXPECT_FLOAT_EQ (parameterValue (*findInsert (cycle.project(), id), "cutoffHz"), 2000.0f);
}

TEST_F (LiveEffectParamTest, ASyncedDelayTakesItsTimeAtTheTempoLive)
{
    cycle.project().tempoBpm = 100.0;
    const auto id = add ("delay");
    const auto node = cycle.nodeCache.findNode (id);
    ASSERT_NE (node, nullptr);
    // At 100 BPM a quarter note lasts 60000 / 100 = 600 ms, which only the node receives.
    ASSERT_TRUE (commands::setEffectParameter (cycle, id, "division", 8.0, false).wasOk());  // 1/4
    EXPECT_FLOAT_EQ (nodeValue (node, "delay", "timeMs"), 600.0f);
    EXPECT_FLOAT_EQ (parameterValue (*findInsert (cycle.project(), id), "timeMs"), 375.0f);  // the stored free time stays
}

TEST_F (LiveEffectParamTest, WithoutARunningEffectAStepStillReachesTheMix)
{
    const auto id = add ("chorus");
    cycle.nodeCache.beginBuild (1.0);  // a new rate empties the cache
    const auto mix = cycle.playingMix();
    ASSERT_TRUE (commands::setEffectParameter (cycle, id, "mix", 0.9, false).wasOk());
    // With no node to write to, even a drag step must replace the mix, which puts a node for this
    // id back in the cache.
    EXPECT_NE (cycle.playingMix(), mix);
    EXPECT_NE (cycle.nodeCache.findNode (id), nullptr);
    EXPECT_TRUE (commands::setEffectParameter (cycle, "gone", "mix", 0.5, false).failed());
}
