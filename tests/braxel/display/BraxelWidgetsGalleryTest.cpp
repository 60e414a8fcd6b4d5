/*
 * Lays the widgets out in one component, shows it in a real window once per theme, and judges the
 * drawing by reading pixels from a snapshot. Gallery fixes the place and state of each widget, and
 * the test works out which pixels to read from those same members, so a change to the layout can
 * move what the checks look at. The snapshot is cropped to Gallery's bounds, which lets a child's
 * coordinates serve directly as image coordinates.
 */
#include "BraxelWidgetDisplay.h"

#include "braxel/BraxelWaveEditor.h"
#include "braxel/PromptEditor.h"
#include "braxel/SeekBar.h"
#include "braxel/SoundTile.h"
#include "braxel/SoundTileColour.h"
#include "support/MessagePump.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"
#include "visual/VisualTestSupport.h"
#include "visual/display/ShellDisplay.h"
#include "support/WavBytes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace marrowick;
using namespace marrowick::visual;
using namespace std::chrono_literals;

namespace
{
// Gives a repeatable peak list between 0.15 and 0.95 whose swing fades towards the end: with count
// 72, the swing at i = 36 is scaled by 36/72, so that peak cannot exceed 0.55. A count of zero
// gives an empty list.
std::vector<float> wavy (int count, float phase)
{
    std::vector<float> peaks;
    for (int i = 0; i < count; ++i)
        peaks.push_back (0.15f + 0.8f * std::abs (std::sin (phase + (float) i * 0.23f)) * (float) (count - i) / (float) count);
    return peaks;
}

// The region editor sits on the composer's stage card, which is dark in both themes.
const juce::Colour stage { 0xff141617 };

SoundItem soundNamed (const char* title, double duration, int channels)
{
    SoundItem s;
    // The id is a hash of the title, so a title keeps its id, and any colour derived from that id,
    // from run to run.
    s.artifactId = qvtest::sha256Hex (title);
    s.title = title;
    s.duration = duration;
    s.channels = channels;
    s.cached = true;
    return s;
}

// The widgets of this layer side by side: result tiles A to D (A selected; C without its
// thumbnail yet; D pending), three Library tiles, a seek bar, the region editor in inpaint and in
// continue, and the prompt and search fields.
struct Gallery : juce::Component
{
    Gallery()
    {
        const SoundItem results[] { soundNamed ("Tin roof rain", 4.0, 2), soundNamed ("Rain, closer", 4.0, 2),
                                    soundNamed ("Rain, far", 4.0, 1) };
        for (int i = 0; i < 4; ++i)
        {
            auto& tile = resultTiles[(size_t) i];
            tile.setBounds (10 + i * 150, 10, 140, 180);
            if (i < 3)
                tile.setSound (results[i], i < 2 ? &peaks[(size_t) i] : nullptr, i == 0, i, false);
            else
                tile.setSound (std::nullopt, nullptr, false, i, true);
            addAndMakeVisible (tile);
        }
        const SoundItem library[] { soundNamed ("Door slam", 1.25, 1), soundNamed ("Forest morning with birds", 12.5, 2),
                                    soundNamed ("Glass", 0.5, 1) };
        for (int i = 0; i < 3; ++i)
        {
            auto& tile = libraryTiles[(size_t) i];
            tile.setBounds (10 + i * 150, 200, 140, 190);
            // Peaks 0 and 1 went to the result tiles, so these take 2 to 4. The test hands the
            // same -1 to soundTileColour when it works out the expected colour.
            tile.setSound (library[i], &peaks[(size_t) i + 2], false, -1, false);
            addAndMakeVisible (tile);
        }
        seek.setBounds (10, 400, 300, 20);
        seek.setPosition (0.4);
        addAndMakeVisible (seek);

        inpaint.setBounds (620, 10, 480, 143);
        inpaint.setRegionState ("inpaint", 3.0, 0.8, 2.1, wavy (72, 0.0f));
        continuing.setBounds (620, 170, 480, 143);
        continuing.setRegionState ("continue", 4.0, 4.0, 6.0, wavy (72, 1.0f));
        prompt.setBounds (620, 340, 480, 40);
        prompt.setText ("A rain storm on a tin roof,\nthunder in the distance", false);
        search.setBounds (620, 390, 480, 34);
        // The left indent of 38 px keeps the hint text out of the strip 10 to 30 px from the left
        // edge, where the test counts the magnifier's pixels.
        search.setIndents (38, 8);
        search.setTextToShowWhenEmpty ("Search the Library", colour (Role::muted));
        for (auto* c : std::initializer_list<juce::Component*> { &inpaint, &continuing, &prompt, &search })
            addAndMakeVisible (c);
        // WidgetWindow sizes its host from these bounds, so they must be set before the window is
        // built. The width ends at the stage card's right edge, 610 + 500.
        setSize (1110, 434);
    }

