#include "ReferenceDsp.h"

#include "audio/effects/ChannelEqDsp.h"
#include "audio/effects/StereoFilterDsp.h"
#include "model/EffectCatalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

using namespace marrowick::lab;

namespace
{
std::vector<float> noise (int n, int seed)
{
    juce::Random r (seed);
    std::vector<float> x ((size_t) n);
    for (auto& v : x)
        v = r.nextFloat() * 2.0f - 1.0f;
    return x;
}

std::unique_ptr<EffectDsp> prepared (const juce::String& kind, const std::vector<float>& values, double rate = 48000.0)
{
    auto dsp = createEffectDsp (kind);
    dsp->prepare (rate);
    dsp->setParams (values.data(), (int32_t) values.size());
    dsp->reset();
    return dsp;
}

double rms (const std::vector<float>& x, size_t from)
{
    double e = 0.0;
    for (size_t i = from; i < x.size(); ++i)
        e += (double) x[i] * x[i];
    return std::sqrt (e / (double) (x.size() - from));
}

// One channel of a block: noise, silence (long runs of +0, where tails decay), a loud sine or tiny
// values, with -0 and subnormals sprinkled in; now and then an infinity.
std::vector<float> testBlock (juce::Random& r, int n, bool withInfinity)
{
    std::vector<float> x ((size_t) n, 0.0f);
    const int kind = r.nextInt (10);
    const double phase = r.nextDouble() * 6.0, step = 0.001 + 0.2 * r.nextDouble();
    for (int i = 0; i < n; ++i)
    {
        auto& v = x[(size_t) i];
        if (kind < 4)
            v = r.nextFloat() * 2.0f - 1.0f;
        else if (kind < 6)
            v = (float) (4.0 * std::sin (phase + step * i));
        else if (kind == 6)
            v = (r.nextFloat() - 0.5f) * 1e-36f;
        const int sprinkle = r.nextInt (200);
        if (sprinkle == 0)
            v = -0.0f;
        else if (sprinkle == 1)
            v = 1e-40f * (r.nextFloat() - 0.5f);
    }
    if (withInfinity)
        x[(size_t) r.nextInt (n)] = r.nextBool() ? INFINITY : -INFINITY;
    return x;
}

// Runs a processor and the reference form side by side through the same script of blocks of 1 to
// 256 frames, parameter changes (rare or frequent, so glides settle or stay in progress), resets
// and spans in bypass (no processing, then a reset, as the effect node does), and checks that every
// sample has the same bits. With flush, under flush-to-zero and denormals-are-zero.
void expectSameSamples (const juce::String& kind, std::unique_ptr<EffectDsp> fast, std::unique_ptr<EffectDsp> slow,
                        const std::function<std::vector<float> (juce::Random&)>& parameters, int seed, int changeOdds, bool flush)
{
    std::optional<juce::ScopedNoDenormals> noDenormals;
    if (flush)
        noDenormals.emplace();
    juce::Random r (seed);
    const double rate = std::array { 44100.0, 48000.0, 96000.0 }[(size_t) r.nextInt (3)];
    const auto set = [&] (const std::vector<float>& values) {
        fast->setParams (values.data(), (int32_t) values.size());
        slow->setParams (values.data(), (int32_t) values.size());
    };
    fast->prepare (rate);
    slow->prepare (rate);
    set (parameters (r));
    fast->reset();
    slow->reset();
    int64_t frame = 0;
    for (int block = 0; block < 3000; ++block)
    {
        const int action = r.nextInt (changeOdds);
        if (action == 0)
            set (parameters (r));
        if (action == 1 || (action == 2 && r.nextBool()))
        {
            if (action == 2)
                block += r.nextInt (20);  // bypassed for a while
            fast->reset();
            slow->reset();
        }
        const int n = 1 + r.nextInt (256);
        const bool infinity = r.nextInt (400) == 0;
        auto left = testBlock (r, n, infinity), right = testBlock (r, n, false);
        auto left2 = left, right2 = right;
        fast->process (left.data(), right.data(), n);
        slow->process (left2.data(), right2.data(), n);
        for (int i = 0; i < n; ++i)
        {
            const bool same = std::memcmp (&left[(size_t) i], &left2[(size_t) i], sizeof (float)) == 0
                              && std::memcmp (&right[(size_t) i], &right2[(size_t) i], sizeof (float)) == 0;
            ASSERT_TRUE (same) << kind << " seed " << seed << (flush ? " flushing" : "") << ": frame " << frame + i << " gives " << left[(size_t) i]
                               << ", " << right[(size_t) i] << " instead of " << left2[(size_t) i] << ", " << right2[(size_t) i];
        }
        frame += n;
        if (infinity)
        {
            fast->reset();  // an infinity leaves NaN behind for good
            slow->reset();
        }
    }
}

std::vector<float> sine (double hz, int n, double rate = 48000.0)
{
    std::vector<float> x ((size_t) n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / rate);
    return x;
}
} // namespace

