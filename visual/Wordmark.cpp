#include "visual/Wordmark.h"

#include "visual/Fonts.h"

namespace marrowick::visual
{
namespace
{
WordmarkPaths buildWordmark()
{
    WordmarkPaths paths;
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (uiFont (100.0f, juce::Font::bold).withExtraKerningFactor (0.06f), "QUORVANE", 0.0f, 0.0f);
    glyphs.createPath (paths.letters);
    const auto letters = paths.letters.getBounds();
    // The accent: a bar under the last four letters, the weight of a stem.
    const auto start = glyphs.getGlyph (4).getLeft();
    paths.accent.addRectangle (start, letters.getBottom() + 10.0f, letters.getRight() - start, 11.0f);
    return paths;
}
} // namespace

const WordmarkPaths& wordmarkPaths()
{
    static const WordmarkPaths paths = buildWordmark();
    return paths;
}

void drawWordmark (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour)
{
    const auto& paths = wordmarkPaths();
    const auto all = paths.letters.getBounds().getUnion (paths.accent.getBounds());
    const auto fit = juce::RectanglePlacement (juce::RectanglePlacement::centred).getTransformToFit (all, box);

    juce::Path letters (paths.letters);
    letters.applyTransform (fit);
    g.setColour (colour);
    g.fillPath (letters);

    juce::Path accent (paths.accent);
    accent.applyTransform (fit);
    const auto bar = accent.getBounds();
    juce::ColourGradient gradient (juce::Colour (0xFFF31921), bar.getX(), bar.getCentreY(),
                                   juce::Colour (0xFFFFC400), bar.getRight(), bar.getCentreY(), false);
    gradient.addColour (0.5, juce::Colour (0xFFFF7514));
    g.setGradientFill (gradient);
    g.fillPath (accent);
}
} // namespace marrowick::visual
