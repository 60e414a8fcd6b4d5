/*
 * Turns settings into gliding targets and runs the dynamics processing on audio blocks. Each block
 * goes through in parts of at most maxBlock frames: the driven signal gives detection levels,
 * these become envelopes and then gains, and the gained signal is clipped, mixed with the dry
 * input and held under the ceiling. The stages hand over through channels of the shared work
 * buffer, which each one overwrites in place, so their order matters. Peaks and reductions gather
 * over the whole block and leave as one telemetry frame. prepare must come first; until then
 * process leaves the audio as it is.
 */
#include "audio/effects/OskenCore.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace marrowick::lab
{

namespace
{
// Ramp length of the smoothed values, about 720 frames at 48 kHz.
constexpr double glideSeconds = 0.015;
} // namespace

// Derives valid settings and targets at once, so prepare can read the crossover frequencies from
// them.
OskenCore::OskenCore() { sanitise(); }
OskenCore::~OskenCore() = default;

void OskenCore::prepare (double rate, int block, int channels)
{
    sampleRate = std::max (rate, 1.0);
    // These are starting points: the sanitise at the end sets the real targets, and the values
    // glide there from here. The crossovers start at their settings and so do not sweep.
    const std::pair<Smoothed*, float> defaults[] = {
        { &driveGain, 1.0f }, { &outputGain, 1.0f }, { &mixValue, 1.0f }, { &threshold, -18.0f }, { &ratio, 4.0f },
        { &knee, 6.0f },      { &amount, 0.5f },     { &ceilingGain, oskenGainOfDb (-1.0f) },          { &makeupGain, 1.0f },
        { &lowCrossover, settings.lowCrossoverHz },  { &highCrossover, settings.highCrossoverHz },
    };
    for (const auto& [value, initial] : defaults)
    {
        value->reset (sampleRate, glideSeconds);
        value->setCurrentAndTargetValue (initial);
    }

    // Also forgets the attack and release times, so that the sanitise below works out their
    // coefficients for the new rate even when the times are unchanged.
    clearDetectorsAndBands();
    crossovers.design (settings.bandMode, settings.lowCrossoverHz, settings.highCrossoverHz, sampleRate);
    analyser.prepare (sampleRate);

    channelCount = std::max (channels, 1);
    maxBlock = std::max (block, 1);
    // The factor is an exponent of two, so 1 means a single stage at twice the rate.
    oversampler = std::make_unique<juce::dsp::Oversampling<float>> ((size_t) channelCount, 1,
                                                                   juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
    oversampler->initProcessing ((size_t) maxBlock);
    oversampler->reset();
    // Every later stage writes at most maxBlock frames into these buffers, which is why process
    // splits longer blocks.
    work.setSize (workChannels, maxBlock);
    work.clear();
    frameValues.assign ((size_t) maxBlock, {});
    frameShapes.assign ((size_t) maxBlock, {});
    oversampledPath = true;
    // Matches no quality, so the next process call resets the oversampler.
    previousQuality = -1;

    prepared = true;
    telemetryRing.clear();
    sanitise();
}

// Unlike prepare, this leaves no glide behind: the values jump to their targets, and sanitise then
// derives the same targets again from the unchanged parameters. The crossover design follows the
// jump and uses those targets.
void OskenCore::reset() noexcept
{
    clearDetectorsAndBands();
    jumpSmoothedValues();
    sanitise();
    crossovers.design (settings.bandMode, lowCrossover.getTargetValue(), highCrossover.getTargetValue(), sampleRate);
    analyser.clear();
    if (oversampler != nullptr)
        oversampler->reset();
    work.clear();
    previousQuality = -1;
    telemetryRing.discardWaiting();
}

// Envelopes, filter memories and block statistics cleared; the attack and release times and the
// crossover design forgotten, so the next settings and the first multiband frame work them out.
void OskenCore::clearDetectorsAndBands() noexcept
{
    envelope = {};
    for (auto& h : detectorHighPass)
        h = {};
    crossovers.clear();
    bands = {};
    beginBlock();
    blockCounter = 0;
    attackComputedFor = releaseComputedFor = -1.0f;
    designedLow = designedHigh = -1.0f;
    designedBandMode = -1;
}

// Keeps the parameters as received, so that prepare and reset can derive the settings from them
// again. Only targets move here; the audible change follows frame by frame in process.
void OskenCore::setParams (const OskenParams& p) noexcept
{
    received = p;
    sanitise();
}

void OskenCore::jumpSmoothedValues() noexcept
{
    for (auto* v : { &driveGain, &outputGain, &mixValue, &threshold, &ratio, &knee, &amount, &ceilingGain, &makeupGain,
                     &lowCrossover, &highCrossover })
        v->setCurrentAndTargetValue (v->getTargetValue());
}

// Decibel gains are converted before they are smoothed, so drive, output, ceiling and makeup ramp
// as factors, while threshold and knee ramp in dB. The crossover filters are not redesigned here;
// they follow their ramps in the band path.
void OskenCore::sanitise() noexcept
{
    settings = sanitiseOskenParams (received);
    const auto& s = settings;

    lowCrossover.setTargetValue (s.lowCrossoverHz);
    highCrossover.setTargetValue (s.highCrossoverHz);
    driveGain.setTargetValue (oskenGainOfDb (s.driveDb));
    outputGain.setTargetValue (oskenGainOfDb (s.outputDb));
    mixValue.setTargetValue (s.mix);
    threshold.setTargetValue (s.thresholdDb);
    ratio.setTargetValue (s.ratio);
    knee.setTargetValue (s.kneeDb);
    amount.setTargetValue (s.amount);
    ceilingGain.setTargetValue (oskenGainOfDb (s.ceilingDb));
    // Automatic makeup gives back part of what the threshold and ratio take, at most 12 dB.
    const float autoDb = s.autoMakeup ? std::clamp ((1.0f - 1.0f / s.ratio) * (-s.thresholdDb * 0.3f) * s.amount, 0.0f, 12.0f) : 0.0f;
    // With a threshold of -18 dB, ratio 4 and amount 0.5, the automatic part is 0.75 * 5.4 * 0.5,
    // about 2 dB. The manual makeup comes on top and is not bound by the 12 dB limit.
    makeupGain.setTargetValue (oskenGainOfDb (autoDb + s.makeupDb));

    // The exponentials only when the times change.
    if (std::abs (s.attackMs - attackComputedFor) > 0.0001f)
    {
        attackComputedFor = s.attackMs;
        attackCoef = oskenEnvelopeCoefficient (std::clamp (s.attackMs, 0.1f, 250.0f), sampleRate);
    }
    if (std::abs (s.releaseMs - releaseComputedFor) > 0.0001f)
    {
        releaseComputedFor = s.releaseMs;
        releaseCoef = oskenEnvelopeCoefficient (std::clamp (s.releaseMs, 5.0f, 4000.0f), sampleRate);
    }
}

// Advances every ramp by one frame, so it must run exactly once per frame while anything glides.
// The values are listed in the member order of FrameValues; a new member needs its place in both.
OskenCore::FrameValues OskenCore::nextFrameValues() noexcept
{
    return { driveGain.getNextValue(), outputGain.getNextValue(), mixValue.getNextValue(), threshold.getNextValue(),
             ratio.getNextValue(),     knee.getNextValue(),       amount.getNextValue(),   ceilingGain.getNextValue(),
             makeupGain.getNextValue(), lowCrossover.getNextValue(), highCrossover.getNextValue() };
}

// One moving value is enough to put a whole part on the frame-by-frame path.
bool OskenCore::gliding() const noexcept
{
    for (const auto* v : { &driveGain, &outputGain, &mixValue, &threshold, &ratio, &knee, &amount, &ceilingGain, &makeupGain,
                           &lowCrossover, &highCrossover })
        if (v->isSmoothing())
            return true;
    return false;
}

// Values taken straight from the settings and held for one part. They are not smoothed, so a
// change of trim or detector high-pass takes effect as a step at the next part.
OskenCore::BlockValues OskenCore::blockValues() const noexcept
{
    const auto& s = settings;
    return { oskenDetectorHighPassAlpha (s.detectorHpfHz, sampleRate),
             std::min (std::max (-s.ceilingDb - 0.5f, 0.0f), 12.0f),
             s.quality == osken::eco ? 2048 : 256,
             { oskenGainOfDb (s.lowTrimDb), oskenGainOfDb (s.midTrimDb), oskenGainOfDb (s.highTrimDb) },
             telemetryRing.spectrumWatched() };
}

// Combines the smoothed values with the part's fixed ones. In limit mode a push of 5.5 dB at
// amount 0.5 becomes 2.75 dB; other modes get a factor of 1. The glue share reaches 0.15 at amount
// 1.
OskenCore::FrameShape OskenCore::shapeOf (const FrameValues& v, const BlockValues& b) const noexcept
{
    return { OskenGainCurve (v.threshold, v.ratio, v.knee, settings.mode, v.amount),
             settings.mode == osken::limit ? oskenFrameGainOfDb (b.limitPushDb * v.amount) : 1.0f,
             0.15f * v.amount };
}

// Starting values for the running minima and maxima: gains at 0 dB and the ceiling factor at 1, so
// a block without reduction reports none.
void OskenCore::beginBlock() noexcept
{
    inputPeak = outputPeak = lowestGainDb = ceilingReductionDb = 0.0f;
    lowestCeilingFactor = 1.0f;
    ceilingHit = false;
    bandPeakMax = {};
}

void OskenCore::process (float* const* channels, int numChannels, int numFrames) noexcept
{
    if (! prepared || channels == nullptr || numChannels <= 0 || numFrames <= 0)
        return;
    juce::ScopedNoDenormals noDenormals;

    // Drops filter memory left from the last time the oversampled path ran.
    if (settings.quality != previousQuality && oversampler != nullptr)
        oversampler->reset();
    previousQuality = settings.quality;

    beginBlock();
    const bool stereo = numChannels > 1;
    // Oversampling serves the clip alone, so it is left out when there is no clip, in the
    // multiband modes, and for blocks longer than maxBlock.
    const bool oversampled = settings.bandMode == osken::fullBand && settings.quality == osken::oversampled && oversampledPath
                             && oversampler != nullptr && settings.clip != osken::clipOff && numFrames <= maxBlock;
    // The passes hold at most maxBlock frames; a longer block goes through in parts.
    for (int start = 0; start < numFrames; start += maxBlock)
    {
        float* left = channels[0] + start;
        // In mono both pointers name the same array, so later stages may read both but must write
        // the right one only in stereo.
        float* right = stereo ? channels[1] + start : left;
        const int n = std::min (maxBlock, numFrames - start);
        // Asked anew for each part, since a ramp can end in an earlier part of the same block.
        const bool glide = gliding();
        switch (settings.bandMode)
        {
            case osken::twoBands:
                glide ? processBands<false, true> (left, right, stereo, n) : processBands<false, false> (left, right, stereo, n);
                break;
            case osken::threeBands:
                glide ? processBands<true, true> (left, right, stereo, n) : processBands<true, false> (left, right, stereo, n);
                break;
            default:
                glide ? processFullBand<true> (left, right, stereo, n, oversampled)
                      : processFullBand<false> (left, right, stereo, n, oversampled);
                break;
        }
    }
    endBlock();
}

template <bool glide>
void OskenCore::valuesOfFrames (int n, const BlockValues& b) noexcept
{
    // Without a glide all frames share entry 0, so a single evaluation serves the whole part.
    for (int i = 0; i < (glide ? n : 1); ++i)
    {
        frameValues[(size_t) i] = nextFrameValues();
        frameShapes[(size_t) i] = shapeOf (frameValues[(size_t) i], b);
    }
}

template <bool glide, bool upDown, int bandCount>
void OskenCore::gainsOfLevels (OskenEnvelope* const* states, float* lastGainsDb, int n, bool onlyReductions) noexcept
{
    float* x[bandCount];
    for (int k = 0; k < bandCount; ++k)
    {
        // This channel changes meaning in place: linear level, level in dB, envelope in dB, gain
        // in dB and at last the linear gain that the caller applies.
        x[k] = work.getWritePointer (detection + k);
        oskenmath::levelsDb (x[k], n);
    }
    // The bands' envelopes side by side in locals, so that the recursions stay in registers and
    // overlap.
    const float attack = attackCoef, release = releaseCoef;
    // With fewer bands the spare locals just repeat a state that exists, which keeps the indices
    // in range; they are neither advanced nor written back.
    float e0 = states[0]->envelopeDb, e1 = states[bandCount > 1 ? 1 : 0]->envelopeDb, e2 = states[bandCount - 1]->envelopeDb;
    for (int i = 0; i < n; ++i)
    {
        x[0][i] = e0 = oskenFollowEnvelope (e0, x[0][i], attack, release);
        if constexpr (bandCount > 1)
            x[1][i] = e1 = oskenFollowEnvelope (e1, x[1][i], attack, release);
        if constexpr (bandCount > 2)
            x[2][i] = e2 = oskenFollowEnvelope (e2, x[2][i], attack, release);
    }
    states[0]->envelopeDb = e0;
    if constexpr (bandCount > 1)
        states[1]->envelopeDb = e1;
    if constexpr (bandCount > 2)
        states[2]->envelopeDb = e2;

    const float balance = settings.upDownBalance;
    // Carries on from earlier parts of the block. It starts at 0 dB, so upward gains do not show
    // in it.
    float lowest = lowestGainDb;
    for (int k = 0; k < bandCount; ++k)
    {
        for (int i = 0; i < n; ++i)
        {
            const auto& curve = shapeAt<glide> (i).curve;
            const float down = curve.downDb (x[k][i]);
            const float gain = upDown ? curve.upDownDb (x[k][i], down, balance) : down;
            if (! onlyReductions || gain < 0.0f)
                lowest = std::min (lowest, gain);
            x[k][i] = gain;
        }
        // Must be read before the conversion below, after which the channel holds factors instead
        // of dB. It also relies on n being at least 1, which process ensures.
        lastGainsDb[k] = x[k][n - 1];
        oskenmath::gainsOfDb (x[k], n);
    }
    lowestGainDb = lowest;
}

float OskenCore::detectionLevels (const float* l, const float* r, float* levels, int n, OskenDetectorHighPass* highPass,
                                  OskenEnvelope& state, float alpha) const noexcept
{
    // The detector is chosen once per call, so the frame loop itself has no branch on it.
    switch (settings.detector)
    {
        case osken::peak: return detectionLevelsOf<osken::peak> (l, r, levels, n, highPass, state, alpha);
        case osken::rms: return detectionLevelsOf<osken::rms> (l, r, levels, n, highPass, state, alpha);
        default: return detectionLevelsOf<osken::hybrid> (l, r, levels, n, highPass, state, alpha);
    }
}

template <int32_t detector>
float OskenCore::detectionLevelsOf (const float* l, const float* r, float* levels, int n, OskenDetectorHighPass* highPass,
                                    OskenEnvelope& state, float alpha) noexcept
{
    // The memories are worked on as local copies and stored back after the loop.
    OskenDetectorHighPass left = highPass[0], right = highPass[1];
    OskenEnvelope memory = state;
    float peak = 0.0f;
    for (int i = 0; i < n; ++i)
    {
        float dl = l[i], dr = r[i];
        // Measured ahead of the high-pass, so the peak describes the driven signal and not the
        // filtered detector signal.
        peak = std::max (peak, std::max (std::abs (dl), std::abs (dr)));
        // An alpha of 0 bypasses the filter and leaves its memories as they were.
        if (alpha > 0.0f)
        {
            dl = left.process (dl, alpha);
            dr = right.process (dr, alpha);
        }
        levels[i] = oskenDetectorLevel (memory, dl, dr, detector);
    }
    highPass[0] = left;
    highPass[1] = right;
    // Only the mean square goes back; envelopeDb of the same state belongs to gainsOfLevels.
    state.meanSquare = memory.meanSquare;
    return peak;
}

// Steps 1 and 2 of the full band: the drive (whose peak the input peak is) into the work buffer,
// the detection, then the gains.
template <bool glide>
void OskenCore::gainsOfFullBand (const float* left, const float* right, int n, const BlockValues& b) noexcept
{
    // The driven copy goes to the work buffer because left and right must keep the dry input for
    // the mix in finishFrames.
    float* drivenLeft = work.getWritePointer (bandSignals);
    float* drivenRight = work.getWritePointer (bandSignals + 1);
    float* spectrumInput = work.getWritePointer (inputSpectrumSample);
    for (int i = 0; i < n; ++i)
    {
        const float drive = valuesAt<glide> (i).drive;
        const float dl = drive * left[i], dr = drive * right[i];
        drivenLeft[i] = dl;
        drivenRight[i] = dr;
        // The analyser sees the input after the drive, as the mean of both sides.
        spectrumInput[i] = (dl + dr) * 0.5f;
    }
    const float peak = detectionLevels (drivenLeft, drivenRight, work.getWritePointer (detection), n, detectorHighPass, envelope, b.highPassAlpha);
    inputPeak = std::max (inputPeak, peak);
    OskenEnvelope* const states[1] = { &envelope };
    float lastGainDb;
    // The full band takes the downward curve in all modes; the upward gain is asked for only by
    // the band path. The last gain goes unused here, since endBlock reports the envelope and the
    // lowest gain.
    gainsOfLevels<glide, false, 1> (states, &lastGainDb, n, false);
}

template <bool glide>
void OskenCore::characterOfFullBand (float* left, float* right, const float* gains, int n) const noexcept
{
    switch (settings.mode)
    {
        case osken::glue: characterOfFullBandIn<glide, osken::glue> (left, right, gains, n); break;
        case osken::limit: characterOfFullBandIn<glide, osken::limit> (left, right, gains, n); break;
        // Covers up-down mode as well, which adds no character of its own.
        default: characterOfFullBandIn<glide, osken::clean> (left, right, gains, n); break;
    }
}

template <bool glide, int32_t mode>
void OskenCore::characterOfFullBandIn (float* left, float* right, const float* gains, int n) const noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto& v = valuesAt<glide> (i);
        const auto& k = shapeAt<glide> (i);
        // Both work channels are processed even in mono, where they hold the same signal.
        for (float* x : { left + i, right + i })
        {
            const float y = gains[i] * *x;
            // The 2/3 undoes the 1.5 for small signals, so quiet passages keep their level and
            // only louder ones are rounded. With y = 0.5 and a glue of 0.15 the result is about
            // 0.0635 + 0.425 = 0.489 before the makeup.
            if constexpr (mode == osken::glue)
                *x = (oskenmath::tanh (1.5f * y) * k.glue * (2.0f / 3.0f) + y * (1.0f - k.glue)) * v.makeup;
            else if constexpr (mode == osken::limit)
                *x = y * v.makeup * k.limitPush;  // the limiter pushes the signal up towards the ceiling by up to 12 dB
            else
                *x = y * v.makeup;
        }
    }
}

