// The workbench with its real composer parts at 1440 x 900 in both themes: the composer with each
// recipe, the Advanced card, the Library as gallery and as list, the quick-start card and the
// pop-up menus; and what needs no session: the Library's pages and drags, thumbnails, Escape and
// a chooser answered late.
#include "WorkbenchWindow.h"

#include "braxel/WorkbenchComposerParts.h"
#include "braxel/WorkbenchRealParts.h"
#include "braxel/WorkbenchFixtures.h"
#include "braxel/WorkbenchPainting.h"
#include "braxel/WavFileChooser.h"
#include "support/MessagePump.h"
#include "support/TempDir.h"
#include "visual/Palette.h"
#include "visual/VisualTestSupport.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using marrowick::SoundItem;
using marrowick::WorkbenchControl;
using marrowick::WorkbenchMode;
using namespace marrowick::visual;

namespace
{
const char* themeName (Theme theme) { return theme == Theme::dark ? "dark" : "light"; }

marrowick::GenerationSource rainSource()
{
    auto source = qvtest::sourceOf (3.0);
    source.title = "Rain on tin roof";
    for (size_t i = 0; i < source.peaks.size(); ++i)
        source.peaks[i] = 0.2f + 0.7f * std::abs (std::sin ((float) i * 0.11f));
    return source;
}

// A workbench whose cover has ended on `first`, the first view of a restored session.
struct ShownBench
{
    ShownBench (Theme theme, const marrowick::SessionView& first, bool firstRun = false)
    {
        marrowick::WorkbenchServices services;
        services.clock = [this] { return now; };
        // The program's own region editor, so the INPAINT and CONTINUE pictures show its look.
        services.parts.makeRegionEditor = [] {
            return std::unique_ptr<marrowick::RegionEditorView> (std::make_unique<marrowick::WorkbenchRegionEditor>());
        };
        if (firstRun)
        {
            services.runInBackground = [] (std::function<void()> job) { job(); };
            services.readStartupFacts = [] {
                marrowick::WorkbenchStartupFacts facts;
                facts.quickStart.firstRun = true;
                return facts;
            };
        }
        w = std::make_unique<qvtest::WorkbenchWindow> (theme, std::move (services));
        qvtest::pumpMessagesFor (50ms);
        bench().applySessionView (first);
        qvtest::pumpMessagesFor (200ms);
        // The cover stays at least 1.2 s, and up to a minute for an engine that is not ready.
        now = first.ready ? 1500.0 : 61000.0;
        EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! bench().overlayActive(); }, 10s));
        qvtest::pumpMessagesFor (100ms);
    }
    marrowick::Workbench& bench() { return w->workbench(); }
    juce::Image shot (const juce::String& name)
    {
        qvtest::pumpMessagesFor (100ms);
        auto image = w->snapshot();
        qvtest::saveScreenshot (image, name);
        return image;
    }
    juce::Rectangle<int> rectOf (juce::Rectangle<float> r) { return r.getSmallestIntegerContainer(); }

    double now = 0.0;
    std::unique_ptr<qvtest::WorkbenchWindow> w;
};
} // namespace

