#include "audio/MixClip.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

namespace marrowick::lab
{

namespace
{
// Adds frames [from, to) of one voice, whatever their fades and source range, to the block buffers
// that start at timeline frame blockStart.
void readVoiceFrames (const MixClip& v, int64_t blockStart, int64_t from, int64_t to, int64_t available,
                      const float* sourceLeft, const float* sourceRight, float* left, float* right) noexcept
{
    for (int64_t i = from; i < to; ++i)
    {
        const int64_t d = i - v.startFrame;
        const int64_t idx = v.sourceOffset + d;
        if (idx < 0 || idx >= available)
            continue;
        float f = v.gain;
        if (d < v.fadeInFrames)
            f *= fadeGain (v.curve, v.fadeInCentred ? ((double) d + 0.5) / (double) v.fadeInFrames : (double) d / (double) v.fadeInFrames);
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
} // namespace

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

void readVoice (const MixClip& v, int64_t blockStart, int32_t n, float* left, float* right) noexcept
{
    const int64_t from = std::max (blockStart, v.startFrame);
    const int64_t to = std::min (voiceEnd (v), blockStart + n);
    if (from >= to)
        return;

    const auto& audio = v.asset->audio;
    const int64_t available = std::min<int64_t> (v.asset->frames, audio.getNumSamples());
    if (audio.getNumChannels() < 1)
        return;
    const float* sourceLeft = audio.getReadPointer (0);
    const float* sourceRight = audio.getNumChannels() >= 2 ? audio.getReadPointer (1) : sourceLeft;

    // The frames past the fade-in, before the fade-out and over source audio (the bounds saturate
    // towards including fewer frames).
    const int64_t sourceStart = saturatingSubtract (v.startFrame, v.sourceOffset);  // the frame that reads source frame 0
    const int64_t plainFrom = std::clamp (std::max (saturatingAdd (v.startFrame, v.fadeInFrames), sourceStart), from, to);
    const int64_t plainTo = std::clamp (std::min (saturatingAdd (v.startFrame, v.lengthFrames - v.fadeOutFrames),
                                                  saturatingAdd (sourceStart, available)),
                                        plainFrom, to);
    readVoiceFrames (v, blockStart, from, plainFrom, available, sourceLeft, sourceRight, left, right);
    const int64_t firstSource = v.sourceOffset + (plainFrom - v.startFrame);
    readPlainFrames (v, sourceLeft + firstSource, sourceRight + firstSource, left + (plainFrom - blockStart),
                     right + (plainFrom - blockStart), plainTo - plainFrom);
    readVoiceFrames (v, blockStart, plainTo, to, available, sourceLeft, sourceRight, left, right);
}

} // namespace marrowick::lab
