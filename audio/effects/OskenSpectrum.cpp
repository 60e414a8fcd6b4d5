#include "audio/effects/OskenSpectrum.h"

#include "audio/effects/OskenDetector.h"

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

void OskenSpectrum::analyse() noexcept
{
    analyseRing (inputRing, inputSpectrum);
    analyseRing (outputRing, outputSpectrum);
}

// The oldest sample of the ring gets the window's first value.
void OskenSpectrum::analyseRing (const std::array<float, size>& ring, std::array<float, bandCount>& spectrum) noexcept
{
    work.fill (0.0f);
    for (int k = 0; k < size; ++k)
        work[(size_t) k] = window[(size_t) k] * ring[(size_t) ((writeIndex + k) & (size - 1))];
    fft.performFrequencyOnlyForwardTransform (work.data(), true);
    for (int i = 0; i < bandCount; ++i)
    {
        const auto& band = bandTable[(size_t) i];
        float magnitude = 0.0f;
        for (int bin = band.lo; bin < band.hi; ++bin)
            magnitude = std::max (magnitude, work[(size_t) bin]);
        spectrum[(size_t) i] = oskenLevelDb (magnitude / (size / 2));
    }
}

} // namespace marrowick::lab
