#include "audio/effects/DelayDsp.h"

#include "audio/effects/StereoDelayLine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{

namespace
{
constexpr double longestMs = 4000.0;

// Four seconds and eight frames, so the longest time fits with room for the interpolation.
int32_t lineFrames (double rate) { return 8 + (int32_t) (longestMs / 1000.0 * rate); }

// One channel's feedback filter memories.
struct ToneMemory
{
    float low = 0.0f, high = 0.0f;
};

class DelayDsp final : public EffectDsp
{
public:
    DelayDsp() = default;

    void prepare (double rate) override
    {
        sampleRate = rate;
        lines.prepare (lineFrames (rate), lineFrames (StereoDelayLine::highestSampleRate));
        if (timeMs > 0.0)  // values already set are worked out again for the new rate
        {
            targetDelay = timeMs * sampleRate / 1000.0;
            designTone();
        }
        restart();
    }

    void reset() override
    {
        lines.clear();
        restart();
    }

    void setParams (const float* values, int32_t count) override
    {
        if (count < 7)
            return;
        timeMs = juce::jlimit (1.0, longestMs, (double) values[2]);
        targetDelay = timeMs * sampleRate / 1000.0;
        if (smoothedDelay <= 0.0)
            smoothedDelay = targetDelay;
        feedback = values[3];
        pingPong = values[4] >= 0.5f;
        tone = values[5];
        mix = values[6];
        designTone();
    }

    void process (float* l, float* r, int32_t frames) override
    {
        if (frames <= 0 || ! lines.isPrepared())
            return;
        const juce::ScopedNoDenormals noDenormals;  // the repeats and filter memories sink towards zero
        const bool highPass = highPassCoef > 0.0f;
        if (pingPong)
            highPass ? run<true, true> (l, r, frames) : run<true, false> (l, r, frames);
        else
            highPass ? run<false, true> (l, r, frames) : run<false, false> (l, r, frames);
    }

private:
    // The feedback filter: a low pass that opens fully at tone 0.5, then a high pass above it.
    void designTone() noexcept
    {
        const double twoPi = juce::MathConstants<double>::twoPi;
        const double lowHz = tone < 0.5f ? 500.0 + 15000.0 * tone : 0.45 * sampleRate;
        lowPassCoef = (float) (1.0 - std::exp (-twoPi * lowHz / sampleRate));
        highPassCoef = tone > 0.5f ? (float) (1.0 - std::exp (-twoPi * (20.0 + 3960.0 * (tone - 0.5)) / sampleRate)) : 0.0f;
    }

    void restart() noexcept
    {
        left = right = {};
        smoothedDelay = targetDelay;
    }

    template <bool highPass>
    float filtered (ToneMemory& m, float tap) const noexcept
    {
        m.low += (tap - m.low) * lowPassCoef;
        if constexpr (! highPass)
            return m.low;
        m.high += (m.low - m.high) * highPassCoef;
        return m.low - m.high;
    }

    template <bool crossed, bool highPass>
    void run (float* l, float* r, int32_t frames) noexcept
    {
        // The time moves a fixed share of the way to its target every frame (a 60 ms glide), so a
        // change bends the pitch of the echoes instead of jumping the read position.
        const double glide = 1.0 - std::exp (-1.0 / (0.06 * sampleRate));
        const double longest = lines.length() - 2;
        const float fb = feedback, wet = mix;
        double delay = smoothedDelay;
        ToneMemory ml = left, mr = right;
        for (int32_t i = 0; i < frames; ++i)
        {
            delay += (targetDelay - delay) * glide;
            const double d = std::min (std::max (1.0, delay), longest);  // in this order a NaN reads 1 frame back
            const float tapLeft = lines.tapLeft (d), tapRight = lines.tapRight (d);
            const float echoLeft = filtered<highPass> (ml, tapLeft), echoRight = filtered<highPass> (mr, tapRight);
            const float inLeft = l[i], inRight = r[i];
            if constexpr (crossed)  // the input enters on the left; every repeat changes side
                lines.write ((inLeft + inRight) * 0.5f + fb * echoRight, fb * echoLeft);
            else
                lines.write (inLeft + fb * echoLeft, inRight + fb * echoRight);
            // The output hears the tap before the filter: only the repeats fed back are shaped.
            l[i] = inLeft + (tapLeft - inLeft) * wet;
            r[i] = inRight + (tapRight - inRight) * wet;
        }
        smoothedDelay = delay;
        left = ml;
        right = mr;
    }

    double sampleRate = 44100.0;
    double targetDelay = 0.0, smoothedDelay = 0.0;  // in frames
    double timeMs = 0.0;                            // 0 until the first parameters
    StereoDelayLine lines;
    float feedback = 0.35f;
    float tone = 0.5f;
    float mix = 0.3f;
    float lowPassCoef = 1.0f, highPassCoef = 0.0f;
    ToneMemory left, right;
    bool pingPong = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayDsp)
};
} // namespace

std::unique_ptr<EffectDsp> createDelayDsp() { return std::make_unique<DelayDsp>(); }

} // namespace marrowick::lab
