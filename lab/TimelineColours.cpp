/*
 * Picks the timeline's colours, matching track tokens by exact, case-sensitive text and sending
 * the rest, the empty token included, to the accent, so that a track can't end up without a
 * colour.
 */
#include "lab/TimelineColours.h"

#include "visual/Palette.h"


namespace marrowick::lab::timeline
{
juce::Colour accentColour()
{
    return visual::colour (visual::Role::orange);
}

juce::Colour frameColour()
{
    return juce::Colour (0xFF141617);
}

juce::Colour trackColour (const juce::String& token)
{
    if (token == "cyan")
        return juce::Colour (0xFF3FDBE6);
    if (token == "yellow")
        return visual::colour (visual::Role::yellow);
    if (token == "neutral")
        return juce::Colour (0xFFD3D6D5);
    if (token == "aqua")
        return juce::Colour (0xFF5CD0D8);
    return accentColour();
}
} // namespace marrowick::lab::timeline
