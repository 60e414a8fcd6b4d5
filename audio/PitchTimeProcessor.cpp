/*
 * Renders a block of audio in memory to an exact number of frames at a new pitch, length and rate,
 * and names such a render by hashing a text of its settings. processPitchTime first refuses bad
 * input and settings, then takes one of three routes: a copy, a rate conversion, or a stretch. The
 * stretch route pads, studies, seeks, processes in chunks, flushes and crops, with the pitch shift
 * before or after it and the rate conversion last. The recipe functions run no audio, but they
 * read the same request, so a new setting that changes the samples must enter the recipe text too.
 */
#include "audio/PitchTimeProcessor.h"

#include "audio/PitchTimeResampler.h"
#include "audio/Resampler.h"
#include "audio/Stretcher.h"
#include "core/Sha256.h"

#include "PitchTimeProvider.h"

#include <chrono>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

namespace marrowick::lab
{
namespace
{
// Part of every recipe text, so a new value changes all cache keys and earlier renders stop
// matching.
constexpr const char* processorVersion = "0.1.0-p0";
// Hashed with the recipe as well: it has to describe what targetFramesFor does, and even a change
// of wording alone gives every render a new key.
constexpr const char* lengthRule =
    "targetFrames=llround(N*timeRatio*Fo/Fs) (round half away from zero) unless targetFrames given";

// The shortest text that reads back as the same double (1 as "1", 0.1 as "0.1"); minus zero is zero.
juce::String numberText (double value)
{
    // Minus zero compares equal to 0.0, so the assignment drops its sign. Without it to_chars
    // would write "-0" and equal settings would get two keys.
    if (value == 0.0)
        value = 0.0;
    // The shortest form of a double needs at most 24 characters, so the conversion cannot run out
    // of room. to_chars writes no terminator, hence the explicit length below.
    char buffer[64];
    const auto end = std::to_chars (buffer, buffer + sizeof (buffer), value).ptr;
    return juce::String (buffer, (size_t) (end - buffer));
}

const char* qualityName (int32_t quality)
{
    // Any value other than 1 and 2 counts as the default, just as in the preset choice of
    // processPitchTime, so key and sound agree.
    return quality == 1 ? "cheaper" : quality == 2 ? "bass" : "default";
}

// A length in double precision rounded halves away from zero, saturated to the 64-bit range (a NaN
// counts as 0), so that absurd settings reach the range checks instead of undefined conversions.
int64_t roundedLength (double frames)
{
    // Written as a negation so that NaN, for which every comparison is false, also enters here.
    // The bound 9.2e18 lies just below 2^63, which keeps llround within range.
    if (! (frames > -9.2e18))
        return frames != frames ? 0 : std::numeric_limits<int64_t>::min();
    if (frames >= 9.2e18)
        return std::numeric_limits<int64_t>::max();
    return std::llround (frames);
}

// Takes the result by value and keeps what was measured so far, such as inputFrames, but drops the
// audio: a cancel on the second channel must not hand out the first.
PitchTimeResult refuse (PitchTimeResult result, int32_t code, const juce::String& message)
{
    result.code = code;
    result.message = message;
    result.channels.clear();
    return result;
}

bool cancelled (const std::atomic<bool>* cancelFlag)
{
    // Relaxed order is enough because the flag guards no other data. A null flag means the work
    // cannot be cancelled.
    return cancelFlag != nullptr && cancelFlag->load (std::memory_order_relaxed);
}

// One channel converted into `frames` frames so that, played at its own rate, it sounds pitchScale
// times as high. The converter takes whole rates; with the lower at 2^18 the shift is within 0.02
// cent of the one asked for.
std::vector<float> shiftedCopy (const std::vector<float>& channel, int64_t channelFrames, double pitchScale, int64_t frames)
{
    constexpr int listeningRate = 1 << 18;
    // An octave up gives pitchScale 2 and a playing rate of 524288 against 262144, so two input
    // frames are used up for each output frame.
    const int playingRate = (int) std::lround (listeningRate * pitchScale);
    std::vector<float> shifted ((size_t) frames);
    resample (channel.data(), channelFrames, playingRate, shifted.data(), frames, listeningRate);
    return shifted;
}

double millisecondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}
} // namespace

