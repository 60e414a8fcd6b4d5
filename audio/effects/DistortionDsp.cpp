#include "audio/effects/DistortionDsp.h"

#include "audio/effects/ChannelEqDsp.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace marrowick::lab
{

namespace
{
enum Algorithm : int32_t
{
    tape = 0,
    tube = 1,
    diode = 2,
    hardClip = 3,
    bitCrush = 4,
    rateReduce = 5,
    wavefold = 6
};

// The memories of the tone shelf for one channel.
struct ShelfMemory
{
    double s1 = 0.0, s2 = 0.0;
};

class DistortionDsp final : public EffectDsp
{
public:
    DistortionDsp() = default;

    void prepare (double rate) override
    {
        sampleRate = rate;
        designTone();  // designed again for the new rate, so the shelf stays at 1 kHz
        reset();
    }

    void reset() override
    {
        left = right = {};
        heldLeft = heldRight = 0.0f;
        holdCounter = 0;
        smoothedDrive = driveGain;
    }

    void setParams (const float* values, int32_t count) override
    {
        if (count < 7)
            return;
        algorithm = (int32_t) std::nearbyint (values[0]);
        driveGain = (float) std::pow (10.0, (double) values[1] / 20.0);
        tone = values[2];
        mix = values[3];
        bitDepth = values[4];
        rateReduceAmount = values[5];
        downsample = values[6];
        if (smoothedDrive <= 0.0f)
            smoothedDrive = driveGain;
        designTone();
    }

    void process (float* l, float* r, int32_t frames) override
    {
        if (frames <= 0)
            return;
        const juce::ScopedNoDenormals noDenormals;  // the shelf's memories sink towards zero in silence
        switch (algorithm)
        {
            case tape: run (l, r, frames, [] (float a) { return std::tanh (a); }); break;
            case tube:
                run (l, r, frames, [] (float a) {
                    const float h = 0.5f * a;
                    return h / (std::abs (h) + 1.0f);
                });
                break;
            case diode: run (l, r, frames, [] (float a) { return juce::jlimit (-0.8f, 0.8f, a); }); break;
            case wavefold: run (l, r, frames, [] (float a) { return std::sin (a * juce::MathConstants<float>::halfPi); }); break;
            case bitCrush: runHeld<true> (l, r, frames, (int32_t) std::nearbyint (downsample * 100.0f) + 1); break;
            case rateReduce: runHeld<false> (l, r, frames, (int32_t) std::nearbyint (rateReduceAmount * 100.0f) + 1); break;
            default: run (l, r, frames, [] (float a) { return clip (a); }); break;  // hard clip, and any unknown algorithm
        }
    }

    // The state distortionTransfer runs with: no glide, flat tone (as constructed), full mix,
    // every frame taken.
    void setForCurve (int32_t shaper, float driveDb, float bits) noexcept
    {
        algorithm = shaper;
        driveGain = smoothedDrive = (float) std::pow (10.0, (double) driveDb / 20.0);
        bitDepth = bits;
        mix = 1.0f;
        rateReduceAmount = 0.0f;
        downsample = 0.0f;
    }

private:
    static float clip (float a) noexcept { return juce::jlimit (-1.0f, 1.0f, a); }

    void designTone()
    {
        shelf = designEqBand (EqBandShape::highShelf, sampleRate, 1000.0, ((double) tone - 0.5) * 6.0, 0.707);
    }

    // The drive gain moves a fixed share of the way to its target every frame (a 5 ms glide).
    float driveGlide() const noexcept { return 1.0f - (float) std::exp (-1.0 / (0.005 * sampleRate)); }

    // Tone shelf (transposed direct form II) and mix for one output sample; x is the undriven input.
    float finish (ShelfMemory& m, float x, float y) const noexcept
    {
        const double z = shelf.b0 * y + m.s1;
        m.s1 = shelf.b1 * y - shelf.a1 * z + m.s2;
        m.s2 = shelf.b2 * y - shelf.a2 * z;
        // Written as a weighted sum so that mix 1 gives z and mix 0 gives x exactly.
        return (float) (z * (double) mix + (double) x * (1.0 - (double) mix));
    }

    // The shapers that act on each sample alone.
    template <typename Shaper>
    void run (float* l, float* r, int32_t frames, Shaper shape) noexcept
    {
        const float step = driveGlide();
        float drive = smoothedDrive;
        ShelfMemory ml = left, mr = right;
        for (int32_t i = 0; i < frames; ++i)
        {
            drive += (driveGain - drive) * step;
            l[i] = finish (ml, l[i], shape (drive * l[i]));
            r[i] = finish (mr, r[i], shape (drive * r[i]));
        }
        smoothedDrive = drive;
        left = ml;
        right = mr;
    }

    // Bit crush and rate reduce: the clipped frame is sampled every `hold` frames, on both channels
    // together; bit crush then rounds the held sample to steps levels per unit.
    template <bool quantise>
    void runHeld (float* l, float* r, int32_t frames, int32_t hold) noexcept
    {
        const float step = driveGlide();
        const float steps = std::exp2 (juce::jlimit (1.0f, 16.0f, bitDepth) - 1.0f);
        float drive = smoothedDrive;
        ShelfMemory ml = left, mr = right;
        for (int32_t i = 0; i < frames; ++i)
        {
            drive += (driveGain - drive) * step;
            if (holdCounter <= 0)
            {
                heldLeft = clip (drive * l[i]);
                heldRight = clip (drive * r[i]);
                holdCounter = hold;
            }
            --holdCounter;
            float yl = heldLeft, yr = heldRight;
            if constexpr (quantise)
            {
                yl = std::round (yl * steps) / steps;  // halves away from zero
                yr = std::round (yr * steps) / steps;
            }
            l[i] = finish (ml, l[i], yl);
            r[i] = finish (mr, r[i], yr);
        }
        smoothedDrive = drive;
        left = ml;
        right = mr;
    }

    double sampleRate = 44100.0;
    BiquadCoefficients shelf;  // passes the signal unchanged until the first parameters
    ShelfMemory left, right;
    float smoothedDrive = 0.0f;
    float driveGain = 1.0f;
    float mix = 1.0f;
    float bitDepth = 8.0f;
    float rateReduceAmount = 0.3f;
    float downsample = 0.0f;
    float tone = 0.5f;
    float heldLeft = 0.0f, heldRight = 0.0f;
    int32_t algorithm = tape;
    int32_t holdCounter = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DistortionDsp)
};
} // namespace

std::unique_ptr<EffectDsp> createDistortionDsp() { return std::make_unique<DistortionDsp>(); }

float distortionTransfer (int32_t algorithm, float input, float driveDb, float bitDepth)
{
    DistortionDsp dsp;  // 44100 Hz
    dsp.setForCurve (algorithm, driveDb, bitDepth);
    float left = input, right = input;
    dsp.process (&left, &right, 1);
    return left;
}

} // namespace marrowick::lab