TEST (WorkbenchPartsScreens, ComposerWithEachRecipe)
{
    struct Recipe
    {
        const char *name, *operation;
        bool loop;
    };
    const Recipe recipes[] { { "text", "text", false }, { "loop", "text", true }, { "variation", "variation", false },
                             { "inpaint", "inpaint", false }, { "continue", "continue", false } };
    for (auto theme : { Theme::light, Theme::dark })
        for (const auto& r : recipes)
        {
            SCOPED_TRACE (juce::String (r.name) + " " + themeName (theme));
            auto v = qvtest::readyView();
            v.prompt = "rain on a tin roof, close and dry";
            v.options.operation = r.operation;
            v.options.loop = r.loop;
            v.options.bpm = r.loop ? 120.0 : 0.0;
            v.options.beats = 8;
            v.options.startSec = 1.0;
            v.options.endSec = juce::String (r.operation) == "continue" ? 7.0 : 2.5;
            if (juce::String (r.operation) != "text")
                v.source = rainSource();
            ShownBench b (theme, v);
            auto& bench = b.bench();
            const auto& layout = bench.currentLayout();
            const bool text = juce::String (r.operation) == "text";
            auto* recipe = dynamic_cast<marrowick::RecipeBar*> (bench.control (WorkbenchControl::recipe));
            ASSERT_NE (recipe, nullptr) << "the real recipe bar";
            EXPECT_EQ (recipe->isVisible(), text);
            if (text)
                EXPECT_EQ (recipe->controls.loopToggle.getToggleState(), r.loop);

            const auto image = b.shot (juce::String ("workbench-composer-") + r.name + "-" + themeName (theme));
            // The stage is dark in both themes; its title is drawn in its light ink.
            const auto stage = b.rectOf (layout.previewArea);
            const auto margin = juce::Rectangle<int> (stage.getX() + 8, stage.getY() + 30, 20, stage.getHeight() - 60);
            EXPECT_GT (qvtest::countPixels (image, margin, juce::Colour (0xFF0B0C0D), 40), margin.getWidth() * margin.getHeight() * 9 / 10);
            const auto titleBand = juce::Rectangle<int> (stage.getX() + 30, stage.getY() + 35, 400, 30);
            EXPECT_GT (qvtest::countPixels (image, titleBand, juce::Colour (0xFFE6E5E3), 60), 20);
            // The recipe row: the bar's own title for TEXT TO AUDIO, the painted headings otherwise.
            const auto heading = juce::Rectangle<int> (b.rectOf (layout.recipeArea).getX(), b.rectOf (layout.recipeArea).getY(), 300, 30);
            EXPECT_GT (qvtest::countPixels (image, heading, colour (text ? Role::muted : Role::subtleInk), 30), 20);
            if (juce::String (r.operation) == "variation")
                EXPECT_GT (qvtest::countPixels (image, stage, juce::Colour (0xFFF6F5EF), 10), 500) << "the source's waveform";
            // The numeric fields show the options in the theme's ink, legible on the light bar too.
            for (auto control : { WorkbenchControl::amountField, WorkbenchControl::startField, WorkbenchControl::endField })
            {
                auto* field = dynamic_cast<juce::TextEditor*> (bench.control (control));
                ASSERT_NE (field, nullptr);
                if (! field->isVisible())
                    continue;
                SCOPED_TRACE (field->getTitle());
                const auto fields = marrowick::numericFieldTexts (bench.generationFlow().composer.options, v.source.duration);
                const auto expected = control == WorkbenchControl::amountField  ? fields.amount
                                      : control == WorkbenchControl::startField ? fields.start
                                                                                : fields.end;
                EXPECT_EQ (field->getText(), expected);
                // A disabled field draws its digits paler, still closer to the ink than to white.
                EXPECT_GT (qvtest::countPixels (image, field->getBounds(), colour (Role::ink), field->isEnabled() ? 40 : 110), 12)
                    << "the digits in the theme's text colour";
            }
        }
}

TEST (WorkbenchPartsScreens, AdvancedOpenAndClosedByEscape)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        SCOPED_TRACE (themeName (theme));
        auto v = qvtest::readyView();
        v.prompt = "rain on a tin roof";
        v.options.seed = 1234;
        ShownBench b (theme, v);
        auto& bench = b.bench();
        bench.button (WorkbenchControl::advanced).triggerClick();
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench.control (WorkbenchControl::advancedPanel)->isVisible(); }, 5s));
        auto* card = dynamic_cast<marrowick::AdvancedCard*> (bench.control (WorkbenchControl::advancedPanel));
        ASSERT_NE (card, nullptr) << "the real Advanced panel";
        EXPECT_TRUE (card->panel.lockToggle.getToggleState());
        EXPECT_EQ (card->panel.seedField.getText(), "1234");

        const auto image = b.shot (juce::String ("workbench-advanced-") + themeName (theme));
        const auto cardBounds = card->panel.cardBounds() + card->getPosition();
        EXPECT_GT (qvtest::countPixels (image, cardBounds.reduced (40), colour (Role::paper), 3), cardBounds.getWidth() * 100);
        EXPECT_GT (qvtest::countPixels (image, cardBounds.withHeight (60).reduced (30, 10), colour (Role::ink), 60), 40) << "the title";

        // Escape closes it through the workspace's keys without applying.
        EXPECT_TRUE (bench.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        qvtest::pumpMessagesFor (50ms);
        EXPECT_FALSE (card->isVisible());
        EXPECT_EQ (bench.generationFlow().composer.options.seed, 1234);
    }
}

