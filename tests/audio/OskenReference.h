#pragma once

// The dynamics processor as it was before it was made fast (every transcendental function from the
// C library, frame by frame, the crossovers one section and one channel at a time, the spectrum
// analysed in every instance), kept to check that the fast one gives the same samples and
// telemetry.
#include "audio/effects/OskenParams.h"
#include "audio/effects/OskenSpectrum.h"
#include "audio/effects/OskenTelemetry.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

namespace reference
{
using marrowick::lab::OskenParams;
using marrowick::lab::OskenSpectrum;
using marrowick::lab::OskenTelemetry;
using marrowick::lab::OskenTelemetryRing;

// One second-order section of the crossovers (Q 1/sqrt 2), float, transposed direct form II, with
// the memories of both channels.
struct OskenSection
{
    enum Kind
    {
        lowPass,
        highPass,
        allPass
    };

    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float s1[2] {}, s2[2] {};

    void design (Kind kind, double frequencyHz, double sampleRate) noexcept;
    void clear() noexcept { s1[0] = s1[1] = s2[0] = s2[1] = 0.0f; }

    float process (float x, int channel) noexcept
    {
        const float y = b0 * x + s1[channel];
        s1[channel] = b1 * x - a1 * y + s2[channel];
        s2[channel] = b2 * x - a2 * y;
        return y;
    }
};

// The Linkwitz-Riley band splitter of the two- and three-band chains: fourth-order low and high
// passes (two identical sections each) at the low and at the high crossover, and one all-pass at
// the high crossover for the low band of three bands. The high crossover's low pass plus its high
// pass equals exactly that one all-pass, so with it the three bands sum to the input's magnitude.
class OskenCrossovers
{
public:
    OskenCrossovers() = default;

    // In two bands the split sits at the geometric mean of the two frequencies (each clamped to
    // its range: 60..400 and 800..8000 Hz); otherwise at the low one. Memories stay.
    void design (int32_t bandMode, float lowHz, float highHz, double sampleRate) noexcept;
    void clear() noexcept;

    // The frequency at which two bands split.
    static double twoBandSplitHz (float lowHz, float highHz) noexcept;

    void splitTwo (float x, int channel, float& low, float& high) noexcept
    {
        low = lowLp[1].process (lowLp[0].process (x, channel), channel);
        high = lowHp[1].process (lowHp[0].process (x, channel), channel);
    }

    void splitThree (float x, int channel, float& low, float& mid, float& high) noexcept
    {
        const float lowBand = lowLp[1].process (lowLp[0].process (x, channel), channel);
        const float rest = lowHp[1].process (lowHp[0].process (x, channel), channel);
        mid = highLp[1].process (highLp[0].process (rest, channel), channel);
        high = highHp[1].process (highHp[0].process (rest, channel), channel);
        low = highAp.process (lowBand, channel);
    }

private:
    OskenSection lowLp[2], lowHp[2], highLp[2], highHp[2], highAp;

    JUCE_DECLARE_NON_COPYABLE (OskenCrossovers)
};

// One detector's memory: the envelope in dB and the running mean square of the RMS and hybrid
// detectors. The full band has one, every band of the multiband chains its own.
struct OskenEnvelope
{
    float envelopeDb = -120.0f;
    float meanSquare = 0.0f;
};

// The one-pole coefficient of an attack or release time: exp (-1 / n) for a time of n samples,
// 0 (instant) when the time is one sample or less.
float oskenEnvelopeCoefficient (float timeMs, double sampleRate);

// The level of one frame of detection samples in dB (detector 0 peak, 1 RMS, 2 hybrid) followed by
// the attack/release envelope; returns the new envelope. The smoothing of the mean square is per
// sample, whatever the rate.
float oskenDetectLevelDb (OskenEnvelope& state, float left, float right, int32_t detector, float attackCoef,
                          float releaseCoef) noexcept;

// The first-order high-pass in front of a detector, one channel; only the detector hears it.
struct OskenDetectorHighPass
{
    float previousIn = 0.0f;
    float previousOut = 0.0f;

    float process (float x, float alpha) noexcept
    {
        previousOut = alpha * (previousOut + x - previousIn);
        previousIn = x;
        return previousOut;
    }
};

// The high-pass coefficient for a corner frequency, or 0 when the high-pass is off (20 Hz and
// below 20.5 Hz switch it off).
float oskenDetectorHighPassAlpha (float frequencyHz, double sampleRate);

// The downward gain in dB (<= 0) for an envelope: threshold, ratio and a soft knee; "Amount" scales
// it from none to full and "LIMIT" never compresses here.
float oskenGainComputerDb (float envelopeDb, float thresholdDb, float ratio, float kneeDb, int32_t mode, float amount) noexcept;

// The gain of a band of "UP/DOWN MB" in dB: its downward gain blended with an upward lift of quiet
// bands by the balance (-1 only down, +1 only up).
float oskenUpDownGainDb (float envelopeDb, float downDb, float thresholdDb, float ratio, float amount, float balance) noexcept;

// 10^(dB / 20), for settings.
inline float oskenGainOfDb (float db) noexcept { return std::pow (10.0f, db * 0.05f); }
// The same through exp, for the gains worked out at every frame.
inline float oskenFrameGainOfDb (float db) noexcept { return std::exp (db * 0.115129254649702f); }

// 20 log10 (x + 1e-9), or -180 when that sum is not above 1e-9 (silence).
float oskenLevelDb (float linear) noexcept;


class OskenCore
{
public:
    OskenCore();
    ~OskenCore();

