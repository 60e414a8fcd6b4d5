#pragma once

#include "visual/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick
{
// The relative luminance and contrast ratio of WCAG 2.x, in single precision; alpha is ignored, so
// a translucent colour counts as opaque. contrastRatio is 1 for equal colours, 21 for black on white.
float relativeLuminance (juce::Colour colour);
float contrastRatio (juce::Colour a, juce::Colour b);

// The palette contrast report: {"appearance", "pairs": ten {"pair", "fg", "bg", "ratio",
// "target", "meets"} in the fixed order (ink and muted text on the surfaces at 4.5:1, the accent
// and the divider on paper at 3:1), "below": the pairs that miss their target}. "ratio" is rounded
// to two decimals, "meets" compares the unrounded ratio. Without a palette, the one in force.
juce::var paletteContrastReport (const juce::String& themeName);
juce::var paletteContrastReport (const juce::String& themeName, const visual::Palette& palette);

// The rendered-text audit: renders `root` with its children over the palette's paper and, for each
// visible, enabled text field, label, toggle and button in it (a hidden or disabled container hides
// its whole subtree), finds the colour most of its area shows (the background) and the strongest
// contrast any colour in it has against that. Each measured widget adds 1 to `measured`; one below
// 3:1 adds a failure record {"where", "kind", "component", "text", "ratio", "background"} to
// `failures`. Returns the failures this call found. A root under 8 px either way measures nothing.
int auditRenderedText (juce::Component& root, const juce::String& where, int& measured, juce::Array<juce::var>& failures);

// The line printed on standard output when the audit found failures:
// "W4 rendered text below 3:1: " + the failure records' JSON text + a line feed.
juce::String renderedTextFailureLine (const juce::Array<juce::var>& failures);

// The audit's text threshold.
inline constexpr float renderedTextTarget = 3.0f;
} // namespace marrowick