TEST (WorkbenchPartsScreens, LibraryAsGalleryAndList)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        SCOPED_TRACE (themeName (theme));
        ShownBench b (theme, qvtest::readyViewWithLibrary (20));
        auto& bench = b.bench();
        bench.setWorkspaceMode (WorkbenchMode::library);
        const auto& layout = bench.currentLayout();
        EXPECT_EQ (bench.libraryListing().size(), 20u);
        int shownTiles = 0;
        for (int i = 0; i < marrowick::libraryTileCount; ++i)
            shownTiles += bench.libraryTile (i).isVisible() ? 1 : 0;
        EXPECT_EQ (shownTiles, 18);
        const auto gallery = b.shot (juce::String ("workbench-library-gallery-") + themeName (theme));
        const auto header = b.rectOf (layout.libraryHeader);
        EXPECT_GT (qvtest::countPixels (gallery, header, colour (Role::ink), 60), 40) << "ALL SOUNDS";

        bench.button (WorkbenchControl::listView).triggerClick();
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench.libraryListBox().isVisible(); }, 5s));
        EXPECT_FALSE (bench.libraryTile (0).isVisible());
        const auto list = b.shot (juce::String ("workbench-library-list-") + themeName (theme));
        const auto rows = bench.libraryListBox().getBounds().withHeight (30 * 3);
        EXPECT_GT (qvtest::countPixels (list, rows, colour (Role::ink), 60), 60) << "the rows' names";
        // Each row's square in its sound's colour.
        int squares = 0;
        for (auto role : { Role::orange, Role::stone, Role::yellow, Role::sky })
            squares += qvtest::countPixels (list, rows.withWidth (50), colour (role), 3);
        EXPECT_GT (squares, 3 * 24 * 20);
    }
}

// The smallest window keeps the tiles clear of the stage; the default window shows all 18 rows
// of a Library page in the list; during a generation CANCEL leaves the sound's details readable.
TEST (WorkbenchPartsScreens, TilesListRowsAndCancelKeepClearAtTheirSizes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        SCOPED_TRACE (themeName (theme));
        auto v = qvtest::readyViewWithLibrary (20);
        v.prompt = "rain on a tin roof, close and dry";
        for (int i = 0; i < 4; ++i)
        {
            auto result = qvtest::sound ("r" + juce::String (i));
            result.title = "rain_take_0" + juce::String (i + 1);
            result.duration = 4.0;
            result.sampleRate = 44100;
            result.channels = 2;
            v.braxelResults.push_back (result);
        }
        v.selectedId = v.braxelResults[1].artifactId;
        ShownBench b (theme, v);
        auto& bench = b.bench();

        // 1280 x 800, TEXT TO AUDIO with the recipe's extra row.
        b.w->setContentSize (1280, 800);
        ASSERT_EQ (bench.getWidth(), 1280);
        const auto small = b.shot (juce::String ("workbench-1280x800-tiles-") + themeName (theme));
        const auto stage = b.rectOf (bench.currentLayout().previewArea);
        for (int i = 0; i < marrowick::resultTileCount; ++i)
        {
            const auto tile = bench.resultTile (i).getBounds();
            EXPECT_GE (tile.getY(), stage.getBottom() + 9) << "tile " << i << " " << tile.toString() << " and the stage " << stage.toString();
            // Between the stage and the tile only the light backdrop (the dark theme's paper is as dark as the stage).
            const auto between = juce::Rectangle<int> (tile.getX(), stage.getBottom() + 2, tile.getWidth(), tile.getY() - stage.getBottom() - 2);
            if (theme == Theme::light)
                EXPECT_EQ (qvtest::countPixels (small, between, juce::Colour (0xFF0B0C0D), 24), 0) << "tile " << i;
        }

        // 1440 x 900, the Library as a list: the 18th row is whole.
        b.w->setContentSize (1440, 900);
        bench.setWorkspaceMode (WorkbenchMode::library);
        bench.button (WorkbenchControl::listView).triggerClick();
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench.libraryListBox().isVisible(); }, 5s));
        auto& list = bench.libraryListBox();
        const auto list18 = b.shot (juce::String ("workbench-library-list-18-rows-") + themeName (theme));
        EXPECT_EQ (list.getNumRowsOnScreen() >= 18, true);
        const auto last = list.getRowPosition (17, false);
        EXPECT_LE (last.getBottom(), list.getHeight()) << "row 18 " << last.toString() << " in a list " << list.getHeight() << " high";
        const auto lastRow = bench.getLocalArea (&list, last);
        int square = 0;
        for (auto role : { Role::orange, Role::stone, Role::yellow, Role::sky })
            square += qvtest::countPixels (list18, lastRow.withWidth (50), colour (role), 3);
        EXPECT_GE (square, 24 * 22) << "the 18th row's whole square (its edges fall between pixels)";
        EXPECT_GT (qvtest::countPixels (list18, lastRow, colour (Role::ink), 100), 10) << "the 18th row's name";
        bench.button (WorkbenchControl::galleryView).triggerClick();

        // A generation runs: CANCEL at the stage's top right, the selected sound's details beside it.
        bench.setWorkspaceMode (WorkbenchMode::braxel);
        auto running = v;
        running.jobActive = true;
        running.jobSurface = "braxel";
        running.jobState = "running";
        bench.applySessionView (running);
        auto& cancel = bench.button (WorkbenchControl::cancel);
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return cancel.isVisible(); }, 5s));
        const auto generating = b.shot (juce::String ("workbench-generating-cancel-") + themeName (theme));
        const auto details = marrowick::stageTextBoxes ({ {}, bench.currentLayout().previewArea, {}, {}, {}, cancel.getBounds() }, true).details;
        EXPECT_FALSE (details.toNearestInt().intersects (cancel.getBounds()));
        EXPECT_GT (qvtest::countPixels (generating, details.toNearestInt(), juce::Colour (0xFFA8ADAE), 40), 40) << "the details are drawn";
        const auto besideCancel = cancel.getBounds().withX (details.toNearestInt().getRight() + 1).withRight (cancel.getX());
        EXPECT_EQ (qvtest::countPixels (generating, besideCancel, juce::Colour (0xFFA8ADAE), 20), 0) << "nothing under CANCEL's left edge";
    }
}

