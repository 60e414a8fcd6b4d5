/*
 * Works out where the shelf's tiles lie, what its status says and what a press does. Presses and
 * drags both rebuild the rectangles through shelfTile, so they must be given the size the shelf is
 * shown at. No state is kept between calls.
 */
#include "lab/ReviewShelfRules.h"

namespace marrowick::lab
{
ShelfTile shelfTile (int index, int width, int height)
{
    // Three gaps of 14 px make the 42: at width 1042 a tile is 250 wide and tile 1 starts at 264.
    const float tw = (static_cast<float> (width) - 42.0f) / 4.0f;
    const float hh = std::max (static_cast<float> (height) - 32.0f, 56.0f);
    ShelfTile t;
    t.area = { static_cast<float> (index) * (tw + 14.0f), 30.0f, tw, hh };
    t.centreY = 30.0f + hh / 2.0f;
    return t;
}

bool shelfJobRunning (const ShelfContent& content) { return content.status.jobIsLabs && content.status.jobActive; }

ShelfStatus shelfStatus (const ShelfContent& content)
{
    // The order is the priority: a running job hides an older refusal, which in turn hides a
    // failed job.
    if (shelfJobRunning (content))
        return { "GENERATING  " + content.status.progressText, false };
    if (content.notStarted.isNotEmpty())
        return { "NOT STARTED: " + content.notStarted, true };
    if (content.status.jobIsLabs && content.status.jobState == "failed")
        return { "FAILED: " + content.status.errorText, true };
    const auto n = content.candidates.size();
    return { juce::String (static_cast<int> (n)) + (n == 1 ? " CANDIDATE" : " CANDIDATES"), false };
}

ShelfHit shelfHit (const ShelfContent& content, juce::Point<float> p, int width, int height)
{
    if (shelfCloseBox (width).contains (p))
        return { ShelfAction::close, -1 };
    if (shelfJobRunning (content) && shelfCancelBox (width).contains (p))
        return { ShelfAction::cancel, -1 };
    const int n = std::min (static_cast<int> (content.candidates.size()), 4);
    for (int i = 0; i < n; ++i)
    {
        const auto tile = shelfTile (i, width, height);
        // The buttons are measured from the tile's right edge and can reach past the left one on a
        // narrow tile, so this test comes first.
        if (! tile.area.contains (p))
            continue;
        if (tile.playHit().contains (p))
            return { ShelfAction::audition, i };
        if (content.clipAi && tile.replaceButton().contains (p))
            return { ShelfAction::replace, i };
        // Without clipAi the whole row inserts; with it, a press in the 4 px between the two
        // buttons only selects.
        if (content.clipAi ? tile.trackButton().contains (p) : tile.buttonRow().contains (p))
            return { ShelfAction::insert, i };
        return { ShelfAction::select, i };
    }
    return {};
}

bool shelfDragMayStart (const ShelfContent& content, int tile, juce::Point<float> press, int width, int height)
{
    if (tile < 0 || tile >= std::min (static_cast<int> (content.candidates.size()), 4))
        return false;
    const auto t = shelfTile (tile, width, height);
    // The play button is a button too: a press there auditions and never drags.
    return t.area.contains (press) && ! t.buttonRow().contains (press) && ! t.playHit().contains (press);
}
} // namespace marrowick::lab
