/*
 * Brings a JUCE device manager onto the JACK server of the test and attaches a recorder to what it
 * plays. The steps build on each other: the device has to be open before its ports can be
 * connected, and connected before its outputs can become active.
 */
#include "support/JackDevice.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace qvtest
{
juce::String openJackOutput (juce::AudioDeviceManager& devices)
{
    devices.getAvailableDeviceTypes();  // creates the device types, JACK among them
    devices.setCurrentAudioDeviceType ("JACK", true);
    // Selecting a type by an unknown name reports no error, so the current type is read back.
    if (devices.getCurrentAudioDeviceType() != "JACK")
        return "no JACK device type";
    return devices.initialise (0, 2, nullptr, false);
}

bool pumpUntilBothOutputsActive (juce::AudioDeviceManager& devices, std::chrono::milliseconds timeout)
{
    return pumpMessagesUntil ([&] {
        auto* device = devices.getCurrentAudioDevice();
        return device != nullptr && device->getActiveOutputChannels().countNumberOfSetBits() == 2;
    }, timeout);
}

std::unique_ptr<JackRecorder> listenToJackOutput (juce::AudioDeviceManager& devices, const JackServer& jack, int seconds)
{
    const auto error = openJackOutput (devices);
    if (! error.isEmpty())
    {
        ADD_FAILURE() << "the JACK device did not open: " << error;
        return nullptr;
    }
    // Capacity is in frames per channel: 48000 Hz for 20 seconds gives 960000.
    auto recorder = std::make_unique<JackRecorder> (jack.serverName(), (size_t) jack.sampleRate() * (size_t) seconds);
    if (! recorder->connectFrom ("JUCEJack"))
    {
        ADD_FAILURE() << "the recorder's connections to the device did not come live";
        return nullptr;
    }
    if (! pumpUntilBothOutputsActive (devices))
    {
        ADD_FAILURE() << "the device's two outputs did not become active";
        return nullptr;
    }
    return recorder;
}
} // namespace qvtest
