/*
 * Feeds OskenFft three complex signals and compares each output bin with a sum worked out term by
 * term in double. The signals stay in double while perform transforms float copies in place, so
 * the reference never depends on the transform's own rounding.
 */
#include "audio/effects/OskenFft.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

using namespace marrowick::lab;

// The analyser's transform against the sum that defines it, worked out in double: random points,
// a single impulse (flat spectrum) and a tone in one bin.
TEST (OskenFft, GivesTheDiscreteFourierTransform)
{
    constexpr int n = OskenFft::size;
    juce::Random r (11);
    std::vector<std::vector<std::complex<double>>> inputs;
    inputs.emplace_back (n);
    for (auto& x : inputs.back())
        x = { 2.0 * r.nextDouble() - 1.0, 2.0 * r.nextDouble() - 1.0 };
    inputs.emplace_back (n, 0.0);
    // The impulse sits at sample 3, not 0, so the magnitude is flat but the phase turns with the
    // bin and the sign of the exponent is checked too.
    inputs.back()[3] = 1.0;
    inputs.emplace_back (n);
    for (int i = 0; i < n; ++i)
        inputs.back()[(size_t) i] = { std::cos (2.0 * M_PI * 37.0 * i / n), 0.0 };

    const OskenFft fft;
    for (const auto& x : inputs)
    {
        std::vector<float> re (n), im (n);
        for (int i = 0; i < n; ++i)
        {
            re[(size_t) i] = (float) x[(size_t) i].real();
            im[(size_t) i] = (float) x[(size_t) i].imag();
        }
        fft.perform (re.data(), im.data());
        for (int k = 0; k < n; ++k)
        {
            std::complex<double> sum = 0.0;
            // The product k * i is taken in 64 bits and reduced modulo n, which keeps the angle
            // within one turn.
            for (int i = 0; i < n; ++i)
                sum += x[(size_t) i] * std::polar (1.0, -2.0 * M_PI * (double) ((int64_t) k * i % n) / n);
            ASSERT_NEAR (re[(size_t) k], sum.real(), 1e-3) << "bin " << k;
            ASSERT_NEAR (im[(size_t) k], sum.imag(), 1e-3) << "bin " << k;
        }
    }
}
