#include "audio/Stretcher.h"

#include "PitchTimeProvider.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace marrowick::lab
{
// The headers compiled against are the library the build names as the provider.
static_assert (std::string_view (RUBBERBAND_VERSION) == std::string_view (pitchTimeLibraryVersion),
               "the pitch/time provider must name the Rubber Band version the build links");

namespace
{
using RB = RubberBand::RubberBandStretcher;
} // namespace

Stretcher::Stretcher (std::uint32_t seed) : randomSeed (seed) {}

Stretcher::~Stretcher() = default;

void Stretcher::presetDefault (int channels, int sampleRate)
{
    configure (channels, sampleRate, (int) ((float) sampleRate * 0.12f), (int) ((float) sampleRate * 0.03f), false);
}

void Stretcher::presetCheaper (int channels, int sampleRate)
{
    configure (channels, sampleRate, (int) ((float) sampleRate * 0.1f), (int) ((float) sampleRate * 0.04f), true);
    // With the short window the library's faster pitch method is also the cleaner one.
    highQualityPitch = false;
}

void Stretcher::configure (int channels, int sampleRate, int blockSamples, int intervalSamples, bool)
{
    jassert (stretcher == nullptr);
    channelCount = std::max (1, channels);
    rate = std::max (1, sampleRate);
    block = std::max (1, blockSamples);
    interval = std::max (1, intervalSamples);
    shortWindow = (double) block <= 0.1 * rate;
    highQualityPitch = true;
}

void Stretcher::setTransposeSemitones (double semitones, double)
{
    pitchScale = std::pow (2.0, semitones / 12.0);
    // The interface was chosen for the shift set before; a shift across 1 would need the other one.
    jassert (! offline || ! shiftsBeforeStretching (pitchScale));
    if (stretcher != nullptr)
        stretcher->setPitchScale (pitchScale);
}

void Stretcher::setTimeRatio (double outputPerInput)
{
    timeRatio = outputPerInput;
    if (stretcher != nullptr)
        stretcher->setTimeRatio (timeRatio);
}

RB& Stretcher::library()
{
    if (stretcher == nullptr)
    {
        // One thread, so equal inputs give equal outputs on any machine load; the stereo image is
        // kept (the channels are analysed together, so a mono sound in two channels stays mono).
        // Offline, the library always resamples after stretching, as the high-quality method does
        // for a shift up and the faster one for a shift down.
        offline = offlinePreferred && ! shiftsBeforeStretching (pitchScale);
        const RB::Options options = (offline ? RB::OptionProcessOffline : RB::OptionProcessRealTime)
                                    | RB::OptionEngineFiner | RB::OptionThreadingNever
                                    | (highQualityPitch ? RB::OptionPitchHighQuality : RB::OptionPitchHighSpeed)
                                    | RB::OptionChannelsTogether
                                    | (shortWindow ? RB::OptionWindowShort : RB::OptionWindowStandard);
        stretcher = std::make_unique<RB> ((size_t) rate, (size_t) channelCount, options, timeRatio, pitchScale);
        stretcher->setMaxProcessSize ((size_t) interval);
        scratch.assign ((size_t) channelCount, std::vector<float> ((size_t) interval));
        scratchPointers.clear();
        for (auto& channel : scratch)
            scratchPointers.push_back (channel.data());
        silence.assign ((size_t) interval, 0.0f);
        silencePointers.assign ((size_t) channelCount, silence.data());
    }
    return *stretcher;
}

void Stretcher::study (const float* const* input, int64_t frames)
{
    auto& rb = library();
    if (! offline)
        return;
    jassert (! started && studied == 0);
    studied = std::max<int64_t> (0, frames);
    rb.setExpectedInputDuration ((size_t) studied);
    std::vector<const float*> slice ((size_t) channelCount);
    for (int64_t done = 0; done < studied;)
    {
        const auto n = std::min<int64_t> (interval, studied - done);
        for (int c = 0; c < channelCount; ++c)
            slice[(size_t) c] = input[c] + done;
        rb.study (slice.data(), (size_t) n, done + n >= studied);
        done += n;
    }
}

int Stretcher::inputLatency() { return (int) library().getPreferredStartPad(); }
int Stretcher::outputLatency() { return (int) library().getStartDelay(); }
int Stretcher::engineVersion() { return library().getEngineVersion(); }

int Stretcher::outputSeekLength (float playbackRate)
{
    return (int) ((float) outputLatency() * playbackRate + (float) inputLatency());
}

void Stretcher::setOutput (std::vector<float*> channelOutputs, int64_t frames)
{
    outputs = std::move (channelOutputs);
    capacity = frames;
    written = 0;
}

void Stretcher::start()
{
    if (started)
        return;
    started = true;
    auto& rb = library();
    toDrop = (int64_t) rb.getStartDelay();
    for (int64_t pad = (int64_t) rb.getPreferredStartPad(); pad > 0;)
    {
        const int n = (int) std::min<int64_t> (pad, interval);
        rb.process (silencePointers.data(), (size_t) n, false);
        collect();
        pad -= n;
    }
}

void Stretcher::outputSeek (const float* const* input, int frames)
{
    start();
    feed (input, frames);
}

void Stretcher::process (const float* const* input, int frames)
{
    start();
    feed (input, frames);
}

void Stretcher::feed (const float* const* input, int frames)
{
    auto& rb = library();
    std::vector<const float*> slice ((size_t) channelCount);
    for (int done = 0; done < frames;)
    {
        const int n = std::min (interval, frames - done);
        for (int c = 0; c < channelCount; ++c)
            slice[(size_t) c] = input[c] + done;
        fed += n;
        rb.process (slice.data(), (size_t) n, offline && fed >= studied);
        collect();
        done += n;
    }
}

void Stretcher::collect()
{
    auto& rb = library();
    for (int ready = rb.available(); ready > 0; ready = rb.available())
    {
        const auto got = (int64_t) rb.retrieve (scratchPointers.data(), (size_t) std::min (ready, interval));
        if (got <= 0)
            return;
        const int64_t dropped = std::min (toDrop, got);
        toDrop -= dropped;
        const int64_t keep = std::min (got - dropped, capacity - written);
        if (keep > 0)
        {
            for (size_t c = 0; c < outputs.size() && c < scratch.size(); ++c)
                std::copy_n (scratch[c].data() + dropped, keep, outputs[c] + written);
            written += keep;
        }
    }
}

bool Stretcher::flush (int64_t totalFrames)
{
    start();
    auto& rb = library();
    const int64_t target = std::min (totalFrames, capacity);
    if (offline)
    {
        // The input ended with its last frame; what remains is collected as the library finishes.
        if (fed < studied || rb.available() >= 0)
            return false;
        if (written < target && target - written <= 2)
        {
            for (auto* channel : outputs)
                std::fill (channel + written, channel + target, 0.0f);
            written = target;
        }
        return written >= target;
    }
    // The library answers every block of input with about ratio times as much output; a bound well
    // above what the remaining length needs ends the loop should it ever stop answering.
    const double perInput = std::max (timeRatio, 1e-3);
    int64_t budget = (int64_t) ((double) (target - written) / perInput) + 8 * ((int64_t) rb.getPreferredStartPad() + interval) + 65536;
    while (written < target && budget > 0)
    {
        rb.process (silencePointers.data(), (size_t) interval, false);
        collect();
        budget -= interval;
    }
    return written >= target;
}
} // namespace marrowick::lab
