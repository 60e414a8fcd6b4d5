#pragma once

#include "proof/RunContext.h"

namespace marrowick
{
// The LAB device run, second of the LAB chain: reports the audio callbacks of the render run's
// muted five-lane playback ("liveFiveLanePlayback"), then checks nine lanes in the mix, a project
// with missing media, bounce in place, the render card, the drop ghost and the insertion of
// Library sounds, which it leaves running for the Library drop check (dropCheckAt). It adds 9 to
// labRunChecks.
void runLabDeviceRun (RunContext& run);

// Moves a file away for as long as this lives and back when it goes, whatever happened meanwhile.
// It moves nothing unless the file lies inside `allowedRoot` (the run's own LAB root).
class MovedAway
{
public:
    MovedAway (const juce::File& file, const juce::File& parkedAs, const juce::File& allowedRoot);
    ~MovedAway();
    MovedAway (const MovedAway&) = delete;
    MovedAway& operator= (const MovedAway&) = delete;
    bool moved() const { return away; }

private:
    juce::File original, parked;
    bool away = false;
};
} // namespace marrowick
