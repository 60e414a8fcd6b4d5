#pragma once

#include "model/Project.h"

#include <array>
#include <optional>

namespace marrowick::lab
{
// Fitting a clip to whole bars of the project tempo, and where the tempo of a clip that is to
// follow the project tempo comes from.

inline constexpr std::array<double, 7> fitBarChoices { 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0 };

// "1/4 bar", "1/2 bar", "1 bar", "2 bars", ... for choice index 0 to 6.
juce::String fitBarLabel (size_t choiceIndex);

// The clip's length ratio when fitted to each choice; none at all without a project tempo.
using FitRatios = std::array<std::optional<double>, fitBarChoices.size()>;
FitRatios fitRatios (const Project& project, const Clip& clip);

// Within the stretch range of 50 to 200 %.
bool isFitInRange (double ratio);

// The in-range choice nearest to the clip's own length (smallest |ln ratio|; a tie keeps the
// earlier, smaller choice); none when no choice is in range.
std::optional<size_t> nearestFitChoice (const FitRatios& ratios);

struct TempoSource
{
    double bpm = 0.0;
    juce::String origin;  // empty when the clip's own settings hold it
};

// The clip's own source tempo; else the tempo typed in the pitch/time panel showing the clip;
// else one in its sound's name; else, with a project tempo, the tempo its current length implies.
std::optional<TempoSource> followTempoSource (const Project& project, const Clip& clip, std::optional<double> typedTempo);
} // namespace marrowick::lab