// Bounds the signal to the range -1 to 1, whatever the ceiling is. It runs before the output gain
// and the mix, so the ceiling in finishFrames is still needed.
void OskenCore::clipInPlace (float* x, size_t n) const noexcept
{
    switch (settings.clip)
    {
        case osken::softClip: oskenmath::tanhs (x, n); break;
        case osken::hardClip:
            for (size_t i = 0; i < n; ++i)
                x[i] = std::clamp (x[i], -1.0f, 1.0f);
            break;
        default: break;
    }
}

// Steps 3 and 4 after the gains: the gain and character, then the clip, at the rate or at twice
// the rate in two passes around it. The oversampler's latency delays the processed signal only;
// the dry signal of the mix is not delayed to match.
template <bool glide>
void OskenCore::processFullBand (float* left, float* right, bool stereo, int n, bool oversampled) noexcept
{
    const auto b = blockValues();
    valuesOfFrames<glide> (n, b);
    gainsOfFullBand<glide> (left, right, n, b);

    // From here on these channels carry the processed signal, and the detection channel holds
    // linear gains.
    float* yLeft = work.getWritePointer (bandSignals);
    float* yRight = work.getWritePointer (bandSignals + 1);
    const float* gains = work.getReadPointer (detection);
    characterOfFullBand<glide> (yLeft, yRight, gains, n);

    if (oversampled)
    {
        float* const preChannels[2] = { yLeft, yRight };
        // Takes no more channels than the oversampler was built for.
        juce::dsp::AudioBlock<float> block (preChannels, (size_t) std::min (channelCount, 2), (size_t) n);
        auto up = oversampler->processSamplesUp (juce::dsp::AudioBlock<const float> (block));
        // The clip runs on the upsampled data, which has 2 * n samples per channel; going down
        // again writes the result back into yLeft and yRight.
        for (size_t ch = 0; ch < up.getNumChannels(); ++ch)
            clipInPlace (up.getChannelPointer (ch), up.getNumSamples());
        oversampler->processSamplesDown (block);
        // Only the left channel went through the oversampler, so the right one still lacks the
        // clip. finishFrames derives one ceiling factor from both sides and needs them equal here.
        if (channelCount < 2)
            std::copy (yLeft, yLeft + n, yRight);
    }
    else
    {
        clipInPlace (yLeft, (size_t) n);
        clipInPlace (yRight, (size_t) n);
    }

    finishFrames<glide> (yLeft, yRight, left, right, stereo, n, b);
}

