/*
 * Delays the input through a pair of rings into scratch buffers, runs the chosen engine over those
 * in place, then blends the result over the caller's samples. setParams works out the delay from
 * the rate kept by prepare, so prepare comes first and a new rate needs setParams again. One write
 * index serves both rings and advances with each processed frame, even while the pre-delay is off.
 * The engines are prepared together, so switching only has to reset the chosen one.
 */
#include "audio/effects/ReverbDsp.h"

#include "audio/effects/reverb/DusklineEngine.h"
#include "audio/effects/reverb/LegacyEngine.h"
#include "audio/effects/reverb/LumetEngine.h"
#include "audio/effects/reverb/OnnefoldEngine.h"

#include <array>
#include <cmath>
#include <vector>

namespace marrowick::lab
{

namespace
{
class ReverbDsp final : public EffectDsp
{
public:
    static constexpr int maxBlock = 256;
    static constexpr int classic = 0;

    ReverbDsp()
        : engines { std::make_unique<Tidewrack::LegacyEngine>(), std::make_unique<Tidewrack::DusklineEngine>(),
                    std::make_unique<Tidewrack::LumetEngine>(), std::make_unique<Tidewrack::OnnefoldEngine>() }
    {
    }

    void prepare (double rate) override
    {
        sampleRate = rate;
        for (auto& e : engines)
            e->prepare ({ sampleRate, (juce::uint32) maxBlock, 2 });
        const auto length = (size_t) reverbPreDelayRingLength (sampleRate);
        ringLeft.assign (length, 0.0f);
        ringRight.assign (length, 0.0f);
        writeIndex = 0;
        for (auto& e : engines)
            e->reset();
    }

    void reset() override
    {
        for (auto& e : engines)
            e->reset();
        std::fill (ringLeft.begin(), ringLeft.end(), 0.0f);
        std::fill (ringRight.begin(), ringRight.end(), 0.0f);
        writeIndex = 0;
    }

    void setParams (const float* values, int32_t count) override
    {
        if (count < 8)
            return;
        // Limited before rounding (halves to even), so a value that is not a number chooses 0.
        const int index = (int) std::nearbyint (values[0] >= 0.0f ? std::min (values[0], 3.0f) : 0.0f);
        // Resets only on a change of engine, so that moving another control does not cut off the
        // running tail.
        if (index != algorithm)
        {
            algorithm = index;
            engines[(size_t) algorithm]->reset();  // the newly chosen engine's tail starts from silence
        }
        predelaySamples = (double) values[2] * sampleRate / 1000.0;
        width = values[6];
        mix = values[7];
        Tidewrack::EngineParameters p;
        p.wetLevel = 1.0f;
        p.width = algorithm == classic ? values[6] : 1.0f;
        p.size = values[1];
        p.tone = values[3];
        p.lowDecay = values[4];
        p.character = values[5];
        engines[(size_t) algorithm]->setParameters (p);
    }

    void process (float* left, float* right, int32_t frames) override
    {
        // The wet buffers hold 256 frames. Frames past that are left as they came in, so the
        // caller has to split longer blocks.
        const int n = juce::jlimit (0, maxBlock, (int) frames);
        const int ring = (int) ringLeft.size();
        if (n == 0 || ring == 0)
            return;
        const juce::ScopedNoDenormals noDenormals;

        if (predelaySamples >= 1.0)
        {
            // The extra 1 is there because write has already moved writeIndex past the newest
            // frame. A pre-delay of 10 samples reads at writeIndex - 11, ten frames before the one
            // just stored.
            const double delay = juce::jlimit (1.0, (double) (ring - 2), predelaySamples + 1.0);
            for (int i = 0; i < n; ++i)
            {
                write (left[i], right[i], ring);
                double p = (double) writeIndex - delay;
                if (p < 0.0)
                    p += ring;
                // Interpolates from the older frame k towards the newer k1. With a ring of 12488,
                // writeIndex 5 and delay 11.5, p is -6.5, wraps to 12481.5, and the result lies
                // halfway between frames 12481 and 12482.
                const int k = (int) p;
                const int k1 = k + 1 == ring ? 0 : k + 1;
                const float frac = (float) (p - k);
                wetLeft[(size_t) i] = ringLeft[(size_t) k] + (ringLeft[(size_t) k1] - ringLeft[(size_t) k]) * frac;
                wetRight[(size_t) i] = ringRight[(size_t) k] + (ringRight[(size_t) k1] - ringRight[(size_t) k]) * frac;
            }
        }
        else
        {
            // The rings are filled here too, so that a pre-delay raised later reads recent input
            // instead of stale samples.
            for (int i = 0; i < n; ++i)
            {
                write (left[i], right[i], ring);
                wetLeft[(size_t) i] = left[i];
                wetRight[(size_t) i] = right[i];
            }
        }

        float* channels[] = { wetLeft.data(), wetRight.data() };
        juce::dsp::AudioBlock<float> block (channels, 2, (size_t) n);
        engines[(size_t) algorithm]->process (juce::dsp::ProcessContextReplacing<float> (block));

        const float dry = 1.0f - mix;
        const bool applyWidth = algorithm != classic;  // Classic applied the width itself
        for (int i = 0; i < n; ++i)
        {
            float wL = wetLeft[(size_t) i], wR = wetRight[(size_t) i];
            if (applyWidth)
            {
                // Width scales only the difference between the channels: 1 and 0 stay as they are
                // at width 1, and both become 0.5 at width 0.
                const float mid = (wL + wR) * 0.5f;
                const float side = (wL - wR) * 0.5f * width;
                wL = mid + side;
                wR = mid - side;
            }
            left[i] = dry * left[i] + mix * wL;
            right[i] = dry * right[i] + mix * wR;
        }
    }

private:
    void write (float l, float r, int ring) noexcept
    {
        ringLeft[(size_t) writeIndex] = l;
        ringRight[(size_t) writeIndex] = r;
        if (++writeIndex == ring)
            writeIndex = 0;
    }

    double sampleRate = 44100.0;
    double predelaySamples = 0.0;
    int algorithm = 1;
    float width = 1.0f;
    float mix = 0.25f;
    // Indexed by algorithm in the order the constructor builds them, so reordering changes which
    // engine a parameter value selects.
    std::array<std::unique_ptr<Tidewrack::IEngine>, 4> engines;
    std::vector<float> ringLeft, ringRight;
    int writeIndex = 0;
    std::array<float, maxBlock> wetLeft {}, wetRight {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReverbDsp)
};
} // namespace

// At 48000 Hz this is 12488 samples, where 250 ms takes 12000.
int reverbPreDelayRingLength (double sampleRate) { return std::max (4, 8 + (int) (0.26 * sampleRate)); }

std::unique_ptr<EffectDsp> createReverbDsp() { return std::make_unique<ReverbDsp>(); }

} // namespace marrowick::lab
