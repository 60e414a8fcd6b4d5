#pragma once

#include "audio/effects/OskenFft.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace marrowick::lab
{

// The 512-point analyser of the dynamics processor's input and output: two rings of mono samples
// with one write index, a Hann window, and 96 logarithmically spaced bands from 20 Hz to 20 kHz
// (or one bin below half the rate), each the loudest of its bins in dB.
class OskenSpectrum
{
public:
    static constexpr int size = 512;
    static constexpr int bandCount = 96;

    // First bin and end bin (exclusive) of a band; every band has at least one bin.
    struct Band
    {
        int32_t lo = 0, hi = 1;
    };

    OskenSpectrum();

    // Builds the band table for the rate, then clears.
    void prepare (double sampleRate);
    // Empty rings, hop counter 0, both spectra -120 dB.
    void clear() noexcept;

    // One frame of input and output; analyses both once every hop samples when analysing (while
    // a view shows the spectra), else only keeps the rings and the hop's count, so that the
    // analyses fall on the same frames whenever they run.
    void push (float input, float output, int32_t hop, bool analysing) noexcept
    {
        inputRing[(size_t) writeIndex] = input;
        outputRing[(size_t) writeIndex] = output;
        writeIndex = (writeIndex + 1) & (size - 1);
        if (++hopCounter >= hop)
        {
            hopCounter = 0;
            if (analysing)
                analyse();
        }
    }

    // The frames of a block, as n calls of push would take them: the rings filled in runs up to
    // each analysis.
    void pushBlock (const float* input, const float* output, int n, int32_t hop, bool analysing) noexcept;

    const std::array<float, bandCount>& inputDb() const noexcept { return inputSpectrum; }
    const std::array<float, bandCount>& outputDb() const noexcept { return outputSpectrum; }
    const std::array<Band, bandCount>& bands() const noexcept { return bandTable; }

private:
    void analyse() noexcept;
    void bandsOf (const float* magnitudes, std::array<float, bandCount>& spectrum) const noexcept;

    OskenFft fft;
    std::array<float, size> window {};
    std::array<Band, bandCount> bandTable {};
    std::array<float, size> inputRing {}, outputRing {};
    int32_t writeIndex = 0;
    int32_t hopCounter = 0;
    // The input goes in as the real part and the output as the imaginary part of one complex
    // transform, which the symmetry of real signals' spectra then separates: one transform for two.
    std::array<float, size> workRe {}, workIm {};
    std::array<float, size / 2 + 1> inputMagnitudes {}, outputMagnitudes {};
    std::array<float, bandCount> inputSpectrum {}, outputSpectrum {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OskenSpectrum)
};

} // namespace marrowick::lab
