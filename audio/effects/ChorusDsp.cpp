#include "audio/effects/ChorusDsp.h"

#include "audio/effects/StereoDelayLine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{

namespace
{
// 120 ms and four frames: more than the longest delay (25 ms) plus the widest swing (10 ms).
int32_t lineFrames (double rate) { return 4 + (int32_t) (0.12 * rate); }

class ChorusDsp final : public EffectDsp
{
public:
    ChorusDsp() = default;

    void prepare (double rate) override
    {
        sampleRate = rate;
        lines.prepare (lineFrames (rate), lineFrames (StereoDelayLine::highestSampleRate));
        restart();
    }

    void reset() override
    {
        lines.clear();
        restart();
    }

    void setParams (const float* values, int32_t count) override
    {
        if (count < 6)
            return;
        rateHz = values[0];
        depth = values[1];
        delayMs = values[2];
        feedback = values[3];
        width = values[4];
        mix = values[5];
        if (smoothedDelayMs <= 0.0)  // never set: the first values apply at once
            settleGlides();
    }

    void process (float* l, float* r, int32_t frames) override
    {
        if (frames <= 0 || ! lines.isPrepared())
            return;
        const juce::ScopedNoDenormals noDenormals;  // feedback tails sink towards zero in silence
        const double twoPi = juce::MathConstants<double>::twoPi, pi = juce::MathConstants<double>::pi;
        const double increment = twoPi * rateHz / sampleRate;
        const double framesPerMs = sampleRate / 1000.0;
        const double longest = lines.length() - 2;
        const double glide = 1.0 - std::exp (-1.0 / (glideSeconds * sampleRate));
        const float fb = feedback, wet = mix, dry = 1.0f - mix;
        for (int32_t i = 0; i < frames; ++i)
        {
            smoothedDelayMs += (delayMs - smoothedDelayMs) * glide;
            smoothedDepth += (depth - smoothedDepth) * glide;
            smoothedWidth += (width - smoothedWidth) * glide;
            const double modLeft = std::sin (phase);
            const double modRight = std::sin (phase + smoothedWidth * pi);
            phase += increment;
            if (phase > twoPi)
                phase -= twoPi;
            const double base = smoothedDelayMs * framesPerMs;
            const double swing = smoothedDepth * 10.0 * framesPerMs;  // depth 1 swings 10 ms each way
            const double dl = std::min (std::max (1.0, modLeft * swing + base), longest);
            const double dr = std::min (std::max (1.0, modRight * swing + base), longest);
            const float tapLeft = lines.tapLeft (dl), tapRight = lines.tapRight (dr);
            const float inLeft = l[i], inRight = r[i];
            lines.write (inLeft + fb * tapLeft, inRight + fb * tapRight);
            l[i] = dry * inLeft + wet * tapLeft;
            r[i] = dry * inRight + wet * tapRight;
        }
    }

private:
    // Delay, depth and width move the taps; they glide over about 60 ms so that turning them
    // bends the pitch instead of making the taps jump (which clicks).
    static constexpr double glideSeconds = 0.06;

    void settleGlides() noexcept
    {
        smoothedDelayMs = delayMs;
        smoothedDepth = depth;
        smoothedWidth = width;
    }

    void restart() noexcept
    {
        phase = 0.0;
        settleGlides();
    }

    double sampleRate = 44100.0;
    double phase = 0.0;  // radians, 0 to 2 pi
    StereoDelayLine lines;
    float rateHz = 0.5f;
    float depth = 0.35f;
    float delayMs = 7.0f;
    float feedback = 0.0f;
    float width = 0.5f;
    float mix = 0.5f;
    double smoothedDelayMs = 0.0, smoothedDepth = 0.0, smoothedWidth = 0.0;  // what the taps use now

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChorusDsp)
};
} // namespace

std::unique_ptr<EffectDsp> createChorusDsp() { return std::make_unique<ChorusDsp>(); }

} // namespace marrowick::lab
