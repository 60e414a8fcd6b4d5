#pragma once

#include "model/Project.h"

#include <vector>

namespace marrowick::lab
{

// Whether the clips of one track overlap only as crossfades: at most two clips at once, each pair
// that overlaps only partly (different starts, neither inside the other), with the earlier clip's
// fade-out and the later one's fade-in both exactly their overlap. A failed result holds the
// sentence for the first offending pair in the track's order (by the first clip's place, then the
// second's). O(n log n), so that a track of tens of thousands of clips checks quickly.
[[nodiscard]] juce::Result checkClipOverlaps (const std::vector<Clip>& clips);

} // namespace marrowick::lab