TEST (ChannelEqDsp, FlatBandsPassBitForBitAndShortVectorsAreIgnored)
{
    ChannelEq flat;
    flat.bands[1].q = 0.01;
    flat.bands[2].frequencyHz = 30000.0;
    auto dsp = prepared ("channel-eq", channelEqParameters (flat));
    auto left = noise (512, 1), right = noise (512, 2);
    const auto l0 = left, r0 = right;
    dsp->process (left.data(), right.data(), 512);
    EXPECT_EQ (left, l0);
    EXPECT_EQ (right, r0);

    auto values = channelEqParameters (flat);
    values[4] = 12.0f;
    dsp->setParams (values.data(), 11);  // too few: unchanged
    dsp->process (left.data(), right.data(), 512);
    EXPECT_EQ (left, l0);
}

TEST (ChannelEqDsp, MagnitudeMatchesTheProcessorAndClampsItsInputs)
{
    ChannelEq eq;
    EXPECT_EQ (channelEqMagnitudeDb (eq, 1000.0, 48000.0), 0.0);
    eq.bands[1] = { 1000.0, 6.0, 1.0 };
    EXPECT_NEAR (channelEqMagnitudeDb (eq, 1000.0, 48000.0), 6.0, 1e-9);

    auto dsp = prepared ("channel-eq", channelEqParameters (eq));
    auto left = sine (1000.0, 48000), right = left;
    const double before = rms (left, 24000);
    dsp->process (left.data(), right.data(), 48000);
    EXPECT_NEAR (20.0 * std::log10 (rms (left, 24000) / before), 6.0, 0.05);

    // Frequencies above 0.49 fs act at 0.49 fs, and a Q below 0.05 acts as 0.05.
    const auto a = designEqBand (EqBandShape::peaking, 44100.0, 30000.0, 3.0, 0.01);
    const auto b = designEqBand (EqBandShape::peaking, 44100.0, 21609.0, 3.0, 0.05);
    EXPECT_DOUBLE_EQ (a.b0, b.b0);
    EXPECT_DOUBLE_EQ (a.a2, b.a2);
}

TEST (StereoFilterDsp, CleanIgnoresDriveUnknownTypesArePeakAndShortVectorsAreIgnored)
{
    const auto values = findEffectType ("stereo-filter")->defaultParameters();
    auto driven = values, peak = values, seven = values;
    driven[3] = 1.0f;
    peak[0] = 4.0f;
    seven[0] = 7.0f;
    const auto run = [] (const std::vector<float>& v) {
        auto dsp = prepared ("stereo-filter", v);
        auto l = noise (256, 3), r = noise (256, 4);
        dsp->process (l.data(), r.data(), 256);
        return std::pair { l, r };
    };
    EXPECT_EQ (run (values), run (driven));
    EXPECT_EQ (run (peak), run (seven));

    auto c = prepared ("stereo-filter", values);
    auto changed = values;
    changed[5] = 0.0f;
    c->setParams (changed.data(), 5);
    auto l3 = noise (256, 3), r3 = noise (256, 4);
    c->process (l3.data(), r3.data(), 256);
    EXPECT_EQ (l3, run (values).first);
}

TEST (StereoFilterDsp, ResponsesAndMagnitudes)
{
    // Band pass at resonance 1 peaks near +28 dB (Q 25) at the cutoff.
    EXPECT_NEAR (stereoFilterMagnitudeDb (2, 1000.0, 1.0, 1000.0, 48000.0), 20.0 * std::log10 (25.0), 1e-6);
    EXPECT_NEAR (stereoFilterMagnitudeDb (0, 1000.0, 0.0, 1000.0, 48000.0), 20.0 * std::log10 (0.5), 1e-6);
    EXPECT_EQ (stereoFilterMagnitudeDb (7, 2000.0, 0.3, 500.0, 48000.0), stereoFilterMagnitudeDb (4, 2000.0, 0.3, 500.0, 48000.0));

    auto values = findEffectType ("stereo-filter")->defaultParameters();
    values[0] = 1.0f;    // high pass
    values[1] = 2000.0f;
    auto dsp = prepared ("stereo-filter", values);
    auto left = sine (100.0, 48000), right = left;
    dsp->process (left.data(), right.data(), 48000);
    EXPECT_NEAR (20.0 * std::log10 (rms (left, 24000) / rms (sine (100.0, 48000), 24000)),
                 stereoFilterMagnitudeDb (1, 2000.0, values[2], 100.0, 48000.0), 0.2);
}

