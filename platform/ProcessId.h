#pragma once

#include <cstdint>

namespace marrowick::platform
{
// A process as the system numbers it. Zero (the default) names no process; the number is only a
// name, valid while that process runs.
class ProcessId
{
public:
    constexpr ProcessId() = default;
    constexpr explicit ProcessId (std::int64_t systemNumber) : number (systemNumber) {}

    constexpr std::int64_t value() const { return number; }
    // A number the system can give a process: positive and within its range.
    bool isValid() const { return number > 0 && number <= largestValue(); }

    constexpr bool operator== (const ProcessId& other) const { return number == other.number; }
    constexpr bool operator!= (const ProcessId& other) const { return number != other.number; }
    constexpr bool operator< (const ProcessId& other) const { return number < other.number; }

    // The largest number the system gives a process.
    static std::int64_t largestValue();
    // This program's own process.
    static ProcessId current();

private:
    std::int64_t number = 0;
};
} // namespace marrowick::platform