    // Before playback: sizes the oversampler and scratch buffers for blocks of at most maxBlock
    // frames and clears the signal state; the smoothed values glide from their defaults.
    void prepare (double sampleRate, int maxBlock, int channels);
    // Audio thread: clears the signal state, lands every smoothed value on its target.
    void reset() noexcept;
    // Audio thread (or before sharing): stores and sanitises the settings.
    void setParams (const OskenParams& params) noexcept;
    // Audio thread: one block in place; a single channel acts as both.
    void process (float* const* channels, int numChannels, int numFrames) noexcept;
    // Message thread: the newest telemetry frame, when one has arrived since the last call.
    bool popTelemetry (OskenTelemetry& frame) noexcept { return telemetryRing.popNewest (frame); }

    const OskenParams& receivedSettings() const noexcept { return received; }
    const OskenParams& runningSettings() const noexcept { return settings; }
    double getSampleRate() const noexcept { return sampleRate; }
    const OskenSpectrum& spectrum() const noexcept { return analyser; }

private:
    using Smoothed = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    // The smoothed values of one frame.
    struct FrameValues
    {
        float drive, output, mix, threshold, ratio, knee, amount, ceiling, makeup, lowCrossover, highCrossover;
    };

    // Per band of the multiband chains.
    struct Band
    {
        OskenEnvelope envelope;
        float gainDb = 0.0f;
        float peak = 0.0f;
        OskenDetectorHighPass highPass[2];
    };

    // What every chain takes once per block.
    struct BlockValues
    {
        float highPassAlpha;
        float limitPushDb;
        int32_t hop;
        std::array<float, 3> trims;
    };

    void sanitise() noexcept;
    void clearDetectorsAndBands() noexcept;
    void jumpSmoothedValues() noexcept;
    FrameValues nextFrameValues() noexcept;
    BlockValues blockValues() const noexcept;

    // A full-band frame up to the clip stage: the input spectrum's sample (of the driven frame)
    // and what the clip stage gets.
    struct DrivenFrame
    {
        float inputSpectrumSample, preClipLeft, preClipRight;
    };

    DrivenFrame drivenFrame (float inLeft, float inRight, const FrameValues& v, const BlockValues& b) noexcept;
    float fullBandGain (float drivenLeft, float drivenRight, const FrameValues& v, const BlockValues& b) noexcept;
    float character (float y, const FrameValues& v, const BlockValues& b) const noexcept;
    float clipSample (float y) const noexcept;
    void finishFrame (float yLeft, float yRight, float inLeft, float inRight, float inputSpectrumSample, float outputGain,
                      float mix, float ceiling, int32_t hop, float& outLeft, float& outRight) noexcept;

    void processFullBand (float* left, float* right, bool stereo, int numFrames) noexcept;
    void processFullBandOversampled (float* left, float* right, bool stereo, int numFrames) noexcept;
    template <bool threeBands>
    void processBands (float* left, float* right, bool stereo, int numFrames) noexcept;
    void bandStage (float& l, float& r, int band, const FrameValues& v, const BlockValues& b) noexcept;
    void updateCrossovers (const FrameValues& v) noexcept;

    void beginBlock() noexcept;
    void endBlock() noexcept;

    OskenParams received;
    OskenParams settings;

    double sampleRate = 44100.0;
    bool prepared = false;
    int maxBlock = 256;
    int channelCount = 2;

    Smoothed driveGain, outputGain, mixValue, threshold, ratio, knee, amount, ceilingGain, makeupGain;
    Smoothed lowCrossover, highCrossover;

    float attackCoef = 0.0f, releaseCoef = 0.0f;
    float attackComputedFor = -1.0f, releaseComputedFor = -1.0f;

    OskenEnvelope envelope;
    OskenDetectorHighPass detectorHighPass[2];

    OskenCrossovers crossovers;
    float designedLow = -1.0f, designedHigh = -1.0f;
    int32_t designedBandMode = -1;
    std::array<Band, 3> bands {};

    // Block statistics.
    float inputPeak = 0.0f, outputPeak = 0.0f, lowestGainDb = 0.0f, ceilingReductionDb = 0.0f;
    bool ceilingHit = false;
    std::array<float, 3> bandPeakMax {};
    int32_t blockCounter = 0;
    int32_t previousQuality = -1;

    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    bool oversampledPath = false;
    juce::AudioBuffer<float> preClip;   // 2 channels: the samples that the clip stage gets
    juce::AudioBuffer<float> deferred;  // 6 channels: both inputs, output gain, mix, ceiling, input spectrum sample

    OskenSpectrum analyser;
    OskenTelemetry frame;
    OskenTelemetryRing telemetryRing;

    JUCE_DECLARE_NON_COPYABLE (OskenCore)
};

} // namespace reference
