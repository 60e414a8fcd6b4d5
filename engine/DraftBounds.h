#pragma once

#include <cmath>
#include <cstdint>

namespace marrowick
{
// The bounds of a generation draft as the engine accepts a request: a length of 0.1 to 120 seconds
// and 1 to 4 candidates (both bounds included). The saved session, the drafts and the request all
// hold to them.
inline constexpr double shortestDraftSeconds = 0.1, longestDraftSeconds = 120.0;
inline constexpr int fewestDraftVariants = 1, mostDraftVariants = 4;

inline bool isDraftLength (double seconds)
{
    return std::isfinite (seconds) && seconds >= shortestDraftSeconds && seconds <= longestDraftSeconds;
}

inline bool isDraftCount (int64_t variants) { return variants >= fewestDraftVariants && variants <= mostDraftVariants; }
} // namespace marrowick