// Under the tiles the session's results notice, not its error text (which is the status line's).
TEST (WorkbenchPartsScreens, TheTileCaptionShowsTheResultsNotice)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        SCOPED_TRACE (themeName (theme));
        auto v = qvtest::readyView();
        v.jobSurface = "braxel";
        v.resultsNotice = "Some earlier sounds could not be retrieved. Check your Library.";
        v.userMessage = "Generation failed.";
        ShownBench b (theme, v);
        auto* caption = dynamic_cast<juce::Label*> (b.bench().control (WorkbenchControl::tileCaption));
        ASSERT_NE (caption, nullptr);
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return caption->isVisible(); }, 5s));
        EXPECT_EQ (caption->getText(), v.resultsNotice);
        const auto image = b.shot (juce::String ("workbench-tile-caption-") + themeName (theme));
        EXPECT_GT (qvtest::countPixels (image, caption->getBounds(), colour (Role::muted), 60), 60) << "the notice in the muted colour";
    }
}

TEST (WorkbenchPartsScreens, QuickStartCardOnAFirstRun)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        SCOPED_TRACE (themeName (theme));
        auto offline = qvtest::readyView();
        offline.connected = offline.ready = false;
        offline.firstRunRecipeApplied = true;
        ShownBench b (theme, offline, true);
        auto& bench = b.bench();
        ASSERT_EQ (bench.workspaceMode(), WorkbenchMode::play);
        auto* card = dynamic_cast<marrowick::QuickStartCard*> (bench.control (WorkbenchControl::quickStart));
        ASSERT_NE (card, nullptr) << "the real quick-start card";
        ASSERT_TRUE (card->isVisible());
        EXPECT_TRUE (card->card.reconnectButton.isVisible()) << "the engine is not ready";
        const auto image = b.shot (juce::String ("workbench-quick-start-") + themeName (theme));
        EXPECT_GT (qvtest::countPixels (image, card->getBounds().reduced (24, 8).withHeight (30), colour (Role::ink), 60), 40);

        // Ready: no Reconnect; Browse leads to the Library and the card is done.
        auto ready = qvtest::readyView();
        ready.firstRunRecipeApplied = true;
        bench.applySessionView (ready);
        qvtest::pumpMessagesFor (100ms);
        EXPECT_FALSE (card->card.reconnectButton.isVisible());
        card->card.browseButton.triggerClick();
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench.workspaceMode() == WorkbenchMode::library; }, 5s));
        EXPECT_TRUE (bench.quickStartFlags().completed);
        EXPECT_FALSE (card->isVisible());
    }
}

