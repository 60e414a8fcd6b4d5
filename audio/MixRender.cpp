/*
 * Mixes a span of timeline frames into left and right buffers, block by block, along one of two
 * paths. Without a graph, runs of clips with the same strip index are summed straight into output
 * that render has cleared. With a graph, strips pass through effects and gain onto a bus, which
 * goes through the master chain and then overwrites the output. Both paths read clips through
 * readVoice and raise peaks as they go. Effects and gain states carry over between blocks, so
 * graph blocks must be rendered one at a time in timeline order, with reset called before a jump.
 */
#include "audio/MixSnapshot.h"

#include "core/FrameArithmetic.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace marrowick::lab
{

namespace
{
constexpr int32_t blockFrames = MixSnapshot::blockFrames;

int64_t voiceEnd (const MixClip& v) { return saturatingAdd (v.startFrame, v.lengthFrames); }

// Adds frames [from, to) of one voice, whatever their fades and source range, to the block buffers
// that start at timeline frame blockStart.
void readVoiceFrames (const MixClip& v, int64_t blockStart, int64_t from, int64_t to, int64_t available,
                      const float* sourceLeft, const float* sourceRight, float* left, float* right) noexcept
{
    for (int64_t i = from; i < to; ++i)
    {
        const int64_t d = i - v.startFrame;
        // With startFrame 1000 and sourceOffset 200, timeline frame 1010 gives d = 10 and reads
        // source frame 210.
        const int64_t idx = v.sourceOffset + d;
        if (idx < 0 || idx >= available)
            continue;
        float f = v.gain;
        // The caller's from is never before startFrame, so d >= 0 and a zero-length fade never
        // gets as far as the division. A fade of 4 frames gives x = 0, 0.25, 0.5, 0.75, or 0.125
        // to 0.875 when centred.
        if (d < v.fadeInFrames)
            f *= fadeGain (v.curve, v.fadeInCentred ? ((double) d + 0.5) / (double) v.fadeInFrames : (double) d / (double) v.fadeInFrames);
        // Mirrors the fade-in: with length 100 and a fade of 4, frame 96 gets 0.75 and frame 99
        // gets 0, or 0.875 and 0.125 when centred. Where the two fades overlap, both factors
        // apply.
        if (d >= v.lengthFrames - v.fadeOutFrames)
            f *= fadeGain (v.curve, v.fadeOutCentred ? ((double) (v.lengthFrames - d) - 0.5) / (double) v.fadeOutFrames
                                                     : (double) (v.lengthFrames - d - 1) / (double) v.fadeOutFrames);
        const auto k = (size_t) (i - blockStart);
        left[k] += f * sourceLeft[idx] * v.gainLeft;
        right[k] += f * sourceRight[idx] * v.gainRight;
    }
}

// The same for n frames outside both fades with source audio under all of them, where the factor is
// the clip gain alone: four at a time, with the products rounded in the same order.
void readPlainFrames (const MixClip& v, const float* sourceLeft, const float* sourceRight, float* left, float* right, int64_t n) noexcept
{
    int64_t k = 0;
#if defined(__SSE2__)
    const __m128 gain = _mm_set1_ps (v.gain), gainLeft = _mm_set1_ps (v.gainLeft), gainRight = _mm_set1_ps (v.gainRight);
    for (; k + 4 <= n; k += 4)
    {
        // Gain times sample comes first, then the side gain, as in the scalar loops. Another
        // grouping could round differently, and a frame's value would then depend on where the
        // block boundaries fall. The loads are unaligned because a clip can start at any frame.
        _mm_storeu_ps (left + k, _mm_add_ps (_mm_loadu_ps (left + k), _mm_mul_ps (_mm_mul_ps (gain, _mm_loadu_ps (sourceLeft + k)), gainLeft)));
        _mm_storeu_ps (right + k, _mm_add_ps (_mm_loadu_ps (right + k), _mm_mul_ps (_mm_mul_ps (gain, _mm_loadu_ps (sourceRight + k)), gainRight)));
    }
#endif
    for (; k < n; ++k)
    {
        left[k] += v.gain * sourceLeft[k] * v.gainLeft;
        right[k] += v.gain * sourceRight[k] * v.gainRight;
    }
}

// Adds one voice to the block buffers that stand for timeline frames blockStart .. blockStart + n - 1.
void readVoice (const MixClip& v, int64_t blockStart, int32_t n, float* left, float* right) noexcept
{
    const int64_t from = std::max (blockStart, v.startFrame);
    const int64_t to = std::min (voiceEnd (v), blockStart + n);
    if (from >= to)
        return;

    const auto& audio = v.asset->audio;
    // Takes the smaller of the two lengths, so no read goes past the decoded samples.
    const int64_t available = std::min<int64_t> (v.asset->frames, audio.getNumSamples());
    if (audio.getNumChannels() < 1)
        return;
    const float* sourceLeft = audio.getReadPointer (0);
    const float* sourceRight = audio.getNumChannels() >= 2 ? audio.getReadPointer (1) : sourceLeft;

    // The frames past the fade-in, before the fade-out and over source audio (the bounds saturate
    // towards including fewer frames).
    const int64_t sourceStart = saturatingSubtract (v.startFrame, v.sourceOffset);  // the frame that reads source frame 0
    // Clamping both bounds into [from, to) makes the three calls below cover each frame exactly
    // once. For a clip at 1000 with a fade-in of 100, frames 1064 to 1128 split at 1100: 36 faded,
    // then 28 plain.
    const int64_t plainFrom = std::clamp (std::max (saturatingAdd (v.startFrame, v.fadeInFrames), sourceStart), from, to);
    // When the fades overlap or the source runs out early, this bound is clamped up to plainFrom:
    // the plain range is empty and the last call takes the rest.
    const int64_t plainTo = std::clamp (std::min (saturatingAdd (v.startFrame, v.lengthFrames - v.fadeOutFrames),
                                                  saturatingAdd (sourceStart, available)),
                                        plainFrom, to);
    readVoiceFrames (v, blockStart, from, plainFrom, available, sourceLeft, sourceRight, left, right);
    const int64_t firstSource = v.sourceOffset + (plainFrom - v.startFrame);
    readPlainFrames (v, sourceLeft + firstSource, sourceRight + firstSource, left + (plainFrom - blockStart),
                     right + (plainFrom - blockStart), plainTo - plainFrom);
    readVoiceFrames (v, blockStart, plainTo, to, available, sourceLeft, sourceRight, left, right);
}

// Both ranges are half-open: a clip whose end is 512 does not touch a block starting at 512.
bool voiceTouches (const MixClip& v, int64_t blockStart, int64_t blockEnd)
{
    return v.startFrame < blockEnd && blockStart < voiceEnd (v);
}

void meterStrip (MixMeters* meters, int32_t index, const float* left, const float* right, int32_t n) noexcept
{
    // The last metered strip, 255, uses entries 510 and 511, just below the master's. Strips past
    // it still sound, only unmetered.
    if (meters == nullptr || index < 0 || index >= meteredStrips)
        return;
    raisePeak ((*meters)[(size_t) (2 * index)], peakOf (left, n));
    raisePeak ((*meters)[(size_t) (2 * index + 1)], peakOf (right, n));
}

void meterMaster (MixMeters* meters, const float* left, const float* right, int32_t n) noexcept
{
    if (meters == nullptr)
        return;
    raisePeak ((*meters)[masterMeterIndex], peakOf (left, n));
    raisePeak ((*meters)[masterMeterIndex + 1], peakOf (right, n));
}

void resetChain (const std::vector<std::shared_ptr<EffectNode>>& inserts, const std::shared_ptr<EffectNode>& eq,
                 const std::shared_ptr<StripState>& state) noexcept
{
    for (const auto& node : inserts)
        node->reset();
    if (eq != nullptr)
        eq->reset();
    // Makes the next block start at its target gain instead of ramping from the gain before the
    // reset.
    if (state != nullptr)
        state->initialised = false;
}
} // namespace

// At x = 0.25 the curves give 0.25, about 0.383 and about 0.146. Equal-power gains at x and 1 - x
// have squares that sum to 1. Unknown curve numbers fall back to linear.
float fadeGain (int32_t curve, double x)
{
    x = juce::jlimit (0.0, 1.0, x);
    switch (curve)
    {
        case 1: return (float) std::sin (x * juce::MathConstants<double>::pi / 2.0);
        case 2: return (float) ((1.0 - std::cos (x * juce::MathConstants<double>::pi)) / 2.0);
        default: return (float) x;
    }
}

// Ramps linearly over the block from the previous block's gains to the targets, so a gain change
// makes no step. The ramp lasts as long as the block, so block size affects the samples.
void StripState::process (float targetLeft, float targetRight, float* left, float* right, int32_t frames) noexcept
{
    if (! initialised)
    {
        gainLeft = targetLeft;
        gainRight = targetRight;
        initialised = true;
    }
    if (gainLeft == targetLeft && gainRight == targetRight)
    {
        if (targetLeft != 1.0f)
            juce::FloatVectorOperations::multiply (left, targetLeft, frames);
        if (targetRight != 1.0f)
            juce::FloatVectorOperations::multiply (right, targetRight, frames);
    }
    else
    {
        for (int32_t k = 0; k < frames; ++k)
        {
            // Reaches exactly 1 on the last frame (0.25, 0.5, 0.75, 1 for four), so the next block
            // carries on from the target.
            const float t = (float) (k + 1) / (float) frames;
            left[k] *= gainLeft + (targetLeft - gainLeft) * t;
            right[k] *= gainRight + (targetRight - gainRight) * t;
        }
    }
    gainLeft = targetLeft;
    gainRight = targetRight;
}

void MixSnapshot::render (int64_t startFrame, float* left, float* right, int32_t frames, MixMeters* meters) const noexcept
{
    if (frames <= 0)
        return;
    // Filter and EQ states of a track whose clips have ended sink towards zero, and in the subnormal
    // range every operation on them costs many times a normal one. Flushed to zero instead (they are
    // more than 700 dB below full scale); the caller's mode is restored on return.
    const juce::ScopedNoDenormals noDenormals;
    // Only the simple path adds into the output; the graph path overwrites it.
    if (! graph)
    {
        juce::FloatVectorOperations::clear (left, frames);
        if (right != left)
            juce::FloatVectorOperations::clear (right, frames);
    }
    for (int32_t done = 0; done < frames;)
    {
        // Blocks are counted from startFrame and fit the fixed stack buffers of both paths.
        const int32_t n = std::min (blockFrames, frames - done);
        if (graph)
            renderGraphBlock (startFrame + done, left + done, right + done, n, meters);
        else
            renderSimpleBlock (startFrame + done, left + done, right + done, n, meters);
        done += n;
    }
}

void MixSnapshot::renderSimpleBlock (int64_t blockStart, float* left, float* right, int32_t n, MixMeters* meters) const noexcept
{
    float scratchLeft[blockFrames];
    float scratchRight[blockFrames];
    const int64_t blockEnd = blockStart + n;

    for (size_t first = 0; first < clips.size();)
    {
        size_t end = first;
        bool sounds = false;
        // voiceTouches must stay left of the ||, since its argument advances end; the other way
        // round, the loop would stall after the first sounding clip. Only neighbouring clips form
        // a run, so a strip's clips must be adjacent to be metered as one sum.
        while (end < clips.size() && clips[end].stripIndex == clips[first].stripIndex)
            sounds = voiceTouches (clips[end++], blockStart, blockEnd) || sounds;
        if (sounds)
        {
            juce::FloatVectorOperations::clear (scratchLeft, n);
            juce::FloatVectorOperations::clear (scratchRight, n);
            for (size_t v = first; v < end; ++v)
                readVoice (clips[v], blockStart, n, scratchLeft, scratchRight);
            juce::FloatVectorOperations::add (left, scratchLeft, n);
            juce::FloatVectorOperations::add (right, scratchRight, n);
            meterStrip (meters, clips[first].stripIndex, scratchLeft, scratchRight, n);
        }
        first = end;
    }

    if (masterGain != 1.0f)
    {
        juce::FloatVectorOperations::multiply (left, masterGain, n);
        // With one output channel both pointers are the same, and a second multiply would apply
        // the gain twice.
        if (right != left)
            juce::FloatVectorOperations::multiply (right, masterGain, n);
    }
    meterMaster (meters, left, right, n);
}

void MixSnapshot::renderGraphBlock (int64_t blockStart, float* left, float* right, int32_t n, MixMeters* meters) const noexcept
{
    float busLeft[blockFrames];
    float busRight[blockFrames];
    float stripLeft[blockFrames];
    float stripRight[blockFrames];
    juce::FloatVectorOperations::clear (busLeft, n);
    juce::FloatVectorOperations::clear (busRight, n);

    // Strips with no sounding clip are processed too, so effect tails ring out and gain states
    // keep up.
    for (const auto& strip : strips)
    {
        juce::FloatVectorOperations::clear (stripLeft, n);
        juce::FloatVectorOperations::clear (stripRight, n);
        for (size_t v = strip.firstClip; v < strip.endClip && v < clips.size(); ++v)
            readVoice (clips[v], blockStart, n, stripLeft, stripRight);
        for (const auto& node : strip.inserts)
            node->process (stripLeft, stripRight, n);
        if (strip.eq != nullptr)
            strip.eq->process (stripLeft, stripRight, n);
        if (strip.state != nullptr)
            strip.state->process (strip.gainLeft, strip.gainRight, stripLeft, stripRight, n);
        juce::FloatVectorOperations::add (busLeft, stripLeft, n);
        juce::FloatVectorOperations::add (busRight, stripRight, n);
        meterStrip (meters, strip.index, stripLeft, stripRight, n);
    }

    // Master gain comes before the master inserts and EQ, whereas a strip's gain comes after its
    // own.
    if (masterState != nullptr)
        masterState->process (masterGain, masterGain, busLeft, busRight, n);
    for (const auto& node : masterInserts)
        node->process (busLeft, busRight, n);
    if (masterEq != nullptr)
        masterEq->process (busLeft, busRight, n);

    // A single output channel gets the sum of both sides; two copies would leave only the right
    // one.
    if (left == right)
    {
        juce::FloatVectorOperations::copy (left, busLeft, n);
        juce::FloatVectorOperations::add (left, busRight, n);
    }
    else
    {
        juce::FloatVectorOperations::copy (left, busLeft, n);
        juce::FloatVectorOperations::copy (right, busRight, n);
    }
    // Meters the bus rather than the output, so the sides stay separate even when the output is
    // mono.
    meterMaster (meters, busLeft, busRight, n);
}

// Const, yet it changes the nodes and states the snapshot points to, so it must not overlap a
// render that uses them.
void MixSnapshot::reset() const noexcept
{
    for (const auto& strip : strips)
        resetChain (strip.inserts, strip.eq, strip.state);
    resetChain (masterInserts, masterEq, masterState);
}

} // namespace marrowick::lab
