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

// Per frame (the crossovers following a glide): the drive and the split into the work buffer; then
// per band its peaks and detection levels.
template <bool threeBands, bool glide>
void OskenCore::splitIntoBands (const float* left, const float* right, int n, const BlockValues& b) noexcept
{
    float* signals[6];
    for (int c = 0; c < 6; ++c)
        signals[c] = work.getWritePointer (bandSignals + c);
    float* spectrumInput = work.getWritePointer (inputSpectrumSample);
    if constexpr (! glide)
        updateCrossovers (valuesAt<glide> (0));
    float peak = inputPeak;
    for (int i = 0; i < n; ++i)
    {
        const auto& v = valuesAt<glide> (i);
        if constexpr (glide)
            updateCrossovers (v);
        const float dl = v.drive * left[i], dr = v.drive * right[i];
        peak = std::max (peak, std::max (std::abs (dl), std::abs (dr)));
        spectrumInput[i] = (dl + dr) * 0.5f;

        float split[6];  // left and right of low, mid, high
        if constexpr (threeBands)
            crossovers.splitThree (dl, dr, split);
        else
        {
            crossovers.splitTwo (dl, dr, split);
            split[4] = split[2];
            split[5] = split[3];
        }
        for (int c = 0; c < 6; ++c)
            signals[c][i] = split[c];
    }
    inputPeak = peak;

    // The bands in use take the first detection channels: in two bands the high band the second.
    for (int index = 0; index < 3; ++index)
    {
        if (! threeBands && index == 1)
            continue;
        auto& band = bands[(size_t) index];
        const float* l = signals[2 * index];
        const float* r = signals[2 * index + 1];
        float* levels = work.getWritePointer (detection + (threeBands || index == 0 ? index : 1));
        const float bandPeak = detectionLevels (l, r, levels, n, band.highPass, band.envelope, b.highPassAlpha);
        bandPeakMax[(size_t) index] = std::max (bandPeakMax[(size_t) index], bandPeak);
        band.peak = std::max (std::abs (l[n - 1]), std::abs (r[n - 1]));
    }
}

template <bool threeBands, bool glide>
void OskenCore::processBands (float* left, float* right, bool stereo, int n) noexcept
{
    const auto b = blockValues();
    valuesOfFrames<glide> (n, b);
    splitIntoBands<threeBands, glide> (left, right, n, b);
    // The bands in use, low to high, in the first detection channels.
    constexpr int used = threeBands ? 3 : 2;
    OskenEnvelope* const states[3] = { &bands[0].envelope, threeBands ? &bands[1].envelope : &bands[2].envelope, &bands[2].envelope };
    float lastGainsDb[3] {};
    if (settings.mode == osken::upDown)
        gainsOfLevels<glide, true, used> (states, lastGainsDb, n, true);
    else
        gainsOfLevels<glide, false, used> (states, lastGainsDb, n, true);
    bands[0].gainDb = lastGainsDb[0];
    bands[2].gainDb = lastGainsDb[used - 1];
    if constexpr (threeBands)
        bands[1].gainDb = lastGainsDb[1];

    // Each band's gain and the glue's saturation, trimmed and summed with the makeup into the low
    // band's channels, which then pass the clip stage as a whole.
    float* signals[6];
    for (int c = 0; c < 6; ++c)
        signals[c] = work.getWritePointer (bandSignals + c);
    const float* gains[3] = { work.getReadPointer (detection), work.getReadPointer (detection + 1),
                              work.getReadPointer (detection + (threeBands ? 2 : 1)) };
    const bool glue = settings.mode == osken::glue;
    for (int i = 0; i < n; ++i)
    {
        const float c = shapeAt<glide> (i).glue;
        float out[6] {};
        for (int index = 0; index < 3; ++index)
        {
            if (! threeBands && index == 1)
                continue;
            const float g = gains[index][i];
            for (int side = 0; side < 2; ++side)
            {
                float y = signals[2 * index + side][i] * g;
                if (glue)
                    y = oskenmath::tanh (1.5f * y) * c * (2.0f / 3.0f) + y * (1.0f - c);
                out[2 * index + side] = y;
            }
        }
        // The mid trim only acts in three bands.
        const float makeup = valuesAt<glide> (i).makeup;
        signals[0][i] = (out[0] * b.trims[0] + out[2] * b.trims[1] + out[4] * b.trims[2]) * makeup;
        signals[1][i] = (out[1] * b.trims[0] + out[3] * b.trims[1] + out[5] * b.trims[2]) * makeup;
    }
    clipInPlace (signals[0], (size_t) n);
    clipInPlace (signals[1], (size_t) n);

    finishFrames<glide> (signals[0], signals[1], left, right, stereo, n, b);
}

template void OskenCore::processBands<false, false> (float*, float*, bool, int) noexcept;
template void OskenCore::processBands<false, true> (float*, float*, bool, int) noexcept;
template void OskenCore::processBands<true, false> (float*, float*, bool, int) noexcept;
template void OskenCore::processBands<true, true> (float*, float*, bool, int) noexcept;

} // namespace marrowick::lab
