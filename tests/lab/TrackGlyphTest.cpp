// The track glyph's three placements, drawn 100 px wide: where its marks start and which are
// tallest, so a caller's glyph cannot drift into another's.
#include "lab/channel/ChannelDrawings.h"

#include <gtest/gtest.h>

#include <vector>

using namespace marrowick::lab;

namespace
{
constexpr int side = 100;

juce::Image drawn (const TrackGlyphStyle& style)
{
    // The last argument clears the image to transparent, so whatever alpha the helpers find later
    // was put there by the glyph.
    juce::Image image (juce::Image::ARGB, side, side, true);
    juce::Graphics g (image);
    drawTrackGlyph (g, { 0.0f, 0.0f, (float) side, (float) side }, juce::Colours::black, style);
    return image;
}

// The rows of a column inked more than half.
int inkedRows (const juce::Image& image, int x)
{
    int rows = 0;
    for (int y = 0; y < side; ++y)
        rows += image.getPixelAt (x, y).getAlpha() > 100 ? 1 : 0;
    return rows;
}

// Scans from the left and accepts even the faintest alpha, so a mark that starts partway into a
// pixel counts from that pixel: a left edge at 25.4 gives column 25. A blank image gives -1.
int firstInkedColumn (const juce::Image& image)
{
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                return x;
    return -1;
}
} // namespace

TEST (TrackGlyph, EachPlacementStartsWhereItsCallersDrawItAndRisesInItsOwnRow)
{
    struct Case
    {
        const char* name;
        TrackGlyphStyle style;
        float firstMarkLeft;  // px
        int firstColumn;
        std::vector<int> heights;
    };
    const std::vector<int> channel { 12, 34, 12, 22, 34, 22, 12, 34, 12 }, rising { 12, 22, 34, 22, 12, 22, 34, 22, 12 };
    const Case cases[] = {
        { "channel views", {}, 26.0f, 26, channel },
        { "timeline, tile and stem image", TrackGlyphStyle::centred(), 25.4f, 25, channel },
        { "mixer strip", TrackGlyphStyle::mixerStrip(), 27.4f, 27, rising },
    };
    for (const auto& c : cases)
    {
        const auto image = drawn (c.style);
        EXPECT_EQ (firstInkedColumn (image), c.firstColumn) << c.name;
        for (int i = 0; i < 9; ++i)
        {
            // The marks sit 5.5 px apart, and the added 0.6 picks a column well covered by the
            // mark. From 26.0, mark 0 is read at 26.6, column 26, and mark 1 at 32.1, column 32.
            const int column = (int) (c.firstMarkLeft + 5.5f * (float) i + 0.6f);
            EXPECT_EQ (inkedRows (image, column), c.heights[(size_t) i]) << c.name << " mark " << i;
        }
    }
    // The glyphs above are drawn in black, so the shared ink colour is checked here on its own,
    // alpha included.
    EXPECT_EQ (trackGlyphInk(), juce::Colour (0xD91B1C1Cu));
}
