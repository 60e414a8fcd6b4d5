/*
 * Pins down the offline pitch/time processor: its length rule, its recipe text and key, the path
 * it picks, its sound, its refusals and its cancelling. Synthetic tones, noise and clicks go in as
 * float channels with a request, and the result is judged by length, mode, measured frequency,
 * level or peak position. The resampler and the stretcher's choice of method are also called
 * directly, to give the processor's output something to be compared with. Signals are generated
 * from fixed formulas or seeds, so each run sees the same input.
 */
#include "audio/PitchTimeProcessor.h"
#include "audio/PitchTimeResampler.h"
#include "audio/Stretcher.h"
#include "core/Sha256.h"

#include "PitchTimeProvider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

using namespace marrowick::lab;

namespace
{
// Each channel starts one radian after the one before, so a result with swapped or duplicated
// channels would not equal the input.
PitchTimeInput tone (int rate, int64_t frames, int channels = 1, double hz = 1000.0, float level = 0.5f)
{
    PitchTimeInput input;
    input.sampleRate = rate;
    for (int c = 0; c < channels; ++c)
    {
        std::vector<float> samples ((size_t) frames);
        for (int64_t i = 0; i < frames; ++i)
            samples[(size_t) i] = level * (float) std::sin (2.0 * M_PI * hz * (double) i / rate + c);
        input.channels.push_back (std::move (samples));
    }
    return input;
}

// The fixed seed makes every call with the same arguments return the same samples. One generator
// runs on through the channels, so they differ from each other.
PitchTimeInput noise (int rate, int64_t frames, int channels, float level, unsigned seed = 7)
{
    PitchTimeInput input;
    input.sampleRate = rate;
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> uniform (-level, level);
    for (int c = 0; c < channels; ++c)
    {
        std::vector<float> samples ((size_t) frames);
        for (auto& s : samples)
            s = uniform (generator);
        input.channels.push_back (std::move (samples));
    }
    return input;
}

// Passes no cancel flag and an empty progress callback; the tests for cancelling and for tightened
// limits call processPitchTime themselves.
PitchTimeResult run (const PitchTimeInput& input, const PitchTimeRequest& request, const PitchTimeLimits& limits = {})
{
    return processPitchTime (input, request, limits, nullptr, {});
}

// The frequency of a tone from its rising zero crossings, over the middle half of the signal.
double measuredFrequency (const std::vector<float>& samples, int rate)
{
    // The outer quarters are left out because a stretched or filtered signal is disturbed near its
    // ends.
    const auto from = samples.size() / 4, to = samples.size() * 3 / 4;
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f)
        {
            // Interpolates linearly between the two samples around the crossing. With -0.2
            // followed by 0.6 this adds -0.2 / -0.8 = 0.25 of a sample to the earlier index, which
            // makes the result finer than whole samples allow.
            const double at = (double) (i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
            if (first < 0.0)
                first = at;
            last = at;
            ++crossings;
        }
    // Crossings enclose one period fewer than their number: three at 100, 148 and 196 give 2 *
    // 48000 / 96 = 1000 Hz. Fewer than two enclose no period, and the 0 returned then fails any
    // comparison with a real tone instead of dividing by zero.
    return crossings < 2 ? 0.0 : (crossings - 1) * (double) rate / (last - first);
}
// Signal to residue, in dB, of `samples` from `from` on (`count` samples) against the best fit of
// steady sines at the given frequencies (least squares over their sine and cosine parts).
double cleanliness (const std::vector<float>& samples, int rate, const std::vector<double>& hz, size_t from, size_t count)
{
    // Two unknowns for each frequency, the sine part at even and the cosine part at odd indices,
    // so a tone fits at any phase and level. Four tones make eight unknowns.
    const size_t k = hz.size() * 2;
    const auto basis = [&] (size_t i, size_t j) {
        const double w = 2.0 * M_PI * hz[j / 2] * (double) i / rate;
        return j % 2 == 0 ? std::sin (w) : std::cos (w);
    };
    // The normal equations of the fit: a collects the products of basis functions with each other,
    // b their products with the samples. The frequencies must differ, since two equal ones would
    // make the matrix singular.
    std::vector<double> a (k * k, 0.0), b (k, 0.0);
    for (size_t i = from; i < from + count; ++i)
        for (size_t j = 0; j < k; ++j)
        {
            b[j] += basis (i, j) * samples[i];
            for (size_t l = 0; l < k; ++l)
                a[j * k + l] += basis (i, j) * basis (i, l);
        }
    for (size_t c = 0; c < k; ++c)  // Gauss-Jordan; the basis is well conditioned over many periods
        for (size_t r = 0; r < k; ++r)
            if (r != c)
            {
                // Taken before the inner loop, which overwrites the element it is computed from.
                // There is no row exchange, so the pivot on the diagonal must not be zero.
                const double m = a[r * k + c] / a[c * k + c];
                for (size_t l = 0; l < k; ++l)
                    a[r * k + l] -= m * a[c * k + l];
                b[r] -= m * b[c];
            }
    double signal = 0.0, residue = 0.0;
    for (size_t i = from; i < from + count; ++i)
    {
        // The elimination clears everything off the diagonal but does not scale the diagonal to
        // one, hence the division by it for each coefficient.
        double fit = 0.0;
        for (size_t j = 0; j < k; ++j)
            fit += b[j] / a[j * k + j] * basis (i, j);
        signal += fit * fit;
        residue += (samples[i] - fit) * (samples[i] - fit);
    }
    // A ratio of powers, so the factor is 10: a result of 35 dB means that the fitted tones carry
    // about 3160 times the power of what is left over.
    return 10.0 * std::log10 (signal / residue);
}
} // namespace

