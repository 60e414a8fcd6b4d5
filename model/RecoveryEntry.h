#pragma once

#include "model/Project.h"

namespace marrowick::lab
{

// One recovery journal found at start-up.
struct RecoveryEntry
{
    juce::File journalFile;
    juce::File packageFolder;
    Project project;
    juce::Time journalTime;  // the journal file's modification time
};

} // namespace marrowick::lab
