/*
 * Plays a one-sample impulse through a newly created reverb and turns the peak of both channels in
 * each window into decibels. Windows are counted by sample, independently of the 256-frame blocks,
 * so one may span several blocks. An unfinished last window gives no level.
 */
#include "audio/effects/ReverbDecayEnvelope.h"

#include "audio/effects/EffectDsp.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{

std::vector<float> reverbDecayEnvelope (const std::vector<float>& parameters, double sampleRate, double seconds, double windowMs)
{
    auto dsp = createEffectDsp ("reverb");
    if (dsp == nullptr || parameters.size() < 8)
        return {};
    auto values = parameters;
    values[7] = 1.0f;  // only the wet signal
    dsp->prepare (sampleRate);
    dsp->setParams (values.data(), (int32_t) values.size());
    dsp->reset();

    const auto total = (int64_t) (seconds * sampleRate);
    // At least one sample, since the reserve below divides by it. At 48000 Hz a 10 ms window is
    // 480 samples, so 2 seconds give 200 levels.
    const auto window = std::max<int64_t> (1, (int64_t) (sampleRate * windowMs / 1000.0));
    std::vector<float> levels;
    levels.reserve ((size_t) (total / window));
    float left[256], right[256];
    float peak = 0.0f;
    int64_t inWindow = 0;
    for (int64_t start = 0; start < total; start += 256)
    {
        const int n = (int) std::min<int64_t> (256, total - start);
        std::fill (left, left + n, 0.0f);
        std::fill (right, right + n, 0.0f);
        if (start == 0)
            left[0] = right[0] = 1.0f;
        dsp->process (left, right, n);
        for (int i = 0; i < n; ++i)
        {
            peak = std::max ({ peak, std::abs (left[i]), std::abs (right[i]) });
            if (++inWindow == window)
            {
                // A peak of 0.1 gives -20 dB.
                levels.push_back (peak > 0.0f ? std::max (-120.0f, 20.0f * std::log10 (peak)) : -120.0f);
                peak = 0.0f;
                inWindow = 0;
            }
        }
    }
    return levels;
}

} // namespace marrowick::lab