TEST (PitchTimeProcessor, ErrorNames)
{
    // Codes 0 to 16 have a name each. 17 is the first value past the end, 42 lies far beyond and
    // -1 below, and all three must fall back to UNKNOWN.
    const std::vector<std::pair<int, const char*>> cases {
        { 0, "OK" }, { 1, "CANCELLED" }, { 2, "SOURCE_MISSING" }, { 3, "SOURCE_UNREADABLE" },
        { 4, "SOURCE_FORMAT_UNSUPPORTED" }, { 5, "SOURCE_EMPTY" }, { 6, "SOURCE_NONFINITE" },
        { 7, "SOURCE_SHA_MISMATCH" }, { 8, "REGION_INVALID" }, { 9, "SETTING_OUT_OF_RANGE" },
        { 10, "CHANNELS_UNSUPPORTED" }, { 11, "SOURCE_TOO_LONG" }, { 12, "OUTPUT_IS_SOURCE" },
        { 13, "OUTPUT_EXISTS" }, { 14, "OUTPUT_WRITE_FAILED" }, { 15, "PROCESSOR_FAILED" },
        { 16, "PROCESSOR_NONFINITE" }, { 17, "UNKNOWN" }, { 42, "UNKNOWN" }, { -1, "UNKNOWN" }
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ (pitchTimeErrorName (code), name) << code;
}

// The length is frames * ratio * output rate / input rate, rounded, with an output rate of 0
// standing for the input rate. Other tests take their expected lengths from this function, so its
// rounding is fixed here with literal numbers.
TEST (PitchTimeProcessor, TargetFramesRule)
{
    struct Case
    {
        int64_t frames;
        int32_t rate;
        double ratio;
        int32_t outputRate;
        int64_t target;
        int64_t expected;
    };
    // A target counts when it is above zero; 0 and -5 both leave the ratio in charge. The two huge
    // ratios matter because llround has no specified result outside the range of int64_t, so the
    // limits have to be applied explicitly.
    const std::vector<Case> cases {
        { 1000, 48000, 1.0, 44100, 0, 919 },     // 918.75 rounds up
        { 1, 48000, 0.5, 0, 0, 1 },              // 0.5 rounds away from zero
        { 3, 48000, 0.5, 0, 0, 2 },              // 1.5 as well
        { 20000, 48000, 1.0, 0, 30000, 30000 },  // a given length wins
        { 20000, 48000, 1.5, 0, -5, 30000 },     // a negative one does not count
        { 44100, 44100, 1.0, 48000, 0, 48000 },
        { 1000, 48000, 1e300, 0, 0, std::numeric_limits<int64_t>::max() }, // saturates, never wraps
        { 1000, 48000, -1e300, 0, 0, std::numeric_limits<int64_t>::min() },
    };
    for (const auto& c : cases)
    {
        PitchTimeRequest request;
        request.timeRatio = c.ratio;
        request.outputRate = c.outputRate;
        request.targetFrames = c.target;
        EXPECT_EQ (targetFramesFor (c.frames, c.rate, request), c.expected) << c.frames << " x " << c.ratio;
    }
}

TEST (PitchTimeProcessor, RecipeNamesEveryDecidingValueInShortestForm)
{
    PitchTimeRequest request;
    request.semitones = 0.1;
    // Negative zero equals zero but would print with a sign, giving one setting two keys. The
    // expected text below has a plain 0.
    request.cents = -0.0;
    request.timeRatio = 0.5;
    request.outputRate = 48000;
    request.targetFrames = -1;
    request.seed = 7;
    const auto sha = juce::String::repeatedString ("a", 64);
    const auto text = pitchTimeRecipeText (sha, 10, 20, 44100, 2, request);
    // Compared as a whole, since the text is what gets hashed: a changed separator, order or
    // number format would give existing renders new keys.
    EXPECT_EQ (text, "drovelin.pt.offline.v1|0.1.0-p0|rubberband-" + juce::String (marrowick::pitchTimeLibraryVersion)
                         + "|src=" + sha + "|region=10:20|fs=44100|ch=2|st=0.1|cents=0|T=0.5|fo=48000|frames=-1"
                         "|q=default|tl=0|seed=7|round=targetFrames=llround(N*timeRatio*Fo/Fs) (round half away from "
                         "zero) unless targetFrames given");
    // The id is the SHA-256 of the text's bytes, in hex, with no terminator or other data added.
    const auto bytes = text.toStdString();
    EXPECT_EQ (pitchTimeRecipeId (sha, 10, 20, 44100, 2, request), juce::String (marrowick::sha256Hex (bytes.data(), bytes.size())));

    request.timeRatio = 1.0;
    // A third has no finite binary or decimal form, so it shows whether enough digits are written:
    // sixteen are needed here to get the same double back.
    request.semitones = 1.0 / 3.0;
    const auto plain = pitchTimeRecipeText (sha, 10, 20, 44100, 2, request);
    EXPECT_TRUE (plain.contains ("|T=1|")) << plain;
    EXPECT_TRUE (plain.contains ("|st=0.3333333333333333|")) << plain;  // reads back as the same double

    // Every deciding value changes the key.
    const auto base = pitchTimeRecipeId (sha, 10, 20, 44100, 2, request);
    // Each entry changes one value against base and leaves the others alone. The lambdas read
    // request by reference, so it must not change between taking base and running them. The ratio
    // 1.0000000000000002 is the next double above 1, which a text with fewer digits would merge
    // with 1.
    const std::vector<std::function<juce::String()>> variants {
        [&] { return pitchTimeRecipeId (juce::String::repeatedString ("b", 64), 10, 20, 44100, 2, request); },
        [&] { return pitchTimeRecipeId (sha, 11, 20, 44100, 2, request); },
        [&] { return pitchTimeRecipeId (sha, 10, 21, 44100, 2, request); },
        [&] { return pitchTimeRecipeId (sha, 10, 20, 48000, 2, request); },
        [&] { return pitchTimeRecipeId (sha, 10, 20, 44100, 1, request); },
        [&] { auto r = request; r.cents = 1; return pitchTimeRecipeId (sha, 10, 20, 44100, 2, r); },
        [&] { auto r = request; r.timeRatio = 1.0000000000000002; return pitchTimeRecipeId (sha, 10, 20, 44100, 2, r); },
        [&] { auto r = request; r.outputRate = 44100; return pitchTimeRecipeId (sha, 10, 20, 44100, 2, r); },
        [&] { auto r = request; r.targetFrames = 5; return pitchTimeRecipeId (sha, 10, 20, 44100, 2, r); },
        [&] { auto r = request; r.quality = 1; return pitchTimeRecipeId (sha, 10, 20, 44100, 2, r); },
        [&] { auto r = request; r.tonalityLimit = 8000; return pitchTimeRecipeId (sha, 10, 20, 44100, 2, r); },
        [&] { auto r = request; r.seed = 8; return pitchTimeRecipeId (sha, 10, 20, 44100, 2, r); },
    };
    for (size_t i = 0; i < variants.size(); ++i)
        EXPECT_NE (variants[i](), base) << i;
    // An unset length is one text however it is unset.
    auto unset = request;
    // The base request still has -1 here, so 0 and -1 must be written the same way.
    unset.targetFrames = 0;
    EXPECT_EQ (pitchTimeRecipeId (sha, 10, 20, 44100, 2, unset), base);
}

TEST (PitchTimeProcessor, ExactLengthForEveryRatioShiftAndRatePair)
{
    // Ratios of 0.25 and 4 lie outside the default limits of 0.5 to 2 and would be refused without
    // this.
    PitchTimeLimits wide;
    wide.minTimeRatio = 0.25;
    wide.maxTimeRatio = 4.0;
    const std::vector<double> ratios { 0.25, 0.5, 0.999, 1.0, 1.001, 2.0, 4.0 };
    const std::vector<double> shifts { -12.0, -1.0, 0.0, 7.0, 12.0 };
    const std::vector<std::pair<int, int>> ratePairs { { 48000, 48000 }, { 44100, 48000 }, { 48000, 44100 }, { 96000, 22050 } };
    for (const auto& [from, to] : ratePairs)
    {
        // The odd 17 frames make most products fractional: 4817 frames from 48000 to 44100 come to
        // 4425.62 and must be delivered as 4426.
        const auto input = noise (from, from / 10 + 17, 1, 0.5f);
        for (const double ratio : ratios)
            for (const double shift : shifts)
            {
                PitchTimeRequest request;
                request.timeRatio = ratio;
                request.semitones = shift;
                request.outputRate = to;
                // The shift of 7 doubles as the case for the cheaper preset, so both presets run
                // over all ratios and rate pairs without another loop.
                request.quality = shift == 7.0 ? 1 : 0;
                const auto result = run (input, request, wide);
                // The length is recomputed by the rule rather than read from the result, so a
                // processor that reports and delivers the same wrong length still fails.
                const auto expected = targetFramesFor ((int64_t) input.channels[0].size(), from, request);
                ASSERT_TRUE (result.ok()) << result.message << " ratio " << ratio << " shift " << shift << " " << from << "->" << to;
                EXPECT_EQ (result.targetFrames, expected);
                ASSERT_EQ (result.channels.size(), 1u);
                for (const auto& channel : result.channels)
                    EXPECT_EQ ((int64_t) channel.size(), expected) << "ratio " << ratio << " shift " << shift << " " << from << "->" << to;
            }
    }

    // Given lengths are met exactly too, also for an input shorter than the stretcher's minimum.
    for (const int64_t target : { 1000, 1499, 1501, 1999 })
    {
        // The ratio stays at 1 and the given length sets the stretch: 1499 frames from 1000 are an
        // effective 1.499. All four lengths stay between the default limits of 0.5 and 2.
        PitchTimeRequest request;
        request.targetFrames = target;
        // Without a shift the target of 1000 would equal the input and be copied, and no padding
        // would take place.
        request.semitones = 3.0;
        const auto result = run (noise (48000, 1000, 1, 0.5f), request);
        ASSERT_TRUE (result.ok()) << result.message;
        EXPECT_EQ ((int64_t) result.channels[0].size(), target);
        EXPECT_GT (result.paddedInputFrames, 1000);  // padded to what the stretcher needs
    }
}

TEST (PitchTimeProcessor, ChoosesTheCheapestExactPath)
{
    struct Case
    {
        const char* name;
        int inputRate;
        int64_t inputFrames;
        PitchTimeRequest request;
        const char* mode;
        int64_t frames;
    };
    const auto request = [] (double semitones, double cents, double ratio, int outputRate, int64_t target) {
        PitchTimeRequest r;
        r.semitones = semitones;
        r.cents = cents;
        r.timeRatio = ratio;
        r.outputRate = outputRate;
        r.targetFrames = target;
        return r;
    };
    // A copy needs no shift, no change of rate and an unchanged length. Conversion alone needs a
    // whole result that equals the target: 48000 frames give exactly 44100, while 1000 give
    // 918.75, so the stretcher has to make up the difference to 919. A ratio of 0.91875 at an
    // unchanged rate also yields 44100 frames, but it is a real stretch and must not be taken for
    // a conversion.
    const std::vector<Case> cases {
        { "neutral", 48000, 4800, request (0, 0, 1, 0, 0), "passthrough", 4800 },
        { "neutral at the input rate named", 48000, 4800, request (0, 0, 1, 48000, 0), "passthrough", 4800 },
        { "length given equal to the input", 48000, 4800, request (0, 0, 1, 0, 4800), "passthrough", 4800 },
        { "exact conversion", 48000, 48000, request (0, 0, 1, 44100, 0), "src_only", 44100 },
        { "conversion that is not whole", 48000, 1000, request (0, 0, 1, 44100, 0), "stretch+src", 919 },
        { "a hundredth of a cent", 48000, 4800, request (0, 0.01, 1, 0, 0), "stretch", 4800 },
        { "ratio only", 48000, 4800, request (0, 0, 1.5, 0, 0), "stretch", 7200 },
        { "ratio matching the conversion", 48000, 48000, request (0, 0, 0.91875, 48000, 0), "stretch", 44100 },
        { "given length of a pure conversion", 44100, 44100, request (0, 0, 1, 48000, 48000), "src_only", 48000 },
    };
    for (const auto& c : cases)
    {
        const auto input = tone (c.inputRate, c.inputFrames, 2);
        const auto result = run (input, c.request);
        ASSERT_TRUE (result.ok()) << c.name << ": " << result.message;
        EXPECT_EQ (result.mode, c.mode) << c.name;
        EXPECT_EQ (result.targetFrames, c.frames) << c.name;
        if (result.mode == "passthrough")
        {
            EXPECT_EQ (result.channels, input.channels) << c.name;  // bit for bit
        }
        if (result.mode == "src_only")
        {
            // The resampler is called with the same rates and length, and the floats must match
            // exactly: on this path the processor may add no gain, delay or padding of its own.
            const PitchTimeKernel kernel;
            const int to = c.request.outputRate;
            for (size_t ch = 0; ch < 2; ++ch)
                EXPECT_EQ (result.channels[ch], resampleSinc (kernel, input.channels[ch].data(), c.inputFrames, c.inputRate, to, c.frames))
                    << c.name;
            EXPECT_EQ (result.inputLatency, 0) << c.name;
        }
        // The prefix covers both plain stretching and stretching with conversion, the two modes
        // that report block sizes and padding.
        if (result.mode.startsWith ("stretch"))
        {
            EXPECT_GT (result.blockSamples, 0) << c.name;
            EXPECT_GT (result.intervalSamples, 0) << c.name;
            EXPECT_GE (result.paddedInputFrames, c.inputFrames) << c.name;
        }
    }
}

TEST (PitchTimeProcessor, ConverterKernelAndGain)
{
    const PitchTimeKernel kernel;
    const auto& table = kernel.table();
    // One side of the kernel: 32 zero crossings with 4096 steps between them, and two entries
    // more, 131074 in all.
    ASSERT_EQ (table.size(), (size_t) (32 * 4096 + 2));
    EXPECT_EQ (table[0], 1.0);
    for (int zero = 1; zero < 32; ++zero)
        EXPECT_NEAR (table[(size_t) zero * 4096], 0.0, 1e-12) << zero;
    // The kernel ends at index 131072, and both closing entries must be exactly zero rather than
    // merely small.
    EXPECT_EQ (table[32 * 4096], 0.0);
    EXPECT_EQ (table[32 * 4096 + 1], 0.0);
    // A tolerance of 0 asks for exactly 1, unlike the value at 10, which is allowed a rounding
    // error.
    EXPECT_NEAR (PitchTimeKernel::besselI0 (0.0), 1.0, 0.0);
    EXPECT_NEAR (PitchTimeKernel::besselI0 (10.0), 2815.716628466254, 1e-6);

    // A constant stays constant away from the ends, up and down (the cutoff keeps unity gain).
    const std::vector<float> ones (20000, 1.0f);
    for (const auto& [from, to] : std::vector<std::pair<int, int>> { { 44100, 48000 }, { 48000, 44100 }, { 96000, 8000 } })
    {
        // Integer division drops the fraction: 20000 frames from 44100 to 48000 give 21768 instead
        // of 21768.7, so no output lies past the end of the input.
        const auto frames = (int64_t) ones.size() * to / from;
        const auto out = resampleSinc (kernel, ones.data(), (int64_t) ones.size(), from, to, frames);
        ASSERT_EQ ((int64_t) out.size(), frames);
        // Just the middle half is checked, because near the ends the kernel reaches beyond the
        // input and the constant falls off.
        for (int64_t i = frames / 4; i < frames * 3 / 4; ++i)
            ASSERT_NEAR (out[(size_t) i], 1.0f, 2e-3f) << from << "->" << to << " at " << i;
    }
}

TEST (PitchTimeProcessor, KeepsFrequenciesAndLevels)
{
    // An octave up doubles the frequency; stretches keep it.
    {
        PitchTimeRequest request;
        request.semitones = 12.0;
        const auto result = run (tone (48000, 48000), request);
        ASSERT_TRUE (result.ok()) << result.message;
        EXPECT_NEAR (measuredFrequency (result.channels[0], 48000), 2000.0, 20.0);
    }
    for (const double ratio : { 0.5, 0.8, 1.25, 2.0 })
        for (const int quality : { 0, 1, 2 })
        {
            PitchTimeRequest request;
            // No shift is asked for, so the tone must stay at 1000 Hz. Plain resampling to half
            // the length would reach the right size as well, but at 2000 Hz.
            request.timeRatio = ratio;
            request.quality = quality;
            const auto result = run (tone (48000, 48000), request);
            ASSERT_TRUE (result.ok()) << result.message;
            EXPECT_NEAR (measuredFrequency (result.channels[0], 48000), 1000.0, 5.0) << ratio << " quality " << quality;
        }
    {
        // Shift and conversion together: the tone lands where the shift puts it at the output rate.
        PitchTimeRequest request;
        // Seven semitones put the tone at about 1498.3 Hz. Had the conversion been left out,
        // reading 48000 Hz samples as 44100 would show about 1376.6 Hz, far outside the tolerance
        // of 15.
        request.semitones = 7.0;
        request.timeRatio = 1.25;
        request.outputRate = 44100;
        const auto result = run (tone (48000, 48000), request);
        ASSERT_TRUE (result.ok()) << result.message;
        EXPECT_NEAR (measuredFrequency (result.channels[0], 44100), 1000.0 * std::pow (2.0, 7.0 / 12.0), 15.0);
    }

    // Full-scale noise: no NaN, nothing held at full scale (the output is never clipped), and the
    // level never rises; an octave shift loses the band pushed past the band edges (about 3 dB).
    const auto input = noise (48000, 96000, 2, 1.0f);
    double inputPower = 0.0;
    for (const float s : input.channels[0])
        inputPower += (double) s * s;
    for (const auto& [ratio, shift] : std::vector<std::pair<double, double>> { { 1.25, 3.0 }, { 0.5, -12.0 }, { 2.0, 12.0 } })
    {
        PitchTimeRequest request;
        request.timeRatio = ratio;
        request.semitones = shift;
        const auto result = run (input, request);
        ASSERT_TRUE (result.ok()) << result.message;
        for (const auto& channel : result.channels)
        {
            double power = 0.0;
            int heldAtFullScale = 0;
            for (size_t i = 0; i < channel.size(); ++i)
            {
                ASSERT_TRUE (std::isfinite (channel[i]));
                power += (double) channel[i] * channel[i];
                // A single sample beyond 1 is allowed, since the output is not clipped. Two equal
                // neighbours at or above full scale are what clipping would leave behind.
                if (i > 0 && std::abs (channel[i]) >= 1.0f && channel[i] == channel[i - 1])
                    ++heldAtFullScale;
            }
            EXPECT_EQ (heldAtFullScale, 0);
            // Power per sample, as the lengths differ: 96000 frames become 120000 at 1.25. The
            // first input channel serves as the reference for both outputs, because both channels
            // hold noise of the same range.
            const double levelDb = 10.0 * std::log10 ((power / (double) channel.size()) / (inputPower / (double) input.channels[0].size()));
            EXPECT_LT (levelDb, 1.0) << ratio << " " << shift;
            EXPECT_GT (levelDb, -6.0) << ratio << " " << shift;
        }
    }
}

TEST (PitchTimeProcessor, AChordComesOutClean)
{
    // Four steady tones, stretched and shifted: what comes out is those tones moved by the shift,
    // with the residue well below them, for both presets.
    const std::vector<double> tones { 220.0, 331.0, 447.0, 1013.0 };
    PitchTimeInput input;
    input.sampleRate = 48000;
    // Three seconds of silence to add the tones to. Four tones at 0.2 peak at 0.8 at most, so the
    // input itself stays below full scale.
    input.channels.assign (1, std::vector<float> (48000 * 3));
    for (size_t i = 0; i < input.channels[0].size(); ++i)
        for (const double hz : tones)
            input.channels[0][i] += 0.2f * (float) std::sin (2.0 * M_PI * hz * (double) i / 48000.0);
    for (const auto& [ratio, shift] : std::vector<std::pair<double, double>> { { 1.25, 3.0 }, { 1.0, 7.0 }, { 0.8, -5.0 } })
        for (const int quality : { 0, 1 })
        {
            PitchTimeRequest request;
            request.timeRatio = ratio;
            request.semitones = shift;
            request.quality = quality;
            const auto result = run (input, request);
            ASSERT_TRUE (result.ok()) << result.message;
            // The stretch must not move the tones, so the shift alone enters: at 3 semitones 220
            // Hz becomes about 261.6 Hz.
            std::vector<double> shifted;
            for (const double hz : tones)
                shifted.push_back (hz * std::pow (2.0, shift / 12.0));
            const auto& out = result.channels[0];
            // Starting a quarter in keeps the onset out of the fit. The shortest output has 115200
            // frames, so the window from 28800 to 52800 stays clear of the end too.
            EXPECT_GT (cleanliness (out, 48000, shifted, out.size() / 4, 24000), 35.0) << ratio << " " << shift << " quality " << quality;
        }
}

// The library's offline interface (no latency to report) serves every preset and shift: the
// processor shifts by converting the rate itself, before the stretch or after it as the preset's
// method does, and the library stretches without a shift. Either way the tone lands where the
// shift puts it, and in time.
TEST (PitchTimeProcessor, TakesTheOfflineInterfaceForEveryPresetAndShift)
{
    struct Case
    {
        int quality;
        double ratio;
        double semitones;
        bool shiftsFirst;  // the preset's method converts before it stretches
    };
    // Which side converts first depends on preset and direction: qualities 0 and 2 do so when
    // shifting down, quality 1 when shifting up. A shift of zero converts nothing beforehand.
    const Case cases[] = {
        { 0, 1.25, 0.0, false }, { 0, 1.25, 3.0, false }, { 0, 0.8, -5.0, true },  { 1, 1.25, 0.0, false },
        { 1, 0.8, -5.0, false }, { 1, 1.25, 3.0, true },  { 2, 1.25, 7.0, false }, { 2, 1.25, -7.0, true },
    };
    for (const auto& c : cases)
    {
        const auto name = "quality " + std::to_string (c.quality) + " ratio " + std::to_string (c.ratio) + " shift "
                          + std::to_string (c.semitones);
        // This stretcher is asked for its choice of order and renders nothing; the audio comes
        // from run below. Qualities 0 and 2 both use the default preset here.
        Stretcher stretcher (0);
        if (c.quality == 1)
            stretcher.presetCheaper (1, 48000);
        else
            stretcher.presetDefault (1, 48000);
        // Twelve semitones to a doubling, so a shift of 0 gives exactly 1, and negative shifts
        // give less than 1.
        const double scale = std::pow (2.0, c.semitones / 12.0);
        EXPECT_EQ (stretcher.shiftsBeforeStretching (scale), c.shiftsFirst) << name;

        PitchTimeRequest request;
        request.quality = c.quality;
        request.timeRatio = c.ratio;
        request.semitones = c.semitones;
        const auto result = run (tone (48000, 24000), request);
        ASSERT_TRUE (result.ok()) << result.message;
        EXPECT_EQ (result.inputLatency, 0) << name;
        EXPECT_EQ (result.outputLatency, 0) << name;
        // The shift must not leak into the length, although it is made by changing the rate: 24000
        // frames give 30000 at 1.25 and 19200 at 0.8 whatever the semitones.
        EXPECT_EQ ((int64_t) result.channels[0].size(), std::llround (24000 * c.ratio)) << name;
        EXPECT_NEAR (measuredFrequency (result.channels[0], 48000), 1000.0 * scale, 3.0) << name;

        // A click a quarter into the input lands a quarter into the output.
        PitchTimeInput click;
        click.sampleRate = 48000;
        click.channels.assign (1, std::vector<float> (48000, 0.0f));
        // One sample at 12000 of 48000 marks a point in time. At 1.25 the output has 60000 frames
        // and the click belongs at 15000, give or take 480 samples or 10 ms.
        click.channels[0][12000] = 1.0f;
        const auto clicked = run (click, request);
        ASSERT_TRUE (clicked.ok()) << clicked.message;
        const auto& out = clicked.channels[0];
        // Compares magnitudes, because the largest excursion of the processed click may be
        // negative.
        const auto peak = std::max_element (out.begin(), out.end(), [] (float x, float y) { return std::abs (x) < std::abs (y); });
        EXPECT_NEAR ((double) (peak - out.begin()), (double) out.size() / 4.0, 480.0) << name;
    }
}

TEST (PitchTimeProcessor, StretchedOutputStaysInTimeWithTheInput)
{
    // A click a quarter into the input lands a quarter into the output, whatever the ratio: the
    // stretcher's start pad and delay are compensated, and the conversion adds no delay.
    for (const auto& [ratio, outputRate] : std::vector<std::pair<double, int>> { { 0.5, 0 }, { 1.25, 0 }, { 2.0, 0 }, { 1.25, 44100 } })
    {
        PitchTimeInput input;
        input.sampleRate = 48000;
        input.channels.assign (1, std::vector<float> (48000, 0.0f));
        input.channels[0][12000] = 1.0f;
        PitchTimeRequest request;
        request.timeRatio = ratio;
        request.outputRate = outputRate;
        const auto result = run (input, request);
        ASSERT_TRUE (result.ok()) << result.message;
        const auto& out = result.channels[0];
        const auto peak = std::max_element (out.begin(), out.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); });
        // Taken from the real output length, which holds for stretch and conversion alike: 1.25 at
        // 44100 gives 55125 frames and expects the click near 13781.
        const double expectedAt = (double) out.size() / 4.0;
        // An output rate of 0 means the input rate. The tolerance is 10 ms at whichever rate
        // applies, so 441 samples at 44100.
        const int rate = outputRate > 0 ? outputRate : 48000;
        EXPECT_NEAR ((double) (peak - out.begin()), expectedAt, 0.01 * rate) << ratio << " " << outputRate;
    }
}

