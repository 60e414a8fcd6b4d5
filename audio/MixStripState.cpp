/*
 * Scales a stereo block by its channel gains, ramping from those of the previous block, and stores
 * the new ones for the next.
 */
#include "audio/MixStripState.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace marrowick::lab
{

void StripState::process (float targetLeft, float targetRight, float* left, float* right, int32_t frames) noexcept
{
    // The first block after a reset starts at its target, without a ramp.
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
            // Counting from k + 1 makes the last frame reach the target: four frames from 0 to 1
            // give 0.25, 0.5, 0.75 and 1.
            const float t = (float) (k + 1) / (float) frames;
            left[k] *= gainLeft + (targetLeft - gainLeft) * t;
            right[k] *= gainRight + (targetRight - gainRight) * t;
        }
    }
    gainLeft = targetLeft;
    gainRight = targetRight;
}

} // namespace marrowick::lab
