#pragma once

#include "model/Project.h"

#include <optional>

namespace marrowick::lab
{

// Project-wide timing edits. A tempo change keeps the musical position of every clip that follows
// the tempo (re-stretching it to span the same beats) and of the loop range; other clips keep
// their frames. On failure nothing has changed.

// No tempo clears the project tempo; the time signature is set either way.
[[nodiscard]] juce::Result setTempoAndTimeSignature (Project& project, std::optional<double> tempoBpm, int numerator,
                                                     int denominator);

// No range removes the loop range.
[[nodiscard]] juce::Result setLoopRange (Project& project, std::optional<RenderRange> range);

void setLoopEnabled (Project& project, bool enabled);

} // namespace marrowick::lab
