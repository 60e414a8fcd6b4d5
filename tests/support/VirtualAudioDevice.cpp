#include "support/VirtualAudioDevice.h"

namespace qvtest
{
namespace
{
class VirtualDevice final : public juce::AudioIODevice, private juce::Thread
{
public:
    explicit VirtualDevice (juce::Array<int> sizes)
        : juce::AudioIODevice (virtualDeviceName, virtualTypeName), juce::Thread ("Virtual audio device"), bufferSizes (std::move (sizes))
    {
    }
    ~VirtualDevice() override { close(); }

    juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return bufferSizes; }
    int getDefaultBufferSize() override { return nearestSize (256); }

    juce::String open (const juce::BigInteger&, const juce::BigInteger& outputs, double sampleRate, int blockSize) override
    {
        close();
        rate = sampleRate == 44100.0 ? 44100.0 : 48000.0;
        frames = nearestSize (blockSize > 0 ? blockSize : 256);
        active = outputs.isZero() ? juce::BigInteger (3) : (outputs & juce::BigInteger (3));
        opened = true;
        return {};
    }
    void close() override
    {
        stop();
        opened = false;
    }
    bool isOpen() override { return opened; }

    void start (juce::AudioIODeviceCallback* newCallback) override
    {
        if (newCallback == nullptr || ! opened)
            return;
        stop();
        newCallback->audioDeviceAboutToStart (this);
        {
            const juce::ScopedLock sl (lock);
            callback = newCallback;
        }
        startThread (juce::Thread::Priority::highest);
    }
    void stop() override
    {
        stopThread (2000);
        juce::AudioIODeviceCallback* last = nullptr;
        {
            const juce::ScopedLock sl (lock);
            last = std::exchange (callback, nullptr);
        }
        if (last != nullptr)
            last->audioDeviceStopped();
    }
    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }

    int getCurrentBufferSizeSamples() override { return frames; }
    double getCurrentSampleRate() override { return rate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return active; }
    juce::BigInteger getActiveInputChannels() const override { return {}; }
    int getOutputLatencyInSamples() override { return frames; }
    int getInputLatencyInSamples() override { return 0; }

private:
    int nearestSize (int wanted) const
    {
        int best = bufferSizes.isEmpty() ? wanted : bufferSizes.getFirst();
        for (const int size : bufferSizes)
            if (std::abs (size - wanted) < std::abs (best - wanted))
                best = size;
        return best;
    }

    // One block per block period, on a clock of its own: a late block is followed at once by the
    // next, as a device's hardware clock would ask for it.
    void run() override
    {
        juce::AudioBuffer<float> block (2, frames);
        float* channels[2] = { block.getWritePointer (0), block.getWritePointer (1) };
        const double periodMs = (double) frames * 1000.0 / rate;
        double due = juce::Time::getMillisecondCounterHiRes() + periodMs;
        while (! threadShouldExit())
        {
            const double wait = due - juce::Time::getMillisecondCounterHiRes();
            if (wait > 1.0)
            {
                juce::Thread::sleep ((int) wait);
                continue;
            }
            while (juce::Time::getMillisecondCounterHiRes() < due)
                juce::Thread::yield();
            block.clear();
            {
                const juce::ScopedLock sl (lock);
                if (callback != nullptr)
                    callback->audioDeviceIOCallbackWithContext (nullptr, 0, channels, 2, frames, {});
            }
            due += periodMs;
        }
    }

    juce::Array<int> bufferSizes;
    double rate = 48000.0;
    int frames = 256;
    juce::BigInteger active { 3 };
    bool opened = false;
    juce::CriticalSection lock;
    juce::AudioIODeviceCallback* callback = nullptr;
};

class VirtualType final : public juce::AudioIODeviceType
{
public:
    explicit VirtualType (juce::Array<int> sizes) : juce::AudioIODeviceType (virtualTypeName), bufferSizes (std::move (sizes)) {}

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override
    {
        return wantInputNames ? juce::StringArray() : juce::StringArray (virtualDeviceName);
    }
    int getDefaultDeviceIndex (bool forInput) const override { return forInput ? -1 : 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override
    {
        return device != nullptr && ! asInput ? 0 : -1;
    }
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String&) override
    {
        return outputName == virtualDeviceName || outputName.isEmpty() ? new VirtualDevice (bufferSizes) : nullptr;
    }

private:
    juce::Array<int> bufferSizes;
};
} // namespace

std::unique_ptr<juce::AudioIODeviceType> makeVirtualDeviceType (juce::Array<int> bufferSizes)
{
    return std::make_unique<VirtualType> (std::move (bufferSizes));
}

bool openVirtualOutput (juce::AudioDeviceManager& manager, double rate, int blockSize, juce::Array<int> bufferSizes)
{
    // Asking for the manager's types would make it scan the machine's own; its current type tells.
    if (manager.getCurrentAudioDeviceType() != virtualTypeName)
        manager.addAudioDeviceType (makeVirtualDeviceType (std::move (bufferSizes)));
    manager.setCurrentAudioDeviceType (virtualTypeName, false);
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = virtualDeviceName;
    setup.sampleRate = rate;
    setup.bufferSize = blockSize;
    setup.useDefaultOutputChannels = true;
    setup.useDefaultInputChannels = false;
    return manager.setAudioDeviceSetup (setup, true).isEmpty() && manager.getCurrentAudioDevice() != nullptr;
}
} // namespace qvtest
