#include "audio/effects/OskenSpectrum.h"

#include "audio/effects/OskenFastMath.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{

OskenSpectrum::OskenSpectrum()
{
    for (int i = 0; i < size; ++i)
        window[(size_t) i] = (float) (0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / (size - 1)));
    clear();
}

void OskenSpectrum::prepare (double sampleRate)
{
    const double binWidth = sampleRate / size;
    const double top = std::min (sampleRate / 2.0 - binWidth, 20000.0);
    const double b = std::max (top, 20.2) / 20.0;
    for (int i = 0; i < bandCount; ++i)
    {
        auto& band = bandTable[(size_t) i];
        band.lo = juce::jlimit (0, size / 2 - 1, (int) std::floor (20.0 * std::pow (b, (double) i / bandCount) / binWidth));
        const int m = (int) std::ceil (20.0 * std::pow (b, (double) (i + 1) / bandCount) / binWidth);
        band.hi = m < band.lo + 1 ? band.lo + 1 : std::min (m, size / 2);
    }
    clear();
}

void OskenSpectrum::clear() noexcept
{
    inputRing.fill (0.0f);
    outputRing.fill (0.0f);
    writeIndex = 0;
    hopCounter = 0;
    inputSpectrum.fill (-120.0f);
    outputSpectrum.fill (-120.0f);
}

void OskenSpectrum::pushBlock (const float* input, const float* output, int n, int32_t hop, bool analysing) noexcept
{
    for (int i = 0; i < n;)
    {
        // push analyses once the count reaches the hop, and at the next frame if it already has.
        const int untilAnalysis = std::max (1, hop - hopCounter);
        const int count = std::min (untilAnalysis, n - i);
        for (int done = 0; done < count;)
        {
            const int run = std::min (count - done, size - writeIndex);
            std::copy_n (input + i + done, run, inputRing.data() + writeIndex);
            std::copy_n (output + i + done, run, outputRing.data() + writeIndex);
            writeIndex = (writeIndex + run) & (size - 1);
            done += run;
        }
        i += count;
        if (count == untilAnalysis)
        {
            hopCounter = 0;
            if (analysing)
                analyse();
        }
        else
        {
            hopCounter += count;
        }
    }
}

// Windowed so that the oldest sample of each ring gets the window's first value. With z = x + j y,
// X[k] = (Z[k] + conj Z[N - k]) / 2 and Y[k] = (Z[k] - conj Z[N - k]) / 2j.
void OskenSpectrum::analyse() noexcept
{
    for (int k = 0; k < size; ++k)
    {
        const auto i = (size_t) ((writeIndex + k) & (size - 1));
        workRe[(size_t) k] = window[(size_t) k] * inputRing[i];
        workIm[(size_t) k] = window[(size_t) k] * outputRing[i];
    }
    fft.perform (workRe.data(), workIm.data());
    for (int k = 0; k <= size / 2; ++k)
    {
        const auto mirrored = (size_t) ((size - k) & (size - 1));
        const float a = workRe[(size_t) k], b = workIm[(size_t) k], c = workRe[mirrored], d = workIm[mirrored];
        // Z[k] + conj Z[N - k] and Z[k] - conj Z[N - k]; the magnitudes stay far from overflow, so
        // no need for a careful hypot.
        inputMagnitudes[(size_t) k] = 0.5f * std::sqrt ((a + c) * (a + c) + (b - d) * (b - d));
        outputMagnitudes[(size_t) k] = 0.5f * std::sqrt ((a - c) * (a - c) + (b + d) * (b + d));
    }
    bandsOf (inputMagnitudes.data(), inputSpectrum);
    bandsOf (outputMagnitudes.data(), outputSpectrum);
}

// Each band: its loudest bin, in dB of half the transform length.
void OskenSpectrum::bandsOf (const float* magnitudes, std::array<float, bandCount>& spectrum) const noexcept
{
    for (int i = 0; i < bandCount; ++i)
    {
        const auto& band = bandTable[(size_t) i];
        float magnitude = 0.0f;
        for (int bin = band.lo; bin < band.hi; ++bin)
            magnitude = std::max (magnitude, magnitudes[bin]);
        spectrum[(size_t) i] = magnitude / (size / 2);
    }
    oskenmath::levelsDb (spectrum.data(), bandCount);
}

} // namespace marrowick::lab
