/*
 * Opens a JACK output through JUCE and counts what its audio thread delivers. The device must
 * report 48000 Hz and 256 frames, and the frames counted must be exactly 256 for each callback.
 */
#include "support/JackDevice.h"

#include <atomic>
#include <gtest/gtest.h>
#include <juce_audio_devices/juce_audio_devices.h>

using namespace std::chrono_literals;

namespace
{
// Written by the audio thread and read by the test thread, hence the atomics.
struct CountingCallback final : juce::AudioIODeviceCallback
{
    std::atomic<int> callbacks { 0 };
    std::atomic<int> frames { 0 };

    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext&) override
    {
        for (int c = 0; c < numOutputs; ++c)
            if (outputs[c] != nullptr)
                juce::FloatVectorOperations::clear (outputs[c], numSamples);
        // Frames are added before the callback is counted, so a callback that has been counted has
        // its frames in the sum.
        frames += numSamples;
        ++callbacks;
    }
    void audioDeviceAboutToStart (juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}
};
} // namespace

// JUCE's JACK device type reaches the dummy server and its callbacks arrive at the server's rate.
TEST (JackDevice, OpensDummyDeviceAndReceivesCallbacks)
{
    // Declared first so the server outlives the device manager.
    qvtest::JackServer jack;
    juce::ScopedJuceInitialiser_GUI juce;

    juce::AudioDeviceManager manager;
    const auto error = qvtest::openJackOutput (manager);
    ASSERT_TRUE (error.isEmpty()) << error;
    ASSERT_EQ (manager.getCurrentAudioDeviceType(), juce::String ("JACK"));
    auto* device = manager.getCurrentAudioDevice();
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getCurrentSampleRate(), 48000.0);
    EXPECT_EQ (device->getCurrentBufferSizeSamples(), 256);

    CountingCallback callback;
    manager.addAudioCallback (&callback);
    // Twenty callbacks take about 0.11 s at this rate; the ten seconds are only an upper bound.
    const bool arrived = qvtest::waitUntil ([&] { return callback.callbacks.load() >= 20; }, 10s);
    // Once removed, the callback can't run between the two loads compared below.
    manager.removeAudioCallback (&callback);
    manager.closeAudioDevice();

    EXPECT_TRUE (arrived) << "callbacks: " << callback.callbacks.load();
    EXPECT_EQ (callback.frames.load(), callback.callbacks.load() * 256);
}
