#include "support/JackTake.h"

#include <iostream>

namespace qvtest
{
namespace
{
std::string disturbance (const JackRecorder& recorder)
{
    return std::to_string (recorder.overruns()) + " overruns, " + std::to_string (recorder.cycleBreaks()) + " cycle breaks";
}
} // namespace

::testing::AssertionResult recordTake (JackRecorder& recorder, const std::function<void()>& take, int attempts)
{
    std::string voided;
    for (int attempt = 1; attempt <= attempts; ++attempt)
    {
        if (! recorder.restart())
            return ::testing::AssertionFailure() << "the recorder's cycles stopped";
        take();
        // A missed cycle shows as a break in the cycle after it, a server overrun on its notification
        // thread a little later: two more cycles let both be counted.
        const bool cycling = recorder.waitForCycles (2);
        if (::testing::Test::HasFatalFailure())
            return ::testing::AssertionFailure() << "the take failed" << (recorder.missedACycle() ? " (device overran: " + disturbance (recorder) + ")" : "");
        if (! cycling)
            return ::testing::AssertionFailure() << "the recorder's cycles stopped";
        if (! recorder.missedACycle())
        {
            // Late cycles lose nothing in sync mode; said here so a mismatch after them can be weighed.
            if (recorder.overruns() > 0)
                std::cout << "[ take     ] take " << attempt << " kept (" << disturbance (recorder) << ")" << std::endl;
            return ::testing::AssertionSuccess();
        }
        voided += (voided.empty() ? "" : "; ") + disturbance (recorder);
        std::cout << "[ take     ] device overran in take " << attempt << " (" << disturbance (recorder) << "), voided" << std::endl;
    }
    return ::testing::AssertionFailure() << "device overran in all " << attempts << " takes (" << voided << ")";
}
} // namespace qvtest