juce::String pitchTimeErrorName (int32_t code)
{
    // Indexed by the code itself, so the order has to follow the values of PitchTimeError. A new
    // code goes into both at the same position.
    static const char* const names[] = { "OK",
                                         "CANCELLED",
                                         "SOURCE_MISSING",
                                         "SOURCE_UNREADABLE",
                                         "SOURCE_FORMAT_UNSUPPORTED",
                                         "SOURCE_EMPTY",
                                         "SOURCE_NONFINITE",
                                         "SOURCE_SHA_MISMATCH",
                                         "REGION_INVALID",
                                         "SETTING_OUT_OF_RANGE",
                                         "CHANNELS_UNSUPPORTED",
                                         "SOURCE_TOO_LONG",
                                         "OUTPUT_IS_SOURCE",
                                         "OUTPUT_EXISTS",
                                         "OUTPUT_WRITE_FAILED",
                                         "PROCESSOR_FAILED",
                                         "PROCESSOR_NONFINITE" };
    if (code < 0 || code >= (int32_t) std::size (names))
        return "UNKNOWN";
    return names[code];
}

int64_t targetFramesFor (int64_t inputFrames, int32_t inputRate, const PitchTimeRequest& request)
{
    // An explicit length wins, and timeRatio then has no influence on the result.
    if (request.targetFrames > 0)
        return request.targetFrames;
    const double outputRate = request.outputRate > 0 ? request.outputRate : inputRate;
    // For example, 44100 frames at 44100 Hz with ratio 1.5 and output rate 48000 give 72000
    // frames.
    return roundedLength ((double) inputFrames * request.timeRatio * outputRate / inputRate);
}

juce::String pitchTimeRecipeText (const juce::String& sourceId, int64_t startFrame, int64_t endFrame,
                                  int32_t sourceRate, int32_t sourceChannels, const PitchTimeRequest& request)
{
    // The order, the spelling and the separator of the fields are all hashed, so rearranging them
    // invalidates existing keys.
    juce::StringArray fields;
    fields.add ("drovelin.pt.offline.v1");
    fields.add (processorVersion);
    fields.add (pitchTimeProvider);
    fields.add ("src=" + sourceId);
    fields.add ("region=" + juce::String (startFrame) + ":" + juce::String (endFrame));
    fields.add ("fs=" + juce::String (sourceRate));
    fields.add ("ch=" + juce::String (sourceChannels));
    fields.add ("st=" + numberText (request.semitones));
    fields.add ("cents=" + numberText (request.cents));
    fields.add ("T=" + numberText (request.timeRatio));
    // Written as requested, not resolved: 0 and the source rate spelled out give different keys.
    fields.add ("fo=" + juce::String (request.outputRate));
    // Zero and all negative targets mean "from the ratio", so they are written alike as -1 and
    // share a key.
    fields.add ("frames=" + juce::String (request.targetFrames > 0 ? request.targetFrames : (int64_t) -1));
    fields.add (juce::String ("q=") + qualityName (request.quality));
    fields.add ("tl=" + numberText (request.tonalityLimit));
    fields.add ("seed=" + juce::String ((juce::int64) request.seed));
    fields.add (juce::String ("round=") + lengthRule);
    return fields.joinIntoString ("|");
}

juce::String pitchTimeRecipeId (const juce::String& sourceId, int64_t startFrame, int64_t endFrame, int32_t sourceRate,
                                int32_t sourceChannels, const PitchTimeRequest& request)
{
    const auto text = pitchTimeRecipeText (sourceId, startFrame, endFrame, sourceRate, sourceChannels, request);
    const auto bytes = text.toStdString();
    return juce::String (sha256Hex (bytes.data(), bytes.size()));
}

bool isExploratoryPitchTime (double effectiveTimeRatio, double semitones, double cents)
{
    // The small margins keep a ratio that misses 0.75 or 1.5 only by rounding in the ordinary
    // zone. Semitones and cents are added first: 12 semitones and 1 cent make 12.01, which is
    // exploratory.
    return effectiveTimeRatio < 0.749999999 || effectiveTimeRatio > 1.500000001
           || std::abs (semitones + cents / 100.0) > 12.000000001;
}

