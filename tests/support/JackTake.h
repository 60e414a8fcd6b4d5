#pragma once

#include "support/JackRecorder.h"

#include <gtest/gtest.h>

#include <functional>

namespace qvtest
{
// Records one take: starts the recorder afresh and runs `take`, which makes the program play and
// waits until what is to be compared has been recorded. A take in which the device overran so far
// that the recorder missed a cycle (jackd without realtime priority on a loaded machine) is no
// exact copy of what the program sent: it is voided and run again, up to `attempts` in all. The
// result fails with "device overran" when no take came through whole, so such a failure is told
// from a mismatch, a product fault; it fails as well when the take itself failed a fatal
// assertion. The take must leave the program where a new take can start from (seek first), and
// check nothing itself (a voided take's failed expectations would stay); the caller compares the
// recording (JackRecorder::heardFrom) once this succeeded.
::testing::AssertionResult recordTake (JackRecorder& recorder, const std::function<void()>& take, int attempts = 3);
} // namespace qvtest
