/*
 * Runs one effect processor in place on a stereo block and crossfades it in and out as bypass
 * changes. Parameter values and the bypass flag arrive through atomics, which process() reads at
 * the start of a block. The wet gain carries the fade state between blocks: 0 leaves the input
 * untouched, 1 is the processor's output alone. The settled flag is raised while the node is not
 * altering the audio.
 */
#include "audio/effects/EffectNode.h"

#include "audio/MixMeters.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{

namespace
{
float blockPeak (const float* left, const float* right, int32_t n) noexcept
{
    return std::max (peakOf (left, n), peakOf (right, n));
}
} // namespace

EffectNode::EffectNode (juce::String nodeId, juce::String nodeKind, const std::vector<float>& values, bool bypassed,
                        double rate, bool live)
    : id (std::move (nodeId)),
      kind (std::move (nodeKind)),
      sampleRate (rate),
      processor (createEffectDsp (kind)),
      paramCount ((int32_t) std::min<size_t> (values.size(), (size_t) maxParams))
{
    if (processor != nullptr)
    {
        // Reset comes last because processors such as the delay snap their glides to the current
        // parameters there; otherwise the first block would glide from the defaults.
        processor->prepare (sampleRate);
        processor->setParams (values.data(), paramCount);
        processor->reset();
    }
    setParams (values);  // held as pending too, so the first block hands them over again
    bypass.store (bypassed);
    if (bypassed)
    {
        wet = 0.0f;
        settled.store (true);
    }
    else
    {
        // A live node starts dry, so its first block fades in rather than switching the effect on
        // with a step.
        wet = live ? 0.0f : 1.0f;
        settled.store (processor == nullptr);
    }
}

void EffectNode::setParams (const std::vector<float>& values)
{
    const size_t n = std::min (values.size(), (size_t) paramCount);
    for (size_t i = 0; i < n; ++i)
        params[i].store (values[i], std::memory_order_relaxed);
    paramsDirty.store (true, std::memory_order_release);
}

void EffectNode::process (float* left, float* right, int32_t frames) noexcept
{
    if (processor == nullptr || frames <= 0)
        return;

    // The flag is cleared before the copy, so a set that lands during it raises the flag again and
    // the next block copies everything afresh.
    if (paramsDirty.exchange (false, std::memory_order_acquire))
    {
        float values[maxParams];
        for (int32_t i = 0; i < paramCount; ++i)
            values[i] = params[(size_t) i].load (std::memory_order_relaxed);
        processor->setParams (values, paramCount);
    }

    const int32_t n = std::min (frames, maxBlock);
    const float target = bypass.load (std::memory_order_relaxed) ? 0.0f : 1.0f;
    const float inputPeak = blockPeak (left, right, n);

    // Exact comparison holds because a finished fade assigns the target itself.
    if (wet == 0.0f && target == 0.0f)
    {
        raisePeak (peakIn, inputPeak);
        raisePeak (peakOut, inputPeak);
        settled.store (true, std::memory_order_relaxed);
        return;
    }

    settled.store (false, std::memory_order_relaxed);
    if (wet == 0.0f)
        processor->reset();  // back from bypass: no stale tail or filter memory

    const bool fading = wet != target;
    if (fading)
    {
        std::copy (left, left + n, dryLeft.begin());
        std::copy (right, right + n, dryRight.begin());
    }

    processor->process (left, right, n);

    if (fading)
    {
        for (int32_t i = 0; i < n; ++i)
        {
            // Over four frames from 0 to 1 the gain is 0.25, 0.5, 0.75, 1, so the last frame lands
            // on the target.
            const float g = wet + (target - wet) * (float) (i + 1) / (float) n;
            left[i] = dryLeft[(size_t) i] + (left[i] - dryLeft[(size_t) i]) * g;
            right[i] = dryRight[(size_t) i] + (right[i] - dryRight[(size_t) i]) * g;
        }
        wet = target;
        settled.store (target == 0.0f, std::memory_order_relaxed);
    }

    raisePeak (peakIn, inputPeak);
    raisePeak (peakOut, blockPeak (left, right, n));
}

// Jumps straight to the bypass state without a fade.
void EffectNode::reset() noexcept
{
    if (processor != nullptr)
        processor->reset();
    wet = bypass.load (std::memory_order_relaxed) ? 0.0f : 1.0f;
    // A node without a processor passes audio untouched and so is always settled.
    settled.store (wet == 0.0f || processor == nullptr, std::memory_order_relaxed);
}

float EffectNode::takePeakIn() noexcept { return takePeak (peakIn); }
float EffectNode::takePeakOut() noexcept { return takePeak (peakOut); }

} // namespace marrowick::lab
