#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

namespace qvtest
{
// A virtual audio device type for the runs' tests and the run host: one output device ("Virtual
// output", two channels) at 44100 or 48000 Hz whose own thread calls the callback once per block
// period with a silent block. It grants the buffer sizes it lists (by default 64, 256 and 1024,
// the sizes the callback timing sweep asks for) and takes the nearest listed one otherwise.
inline const juce::String virtualTypeName ("Virtual");
inline const juce::String virtualDeviceName ("Virtual output");

std::unique_ptr<juce::AudioIODeviceType> makeVirtualDeviceType (juce::Array<int> bufferSizes = { 64, 256, 1024 });

// Registers the type on the manager and opens its device at the rate and block size; false when
// it did not open. The manager then plays on it until its setup changes.
bool openVirtualOutput (juce::AudioDeviceManager& manager, double rate = 48000.0, int blockSize = 256,
                        juce::Array<int> bufferSizes = { 64, 256, 1024 });
} // namespace qvtest
