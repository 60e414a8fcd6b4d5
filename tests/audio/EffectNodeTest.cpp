/*
 * Checks what a node adds around its processor: handing over parameters, fading in and out of
 * bypass, metering peaks and reporting when it is settled. Expected outputs come from a bare
 * stereo filter that is fed the same blocks, and fades are checked as a linear blend between that
 * output and the dry input. Filters carry memory from block to block, so node and reference have
 * to see the same blocks in the same order. Flags and parameters are atomics that the tests set or
 * read between calls to process.
 */
#include "audio/effects/EffectNode.h"
#include "audio/effects/StereoFilterDsp.h"
#include "model/EffectCatalogue.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace marrowick::lab;

namespace
{
std::vector<float> filterValues (float cutoff)
{
    auto values = findEffectType ("stereo-filter")->defaultParameters();
    // Slot 1 is the cutoff; the other slots keep their catalogue defaults.
    values[1] = cutoff;
    return values;
}

struct Block
{
    std::vector<float> left, right;

    // The seed is a frame offset: Block (256, 256) continues Block (256, 0) without a seam. Equal
    // arguments give equal samples, so a second Block serves as the untouched original.
    explicit Block (int n, int seed = 0) : left ((size_t) n), right ((size_t) n)
    {
        for (int i = 0; i < n; ++i)
        {
            left[(size_t) i] = 0.5f * std::sin (0.3f * (float) (i + seed));
            right[(size_t) i] = 0.4f * std::cos (0.17f * (float) (i + seed));
        }
    }
};

// The stereo filter as the node prepares it, for expected outputs.
std::unique_ptr<EffectDsp> referenceFilter (const std::vector<float>& values)
{
    auto dsp = createStereoFilterDsp();
    dsp->prepare (48000.0);
    dsp->setParams (values.data(), (int32_t) values.size());
    dsp->reset();
    dsp->setParams (values.data(), (int32_t) values.size());
    return dsp;
}
} // namespace

TEST (EffectNode, ParameterCountIsFixedAtConstruction)
{
    // More values than a node holds: the surplus is dropped and the count stays at 32, whatever
    // later calls pass.
    std::vector<float> forty (40, 1.0f);
    EffectNode node ("id", "stereo-filter", forty, false, 48000.0, false);
    EXPECT_EQ (node.paramCount, 32);

    std::vector<float> fifty (50, 2.0f);
    node.setParams (fifty);
    EXPECT_EQ (node.params[31].load(), 2.0f);

    // A short vector overwrites only the slots it covers, so slot 3 keeps the 2.0 from the call
    // before.
    node.setParams ({ 3.0f, 3.0f, 3.0f });
    EXPECT_EQ (node.params[2].load(), 3.0f);
    EXPECT_EQ (node.params[3].load(), 2.0f);
    // Still set because no block has been processed since; process is what clears it.
    EXPECT_TRUE (node.paramsDirty.load());
}

TEST (EffectNode, UnknownKindPassesThroughUnmetered)
{
    // Created as a live node, yet settled from the start: without a processor there is nothing to
    // fade in.
    EffectNode node ("id", "osken-2", { 1.0f }, false, 48000.0, true);
    EXPECT_FALSE (node.hasProcessor());
    EXPECT_TRUE (node.settled.load());
    Block block (256), original (256);
    node.process (block.left.data(), block.right.data(), 256);
    EXPECT_EQ (block.left, original.left);
    EXPECT_EQ (node.takePeakIn(), 0.0f);
    node.reset();
    EXPECT_TRUE (node.settled.load());  // still settled: a removed node of this kind can be pruned
}

TEST (EffectNode, OfflineNodeStartsAppliedAndLiveNodeFadesIn)
{
    const auto values = filterValues (500.0f);
    Block in (256);

    // The last argument picks the start: false applies the effect fully from frame 0, so the
    // output can be compared exactly; true, as below, fades it in.
    EffectNode offline ("a", "stereo-filter", values, false, 48000.0, false);
    Block a = in;
    offline.process (a.left.data(), a.right.data(), 256);
    Block expected = in;
    referenceFilter (values)->process (expected.left.data(), expected.right.data(), 256);
    EXPECT_EQ (a.left, expected.left);

    EffectNode live ("b", "stereo-filter", values, false, 48000.0, true);
    Block b = in;
    live.process (b.left.data(), b.right.data(), 256);
    for (int i : { 0, 100, 255 })
    {
        // The gain counts from i + 1, so it starts at 1 / 256 and reaches exactly 1 on frame 255,
        // leaving no step at the next block.
        const float g = (float) (i + 1) / 256.0f;
        EXPECT_NEAR (b.left[(size_t) i], in.left[(size_t) i] + (expected.left[(size_t) i] - in.left[(size_t) i]) * g, 1e-6f) << i;
    }
    // The fade is complete here, but settled stands for a node that passes its input dry, not for
    // one that is fully on.
    EXPECT_FALSE (live.settled.load());
}

