/*
 * Computes where the shelf's buttons and cards go, which card a point hits and what the texts say,
 * all from plain arguments without stored state. The hit test works on the rectangles of an
 * earlier layout, so it must get the one that was drawn.
 */
#include "lab/channel/ProcessShelfLayout.h"

#include "lab/TimelineTexts.h"
#include "model/ProjectQueries.h"

#include <algorithm>

namespace marrowick::lab::shelf
{
const juce::String noTrackText { "Select a clip: PROCESS shows its track's effects and channel EQ." };

ShelfLayout layoutShelf (int width, int height, bool hasTrack, int insertCount)
{
    ShelfLayout l;
    const int a = height < 100 ? 28 : 34;
    // Placed from the right edge with 8 px between them: at width 800 settings starts at 610 and
    // add spans 452 to 602.
    l.settingsButton = { width - 190, 2, 190, a };
    l.addButton = { l.settingsButton.getX() - 158, 2, 150, a };
    if (! hasTrack)
        return l;
    const float y = (float) a + 6.0f;
    // A height of 90 gives y 34 and cards 54 high. Below 76 the cards stay 40 high and run past
    // the bottom.
    const float h = std::clamp ((float) height - y - 2.0f, 40.0f, 60.0f);
    for (int i = 0; i < insertCount; ++i)
        l.cards.emplace_back (164.0f * (float) i, y, 156.0f, h);
    l.eqCard = { 164.0f * (float) insertCount, y, 120.0f, h };
    return l;
}

int hitCard (const ShelfLayout& layout, juce::Point<float> p)
{
    for (size_t i = 0; i < layout.cards.size(); ++i)
        if (layout.cards[i].contains (p))
            return (int) i;
    return layout.eqCard.contains (p) ? eqCard : noCard;
}

juce::Rectangle<float> removeArea (juce::Rectangle<float> card)
{
    // Reaches 1 px beyond the card's top and right edges, where hitCard does not report this card.
    return { card.getRight() - 27.0f, card.getY() - 1.0f, 28.0f, 28.0f };
}

juce::String headerText (const Project& project, const juce::String& trackId)
{
    const auto* track = findTrack (project, trackId);
    if (track == nullptr)
        return {};
    const auto n = track->inserts.size();
    const auto& dot = timeline::nameSeparator;
    const juce::String count = n == 0 ? juce::String ("NO INSERTS") : juce::String ((int) n) + (n == 1 ? " INSERT" : " INSERTS");
    return timeline::channelName (project, trackId, true) + dot + count + dot + "SIGNAL FLOWS LEFT TO RIGHT";
}

juce::String cardStatus (int index, bool bypassed)
{
    return bypassed ? juce::String ("BYPASSED") : juce::String (index + 1) + timeline::nameSeparator + "ON";
}
} // namespace marrowick::lab::shelf
