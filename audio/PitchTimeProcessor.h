#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace marrowick::lab
{
// Changes the pitch and the length of a block of audio in memory, independently of each other, and
// converts it to an output rate, giving exactly the requested number of frames: a copy, a pure rate
// conversion, or time-stretching (then conversion), whichever is the cheapest exact way. No file access.

struct PitchTimeInput
{
    int32_t sampleRate = 0;
    std::vector<std::vector<float>> channels;  // equal lengths; the first channel's is the frame count
};

struct PitchTimeRequest
{
    double semitones = 0.0;
    double cents = 0.0;
    double timeRatio = 1.0;     // output duration / input duration at equal rates
    int32_t outputRate = 0;     // 0: the input rate
    int64_t targetFrames = 0;   // exact output length; 0 or negative: from the ratio
    int32_t quality = 0;        // 0 default, 1 cheaper, 2 bass
    double tonalityLimit = 0.0; // Hz, 0 off
    uint32_t seed = 0;
};

struct PitchTimeLimits
{
    int32_t maxChannels = 2;
    double minTimeRatio = 0.5;
    double maxTimeRatio = 2.0;
    double maxSemitones = 24.0;
    int32_t minSampleRate = 8000;
    int32_t maxSampleRate = 192000;
    int64_t maxFrames = 57600000;
};

enum PitchTimeError : int32_t
{
    pitchTimeOk = 0,
    pitchTimeCancelled = 1,
    pitchTimeSourceMissing = 2,
    pitchTimeSourceUnreadable = 3,
    pitchTimeSourceFormatUnsupported = 4,
    pitchTimeSourceEmpty = 5,
    pitchTimeSourceNonFinite = 6,
    pitchTimeSourceShaMismatch = 7,
    pitchTimeRegionInvalid = 8,
    pitchTimeSettingOutOfRange = 9,
    pitchTimeChannelsUnsupported = 10,
    pitchTimeSourceTooLong = 11,
    pitchTimeOutputIsSource = 12,
    pitchTimeOutputExists = 13,
    pitchTimeOutputWriteFailed = 14,
    pitchTimeProcessorFailed = 15,
    pitchTimeProcessorNonFinite = 16
};

struct PitchTimeResult
{
    int32_t code = pitchTimeOk;
    juce::String message;
    std::vector<std::vector<float>> channels;  // targetFrames frames each; empty on failure
    juce::String mode;                         // "passthrough", "src_only", "stretch" or "stretch+src"
    int32_t inputLatency = 0;                  // the stretcher's values (stretch modes only)
    int32_t outputLatency = 0;
    int32_t blockSamples = 0;
    int32_t intervalSamples = 0;
    int64_t inputFrames = 0;
    int64_t stretchFrames = 0;     // produced at the input rate before rate conversion
    int64_t targetFrames = 0;
    int64_t paddedInputFrames = 0; // input with the zeros appended for the stretcher (stretch modes)
    double effectiveTimeRatio = 1.0;
    bool extreme = false;
    double elapsedMs = 0.0;

    bool ok() const { return code == pitchTimeOk; }
};

// The names of the error codes ("OK", "CANCELLED", ...); "UNKNOWN" for any other value.
juce::String pitchTimeErrorName (int32_t code);

// The output length: targetFrames when > 0, else llround (N x timeRatio x Fo / Fs) with Fo the output
// rate (the input rate when 0), halves away from zero. A ratio whose length does not fit 64 bits
// gives the largest length, so that the range checks refuse it.
int64_t targetFramesFor (int64_t inputFrames, int32_t inputRate, const PitchTimeRequest& request);

// The cache key of a render: the SHA-256 hex of the recipe text that names everything that decides
// the output (processor and library versions, source, region, rates, request, length rule).
juce::String pitchTimeRecipeId (const juce::String& sourceId, int64_t startFrame, int64_t endFrame, int32_t sourceRate,
                                int32_t sourceChannels, const PitchTimeRequest& request);
// The recipe text itself, of which pitchTimeRecipeId is the hash.
juce::String pitchTimeRecipeText (const juce::String& sourceId, int64_t startFrame, int64_t endFrame,
                                  int32_t sourceRate, int32_t sourceChannels, const PitchTimeRequest& request);

// The exploratory zone of a result: an effective ratio outside 0.75-1.5 or a shift beyond 12 semitones.
bool isExploratoryPitchTime (double effectiveTimeRatio, double semitones, double cents);

// Never throws; a refusal carries the code and a short reason. The cancel flag is read before each
// chunk and after the flush of a stretch, and before each channel of a pure conversion; progress
// (0 to 1) is reported on the calling thread in the stretch modes.
PitchTimeResult processPitchTime (const PitchTimeInput& input, const PitchTimeRequest& request,
                                  const PitchTimeLimits& limits, const std::atomic<bool>* cancelFlag,
                                  const std::function<void (double)>& progress);
} // namespace marrowick::lab
