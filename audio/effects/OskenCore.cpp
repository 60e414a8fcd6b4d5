#include "audio/effects/OskenCore.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{

namespace
{
constexpr double glideSeconds = 0.015;
} // namespace

OskenCore::OskenCore() { sanitise(); }
OskenCore::~OskenCore() = default;

void OskenCore::prepare (double rate, int block, int channels)
{
    sampleRate = std::max (rate, 1.0);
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

    clearDetectorsAndBands();
    crossovers.design (settings.bandMode, settings.lowCrossoverHz, settings.highCrossoverHz, sampleRate);
    analyser.prepare (sampleRate);

    channelCount = std::max (channels, 1);
    maxBlock = std::max (block, 1);
    oversampler = std::make_unique<juce::dsp::Oversampling<float>> ((size_t) channelCount, 1,
                                                                   juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
    oversampler->initProcessing ((size_t) maxBlock);
    oversampler->reset();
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

void OskenCore::reset() noexcept
{
    clearDetectorsAndBands();
    jumpSmoothedValues();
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

OskenCore::FrameValues OskenCore::nextFrameValues() noexcept
{
    return { driveGain.getNextValue(), outputGain.getNextValue(), mixValue.getNextValue(), threshold.getNextValue(),
             ratio.getNextValue(),     knee.getNextValue(),       amount.getNextValue(),   ceilingGain.getNextValue(),
             makeupGain.getNextValue(), lowCrossover.getNextValue(), highCrossover.getNextValue() };
}

bool OskenCore::gliding() const noexcept
{
    for (const auto* v : { &driveGain, &outputGain, &mixValue, &threshold, &ratio, &knee, &amount, &ceilingGain, &makeupGain,
                           &lowCrossover, &highCrossover })
        if (v->isSmoothing())
            return true;
    return false;
}

OskenCore::BlockValues OskenCore::blockValues() const noexcept
{
    const auto& s = settings;
    return { oskenDetectorHighPassAlpha (s.detectorHpfHz, sampleRate),
             std::min (std::max (-s.ceilingDb - 0.5f, 0.0f), 12.0f),
             s.quality == osken::eco ? 2048 : 256,
             { oskenGainOfDb (s.lowTrimDb), oskenGainOfDb (s.midTrimDb), oskenGainOfDb (s.highTrimDb) },
             telemetryRing.spectrumWatched() };
}

OskenCore::FrameShape OskenCore::shapeOf (const FrameValues& v, const BlockValues& b) const noexcept
{
    return { OskenGainCurve (v.threshold, v.ratio, v.knee, settings.mode, v.amount),
             settings.mode == osken::limit ? oskenFrameGainOfDb (b.limitPushDb * v.amount) : 1.0f,
             0.15f * v.amount };
}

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

    if (settings.quality != previousQuality && oversampler != nullptr)
        oversampler->reset();
    previousQuality = settings.quality;

    beginBlock();
    float* left = channels[0];
    const bool stereo = numChannels > 1;
    float* right = stereo ? channels[1] : channels[0];
    const bool glide = gliding();

    switch (settings.bandMode)
    {
        case osken::twoBands:
            glide ? processBands<false, true> (left, right, stereo, numFrames) : processBands<false, false> (left, right, stereo, numFrames);
            break;
        case osken::threeBands:
            glide ? processBands<true, true> (left, right, stereo, numFrames) : processBands<true, false> (left, right, stereo, numFrames);
            break;
        default:
            if (settings.quality == osken::oversampled && oversampledPath && oversampler != nullptr
                && settings.clip != osken::clipOff && numFrames <= maxBlock)
                glide ? processFullBandOversampled<true> (left, right, stereo, numFrames)
                      : processFullBandOversampled<false> (left, right, stereo, numFrames);
            else
                glide ? processFullBand<true> (left, right, stereo, numFrames) : processFullBand<false> (left, right, stereo, numFrames);
            break;
    }
    endBlock();
}

// Step 1, the drive (whose peak the input peak is), then the gain of steps 2 and 3 and the character.
OskenCore::DrivenFrame OskenCore::drivenFrame (float xl, float xr, const FrameValues& v, const FrameShape& k,
                                               const BlockValues& b) noexcept
{
    const float dl = v.drive * xl, dr = v.drive * xr;
    inputPeak = std::max (inputPeak, std::max (std::abs (dl), std::abs (dr)));
    const float g = fullBandGain (dl, dr, k, b);
    return { (dl + dr) * 0.5f, character (g * dl, v, k), character (g * dr, v, k) };
}

// Steps 2 and 3 of a frame after the drive: detector, gain computer; returns the linear gain.
float OskenCore::fullBandGain (float dl, float dr, const FrameShape& k, const BlockValues& b) noexcept
{
    if (b.highPassAlpha > 0.0f)
    {
        dl = detectorHighPass[0].process (dl, b.highPassAlpha);
        dr = detectorHighPass[1].process (dr, b.highPassAlpha);
    }
    const float levelDb = oskenmath::levelDb (oskenDetectorLevel (envelope, dl, dr, settings.detector));
    const float gainDb = k.curve.downDb (oskenFollowEnvelope (envelope, levelDb, attackCoef, releaseCoef));
    lowestGainDb = std::min (lowestGainDb, gainDb);
    return oskenmath::gainOfDb (gainDb);
}

// The mode's character and makeup on a gain-reduced sample.
float OskenCore::character (float y, const FrameValues& v, const FrameShape& k) const noexcept
{
    switch (settings.mode)
    {
        case osken::glue: return (oskenmath::tanh (1.5f * y) * k.glue * (2.0f / 3.0f) + y * (1.0f - k.glue)) * v.makeup;
        // The limiter pushes the signal up towards the ceiling by up to 12 dB.
        case osken::limit: return y * v.makeup * k.limitPush;
        default: return y * v.makeup;
    }
}

// Steps 5 to 8: output gain and the spectra, mix with the unprocessed input, the linked ceiling
// (last, so it also holds a dry signal under the ceiling), output peak. The ceiling's reduction is
// kept as a factor; its dB follow once at the end of the block.
void OskenCore::finishFrame (float yl, float yr, float xl, float xr, float inputSpectrumSample, float gain, float mix,
                             float c, const BlockValues& b, float& outLeft, float& outRight) noexcept
{
    yl *= gain;
    yr *= gain;
    analyser.push (inputSpectrumSample, (yl + yr) * 0.5f, b.hop, b.analysing);
    const float ml = xl + (yl - xl) * mix;
    const float mr = xr + (yr - xr) * mix;
    const float al = std::abs (ml), ar = std::abs (mr);
    const float kl = (al > c && al > 1e-9f) ? c / al : 1.0f;
    const float kr = (ar > c && ar > 1e-9f) ? c / ar : 1.0f;
    const float k = std::min (kl, kr);
    if (k < 1.0f)
    {
        ceilingHit = true;
        lowestCeilingFactor = std::min (lowestCeilingFactor, k);
    }
    outLeft = std::clamp (ml * k, -c, c);
    outRight = std::clamp (mr * k, -c, c);
    outputPeak = std::max (outputPeak, std::max (std::abs (outLeft), std::abs (outRight)));
}

template <bool glide>
void OskenCore::processFullBand (float* left, float* right, bool stereo, int n) noexcept
{
    const auto b = blockValues();
    FrameValues v {};
    FrameShape k {};
    if constexpr (! glide)
    {
        v = nextFrameValues();
        k = shapeOf (v, b);
    }
    for (int i = 0; i < n; ++i)
    {
        if constexpr (glide)
        {
            v = nextFrameValues();
            k = shapeOf (v, b);
        }
        const float xl = left[i], xr = right[i];
        const auto d = drivenFrame (xl, xr, v, k, b);
        const float yl = clipSample (d.preClipLeft);
        const float yr = clipSample (d.preClipRight);
        float ol, orr;
        finishFrame (yl, yr, xl, xr, d.inputSpectrumSample, v.output, v.mix, v.ceiling, b, ol, orr);
        left[i] = ol;
        if (stereo)
            right[i] = orr;
    }
}

// Two passes around the clip stage, which runs at twice the rate. The oversampler's latency delays
// the processed signal only; the dry signal of the mix is not delayed to match.
template <bool glide>
void OskenCore::processFullBandOversampled (float* left, float* right, bool stereo, int n) noexcept
{
    const auto b = blockValues();
    float* preLeft = preClip.getWritePointer (0);
    float* preRight = preClip.getWritePointer (1);
    float* inLeft = deferred.getWritePointer (0);
    float* inRight = deferred.getWritePointer (1);
    float* gains = deferred.getWritePointer (2);
    float* mixes = deferred.getWritePointer (3);
    float* ceilings = deferred.getWritePointer (4);
    float* inputSpectrum = deferred.getWritePointer (5);
    FrameValues v {};
    FrameShape k {};
    if constexpr (! glide)
    {
        v = nextFrameValues();
        k = shapeOf (v, b);
    }
    for (int i = 0; i < n; ++i)
    {
        if constexpr (glide)
        {
            v = nextFrameValues();
            k = shapeOf (v, b);
        }
        const float xl = left[i], xr = right[i];
        const auto d = drivenFrame (xl, xr, v, k, b);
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
    juce::dsp::AudioBlock<float> block (preChannels, (size_t) std::min (channelCount, 2), (size_t) n);
    auto up = oversampler->processSamplesUp (juce::dsp::AudioBlock<const float> (block));
    for (size_t ch = 0; ch < up.getNumChannels(); ++ch)
    {
        float* x = up.getChannelPointer (ch);
        for (size_t i = 0; i < up.getNumSamples(); ++i)
            x[i] = clipSample (x[i]);
    }
    oversampler->processSamplesDown (block);
    if (channelCount < 2)
        std::copy (preLeft, preLeft + n, preRight);

    for (int i = 0; i < n; ++i)
    {
        float ol, orr;
        finishFrame (preLeft[i], preRight[i], inLeft[i], inRight[i], inputSpectrum[i], gains[i], mixes[i], ceilings[i], b, ol, orr);
        left[i] = ol;
        if (stereo)
            right[i] = orr;
    }
}

void OskenCore::endBlock() noexcept
{
    const bool multiband = settings.bandMode != osken::fullBand;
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
    if (ceilingHit)
        ceilingReductionDb = lowestCeilingFactor <= 1e-9f ? -180.0f : 20.0f * std::log10 (lowestCeilingFactor);
    frame.ceilingReductionDb = ceilingReductionDb;
    frame.thresholdDb = settings.thresholdDb;
    frame.ceilingDb = settings.ceilingDb;
    frame.mix = settings.mix;
    frame.amount = settings.amount;
    if (multiband)
    {
        const bool three = settings.bandMode == osken::threeBands;
        frame.envelopeDb = std::max (bands[0].envelope.envelopeDb, bands[2].envelope.envelopeDb);
        if (three)
            frame.envelopeDb = std::max (frame.envelopeDb, bands[1].envelope.envelopeDb);
        for (size_t i = 0; i < 3; ++i)
        {
            const bool used = three || i != 1;
            frame.bandGainDb[i] = used ? bands[i].gainDb : 0.0f;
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

} // namespace marrowick::lab
