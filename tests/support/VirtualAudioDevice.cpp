/*
 * Provides an audio device type with a single output device that needs no sound hardware.
 * openTestOutput registers the type on a manager and applies a setup; the manager then has the
 * type create the device, opens it and starts it with its callback. From there a thread of the
 * device asks for blocks on a timer, if the spec wants that. The callback pointer is shared
 * between that thread and the controlling one and is changed under the lock; rate and block size
 * change only while the thread is stopped.
 */
#include "support/VirtualAudioDevice.h"

namespace qvtest
{
namespace
{
template <typename T>
T nearest (const juce::Array<T>& listed, T wanted)
{
    // An empty list grants the wanted value itself. The comparison is strict, so a tie goes to the
    // earlier entry: of 64, 256 and 1024, a wanted 512 gives 256 and a wanted 160 gives 64.
    T best = listed.isEmpty() ? wanted : listed.getFirst();
    for (const auto value : listed)
        if (std::abs (value - wanted) < std::abs (best - wanted))
            best = value;
    return best;
}

class TestOutputDevice final : public juce::AudioIODevice, private juce::Thread
{
public:
    // The base classes are initialised before the members, so the names are read from `s` before
    // it is moved into `spec`.
    explicit TestOutputDevice (TestOutputSpec s)
        : juce::AudioIODevice (s.deviceName, s.typeName), juce::Thread ("Test audio output"), spec (std::move (s))
    {
        rate = nearest (spec.rates, 48000.0);
        frames = nearest (spec.bufferSizes, 256);
    }
    // The thread uses this object's members, so it has to end before they are destroyed.
    ~TestOutputDevice() override { close(); }

    juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return spec.rates; }
    juce::Array<int> getAvailableBufferSizes() override { return spec.bufferSizes; }
    int getDefaultBufferSize() override { return nearest (spec.bufferSizes, 256); }

    juce::String open (const juce::BigInteger&, const juce::BigInteger&, double sampleRate, int blockSize) override
    {
        // Stops the thread before rate and frames change, since run() sizes its buffer and its
        // period from them once, at its start.
        close();
        rate = nearest (spec.rates, sampleRate > 0.0 ? sampleRate : 48000.0);
        frames = nearest (spec.bufferSizes, blockSize > 0 ? blockSize : 256);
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
        // A null callback or the one already running changes nothing; in particular, null does not
        // stop playback.
        if (newCallback == nullptr || newCallback == callback)
            return;
        stop();
        // The callback prepares itself before it is published under the lock, so no block can
        // reach it unprepared.
        newCallback->audioDeviceAboutToStart (this);
        {
            const juce::ScopedLock sl (lock);
            callback = newCallback;
        }
        if (spec.callsBack)
            startThread (juce::Thread::Priority::highest);
    }
    void stop() override
    {
        // The thread is ended first, without the lock held, because run() takes the same lock for
        // each block and could not finish while it was kept here.
        stopThread (2000);
        juce::AudioIODeviceCallback* last = nullptr;
        {
            const juce::ScopedLock sl (lock);
            // Taking the pointer out makes repeated stops harmless: close() and the destructor
            // both come through here, and the callback is told only once.
            last = std::exchange (callback, nullptr);
        }
        if (last != nullptr)
            last->audioDeviceStopped();
    }
    // Depends on the callback alone, so a device that never calls back still counts as playing
    // once started.
    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }

    int getCurrentBufferSizeSamples() override { return frames; }
    double getCurrentSampleRate() override { return rate; }
    int getCurrentBitDepth() override { return 32; }
    // A bit mask: 3 sets bits 0 and 1, the left and right channels.
    juce::BigInteger getActiveOutputChannels() const override { return 3; }
    juce::BigInteger getActiveInputChannels() const override { return 0; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    // One block per block period on a clock of its own: a late block is followed at once by the
    // next, as a device's hardware clock would ask for it.
    void run() override
    {
        juce::AudioBuffer<float> block (2, frames);
        float* channels[2] = { block.getWritePointer (0), block.getWritePointer (1) };
        // 256 frames at 48000 Hz give a period of about 5.33 ms.
        const double periodMs = (double) frames * 1000.0 / rate;
        double due = juce::Time::getMillisecondCounterHiRes() + periodMs;
        while (! threadShouldExit())
        {
            const double wait = due - juce::Time::getMillisecondCounterHiRes();
            if (wait > 1.0)
            {
                // The cast drops the fraction, so a wait of 5.33 ms sleeps 5 ms and leaves the
                // rest to the yielding loop below, which is finer than a sleep.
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
            // Counted from the previous due time and not from now, so that delays do not add up
            // into drift.
            due += periodMs;
        }
    }

    TestOutputSpec spec;
    double rate = 48000.0;
    int frames = 256;
    bool opened = false;
    juce::CriticalSection lock;
    juce::AudioIODeviceCallback* callback = nullptr;
};

class TestOutputType final : public juce::AudioIODeviceType
{
public:
    explicit TestOutputType (TestOutputSpec s) : juce::AudioIODeviceType (s.typeName), spec (std::move (s)) {}

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override
    {
        return wantInputNames ? juce::StringArray() : juce::StringArray (spec.deviceName);
    }
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override
    {
        return device != nullptr && ! asInput ? 0 : -1;
    }
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String&) override
    {
        // An empty name means the default, which is the one device there is; any other unknown
        // name gives null. The caller owns the device.
        return outputName == spec.deviceName || outputName.isEmpty() ? new TestOutputDevice (spec) : nullptr;
    }

private:
    TestOutputSpec spec;
};
} // namespace

std::unique_ptr<juce::AudioIODeviceType> makeTestOutputType (TestOutputSpec spec)
{
    return std::make_unique<TestOutputType> (std::move (spec));
}

bool openTestOutput (juce::AudioDeviceManager& manager, const TestOutputSpec& spec, double rate, int blockSize)
{
    // Asking for the manager's types would make it scan the machine's own; its current type tells.
    if (manager.getCurrentAudioDeviceType() != spec.typeName)
        manager.addAudioDeviceType (makeTestOutputType (spec));
    // The setup below names a device of the current type, so the type has to be chosen first.
    manager.setCurrentAudioDeviceType (spec.typeName, false);
    juce::AudioDeviceManager::AudioDeviceSetup setup;
    setup.outputDeviceName = spec.deviceName;
    setup.sampleRate = rate;
    setup.bufferSize = blockSize;
    setup.useDefaultOutputChannels = true;
    setup.useDefaultInputChannels = false;
    // setAudioDeviceSetup returns an error text, empty on success.
    return manager.setAudioDeviceSetup (setup, true).isEmpty() && manager.getCurrentAudioDevice() != nullptr;
}

bool openVirtualOutput (juce::AudioDeviceManager& manager, double rate, int blockSize, juce::Array<int> bufferSizes)
{
    return openTestOutput (manager, { virtualTypeName, virtualDeviceName, { 44100.0, 48000.0 }, std::move (bufferSizes), true },
                           rate, blockSize);
}
} // namespace qvtest
