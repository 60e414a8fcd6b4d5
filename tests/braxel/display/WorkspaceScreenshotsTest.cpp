/*
 * Renders the composer, the advanced panel, the library and the quick start card off their
 * components, saves a picture of each state in both themes, and then probes pixels and component
 * state. Each test prepares the display first and sets the theme before building what it draws.
 * The probes are offsets from laid-out rectangles or from fixed bounds, so a change of layout can
 * move them off their mark. A shared scene builder and a made-up waveform keep the composer's
 * content the same from run to run.
 */
#include "braxel/AdvancedPanel.h"
#include "braxel/WorkbenchFixtures.h"
#include "braxel/ComposerPanel.h"
#include "braxel/LibraryBrowser.h"
#include "braxel/P0QuickStart.h"

#include "visual/Style.h"
#include "visual/VisualTestSupport.h"
#include "visual/display/ShellDisplay.h"

#include <gtest/gtest.h>

using namespace marrowick;
using namespace marrowick::visual;

namespace
{
const Theme themes[] { Theme::light, Theme::dark };

juce::String themeName (Theme theme) { return theme == Theme::dark ? "dark" : "light"; }

// Bars of a made-up waveform, for the stage and the rows.
void drawTestPeaks (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour c)
{
    // Bar heights swing between 20 % and 90 % of the area, centred on its middle line. At a width
    // of 480 the step is 10, so a bar is 6 wide with a gap of 4.
    g.setColour (c);
    const int bars = 48;
    const auto step = area.getWidth() / bars;
    for (int i = 0; i < bars; ++i)
    {
        const auto h = area.getHeight() * (0.2f + 0.7f * std::abs (std::sin (static_cast<float> (i) * 0.37f)));
        g.fillRect (area.getX() + static_cast<float> (i) * step, area.getCentreY() - h / 2.0f, step * 0.6f, h);
    }
}

// The component with the program's style, as a window would show it.
struct Styled
{
    // The component keeps a plain pointer to `style`, so the destructor takes it back before
    // `style` is destroyed. Declare a Styled after its component, so that it goes first.
    explicit Styled (juce::Component& c) : component (c) { component.setLookAndFeel (&style); }
    ~Styled() { component.setLookAndFeel (nullptr); }
    Style style;
    juce::Component& component;
};

// Builds the scene for one operation. Any operation but "text" works on a 3 s source sound; "text"
// has no source and previews a selected library sound instead.
ComposerScene sceneFor (const juce::String& operation, bool loop)
{
    ComposerScene s;
    s.mode = WorkbenchMode::braxel;
    s.options.operation = operation;
    s.options.loop = loop;
    s.options.bpm = loop ? 120.0 : 0.0;
    s.options.startSec = 1.0;
    // For "continue" the region runs from 1 s to 10 s, well past the end of the 3 s source; the
    // others stay inside it with 1 s to 2.5 s.
    s.options.endSec = operation == "continue" ? 10.0 : 2.5;
    if (operation != "text")
    {
        s.sourceSet = true;
        s.showsSource = true;
        s.sourceTitle = "Rain on tin roof";
        s.sourceDurationSec = 3.0;
        s.previewLengthSec = 3.0;
        s.positionSec = 0.8;
        s.previewPeaks = drawTestPeaks;
    }
    else
    {
        SoundItem sound = qvtest::librarySound (0);
        // Both tempos are set, close but not equal, whatever the library sound brought with it.
        sound.tempo = 120.0;
        sound.measuredTempo = 119.7;
        s.selected = sound;
        s.tileIndex = 0;
        s.previewOfSelected = true;
        s.previewLengthSec = sound.duration;
        s.positionSec = 0.2;
        s.previewPeaks = drawTestPeaks;
    }
    return s;
}
} // namespace

