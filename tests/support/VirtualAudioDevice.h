#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

namespace qvtest
{
// An output-only device type for tests: one device of two output channels at the listed rates
// and buffer sizes (a request for another takes the nearest listed one). With `callsBack` the
// device's own thread calls the callback once per block period with a silent block, as a sound
// card's clock would; without it the device opens and starts but never calls back.
struct TestOutputSpec
{
    juce::String typeName, deviceName;
    juce::Array<double> rates;
    juce::Array<int> bufferSizes;
    bool callsBack = true;
};

std::unique_ptr<juce::AudioIODeviceType> makeTestOutputType (TestOutputSpec spec);

// Registers the type on the manager (unless it is the current one already) and opens its device
// at the rate and block size; false when it did not open.
bool openTestOutput (juce::AudioDeviceManager& manager, const TestOutputSpec& spec, double rate, int blockSize);

// The virtual device of the runs' tests and the run host: "Virtual output" of the type "Virtual",
// at 44100 or 48000 Hz, granting the buffer sizes the callback timing sweep asks for (64, 256,
// 1024) unless others are listed, calling back at the block period.
inline const juce::String virtualTypeName ("Virtual");
inline const juce::String virtualDeviceName ("Virtual output");
bool openVirtualOutput (juce::AudioDeviceManager& manager, double rate = 48000.0, int blockSize = 256,
                        juce::Array<int> bufferSizes = { 64, 256, 1024 });
} // namespace qvtest
