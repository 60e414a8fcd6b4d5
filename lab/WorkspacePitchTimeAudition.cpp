#include "lab/WorkspacePitchTimeAudition.h"

#include <cmath>

namespace marrowick::lab
{
int64_t auditionContinueFrame (int64_t reachedFrame, int64_t fromFrames, int64_t toFrames)
{
    if (fromFrames <= 0 || toFrames <= 0 || reachedFrame <= 0 || reachedFrame >= fromFrames)
        return 0;
    // Lengths stay far below 2^31 frames (the preview takes two minutes at most), so the product
    // is exact in 64 bits; the quotient rounds half up.
    const auto frame = (reachedFrame * toFrames + fromFrames / 2) / fromFrames;
    return frame < toFrames ? frame : 0;
}

double auditionContinueSeconds (double reachedSeconds, int64_t fromFrames, int64_t toFrames, int32_t rate)
{
    if (rate <= 0 || ! std::isfinite (reachedSeconds))
        return 0.0;
    const auto reached = (int64_t) std::llround (reachedSeconds * (double) rate);
    return (double) auditionContinueFrame (reached, fromFrames, toFrames) / (double) rate;
}
} // namespace marrowick::lab
