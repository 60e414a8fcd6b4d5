#pragma once

#include <juce_graphics/juce_graphics.h>

namespace marrowick::lab
{
// The small line icon of an effect type (a triangle for the dynamics, a filter slope, two waves
// for the chorus, a tail for the reverb, fading taps for the delay, a zigzag otherwise), 18 x 16,
// centred in the bounds.
void paintEffectIcon (juce::Graphics& g, const juce::String& effectType, juce::Rectangle<float> bounds, juce::Colour colour);
} // namespace marrowick::lab