TEST (EffectNode, BypassFadesOutThenPassesDryAndComesBackReset)
{
    const auto values = filterValues (300.0f);
    EffectNode node ("a", "stereo-filter", values, false, 48000.0, false);
    auto reference = referenceFilter (values);

    Block first (256, 0);
    Block expectedFirst = first;
    node.process (first.left.data(), first.right.data(), 256);
    reference->process (expectedFirst.left.data(), expectedFirst.right.data(), 256);

    node.bypass.store (true);
    Block fade (256, 256), dry (256, 256), processed (256, 256);
    // The reference has already run the first block, so its memories match the node's and this is
    // what the node computes underneath the fade.
    reference->process (processed.left.data(), processed.right.data(), 256);
    node.process (fade.left.data(), fade.right.data(), 256);
    for (int i : { 0, 128, 255 })
    {
        // The fade-in mirrored: frame 128 keeps 127 / 256 of the effect and frame 255 none, so the
        // dry blocks that follow join without a click.
        const float g = 1.0f - (float) (i + 1) / 256.0f;
        EXPECT_NEAR (fade.left[(size_t) i], dry.left[(size_t) i] + (processed.left[(size_t) i] - dry.left[(size_t) i]) * g, 1e-6f);
    }
    EXPECT_NEAR (fade.left[255], dry.left[255], 1e-7f);
    EXPECT_TRUE (node.settled.load());
    // Reading a peak clears it. Both are emptied here so that the readings below belong to the
    // bypassed block alone.
    node.takePeakIn();
    node.takePeakOut();

    Block bypassed (256, 512), original (256, 512);
    node.process (bypassed.left.data(), bypassed.right.data(), 256);
    EXPECT_EQ (bypassed.left, original.left);
    EXPECT_TRUE (node.settled.load());
    const float inputPeak = node.takePeakIn();
    EXPECT_GT (inputPeak, 0.0f);
    // A bypassed node still meters, and since it passes the input on, both peaks are the same.
    EXPECT_EQ (node.takePeakOut(), inputPeak);

    // Back on: the processor starts from empty memories and fades in over one block.
    node.bypass.store (false);
    Block back (256, 768), backDry (256, 768), backProcessed (256, 768);
    // A new reference, not the one used above: the node matches it only if it dropped the memories
    // from before the bypass.
    referenceFilter (values)->process (backProcessed.left.data(), backProcessed.right.data(), 256);
    node.process (back.left.data(), back.right.data(), 256);
    EXPECT_NEAR (back.left[255], backProcessed.left[255], 1e-6f);
    EXPECT_NEAR (back.left[10], backDry.left[10] + (backProcessed.left[10] - backDry.left[10]) * (11.0f / 256.0f), 1e-6f);
    EXPECT_FALSE (node.settled.load());
}

TEST (EffectNode, LongBlocksProcessOnlyTheFirst256Frames)
{
    EffectNode node ("a", "stereo-filter", filterValues (200.0f), false, 48000.0, false);
    Block block (300), original (300);
    for (int i = 256; i < 300; ++i)
        block.left[(size_t) i] = block.right[(size_t) i] = 7.0f;
    node.process (block.left.data(), block.right.data(), 300);
    EXPECT_NE (block.left[100], original.left[100]);
    EXPECT_EQ (block.left[299], 7.0f);
    // The signal itself peaks at about 0.5, so a reading of 7 would mean the tail had been
    // included.
    EXPECT_LT (node.takePeakIn(), 1.0f);  // the 7.0 frames were not metered
    EXPECT_EQ (node.takePeakIn(), 0.0f);  // a second read without audio in between
}

TEST (EffectNode, ParameterChangeReachesTheProcessorAtTheNextBlock)
{
    EffectNode node ("a", "stereo-filter", filterValues (200.0f), false, 48000.0, false);
    // Lets the node run with its first values, so the change below meets a processor already in
    // use.
    Block warm (256);
    node.process (warm.left.data(), warm.right.data(), 256);

    auto mixZero = filterValues (200.0f);
    mixZero[5] = 0.0f;  // a dry mix makes the output equal to the input
    node.setParams (mixZero);
    Block block (256, 9), original (256, 9);
    node.process (block.left.data(), block.right.data(), 256);
    // Equal from the very first frame, so the new mix has to apply to the whole block without a
    // glide.
    EXPECT_EQ (block.left, original.left);
    EXPECT_FALSE (node.paramsDirty.load());
}
