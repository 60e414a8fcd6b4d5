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
