#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace marrowick::lab
{
// `count` peak values of a rendered WAV for the render card: value i is the largest absolute sample
// of either channel over frames floor(n i / count) .. floor(n (i + 1) / count), capped at 1. Empty
// when the file cannot be read as a WAV or holds no samples. Reads the file: job thread only.
std::vector<float> readRenderPeaks (const juce::File& wav, int count);
} // namespace marrowick::lab