template <bool glide>
void OskenCore::finishFrames (const float* yl, const float* yr, float* left, float* right, bool stereo, int n,
                              const BlockValues& b) noexcept
{
    float* spectrumOutput = work.getWritePointer (outputSpectrumSample);
    int i = 0;
#if defined(__SSE2__)
    // Four frames share one set of values, which holds only while nothing glides.
    if constexpr (! glide)
    {
        const auto& v = valuesAt<false> (0);
        const __m128 gain = _mm_set1_ps (v.output), mix = _mm_set1_ps (v.mix), c = _mm_set1_ps (v.ceiling);
        const __m128 minusC = _mm_set1_ps (-v.ceiling), one = _mm_set1_ps (1.0f), half = _mm_set1_ps (0.5f);
        const __m128 silence = _mm_set1_ps (1e-9f), sign = _mm_set1_ps (-0.0f);
        __m128 peak = _mm_set1_ps (outputPeak), lowest = _mm_set1_ps (lowestCeilingFactor), hit = _mm_setzero_ps();
        // The ceiling's factor of a mixed sample: c / |m| above the ceiling, else 1.
        const auto factorOf = [&] (__m128 a) {
            // With a ceiling of 0.5, a sample of 0.8 gets the factor 0.625. The second comparison
            // keeps near-silent samples out of the division.
            const __m128 over = _mm_and_ps (_mm_cmpgt_ps (a, c), _mm_cmpgt_ps (a, silence));
            return _mm_or_ps (_mm_and_ps (over, _mm_div_ps (c, a)), _mm_andnot_ps (over, one));
        };
        for (; i + 4 <= n; i += 4)
        {
            const __m128 gl = _mm_mul_ps (_mm_loadu_ps (yl + i), gain), gr = _mm_mul_ps (_mm_loadu_ps (yr + i), gain);
            _mm_storeu_ps (spectrumOutput + i, _mm_mul_ps (_mm_add_ps (gl, gr), half));
            const __m128 xl = _mm_loadu_ps (left + i), xr = _mm_loadu_ps (right + i);  // one array in mono
            // Dry plus the scaled difference: a mix of 0 leaves the input, 1 gives the processed
            // signal.
            const __m128 ml = _mm_add_ps (xl, _mm_mul_ps (_mm_sub_ps (gl, xl), mix));
            const __m128 mr = _mm_add_ps (xr, _mm_mul_ps (_mm_sub_ps (gr, xr), mix));
            // The operands in the order that makes each min and max std::min's and std::max's.
            const __m128 k = _mm_min_ps (factorOf (_mm_andnot_ps (sign, mr)), factorOf (_mm_andnot_ps (sign, ml)));
            // Both sides share the smaller factor k, so a reduction does not shift the stereo
            // image. Any lane below 1 counts as a hit.
            hit = _mm_or_ps (hit, _mm_cmplt_ps (k, one));
            lowest = _mm_min_ps (k, lowest);  // k is 1 where it does not reduce, and lowest at most 1
            // The product can land slightly above the ceiling through rounding; the clamp holds it
            // there exactly.
            const __m128 ol = _mm_min_ps (c, _mm_max_ps (minusC, _mm_mul_ps (ml, k)));
            const __m128 orr = _mm_min_ps (c, _mm_max_ps (minusC, _mm_mul_ps (mr, k)));
            peak = _mm_max_ps (_mm_max_ps (_mm_andnot_ps (sign, orr), _mm_andnot_ps (sign, ol)), peak);
            // Stored only after both inputs were loaded, which matters in mono, where they are the
            // same array.
            _mm_storeu_ps (left + i, ol);
            if (stereo)
                _mm_storeu_ps (right + i, orr);
        }
        float peaks[4], lowests[4];
        _mm_storeu_ps (peaks, peak);
        _mm_storeu_ps (lowests, lowest);
        // Folds the four lanes into the block's statistics, which the loop below continues.
        for (int lane = 0; lane < 4; ++lane)
        {
            outputPeak = std::max (outputPeak, peaks[lane]);
            lowestCeilingFactor = std::min (lowestCeilingFactor, lowests[lane]);
        }
        ceilingHit = ceilingHit || _mm_movemask_ps (hit) != 0;
    }
#endif
    // Handles the up to three frames left over by the loop above, or all frames when values glide
    // or SSE2 is absent.
    for (; i < n; ++i)
    {
        const auto& v = valuesAt<glide> (i);
        float ol, orr;
        spectrumOutput[i] = finishFrame (yl[i], yr[i], left[i], right[i], v.output, v.mix, v.ceiling, ol, orr);
        left[i] = ol;
        if (stereo)
            right[i] = orr;
    }
    analyser.pushBlock (work.getReadPointer (inputSpectrumSample), spectrumOutput, n, b.hop, b.analysing);
}

