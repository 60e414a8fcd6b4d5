/*
 * Measures how long the audio callback takes at three buffer sizes and turns each measurement into
 * a record. For each size the sweep sets up the device, mutes, rewinds, resets the callback count,
 * plays, and reads the figures before it stops. timingRecord then compares the slowest callback
 * with the time one block lasts.
 */
#include "proof/CallbackSweep.h"

#include "proof/RunContext.h"

namespace marrowick
{
juce::var timingRecord (int requestedFrames, int deviceFrames, const lab::CallbackTimingStats& stats)
{
    // A block of 256 frames at 48000 Hz lasts 256 x 1000 / 48000 = 5.33 ms.
    const double budget = stats.deviceRate > 0.0 ? (double) stats.deviceFrames * 1000.0 / stats.deviceRate : 0.0;
    auto* record = new juce::DynamicObject();
    record->setProperty ("requestedFrames", requestedFrames);
    record->setProperty ("deviceFrames", deviceFrames);
    record->setProperty ("deviceRate", stats.deviceRate);
    record->setProperty ("callbacks", (juce::int64) stats.callbacks);
    record->setProperty ("p50ms", stats.p50Ms);
    record->setProperty ("p95ms", stats.p95Ms);
    record->setProperty ("p99ms", stats.p99Ms);
    record->setProperty ("maxMs", stats.maxMs);
    record->setProperty ("budgetMs", budget);
    // Without a callback the maximum is 0 only because nothing was measured.
    record->setProperty ("maxUnderBudget", stats.callbacks > 0 && budget > 0.0 && budget > stats.maxMs);
    return juce::var (record);
}

void sweepCallbackTiming (lab::LabEngine& engine, juce::Array<juce::var>& records, int listenMs)
{
    auto& devices = engine.devices();
    for (const int frames : { 64, 256, 1024 })
    {
        auto setup = devices.getAudioDeviceSetup();
        setup.bufferSize = frames;
        (void) devices.setAudioDeviceSetup (setup, true);
        auto* device = devices.getCurrentAudioDevice();
        // The device may settle on another size than the one asked for, so both are recorded; 0
        // here means that no device is open.
        const int deviceFrames = device != nullptr ? device->getCurrentBufferSizeSamples() : 0;

        engine.setMonitorGain (0.0f);
        engine.seek (0);
        // The reset comes after the device change and just before play, so that callbacks of the
        // previous size are not counted.
        engine.resetCallbackCount();
        engine.play();
        juce::Thread::sleep (listenMs);
        const auto stats = engine.callbackStats();
        engine.stopAndRewind();
        records.add (timingRecord (frames, deviceFrames, stats));
    }
}

void sweepCallbackTiming (Workbench& workbench, juce::Array<juce::var>& records)
{
    if (auto* lab = labWorkspaceOf (workbench))
        sweepCallbackTiming (lab->editCycle().engine, records);
}
} // namespace marrowick