TEST (WorkbenchLibraryButtons, PagesStopAtBothEndsAndTheCountButtonGoesToTheLast)
{
    ShownBench b (Theme::light, qvtest::readyViewWithLibrary (37));
    auto& bench = b.bench();
    bench.setWorkspaceMode (WorkbenchMode::library);
    const auto click = [&] (WorkbenchControl c) {
        bench.button (c).triggerClick();
        qvtest::pumpMessagesFor (30ms);
        return bench.libraryState().page;
    };
    // "<" on the first page stays there (the button is disabled; its action keeps page 0).
    EXPECT_EQ (bench.libraryState().page, 0);
    EXPECT_FALSE (bench.button (WorkbenchControl::pagePrevious).isEnabled());
    EXPECT_TRUE (bench.button (WorkbenchControl::pageCount).isVisible());
    EXPECT_EQ (bench.button (WorkbenchControl::pageCount).getButtonText(), "3");
    EXPECT_EQ (click (WorkbenchControl::pageCount), 2);
    EXPECT_EQ (bench.libraryListBox().getModel()->getNumRows(), 1);
    EXPECT_FALSE (bench.button (WorkbenchControl::pageNext).isEnabled());
    EXPECT_EQ (click (WorkbenchControl::pagePrevious), 1);
    EXPECT_EQ (click (WorkbenchControl::pageNext), 2);
    // Fewer items: the page moves back to the last one there is.
    bench.applySessionView (qvtest::readyViewWithLibrary (10));
    EXPECT_EQ (bench.libraryState().page, 0);
    // RECENT starts again at page 0 and keeps only the last 30 days.
    bench.applySessionView (qvtest::readyViewWithLibrary (37));
    EXPECT_EQ (click (WorkbenchControl::pageCount), 2);
    EXPECT_EQ (click (WorkbenchControl::recent), 0);
}

TEST (WorkbenchLibraryButtons, DragsOfSoundsThatCannotBeDroppedLeaveANoticeAndNoFile)
{
    ShownBench b (Theme::light, qvtest::readyViewWithLibrary (3));
    auto& bench = b.bench();
    const auto notOnDisk = qvtest::librarySound (1); // not cached
    struct Case
    {
        const char* what;
        juce::String description, notice;
    };
    const Case cases[] {
        { "not fetched yet", "mw-artifact:" + notOnDisk.artifactId,
          "Fetching " + marrowick::soundDisplayName (notOnDisk) + " from the engine... drag it again in a moment." },
        { "no longer listed", "mw-artifact:" + juce::String::repeatedString ("e", 64), "That sound is no longer listed." },
        { "not a sound", "clip:1", {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::StringArray files;
        bool canMove = true;
        EXPECT_FALSE (bench.shouldDropFilesWhenDraggedExternally ({ juce::var (c.description), &bench, {} }, files, canMove));
        EXPECT_TRUE (files.isEmpty());
        if (c.notice.isNotEmpty())
            EXPECT_EQ (marrowick::currentNotice (bench.statusNotices(), b.now), c.notice);
    }

    // The list drags the first selected row's sound of the page, and nothing without a selection.
    bench.setWorkspaceMode (WorkbenchMode::library);
    auto* model = bench.libraryListBox().getModel();
    EXPECT_TRUE (model->getDragSourceDescription ({}).isVoid());
    juce::SparseSet<int> rows;
    rows.addRange ({ 1, 3 });
    EXPECT_EQ (model->getDragSourceDescription (rows).toString(), "mw-artifact:" + bench.libraryListing()[1].artifactId);
}

namespace
{
// Notes what the tiles and rows ask of the waveform cache.
struct AskedWaveforms : marrowick::WaveformSource
{
    explicit AskedWaveforms (std::shared_ptr<juce::StringArray> l) : log (std::move (l)) {}
    void markWanted (const juce::String& id, const juce::File&) override { log->add ("mark " + id.substring (0, 4)); }
    void request (const juce::String& id) override { log->add ("request " + id.substring (0, 4)); }
    void dropRequest (const juce::String& id) override { log->add ("drop " + id.substring (0, 4)); }
    std::shared_ptr<juce::StringArray> log;
};
} // namespace

TEST (WorkbenchThumbnails, ASoundWhoseFileAppearsLaterIsAskedForAgainOnce)
{
    auto log = std::make_shared<juce::StringArray>();
    marrowick::WorkbenchServices services;
    services.parts.makeWaveforms = [log] { return std::make_unique<AskedWaveforms> (log); };
    qvtest::WorkbenchWindow w (Theme::light, std::move (services));
    auto& bench = w.workbench();

    qvtest::TempDir temp;
    auto v = qvtest::readyView();
    auto s = qvtest::sound ("c", false, true);
    v.libraryItems = { s };
    bench.applySessionView (v);
    bench.setWorkspaceMode (WorkbenchMode::library);
    EXPECT_TRUE (log->contains ("request cccc"));
    EXPECT_FALSE (log->contains ("mark cccc")) << "no file to mark yet";

    // The file is there now: the old request is dropped once, the sound marked and asked for again.
    s.cached = true;
    s.file = temp / "c.wav";
    s.file.replaceWithText ("RIFF");
    v.libraryItems = { s };
    log->clear();
    bench.applySessionView (v);
    ASSERT_GE (log->size(), 3);
    EXPECT_EQ (juce::StringArray ((*log)[0], (*log)[1], (*log)[2]), juce::StringArray ("drop cccc", "mark cccc", "request cccc"));

    log->clear();
    bench.applySessionView (v);
    EXPECT_FALSE (log->contains ("drop cccc"));
    EXPECT_FALSE (log->contains ("mark cccc"));
}

namespace
{
// The pop-up menu on the desktop, if one is showing.
juce::Component* openMenu()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); dynamic_cast<juce::DocumentWindow*> (c) == nullptr && c->isShowing())
            return c;
    return nullptr;
}

