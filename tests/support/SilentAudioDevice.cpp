#include "support/SilentAudioDevice.h"

namespace qvtest
{
namespace
{
const juce::String silentTypeName ("Silent test");
const juce::String deviceName ("Silent test output");

class SilentDevice final : public juce::AudioIODevice
{
public:
    SilentDevice (double sampleRate, int block) : juce::AudioIODevice (deviceName, silentTypeName), rate (sampleRate), frames (block) {}
    ~SilentDevice() override { close(); }

    juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return { rate }; }
    juce::Array<int> getAvailableBufferSizes() override { return { frames }; }
    int getDefaultBufferSize() override { return frames; }

    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override
    {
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
        if (newCallback != nullptr && newCallback != callback)
        {
            stop();
            newCallback->audioDeviceAboutToStart (this);
            callback = newCallback;
        }
    }
    void stop() override
    {
        if (auto* last = std::exchange (callback, nullptr))
            last->audioDeviceStopped();
    }
    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }

    int getCurrentBufferSizeSamples() override { return frames; }
    double getCurrentSampleRate() override { return rate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return 3; }
    juce::BigInteger getActiveInputChannels() const override { return 0; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    double rate;
    int frames;
    bool opened = false;
    juce::AudioIODeviceCallback* callback = nullptr;
};

class SilentType final : public juce::AudioIODeviceType
{
public:
    SilentType (double sampleRate, int block) : juce::AudioIODeviceType (silentTypeName), rate (sampleRate), frames (block) {}

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override
    {
        return wantInputNames ? juce::StringArray() : juce::StringArray (deviceName);
    }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override
    {
        return device != nullptr && ! asInput ? 0 : -1;
    }
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String&) override
    {
        return outputName == deviceName || outputName.isEmpty() ? new SilentDevice (rate, frames) : nullptr;
    }

private:
    double rate;
    int frames;
};
} // namespace

bool openSilentOutput (juce::AudioDeviceManager& manager, double rate, int blockSize)
{
    // Asking for the manager's types would make it scan the machine's own; its current type tells.
    if (manager.getCurrentAudioDeviceType() != silentTypeName)
        manager.addAudioDeviceType (std::make_unique<SilentType> (rate, blockSize));
    manager.setCurrentAudioDeviceType (silentTypeName, false);
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = deviceName;
    setup.sampleRate = rate;
    setup.bufferSize = blockSize;
    setup.useDefaultOutputChannels = true;
    setup.useDefaultInputChannels = false;
    return manager.setAudioDeviceSetup (setup, true).isEmpty() && manager.getCurrentAudioDevice() != nullptr;
}
} // namespace qvtest
