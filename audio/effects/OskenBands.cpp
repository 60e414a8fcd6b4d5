// The two- and three-band chains of the dynamics processor: the driven signal split by the
// crossovers, each band with its own detector and gain, trimmed, summed and finished like the full
// band (without oversampling).
#include "audio/effects/OskenCore.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{

// Redesigns only when a glide has moved a crossover by more than 0.25 Hz, or the band mode changed.
void OskenCore::updateCrossovers (const FrameValues& v) noexcept
{
    if (settings.bandMode != designedBandMode || std::abs (v.lowCrossover - designedLow) > 0.25f
        || std::abs (v.highCrossover - designedHigh) > 0.25f)
    {
        crossovers.design (settings.bandMode, v.lowCrossover, v.highCrossover, sampleRate);
        designedBandMode = settings.bandMode;
        designedLow = v.lowCrossover;
        designedHigh = v.highCrossover;
    }
}

void OskenCore::bandStage (float& l, float& r, int index, const FrameShape& k, const BlockValues& b) noexcept
{
    auto& band = bands[(size_t) index];
    band.peak = std::max (std::abs (l), std::abs (r));
    bandPeakMax[(size_t) index] = std::max (bandPeakMax[(size_t) index], band.peak);

    float dl = l, dr = r;
    if (b.highPassAlpha > 0.0f)
    {
        dl = band.highPass[0].process (dl, b.highPassAlpha);
        dr = band.highPass[1].process (dr, b.highPassAlpha);
    }
    const float levelDb = oskenmath::levelDb (oskenDetectorLevel (band.envelope, dl, dr, settings.detector));
    const float e = oskenFollowEnvelope (band.envelope, levelDb, attackCoef, releaseCoef);
    const float down = k.curve.downDb (e);
    const float gain = settings.mode == osken::upDown ? k.curve.upDownDb (e, down, settings.upDownBalance) : down;
    band.gainDb = gain;
    if (gain < 0.0f)
        lowestGainDb = std::min (lowestGainDb, gain);

    const float g = oskenmath::gainOfDb (gain);
    l *= g;
    r *= g;
    if (settings.mode == osken::glue)
    {
        const float c = k.glue;
        l = oskenmath::tanh (1.5f * l) * c * (2.0f / 3.0f) + l * (1.0f - c);
        r = oskenmath::tanh (1.5f * r) * c * (2.0f / 3.0f) + r * (1.0f - c);
    }
}

template <bool threeBands, bool glide>
void OskenCore::processBands (float* left, float* right, bool stereo, int n) noexcept
{
    const auto b = blockValues();
    FrameValues v {};
    FrameShape k {};
    if constexpr (! glide)
    {
        v = nextFrameValues();
        k = shapeOf (v, b);
        updateCrossovers (v);
    }
    for (int i = 0; i < n; ++i)
    {
        if constexpr (glide)
        {
            v = nextFrameValues();
            k = shapeOf (v, b);
            updateCrossovers (v);
        }
        const float xl = left[i], xr = right[i];
        const float dl = v.drive * xl, dr = v.drive * xr;
        inputPeak = std::max (inputPeak, std::max (std::abs (dl), std::abs (dr)));

        float lowL, lowR, midL = 0.0f, midR = 0.0f, highL, highR;
        if constexpr (threeBands)
        {
            crossovers.splitThree (dl, 0, lowL, midL, highL);
            crossovers.splitThree (dr, 1, lowR, midR, highR);
        }
        else
        {
            crossovers.splitTwo (dl, 0, lowL, highL);
            crossovers.splitTwo (dr, 1, lowR, highR);
        }
        bandStage (lowL, lowR, 0, k, b);
        if constexpr (threeBands)
            bandStage (midL, midR, 1, k, b);
        bandStage (highL, highR, 2, k, b);

        // The mid trim only acts in three bands.
        const float yl = clipSample ((lowL * b.trims[0] + midL * b.trims[1] + highL * b.trims[2]) * v.makeup);
        const float yr = clipSample ((lowR * b.trims[0] + midR * b.trims[1] + highR * b.trims[2]) * v.makeup);
        float ol, orr;
        finishFrame (yl, yr, xl, xr, (dl + dr) * 0.5f, v.output, v.mix, v.ceiling, b, ol, orr);
        left[i] = ol;
        if (stereo)
            right[i] = orr;
    }
}

template void OskenCore::processBands<false, false> (float*, float*, bool, int) noexcept;
template void OskenCore::processBands<false, true> (float*, float*, bool, int) noexcept;
template void OskenCore::processBands<true, false> (float*, float*, bool, int) noexcept;
template void OskenCore::processBands<true, true> (float*, float*, bool, int) noexcept;

} // namespace marrowick::lab
