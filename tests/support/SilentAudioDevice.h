#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace qvtest
{
// Opens an output device on the manager that is there (named "Silent test output", 2 outputs at
// the rate and block size given) but never calls back: what plays stays where it was put, as on a
// device that is paused. The manager then knows no other device type. False when it did not open.
bool openSilentOutput (juce::AudioDeviceManager& manager, double rate = 48000.0, int blockSize = 256);
} // namespace qvtest
