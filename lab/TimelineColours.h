#pragma once

#include <juce_graphics/juce_graphics.h>

namespace marrowick::lab::timeline
{
// The colour of a track's colour token: fixed for "cyan", "neutral" and "aqua", the style's yellow
// for "yellow" and its accent (which follows the theme) for "orange" and anything else.
juce::Colour trackColour (const juce::String& token);
// The style's accent colour of the current theme.
juce::Colour accentColour();
// The LAB page's timeline frame, which it paints behind the timeline in both themes.
juce::Colour frameColour();
} // namespace marrowick::lab::timeline