    void paint (juce::Graphics& g) override
    {
        // Only the card is painted here; elsewhere the host's paper shows through, and the light
        // theme's expected colour for the pending square is mixed over that paper.
        g.setColour (stage);
        g.fillRoundedRectangle (juce::Rectangle<float> (610.0f, 0.0f, 500.0f, 325.0f), 24.0f);
    }

    // Member initialisers run before the constructor body, so the pointers passed to setSound
    // refer to filled lists. Standing ahead of the tiles, the lists are also destroyed after them.
    std::array<std::vector<float>, 5> peaks { wavy (72, 0.0f), wavy (72, 0.7f), wavy (72, 1.4f), wavy (72, 2.1f), wavy (72, 2.8f) };
    std::array<SoundTile, 4> resultTiles;
    std::array<SoundTile, 3> libraryTiles;
    SeekBar seek;
    BraxelWaveEditor inpaint, continuing;
    PromptEditor prompt;
    SearchEditor search;
};

// Moves the tile's own art square into Gallery's coordinates, which works because the tiles are
// its direct children. Rounding outwards can take in partly covered edge pixels, and the 1 px trim
// drops them again.
juce::Rectangle<int> squareIn (const SoundTile& tile)
{
    return tile.artSquare().getSmallestIntegerContainer().translated (tile.getX(), tile.getY()).reduced (1);
}
} // namespace

