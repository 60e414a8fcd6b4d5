#pragma once

#include <juce_graphics/juce_graphics.h>

namespace marrowick::visual
{
// The names drawIcon knows, in the order of the icon table.
const juce::StringArray& iconNames();

// Draws the named line icon in a 20 x 20 box centred in `bounds`; unknown names draw nothing.
void drawIcon (juce::Graphics& g, const juce::String& name, juce::Rectangle<float> bounds, juce::Colour colour);

// A small "v" stroke centred at `centre`, `size` wide on each side.
void drawChevron (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour, float size);
} // namespace marrowick::visual