// Brings the bench's window to the front with the focus: a menu of a window without it closes at once.
bool focusBench (ShownBench& b)
{
    return qvtest::pumpMessagesUntil ([&] {
        b.w->window->toFront (true);
        auto* peer = b.w->window->getPeer();
        return peer != nullptr && peer->isFocused();
    }, 10s);
}

// Clicks `button` and pictures the menu it pops up, left open. On a loaded desktop the window
// manager may take the focus away while the menu shows, and the menu then closes itself and is
// deleted: it is watched through a safe pointer and opened again with the focus given back.
juce::Image pictureOfMenu (ShownBench& b, juce::Button& button)
{
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        if (! focusBench (b))
            break;
        button.triggerClick();
        juce::Component::SafePointer<juce::Component> menu;
        if (! qvtest::pumpMessagesUntil ([&] { return (menu = openMenu()) != nullptr; }, 10s))
            break;
        qvtest::pumpMessagesFor (100ms);
        if (menu != nullptr && menu->isShowing())
            return menu->createComponentSnapshot (menu->getLocalBounds());
    }
    return {};
}
} // namespace

TEST (WorkbenchLibraryMenus, ClassFilterAndSortMenusPopUpWithTheWorkspaceStyle)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        SCOPED_TRACE (themeName (theme));
        ShownBench b (theme, qvtest::readyViewWithLibrary (8));
        auto& bench = b.bench();
        bench.setWorkspaceMode (WorkbenchMode::library);

        struct Menu
        {
            WorkbenchControl button;
            const char* name;
            int minimumHeight;
        };
        // Six classes and "All classes"; the three sort modes.
        for (const auto& m : { Menu { WorkbenchControl::filters, "class-filter", 7 * 20 }, Menu { WorkbenchControl::sort, "sort", 3 * 20 } })
        {
            SCOPED_TRACE (m.name);
            const auto image = pictureOfMenu (b, bench.button (m.button));
            ASSERT_TRUE (image.isValid()) << "the menu stayed open";
            qvtest::saveScreenshot (image, juce::String ("workbench-") + m.name + "-menu-" + themeName (theme));
            EXPECT_GT (image.getHeight(), m.minimumHeight);
            EXPECT_GT (qvtest::countPixels (image, image.getBounds(), colour (Role::popup), 4), image.getWidth() * image.getHeight() / 2);
            EXPECT_GT (qvtest::countPixels (image, image.getBounds(), colour (Role::ink), 60), 100) << "the entries' text";
            juce::PopupMenu::dismissAllActiveMenus();
            ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return openMenu() == nullptr; }, 10s));
        }
        // Dismissed menus change nothing.
        EXPECT_EQ (bench.libraryListing().size(), 8u);
        EXPECT_EQ (bench.button (WorkbenchControl::sort).getButtonText(), "RECENT");
    }
}

