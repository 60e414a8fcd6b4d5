/*
 * Works out an effect window's size, position and title from the values passed in, and keeps no
 * state between calls.
 */
#include "lab/effects/EffectWindowRules.h"

#include "model/EffectCatalogue.h"
#include "model/ProjectQueries.h"

namespace marrowick::lab
{
juce::Rectangle<int> effectWindowSize (const juce::String& effectType)
{
    return effectType == "osken" ? juce::Rectangle<int> (1000, 680) : juce::Rectangle<int> (900, 600);
}

juce::Rectangle<int> placeEffectWindow (std::optional<juce::Rectangle<int>> remembered, juce::Rectangle<int> size,
                                        juce::Rectangle<int> anchor, juce::Rectangle<int> usable, int openWindows)
{
    auto r = remembered.has_value() ? *remembered : size.withCentre (anchor.getCentre());
    // The count includes the window being placed, so the first one is not shifted and the third
    // moves by 56 px.
    const int cascade = 28 * std::max (openWindows - 1, 0);
    r.translate (cascade, cascade);
    // The size shrinks before the position is clamped; a window wider than the usable area would
    // otherwise give jlimit an upper bound below its lower one.
    r.setWidth (std::min (r.getWidth(), usable.getWidth()));
    r.setHeight (std::min (r.getHeight(), usable.getHeight()));
    r.setX (juce::jlimit (usable.getX(), usable.getRight() - r.getWidth(), r.getX()));
    r.setY (juce::jlimit (usable.getY(), usable.getBottom() - r.getHeight(), r.getY()));
    return r;
}

juce::String effectWindowTitle (const Project& project, const juce::String& insertId)
{
    const auto where = findInsert (project, insertId);
    if (! where.has_value())
        return {};
    const auto* type = findEffectType (where->slot->kind);
    juce::String channel = where->channelId;
    // With no matching track the channel's id stands in for the name.
    if (const auto* track = findTrack (project, where->channelId))
        channel = track->name;
    return (type != nullptr ? type->name : juce::String ("Effect")) + "  -  " + channel + "  -  insert "
           + juce::String (where->index + 1);
}
} // namespace marrowick::lab