TEST (StereoFilterDsp, CutoffChangesGlideWhileTheFirstValuesJump)
{
    auto low = findEffectType ("stereo-filter")->defaultParameters();
    low[1] = 200.0f;
    auto high = low;
    high[1] = 10000.0f;

    auto gliding = prepared ("stereo-filter", low);
    auto warmL = noise (4800, 5), warmR = noise (4800, 6);
    gliding->process (warmL.data(), warmR.data(), 4800);
    gliding->setParams (high.data(), 6);
    auto fresh = prepared ("stereo-filter", high);  // created at the new cutoff: no glide
    auto warmL2 = noise (4800, 5), warmR2 = noise (4800, 6);
    fresh->process (warmL2.data(), warmR2.data(), 4800);

    auto a = noise (48000, 7), b = a, ra = noise (48000, 8), rb = ra;
    gliding->process (a.data(), ra.data(), 48000);
    fresh->process (b.data(), rb.data(), 48000);
    double early = 0.0, late = 0.0;
    for (size_t i = 0; i < 480; ++i)
        early = std::max (early, (double) std::abs (a[i] - b[i]));
    for (size_t i = 47000; i < 48000; ++i)
        late = std::max (late, (double) std::abs (a[i] - b[i]));
    EXPECT_GT (early, 0.05);  // still well below the new cutoff during the first 10 ms
    EXPECT_LT (late, 1e-3);   // converged after a second
}

TEST (StereoFilterDsp, DriveCharactersShapeTheInput)
{
    // A low pass settles on its input at DC, so the steady output is the drive stage's value.
    struct Case { int character; float drive, input, expected; };
    const Case cases[] = {
        { 0, 1.0f, 0.5f, 0.5f },                  // clean: drive has no effect
        { 1, 0.5f, 0.3f, 0.7430861f },            // tanh (1.65) x 0.8
        { 2, 1.0f, 0.1f, 0.5679012f },            // (1 - 1 / 6.75) / 1.5
        { 2, 1.0f, 0.5f, 0.6666667f },            // clamped at 1.5
        { 3, 1.0f, 0.5f, 0.6666667f },            // clipped at 1
        { 3, 1.0f, -0.05f, -0.3333333f },
        { 4, 0.0f, 0.5f, 0.4166667f },            // d / (d + 1) x 1.25
        { 4, 0.0f, -0.5f, -0.3846154f },          // d / (1 - 0.6 d)
        { 7, 0.5f, 0.1f, 0.44f },                 // unknown: drive gain only
    };
    for (const auto& c : cases)
    {
        auto values = findEffectType ("stereo-filter")->defaultParameters();
        values[3] = c.drive;
        values[4] = (float) c.character;
        auto dsp = prepared ("stereo-filter", values);
        std::vector<float> left (4800, c.input), right (4800, c.input);
        dsp->process (left.data(), right.data(), 4800);
        EXPECT_NEAR (left.back(), c.expected, 1e-5f) << c.character << " " << c.input;
        EXPECT_EQ (right.back(), left.back());
    }
}

TEST (ChannelEqDsp, GivesTheSamplesOfTheBandByBandFormBitForBit)
{
    // Each band flat (exactly 0 dB) or not, at frequencies up to and beyond 0.49 of the rate.
    const auto parameters = [] (juce::Random& r) {
        const int flatBands = r.nextInt (16);  // which bands sit at 0 dB
        std::vector<float> values;
        for (int band = 0; band < 4; ++band)
        {
            values.push_back ((float) (10.0 * std::pow (3000.0, r.nextDouble())));
            values.push_back ((flatBands >> band) & 1 ? 0.0f : (float) (30.0 * r.nextDouble() - 15.0));
            values.push_back ((float) (0.01 + 10.0 * r.nextDouble()));
        }
        return values;
    };
    for (int seed = 1; seed <= 4; ++seed)
        for (bool flush : { false, true })
            expectSameSamples ("channel-eq", createEffectDsp ("channel-eq"), reference::createChannelEqDsp(), parameters, seed,
                               seed % 2 == 0 ? 300 : 12, flush);
}

TEST (StereoFilterDsp, GivesTheSamplesOfTheSampleBySampleFormBitForBit)
{
    // Every type and character (and unknown ones), cutoffs from below 10 Hz to above 0.49 of the
    // rate, mixes of 0, 1 and between.
    const auto parameters = [] (juce::Random& r) {
        const float mix = std::array { 0.0f, 1.0f, r.nextFloat() }[(size_t) r.nextInt (3)];
        return std::vector<float> { (float) r.nextInt (7), (float) (5.0 * std::pow (6000.0, r.nextDouble())), r.nextFloat(),
                                    r.nextBool() ? 0.0f : r.nextFloat(), (float) r.nextInt (7), mix };
    };
    for (int seed = 1; seed <= 4; ++seed)
        for (bool flush : { false, true })
            expectSameSamples ("stereo-filter", createEffectDsp ("stereo-filter"), reference::createStereoFilterDsp(), parameters, seed,
                               seed % 2 == 0 ? 400 : 10, flush);
}
