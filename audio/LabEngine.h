#pragma once

#include "audio/MixClock.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace marrowick::lab
{

struct CallbackTimingStats
{
    int64_t callbacks = 0;
    double p50Ms = 0.0;
    double p95Ms = 0.0;
    double p99Ms = 0.0;
    double p999Ms = 0.0;
    double maxMs = 0.0;
    double meanMs = 0.0;
    int32_t deviceFrames = 0;
    double deviceRate = 0.0;
    int64_t lateStrips = 0;  // strips left out of a callback because they were not ready in time
};

// Plays the LAB mix on the application's audio device: device manager -> player -> Output
// (resampling to the device rate, timing each callback) -> MixClock.
class LabEngine
{
public:
    // The device side of the chain: renders the clock at the device rate and times the callbacks.
    class Output final : public juce::AudioSource
    {
    public:
        static constexpr int timingRingSize = 4096;

        explicit Output (MixClock& clock);

        void prepareToPlay (int blockSize, double rate) override;
        void releaseResources() override;
        void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

        CallbackTimingStats stats() const;
        // Restarts the count (and with it the statistics) from 0; message thread.
        void resetCallbackCount();

    private:
        MixClock& clock;
        juce::ResamplingAudioSource resampler;
        std::atomic<double> deviceRate { 0.0 };
        std::atomic<int32_t> appliedRate { 0 };
        std::atomic<int32_t> deviceFrames { 0 };
        std::array<std::atomic<double>, timingRingSize> ring {};
        std::atomic<int64_t> callbacks { 0 };
        // Set by a reset, taken by the next callback, so that a callback running across the reset
        // cannot store its old count back over it for longer than one block.
        std::atomic<bool> resetPending { false };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Output)
    };

    // stripThreads: the threads that render a callback's strips, the device's own included.
    explicit LabEngine (juce::AudioDeviceManager& deviceManager, int stripThreads = StripWorkers::liveThreads());
    ~LabEngine();

    void setSnapshot (std::shared_ptr<const MixSnapshot> snapshot) { clock.setSnapshot (std::move (snapshot)); }
    void drainRetired() { clock.drainRetired(); }

    void play() { clock.play(); }
    void stop() { clock.stop(); }
    void seek (int64_t frame) { clock.seek (frame); }
    void setLoop (int64_t start, int64_t end, bool enabled) { clock.setLoop (start, end, enabled); }
    void stopAndRewind() { clock.stopAndRewind(); }

    int64_t position() const { return clock.position(); }
    bool isPlaying() const { return clock.isPlaying(); }
    int64_t lengthFrames() const { return clock.lengthFrames(); }

    // How long the device thread waits for strips other threads render, as a share of a callback.
    void setStripWaitShare (double share) { clock.setStripWaitShare (share); }

    // The master peak since the last call (channel 0 left, 1 right), leaving 0.
    float takeMasterPeak (int channel);
    // The whole peak array (tracks 0 to 255, then the master): the audio thread only raises its
    // entries, a reader takes each with takePeak, which clears it.
    MixMeters& peakArray() { return clock.peakArray(); }
    // The monitoring level (0 to 1); renders are not affected.
    void setMonitorGain (float gain);
    float monitorGain() const { return player.getGain(); }

    juce::String deviceStatusText() const;
    // Whether a device is open to monitor on; without one nothing calls back and nothing plays.
    bool hasOutputDevice() const { return deviceManager.getCurrentAudioDevice() != nullptr; }
    // What deviceStatusText says without a device.
    static juce::String noOutputDeviceText() { return "No audio output device: LAB edits, saves and bounces, but cannot monitor."; }
    CallbackTimingStats callbackStats() const { return output.stats(); }
    void resetCallbackCount() { output.resetCallbackCount(); }
    // The device manager the engine plays on (its setup is read and changed by the timing runs).
    juce::AudioDeviceManager& devices() const { return deviceManager; }

private:
    juce::AudioDeviceManager& deviceManager;
    MixClock clock;
    Output output { clock };
    juce::AudioSourcePlayer player;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabEngine)
};

} // namespace marrowick::lab