TEST (WorkbenchLibraryMenus, SourceAndSoundMenusPopUpWithTheirHeaders)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        SCOPED_TRACE (themeName (theme));
        auto v = qvtest::readyView();
        v.options.operation = "variation";
        v.source = rainSource();
        auto result = qvtest::librarySound (2);
        result.cached = true;
        result.file = juce::File ("/cache/" + result.artifactId + ".wav");
        result.kept = false;
        result.qualityFlags = { "clipped", "short tail" };
        v.braxelResults = { result };
        v.selectedId = result.artifactId;
        ShownBench b (theme, v);
        auto& bench = b.bench();
        // The source of unknown model: "Remove source", the model header, Sound and Music; the
        // sound menu: its name, Keep, Export, More like this and the audio checks.
        for (const auto& [button, name] : { std::pair { WorkbenchControl::sourceButton, "source" }, std::pair { WorkbenchControl::more, "sound" } })
        {
            SCOPED_TRACE (name);
            ASSERT_TRUE (bench.button (button).isVisible());
            const auto image = pictureOfMenu (b, bench.button (button));
            ASSERT_TRUE (image.isValid()) << "the menu stayed open";
            qvtest::saveScreenshot (image, juce::String ("workbench-") + name + "-menu-" + themeName (theme));
            EXPECT_GT (image.getHeight(), 5 * 20);
            EXPECT_GT (qvtest::countPixels (image, image.getBounds(), colour (Role::ink), 60), 100);
            juce::PopupMenu::dismissAllActiveMenus();
            ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return openMenu() == nullptr; }, 10s));
        }
    }
}

namespace
{
// Keeps the chooser's answer for the test to give later.
struct LaterChooser : marrowick::WavFileChooser
{
    void chooseWavToOpen (const juce::String& title, std::function<void (const juce::File&)> chosen) override
    {
        titles.add (title);
        answer = std::move (chosen);
    }
    void chooseWavToSave (const juce::String& title, const juce::File&, std::function<void (const juce::File&)> chosen) override
    {
        titles.add (title);
        answer = std::move (chosen);
    }
    juce::StringArray titles;
    std::function<void (const juce::File&)> answer;
};
} // namespace

TEST (WorkbenchChoosers, AnAnswerAfterTheWorkspaceHasGoneDoesNothing)
{
    auto chooser = std::make_shared<LaterChooser>();
    marrowick::WorkbenchServices services;
    services.wavFiles = chooser;
    auto w = std::make_unique<qvtest::WorkbenchWindow> (Theme::light, std::move (services));
    w->workbench().applySessionView (qvtest::readyView());
    w->workbench().exportSoundWav (qvtest::librarySound (0));
    ASSERT_EQ (chooser->titles, juce::StringArray ("Export final WAV"));
    w.reset();
    chooser->answer (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("late.wav"));
    qvtest::pumpMessagesFor (50ms);
}

// The framework's own file chooser, which this desktop uses, opens in the workspace's look: the
// palette's popup behind it, its folder list on the surface and its texts in ink.
TEST (WorkbenchChoosers, TheDesktopsWavChooserTakesTheWorkspaceLook)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        SCOPED_TRACE (themeName (theme));
        ShownBench b (theme, qvtest::readyView());
        auto chooser = marrowick::makeDesktopWavChooser();
        chooser->chooseWavToOpen ("Choose source WAV", [] (const juce::File&) {});
        juce::FileChooserDialogBox* dialog = nullptr;
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
            auto& desktop = juce::Desktop::getInstance();
            for (int i = 0; i < desktop.getNumComponents() && dialog == nullptr; ++i)
                dialog = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i));
            return dialog != nullptr && dialog->isShowing();
        }, 10s)) << "the chooser's window opens";
        qvtest::pumpMessagesFor (200ms);
        const auto image = dialog->createComponentSnapshot (dialog->getLocalBounds());
        qvtest::saveScreenshot (image, juce::String ("workbench-wav-chooser-") + themeName (theme));
        const auto all = image.getBounds();
        EXPECT_GT (qvtest::countPixels (image, all, colour (Role::popup), 4), all.getWidth() * all.getHeight() / 5)
            << "the popup colour behind the chooser";
        EXPECT_GT (qvtest::countPixels (image, all, colour (Role::surface), 4), all.getWidth() * all.getHeight() / 5)
            << "the folder list and the boxes on the surface";
        EXPECT_GT (qvtest::countPixels (image, all, colour (Role::ink), 60), 200) << "the texts in ink";
        chooser.reset();
        qvtest::pumpMessagesFor (50ms);
    }
}
