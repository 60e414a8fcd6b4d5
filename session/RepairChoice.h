#pragma once

#include <juce_core/juce_core.h>

namespace marrowick
{
// The choice made in the connection-recovery dialog; the session only carries it to the repair.
struct RepairChoice
{
    juce::File stateDirectory, libraryRoot, runtimeFile, launcherPath;
    juce::String label, detail;
    bool createsNewWorkspace = false;
    juce::String expectedFingerprint;
    juce::File engineFolder;
};
} // namespace marrowick
