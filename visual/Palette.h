#pragma once

#include "visual/Theme.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace marrowick::visual
{
// The named colour roles every drawing of the program takes its colours from.
enum class Role
{
    paper, ink, muted, hair, orange, yellow, sky, stone,
    surface, panel, well, card, raised, popup, button, switchTrack, switchKnob,
    selectionTint, accentWash, rule, subtleInk, rowTint, alert, backdropCentre, backdropEdge,
    onAccent, wordmark
};

inline constexpr int roleCount = 27;

struct Palette
{
    std::array<juce::Colour, roleCount> colours;

    juce::Colour operator[] (Role role) const { return colours[static_cast<size_t> (role)]; }
    juce::Colour& operator[] (Role role) { return colours[static_cast<size_t> (role)]; }
    bool operator== (const Palette& other) const { return colours == other.colours; }
};

// The colour with its alpha byte set to round (fraction x 255), ties to even, clamped to 0..255.
juce::Colour withAlphaFraction (juce::Colour colour, double fraction);

Palette lightPalette();
Palette darkPalette();
Palette paletteFor (Theme theme);

// The process-wide theme and palette, read by paint code; message thread only. Light at start.
Theme currentTheme();
const Palette& currentPalette();
juce::Colour colour (Role role);

// Makes `theme` current and copies its palette into the process-wide one.
void installTheme (Theme theme);
} // namespace marrowick::visual