TEST (BraxelWidgets, TilesEditorsAndFieldsDrawInThePaletteOfBothThemes)
{
    qvtest::useShellDisplay();
    for (auto theme : { Theme::light, Theme::dark })
    {
        // Has to come before the palette is read and before Gallery is built, because Gallery's
        // constructor already looks up the hint colour.
        qvtest::ScopedTheme scoped (theme);
        const auto& p = currentPalette();
        const bool dark = theme == Theme::dark;
        Gallery gallery;
        // Declared after gallery so that it is destroyed first, while the component it shows still
        // exists.
        qvtest::WidgetWindow window (gallery);
        auto image = window.snapshot().getClippedImage (gallery.getBounds());
        const auto suffix = juce::String (dark ? "dark" : "light");
        qvtest::saveScreenshot (image, "braxel-widgets-" + suffix);
        qvtest::saveScreenshot (image.getClippedImage ({ 0, 0, 610, 434 }), "sound-tiles-" + suffix);
        qvtest::saveScreenshot (image.getClippedImage (gallery.inpaint.getBounds()), "region-editor-inpaint-" + suffix);
        qvtest::saveScreenshot (image.getClippedImage (gallery.continuing.getBounds()), "region-editor-continue-" + suffix);

        // Result tiles: A orange with light bars and its brackets, B stone with dark bars, C no bars yet, D pending.
        const auto& a = gallery.resultTiles[0];
        const auto squareA = squareIn (a);
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (squareA.getX() + 2, squareA.getY() + 2), p[Role::orange], dark ? 0 : 8));
        EXPECT_GT (qvtest::countPixels (image, squareA, juce::Colour (0xfffffbf2), 10), 300);
        // A strip 4 px tall that starts 10 px above the square and reaches 12 px past it on both
        // sides. It lies wholly outside the square, so neither the fill nor the bars can add to
        // the count.
        const juce::Rectangle<int> bracketsA (squareA.getX() - 12, squareA.getY() - 10, squareA.getWidth() + 24, 4);
        EXPECT_GT (qvtest::countPixels (image, bracketsA, p[Role::ink], 60), 20) << "the selection brackets";
        const auto squareB = squareIn (gallery.resultTiles[1]);
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (squareB.getX() + 2, squareB.getY() + 2), p[Role::stone], dark ? 0 : 8));
        EXPECT_GT (qvtest::countPixels (image, squareB, juce::Colour (0xff262625), 10), 300);
        EXPECT_EQ (qvtest::countPixels (image, squareB.translated (0, -14).withHeight (4), p[Role::ink], 60), 0) << "B is not selected";
        EXPECT_EQ (qvtest::countPixels (image, squareIn (gallery.resultTiles[2]), juce::Colour (0xff262625), 10), 0);
        const auto squareD = squareIn (gallery.resultTiles[3]);
        const auto emptySquare = dark ? juce::Colour (0xff25292b) : qvtest::over (p[Role::paper], p[Role::stone].withMultipliedAlpha (0.5f));
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (squareD.getX() + 2, squareD.getY() + 2), emptySquare, 8));
        EXPECT_GT (qvtest::countPixels (image, squareD, p[Role::muted], 40), 10) << "PENDING";
        EXPECT_FALSE (gallery.resultTiles[3].isEnabled());

        // Library tiles take the colour of their id's hash and carry name and duration lines.
        for (const auto& tile : gallery.libraryTiles)
        {
            const auto square = squareIn (tile);
            EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (square.getX() + 2, square.getY() + 2),
                                             soundTileColour (tile.sound().artifactId, -1), dark ? 0 : 8));
            EXPECT_GT (qvtest::countPixels (image, square, juce::Colour (0xff262625), 10), 150);
            const juce::Rectangle<int> lines (tile.getX(), tile.getY() + (int) tile.artSquare().getBottom() + 11, tile.getWidth(), 36);
            EXPECT_GT (qvtest::countPixels (image, lines, p[Role::ink], 60), 20);
            EXPECT_GT (qvtest::countPixels (image, lines, p[Role::muted], 40), 10);
        }

        // Inpaint: the region 0.8 .. 2.1 s is tinted orange below the bars' reach, the rest is paper.
        const auto& inpaint = gallery.inpaint;
        const auto area = RegionEdit::waveArea (inpaint.getLocalBounds().toFloat()).translated ((float) inpaint.getX(), (float) inpaint.getY());
        const int belowBars = (int) area.getBottom() - 2;
        // Turns a time into an image column: timeToX answers within the editor's own wave area, so
        // the editor's left edge is added afterwards.
        const auto x = [&] (const BraxelWaveEditor& e, double t) {
            return (int) (e.state().timeToX (RegionEdit::waveArea (e.getLocalBounds().toFloat()), t)) + e.getX();
        };
        // 1.45 s is the middle of the region, (0.8 + 2.1) / 2, as far as possible from whatever is
        // drawn at its edges.
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (x (inpaint, 1.45), belowBars), qvtest::over (stage, p[Role::orange].withAlpha (0.21f)), 3));
        EXPECT_EQ (image.getPixelAt (x (inpaint, 0.4), belowBars), stage);
        EXPECT_GT (qvtest::countPixels (image, { x (inpaint, 0.2), (int) area.getY(), 60, (int) area.getHeight() }, juce::Colour (0xffb6bdb8), 4), 100);
        EXPECT_GT (qvtest::countPixels (image, { inpaint.getX(), inpaint.getY(), inpaint.getWidth(), 18 }, juce::Colour (0xffa4aaa8), 60), 40);
        EXPECT_GT (qvtest::countPixels (image, { inpaint.getX(), (int) area.getBottom() + 3, inpaint.getWidth(), 15 }, juce::Colour (0xffa4aaa8), 60), 20);

        // Continue: no bars past the source end, the hatched new audio and its read-out.
        const auto& cont = gallery.continuing;
        const auto contArea = RegionEdit::waveArea (cont.getLocalBounds().toFloat()).translated ((float) cont.getX(), (float) cont.getY());
        // Covers 4.0 to 6.0 s less 8 px at each end, hence the 16 taken off the width, so that
        // marks drawn at the two boundaries stay out of the counts.
        const juce::Rectangle<int> extension (x (cont, 4.0) + 8, (int) contArea.getY(), x (cont, 6.0) - x (cont, 4.0) - 16, (int) contArea.getHeight());
        EXPECT_EQ (qvtest::countPixels (image, extension, juce::Colour (0xffb6bdb8), 4), 0);
        // The same bar colour has to turn up inside the source; without this, the zero count above
        // would also pass if no bars were drawn at all.
        EXPECT_GT (qvtest::countPixels (image, { x (cont, 1.0), (int) contArea.getY(), 60, (int) contArea.getHeight() }, juce::Colour (0xffb6bdb8), 4), 100);
        EXPECT_GT (qvtest::countPixels (image, extension, juce::Colour (0xffffcbb6), 60), 20) << "NEW AUDIO / +2.00 s";

        // Seek bar: orange up to the playhead, the track after it.
        const auto& seek = gallery.seek;
        const int c = seek.getY() + seek.getHeight() / 2;
        // A position of 0.4 on a 300 px bar puts the playhead near 120 px, so 60 px in falls
        // before it and 250 px in falls after it.
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (seek.getX() + 60, c), p[Role::orange], 4));
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (seek.getX() + 250, c), dark ? juce::Colour (0xff333639) : juce::Colour (0xffd2cec7), 4));

        // The unfocused prompt shows its summary over a surface plate; the search field its magnifier.
        const auto& prompt = gallery.prompt;
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (prompt.getX() + 8, prompt.getY() + prompt.getHeight() / 2), p[Role::surface], 2));
        EXPECT_GT (qvtest::countPixels (image, prompt.getBounds().reduced (18, 6), p[Role::ink], 60), 40);
        EXPECT_GT (qvtest::countPixels (image, { gallery.search.getX() + 10, gallery.search.getY() + 7, 20, 20 }, p[Role::muted], 40), 8);
    }
}
