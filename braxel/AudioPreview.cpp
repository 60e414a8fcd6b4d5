#include "braxel/AudioPreview.h"

#include "braxel/PreviewPreparation.h"

#include <cmath>

namespace marrowick
{
struct AudioPreview::Prepared
{
    PreparedPreview preview;
    juce::int64 request = 0;
    bool autoplay = false;
    double startSec = 0.0;
};

// The installed sound, held in memory at the rate the transport is told. The position is atomic:
// the transport sets it from the message thread while the device thread reads.
class AudioPreview::SoundSource final : public juce::PositionableAudioSource
{
public:
    explicit SoundSource (std::unique_ptr<juce::AudioBuffer<float>> samples) : audio (std::move (samples)) {}

    void prepareToPlay (int, double) override {}
    void releaseResources() override {}

    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        const juce::int64 total = audio->getNumSamples();
        const auto from = position.load();
        const int available = (int) juce::jlimit ((juce::int64) 0, (juce::int64) info.numSamples, total - from);
        for (int c = 0; c < info.buffer->getNumChannels(); ++c)
        {
            // A mono sound plays on both sides.
            const int sourceChannel = juce::jmin (c, audio->getNumChannels() - 1);
            if (available > 0)
                info.buffer->copyFrom (c, info.startSample, *audio, sourceChannel, (int) from, available);
            if (available < info.numSamples)
                info.buffer->clear (c, info.startSample + available, info.numSamples - available);
        }
        position = from + info.numSamples;
    }

    void setNextReadPosition (juce::int64 newPosition) override { position = juce::jmax ((juce::int64) 0, newPosition); }
    juce::int64 getNextReadPosition() const override { return position.load(); }
    juce::int64 getTotalLength() const override { return audio->getNumSamples(); }
    bool isLooping() const override { return false; }

private:
    std::unique_ptr<juce::AudioBuffer<float>> audio;
    std::atomic<juce::int64> position { 0 };
};

AudioPreview::AudioPreview (Callback onView, bool openDevice)
    : juce::Thread ("WAV preparation"), callback (std::move (onView))
{
    if (openDevice)
        devices.initialise (0, 2, nullptr, true);
    player.setSource (&transportSource);
    devices.addAudioCallback (&player);
    startThread();
}

AudioPreview::~AudioPreview()
{
    alive->store (false);
    signalThreadShouldExit();
    notify();
    stopThread (10000);
    devices.removeAudioCallback (&player);
    player.setSource (nullptr);
    transportSource.setSource (nullptr);
    source.reset();
}

void AudioPreview::requestPreview (const juce::File& file, bool autoplay, double startSec)
{
    transportSource.stop();
    // Decoding converts to the device's rate, so the device plays the very samples that were checked.
    auto* device = devices.getCurrentAudioDevice();
    const double rate = device != nullptr ? device->getCurrentSampleRate() : 0.0;
    {
        const juce::ScopedLock lock (pendingLock);
        pendingFile = file;
        pendingAutoplay = autoplay;
        pendingRate = rate;
        pendingStart = startSec;
        ++requestCounter;
    }
    notify();
}

void AudioPreview::resume()
{
    const auto length = transportSource.getLengthInSeconds();
    if (length <= 0.0)
        return;
    if (transportSource.getCurrentPosition() >= length)
        transportSource.setPosition (0.0);
    transportSource.start();
}

void AudioPreview::stop() { transportSource.stop(); }

void AudioPreview::stopAndRewind()
{
    transportSource.stop();
    transportSource.setPosition (0.0);
}

void AudioPreview::seek (double seconds)
{
    transportSource.setPosition (juce::jlimit (0.0, juce::jmax (0.0, transportSource.getLengthInSeconds()), seconds));
}

void AudioPreview::run()
{
    while (! threadShouldExit())
    {
        juce::File file;
        bool autoplay = false;
        double rate = 0.0;
        double startSec = 0.0;
        juce::int64 request = 0;
        {
            const juce::ScopedLock lock (pendingLock);
            std::swap (file, pendingFile);
            autoplay = pendingAutoplay;
            rate = pendingRate;
            startSec = pendingStart;
            request = requestCounter.load();
            // Under the lock, so a round counted after a request has looked at that request.
            if (file == juce::File())
                ++idleRoundCount;
        }
        if (file == juce::File())
        {
            wait (100);
            continue;
        }

        // A newer request or the preview's end makes the rest of the work pointless.
        auto prepared = std::make_shared<Prepared>();
        prepared->preview = preparePreview (file, rate, [this, request] {
            return threadShouldExit() || requestCounter.load() != request;
        });
        if (threadShouldExit())
            break;
        if (requestCounter.load() != request)
            continue;
        prepared->request = request;
        prepared->autoplay = autoplay;
        prepared->startSec = startSec;

        juce::MessageManager::callAsync ([this, flag = alive, prepared] {
            if (flag->load())
                install (prepared);
        });
    }
}

void AudioPreview::install (const std::shared_ptr<Prepared>& prepared)
{
    if (requestCounter.load() != prepared->request)
        return;
    transportSource.setSource (nullptr);
    source.reset();
    auto& preview = prepared->preview;
    if (preview.audio != nullptr)
    {
        const juce::int64 length = preview.audio->getNumSamples();
        const auto start = std::isfinite (prepared->startSec) ? (juce::int64) std::llround (prepared->startSec * preview.sampleRate) : 0;
        source = std::make_unique<SoundSource> (std::move (preview.audio));
        // The rate the samples are at: the device's when they were decoded, so the transport
        // converts only when the device changed since.
        transportSource.setSource (source.get(), 0, nullptr, preview.sampleRate, 2);
        // The start frame at the samples' own rate, after the transport rewound its new source
        // and before it reads any of it.
        source->setNextReadPosition (start > 0 && start < length ? start : 0);
        if (prepared->autoplay)
            transportSource.start();
    }
    if (callback)
        callback (preview.view);
}
} // namespace marrowick
