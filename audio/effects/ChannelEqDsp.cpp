#include "audio/effects/ChannelEqDsp.h"

#include <cmath>
#include <complex>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace marrowick::lab
{

namespace
{
// One band's memory for both channels.
struct Memory
{
    double leftS1 = 0.0, leftS2 = 0.0, rightS1 = 0.0, rightS2 = 0.0;

    bool isZero() const noexcept { return leftS1 == 0.0 && leftS2 == 0.0 && rightS1 == 0.0 && rightS2 == 0.0; }
};

// A band at 0 dB has exactly these coefficients: y = x + s1, s1 = 0 x - 0 y + s2, s2 = 0 x - 0 y.
bool isFlat (const BiquadCoefficients& c) noexcept
{
    const BiquadCoefficients flat;
    return std::memcmp (&c, &flat, sizeof flat) == 0;
}

// A flat band whose memory is zero gives a sample back unchanged, and leaves its memory at +0, when
// the sample is +0 or a normal number. A -0 can come back as +0, a subnormal is zeroed under
// flush-to-zero, and an infinity or NaN poisons the memory.
constexpr uint32_t exponentBits = 0x7f800000u;

#if defined(__SSE2__)
// Left in the low lane, right in the high one: packed operations round each lane exactly as the
// scalar ones do.
struct Pair
{
    __m128d v;
    friend Pair operator+ (Pair a, Pair b) noexcept { return { _mm_add_pd (a.v, b.v) }; }
    friend Pair operator- (Pair a, Pair b) noexcept { return { _mm_sub_pd (a.v, b.v) }; }
    friend Pair operator* (Pair a, Pair b) noexcept { return { _mm_mul_pd (a.v, b.v) }; }
};

Pair pairOf (double left, double right) noexcept { return { _mm_set_pd (right, left) }; }
Pair splat (double x) noexcept { return { _mm_set1_pd (x) }; }
double leftOf (Pair p) noexcept { return _mm_cvtsd_f64 (p.v); }
double rightOf (Pair p) noexcept { return _mm_cvtsd_f64 (_mm_unpackhi_pd (p.v, p.v)); }

// Both lanes rounded to float, as the samples between two bands always were.
struct FloatPair
{
    __m128 v;  // two lanes used
};

FloatPair toFloat (Pair p) noexcept { return { _mm_cvtpd_ps (p.v) }; }
Pair toDouble (FloatPair p) noexcept { return { _mm_cvtps_pd (p.v) }; }
FloatPair loadFloats (const float* left, const float* right, int32_t i) noexcept
{
    return { _mm_unpacklo_ps (_mm_load_ss (left + i), _mm_load_ss (right + i)) };
}
void storeFloats (FloatPair p, float* left, float* right, int32_t i) noexcept
{
    _mm_store_ss (left + i, p.v);
    _mm_store_ss (right + i, _mm_shuffle_ps (p.v, p.v, 1));
}

// Lanes that a flat band might change, gathered across a block.
struct ChangeMask
{
    __m128i bits = _mm_setzero_si128();

    void add (__m128i x) noexcept
    {
        const __m128i mask = _mm_set1_epi32 ((int) exponentBits);
        const __m128i zero = _mm_setzero_si128();
        const __m128i exponent = _mm_and_si128 (x, mask);
        const __m128i special = _mm_or_si128 (_mm_cmpeq_epi32 (exponent, zero), _mm_cmpeq_epi32 (exponent, mask));
        bits = _mm_or_si128 (bits, _mm_andnot_si128 (_mm_cmpeq_epi32 (x, zero), special));
    }
    void add (FloatPair p) noexcept { add (_mm_castps_si128 (p.v)); }  // the upper two lanes are +0
    bool any() const noexcept { return _mm_movemask_epi8 (bits) != 0; }
};

bool passesFlatBandUnchanged (const float* left, const float* right, int32_t n) noexcept
{
    ChangeMask mask;
    int32_t i = 0;
    for (; i + 4 <= n; i += 4)
    {
        mask.add (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (left + i)));
        mask.add (_mm_loadu_si128 (reinterpret_cast<const __m128i*> (right + i)));
    }
    for (; i < n; ++i)
        mask.add (loadFloats (left, right, i));
    return ! mask.any();
}
#else
struct Pair
{
    double l, r;
    friend Pair operator+ (Pair a, Pair b) noexcept { return { a.l + b.l, a.r + b.r }; }
    friend Pair operator- (Pair a, Pair b) noexcept { return { a.l - b.l, a.r - b.r }; }
    friend Pair operator* (Pair a, Pair b) noexcept { return { a.l * b.l, a.r * b.r }; }
};

Pair pairOf (double left, double right) noexcept { return { left, right }; }
Pair splat (double x) noexcept { return { x, x }; }
double leftOf (Pair p) noexcept { return p.l; }
double rightOf (Pair p) noexcept { return p.r; }

struct FloatPair
{
    float l, r;
};

FloatPair toFloat (Pair p) noexcept { return { (float) p.l, (float) p.r }; }
Pair toDouble (FloatPair p) noexcept { return { (double) p.l, (double) p.r }; }
FloatPair loadFloats (const float* left, const float* right, int32_t i) noexcept { return { left[i], right[i] }; }
void storeFloats (FloatPair p, float* left, float* right, int32_t i) noexcept
{
    left[i] = p.l;
    right[i] = p.r;
}

struct ChangeMask
{
    bool changed = false;

    void add (float x) noexcept
    {
        uint32_t bits;
        std::memcpy (&bits, &x, sizeof bits);
        const uint32_t exponent = bits & exponentBits;
        changed = changed || (bits != 0 && (exponent == 0 || exponent == exponentBits));
    }
    void add (FloatPair p) noexcept
    {
        add (p.l);
        add (p.r);
    }
    bool any() const noexcept { return changed; }
};

bool passesFlatBandUnchanged (const float* left, const float* right, int32_t n) noexcept
{
    ChangeMask mask;
    for (int32_t i = 0; i < n; ++i)
        mask.add (loadFloats (left, right, i));
    return ! mask.any();
}
#endif

// Consecutive bands run sample by sample, both channels at once, with their memories in registers;
// each band's output is rounded to float before the next band, as band by band it always was.
// Returns whether the block that comes out passes a flat band unchanged.
template <int bandsInRun>
bool runBands (const BiquadCoefficients* const* c, Memory* const* memory, float* left, float* right, int32_t frames) noexcept
{
    Pair b0[bandsInRun], b1[bandsInRun], b2[bandsInRun], a1[bandsInRun], a2[bandsInRun], s1[bandsInRun], s2[bandsInRun];
    for (int k = 0; k < bandsInRun; ++k)
    {
        b0[k] = splat (c[k]->b0), b1[k] = splat (c[k]->b1), b2[k] = splat (c[k]->b2);
        a1[k] = splat (c[k]->a1), a2[k] = splat (c[k]->a2);
        s1[k] = pairOf (memory[k]->leftS1, memory[k]->rightS1);
        s2[k] = pairOf (memory[k]->leftS2, memory[k]->rightS2);
    }
    ChangeMask changed;
    for (int32_t i = 0; i < frames; ++i)
    {
        FloatPair sample = loadFloats (left, right, i);
#pragma GCC unroll 4
        for (int k = 0; k < bandsInRun; ++k)
        {
            const Pair x = toDouble (sample);
            const Pair y = b0[k] * x + s1[k];
            s1[k] = b1[k] * x - a1[k] * y + s2[k];
            s2[k] = b2[k] * x - a2[k] * y;
            sample = toFloat (y);
        }
        storeFloats (sample, left, right, i);
        changed.add (sample);
    }
    for (int k = 0; k < bandsInRun; ++k)
    {
        memory[k]->leftS1 = leftOf (s1[k]), memory[k]->rightS1 = rightOf (s1[k]);
        memory[k]->leftS2 = leftOf (s2[k]), memory[k]->rightS2 = rightOf (s2[k]);
    }
    return ! changed.any();
}

class ChannelEqDsp final : public EffectDsp
{
public:
    ChannelEqDsp() = default;
    void prepare (double rate) override
    {
        sampleRate = rate;
        reset();
    }

    void reset() override
    {
        for (auto& m : memories)
            m = {};
    }

    void setParams (const float* values, int32_t count) override
    {
        if (count < 12)
            return;
        for (size_t i = 0; i < 4; ++i)
        {
            coefficients[i] = designEqBand (channelEqBandShape ((int) i), sampleRate, values[3 * i], values[3 * i + 1], values[3 * i + 2]);
            flat[i] = isFlat (coefficients[i]);
        }
    }

    // The bands in order, consecutive ones together over the whole block: the result is the same as
    // sample by sample through all four. A flat band at rest is skipped when the samples reaching it
    // pass it unchanged; the bands between two skipped ones form one run.
    void process (float* left, float* right, int32_t frames) override
    {
        if (frames <= 0)
            return;
        bool checked = false, unchanged = false;  // whether the block as it is now passes a flat band
        for (size_t band = 0; band < 4;)
        {
            if (flat[band] && memories[band].isZero())
            {
                if (! checked)
                {
                    unchanged = passesFlatBandUnchanged (left, right, frames);
                    checked = true;
                }
                if (unchanged)
                {
                    memories[band] = {};
                    ++band;
                    continue;
                }
            }
            const BiquadCoefficients* c[4];
            Memory* m[4];
            int count = 0;
            do
            {
                c[count] = &coefficients[band];
                m[count++] = &memories[band++];
            } while (band < 4 && ! (flat[band] && memories[band].isZero()));
            switch (count)
            {
                case 1: unchanged = runBands<1> (c, m, left, right, frames); break;
                case 2: unchanged = runBands<2> (c, m, left, right, frames); break;
                case 3: unchanged = runBands<3> (c, m, left, right, frames); break;
                default: unchanged = runBands<4> (c, m, left, right, frames); break;
            }
            checked = true;
        }
    }

private:
    double sampleRate = 44100.0;
    std::array<BiquadCoefficients, 4> coefficients {};
    std::array<bool, 4> flat { true, true, true, true };
    std::array<Memory, 4> memories {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelEqDsp)
};
} // namespace