PitchTimeResult processPitchTime (const PitchTimeInput& input, const PitchTimeRequest& request,
                                  const PitchTimeLimits& limits, const std::atomic<bool>* cancelFlag,
                                  const std::function<void (double)>& progress)
{
    const auto start = std::chrono::steady_clock::now();
    PitchTimeResult result;
    const auto n = (int64_t) input.channels.size();
    const auto m = n > 0 ? (int64_t) input.channels.front().size() : (int64_t) 0;
    const int64_t fs = input.sampleRate;
    result.inputFrames = m;

    if (n < 1 || n > limits.maxChannels)
        return refuse (result, pitchTimeChannelsUnsupported, "channels=" + juce::String (n));
    if (m < 1)
        return refuse (result, pitchTimeSourceEmpty, "0 frames");
    if (m > limits.maxFrames)
        return refuse (result, pitchTimeSourceTooLong, "frames=" + juce::String (m));
    // The later steps read m frames through a bare pointer to each channel, so a shorter one would
    // be read past its end.
    for (const auto& channel : input.channels)
        if ((int64_t) channel.size() != m)
            return refuse (result, pitchTimeChannelsUnsupported, "channels of unequal length");
    if (fs < limits.minSampleRate || fs > limits.maxSampleRate)
        return refuse (result, pitchTimeSettingOutOfRange, "source rate");
    const int64_t fo = request.outputRate > 0 ? request.outputRate : fs;
    // A negative request has already fallen back to the input rate in fo, so it needs a test of
    // its own.
    if (request.outputRate < 0 || fo < limits.minSampleRate || fo > limits.maxSampleRate)
        return refuse (result, pitchTimeSettingOutOfRange, "output rate");
    // Has to come before the range checks, since a NaN would pass them: a comparison such as NaN >
    // 100 is false.
    if (! std::isfinite (request.semitones) || ! std::isfinite (request.cents) || ! std::isfinite (request.timeRatio))
        return refuse (result, pitchTimeSettingOutOfRange, "non-finite setting");
    if (std::abs (request.cents) > 100.0)
        return refuse (result, pitchTimeSettingOutOfRange, "|cents| > 100");
    const double pitch = request.semitones + request.cents / 100.0;
    if (std::abs (pitch) > limits.maxSemitones + 1e-9)
        return refuse (result, pitchTimeSettingOutOfRange, "pitch out of range");
    if (! std::isfinite (request.tonalityLimit) || request.tonalityLimit < 0.0)
        return refuse (result, pitchTimeSettingOutOfRange, "tonality limit");
    const int64_t frames = targetFramesFor (m, (int32_t) fs, request);
    if (frames < 1)
        return refuse (result, pitchTimeSettingOutOfRange, "target frames <= 0");
    // The ratio of durations rather than frame counts: 48000 frames at 48000 Hz made from 44100 at
    // 44100 Hz give 1.0.
    const double effective = (double) frames * (double) fs / ((double) fo * (double) m);
    if (request.targetFrames > 0)
    {
        // With a given length the ratio comes out of a division, so a tiny excess over the limits
        // is tolerated.
        if (effective < limits.minTimeRatio - 1e-9 || effective > limits.maxTimeRatio + 1e-9)
            return refuse (result, pitchTimeSettingOutOfRange, "effective timeRatio out of range");
    }
    else if (request.timeRatio < limits.minTimeRatio || request.timeRatio > limits.maxTimeRatio)
    {
        // Here the requested ratio is judged, not the effective one, which rounding can push over
        // the limit on short input: 3 frames from 44100 to 48000 Hz at ratio 2 become 7,
        // effectively about 2.14.
        return refuse (result, pitchTimeSettingOutOfRange, "timeRatio out of range");
    }
    // Reads every sample, so it comes after the cheap checks.
    for (const auto& channel : input.channels)
        for (const float sample : channel)
            if (! std::isfinite (sample))
                return refuse (result, pitchTimeSourceNonFinite, "NaN/Inf in source");

    result.effectiveTimeRatio = effective;
    result.targetFrames = frames;
    result.extreme = isExploratoryPitchTime (effective, request.semitones, request.cents);

    // No stretching is needed when the pitch stays and the length is the rate conversion of the
    // input exactly (compared in integers wide enough for any length and rate).
    if (pitch == 0.0 && (__int128) frames * fs == (__int128) fo * m)
    {
        // From 44100 to 48000 Hz, 147 frames to 160 qualify, as 160 * 44100 equals 48000 * 147.
        // 148 frames to 161 do not, and go through the stretcher.
        result.stretchFrames = m;
        if (fs == fo)
        {
            result.mode = "passthrough";
            result.channels = input.channels;
        }
        else
        {
            result.mode = "src_only";
            // Building the table is the costly part, so one kernel serves all channels.
            const PitchTimeKernel kernel;
            for (const auto& channel : input.channels)
            {
                if (cancelled (cancelFlag))
                    return refuse (result, pitchTimeCancelled, "cancelled");
                result.channels.push_back (resampleSinc (kernel, channel.data(), m, (int) fs, (int) fo, frames));
            }
        }
        result.elapsedMs = millisecondsSince (start);
        return result;
    }

    result.mode = fs == fo ? "stretch" : "stretch+src";
    // The length to produce at the input rate (at least one frame, so the speed below is defined).
    const int64_t stretchFrames = fs == fo ? frames : std::max<int64_t> (1, roundedLength ((double) frames * fs / fo));
    // For example, 48000 frames wanted at 48000 Hz from a 44100 Hz source are 44100 frames here.
    result.stretchFrames = stretchFrames;

    Stretcher stretcher (request.seed);
    if (request.quality == 1)
        stretcher.presetCheaper ((int) n, (int) fs);
    else if (request.quality == 2)
        // The bass block asks for long windows; R3 has none longer than its standard set, so this
        // sounds as the default does (only a short input's padding follows the longer block).
        stretcher.configure ((int) n, (int) fs, (int) ((double) fs * 0.36), (int) ((double) fs * 0.09), false);
    else
        stretcher.presetDefault ((int) n, (int) fs);
    // The whole input is here, so the library may study it first (it only stretches, below).
    stretcher.preferOffline();
    // The shift is a conversion of the rate, before or after the stretch as the preset's method
    // has it, done here over the whole signal at once; the library only stretches. (Its own
    // conversion works block by block, and in real time with a resampler built for changing
    // ratios, which costs more than the stretch.)
    const double pitchScale = std::pow (2.0, pitch / 12.0);
    // Asked only after a preset is configured, because the answer depends on the preset's method.
    const bool shiftFirst = stretcher.shiftsBeforeStretching (pitchScale);
    const bool shiftAfter = pitch != 0.0 && ! shiftFirst;
    // The shift is made by shiftedCopy, so a transposition in the stretcher would apply it twice.
    stretcher.setTransposeSemitones (0.0, 0.0);
    std::vector<std::vector<float>> shifted;
    if (shiftFirst)
        for (const auto& channel : input.channels)
        {
            if (cancelled (cancelFlag))
                return refuse (result, pitchTimeCancelled, "cancelled");
            // An octave up turns 48000 frames into 24000. The stretch ratio below is taken from
            // this shorter length and so makes up for it.
            const auto shiftedFrames = std::max<int64_t> (1, roundedLength ((double) m / pitchScale));
            shifted.push_back (shiftedCopy (channel, m, pitchScale, shiftedFrames));
        }
    // What the library produces: the length asked for, or pitchScale times it before a shift after.
    const int64_t stretchTarget = shiftAfter ? std::max<int64_t> (1, roundedLength ((double) stretchFrames * pitchScale)) : stretchFrames;
    // A reference, not a copy. The pointers collected in `in` lead into these vectors, so they
    // must stay unchanged until the flush.
    const auto& source = shiftFirst ? shifted : input.channels;
    const auto sourceFrames = (int64_t) source.front().size();
    // Provisional, from the unpadded lengths; it is set again once the padding is known.
    stretcher.setTimeRatio ((double) stretchTarget / (double) sourceFrames);

    // A short input is padded with silence up to what the stretcher needs to settle.
    const double speed = (double) sourceFrames / (double) stretchTarget;
    // The output latency is turned into input frames by the speed. With a block of 4000, output
    // latency 2000, input latency 3000 and speed 0.5, this is 4000 + 2 * (1000 + 3000) = 12000.
    const int64_t minimumInput = stretcher.blockSamples()
                                 + 2 * (int64_t) ((float) stretcher.outputLatency() * (float) speed + (float) stretcher.inputLatency());
    const int64_t padded = std::max (sourceFrames, minimumInput);
    // Padding lengthens the output at the same speed: 6000 frames meant to become 12000, padded to
    // 12000, produce 24000, of which the first 12000 are kept after the flush.
    const int64_t produce = padded > sourceFrames ? roundedLength ((double) padded / speed) : stretchTarget;
    result.paddedInputFrames = padded;
    stretcher.setTimeRatio ((double) produce / (double) padded);
    result.inputLatency = stretcher.inputLatency();
    result.outputLatency = stretcher.outputLatency();
    result.blockSamples = stretcher.blockSamples();
    result.intervalSamples = stretcher.intervalSamples();

    std::vector<std::vector<float>> paddedInput;
    std::vector<const float*> in;
    for (const auto& channel : source)
    {
        if (padded > sourceFrames)
        {
            paddedInput.emplace_back (channel);
            paddedInput.back().resize ((size_t) padded, 0.0f);
            // Stays valid when paddedInput grows, since moving a vector keeps its sample buffer.
            in.push_back (paddedInput.back().data());
        }
        else
        {
            in.push_back (channel.data());
        }
    }
    std::vector<std::vector<float>> out ((size_t) n, std::vector<float> ((size_t) produce, 0.0f));
    std::vector<float*> outPointers;
    for (auto& channel : out)
        outPointers.push_back (channel.data());
    // The stretcher is handed bare pointers into `out`, so those buffers must not be resized
    // before the flush.
    stretcher.setOutput (outPointers, produce);

    stretcher.study (in.data(), padded);
    const float playbackRate = (float) padded / (float) produce;
    const int64_t seekLength = stretcher.outputSeekLength (playbackRate);
    // The seek takes its frames from the front of the input, so that many must exist.
    if (padded < seekLength)
        return refuse (result, pitchTimeProcessorFailed, "input shorter than provider seek length");
    stretcher.outputSeek (in.data(), (int) seekLength);
    // The seek already accounts for some output: with 12000 frames in, 24000 out and a seek of
    // 4000, that is 8000, leaving 16000 to come from 8000 input frames.
    const int64_t remainingOutput = produce - (int64_t) ((float) seekLength / playbackRate);
    const int64_t remainingInput = padded - seekLength;
    if (remainingOutput < 0 || remainingInput < 0)
        return refuse (result, pitchTimeProcessorFailed, "invalid priming geometry");

    // About one chunk per second of output, so that a cancel is noticed promptly.
    const int64_t chunks = std::max<int64_t> (1, remainingOutput / std::max<int64_t> (1, fs));
    std::vector<const float*> chunkInput ((size_t) n);
    for (int64_t i = 0; i < chunks; ++i)
    {
        if (cancelled (cancelFlag))
            return refuse (result, pitchTimeCancelled, "cancelled");
        // Both ends are computed from the index, so chunks join without gaps and the last ends
        // exactly at the padded length. Ten frames in three chunks split at 3 and 6.
        const int64_t from = seekLength + i * remainingInput / chunks;
        const int64_t to = seekLength + (i + 1) * remainingInput / chunks;
        for (size_t c = 0; c < (size_t) n; ++c)
            chunkInput[c] = in[c] + from;
        stretcher.process (chunkInput.data(), (int) (to - from));
        // Dividing by chunks + 1 leaves the last step for the flush and conversions: three chunks
        // report 0.25, 0.5 and 0.75.
        if (progress)
            progress ((double) (i + 1) / (double) (chunks + 1));
    }
    const bool flushed = stretcher.flush (produce);
    // Tested before the flush result, so a cancelled job reports the cancel and not a processor
    // failure.
    if (cancelled (cancelFlag))
        return refuse (result, pitchTimeCancelled, "cancelled");
    if (! flushed)
        return refuse (result, pitchTimeProcessorFailed, "frame count mismatch");

    std::unique_ptr<PitchTimeKernel> kernel;
    if (fs != fo)
        kernel = std::make_unique<PitchTimeKernel>();
    for (auto& channel : out)
    {
        // Cuts off what the padding produced. The shift below reads exactly stretchTarget frames.
        channel.resize ((size_t) stretchTarget);
        if (shiftAfter)
        {
            if (cancelled (cancelFlag))
                return refuse (result, pitchTimeCancelled, "cancelled");
            channel = shiftedCopy (channel, stretchTarget, pitchScale, stretchFrames);
        }
        // The channel has stretchFrames frames here either way, because stretchTarget equals it
        // when no shift follows.
        if (kernel != nullptr)
            channel = resampleSinc (*kernel, channel.data(), stretchFrames, (int) fs, (int) fo, frames);
    }
    for (const auto& channel : out)
    {
        if ((int64_t) channel.size() != frames)
            return refuse (result, pitchTimeProcessorFailed, "frame count mismatch");
        for (const float sample : channel)
            if (! std::isfinite (sample))
                return refuse (result, pitchTimeProcessorNonFinite, "NaN/Inf in output");
    }
    // Handed over only after every channel has passed the length and finiteness checks.
    result.channels = std::move (out);
    if (progress)
        progress (1.0);
    result.elapsedMs = millisecondsSince (start);
    return result;
}
} // namespace marrowick::lab
