#pragma once

#include <juce_core/juce_core.h>

namespace marrowick::lab
{
// The texts the MIX view shows.

// "PROJECT  /  " + the name in upper case + "  /  LAB  /  MIX".
juce::String mixerTitle (const juce::String& projectName);
// The right of the header: while strips lie outside the view, how many fit whole; else the count.
juce::String mixerCountText (int strips, int visibleStrips, bool scrolls);
// The status after the MASTER fader came to rest.
juce::String masterGainStatus (double gainDb);

inline constexpr const char* emptyMixerText = "Add a sound: each track gets a channel strip here.";
inline constexpr const char* gainReadoutTooltip = "Double-click to type a gain in dB (-inf to +12)";
inline constexpr const char* panKnobTooltip
    = "Pan: drag, double-click for centre, right-click to type (mono: equal power, stereo: balance)";
inline constexpr const char* masterStripTooltip
    = "MASTER: the mix gain after all tracks. It plays and renders; the SPEAKER slider is monitor only.";
inline constexpr const char* trackMenuTooltip = "Track: rename, move, remove";
} // namespace marrowick::lab