EqBandShape channelEqBandShape (int band)
{
    return band == 0 ? EqBandShape::lowShelf : band == 3 ? EqBandShape::highShelf : EqBandShape::peaking;
}

BiquadCoefficients designEqBand (EqBandShape shape, double fs, double f, double gainDb, double q)
{
    BiquadCoefficients r;
    if (gainDb == 0.0)
        return r;

    f = juce::jlimit (10.0, 0.49 * fs, f);
    const double w = 2.0 * juce::MathConstants<double>::pi * f / fs;
    const double c = std::cos (w);
    const double A = std::pow (10.0, gainDb / 40.0);
    const double alpha = std::sin (w) / (2.0 * std::max (q, 0.05));
    const double beta = 2.0 * std::sqrt (A) * alpha;

    switch (shape)
    {
        case EqBandShape::peaking:
        {
            const double a0 = 1.0 + alpha / A;
            r.b0 = (1.0 + alpha * A) / a0;
            r.b1 = -2.0 * c / a0;
            r.b2 = (1.0 - alpha * A) / a0;
            r.a1 = r.b1;
            r.a2 = (1.0 - alpha / A) / a0;
            break;
        }
        case EqBandShape::lowShelf:
        {
            const double a0 = (A + 1.0) + (A - 1.0) * c + beta;
            r.b0 = A * ((A + 1.0) - (A - 1.0) * c + beta) / a0;
            r.b1 = 2.0 * A * ((A - 1.0) - (A + 1.0) * c) / a0;
            r.b2 = A * ((A + 1.0) - (A - 1.0) * c - beta) / a0;
            r.a1 = -2.0 * ((A - 1.0) + (A + 1.0) * c) / a0;
            r.a2 = ((A + 1.0) + (A - 1.0) * c - beta) / a0;
            break;
        }
        case EqBandShape::highShelf:
        {
            const double a0 = (A + 1.0) - (A - 1.0) * c + beta;
            r.b0 = A * ((A + 1.0) + (A - 1.0) * c + beta) / a0;
            r.b1 = -2.0 * A * ((A - 1.0) + (A + 1.0) * c) / a0;
            r.b2 = A * ((A + 1.0) + (A - 1.0) * c - beta) / a0;
            r.a1 = 2.0 * ((A - 1.0) - (A + 1.0) * c) / a0;
            r.a2 = ((A + 1.0) - (A - 1.0) * c - beta) / a0;
            break;
        }
    }
    return r;
}

