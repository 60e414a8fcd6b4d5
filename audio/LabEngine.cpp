/*
 * Plays the mix clock on the audio device and measures each callback. The device thread pulls
 * blocks through Output, straight from the clock when device and project rates match, otherwise
 * through the resampler. The durations go into a ring of atomics, from which stats builds its
 * figures without a lock. The engine attaches its player on construction and detaches it before
 * its members are destroyed.
 */
#include "audio/LabEngine.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{

LabEngine::Output::Output (MixClock& mixClock) : clock (mixClock), resampler (&mixClock, false, 2) {}

void LabEngine::Output::prepareToPlay (int blockSize, double rate)
{
    deviceRate.store (rate);
    deviceFrames.store (blockSize);
    // Buffers sized for snapshots up to 96 kHz, so a later change of project rate needs no
    // reallocation in the callback.
    resampler.setResamplingRatio (std::max (1.0, 96000.0 / rate));
    resampler.prepareToPlay (blockSize, rate);
    const auto projectRate = clock.sampleRate();
    // Source frames per device frame: a 48000 Hz project on a 96000 Hz device gives 0.5.
    resampler.setResamplingRatio ((double) projectRate / rate);
    appliedRate.store (projectRate);
}

void LabEngine::Output::releaseResources() { resampler.releaseResources(); }

void LabEngine::Output::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    const auto started = juce::Time::getHighResolutionTicks();
    // Subnormals are flushed to zero for the whole callback: the rate converter, the hand-over
    // crossfade and the mix (whose render flushes as well, for offline callers).
    const juce::ScopedNoDenormals noDenormals;
    const double rate = deviceRate.load();
    const auto projectRate = clock.sampleRate();
    // Until prepareToPlay has run the rate is 0 and no ratio can be formed, so the clock is called
    // directly.
    if (rate <= 0.0 || rate == (double) projectRate)
    {
        clock.getNextAudioBlock (info);
    }
    else
    {
        if (appliedRate.load() != projectRate)
        {
            resampler.setResamplingRatio ((double) projectRate / rate);
            appliedRate.store (projectRate);
        }
        resampler.getNextAudioBlock (info);
    }
    const double ms = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - started) * 1000.0;
    auto n = callbacks.load (std::memory_order_relaxed);
    if (resetPending.exchange (false, std::memory_order_acq_rel))
        n = 0;
    // The count before this callback picks the slot, so a count of 4096 wraps to slot 0. It is
    // raised only afterwards, with release order, so a reader that sees the new count also sees
    // this value.
    ring[(size_t) (n % timingRingSize)].store (ms, std::memory_order_relaxed);
    callbacks.store (n + 1, std::memory_order_release);
}

void LabEngine::Output::resetCallbackCount()
{
    resetPending.store (true, std::memory_order_release);
    // Lets stats report no callbacks at once, even when no device is running to take the flag.
    callbacks.store (0, std::memory_order_release);
}

CallbackTimingStats LabEngine::Output::stats() const
{
    CallbackTimingStats s;
    s.callbacks = callbacks.load (std::memory_order_acquire);
    s.deviceFrames = deviceFrames.load();
    s.deviceRate = deviceRate.load();
    s.lateStrips = clock.lateStrips();
    if (s.callbacks == 0)
        return s;

    const auto n = (size_t) std::min<int64_t> (s.callbacks, timingRingSize);
    std::vector<double> values (n);
    for (size_t i = 0; i < n; ++i)
        values[i] = ring[i].load (std::memory_order_relaxed);
    double sum = 0.0;
    for (const auto v : values)
        sum += v;
    s.meanMs = sum / (double) n;
    std::sort (values.begin(), values.end());
    // With 100 values, 0.5 picks index 50 and 0.999 picks index 99, the maximum. The ring limits
    // all of these figures to the last 4096 callbacks.
    const auto quantile = [&values, n] (double q) { return values[std::min ((size_t) std::floor ((double) n * q), n - 1)]; };
    s.p50Ms = quantile (0.5);
    s.p95Ms = quantile (0.95);
    s.p99Ms = quantile (0.99);
    s.p999Ms = quantile (0.999);
    s.maxMs = values.back();
    return s;
}

LabEngine::LabEngine (juce::AudioDeviceManager& manager, int stripThreads) : deviceManager (manager), clock (stripThreads)
{
    player.setSource (&output);
    deviceManager.addAudioCallback (&player);
}

LabEngine::~LabEngine()
{
    // The callback goes first, so the device thread no longer runs the chain while the source is
    // detached and the retired snapshots are drained.
    deviceManager.removeAudioCallback (&player);
    player.setSource (nullptr);
    clock.drainRetired();
}

float LabEngine::takeMasterPeak (int channel)
{
    return clock.takeMeter (masterMeterIndex + juce::jlimit (0, 1, channel));
}

// The player applies this gain after the clock has rendered, so the master peaks do not follow it.
void LabEngine::setMonitorGain (float gain) { player.setGain (juce::jlimit (0.0f, 1.0f, gain)); }

juce::String LabEngine::deviceStatusText() const
{
    if (auto* device = deviceManager.getCurrentAudioDevice())
        return device->getName() + " / " + juce::String (juce::roundToInt (device->getCurrentSampleRate())) + " Hz / "
               + juce::String (device->getCurrentBufferSizeSamples()) + " frames";
    return noOutputDeviceText();
}

} // namespace marrowick::lab
