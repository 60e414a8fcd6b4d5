#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace marrowick::lab
{
// The ADD EFFECT browser's list as plain values.

// The effect type ids whose name, category, description or id holds the query (trimmed, any
// case), in catalogue order; every type for an empty query.
std::vector<juce::String> filterEffectTypes (const juce::String& query);

// The keyboard selection after Down (+1) or Up (-1) in a list of `rows` rows.
int stepSelection (int selected, int step, int rows);

// Top of the card of row r, and the row whose card holds (x, y) in a browser `width` wide.
float browserRowTop (int row);
std::optional<int> browserRowAt (float x, float y, float width, int rows);
} // namespace marrowick::lab