TEST (PitchTimeProcessor, SameInputSameOutput)
{
    // Ratio, shift and conversion are all in use, so every processing stage has to repeat itself
    // exactly. A cache keyed by recipe relies on that: one key must stand for one set of samples.
    PitchTimeRequest request;
    request.timeRatio = 1.25;
    request.semitones = 3.0;
    request.outputRate = 44100;
    const auto input = noise (48000, 30000, 2, 0.7f);
    const auto first = run (input, request);
    const auto second = run (input, request);
    ASSERT_TRUE (first.ok());
    EXPECT_EQ (first.channels, second.channels);
}

TEST (PitchTimeProcessor, RefusesEachLimitWithItsReason)
{
    PitchTimeLimits small;
    // A small limit lets 4001 frames be too long, so no huge buffer is needed to reach the check.
    small.maxFrames = 4000;
    // Exactly as long as the limit allows. The refusals below therefore come from the changed
    // setting, and the accepted cases show that the limit itself is included.
    const auto good = tone (48000, 4000);
    PitchTimeInput nanInput = good;
    nanInput.channels[0][1234] = std::numeric_limits<float>::quiet_NaN();
    PitchTimeInput infInput = good;
    // The last sample of the input, so a scan that stops one frame early would miss it; the NaN
    // sits in the middle.
    infInput.channels[0][3999] = -std::numeric_limits<float>::infinity();
    const auto inf = std::numeric_limits<double>::infinity();
    const auto nan = std::numeric_limits<double>::quiet_NaN();

    struct Case
    {
        const char* name;
        PitchTimeInput input;
        std::function<void (PitchTimeRequest&)> change;
        int code;
        const char* message;
    };
    const auto keep = [] (PitchTimeRequest&) {};
    // Codes are shared by several refusals, so the message tells which check answered. Their order
    // shows too: a ratio of 1e-5 makes 0.04 frames and is refused for its empty length before its
    // range is looked at. 8001 frames from 4000 are an effective 2.00025, which the plain ratio of
    // 1 would not reveal. Semitones and cents are limited as a sum, so 24 and 1 cent fail
    // together.
    const std::vector<Case> cases {
        { "no channels", PitchTimeInput { 48000, {} }, keep, 10, "channels=0" },
        { "three channels", tone (48000, 100, 3), keep, 10, "channels=3" },
        { "no frames", PitchTimeInput { 48000, { {} } }, keep, 5, "0 frames" },
        { "one frame too many", tone (48000, 4001), keep, 11, "frames=4001" },
        { "source rate below", tone (7999, 100), keep, 9, "source rate" },
        { "source rate above", tone (192001, 100), keep, 9, "source rate" },
        { "negative output rate", good, [] (auto& r) { r.outputRate = -1; }, 9, "output rate" },
        { "output rate below", good, [] (auto& r) { r.outputRate = 7999; }, 9, "output rate" },
        { "output rate above", good, [] (auto& r) { r.outputRate = 192001; }, 9, "output rate" },
        { "semitones infinite", good, [inf] (auto& r) { r.semitones = inf; }, 9, "non-finite setting" },
        { "cents NaN", good, [nan] (auto& r) { r.cents = nan; }, 9, "non-finite setting" },
        { "ratio NaN", good, [nan] (auto& r) { r.timeRatio = nan; }, 9, "non-finite setting" },
        { "cents 100.5", good, [] (auto& r) { r.cents = 100.5; }, 9, "|cents| > 100" },
        { "cents -100.5", good, [] (auto& r) { r.cents = -100.5; }, 9, "|cents| > 100" },
        { "24 semitones and a cent", good, [] (auto& r) { r.semitones = 24; r.cents = 1; }, 9, "pitch out of range" },
        { "-24.01 semitones", good, [] (auto& r) { r.semitones = -24.01; }, 9, "pitch out of range" },
        { "tonality limit negative", good, [] (auto& r) { r.tonalityLimit = -1; }, 9, "tonality limit" },
        { "tonality limit NaN", good, [nan] (auto& r) { r.tonalityLimit = nan; }, 9, "tonality limit" },
        { "length rounds to none", good, [] (auto& r) { r.timeRatio = 1e-5; }, 9, "target frames <= 0" },
        { "ratio below", good, [] (auto& r) { r.timeRatio = 0.4999; }, 9, "timeRatio out of range" },
        { "ratio above", good, [] (auto& r) { r.timeRatio = 2.0001; }, 9, "timeRatio out of range" },
        { "ratio absurd", good, [] (auto& r) { r.timeRatio = 1e300; }, 9, "timeRatio out of range" },
        { "given length too long", good, [] (auto& r) { r.targetFrames = 8001; }, 9, "effective timeRatio out of range" },
        { "given length too short", good, [] (auto& r) { r.targetFrames = 1999; }, 9, "effective timeRatio out of range" },
        { "NaN in the source", nanInput, keep, 6, "NaN/Inf in source" },
        { "infinity in the source", infInput, keep, 6, "NaN/Inf in source" },
    };
    for (const auto& c : cases)
    {
        PitchTimeRequest request;
        c.change (request);
        const auto result = processPitchTime (c.input, request, small, nullptr, {});
        EXPECT_EQ (result.code, c.code) << c.name;
        EXPECT_EQ (result.message, c.message) << c.name;
        // A refusal must leave no audio behind that a caller could take for a render.
        EXPECT_TRUE (result.channels.empty()) << c.name;
    }

    // The values just inside each limit pass.
    const std::vector<std::function<void (PitchTimeRequest&)>> inside {
        [] (auto& r) { r.cents = 100; },
        [] (auto& r) { r.semitones = 23; r.cents = 100; },
        [] (auto& r) { r.semitones = -24; },
        [] (auto& r) { r.timeRatio = 0.5; },
        [] (auto& r) { r.timeRatio = 2.0; },
        [] (auto& r) { r.targetFrames = 8000; },
        [] (auto& r) { r.targetFrames = 2000; },
        [] (auto& r) { r.outputRate = 8000; },
        [] (auto& r) { r.outputRate = 192000; },
        [] (auto& r) { r.tonalityLimit = 4000; },
    };
    for (size_t i = 0; i < inside.size(); ++i)
    {
        PitchTimeRequest request;
        inside[i] (request);
        const auto result = processPitchTime (good, request, small, nullptr, {});
        EXPECT_TRUE (result.ok()) << i << ": " << result.message;
    }
    // The lowest and highest source rates are accepted, one step inside the 7999 and 192001
    // refused above.
    EXPECT_TRUE (run (tone (8000, 4000), {}).ok());
    EXPECT_TRUE (run (tone (192000, 4000), {}).ok());
}

