#pragma once

#include "model/Project.h"

#include <optional>

namespace marrowick::lab
{
// The project's further view settings ("loopEnabled", "rulerMode", "gridResolution", "lowerPanel",
// "mixDensity", ...), kept by name in its view state. The set is shared between project copies, so
// every change builds a new one.

std::optional<juce::var> viewSetting (const Project& project, const juce::Identifier& name);
juce::String viewSettingText (const Project& project, const juce::Identifier& name, const juce::String& fallback);
void setViewSetting (Project& project, const juce::Identifier& name, const juce::var& value);
void removeViewSetting (Project& project, const juce::Identifier& name);

// Whether positions read in bars: the ruler is in bars and the project has a tempo.
bool barsRulerActive (const Project& project);
} // namespace marrowick::lab
