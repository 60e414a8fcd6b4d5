/*
 * Reduces a WAV to a fixed number of peak levels, reading it in chunks so that memory use does not
 * grow with its length.
 */
#include "audio/RenderPeaks.h"

#include "core/WavChecks.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{
std::vector<float> readRenderPeaks (const juce::File& wav, int count)
{
    auto reader = openWavReader (wav);
    if (reader == nullptr || count <= 0 || reader->lengthInSamples <= 0 || reader->numChannels == 0)
        return {};
    const auto frames = (int64_t) reader->lengthInSamples;
    const int channels = (int) std::min<unsigned int> (2, reader->numChannels);
    std::vector<float> peaks ((size_t) count, 0.0f);
    constexpr int chunk = 16384;
    juce::AudioBuffer<float> buffer (channels, chunk);
    for (int i = 0; i < count; ++i)
    {
        // Neighbouring ranges share their bound, so no frame is skipped or counted twice: 10
        // frames in 4 values split at 0, 2, 5, 7, 10. With fewer frames than values, some ranges
        // are empty and stay 0.
        const auto from = frames * i / count, to = frames * (i + 1) / count;
        float level = 0.0f;
        for (auto p = from; p < to; p += chunk)
        {
            const int n = (int) std::min<int64_t> (chunk, to - p);
            // One failed read discards every peak gathered so far.
            if (! reader->read (&buffer, 0, n, p, true, channels > 1))
                return {};
            for (int c = 0; c < channels; ++c)
                level = std::max (level, buffer.getMagnitude (c, 0, n));
        }
        peaks[(size_t) i] = std::min (1.0f, level);
    }
    return peaks;
}
} // namespace marrowick::lab
