/*
 * Builds the light and dark colour tables and keeps the one theme and palette that paint code
 * reads. All access goes through a single function-local state object, so a read after
 * installTheme gives the new colours. Theme and palette are replaced together and without a lock.
 */
#include "visual/Palette.h"

#include <cmath>

namespace marrowick::visual
{
namespace
{
struct ProcessTheme
{
    Theme theme = Theme::light;
    Palette palette = lightPalette();
};

ProcessTheme& processTheme()
{
    // Created on the first call, so even code that runs during static initialisation finds a
    // complete light palette.
    static ProcessTheme state;
    return state;
}

juce::Colour argb (juce::uint32 value) { return juce::Colour (value); }
} // namespace

juce::Colour withAlphaFraction (juce::Colour colour, double fraction)
{
    // Written as a negation so that NaN, which fails every comparison, also ends here instead of
    // reaching the cast.
    if (! (fraction > 0.0))
        return colour.withAlpha (static_cast<juce::uint8> (0));
    if (fraction >= 1.0)
        return colour.withAlpha (static_cast<juce::uint8> (255));
    // nearbyint follows the default rounding mode, which rounds ties to even.
    return colour.withAlpha (static_cast<juce::uint8> (std::nearbyint (fraction * 255.0)));
}

Palette lightPalette()
{
    Palette p;
    p[Role::paper] = argb (0xFFF5F3EF);
    p[Role::ink] = argb (0xFF151514);
    p[Role::muted] = argb (0xFF706D68);
    p[Role::hair] = argb (0xFFD6D2CB);
    p[Role::orange] = argb (0xFFF75624);
    p[Role::yellow] = argb (0xFFFFD325);
    p[Role::sky] = argb (0xFFA7E1E4);
    p[Role::stone] = argb (0xFFE3E1DD);
    p[Role::surface] = argb (0xFFFCFBF8);
    p[Role::panel] = argb (0xFFF8F7F3);
    p[Role::well] = argb (0xFFDCD8D2);
    p[Role::card] = argb (0xFFFBFAF7);
    p[Role::raised] = argb (0xFFFFFFFF);
    // From here on some roles copy entries of this same table, so paper, ink and stone must be
    // assigned before they are read.
    p[Role::popup] = p[Role::paper];
    p[Role::button] = withAlphaFraction (p[Role::stone], 0.65);
    p[Role::switchTrack] = p[Role::stone];
    p[Role::switchKnob] = p[Role::paper];
    p[Role::selectionTint] = argb (0xFFFCE4DB);
    p[Role::accentWash] = argb (0xFFFFF4EF);
    p[Role::rule] = argb (0xFFBCB7B0);
    p[Role::subtleInk] = argb (0xFF68635F);
    p[Role::rowTint] = argb (0xFFE6E2DD);
    p[Role::alert] = argb (0xFFA33B25);
    p[Role::backdropCentre] = argb (0xFFFBFAF7);
    p[Role::backdropEdge] = argb (0xFFF0EEEA);
    p[Role::onAccent] = p[Role::ink];
    p[Role::wordmark] = p[Role::ink];
    return p;
}

Palette darkPalette()
{
    // Only yellow and sky keep their light values. Roles that were copied from paper, ink or stone
    // hold plain values and do not follow the dark ones, so each is set again below.
    auto p = lightPalette();
    p[Role::paper] = argb (0xFF101214);
    p[Role::ink] = argb (0xFFF0EEE9);
    p[Role::muted] = argb (0xFF909795);
    p[Role::hair] = argb (0xFF333639);
    p[Role::orange] = argb (0xFFFF5925);
    p[Role::stone] = argb (0xFFB9BBB9);
    p[Role::surface] = argb (0xFF181B1D);
    p[Role::panel] = argb (0xFF1C1F21);
    p[Role::well] = argb (0xFF333639);
    p[Role::card] = argb (0xFF1A1D1F);
    p[Role::raised] = argb (0xFF1D2023);
    p[Role::popup] = argb (0xFF1C1F21);
    p[Role::button] = argb (0xFF262A2C);
    p[Role::switchTrack] = argb (0xFF3A3E40);
    p[Role::switchKnob] = argb (0xFFE9E7E2);
    p[Role::selectionTint] = argb (0xFF3A2219);
    p[Role::accentWash] = argb (0xFF2B1D18);
    p[Role::rule] = argb (0xFF3A3D3F);
    p[Role::subtleInk] = argb (0xFFB7BAB8);
    p[Role::rowTint] = argb (0xFF26292B);
    p[Role::alert] = argb (0xFFFF7A5C);
    p[Role::backdropCentre] = p[Role::paper];
    p[Role::backdropEdge] = p[Role::paper];
    // Stays dark although ink is now light, because it is drawn on the orange accent.
    p[Role::onAccent] = argb (0xFF151514);
    p[Role::wordmark] = argb (0xFFF6F7F8);
    return p;
}

Palette paletteFor (Theme theme) { return theme == Theme::dark ? darkPalette() : lightPalette(); }

Theme currentTheme() { return processTheme().theme; }
// The reference stays valid across theme switches but its contents change, so a caller that needs
// the old colours for a remap must copy the palette before installTheme.
const Palette& currentPalette() { return processTheme().palette; }
juce::Colour colour (Role role) { return processTheme().palette[role]; }

void installTheme (Theme theme)
{
    auto& state = processTheme();
    state.theme = theme;
    state.palette = paletteFor (theme);
}
} // namespace marrowick::visual
