#pragma once

#include "audio/effects/OskenCrossover.h"
#include "audio/effects/OskenDetector.h"
#include "audio/effects/OskenFastMath.h"
#include "audio/effects/OskenParams.h"
#include "audio/effects/OskenSpectrum.h"
#include "audio/effects/OskenTelemetry.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace marrowick::lab
{

// The dynamics processor proper: drive, detector, gain computer (full band or two or three bands),
// character, clip (optionally at twice the rate), output gain, mix and a linked brickwall ceiling,
// with its own telemetry, and spectra while a view watches them. Every settings change glides over
// 15 ms.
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
    // The ring the telemetry crosses by, with the count of the views that show the spectra.
    OskenTelemetryRing& telemetry() noexcept { return telemetryRing; }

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
        bool analysing;  // a view shows the spectra
    };

    // What a frame works out from its smoothed values: the gain curve, the limiter's push and the
    // glue's weight; once per block when nothing glides.
    struct FrameShape
    {
        OskenGainCurve curve;
        float limitPush;  // linear
        float glue;       // the share of the saturated signal, 0.15 x amount
    };

    void sanitise() noexcept;
    void clearDetectorsAndBands() noexcept;
    void jumpSmoothedValues() noexcept;
    FrameValues nextFrameValues() noexcept;
    bool gliding() const noexcept;
    BlockValues blockValues() const noexcept;
    FrameShape shapeOf (const FrameValues& v, const BlockValues& b) const noexcept;

    // The chains work a block in passes over its frames: what carries from one frame to the next
    // (filters, envelopes, the spectrum's rings) in passes of its own, and the arithmetic of the
    // levels in dB, the gains and the clip in passes where no frame waits for the one before, so
    // that the processor overlaps the frames. The work buffer's channels hold the frames between
    // the passes.
    enum WorkChannel
    {
        bandSignals = 0,     // 0 .. 5: left and right of the low, mid and high band (full band: the driven frame)
        detection = 6,       // 6 .. 8: per band, the detector's level, then the level in dB, the envelope, the gain
        inputSpectrumSample = 9,
        outputSpectrumSample = 10,
        workChannels = 11
    };

    // The smoothed values and their shapes for the next n frames: each frame's while a setting
    // glides (the crossovers designed as they move), else once in the first slot.
    template <bool glide>
    void valuesOfFrames (int n, const BlockValues& b) noexcept;
    template <bool glide>
    const FrameValues& valuesAt (int i) const noexcept { return frameValues[glide ? (size_t) i : 0]; }
    template <bool glide>
    const FrameShape& shapeAt (int i) const noexcept { return frameShapes[glide ? (size_t) i : 0]; }

    // Step 2's detection for one pair of signals (the driven frames, or a band's): through the
    // detector's high-pass when it is on (alpha above 0) into the detector's level, the memories
    // held in locals over the block. Returns the block's largest magnitude of the signals.
    float detectionLevels (const float* left, const float* right, float* levels, int numFrames, OskenDetectorHighPass* highPass,
                           OskenEnvelope& state, float alpha) const noexcept;
    template <int32_t detector>
    static float detectionLevelsOf (const float* left, const float* right, float* levels, int numFrames,
                                    OskenDetectorHighPass* highPass, OskenEnvelope& state, float alpha) noexcept;

    // Detection levels of the full band or of each band (work channels from `detection` on) in
    // place: to dB, through the envelopes (of all bands in one loop, so that their recursions
    // overlap), to the gain in dB (the block's lowest gain lowered, all of it or only below 0 dB),
    // to the linear gain. Each band's last gain in dB goes to lastGainsDb.
    template <bool glide, bool upDown, int bandCount>
    void gainsOfLevels (OskenEnvelope* const* states, float* lastGainsDb, int n, bool onlyReductions) noexcept;

    // Step 3 of the full band in place: the gains, then the mode's character and the makeup.
    template <bool glide>
    void characterOfFullBand (float* left, float* right, const float* gains, int numFrames) const noexcept;
    template <bool glide, int32_t mode>
    void characterOfFullBandIn (float* left, float* right, const float* gains, int numFrames) const noexcept;
    // The clip stage on n samples in place.
    void clipInPlace (float* x, size_t n) const noexcept;

    // Steps 5 to 8: output gain, mix with the unprocessed input, the linked ceiling (last, so it
    // also holds a dry signal under the ceiling), output peak. The ceiling's reduction is kept as a
    // factor; its dB follow once at the end of the block. Returns the output spectrum's sample.
    float finishFrame (float yl, float yr, float xl, float xr, float gain, float mix, float c, float& outLeft,
                       float& outRight) noexcept
    {
        yl *= gain;
        yr *= gain;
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
        return (yl + yr) * 0.5f;
    }

    // finishFrame over the processed frames y of a block into the channels, which hold its input;
    // while nothing glides four frames at a time where the processor has SSE2, with the same
    // operations in each lane. Then the block's frames into the spectrum's rings.
    template <bool glide>
    void finishFrames (const float* yl, const float* yr, float* left, float* right, bool stereo, int numFrames,
                       const BlockValues& b) noexcept;

    // Each chain on at most maxBlock frames, in two forms: with the smoothed values worked out at
    // every frame while any of them glides, and once for the block when none does.
    template <bool glide>
    void processFullBand (float* left, float* right, bool stereo, int numFrames, bool oversampled) noexcept;
    template <bool glide>
    void gainsOfFullBand (const float* left, const float* right, int numFrames, const BlockValues& b) noexcept;
    template <bool threeBands, bool glide>
    void processBands (float* left, float* right, bool stereo, int numFrames) noexcept;
    template <bool threeBands, bool glide>
    void splitIntoBands (const float* left, const float* right, int numFrames, const BlockValues& b) noexcept;
    template <bool threeBands, bool glide, int32_t detector, bool highPass>
    void splitAndDetect (const float* left, const float* right, int numFrames, const BlockValues& b) noexcept;
    template <bool threeBands, bool glide, bool glue>
    void sumBands (int numFrames, const BlockValues& b) noexcept;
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
    float lowestCeilingFactor = 1.0f;  // in dB only at the end of the block
    bool ceilingHit = false;
    std::array<float, 3> bandPeakMax {};
    int32_t blockCounter = 0;
    int32_t previousQuality = -1;

    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    bool oversampledPath = false;
    juce::AudioBuffer<float> work;  // workChannels of maxBlock frames
    std::vector<FrameValues> frameValues;  // maxBlock
    std::vector<FrameShape> frameShapes;   // maxBlock

    OskenSpectrum analyser;
    OskenTelemetry frame;
    OskenTelemetryRing telemetryRing;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OskenCore)
};

} // namespace marrowick::lab
