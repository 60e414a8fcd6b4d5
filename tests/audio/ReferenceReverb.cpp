/*
 * Implements three reverb engines sample by sample, with the sine, cosine and loop-gain routines
 * picked by a Maths value. Two of them share a feedback-network base: delay lines are read, mixed
 * by an energy-preserving matrix, then filtered and written back. The third circulates sound
 * through two long delays that feed each other. In all three, setParameters only moves targets;
 * process advances the smoothed controls every frame and recomputes coefficients when the control
 * counter says so. prepare sizes the delays and must run before process, while reset clears the
 * audio history but keeps lengths and LFO phases.
 */
#include "ReferenceReverb.h"

#include "audio/effects/reverb/BandDecayFilter.h"
#include "audio/effects/reverb/ControlSmoothers.h"
#include "audio/effects/reverb/DecayTimes.h"
#include "audio/effects/reverb/EngineBlock.h"
#include "audio/effects/reverb/FastSine.h"
#include "audio/effects/reverb/Glide.h"
#include "audio/effects/reverb/LinearDelayLine.h"
#include "audio/effects/reverb/SchroederAllPass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace reference
{
using namespace Tidewrack;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float twoPi = juce::MathConstants<float>::twoPi;

using Sine = float (*) (float);
float libmSine (float x) { return std::sin (x); }
float libmCosine (float x) { return std::cos (x); }
// The value is broadcast to every lane and lane 0 is taken, so a single sample goes through the
// vector routine's own arithmetic.
float fastSineOf (float x) { return fastSine (broadcast (x))[0]; }
float fastCosineOf (float x) { return fastSine (broadcast (x), 1)[0]; }
// Works in double and rounds to float at the end, so the last bit may differ from what the float
// overload of std::sin gives.
float roundedSine (float x) { return (float) std::sin ((double) x); }
float roundedCosine (float x) { return (float) std::cos ((double) x); }
// Anything other than fast or libm falls through to the rounded version; cosineFor must keep the
// same order so that the two stay paired.
Sine sineFor (Maths s) { return s == Maths::fast ? fastSineOf : s == Maths::libm ? libmSine : roundedSine; }
Sine cosineFor (Maths s) { return s == Maths::fast ? fastCosineOf : s == Maths::libm ? libmCosine : roundedCosine; }
float fastLoopGain (float loopSeconds, float decaySeconds) { return loopGainsFor (broadcast (loopSeconds), decaySeconds)[0]; }
// Gain per trip round a loop so that the level falls 60 dB in decaySeconds. A 0.1 s loop with a 2
// s decay gives 10^(-0.15), about 0.708. The floor on the decay avoids dividing by zero, and the
// 0.995 ceiling keeps a very short loop below unity: a loop time of 0 would otherwise give exactly
// 1. The exponent is worked out in float and only then widened, so moving the cast changes the
// result.
float roundedLoopGain (float loopSeconds, float decaySeconds)
{
    const float d = std::max (loopSeconds, 0.0f);
    const float t = std::max (decaySeconds, 0.001f);
    return std::min ((float) std::pow (10.0, (double) (-3.0f * d / t)), 0.995f);
}

// Second-order all-passes in series, which smear transients without changing the spectrum's level.
// There is room for six stages and no bounds check, so a list passed to prepare must not be
// longer; Onnefold uses all six.
class DiffuserChain
{
public:
    void prepare (double sampleRate, std::initializer_list<float> frequenciesHz, float q)
    {
        count = 0;
        for (const float f : frequenciesHz)
        {
            auto& stage = stages[(size_t) count++];
            // The coefficients go in before the stage is prepared, because preparing resets the
            // filter and sizes its state to the order of the coefficients it holds.
            stage.coefficients = juce::dsp::IIR::Coefficients<float>::makeAllPass (sampleRate, f, q);
            stage.prepare ({ sampleRate, 256, 1 });
        }
    }
    void reset() noexcept
    {
        for (int i = 0; i < count; ++i)
            stages[(size_t) i].reset();
    }
    float process (float x) noexcept
    {
        for (int i = 0; i < count; ++i)
            x = stages[(size_t) i].processSample (x);
        return x;
    }

private:
    std::array<juce::dsp::IIR::Filter<float>, 6> stages;
    int count = 0;
};

// Second-order all-pass in direct form, used inside the feedback loops. design replaces the
// coefficients but leaves the four history samples alone, so it can be called while audio is
// running. Until design is called the defaults pass the input through.
class LineAllPass
{
public:
    void design (double sampleRate, float frequencyHz, float q) noexcept
    {
        const float sr = (float) std::max (sampleRate, 1.0);
        // Kept under half the sample rate, where the formulas below stop describing a usable
        // filter. The upper limit is applied last, so it wins if the two limits cross.
        const float f = std::min (std::max (frequencyHz, 20.0f), 0.49f * sr);
        const float w = 2.0f * 3.14159265358979f * f / sr;
        const float alpha = std::sin (w) / (2.0f * std::max (q, 0.05f));
        const float n = 1.0f / (1.0f + alpha);
        // The numerator is the denominator read backwards (b0 = a2, b1 = a1, b2 = 1), which is
        // what makes the gain 1 at every frequency. At a quarter of the sample rate with q = 0.5,
        // alpha is 1 and b0 and b1 come to about 0, leaving a plain two-sample delay. Changing one
        // of a pair alone breaks the unity gain and with it the decay times.
        b0 = a2 = (1.0f - alpha) * n;
        b1 = a1 = -2.0f * std::cos (w) * n;
        b2 = 1.0f;
    }
    void reset() noexcept { x1 = x2 = y1 = y2 = 0.0f; }
    float process (float x) noexcept
    {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

private:
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
};

// A delay line whose base length glides to the requested value while a slow sine stretches and
// shrinks it. For each sample read comes first, as it advances the glide and the LFO, and write
// follows with the value made from what was read.
class ModulatedLine
{
public:
    void prepare (double sampleRate, double maxSeconds, double glideSeconds, float lfoRateHz, float lfoPhase)
    {
        line.setMaximumDelayInSamples ((int) std::ceil (maxSeconds * sampleRate));
        length.reset (glideSteps (glideSeconds, sampleRate));
        // Starts at one sample; the owner is expected to request a real length and jump to it,
        // otherwise the line would audibly glide up from here.
        jumpTo (length, 1.0f);
        requestedLength = 1.0f;
        currentDelay = 1.0f;
        rate = lfoRateHz;
        phase = lfoPhase;
        twoPiOverRate = (float) (juce::MathConstants<double>::twoPi / sampleRate);
    }
    void reset() noexcept
    {
        line.reset();
        // Falls back to the unmodulated length, so delayInUse gives a sensible value before the
        // next read. The LFO phase is not rewound.
        currentDelay = std::max (1.0f, length.getCurrentValue());
    }
    void requestLength (float samples) noexcept
    {
        // Remembered as well as glided to, so that jumpToRequestedLength can skip the glide.
        requestedLength = samples;
        glideTo (length, samples);
    }
    void jumpToRequestedLength() noexcept { jumpTo (length, requestedLength); }
    float read (float depth) noexcept
    {
        const float base = length.getNextValue();
        phase += rate * twoPiOverRate;
        // One subtraction is enough because the LFO rates used here stay below half a hertz, so a
        // step is far less than a full turn.
        if (phase >= twoPi)
            phase -= twoPi;
        // The swing is proportional to the length: 2400 samples at a depth of 0.01 moves by 24
        // samples either way. The result is kept because the decay gains are worked out from the
        // delay really in use.
        currentDelay = std::max (1.0f, base + base * sine (phase) * depth);
        return line.popSample (currentDelay);
    }
    void write (float sample) noexcept { line.pushSample (sample); }
    float delayInUse() const noexcept { return currentDelay; }
    void setRate (float hz) noexcept { rate = hz; }
    Sine sine = libmSine;

private:
    LinearDelayLine line;
    LinearGlide length;
    float requestedLength = 1.0f, currentDelay = 1.0f, phase = 0.0f, rate = 0.0f, twoPiOverRate = 0.0f;
};

// Shifts pitch by reading a ring buffer through two taps whose delays ramp steadily, half a cycle
// apart. Each tap has to jump back at the end of its ramp, and the crossfade silences it at that
// moment while the other is at full level.
class PitchShiftVoice
{
public:
    PitchShiftVoice (float pitchRatio, float windowPhase, Sine cos) noexcept
        : targetRatio (std::clamp (pitchRatio, 0.5f, 2.0f)), initialPhase (windowPhase - std::floor (windowPhase)), cosine (cos)
    {
    }
    void prepare (double rate)
    {
        const double sampleRate = rate > 1.0 ? rate : 44100.0;
        ratio.reset (glideSteps (0.05, sampleRate));
        // The voice begins at unison and glides to its ratio over 50 ms. reset does not restart
        // this glide.
        jumpTo (ratio, 1.0f);
        glideTo (ratio, targetRatio);
        // Two samples longer than the longest delay, to leave room for interpolation: at 48000 Hz
        // the delay reaches 3840 samples and the buffer holds 3842.
        buffer.assign ((size_t) std::max (64, (int) std::ceil (0.08 * sampleRate) + 2), 0.0f);
        minDelay = (float) (0.01 * sampleRate);
        maxDelay = (float) (0.08 * sampleRate);
        writeIndex = 0;
        phase = initialPhase;
    }
    void reset() noexcept
    {
        std::fill (buffer.begin(), buffer.end(), 0.0f);
        writeIndex = 0;
        phase = initialPhase;
    }
    float process (float x) noexcept
    {
        const int size = (int) buffer.size();
        // An unprepared voice has an empty buffer and passes its input through, which also avoids
        // a modulo by zero below.
        if (size < 2)
            return x;
        buffer[(size_t) writeIndex] = x;
        writeIndex = (writeIndex + 1) % size;
        const float r = ratio.getNextValue();
        const float k = std::abs (1.0f - r);
        // At unison the taps would stand still and only add delay, so the input is returned
        // directly. It has already been stored, so the buffer stays current.
        if (k < 0.000001f)
            return x;
        const float span = std::max (maxDelay - minDelay, 1.0f);
        // Moves each delay by k samples per sample. With a ratio of 1.5, k is 0.5: the delay
        // shrinks by half a sample each time and the tap reads at 1.5 times speed. Below unison
        // the delay grows instead.
        phase += k / span;
        if (phase >= 1.0f)
            phase -= 1.0f;
        float phase2 = phase + 0.5f;
        if (phase2 >= 1.0f)
            phase2 -= 1.0f;
        const bool up = r > 1.0f;
        const float delayA = up ? maxDelay - span * phase : minDelay + span * phase;
        const float delayB = up ? maxDelay - span * phase2 : minDelay + span * phase2;
        // A raised cosine that is 0 when the first tap wraps and 1 half a cycle later. Since the
        // second tap runs half a cycle apart, 1 - w is its own matching window and the two weights
        // sum to 1.
        const float w = (1.0f - cosine (twoPi * phase)) * 0.5f;
        return tap (delayA) * w + tap (delayB) * (1.0f - w);
    }

private:
    float tap (float delay) const noexcept
    {
        const int size = (int) buffer.size();
        float position = (float) writeIndex - delay;
        while (position < 0.0f)
            position += (float) size;
        // Needed even after the loop above: a tiny negative position plus the size can round up to
        // the size itself, which would index past the end.
        while (position >= (float) size)
            position -= (float) size;
        const int k = std::min ((int) position, size - 1);
        const float frac = position - (float) k;
        const float a = buffer[(size_t) k];
        const float b = buffer[(size_t) ((k + 1) % size)];
        return a + (b - a) * frac;
    }

    const float targetRatio, initialPhase;
    const Sine cosine;
    LinearGlide ratio;
    std::vector<float> buffer;
    int writeIndex = 0;
    float phase = 0.0f, minDelay = 0.0f, maxDelay = 0.0f;
};

// The parts of a feedback loop for each delay line. The owner reads every line, mixes the results
// through its own matrix, then hands each mixed value to feed, which closes the loop.
template <int count>
struct FeedbackLines
{
    std::array<ModulatedLine, count> lines;
    std::array<LineAllPass, count> allPasses;
    std::array<BandDecayFilter, count> decayFilters;

    void reset() noexcept
    {
        for (auto& l : lines)
            l.reset();
        for (auto& a : allPasses)
            a.reset();
        for (auto& f : decayFilters)
            f.reset();
    }
    void requestLengths (const std::array<float, count>& baseMs, float scale, double sampleRate) noexcept
    {
        // Milliseconds to samples: 40 ms at a scale of 1.25 and 48000 Hz gives 2400.
        for (int i = 0; i < count; ++i)
            lines[(size_t) i].requestLength (baseMs[(size_t) i] * 0.001f * scale * (float) sampleRate);
    }
    void jumpToRequestedLengths() noexcept
    {
        for (auto& l : lines)
            l.jumpToRequestedLength();
    }
    // Gives each line gains based on its own current delay, so long lines lose more per trip than
    // short ones and all of them decay at the same rate. It has to be repeated as the lengths
    // glide and the LFOs move.
    void setDecay (const DecayTimes& t, double sampleRate) noexcept
    {
        const auto crossovers = BandDecayFilter::crossoversFor (sampleRate, t.lowHz, t.highHz);
        for (int i = 0; i < count; ++i)
        {
            const float d = std::max (lines[(size_t) i].delayInUse(), 1.0f) / (float) sampleRate;
            decayFilters[(size_t) i].set (crossovers, gain (d, t.low), gain (d, t.mid), gain (d, t.high));
        }
    }
    // Signature is loop seconds, then decay seconds. The engine constructor may replace it
    // according to Maths.
    float (*gain) (float, float) = loopGainFor;
    void feed (int i, float fromMatrix, float input) noexcept
    {
        const float y = allPasses[(size_t) i].process (fromMatrix);
        const float z = decayFilters[(size_t) i].process (y);
        // Only the recirculated signal is saturated; the new input is added afterwards and enters
        // the line unshaped.
        lines[(size_t) i].write (juce::dsp::FastMathApproximations::tanh (z) + input);
    }
};

// Shared frame loop and controls for the engines built on FeedbackLines. A derived class supplies
// the matrix and output taps through the frame callable, and its coefficient work through update.
template <int count>
class FeedbackNetworkEngine : public IEngine
{
public:
    static constexpr int lineCount = count;

    void reset() override
    {
        network.reset();
        leftDiffuser.reset();
        rightDiffuser.reset();
        controls.resetCounter();
    }
    void setParameters (const EngineParameters& parameters) final { controls.setTargets (parameters); }

protected:
    FeedbackNetworkEngine (std::array<float, count> ms, float smallest, float range, Maths maths)
        : baseMs (ms), smallestScale (smallest), scaleRange (range)
    {
        for (auto& l : network.lines)
            l.sine = sineFor (maths);
        network.gain = maths == Maths::fast ? fastLoopGain : maths == Maths::libm ? loopGainFor : roundedLoopGain;
    }

    void setSize (float size) noexcept
    {
        // The clamped size maps linearly to a length scale: with 0.5 and 1.5, a size of 0.5 gives
        // 1.25. This starts a glide, not a jump.
        network.requestLengths (baseMs, smallestScale + scaleRange * std::clamp (size, 0.0f, 1.0f), sampleRate);
    }

    template <typename Update, typename Frame>
    void processFrames (const juce::dsp::ProcessContextReplacing<float>& context, Update&& update, Frame&& frame) noexcept
    {
        const EngineBlock block (context);
        if (block.frames == 0)
            return;
        // A decaying tail would otherwise sink into denormal numbers, which can be very slow to
        // process.
        const juce::ScopedNoDenormals noDenormals;
        for (int n = 0; n < block.frames; ++n)
        {
            const auto s = controls.next();
            // The update comes before the frame reads its lines, so new lengths, rates and gains
            // apply from this same sample.
            if (controls.countSample())
                update (s);
            const float inL = block.left[n];
            // With one channel, the left input feeds both diffusers and the right output is
            // dropped. Both inputs are read before either output is written, since the block is
            // processed in place.
            const float inR = block.right != nullptr ? block.right[n] : inL;
            const float xL = leftDiffuser.process (inL);
            const float xR = rightDiffuser.process (inR);
            float outL = 0.0f, outR = 0.0f;
            frame (s, xL, xR, outL, outR);
            block.left[n] = outL;
            if (block.right != nullptr)
                block.right[n] = outR;
        }
    }

    double sampleRate = 44100.0;
    FeedbackLines<count> network;
    DiffuserChain leftDiffuser, rightDiffuser;
    ControlSmoothers controls;

private:
    const std::array<float, count> baseMs;
    const float smallestScale, scaleRange;
};

// Eight lines, the first four fed from the left and the last four from the right, joined by a
// matrix that grows more complex with character. The outputs are tapped from the lines alone, so
// nothing is heard until the shortest delay has passed.
class Duskline final : public FeedbackNetworkEngine<8>
{
public:
    explicit Duskline (Maths maths) : FeedbackNetworkEngine ({ 40.0f, 55.0f, 70.0f, 90.0f, 110.0f, 130.0f, 160.0f, 190.0f }, 0.5f, 1.5f, maths) {}

    void prepare (const juce::dsp::ProcessSpec& spec) override
    {
        static constexpr float phaseOffset[] { 0.11f, -0.07f, 0.05f, -0.13f, 0.09f, -0.03f, 0.15f, -0.17f };
        sampleRate = std::max (spec.sampleRate, 1.0);
        controls.prepare (sampleRate);
        for (int i = 0; i < lineCount; ++i)
            network.lines[(size_t) i].prepare (sampleRate, 3.0, 0.030, lfoBaseRate (i), (float) i * pi / 4.0f + phaseOffset[i]);
        leftDiffuser.prepare (sampleRate, { 480.0f, 620.0f, 830.0f, 1130.0f }, 0.7f);
        rightDiffuser.prepare (sampleRate, { 530.0f, 710.0f, 970.0f, 1270.0f }, 0.7f);
        setSize (0.5f);
        // Jumping here makes playback start at the size just set. reset comes last so that the
        // lines take their current delay from the jumped lengths.
        network.jumpToRequestedLengths();
        updateCoefficients (0.5f, 0.5f, 0.5f, 0.0f);
        reset();
    }

    void process (const juce::dsp::ProcessContextReplacing<float>& context) override
    {
        const auto update = [this] (const ControlSmoothers::Values& s) noexcept { updateCoefficients (s.size, s.tone, s.lowDecay, s.character); };
        processFrames (context, update, [this] (const ControlSmoothers::Values& s, float xL, float xR, float& outL, float& outR) noexcept {
            // Modulation depth runs from 1% to 2.5% of the line length, rising with the square of
            // character.
            const float depth = 0.01f + 0.015f * s.character * s.character;
            float r[lineCount], v[lineCount];
            for (int i = 0; i < lineCount; ++i)
                r[i] = network.lines[(size_t) i].read (depth);
            feedbackMatrix (r, v);
            for (int i = 0; i < lineCount; ++i)
                network.feed (i, v[i], 0.25f * (i < 4 ? xL : xR));
            outL = 0.5f * (r[0] - r[1] + r[2] - r[3]);
            outR = 0.5f * (r[4] - r[5] + r[6] - r[7]);
        });
    }

private:
    static float lfoBaseRate (int i) { return 0.05f + 0.02f * (float) i; }

    void updateCoefficients (float size, float tone, float lowDecay, float character) noexcept
    {
        static constexpr float allPassSpread[] { -0.2f, -0.13f, -0.07f, -0.02f, 0.03f, 0.08f, 0.14f, 0.2f };
        setSize (size);
        network.setDecay (decayTimesFor (dusklineDecay, size, tone, lowDecay), sampleRate);
        const float c = std::clamp (character, 0.0f, 1.0f);
        // At character 0 both angles are 0 and the rotations do nothing; at 1 they reach 30 and 18
        // degrees. At 0.5 they are 15 and 4.5, because the second grows with the square.
        const float theta1 = c * pi / 6.0f;
        const float theta2 = c * c * pi / 10.0f;
        cos1 = std::cos (theta1);
        sin1 = std::sin (theta1);
        cos2 = std::cos (theta2);
        sin2 = std::sin (theta2);
        for (int i = 0; i < lineCount; ++i)
        {
            // Character spreads the centre frequencies and sharpens the filters. For the last line
            // at full character: (900 + 840) * 1.2 = 2088 Hz with a q of 2.
            network.allPasses[(size_t) i].design (sampleRate, (900.0f + 120.0f * (float) i) * (1.0f + c * allPassSpread[i]), 0.5f + 1.5f * c);
            network.lines[(size_t) i].setRate (lfoBaseRate (i) * (1.0f + 1.25f * c));
        }
    }

    // Mixes the eight reads without adding or removing energy, so the decay is governed by the
    // filters. A lone 1 in r[0] comes out of the scaled butterflies as eight values of 0.3536,
    // whose squares sum to 1; the rotations then keep that sum.
    void feedbackMatrix (const float* r, float* v) const noexcept
    {
        const auto butterfly = [] (float& a, float& b) noexcept {
            const float sum = a + b, difference = a - b;
            a = sum;
            b = difference;
        };
        float u[8] = { r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7] };
        for (const int step : { 1, 2, 4 })
            for (int i = 0; i < 8; ++i)
                if ((i & step) == 0)
                    butterfly (u[i], u[i + step]);
        // One over the square root of 8, undoing the growth of the three passes. A larger factor
        // would let the loop gain energy.
        for (auto& x : u)
            x *= 0.35355338f;
        const auto rotate = [] (float& a, float& b, float c, float s) noexcept {
            // Both results are worked out before either is stored, as each needs the old a and b.
            const float a2 = a * c - b * s;
            const float b2 = b * c + a * s;
            a = a2;
            b = b2;
        };
        for (int i = 0; i < 8; i += 2)
            rotate (u[i], u[i + 1], cos1, sin1);
        for (const int i : { 0, 1, 4, 5 })
            rotate (u[i], u[i + 2], cos2, sin2);
        std::copy (u, u + 8, v);
    }

    float cos1 = 1.0f, sin1 = 0.0f, cos2 = 1.0f, sin2 = 0.0f;
};

// Six lines with two pitch voices inside the loop. Because the shifted sound is fed back, it is
// shifted again on later trips and the tail climbs in pitch.
class Lumet final : public FeedbackNetworkEngine<6>
{
public:
    explicit Lumet (Maths maths)
        : FeedbackNetworkEngine ({ 80.0f, 110.0f, 140.0f, 170.0f, 210.0f, 250.0f }, 0.6f, 1.4f, maths), fifth (1.4983071f, 0.125f, cosineFor (maths)),
          octave (2.0f, 0.625f, cosineFor (maths))
    {
    }

    void prepare (const juce::dsp::ProcessSpec& spec) override
    {
        static constexpr float initialPhase[] { 0.17f, 1.21f, 2.08f, 3.33f, 4.47f, 5.61f };
        sampleRate = std::max (spec.sampleRate, 1.0);
        fifth.prepare (sampleRate);
        octave.prepare (sampleRate);
        controls.prepare (sampleRate);
        for (int i = 0; i < lineCount; ++i)
        {
            network.lines[(size_t) i].prepare (sampleRate, 3.0, 0.030, 0.06f + 0.03f * (float) i, initialPhase[i]);
            // Designed once here, as this engine's coefficient update leaves the all-passes alone.
            network.allPasses[(size_t) i].design (sampleRate, 1200.0f + 150.0f * (float) i, 0.5f);
        }
        leftDiffuser.prepare (sampleRate, { 650.0f, 1300.0f }, 0.65f);
        rightDiffuser.prepare (sampleRate, { 720.0f, 1450.0f }, 0.65f);
        setSize (0.5f);
        network.jumpToRequestedLengths();
        updateCoefficients (0.5f, 0.5f, 0.5f);
        reset();
    }

    void reset() override
    {
        FeedbackNetworkEngine::reset();
        fifth.reset();
        octave.reset();
    }

    void process (const juce::dsp::ProcessContextReplacing<float>& context) override
    {
        const auto update = [this] (const ControlSmoothers::Values& s) noexcept { updateCoefficients (s.size, s.tone, s.lowDecay); };
        processFrames (context, update, [this] (const ControlSmoothers::Values& s, float xL, float xR, float& outL, float& outR) noexcept {
            float r[lineCount], h[lineCount];
            for (int i = 0; i < lineCount; ++i)
                r[i] = network.lines[(size_t) i].read (0.01f);
            // A reflection about the alternating-sign vector, which preserves energy. A lone 1 in
            // r[0] gives m = 1/3 and h = 2/3, 1/3, -1/3, 1/3, -1/3, 1/3, whose squares sum to 1.
            const float m = (r[0] - r[1] + r[2] - r[3] + r[4] - r[5]) / 3.0f;
            for (int i = 0; i < lineCount; ++i)
                h[i] = (i % 2 == 0) ? r[i] - m : r[i] + m;
            const float c = std::clamp (s.character, 0.0f, 1.0f);
            const float b = std::clamp ((c - 0.3f) / 0.7f, 0.0f, 1.0f);
            // The fifth swells to 0.36 at a character of 0.45 and fades back to nothing by 0.9.
            const float fifthAmount = 0.36f * std::sin (pi * std::min (1.0f, c / 0.9f));
            // The octave enters above a character of 0.3 on a smooth S-curve: 0.2 at 0.65 and 0.4
            // at 1.
            const float octaveAmount = 0.4f * b * b * (3.0f - 2.0f * b);
            // Both voices run even when their amount is 0, so their buffers hold recent sound when
            // character brings them in.
            const float up5 = fifth.process (h[0]);
            const float up8 = octave.process (h[3]);
            h[0] = (1.0f - fifthAmount) * h[0] + fifthAmount * up5;
            h[3] = (1.0f - octaveAmount) * h[3] + octaveAmount * up8;
            for (int i = 0; i < lineCount; ++i)
                network.feed (i, h[i], 0.22f * (i < 3 ? xL : xR));
            outL = 0.57735026f * (r[0] - r[2] + r[4]);
            outR = 0.57735026f * (r[1] - r[3] + r[5]);
        });
    }

private:
    void updateCoefficients (float size, float tone, float lowDecay) noexcept
    {
        setSize (size);
        network.setDecay (decayTimesFor (lumetDecay, size, tone, lowDecay), sampleRate);
    }

    PitchShiftVoice fifth, octave;
};

// Two long modulated delays mixed through a 2x2 matrix, each return passing four all-passes and a
// decay filter before going back in. Here Maths affects only the LFO sines; the loop gains use
// loopGainFor whatever the choice.
class Onnefold final : public IEngine
{
public:
    static constexpr int stageCount = 4;

    explicit Onnefold (Maths s) : sine (sineFor (s)) {}

    void prepare (const juce::dsp::ProcessSpec& spec) override
    {
        static constexpr double stageMs[2][4] { { 7.3, 13.1, 23.7, 37.9 }, { 8.9, 15.7, 27.1, 41.3 } };
        static constexpr double bandHz[] { 125.0, 1000.0, 8000.0 };
        sampleRate = std::max (spec.sampleRate, 1.0);
        for (auto* tank : { &lineA, &lineB })
            tank->setMaximumDelayInSamples ((int) std::ceil (8.0 * sampleRate));
        lengthA.reset (glideSteps (0.05, sampleRate));
        lengthB.reset (glideSteps (0.05, sampleRate));
        controls.prepare (sampleRate);
        leftDiffuser.prepare (sampleRate, { 347.0f, 613.0f, 997.0f, 1553.0f, 2111.0f, 2803.0f }, 0.65f);
        rightDiffuser.prepare (sampleRate, { 347.0f * 1.05f, 613.0f * 1.05f, 997.0f * 1.05f, 1553.0f * 1.05f, 2111.0f * 1.05f, 2803.0f * 1.05f }, 0.65f);
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k < stageCount; ++k)
            {
                // Rounded to whole samples, and the cosines below use this rounded length so that
                // they match the stage as built: 7.3 ms at 48000 Hz is 350 samples.
                const int length = std::max (1, (int) std::round (stageMs[side][k] * 0.001 * sampleRate));
                stages[(size_t) side][(size_t) k].prepare (length);
                for (int b = 0; b < 3; ++b)
                    cosines[(size_t) side][(size_t) k][(size_t) b] = (float) std::cos (juce::MathConstants<double>::twoPi * bandHz[b] * length / sampleRate);
            }
        // The length both tanks have at size 0.5: 0.05 + 0.65 * 0.25 and 0.1 + 0.9 * 0.125 are
        // each 0.2125 s. If either formula in updateCoefficients changes, this must follow or
        // playback starts with a glide.
        const float initialLength = (float) (0.2125 * sampleRate);
        jumpTo (lengthA, initialLength);
        jumpTo (lengthB, initialLength);
        updateCoefficients (0.5f, 0.5f, 0.5f, 0.0f, initialLength, initialLength);
        reset();
    }

    void reset() override
    {
        lineA.reset();
        lineB.reset();
        leftDiffuser.reset();
        rightDiffuser.reset();
        for (auto& side : stages)
            for (auto& stage : side)
                stage.reset();
        for (auto& f : decayFilters)
            f.reset();
        controls.resetCounter();
    }

    void setParameters (const EngineParameters& parameters) override { controls.setTargets (parameters); }

    void process (const juce::dsp::ProcessContextReplacing<float>& context) override
    {
        const EngineBlock block (context);
        if (block.frames == 0)
            return;
        const juce::ScopedNoDenormals noDenormals;
        const float rate = (float) sampleRate;
        for (int n = 0; n < block.frames; ++n)
        {
            const auto s = controls.next();
            const float tankA = std::max (lengthA.getNextValue(), 1.0f);
            const float tankB = std::max (lengthB.getNextValue(), 1.0f);
            const float c = std::clamp (s.character, 0.0f, 1.0f);
            const float step = (0.035f + 0.115f * c) * twoPi / rate;
            phase1 += step;
            // The unequal rates make the two tanks' modulation drift apart instead of repeating
            // together. The third phase wobbles the mixing angle.
            phase2 += 0.973f * step;
            phase3 += 0.27f * step;
            for (auto* p : { &phase1, &phase2, &phase3 })
                if (*p >= twoPi)
                    *p -= twoPi;
            // From 0.5 ms to 18 ms, in samples.
            const float depth = (0.5f + 17.5f * c * c) * 0.001f * rate;
            const float delayA = std::max (1.0f, tankA + depth * sine (phase1));
            const float delayB = std::max (1.0f, tankB + depth * sine (phase2));
            if (controls.countSample())
                updateCoefficients (s.size, s.tone, s.lowDecay, s.character, delayA, delayB);
            const float inL = block.left[n];
            const float inR = block.right != nullptr ? block.right[n] : inL;
            const float xL = leftDiffuser.process (inL);
            const float xR = rightDiffuser.process (inR);
            const float m = lineA.popSample (delayA);
            const float nB = lineB.popSample (delayB);
            // An orthogonal mix, so it adds no energy. At character 0 the sine is 1 and the cosine
            // about 0, and each tank feeds only the other; near full character both parts weigh
            // about 0.707.
            float toLeft = sin2Theta * nB + cos2Theta * m;
            float toRight = sin2Theta * m - cos2Theta * nB;
            for (int k = 0; k < stageCount; ++k)
            {
                toLeft = stages[0][(size_t) k].process (toLeft, g);
                toRight = stages[1][(size_t) k].process (toRight, g);
            }
            const float zL = decayFilters[0].process (toLeft);
            const float zR = decayFilters[1].process (toRight);
            // One tank takes the sum of the channels and the other the difference.
            lineA.pushSample (zL + 0.5f * (xL + xR));
            lineB.pushSample (zR + 0.5f * (xL - xR));
            // 0.8574929 is 1 / sqrt (1 + 0.6 * 0.6), which offsets the level added by the second
            // tap. The small diffused input term gives sound before the tanks return any.
            block.left[n] = 0.8574929f * (m - 0.6f * nB) + 0.15f * xL;
            if (block.right != nullptr)
                block.right[n] = 0.8574929f * (nB - 0.6f * m) + 0.15f * xR;
        }
    }

private:
    // Time round one side at a given frequency: the tank plus the delay of its all-passes, which
    // varies with frequency. At g = 0 each stage adds its plain length; at 0.7 it adds from about
    // 0.18 to 5.7 times that, depending on the cosine. The frequency only selects a stored cosine,
    // so the values passed in must correspond to bandHz in prepare.
    float loopSeconds (int side, float frequencyHz, float tankDelay) const noexcept
    {
        const int band = frequencyHz < 500.0f ? 0 : frequencyHz < 4000.0f ? 1 : 2;
        const float e = 1.0f - g * g;
        const float f = 1.0f + g * g;
        float samples = tankDelay;
        for (int k = 0; k < stageCount; ++k)
            samples += (float) stages[(size_t) side][(size_t) k].length() * e
                       / std::max (f - 2.0f * g * cosines[(size_t) side][(size_t) k][(size_t) band], 0.000001f);
        return samples / (float) sampleRate;
    }

    void updateCoefficients (float size, float tone, float lowDecay, float character, float delayA, float delayB) noexcept
    {
        const float s = std::clamp (size, 0.0f, 1.0f);
        glideTo (lengthA, (0.05f + 0.65f * s * s) * (float) sampleRate);
        glideTo (lengthB, (0.1f + 0.9f * s * s * s) * (float) sampleRate);
        const float c = std::clamp (character, 0.0f, 1.0f);
        // An S-curve from 0 to 0.7, with 0.35 at the middle. It must be set before loopSeconds is
        // called below, which reads it, and must stay under 1 for the all-passes to be stable.
        g = 0.7f * c * c * (3.0f - 2.0f * c);
        const float theta = pi / 4.0f + c * pi / 8.0f + c * (pi / 64.0f) * std::sin (phase3);
        cos2Theta = std::cos (2.0f * theta);
        sin2Theta = std::sin (2.0f * theta);
        const auto t = decayTimesFor (onnefoldDecay, size, tone, lowDecay);
        const auto crossovers = BandDecayFilter::crossoversFor (sampleRate, t.lowHz, t.highHz);
        for (int side = 0; side < 2; ++side)
        {
            const float delay = side == 0 ? delayA : delayB;
            decayFilters[(size_t) side].set (crossovers, loopGainFor (loopSeconds (side, 125.0f, delay), t.low),
                                             loopGainFor (loopSeconds (side, 1000.0f, delay), t.mid),
                                             loopGainFor (loopSeconds (side, 8000.0f, delay), t.high));
        }
    }

    const Sine sine;
    double sampleRate = 44100.0;
    DiffuserChain leftDiffuser, rightDiffuser;
    LinearDelayLine lineA, lineB;
    LinearGlide lengthA, lengthB;
    // The two tank LFOs start half a turn apart, so one delay lengthens while the other shortens.
    float phase1 = 0.0f, phase2 = pi, phase3 = 0.37f;
    std::array<std::array<SchroederAllPass, stageCount>, 2> stages;
    std::array<std::array<std::array<float, 3>, stageCount>, 2> cosines {};
    float g = 0.0f, cos2Theta = 0.0f, sin2Theta = 1.0f;
    std::array<BandDecayFilter, 2> decayFilters;
    ControlSmoothers controls;
};
} // namespace

// The caller owns the engine and must call prepare before process, since the delays have no size
// until then.
std::unique_ptr<IEngine> createDusklineEngine (Maths maths) { return std::make_unique<Duskline> (maths); }
std::unique_ptr<IEngine> createLumetEngine (Maths maths) { return std::make_unique<Lumet> (maths); }
std::unique_ptr<IEngine> createOnnefoldEngine (Maths maths) { return std::make_unique<Onnefold> (maths); }
} // namespace reference
