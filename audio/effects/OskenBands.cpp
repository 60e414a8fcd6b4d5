// The two- and three-band chains of the dynamics processor: the driven signal split by the
// crossovers, each band with its own detector and gain, trimmed, summed and finished like the full
// band (without oversampling).
#include "audio/effects/OskenCore.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Per frame (the crossovers following a glide): the drive, the split into the work buffer, and
// each band's peak and detection level, the bands side by side in the lanes of one loop so that
// their recursions overlap (lane 1 the mid band, unused in two bands; each lane with the
// operations of detectionLevels).
template <bool threeBands, bool glide>
void OskenCore::splitIntoBands (const float* left, const float* right, int n, const BlockValues& b) noexcept
{
    const bool highPass = b.highPassAlpha > 0.0f;
    switch (settings.detector)
    {
        case osken::peak:
            highPass ? splitAndDetect<threeBands, glide, osken::peak, true> (left, right, n, b)
                     : splitAndDetect<threeBands, glide, osken::peak, false> (left, right, n, b);
            break;
        case osken::rms:
            highPass ? splitAndDetect<threeBands, glide, osken::rms, true> (left, right, n, b)
                     : splitAndDetect<threeBands, glide, osken::rms, false> (left, right, n, b);
            break;
        default:
            highPass ? splitAndDetect<threeBands, glide, osken::hybrid, true> (left, right, n, b)
                     : splitAndDetect<threeBands, glide, osken::hybrid, false> (left, right, n, b);
            break;
    }
}

template <bool threeBands, bool glide, int32_t detector, bool highPass>
void OskenCore::splitAndDetect (const float* left, const float* right, int n, const BlockValues& b) noexcept
{
    float* signals[6];
    for (int c = 0; c < 6; ++c)
        signals[c] = work.getWritePointer (bandSignals + c);
    float* spectrumInput = work.getWritePointer (inputSpectrumSample);
    // The bands in use take the first detection channels: in two bands the high band the second.
    float* levels[3] = { work.getWritePointer (detection), work.getWritePointer (detection + 1),
                         work.getWritePointer (detection + (threeBands ? 2 : 1)) };
    if constexpr (! glide)
        updateCrossovers (valuesAt<glide> (0));

    // The bands' detectors in lanes 0 to 2.
    OskenDetectorLanes lanes;
    const auto lanesOf = [this] (auto member) {
        return OskenLanes::of (member (bands[0]), member (bands[1]), member (bands[2]), 0.0f);
    };
    lanes.inLeft = lanesOf ([] (const Band& x) { return x.highPass[0].previousIn; });
    lanes.outLeft = lanesOf ([] (const Band& x) { return x.highPass[0].previousOut; });
    lanes.inRight = lanesOf ([] (const Band& x) { return x.highPass[1].previousIn; });
    lanes.outRight = lanesOf ([] (const Band& x) { return x.highPass[1].previousOut; });
    lanes.meanSquare = lanesOf ([] (const Band& x) { return x.envelope.meanSquare; });
    const OskenLanes alpha = OskenLanes::splat (b.highPassAlpha);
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

        float level[4];
        lanes.level<detector, highPass> (OskenLanes::of (split[0], split[2], split[4], 0.0f),
                                         OskenLanes::of (split[1], split[3], split[5], 0.0f), alpha)
            .store (level);
        levels[0][i] = level[0];
        if constexpr (threeBands)
            levels[1][i] = level[1];
        levels[2][i] = level[2];
    }
    inputPeak = peak;
    float inLeft[4], outLeft[4], inRight[4], outRight[4], meanSquare[4], peaks[4];
    lanes.inLeft.store (inLeft);
    lanes.outLeft.store (outLeft);
    lanes.inRight.store (inRight);
    lanes.outRight.store (outRight);
    lanes.meanSquare.store (meanSquare);
    lanes.peak.store (peaks);
    for (int index = 0; index < 3; ++index)
    {
        if (! threeBands && index == 1)
            continue;  // two bands leave the mid band's memories as they are
        auto& band = bands[(size_t) index];
        band.highPass[0] = { inLeft[index], outLeft[index] };
        band.highPass[1] = { inRight[index], outRight[index] };
        if constexpr (detector != osken::peak)
            band.envelope.meanSquare = meanSquare[index];
        bandPeakMax[(size_t) index] = std::max (bandPeakMax[(size_t) index], peaks[index]);
        bands[(size_t) index].peak = std::max (std::abs (signals[2 * index][n - 1]), std::abs (signals[2 * index + 1][n - 1]));
    }
}