// The band path calls these templates from another source file, so the definitions here must be
// instantiated explicitly or the program does not link.
template void OskenCore::finishFrames<false> (const float*, const float*, float*, float*, bool, int, const BlockValues&) noexcept;
template void OskenCore::finishFrames<true> (const float*, const float*, float*, float*, bool, int, const BlockValues&) noexcept;

template void OskenCore::valuesOfFrames<false> (int, const BlockValues&) noexcept;
template void OskenCore::valuesOfFrames<true> (int, const BlockValues&) noexcept;
// The combinations in use: one band only without upward gain, two and three bands with and
// without. A new combination called from elsewhere needs its own line.
template void OskenCore::gainsOfLevels<false, false, 1> (OskenEnvelope* const*, float*, int, bool) noexcept;
template void OskenCore::gainsOfLevels<false, false, 2> (OskenEnvelope* const*, float*, int, bool) noexcept;
template void OskenCore::gainsOfLevels<false, false, 3> (OskenEnvelope* const*, float*, int, bool) noexcept;
template void OskenCore::gainsOfLevels<false, true, 2> (OskenEnvelope* const*, float*, int, bool) noexcept;
template void OskenCore::gainsOfLevels<false, true, 3> (OskenEnvelope* const*, float*, int, bool) noexcept;
template void OskenCore::gainsOfLevels<true, false, 1> (OskenEnvelope* const*, float*, int, bool) noexcept;
template void OskenCore::gainsOfLevels<true, false, 2> (OskenEnvelope* const*, float*, int, bool) noexcept;
template void OskenCore::gainsOfLevels<true, false, 3> (OskenEnvelope* const*, float*, int, bool) noexcept;
template void OskenCore::gainsOfLevels<true, true, 2> (OskenEnvelope* const*, float*, int, bool) noexcept;
template void OskenCore::gainsOfLevels<true, true, 3> (OskenEnvelope* const*, float*, int, bool) noexcept;

