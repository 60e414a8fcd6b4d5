/*
 * Picks a tile's palette colour from its result slot or, for a negative slot, from a hash of the
 * sound's id.
 */
#include "braxel/SoundTileColour.h"

#include "visual/Palette.h"

namespace marrowick
{
juce::uint32 soundColourHash (const juce::String& artifactId)
{
    juce::uint32 h = 0;
    for (auto p = artifactId.getCharPointer(); ! p.isEmpty();)
        h = (juce::uint32) p.getAndAdvance() + 31u * h;
    return h;
}

juce::Colour soundTileColour (const juce::String& artifactId, int slot)
{
    using visual::Role;
    static constexpr Role roles[] { Role::orange, Role::stone, Role::yellow, Role::sky };
    // Slots wrap, so slot 5 would take index 1; an id of just "a" hashes to 97, and 97 & 3 is also
    // 1, stone.
    const auto index = slot >= 0 ? (juce::uint32) slot % 4u : soundColourHash (artifactId) & 3u;
    return visual::colour (roles[index]);
}
} // namespace marrowick
