/*
 * Turns a channel's chain into list rows, and pointer positions into row parts, gaps and new chain
 * indices. Rows start every rowPitch from y 0, and the hit tests, heights and drop line depend on
 * that spacing. In a drag, dropGap finds the gap, dropLineY places its line and moveTarget gives
 * the index.
 */
#include "lab/channel/InsertListRules.h"

#include "model/EffectCatalogue.h"
#include "model/ProjectQueries.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab::inserts
{
std::vector<InsertRow> insertRows (const Project& project, const juce::String& channelId)
{
    std::vector<InsertRow> rows;
    const auto* chain = insertChain (project, channelId);
    if (chain == nullptr)
        return rows;
    for (const auto& slot : *chain)
    {
        const auto* type = findEffectType (slot.kind);
        rows.push_back ({ slot.instanceId, type != nullptr ? type->name : slot.kind, slot.kind, slot.bypass });
    }
    return rows;
}

int listHeight (int rowCount)
{
    return std::max (rowCount, 1) * (int) rowPitch - 6;
}

juce::String emptyText (const juce::String& channelId)
{
    return channelId == masterChannelId ? "NO MASTER EFFECTS YET" : "NO EFFECTS YET";
}

juce::String rowNumber (int row)
{
    return juce::String (row + 1).paddedLeft ('0', 2);
}

bool insideRemoveButton (float x, float y, float width, int row)
{
    const float top = rowPitch * (float) row;
    return x >= width - 59.0f && x < width - 29.0f && y >= top - 3.0f && y < top + 41.0f;
}

Press pressAt (float x, float y, float width, int rowCount)
{
    Press press;
    if (x < 0.0f || x >= width)
        return press;
    for (int k = 0; k < rowCount; ++k)
    {
        const float top = rowPitch * (float) k;
        // The 6 px between two rows belong to neither, so a press there hits nothing.
        if (y < top || y >= top + rowHeight)
            continue;
        press.row = k;
        // Tested before the remove button, because the two share the 5 px from width - 34 to width
        // - 29.
        if (x >= width - 34.0f && y >= top - 4.0f && y < top + 42.0f)
            press.part = Part::bypass;
        else if (insideRemoveButton (x, y, width, k))
            press.part = Part::remove;
        else
            press.part = Part::row;
        return press;
    }
    return press;
}

int dropGap (float y, int rowCount)
{
    // Adding half a pitch switches gaps mid-row: y 21 gives gap 0 and y 22 gives gap 1.
    return std::clamp ((int) std::floor ((y + rowPitch / 2.0f) / rowPitch), 0, rowCount);
}

std::optional<int> moveTarget (int pressedRow, int gap)
{
    // Taking the row out moves later rows up one. Row 1 dropped into gap 3 lands at index 2, while
    // gaps 1 and 2 leave it in place.
    const int newIndex = pressedRow < gap ? gap - 1 : gap;
    if (newIndex == pressedRow)
        return std::nullopt;
    return newIndex;
}

float dropLineY (int gap, int rowCount)
{
    if (gap >= rowCount && rowCount > 0)
        return rowPitch * (float) (rowCount - 1) + rowHeight + 3.0f;
    return rowPitch * (float) gap - 3.0f;
}
} // namespace marrowick::lab::inserts
