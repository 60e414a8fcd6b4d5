#pragma once

#include "audio/LabEngine.h"

#include <juce_core/juce_core.h>

namespace marrowick
{
class Workbench;

// One timing record: "requestedFrames", "deviceFrames", "deviceRate", "callbacks", "p50ms",
// "p95ms", "p99ms", "maxMs", "budgetMs" (block frames x 1000 / rate, 0 when the rate is not above
// 0) and "maxUnderBudget" (a budget above 0 that the slowest callback stayed under). A record of a
// sweep in which no callback ran has nothing measured and never says the budget held.
juce::var timingRecord (int requestedFrames, int deviceFrames, const lab::CallbackTimingStats& stats);

// Plays the current LAB project silently at the device buffer sizes 64, 256 and 1024, in that
// order, for listenMs each (1500 in the runs; the message thread sleeps meanwhile), and appends
// one timing record per size to `records`. It leaves the device at the last size, the monitor at 0
// and the transport stopped at the start; restoring the earlier setup is the caller's.
void sweepCallbackTiming (lab::LabEngine& engine, juce::Array<juce::var>& records, int listenMs = 1500);
// The same on the LAB engine of the workspace's LAB page.
void sweepCallbackTiming (Workbench& workbench, juce::Array<juce::var>& records);
} // namespace marrowick
