#pragma once

#include <juce_graphics/juce_graphics.h>

namespace marrowick::visual
{
// The product wordmark as vector paths in a design space of their own: the letters, and one accent
// bar drawn apart in a gradient. Built once, on first use.
struct WordmarkPaths
{
    juce::Path letters;
    juce::Path accent;
};

const WordmarkPaths& wordmarkPaths();

// Fits the mark into `box` (centred, aspect kept), fills the letters with `colour` and the accent with
// its red-orange-yellow gradient.
void drawWordmark (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour);
} // namespace marrowick::visual
