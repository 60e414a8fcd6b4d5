#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace marrowick::lab
{
// How the gain fader and the pan knob turn gestures into values, apart from their components.

// The fader's value after a drag from `startDb` by `risePixels` (up is positive) on a track of
// `trackHeight` pixels, a fifth as fast with Shift; rounded to 0.1 dB and never above +6 dB. A
// track without height leaves the value at the start.
double faderDragValue (double startDb, float risePixels, float trackHeight, bool fine);

enum class FaderKey
{
    pageUp,
    pageDown,
    home,
    up,
    down
};
// The fader's value after a key: steps of 0.5 dB (0.1 with Shift), 3 dB a page. Up and Page Up
// start from -60 dB at and below it, so that one step up from silence (or from a typed level below
// the scale) is audible; anything below -60 dB becomes silence (-120), the rest is rounded to
// 0.1 dB and kept at or below +12 dB.
double faderKeyValue (double valueDb, FaderKey key, bool fine);

// The knob's value after a drag of dx to the right and dy down: right or up turns right, 150 px
// (600 with Shift) across the whole half-range; rounded to hundredths within -1 to 1.
double panDragValue (double start, float dx, float dy, bool fine);
// The knob's value after Left (-1) or Right (+1): one hundredth, within -1 to 1.
double panKeyValue (double value, int direction);

// A typed gain as the strip's readout reads it: "-inf", "inf" or "∞" for silence, else the number
// at the start; rounded to 0.1 dB between -120 and -60 dB and kept within -120 to +12 dB. Nothing
// for a text without a digit that does not mean silence.
std::optional<double> typedStripGain (const juce::String& text);
} // namespace marrowick::lab
