/*
 * Filters the effect catalogue for a search text and does the browser list's selection and row
 * geometry without keeping state.
 */
#include "lab/effects/EffectBrowserRules.h"

#include "model/EffectCatalogue.h"

namespace marrowick::lab
{
std::vector<juce::String> filterEffectTypes (const juce::String& query)
{
    const auto q = query.trim().toLowerCase();
    std::vector<juce::String> ids;
    for (const auto& t : effectCatalogue())
        if (q.isEmpty() || t.name.toLowerCase().contains (q) || t.category.toLowerCase().contains (q)
            || t.description.toLowerCase().contains (q) || t.id.contains (q))
            ids.push_back (t.id);
    return ids;
}

int stepSelection (int selected, int step, int rows)
{
    // Stops at the ends instead of wrapping: with 5 rows, Down from 4 stays at 4.
    return step > 0 ? std::min (selected + 1, rows - 1) : std::max (selected - 1, 0);
}

float browserRowTop (int row)
{
    return 128.0f + 64.0f * (float) row;
}

std::optional<int> browserRowAt (float x, float y, float width, int rows)
{
    if (! (x >= 20.0f && x < width - 20.0f))
        return std::nullopt;
    // Cards are 56 high at a pitch of 64, so row 0 covers 128 to 184 and a click at 186 falls in
    // the gap.
    for (int r = 0; r < rows; ++r)
        if (y >= browserRowTop (r) && y < browserRowTop (r) + 56.0f)
            return r;
    return std::nullopt;
}
} // namespace marrowick::lab
