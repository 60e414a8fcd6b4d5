/*
 * Reduces decoded audio to one absolute peak per block of frames, folding all channels into the
 * same table.
 */
#include "lab/TimelineMedia.h"

#include <cmath>

namespace marrowick::lab
{
TimelinePeaks buildTimelinePeaks (const float* const* channels, int channelCount, int64_t frames)
{
    TimelinePeaks table;
    table.frames = std::max<int64_t> (0, frames);
    // Rounding up gives a partial last block its own entry: 257 frames make 2 peaks, 0 frames make
    // none.
    table.peaks.assign (static_cast<size_t> ((table.frames + timelinePeakBlock - 1) / timelinePeakBlock), 0.0f);
    for (int c = 0; c < channelCount; ++c)
        for (int64_t i = 0; i < table.frames; ++i)
        {
            auto& peak = table.peaks[static_cast<size_t> (i / timelinePeakBlock)];
            peak = std::max (peak, std::abs (channels[c][i]));
        }
    return table;
}
} // namespace marrowick::lab
