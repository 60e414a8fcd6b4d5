/*
 * Describes a device that never calls back and hands it to openTestOutput, which registers and
 * opens it.
 */
#include "support/SilentAudioDevice.h"

#include "support/VirtualAudioDevice.h"

namespace qvtest
{
bool openSilentOutput (juce::AudioDeviceManager& manager, double rate, int blockSize)
{
    return openTestOutput (manager, { "Silent test", "Silent test output", { rate }, { blockSize }, false }, rate, blockSize);
}
} // namespace qvtest
