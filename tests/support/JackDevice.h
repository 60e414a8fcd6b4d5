#pragma once

#include "support/JackRecorder.h"
#include "support/JackServer.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <chrono>
#include <memory>

namespace qvtest
{
// Puts the device manager on the test server's JACK device with two outputs and no inputs; the
// error text, empty when it opened.
juce::String openJackOutput (juce::AudioDeviceManager& devices);

// JUCE reads which of its JACK outputs are connected when the device opens and corrects that only
// on the message thread: runs the message loop until both outputs are active.
bool pumpUntilBothOutputsActive (juce::AudioDeviceManager& devices, std::chrono::milliseconds timeout = std::chrono::seconds (10));

// The device manager on the test server's JACK device, a recorder of `seconds` capacity connected
// to its outputs and both outputs active: ready for a take (support/JackTake.h). Nothing (and a
// test failure) when any step failed.
std::unique_ptr<JackRecorder> listenToJackOutput (juce::AudioDeviceManager& devices, const JackServer& jack, int seconds = 20);
} // namespace qvtest
