#pragma once

#include "braxel/AudioView.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <atomic>
#include <functional>
#include <memory>

namespace marrowick
{
// Plays single sounds for listening. A request names a WAV file; the thread "WAV preparation"
// checks, decodes and measures it, and the message thread installs the latest result into the
// transport, which plays on the audio device. Results of requests that a newer one replaced are
// dropped. Message thread only, apart from the thread's own work.
class AudioPreview : private juce::Thread
{
public:
    using Callback = std::function<void (const AudioView&)>;

    // With openDevice false the device stays closed (tests open one themselves through deviceManager()).
    AudioPreview (Callback callback, bool openDevice);
    ~AudioPreview() override;

    // Stops the sound at once and asks for `file`; an empty path only cancels what is being prepared.
    // The sound is installed at `startSec` (rounded to its nearest frame), at its beginning when
    // that lies at or past its end.
    void requestPreview (const juce::File& file, bool autoplay, double startSec = 0.0);

    // Starts the installed sound, from the beginning when it had reached its end.
    void resume();
    void stop();
    void stopAndRewind();
    // Moves to `seconds`, kept within the sound.
    void seek (double seconds);

    // The workspace reads and sets position, length, playing state and gain here directly.
    juce::AudioTransportSource& transport() { return transportSource; }
    const juce::AudioTransportSource& transport() const { return transportSource; }
    // The device the preview plays through; LAB plays through the same one.
    juce::AudioDeviceManager& deviceManager() { return devices; }
    // Whether a device is open: without one the transport would "play" without moving.
    bool hasOutputDevice() const { return devices.getCurrentAudioDevice() != nullptr; }

    // The rounds in which the thread found nothing to prepare. One counted after a request began
    // after it, so the thread had prepared the request and posted its result by then (for tests).
    int idleRounds() const { return idleRoundCount.load(); }

private:
    struct Prepared;
    class SoundSource;
    // The device callback with denormals flushed: the transport's resampling filters would
    // otherwise sink into subnormal numbers once a sound has ended.
    class DenormalFreePlayer final : public juce::AudioSourcePlayer
    {
    public:
        void audioDeviceIOCallbackWithContext (const float* const* input, int numInputs, float* const* output,
                                               int numOutputs, int numSamples,
                                               const juce::AudioIODeviceCallbackContext& context) override
        {
            const juce::ScopedNoDenormals noDenormals;
            AudioSourcePlayer::audioDeviceIOCallbackWithContext (input, numInputs, output, numOutputs, numSamples, context);
        }
    };

    void run() override;
    void install (const std::shared_ptr<Prepared>& prepared);

    juce::AudioDeviceManager devices;
    DenormalFreePlayer player;
    juce::AudioTransportSource transportSource;
    std::unique_ptr<SoundSource> source;
    Callback callback;

    juce::CriticalSection pendingLock;
    juce::File pendingFile;
    bool pendingAutoplay = false;
    double pendingRate = 0.0;
    double pendingStart = 0.0;

    std::atomic<juce::int64> requestCounter { 0 };
    std::atomic<int> idleRoundCount { 0 };
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
};
} // namespace marrowick