// Each band's gain and the glue's saturation, trimmed and summed with the makeup into the low
// band's channels; while nothing glides four frames at a time where the processor has SSE2, with
// the operations of the frame-by-frame form in each lane.
template <bool threeBands, bool glide, bool glue>
void OskenCore::sumBands (int n, const BlockValues& b) noexcept
{
    float* signals[6];
    for (int c = 0; c < 6; ++c)
        signals[c] = work.getWritePointer (bandSignals + c);
    const float* gains[3] = { work.getReadPointer (detection), work.getReadPointer (detection + 1),
                              work.getReadPointer (detection + (threeBands ? 2 : 1)) };
    int i = 0;
#if defined(__SSE2__)
    if constexpr (! glide)
    {
        const float c = shapeAt<false> (0).glue;
        const __m128 weight = _mm_set1_ps (c), dryWeight = _mm_set1_ps (1.0f - c), twoThirds = _mm_set1_ps (2.0f / 3.0f);
        const __m128 drive = _mm_set1_ps (1.5f), makeup = _mm_set1_ps (valuesAt<false> (0).makeup);
        const __m128 trims[3] = { _mm_set1_ps (b.trims[0]), _mm_set1_ps (b.trims[1]), _mm_set1_ps (b.trims[2]) };
        const auto glued = [&] (__m128 y) {
            if constexpr (! glue)
                return y;
            float t[4];
            _mm_storeu_ps (t, _mm_mul_ps (drive, y));
            oskenmath::tanhOfFour (t);
            return _mm_add_ps (_mm_mul_ps (_mm_mul_ps (_mm_loadu_ps (t), weight), twoThirds), _mm_mul_ps (y, dryWeight));
        };
        for (; i + 4 <= n; i += 4)
            for (int side = 0; side < 2; ++side)
            {
                const __m128 low = glued (_mm_mul_ps (_mm_loadu_ps (signals[side] + i), _mm_loadu_ps (gains[0] + i)));
                // In two bands the mid band's part is 0, as in the frame-by-frame form.
                const __m128 mid = threeBands ? glued (_mm_mul_ps (_mm_loadu_ps (signals[2 + side] + i), _mm_loadu_ps (gains[1] + i)))
                                              : _mm_setzero_ps();
                const __m128 high = glued (_mm_mul_ps (_mm_loadu_ps (signals[4 + side] + i), _mm_loadu_ps (gains[2] + i)));
                const __m128 sum = _mm_add_ps (_mm_add_ps (_mm_mul_ps (low, trims[0]), _mm_mul_ps (mid, trims[1])), _mm_mul_ps (high, trims[2]));
                _mm_storeu_ps (signals[side] + i, _mm_mul_ps (sum, makeup));
            }
    }
#endif
    for (; i < n; ++i)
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
                if constexpr (glue)
                    y = oskenmath::tanh (1.5f * y) * c * (2.0f / 3.0f) + y * (1.0f - c);
                out[2 * index + side] = y;
            }
        }
        // The mid trim only acts in three bands.
        const float makeup = valuesAt<glide> (i).makeup;
        signals[0][i] = (out[0] * b.trims[0] + out[2] * b.trims[1] + out[4] * b.trims[2]) * makeup;
        signals[1][i] = (out[1] * b.trims[0] + out[3] * b.trims[1] + out[5] * b.trims[2]) * makeup;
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

    // The sum passes the clip stage as a whole.
    if (settings.mode == osken::glue)
        sumBands<threeBands, glide, true> (n, b);
    else
        sumBands<threeBands, glide, false> (n, b);
    float* sumLeft = work.getWritePointer (bandSignals);
    float* sumRight = work.getWritePointer (bandSignals + 1);
    clipInPlace (sumLeft, (size_t) n);
    clipInPlace (sumRight, (size_t) n);
    finishFrames<glide> (sumLeft, sumRight, left, right, stereo, n, b);
}

template void OskenCore::processBands<false, false> (float*, float*, bool, int) noexcept;
template void OskenCore::processBands<false, true> (float*, float*, bool, int) noexcept;
template void OskenCore::processBands<true, false> (float*, float*, bool, int) noexcept;
template void OskenCore::processBands<true, true> (float*, float*, bool, int) noexcept;

} // namespace marrowick::lab
