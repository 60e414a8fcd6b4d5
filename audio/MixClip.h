#pragma once

#include "audio/DecodedAsset.h"
#include "core/FrameArithmetic.h"

#include <cstdint>
#include <memory>

namespace marrowick::lab
{

// One voice: a clip bound to its decoded audio, positions in project frames, gains linear.
struct MixClip
{
    std::shared_ptr<const DecodedAsset> asset;
    int64_t startFrame = 0;
    int64_t lengthFrames = 0;
    int64_t sourceOffset = 0;  // frame of the decoded audio that sounds at startFrame
    int64_t fadeInFrames = 0;
    int64_t fadeOutFrames = 0;
    float gain = 1.0f;
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    int32_t curve = 0;  // 0 linear, 1 equal-power, 2 s-curve
    bool fadeInCentred = false;
    bool fadeOutCentred = false;
    int32_t stripIndex = 0;
};

// Fade shape at x in [0, 1] (clamped): 0 linear, 1 equal-power, 2 s-curve.
float fadeGain (int32_t curve, double x);

// The timeline frame after the voice's last, saturated.
inline int64_t voiceEnd (const MixClip& v) { return saturatingAdd (v.startFrame, v.lengthFrames); }

// True when the voice sounds in some of the timeline frames [blockStart, blockEnd). Inline: the
// render asks it of every voice in every block.
inline bool voiceTouches (const MixClip& v, int64_t blockStart, int64_t blockEnd)
{
    return v.startFrame < blockEnd && blockStart < voiceEnd (v);
}

// Adds one voice to the block buffers that stand for timeline frames blockStart .. blockStart + n - 1.
void readVoice (const MixClip& v, int64_t blockStart, int32_t n, float* left, float* right) noexcept;

} // namespace marrowick::lab