double channelEqMagnitudeDb (const ChannelEq& eq, double frequencyHz, double sampleRate)
{
    const double w = 2.0 * juce::MathConstants<double>::pi * frequencyHz / sampleRate;
    const std::complex<double> z1 = std::polar (1.0, -w);
    const std::complex<double> z2 = std::polar (1.0, -2.0 * w);
    std::complex<double> product (1.0, 0.0);
    for (int i = 0; i < 4; ++i)
    {
        const auto& band = eq.bands[(size_t) i];
        const auto c = designEqBand (channelEqBandShape (i), sampleRate, band.frequencyHz, band.gainDb, band.q);
        product *= (c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 + c.a1 * z1 + c.a2 * z2);
    }
    return 20.0 * std::log10 (std::max (std::abs (product), 1e-9));
}

std::vector<float> channelEqParameters (const ChannelEq& eq)
{
    std::vector<float> values;
    values.reserve (12);
    for (const auto& band : eq.bands)
    {
        values.push_back ((float) band.frequencyHz);
        values.push_back ((float) band.gainDb);
        values.push_back ((float) band.q);
    }
    return values;
}

std::unique_ptr<EffectDsp> createChannelEqDsp() { return std::make_unique<ChannelEqDsp>(); }

} // namespace marrowick::lab
