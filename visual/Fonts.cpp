/*
 * Creates the program's fonts, checks that both families are installed and swaps a character for
 * drawing.
 */
#include "visual/Fonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace marrowick::visual
{
juce::Font uiFont (float size, int styleFlags) { return juce::Font (uiFontFamily, size, styleFlags); }
juce::Font monoFont (float size, int styleFlags) { return juce::Font (monoFontFamily, size, styleFlags); }

void useProgramFacesByDefault()
{
    // Changes the shared default look-and-feel object; one installed in its place later would not
    // carry this setting.
    auto& defaults = juce::LookAndFeel::getDefaultLookAndFeel();
    defaults.setDefaultSansSerifTypefaceName (uiFontFamily);
}

juce::Result checkFontsInstalled()
{
    // Both families are checked before failing, so one message names everything missing.
    const auto installed = juce::Font::findAllTypefaceNames();
    juce::StringArray missing;
    for (const auto* family : { uiFontFamily, monoFontFamily })
        if (! installed.contains (family))
            missing.add (family);
    if (missing.isEmpty())
        return juce::Result::ok();
    return juce::Result::fail ("Font not installed: " + missing.joinIntoString (", ") + " (Debian package fonts-liberation)");
}
// Returns a changed copy; other characters pass through untouched.
juce::String drawableText (const juce::String& text)
{
    // U+25BE SMALL DOWN-POINTING TRIANGLE -> U+25BC BLACK DOWN-POINTING TRIANGLE
    return text.replaceCharacter ((juce::juce_wchar) 0x25BE, (juce::juce_wchar) 0x25BC);
}
} // namespace marrowick::visual