TEST (WorkspaceScreenshots, ComposerWithEachRecipe)
{
    qvtest::useShellDisplay();
    // The name goes into the screenshot's file name and the failure messages. It has to differ
    // from the operation because "text" and "loop" are both the text operation.
    struct Recipe
    {
        const char *name, *operation;
        bool loop;
    };
    for (auto theme : themes)
        for (const auto& r : { Recipe { "text", "text", false }, Recipe { "loop", "text", true }, Recipe { "variation", "variation", false },
                               Recipe { "inpaint", "inpaint", false }, Recipe { "continue", "continue", false } })
        {
            // Comes before the panel, so the panel is built, drawn and destroyed while this theme
            // is in force.
            qvtest::ScopedTheme scoped (theme);
            ComposerPanel panel;
            Styled styled (panel);
            panel.setSize (1440, 900);
            auto scene = sceneFor (r.operation, r.loop);
            panel.setScene (scene);
            panel.recipe.setRecipe (scene.options, 4.0, 4);
            const auto image = qvtest::renderComponent (panel);
            qvtest::saveScreenshot (image, juce::String ("composer-") + r.name + "-" + themeName (theme));

            // The stage is dark in both themes.
            const auto card = panel.layout().previewArea;
            // The probe sits 30 px in from the card's left edge and 30 px up from its bottom edge.
            const auto inside = image.getPixelAt (juce::roundToInt (card.getX() + 30), juce::roundToInt (card.getBottom() - 30));
            EXPECT_LT (inside.getBrightness(), 0.2f) << r.name;
            // The recipe controls belong to the text operation, so both the plain and the looping
            // recipe show them.
            EXPECT_EQ (panel.recipe.isVisible(), juce::String (r.operation) == "text") << r.name;
            // Waveform bars in the stage's light ink.
            EXPECT_GT (qvtest::countPixels (image, panel.waveformArea().toNearestInt(), juce::Colour (0xfff6f5ef), 12), 200) << r.name;
            if (juce::String (r.operation) == "continue")
            {
                // The 3 s source over 10 s: bars end near 30 % of the rectangle, the region runs on.
                const auto wave = panel.waveformArea();
                // The strip checked runs from 35 % to 95 % of the width. For a waveform 1000 px
                // wide that is 350 to 950, which leaves about 50 px of slack after bars that end
                // near 300.
                EXPECT_EQ (qvtest::countPixels (image, juce::Rectangle<float> (wave.getX() + wave.getWidth() * 0.35f, wave.getY(), wave.getWidth() * 0.6f, wave.getHeight()).toNearestInt(),
                                                juce::Colour (0xfff6f5ef), 12),
                           0);
            }
        }
}

TEST (WorkspaceScreenshots, AdvancedOpen)
{
    qvtest::useShellDisplay();
    for (auto theme : themes)
    {
        qvtest::ScopedTheme scoped (theme);
        ComposerPanel panel;
        Styled styled (panel);
        panel.setSize (1440, 900);
        panel.setScene (sceneFor ("text", false));
        // Declared after the panel, so it is destroyed first and takes itself out of its parent.
        AdvancedPanel advanced;
        panel.addAndMakeVisible (advanced);
        advanced.setBounds (panel.getLocalBounds());
        GenerationOptions o;
        // Pitch correction is switched on with the other options at their defaults. That brings up
        // the missing root's message and keeps the apply button disabled, as checked below.
        o.pitchCorrect = true;
        advanced.showFor (o, false);
        const auto image = qvtest::renderComponent (panel);
        qvtest::saveScreenshot (image, "advanced-open-" + themeName (theme));

        const auto card = advanced.cardBounds();
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (card.getX() + 600, card.getY() + 70), colour (Role::paper), 3));
        // The missing root's message in its fixed colour on the footer.
        EXPECT_GT (qvtest::countPixels (image, { card.getX() + 32, card.getBottom() - 61, 320, 37 }, juce::Colour (0xffa33b25), 40), 30);
        EXPECT_FALSE (advanced.applyButton.isEnabled());
    }
}

