/*
 * Shrinks audio to a fixed number of peak values. readSourcePeaks loads the whole file into memory
 * and hands it to reducePeaks; each failure gives zeros instead, so callers get the same number of
 * values either way.
 */
#include "lab/SourcePeaks.h"

#include "core/WavChecks.h"

#include <cmath>

namespace marrowick::lab
{
std::vector<float> reducePeaks (const juce::AudioBuffer<float>& samples, int count)
{
    std::vector<float> peaks (static_cast<size_t> (std::max (count, 0)), 0.0f);
    const auto length = static_cast<int64_t> (samples.getNumSamples());
    for (int i = 0; i < count && length > 0; ++i)
    {
        // The product is 64-bit, so long files don't overflow it. Parts meet without gaps: 10
        // samples in 4 parts split at 0, 2, 5, 7 and 10.
        const auto from = static_cast<int> (i * length / count), to = static_cast<int> ((i + 1) * length / count);
        float peak = 0.0f;
        for (int ch = 0; ch < samples.getNumChannels() && to > from; ++ch)
            peak = std::max (peak, samples.getMagnitude (ch, from, to - from));
        peaks[static_cast<size_t> (i)] = std::min (peak, 1.0f);
    }
    return peaks;
}

std::vector<float> readSourcePeaks (const juce::File& wav, int count)
{
    auto reader = wav.existsAsFile() ? openWavReader (wav) : nullptr;
    // AudioBuffer counts samples in int, so a longer file must be refused before the cast below.
    if (reader == nullptr || reader->lengthInSamples <= 0 || reader->lengthInSamples > std::numeric_limits<int>::max())
        return std::vector<float> (static_cast<size_t> (std::max (count, 0)), 0.0f);
    juce::AudioBuffer<float> samples (static_cast<int> (std::max (reader->numChannels, 1u)), static_cast<int> (reader->lengthInSamples));
    if (! reader->read (&samples, 0, samples.getNumSamples(), 0, true, true))
        return std::vector<float> (static_cast<size_t> (std::max (count, 0)), 0.0f);
    return reducePeaks (samples, count);
}
} // namespace marrowick::lab
