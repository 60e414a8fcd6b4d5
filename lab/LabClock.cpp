/*
 * Supplies a clock that reads JUCE's high-resolution counter at each call.
 */
#include "lab/LabClock.h"

#include <juce_core/juce_core.h>

namespace marrowick::lab
{
MillisecondClock systemMillisecondClock()
{
    return [] { return juce::Time::getMillisecondCounterHiRes(); };
}
} // namespace marrowick::lab