TEST (WorkspaceScreenshots, LibraryAsGalleryAndList)
{
    qvtest::useShellDisplay();
    std::vector<SoundItem> items;
    // 23 sounds fill one page of 18 and leave 5 for the second, which the row counts below rely
    // on.
    for (int i = 0; i < 23; ++i)
        items.push_back (qvtest::librarySound (i));
    // A fixed time stands in for the current one, so the machine's clock has no say in the
    // pictures.
    const auto now = juce::Time::fromISO8601 ("2026-12-31T12:00:00Z").toMilliseconds();
    for (auto theme : themes)
        for (bool list : { false, true })
        {
            qvtest::ScopedTheme scoped (theme);
            LibraryBrowser browser;
            Styled styled (browser);
            browser.setSize (1440, 900);
            browser.setPeaks (drawTestPeaks);
            browser.setItems (items, now);
            browser.setFilter ({ {}, {}, false, LibrarySortMode::name });
            browser.setSelectedId (items[4].artifactId);
            browser.setListView (list);
            const auto image = qvtest::renderComponent (browser);
            qvtest::saveScreenshot (image, juce::String ("library-") + (list ? "list-" : "gallery-") + themeName (theme));

            EXPECT_EQ (browser.getNumRows(), 18);
            EXPECT_EQ (browser.list.isVisible(), list);
            EXPECT_EQ (browser.tiles[0]->isVisible(), ! list);
            if (list)
            {
                // The selected sound's row carries the selection tint.
                int selectedRow = -1;
                // Sorting by name can move the sound away from index 4, so its row is looked up.
                // The first page is showing, so the first 18 filtered entries are rows 0 to 17.
                for (int r = 0; r < 18; ++r)
                    if (browser.filtered()[(size_t) r].artifactId == items[4].artifactId)
                        selectedRow = r;
                ASSERT_GE (selectedRow, 0);
                const auto row = browser.list.getRowPosition (selectedRow, true);
                // The row's position is relative to the list, so the list's own position is added
                // to reach a pixel of the browser's image. The point lies 8 px in from the row's
                // right edge and 4 px below its top.
                const auto at = browser.list.getPosition() + row.getPosition() + juce::Point<int> (row.getWidth() - 8, 4);
                EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (at.x, at.y), colour (Role::selectionTint), 4));
            }
            // Pages count from 0, so this is the second one, with the 23 - 18 = 5 sounds left
            // over.
            browser.setPage (1);
            EXPECT_EQ (browser.getNumRows(), 5);
        }
}

TEST (WorkspaceScreenshots, QuickStartCard)
{
    qvtest::useShellDisplay();
    for (auto theme : themes)
        for (bool ready : { false, true })
        {
            qvtest::ScopedTheme scoped (theme);
            juce::Component host;
            // 520 x 190 leaves a 20 px margin around the 480 x 150 card placed at (20, 20).
            host.setSize (520, 190);
            P0QuickStart card;
            host.addAndMakeVisible (card);
            card.setBounds (20, 20, 480, 150);
            card.setEngineState (ready, ready);
            card.reconnectButton.setVisible (! ready);
            struct Backdrop : juce::Component
            {
                void paint (juce::Graphics& g) override { g.fillAll (colour (Role::paper)); }
            } backdrop;
            // Index 0 puts the backdrop behind the card, though it is added later; at the front it
            // would paint over it.
            host.addAndMakeVisible (backdrop, 0);
            backdrop.setBounds (host.getLocalBounds());
            const auto image = qvtest::renderComponent (host);
            qvtest::saveScreenshot (image, juce::String ("quick-start-") + (ready ? "ready-" : "offline-") + themeName (theme));
            // The point (40, 80) is 20 px in and 60 px down from the card's corner.
            EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (40, 140 - 60), colour (Role::card), 3));
            EXPECT_GT (qvtest::countPixels (image, { 42, 42, 300, 26 }, colour (Role::ink), 40), 40) << "the title";
        }
}
