#pragma once

#include "model/Project.h"

#include <juce_graphics/juce_graphics.h>

namespace marrowick::lab::settings
{
// The Channel Settings view and its window as plain values: which channel it shows, the texts of
// its channel box, where everything lies and where the window opens.

// The channel the view shows for a wanted id: that track or "MASTER"; a track that is gone (or an
// empty id) falls back to the first track, and to "MASTER" without tracks.
juce::String shownChannel (const Project& project, const juce::String& wanted);
// Track ids in order, then "MASTER", wrapping both ways; an unknown current id counts as the first.
juce::String steppedChannel (const Project& project, const juce::String& current, int delta);
// "TRACK 01 · KICK" for each track, then "MASTER".
juce::StringArray channelBoxTexts (const Project& project);
// The box's item id for a channel: track index + 1, or the last (MASTER) item.
int channelBoxItem (const Project& project, const juce::String& channelId);
// The channel an item id chooses: empty for ids at or below 0, "MASTER" past the tracks.
juce::String channelOfBoxItem (const Project& project, int itemId);
// Both add buttons: while the channel holds fewer inserts than the chain allows (also without a chain).
bool canAddInsert (const Project& project, const juce::String& channelId);
// The channel's display name + "  -  Channel Settings".
juce::String windowTitle (const Project& project, const juce::String& channelId);
// The window's first bounds: at most 1320 × 820 (40 and 60 px less than the display), centred on
// the workspace and kept inside the display's usable area.
juce::Rectangle<int> firstWindowBounds (juce::Rectangle<int> workspace, juce::Rectangle<int> display, juce::Rectangle<int> usableArea);

struct Layout
{
    juce::Rectangle<int> header, dot, previous, next, box;
    juce::Rectangle<int> left, middle, right;
    juce::Rectangle<int> insertsTitle, plus, list, addEffect;
    juce::Rectangle<int> fader, meter, gainText, panKnob, panText;
    juce::Rectangle<int> browser;  // where the effects browser sits while it is inside the view
};
// For a W × H view; `master` drops the pan rows, `insertRows` sizes the list, `effectTypes` the browser.
Layout layout (int width, int height, bool master, int insertRows, int effectTypes);
} // namespace marrowick::lab::settings
