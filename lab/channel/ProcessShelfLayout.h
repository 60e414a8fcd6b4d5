#pragma once

#include "model/Project.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace marrowick::lab::shelf
{
// The process shelf's rectangles, hit test and texts as plain values.

inline constexpr int noCard = -1;
inline constexpr int eqCard = -2;

struct ShelfLayout
{
    juce::Rectangle<int> addButton, settingsButton;
    std::vector<juce::Rectangle<float>> cards;  // one per insert, in signal order
    juce::Rectangle<float> eqCard;              // empty without a track
};
ShelfLayout layoutShelf (int width, int height, bool hasTrack, int insertCount);

// The first insert card holding p, else eqCard inside the CHANNEL EQ card, else noCard.
int hitCard (const ShelfLayout& layout, juce::Point<float> p);
// The remove cross's area of an insert card.
juce::Rectangle<float> removeArea (juce::Rectangle<float> card);

// "TRACK 01 · KICK · 2 INSERTS · SIGNAL FLOWS LEFT TO RIGHT".
juce::String headerText (const Project& project, const juce::String& trackId);
// "BYPASSED", else the 1-based slot and " · ON".
juce::String cardStatus (int index, bool bypassed);
extern const juce::String noTrackText;
} // namespace marrowick::lab::shelf
