#pragma once

#include "model/Project.h"

#include <optional>
#include <vector>

namespace marrowick::lab::inserts
{
// The insert list's rows, hit areas and reordering as plain values.

inline constexpr float rowHeight = 38.0f;
inline constexpr float rowPitch = 44.0f;
// A press must move this far before it becomes a drag.
inline constexpr float dragThreshold = 5.0f;

struct InsertRow
{
    juce::String insertId, name, effectType;
    bool bypassed = false;
};

// The channel's chain in order ("MASTER" or a track id); empty when the channel has none. A type
// the catalogue does not know shows its id as its name.
std::vector<InsertRow> insertRows (const Project& project, const juce::String& channelId);

// The height that shows every row, one row's worth when there are none.
int listHeight (int rowCount);
// "NO MASTER EFFECTS YET" or "NO EFFECTS YET".
juce::String emptyText (const juce::String& channelId);
// "01", "02", ...
juce::String rowNumber (int row);

enum class Part
{
    none,
    row,
    bypass,
    remove
};
struct Press
{
    int row = -1;
    Part part = Part::none;
};
// What a press at (x, y) in a list `width` wide with `rowCount` rows hits; where the bypass and
// remove buttons overlap the bypass button wins.
Press pressAt (float x, float y, float width, int rowCount);
bool insideRemoveButton (float x, float y, float width, int row);

// The gap a drag at y points to: 0 above the first row, rowCount below the last.
int dropGap (float y, int rowCount);
// The chain index a row dropped into a gap moves to; nothing when it stays where it is.
std::optional<int> moveTarget (int pressedRow, int gap);
// The y of the drop line's centre for a gap.
float dropLineY (int gap, int rowCount);
} // namespace marrowick::lab::inserts
