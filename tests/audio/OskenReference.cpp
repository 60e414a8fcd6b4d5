/*
 * Runs a stereo dynamics processor one frame at a time: drive, level detection in dB, gain
 * computer, makeup, clip, output gain, mix with the dry input and a linked ceiling. Settings
 * arrive through setParams, are sanitised and become targets of smoothed values; process does
 * nothing until prepare has run. It then picks a full-band chain, a full-band chain that clips at
 * twice the rate, or a two- or three-band chain, and each hands its frames to finishFrame.
 * beginBlock and endBlock enclose the chain, and the peaks and gains gathered between them leave
 * as one telemetry frame.
 */
#include "OskenReference.h"

#include "audio/effects/OskenParams.h"

#include <algorithm>
#include <cmath>

namespace reference
{
namespace osken = marrowick::lab::osken;
using marrowick::lab::sanitiseOskenParams;

// Leaves s1 and s2 alone, so a section can be redesigned in the middle of a signal while a
// crossover glides. Everything is divided by a0 here, which spares process a division.
void OskenSection::design (Kind kind, double f, double sampleRate) noexcept
{
    const double fs = std::max (sampleRate, 1.0);
    // Keeps the corner below half the rate, where the formulas would break down: at 48000 Hz
    // nothing above 21600 Hz gets through.
    f = juce::jlimit (20.0, 0.45 * fs, f);
    const double w = 2.0 * juce::MathConstants<double>::pi * f / fs;
    const double c = std::cos (w);
    // This is sin (w) / (2 Q) with Q = 1 / sqrt 2. Two such low or high passes in series are 6 dB
    // down at the crossover.
    const double alpha = std::sin (w) / std::sqrt (2.0);
    const double a0 = 1.0 + alpha;
    switch (kind)
    {
        case lowPass:
            b0 = b2 = (float) ((1.0 - c) / 2.0 / a0);
            b1 = (float) ((1.0 - c) / a0);
            break;
        case highPass:
            b0 = b2 = (float) ((1.0 + c) / 2.0 / a0);
            b1 = (float) (-(1.0 + c) / a0);
            break;
        case allPass:
            // The numerator is the denominator reversed (b0 = a2, b1 = a1, b2 = 1), so the gain is
            // 1 at every frequency and only the phase turns.
            b0 = (float) ((1.0 - alpha) / a0);
            b1 = (float) (-2.0 * c / a0);
            b2 = 1.0f;
            break;
    }
    a1 = (float) (-2.0 * c / a0);
    a2 = (float) ((1.0 - alpha) / a0);
}

// With 100 and 2500 Hz the split is sqrt (250000) = 500 Hz. Clamping before the product keeps the
// result between about 219 and 1789 Hz.
double OskenCrossovers::twoBandSplitHz (float lowHz, float highHz) noexcept
{
    return std::sqrt (juce::jlimit (60.0, 400.0, (double) lowHz) * juce::jlimit (800.0, 8000.0, (double) highHz));
}

void OskenCrossovers::design (int32_t bandMode, float lowHz, float highHz, double sampleRate) noexcept
{
    const double low = juce::jlimit (60.0, 400.0, (double) lowHz);
    const double high = juce::jlimit (800.0, 8000.0, (double) highHz);
    // In two bands splitTwo reads just the low pair of filters, so the sections at the high
    // crossover are designed but idle.
    const double split = bandMode == osken::twoBands ? twoBandSplitHz (lowHz, highHz) : low;
    for (auto& s : lowLp)
        s.design (OskenSection::lowPass, split, sampleRate);
    for (auto& s : lowHp)
        s.design (OskenSection::highPass, split, sampleRate);
    for (auto& s : highLp)
        s.design (OskenSection::lowPass, high, sampleRate);
    for (auto& s : highHp)
        s.design (OskenSection::highPass, high, sampleRate);
    // The all-pass must share its frequency with the high low-pass and high-pass, or the three
    // bands no longer add up to a flat magnitude.
    highAp.design (OskenSection::allPass, high, sampleRate);
}

void OskenCrossovers::clear() noexcept
{
    for (auto* group : { lowLp, lowHp, highLp, highHp })
        for (int i = 0; i < 2; ++i)
            group[i].clear();
    highAp.clear();
}



// At 48000 Hz, 10 ms is n = 480 and the coefficient is about 0.9979; after 480 samples 1/e of the
// distance to the target is left.
float oskenEnvelopeCoefficient (float timeMs, double sampleRate)
{
    const double n = (double) timeMs * 0.001 * sampleRate;
    return n > 1.0 ? (float) std::exp (-1.0 / n) : 0.0f;
}

float oskenLevelDb (float linear) noexcept
{
    const float x = linear + 1e-9f;
    // A NaN fails this comparison as well and comes out as -180 dB.
    return x > 1e-9f ? 20.0f * std::log10 (x) : -180.0f;
}

// The peak detector leaves meanSquare untouched, so a later switch to another detector goes on
// from the old mean.
float oskenDetectLevelDb (OskenEnvelope& state, float l, float r, int32_t detector, float attackCoef, float releaseCoef) noexcept
{
    float level;
    switch (detector)
    {
        case osken::peak: level = std::max (std::abs (l), std::abs (r)); break;
        case osken::rms:
            // The new frame weighs 0.005, a memory of about 200 samples; the factor 0.5 averages
            // the power of the two channels.
            state.meanSquare = 0.005f * (l * l + r * r) * 0.5f + 0.995f * state.meanSquare;
            level = std::sqrt (std::max (state.meanSquare, 0.0f));
            break;
        default:
            state.meanSquare = 0.01f * (l * l + r * r) * 0.5f + 0.99f * state.meanSquare;
            // With 0.5 on the left and silence on the right, the settled mean square is 0.125 and
            // the level 0.6 * 0.5 + 0.4 * 0.354 = 0.44.
            level = 0.6f * std::max (std::abs (l), std::abs (r)) + 0.4f * std::sqrt (std::max (state.meanSquare, 0.0f));
            break;
    }
    const float levelDb = oskenLevelDb (level);
    // Rising levels use the attack and falling ones the release. The smoothing works on dB: each
    // frame leaves the fraction a of the gap, and a = 0 jumps straight to the level.
    const float a = levelDb > state.envelopeDb ? attackCoef : releaseCoef;
    state.envelopeDb = (1.0f - a) * levelDb + a * state.envelopeDb;
    return state.envelopeDb;
}

float oskenDetectorHighPassAlpha (float frequencyHz, double sampleRate)
{
    // Written as a negated comparison so that a NaN frequency also switches the filter off. For
    // 100 Hz at 48000 Hz the result is about 0.987.
    if (! (frequencyHz > 20.5f))
        return 0.0f;
    const double f = juce::jlimit (20.0, 0.45 * sampleRate, (double) frequencyHz);
    const double rc = 1.0 / (2.0 * juce::MathConstants<double>::pi * f);
    return (float) (rc / (rc + 1.0 / sampleRate));
}

// With threshold -18, ratio 4, knee 6 and amount 0.5 in a mode that keeps the knee as set, an
// envelope of -8 dB lies 10 dB over: s = 0.75 gives 7.5 dB, and the amount halves it to a gain of
// -3.75 dB. At -17 dB it is inside the knee: t = 0.667, a reduction of 0.417 dB and a gain of
// -0.21 dB.
float oskenGainComputerDb (float e, float threshold, float ratio, float knee, int32_t mode, float amount) noexcept
{
    if (mode == osken::limit)
        return 0.0f;
    // In these two modes the knee widens with the amount: 6 dB becomes 9 dB at amount 1.
    const float width = (mode == osken::clean || mode == osken::upDown) ? knee * (1.0f + 0.5f * amount) : knee;
    const float h = std::max (width, 0.0f) * 0.5f;
    const float s = 1.0f - 1.0f / std::max (ratio, 1.0f);
    const float x = e - threshold;
    float reduction;
    if (h <= 0.0f)
        reduction = x > 0.0f ? s * x : 0.0f;
    else if (x <= -h)
        reduction = 0.0f;
    else if (x >= h)
        reduction = s * x;
    else
    {
        // Inside the knee: 0 at the threshold, negative below it (dropped below), s x at the top.
        const float t = (x + h) / std::max (width, 1e-6f);
        reduction = 0.5f * s * t * x * (t + 1.0f);
    }
    return -std::max (reduction * amount, 0.0f);
}

// With threshold -18, ratio 4 and amount 0.5, an envelope of -39 dB is 21 dB below and w is 21 /
// 42 = 0.5, so the lift is 0.75 * 21 * 0.5 * 0.5 = 3.9 dB. Balance 0 takes half of each side,
// which leaves about 2 dB.
float oskenUpDownGainDb (float e, float down, float threshold, float ratio, float amount, float balance) noexcept
{
    const float s = 1.0f - 1.0f / std::max (ratio, 1.0f);
    // The weight reaches 0 at -60 dB, so near silence is not raised. The divisor is held at 1 or
    // more for thresholds close to -60.
    const float w = std::clamp ((e + 60.0f) / std::max (threshold + 60.0f, 1.0f), 0.0f, 1.0f);  // quiet bands get less lift
    const float up = e >= threshold ? 0.0f : std::clamp (s * (threshold - e) * w * amount, 0.0f, 24.0f);
    return (1.0f - balance) * 0.5f * down + (1.0f + balance) * 0.5f * up;
}



namespace
{
// Counted in frames once prepare knows the rate: 720 at 48000 Hz.
constexpr double glideSeconds = 0.015;
} // namespace

OskenCore::OskenCore() { sanitise(); }
OskenCore::~OskenCore() = default;

// Allocates the oversampler and scratch buffers, so it must not run at the same time as process.
// The order matters: the smoothed values get their starting points first, and sanitise comes last
// to set the real targets they glide to.
void OskenCore::prepare (double rate, int block, int channels)
{
    sampleRate = std::max (rate, 1.0);
    // The two crossovers start at the current settings, not at a fixed default, so they do not
    // sweep after prepare.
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

    // Forgets the times that the envelope coefficients were computed for, so the sanitise call
    // below works them out again for the new sample rate.
    clearDetectorsAndBands();
    crossovers.design (settings.bandMode, settings.lowCrossoverHz, settings.highCrossoverHz, sampleRate);
    analyser.prepare (sampleRate);

    channelCount = std::max (channels, 1);
    maxBlock = std::max (block, 1);
    // The 1 is an exponent of two, which makes this a single doubling of the rate.
    oversampler = std::make_unique<juce::dsp::Oversampling<float>> ((size_t) channelCount, 1,
                                                                   juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
    oversampler->initProcessing ((size_t) maxBlock);
    oversampler->reset();
    // Both buffers have the same layout for a mono core, because the oversampled chain writes both
    // sides whatever the channel count.
    preClip.setSize (2, maxBlock);
    deferred.setSize (6, maxBlock);
    preClip.clear();
    deferred.clear();
    oversampledPath = true;
    previousQuality = -1;

    prepared = true;
    telemetryRing.clear();
    sanitise();
}

// Unlike prepare it allocates nothing and ends the glides at once. Called straight after prepare,
// it makes the first frame run at the set values and not at the defaults.
void OskenCore::reset() noexcept
{
    clearDetectorsAndBands();
    jumpSmoothedValues();
    // The targets come out the same as before; the call is needed to restore the attack and
    // release coefficients' bookkeeping that was cleared above.
    sanitise();
    crossovers.design (settings.bandMode, lowCrossover.getTargetValue(), highCrossover.getTargetValue(), sampleRate);
    analyser.clear();
    if (oversampler != nullptr)
        oversampler->reset();
    preClip.clear();
    deferred.clear();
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

// Keeps the settings as received next to the sanitised ones, so that prepare and reset can derive
// everything again from the original.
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

void OskenCore::sanitise() noexcept
{
    settings = sanitiseOskenParams (received);
    const auto& s = settings;

    // From here on, targets are set and not values: a running core glides from wherever each value
    // stands, frame by frame.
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
    // Automatic and manual makeup add in dB and become one gain. With threshold -18, ratio 4 and
    // amount 0.5 the automatic part is 0.75 * 5.4 * 0.5 = 2.0 dB.
    makeupGain.setTargetValue (oskenGainOfDb (autoDb + s.makeupDb));

    // The exponentials only when the times change.
    if (std::abs (s.attackMs - attackComputedFor) > 0.0001f)
    {
        // Remembers the time before the clamp below, since that is what the next call compares.
        // The coefficient also depends on the sample rate, so a change of rate has to invalidate
        // this value.
        attackComputedFor = s.attackMs;
        attackCoef = oskenEnvelopeCoefficient (std::clamp (s.attackMs, 0.1f, 250.0f), sampleRate);
    }
    if (std::abs (s.releaseMs - releaseComputedFor) > 0.0001f)
    {
        releaseComputedFor = s.releaseMs;
        releaseCoef = oskenEnvelopeCoefficient (std::clamp (s.releaseMs, 5.0f, 4000.0f), sampleRate);
    }
}

// Each call moves every glide on by one frame, so a chain must call it exactly once per frame,
// even for values it does not use.
OskenCore::FrameValues OskenCore::nextFrameValues() noexcept
{
    return { driveGain.getNextValue(), outputGain.getNextValue(), mixValue.getNextValue(), threshold.getNextValue(),
             ratio.getNextValue(),     knee.getNextValue(),       amount.getNextValue(),   ceilingGain.getNextValue(),
             makeupGain.getNextValue(), lowCrossover.getNextValue(), highCrossover.getNextValue() };
}

// These come straight from the settings and hold for the whole block. A ceiling of -6 dB gives a
// limiter push of 5.5 dB; at -0.5 dB or higher there is none.
OskenCore::BlockValues OskenCore::blockValues() const noexcept
{
    const auto& s = settings;
    return { oskenDetectorHighPassAlpha (s.detectorHpfHz, sampleRate),
             std::min (std::max (-s.ceilingDb - 0.5f, 0.0f), 12.0f),
             s.quality == osken::eco ? 2048 : 256,
             { oskenGainOfDb (s.lowTrimDb), oskenGainOfDb (s.midTrimDb), oskenGainOfDb (s.highTrimDb) } };
}

void OskenCore::beginBlock() noexcept
{
    // The gains start at 0 dB and are only ever lowered, so a block without reduction reports 0.
    inputPeak = outputPeak = lowestGainDb = ceilingReductionDb = 0.0f;
    ceilingHit = false;
    bandPeakMax = {};
}

void OskenCore::process (float* const* channels, int numChannels, int numFrames) noexcept
{
    if (! prepared || channels == nullptr || numChannels <= 0 || numFrames <= 0)
        return;
    juce::ScopedNoDenormals noDenormals;

    // Drops what the oversampler's filters still hold from before the quality change, so it cannot
    // sound in the new block.
    if (settings.quality != previousQuality && oversampler != nullptr)
        oversampler->reset();
    previousQuality = settings.quality;

    beginBlock();
    float* left = channels[0];
    const bool stereo = numChannels > 1;
    // In mono both pointers name the same buffer. The chains therefore read both sides of a frame
    // before writing, and write the right side just in stereo.
    float* right = stereo ? channels[1] : channels[0];

    switch (settings.bandMode)
    {
        case osken::twoBands: processBands<false> (left, right, stereo, numFrames); break;
        case osken::threeBands: processBands<true> (left, right, stereo, numFrames); break;
        default:
            // The detour through the higher rate is taken when there is a clip stage to run there
            // and the block fits the scratch buffers; a block longer than maxBlock is clipped at
            // the normal rate.
            if (settings.quality == osken::oversampled && oversampledPath && oversampler != nullptr
                && settings.clip != osken::clipOff && numFrames <= maxBlock)
                processFullBandOversampled (left, right, stereo, numFrames);
            else
                processFullBand (left, right, stereo, numFrames);
            break;
    }
    endBlock();
}

// Step 1, the drive (whose peak the input peak is), then the gain of steps 2 and 3 and the character.
OskenCore::DrivenFrame OskenCore::drivenFrame (float xl, float xr, const FrameValues& v, const BlockValues& b) noexcept
{
    // The detector, the gain and the input spectrum all work on the driven signal, while the
    // caller keeps the undriven input for the mix.
    const float dl = v.drive * xl, dr = v.drive * xr;
    inputPeak = std::max (inputPeak, std::max (std::abs (dl), std::abs (dr)));
    const float g = fullBandGain (dl, dr, v, b);
    return { (dl + dr) * 0.5f, character (g * dl, v, b), character (g * dr, v, b) };
}

// Steps 1 to 3 of a frame after the drive: detector, gain computer; returns the linear gain.
float OskenCore::fullBandGain (float dl, float dr, const FrameValues& v, const BlockValues& b) noexcept
{
    // dl and dr are copies, so the high-pass shapes what the detector hears and the gain still
    // lands on the unfiltered signal.
    if (b.highPassAlpha > 0.0f)
    {
        dl = detectorHighPass[0].process (dl, b.highPassAlpha);
        dr = detectorHighPass[1].process (dr, b.highPassAlpha);
    }
    // One envelope serves both channels, so they get the same gain and the stereo image does not
    // shift.
    const float e = oskenDetectLevelDb (envelope, dl, dr, settings.detector, attackCoef, releaseCoef);
    const float gainDb = oskenGainComputerDb (e, v.threshold, v.ratio, v.knee, settings.mode, v.amount);
    lowestGainDb = std::min (lowestGainDb, gainDb);
    return oskenFrameGainOfDb (gainDb);
}

// The mode's character and makeup on a gain-reduced sample.
float OskenCore::character (float y, const FrameValues& v, const BlockValues& b) const noexcept
{
    switch (settings.mode)
    {
        case osken::glue:
        {
            // The factor 2/3 undoes the slope of 1.5 that the tanh has near zero, so quiet samples
            // pass unchanged and loud ones are rounded. At amount 1, c is 0.15 and a sample of 1.0
            // becomes 0.0905 + 0.85 = 0.94 before makeup.
            const float c = 0.15f * v.amount;
            return (std::tanh (1.5f * y) * c * (2.0f / 3.0f) + y * (1.0f - c)) * v.makeup;
        }
        case osken::limit:
            // The limiter pushes the signal up towards the ceiling by up to 12 dB.
            return y * v.makeup * oskenFrameGainOfDb (b.limitPushDb * v.amount);
        default: return y * v.makeup;
    }
}

float OskenCore::clipSample (float y) const noexcept
{
    switch (settings.clip)
    {
        // The soft curve already bends below full scale: 1.0 comes out as 0.76, where the hard
        // clip leaves it at 1.0.
        case osken::softClip: return std::tanh (y);
        case osken::hardClip: return std::clamp (y, -1.0f, 1.0f);
        default: return y;
    }
}

// Steps 5 to 8: output gain and the spectra, mix with the unprocessed input, the linked ceiling
// (last, so it also holds a dry signal under the ceiling), output peak.
void OskenCore::finishFrame (float yl, float yr, float xl, float xr, float inputSpectrumSample, float gain, float mix,
                             float c, int32_t hop, float& outLeft, float& outRight) noexcept
{
    yl *= gain;
    yr *= gain;
    // The output spectrum is taken after the output gain but before the mix and the ceiling, so it
    // shows the processed signal alone.
    analyser.push (inputSpectrumSample, (yl + yr) * 0.5f, hop, true);
    const float ml = xl + (yl - xl) * mix;
    const float mr = xr + (yr - xr) * mix;
    const float al = std::abs (ml), ar = std::abs (mr);
    // Each side works out the gain it would need, and the smaller one is applied to both. With a
    // ceiling of 0.5 and samples 1.0 and 0.2, k is 0.5 and the outputs are 0.5 and 0.1.
    const float kl = (al > c && al > 1e-9f) ? c / al : 1.0f;
    const float kr = (ar > c && ar > 1e-9f) ? c / ar : 1.0f;
    const float k = std::min (kl, kr);
    if (k < 1.0f)
    {
        ceilingHit = true;
        ceilingReductionDb = std::min (ceilingReductionDb, k <= 1e-9f ? -180.0f : 20.0f * std::log10 (k));
    }
    // The clamp catches a product that rounding leaves a hair above the ceiling.
    outLeft = std::clamp (ml * k, -c, c);
    outRight = std::clamp (mr * k, -c, c);
    outputPeak = std::max (outputPeak, std::max (std::abs (outLeft), std::abs (outRight)));
}

void OskenCore::processFullBand (float* left, float* right, bool stereo, int n) noexcept
{
    const auto b = blockValues();
    for (int i = 0; i < n; ++i)
    {
        const auto v = nextFrameValues();
        const float xl = left[i], xr = right[i];
        const auto d = drivenFrame (xl, xr, v, b);
        const float yl = clipSample (d.preClipLeft);
        const float yr = clipSample (d.preClipRight);
        float ol, orr;
        finishFrame (yl, yr, xl, xr, d.inputSpectrumSample, v.output, v.mix, v.ceiling, b.hop, ol, orr);
        left[i] = ol;
        if (stereo)
            right[i] = orr;
    }
}

// Two passes around the clip stage, which runs at twice the rate. The oversampler's latency delays
// the processed signal only; the dry signal of the mix is not delayed to match.
void OskenCore::processFullBandOversampled (float* left, float* right, bool stereo, int n) noexcept
{
    // The first pass runs up to the clip stage and stores what finishFrame will need. The smoothed
    // values have to be stored per frame, because reading them again in the second pass would
    // advance the glides twice.
    const auto b = blockValues();
    float* preLeft = preClip.getWritePointer (0);
    float* preRight = preClip.getWritePointer (1);
    float* inLeft = deferred.getWritePointer (0);
    float* inRight = deferred.getWritePointer (1);
    float* gains = deferred.getWritePointer (2);
    float* mixes = deferred.getWritePointer (3);
    float* ceilings = deferred.getWritePointer (4);
    float* inputSpectrum = deferred.getWritePointer (5);
    for (int i = 0; i < n; ++i)
    {
        const auto v = nextFrameValues();
        const float xl = left[i], xr = right[i];
        const auto d = drivenFrame (xl, xr, v, b);
        preLeft[i] = d.preClipLeft;
        preRight[i] = d.preClipRight;
        inLeft[i] = xl;
        inRight[i] = xr;
        gains[i] = v.output;
        mixes[i] = v.mix;
        ceilings[i] = v.ceiling;
        inputSpectrum[i] = d.inputSpectrumSample;
    }

    float* const preChannels[2] = { preLeft, preRight };
    // Wraps the scratch channels without copying, so processSamplesDown writes the clipped signal
    // back into preLeft and preRight.
    juce::dsp::AudioBlock<float> block (preChannels, (size_t) std::min (channelCount, 2), (size_t) n);
    auto up = oversampler->processSamplesUp (juce::dsp::AudioBlock<const float> (block));
    for (size_t ch = 0; ch < up.getNumChannels(); ++ch)
    {
        float* x = up.getChannelPointer (ch);
        for (size_t i = 0; i < up.getNumSamples(); ++i)
            x[i] = clipSample (x[i]);
    }
    oversampler->processSamplesDown (block);
    // A core prepared for one channel sent just the left side through the oversampler; the right
    // side still holds unclipped samples and takes a copy.
    if (channelCount < 2)
        std::copy (preLeft, preLeft + n, preRight);

    for (int i = 0; i < n; ++i)
    {
        float ol, orr;
        finishFrame (preLeft[i], preRight[i], inLeft[i], inRight[i], inputSpectrum[i], gains[i], mixes[i], ceilings[i], b.hop, ol, orr);
        left[i] = ol;
        if (stereo)
            right[i] = orr;
    }
}

void OskenCore::endBlock() noexcept
{
    const bool multiband = settings.bandMode != osken::fullBand;
    // In full band the band values are zeroed, so no stale gain or peak from an earlier multiband
    // block remains.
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
    frame.ceilingReductionDb = ceilingReductionDb;
    frame.thresholdDb = settings.thresholdDb;
    frame.ceilingDb = settings.ceilingDb;
    frame.mix = settings.mix;
    frame.amount = settings.amount;
    if (multiband)
    {
        const bool three = settings.bandMode == osken::threeBands;
        // Reports the loudest band. Two bands occupy slots 0 and 2, so slot 1 counts in three
        // bands alone.
        frame.envelopeDb = std::max (bands[0].envelope.envelopeDb, bands[2].envelope.envelopeDb);
        if (three)
            frame.envelopeDb = std::max (frame.envelopeDb, bands[1].envelope.envelopeDb);
        for (size_t i = 0; i < 3; ++i)
        {
            const bool used = three || i != 1;
            frame.bandGainDb[i] = used ? bands[i].gainDb : 0.0f;
            // Maps -60..0 dB onto 0..1: a band peak of 0.1 is -20 dB and gives 0.67.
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
    telemetryRing.push (frame);
}



// Redesigns only when a glide has moved a crossover by more than 0.25 Hz, or the band mode changed.
void OskenCore::updateCrossovers (const FrameValues& v) noexcept
{
    // The stored design values of -1 after a clear lie far from any real crossover, so the first
    // multiband frame designs the filters. A glide from 120 to 240 Hz over 720 frames moves 0.167
    // Hz a frame and so redesigns every second frame.
    if (settings.bandMode != designedBandMode || std::abs (v.lowCrossover - designedLow) > 0.25f
        || std::abs (v.highCrossover - designedHigh) > 0.25f)
    {
        crossovers.design (settings.bandMode, v.lowCrossover, v.highCrossover, sampleRate);
        designedBandMode = settings.bandMode;
        designedLow = v.lowCrossover;
        designedHigh = v.highCrossover;
    }
}

void OskenCore::bandStage (float& l, float& r, int index, const FrameValues& v, const BlockValues& b) noexcept
{
    auto& band = bands[(size_t) index];
    // Measured before the band's gain, so the level shown is what enters the band.
    band.peak = std::max (std::abs (l), std::abs (r));
    bandPeakMax[(size_t) index] = std::max (bandPeakMax[(size_t) index], band.peak);

    float dl = l, dr = r;
    if (b.highPassAlpha > 0.0f)
    {
        dl = band.highPass[0].process (dl, b.highPassAlpha);
        dr = band.highPass[1].process (dr, b.highPassAlpha);
    }
    const float e = oskenDetectLevelDb (band.envelope, dl, dr, settings.detector, attackCoef, releaseCoef);
    const float down = oskenGainComputerDb (e, v.threshold, v.ratio, v.knee, settings.mode, v.amount);
    const float gain = settings.mode == osken::upDown
                           ? oskenUpDownGainDb (e, down, v.threshold, v.ratio, v.amount, settings.upDownBalance)
                           : down;
    band.gainDb = gain;
    // A lift in the up/down mode is positive and does not count here; the statistic holds
    // reductions.
    if (gain < 0.0f)
        lowestGainDb = std::min (lowestGainDb, gain);

    const float g = oskenFrameGainOfDb (gain);
    l *= g;
    r *= g;
    if (settings.mode == osken::glue)
    {
        // The same curve as in character, but without makeup, which processBands applies once to
        // the sum of the bands.
        const float c = 0.15f * v.amount;
        l = std::tanh (1.5f * l) * c * (2.0f / 3.0f) + l * (1.0f - c);
        r = std::tanh (1.5f * r) * c * (2.0f / 3.0f) + r * (1.0f - c);
    }
}

template <bool threeBands>
void OskenCore::processBands (float* left, float* right, bool stereo, int n) noexcept
{
    const auto b = blockValues();
    for (int i = 0; i < n; ++i)
    {
        const auto v = nextFrameValues();
        // Must come before the split, so that this frame is filtered at its own crossover
        // frequencies.
        updateCrossovers (v);
        const float xl = left[i], xr = right[i];
        const float dl = v.drive * xl, dr = v.drive * xr;
        inputPeak = std::max (inputPeak, std::max (std::abs (dl), std::abs (dr)));

        // The mid samples stay 0 in two bands, so the sums below work for both cases.
        float lowL, lowR, midL = 0.0f, midR = 0.0f, highL, highR;
        if constexpr (threeBands)
        {
            // The index selects the channel's own filter memories; swapping or sharing it would
            // mix the histories of left and right.
            crossovers.splitThree (dl, 0, lowL, midL, highL);
            crossovers.splitThree (dr, 1, lowR, midR, highR);
        }
        else
        {
            crossovers.splitTwo (dl, 0, lowL, highL);
            crossovers.splitTwo (dr, 1, lowR, highR);
        }
        bandStage (lowL, lowR, 0, v, b);
        if constexpr (threeBands)
            bandStage (midL, midR, 1, v, b);
        bandStage (highL, highR, 2, v, b);

        // The mid trim only acts in three bands.
        const float yl = clipSample ((lowL * b.trims[0] + midL * b.trims[1] + highL * b.trims[2]) * v.makeup);
        const float yr = clipSample ((lowR * b.trims[0] + midR * b.trims[1] + highR * b.trims[2]) * v.makeup);
        float ol, orr;
        // xl and xr go in as the dry signal, without drive or crossover filtering, while the input
        // spectrum gets the driven mean as in full band.
        finishFrame (yl, yr, xl, xr, (dl + dr) * 0.5f, v.output, v.mix, v.ceiling, b.hop, ol, orr);
        left[i] = ol;
        if (stereo)
            right[i] = orr;
    }
}

// The template's body lives here and not in the header, so both forms are instantiated explicitly.
template void OskenCore::processBands<false> (float*, float*, bool, int) noexcept;
template void OskenCore::processBands<true> (float*, float*, bool, int) noexcept;

} // namespace reference