TEST (PitchTimeProcessor, CancelEndsWithinAChunkAndKeepsNothing)
{
    // Six seconds of stereo take many chunks, so there is work left to abandon when the flag goes
    // up after the first.
    const auto input = noise (48000, 48000 * 6, 2, 0.5f);
    PitchTimeRequest request;
    request.timeRatio = 1.25;
    std::atomic<bool> cancel { false };
    std::vector<double> reported;
    const auto result = processPitchTime (input, request, {}, &cancel, [&] (double progress) {
        reported.push_back (progress);
        cancel = true;  // raised after the first chunk
    });
    EXPECT_EQ (result.code, pitchTimeCancelled);
    EXPECT_EQ (result.message, "cancelled");
    EXPECT_TRUE (result.channels.empty());
    // One report proves that the flag is looked at before the next chunk is finished; a second one
    // would mean that processing went on after the cancel.
    ASSERT_EQ (reported.size(), 1u);
    EXPECT_GT (reported[0], 0.0);
    EXPECT_LT (reported[0], 0.5);

    // A pure conversion asks before each channel; a copy does not ask.
    std::atomic<bool> raised { true };
    PitchTimeRequest convert;
    convert.outputRate = 44100;
    // The flag is up before the call, so the conversion gives up without producing a channel.
    EXPECT_EQ (processPitchTime (tone (48000, 48000), convert, {}, &raised, {}).code, pitchTimeCancelled);
    const auto copy = processPitchTime (tone (48000, 480), {}, {}, &raised, {});
    EXPECT_TRUE (copy.ok());
    EXPECT_EQ (copy.mode, "passthrough");
}

