#pragma once

#include <functional>

namespace marrowick::lab
{
// The high-resolution millisecond counter the LAB's deadlines and status times are read from;
// tests hand in their own.
using MillisecondClock = std::function<double()>;

MillisecondClock systemMillisecondClock();
} // namespace marrowick::lab
