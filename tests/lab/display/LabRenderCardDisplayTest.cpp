#include "../WorkspaceFixture.h"
#include "LabScreenshotSupport.h"
#include "../../visual/display/ShellDisplay.h"
#include "visual/VisualTestSupport.h"

#include "lab/ClipCommands.h"
#include "lab/LabDragTile.h"
#include "visual/Palette.h"
#include "visual/Style.h"

using namespace labtest;
using namespace std::chrono_literals;
using marrowick::visual::Role;
using marrowick::visual::Theme;
using Button = LabWorkspace::Button;

namespace
{
class RenderCardScreens : public PageScreens
{
};
} // namespace

// After RENDER NEW the card shows the render beside the status line, at the design size (wide
// buttons) and at the smallest window (narrow ones).
TEST_F (RenderCardScreens, TheRenderCardAfterARenderInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        for (const auto size : { juce::Point<int> (1920, 1080), juce::Point<int> (1280, 800) })
        {
            const auto name = "lab-render-card-" + juce::String (size.x) + "x" + juce::String (size.y) + "-" + themeName (theme);
            auto& w = makeWorkspace (size.x, size.y, false);
            openAndSettle (savePackage ("Small", { "Drums", "Bass", "Keys" }));
            w.button (Button::renderNew).onClick();
            settle();
            auto& card = w.renderCardView();
            ASSERT_TRUE (card.isVisible()) << status();
            const auto image = page();
            qvtest::saveScreenshot (image, name);

            const auto area = card.getBoundsInParent();
            const bool narrow = area.getWidth() < 640;
            EXPECT_EQ (card.addButton.getButtonText(), narrow ? "+ TRACK" : "+ ADD AS TRACK") << name;
            EXPECT_EQ (card.revealButton.getButtonText(), narrow ? "SHOW" : "REVEAL") << name;
            // The disc in the accent colour, with the waveform's light bars on it.
            const auto f = area.getHeight() - 14;
            const auto disc = juce::Rectangle<int> (area.getX() + 8, area.getY() + 7, f, f);
            EXPECT_GT (qvtest::countPixels (image, disc, marrowick::visual::colour (Role::orange), 20), f * f / 4) << name;
            // The bars are a pixel or two wide: count the pale pixels they leave on the disc.
            int pale = 0;
            for (int y = disc.getY(); y < disc.getBottom(); ++y)
                for (int x = disc.getX(); x < disc.getRight(); ++x)
                    if (const auto p = image.getPixelAt (x, y); p.getGreen() > 150 && p.getBlue() > 130)
                        ++pale;
            EXPECT_GT (pale, 6) << name << " waveform bars";
            // The name in ink and the details in the muted colour, left of the buttons.
            const auto text = juce::Rectangle<int> (area.getX() + f + 20, area.getY(), card.addButton.getX() - f - 28, area.getHeight());
            EXPECT_GT (qvtest::countPixels (image, text, marrowick::visual::colour (Role::ink), 40), 30) << name << " name";
            EXPECT_GT (qvtest::countPixels (image, text, marrowick::visual::colour (Role::muted), 40), 20) << name << " details";
            // The card's own fill between the disc and the text.
            EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (area.getX() + f + 12, area.getY() + 4), marrowick::visual::colour (Role::card), 4))
                << name;
            destroyWorkspace();
        }
    }
}

// The drag tile's body while its stem renders (pale swatch, "RENDERING...") and once ready.
TEST_F (RenderCardScreens, TheDragTileRenderingAndReadyInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        for (const bool rendering : { true, false })
        {
            const auto name = juce::String ("lab-drag-tile-") + (rendering ? "rendering-" : "ready-") + themeName (theme);
            marrowick::lab::LabDragTile tile;
            auto& body = tile.body;
            body.title = "Drums stem";
            body.colour = juce::Colour (0xff3fdbe6);
            body.rendering = rendering;
            ASSERT_EQ (body.getWidth(), 320);
            ASSERT_EQ (body.getHeight(), 76);
            const auto image = qvtest::renderComponent (body);
            qvtest::saveScreenshot (image, name);

            const auto paper = marrowick::visual::colour (Role::paper);
            EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (3, 3), paper, 2)) << name;
            const auto swatch = qvtest::over (paper, rendering ? body.colour.withAlpha (0.4f) : body.colour);
            EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (14, 14), swatch, 3)) << name << " swatch";
            EXPECT_GT (qvtest::countPixels (image, { 78, 12, 232, 24 }, marrowick::visual::colour (Role::ink), 40), 30) << name << " title";
            EXPECT_GT (qvtest::countPixels (image, { 78, 38, 232, 20 }, marrowick::visual::colour (Role::muted), 40), 20) << name << " detail";
            EXPECT_EQ (body.detailText(), rendering ? "RENDERING..." : "DRAG ME INTO ANY APP");
        }
    }
}

// A track's circle dragged starts the stem's render on the way out; a track without clips says
// there is no stem. (The drag itself needs a real pointer held down: the framework starts none for
// synthetic events.)
TEST_F (RenderCardScreens, ATrackCircleDragStartsTheStemRender)
{
    Project saved;
    auto& w = makeWorkspace (1920, 1080, false);
    openAndSettle (savePackage ("Small", { "Drums", "Bass" }, &saved));
    const auto drums = saved.tracks[0].trackId;
    w.timeline().onTrackDragOut (drums);
    EXPECT_EQ (status(), "Rendering the Drums stem in the background (Esc cancels)...");
    settle();
    EXPECT_EQ (status(), "The Drums stem is ready: drag its track circle (EDIT or MIX) out to a DAW or a folder.");
    EXPECT_TRUE (w.controller().stems().lastStemFile().existsAsFile());
    EXPECT_EQ (w.controller().stems().readyStem (drums).getFileName(), "Small - Drums stem.wav") << "staged for the drop";

    auto& cycle = w.editCycle();
    commands::selectClip (cycle, saved.tracks[1].clips[0].clipId);
    commands::removeClips (cycle);
    w.timeline().onTrackDragOut (saved.tracks[1].trackId);
    EXPECT_FALSE (w.isDragAndDropActive());
    EXPECT_EQ (status(), "That track has no clips: there is no stem to drag out.");
}
