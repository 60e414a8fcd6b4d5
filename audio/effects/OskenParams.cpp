/*
 * Turns a requested set of dynamics settings into one the processor can run with. Numbers and
 * choices are first limited one by one, and the rules between fields then work on those limited
 * values, so they can compare directly against the enumerators. The work is done on a copy, and
 * the caller's struct stays as it was.
 */
#include "audio/effects/OskenParams.h"

#include <algorithm>

namespace marrowick::lab
{

OskenParams sanitiseOskenParams (const OskenParams& in)
{
    using namespace osken;
    OskenParams p = in;
    p.mode = std::clamp (p.mode, (int32_t) clean, (int32_t) limit);
    p.detector = std::clamp (p.detector, (int32_t) peak, (int32_t) hybrid);
    p.clip = std::clamp (p.clip, (int32_t) clipOff, (int32_t) hardClip);
    p.driveDb = std::clamp (p.driveDb, -12.0f, 24.0f);
    p.thresholdDb = std::clamp (p.thresholdDb, -60.0f, 0.0f);
    p.ratio = std::clamp (p.ratio, 1.0f, 20.0f);
    p.amount = std::clamp (p.amount, 0.0f, 1.0f);
    p.attackMs = std::clamp (p.attackMs, 0.1f, 100.0f);
    p.releaseMs = std::clamp (p.releaseMs, 10.0f, 1500.0f);
    p.kneeDb = std::clamp (p.kneeDb, 0.0f, 24.0f);
    p.makeupDb = std::clamp (p.makeupDb, -24.0f, 24.0f);
    p.outputDb = std::clamp (p.outputDb, -24.0f, 12.0f);
    p.ceilingDb = std::clamp (p.ceilingDb, -24.0f, 0.0f);
    p.mix = std::clamp (p.mix, 0.0f, 1.0f);
    p.detectorHpfHz = std::clamp (p.detectorHpfHz, 20.0f, 300.0f);
    p.bandMode = std::clamp (p.bandMode, (int32_t) fullBand, (int32_t) threeBands);
    p.lowCrossoverHz = std::clamp (p.lowCrossoverHz, 60.0f, 400.0f);
    p.highCrossoverHz = std::clamp (p.highCrossoverHz, 800.0f, 8000.0f);
    p.lowTrimDb = std::clamp (p.lowTrimDb, -12.0f, 12.0f);
    p.midTrimDb = std::clamp (p.midTrimDb, -12.0f, 12.0f);
    p.highTrimDb = std::clamp (p.highTrimDb, -12.0f, 12.0f);
    p.upDownBalance = std::clamp (p.upDownBalance, -1.0f, 1.0f);
    // An out-of-range quality falls back to high rather than to the nearest end, so 7 gives high,
    // not oversampled.
    if (p.quality < eco || p.quality > oversampled)
        p.quality = high;

    if (p.mode == upDown && p.bandMode == fullBand)
        p.bandMode = threeBands;
    if (p.mode == limit)
        p.bandMode = fullBand;
    // Runs after both band remaps because it reads their result: limit with three bands keeps
    // oversampled, while upDown in full band has become three bands and drops to high.
    if (p.quality == oversampled && p.bandMode != fullBand)
        p.quality = high;
    return p;
}

} // namespace marrowick::lab