TEST (PitchTimeProcessor, ReportsTheEffectiveRatioAndTheExploratoryZone)
{
    struct Case
    {
        double ratio;
        double semitones;
        double cents;
        int64_t target;
        bool extreme;
    };
    // The ordinary zone includes its borders: ratios 0.75 to 1.5 and shifts up to 12 semitones
    // either way. Cents count towards the shift, so 12 semitones and 50 cents are outside, as is a
    // single cent below -12. A given length is judged by what it amounts to: 6400 of 4000 frames
    // is 1.6, 6000 is 1.5.
    const std::vector<Case> cases {
        { 0.75, 0, 0, 0, false }, { 1.5, 0, 0, 0, false }, { 0.7, 0, 0, 0, true }, { 1.6, 0, 0, 0, true },
        { 1, 12, 0, 0, false },   { 1, 13, 0, 0, true },   { 1, 12, 50, 0, true }, { 1, -12, -1, 0, true },
        { 1, 0, 0, 6400, true },  { 1, 0, 0, 6000, false },
    };
    for (const auto& c : cases)
    {
        PitchTimeRequest request;
        request.timeRatio = c.ratio;
        request.semitones = c.semitones;
        request.cents = c.cents;
        request.targetFrames = c.target;
        const auto result = run (tone (48000, 4000), request);
        // Being extreme is a remark on the result and no refusal, so these requests must still
        // render.
        ASSERT_TRUE (result.ok()) << result.message;
        EXPECT_EQ (result.extreme, c.extreme) << c.ratio << " " << c.semitones << " " << c.cents << " " << c.target;
        // Derived from the frames delivered, after rounding, and not copied from the request: with
        // a target of 6400 it is 1.6 although the requested ratio is 1.
        EXPECT_DOUBLE_EQ (result.effectiveTimeRatio, (double) result.targetFrames / 4000.0);
    }
}
