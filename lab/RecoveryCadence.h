#pragma once

#include "lab/LabEditCycle.h"

namespace marrowick::lab
{
// When the LAB timer writes the recovery journal: once the history's autosave deadline has passed,
// and after a failed write every 3000 ms until one succeeds, each failure reported as a warning.
class RecoveryCadence
{
public:
    static constexpr double retryDelayMs = 3000.0;

    // Called on every timer tick with the current time; true when it wrote a journal.
    bool tick (LabEditCycle& cycle, const juce::File& labRoot, double nowMs);

    double retryDeadline() const { return retryAt; }

private:
    double retryAt = 0.0;
};
} // namespace marrowick::lab