void OskenCore::endBlock() noexcept
{
    const bool multiband = settings.bandMode != osken::fullBand;
    // Clears the meters of the bands, so that values from an earlier multiband block do not linger
    // in full-band mode.
    if (! multiband)
        for (auto& band : bands)
            band.gainDb = band.peak = 0.0f;
    ++blockCounter;

    frame.mode = settings.mode;
    frame.detector = settings.detector;
    frame.reserved = false;
    frame.ceilingHit = ceilingHit;
    frame.multiband = multiband;
    frame.inputPeakDb = oskenLevelDb (inputPeak);
    frame.outputPeakDb = oskenLevelDb (outputPeak);
    frame.lowestGainDb = lowestGainDb;
    // A lowest factor of 0.5 reports about -6 dB. The floor of -180 keeps the logarithm away from
    // zero; without a hit the value stays at 0 from beginBlock.
    if (ceilingHit)
        ceilingReductionDb = lowestCeilingFactor <= 1e-9f ? -180.0f : 20.0f * std::log10 (lowestCeilingFactor);
    frame.ceilingReductionDb = ceilingReductionDb;
    // These are the settings themselves, not the momentary values of a glide.
    frame.thresholdDb = settings.thresholdDb;
    frame.ceilingDb = settings.ceilingDb;
    frame.mix = settings.mix;
    frame.amount = settings.amount;
    if (multiband)
    {
        const bool three = settings.bandMode == osken::threeBands;
        // The highest envelope of the bands in use. The mid band joins only in three bands,
        // because two bands do not advance its envelope.
        frame.envelopeDb = std::max (bands[0].envelope.envelopeDb, bands[2].envelope.envelopeDb);
        if (three)
            frame.envelopeDb = std::max (frame.envelopeDb, bands[1].envelope.envelopeDb);
        for (size_t i = 0; i < 3; ++i)
        {
            const bool used = three || i != 1;
            frame.bandGainDb[i] = used ? bands[i].gainDb : 0.0f;
            // Maps -60 to 0 dB onto 0 to 1, so a peak of -15 dB shows as 0.75. An unused mid band
            // reads 0.
            frame.bandLevel[i] = used ? std::clamp ((oskenLevelDb (bandPeakMax[i]) + 60.0f) / 60.0f, 0.0f, 1.0f) : 0.0f;
        }
    }
    else
    {
        frame.envelopeDb = envelope.envelopeDb;
        frame.bandGainDb = {};
        frame.bandLevel = {};
    }
    frame.inputSpectrumDb = analyser.inputDb();
    frame.outputSpectrumDb = analyser.outputDb();
    frame.blockCounter = blockCounter;
    // One frame per process call, even when the block went through in several parts.
    telemetryRing.push (frame);
}

} // namespace marrowick::lab
