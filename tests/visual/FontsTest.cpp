#include "visual/Fonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

using namespace marrowick::visual;

TEST (Fonts, BothFacesAreInstalledAndLoadedByFamilyName)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const auto installed = checkFontsInstalled();
    ASSERT_TRUE (installed.wasOk()) << installed.getErrorMessage();
    for (auto style : { juce::Font::plain, juce::Font::bold })
    {
        EXPECT_EQ (uiFont (13.0f, style).getTypefacePtr()->getName(), "Liberation Sans");
        EXPECT_EQ (monoFont (10.0f, style).getTypefacePtr()->getName(), "Liberation Mono");
    }
    EXPECT_EQ (uiFont (13.0f, juce::Font::bold).getTypefacePtr()->getStyle(), "Bold");
    // The mono face is what it says: every glyph as wide as the next.
    EXPECT_FLOAT_EQ (monoFont (14.0f).getStringWidthFloat ("iiii"), monoFont (14.0f).getStringWidthFloat ("WWWW"));
}

TEST (Fonts, DefaultFacesOfTheFrameworkAreTheProgramsFaces)
{
    juce::ScopedJuceInitialiser_GUI gui;
    useProgramFacesByDefault();
    EXPECT_EQ (juce::Font (13.0f).getTypefacePtr()->getName(), "Liberation Sans");
}

TEST (Fonts, DrawnTextHasAGlyphForEveryCharacterInBothFaces)
{
    juce::ScopedJuceInitialiser_GUI gui;
    const auto source = juce::String (juce::CharPointer_UTF8 ("kick.wav  \xc2\xb7  Sound \xe2\x96\xbe"));
    for (const auto& font : { uiFont (12.0f), uiFont (12.0f, juce::Font::bold), monoFont (12.0f) })
    {
        // A character the face lacks is drawn as its empty-box glyph, the one a private-use code
        // point gets as well.
        auto* typeface = font.getTypefacePtr().get();
        const auto outline = [typeface] (juce::juce_wchar c) {
            juce::Path path;
            typeface->getOutlineForGlyph ((int) c, path);
            return path.getBounds();
        };
        const auto missing = outline (0xE000);
        EXPECT_EQ (outline (0x25BE), missing) << "the face lacks the small triangle, so the test means something";
        for (auto c : drawableText (source))
            EXPECT_NE (outline (c), missing) << typeface->getName() << " U+" << juce::String::toHexString ((int) c);
    }
    EXPECT_EQ (drawableText ("CHOOSE SOURCE SOUND..."), "CHOOSE SOURCE SOUND...");
}
