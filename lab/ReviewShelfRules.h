#pragma once

#include "lab/LabGeneration.h"

#include <juce_graphics/juce_graphics.h>

namespace marrowick::lab
{
// The review shelf's geometry for a size: up to four tiles of candidates.
struct ShelfTile
{
    juce::Rectangle<float> area;
    float centreY = 0.0f;
    float right() const { return area.getRight(); }
    juce::Rectangle<float> playHit() const { return { right() - 189.0f, centreY - 20.0f, 40.0f, 40.0f }; }
    juce::Rectangle<float> buttonRow() const { return { right() - 144.0f, centreY - 18.0f, 132.0f, 36.0f }; }
    juce::Rectangle<float> replaceButton() const { return { right() - 144.0f, centreY - 18.0f, 64.0f, 36.0f }; }
    juce::Rectangle<float> trackButton() const { return { right() - 76.0f, centreY - 18.0f, 64.0f, 36.0f }; }
    float disc() const { return std::min (area.getHeight() - 14.0f, 56.0f); }
};
ShelfTile shelfTile (int index, int width, int height);
inline juce::Rectangle<float> shelfCloseBox (int width) { return { static_cast<float> (width) - 28.0f, 0.0f, 28.0f, 26.0f }; }
inline juce::Rectangle<float> shelfCancelBox (int width) { return { static_cast<float> (width) - 100.0f, 0.0f, 70.0f, 26.0f }; }

// A job is shown and running.
bool shelfJobRunning (const ShelfContent& content);

// The status at the shelf's top right, and whether it is a problem (not started or failed).
struct ShelfStatus
{
    juce::String text;
    bool problem = false;
};
ShelfStatus shelfStatus (const ShelfContent& content);

// What a press does.
enum class ShelfAction { none, close, cancel, select, audition, replace, insert };
struct ShelfHit
{
    ShelfAction action = ShelfAction::none;
    int tile = -1;
};
ShelfHit shelfHit (const ShelfContent& content, juce::Point<float> p, int width, int height);
// A drag may start from this press: inside a candidate tile, not on its button row nor play button.
bool shelfDragMayStart (const ShelfContent& content, int tile, juce::Point<float> press, int width, int height);
} // namespace marrowick::lab
