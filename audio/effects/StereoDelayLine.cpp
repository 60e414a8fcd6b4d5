/*
 * Sizes and zeroes the storage behind a pair of delay lines.
 */
#include "audio/effects/StereoDelayLine.h"

#include <algorithm>

namespace marrowick::lab
{

void StereoDelayLine::prepare (int32_t frames, int32_t framesAtHighestRate)
{
    size = std::max (frames, (int32_t) 4);
    const auto needed = (size_t) std::max (size, framesAtHighestRate);
    if (left.size() < needed)
    {
        left.assign (needed, 0.0f);
        right.assign (needed, 0.0f);
    }
    clear();
}

void StereoDelayLine::clear() noexcept
{
    // Clears just the part in use; samples beyond size may be old, but write wraps before reaching
    // them.
    std::fill (left.begin(), left.begin() + size, 0.0f);
    std::fill (right.begin(), right.begin() + size, 0.0f);
    writeIndex = 0;
}

} // namespace marrowick::lab
