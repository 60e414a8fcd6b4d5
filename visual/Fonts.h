#pragma once

#include <juce_graphics/juce_graphics.h>

namespace marrowick::visual
{
// The two faces of the program's drawing. Body text and names are drawn in the sans face, labels,
// headings, counters and read-outs in the mono face; on this system these are the metric twins
// of the faces the design names.
inline constexpr const char* uiFontFamily = "Liberation Sans";
inline constexpr const char* monoFontFamily = "Liberation Mono";

juce::Font uiFont (float size, int styleFlags = juce::Font::plain);
juce::Font monoFont (float size, int styleFlags = juce::Font::plain);

// The text as the program's faces can draw it: a character they lack (the small down triangle of
// menu buttons) becomes the nearest one they have, where another system would fall back to a
// second face. Only for drawing; the text itself stays as it is.
juce::String drawableText (const juce::String& text);

// Makes the framework's default look-and-feel resolve its default sans face to uiFontFamily, so text
// drawn with a default font (framework-drawn labels and alerts) uses the program's face too.
void useProgramFacesByDefault();

// Fails, naming the family, when either face is not installed: the framework would otherwise draw
// with whatever face it finds first.
juce::Result checkFontsInstalled();
} // namespace marrowick::visual
