// The ADD SOUND panel on each tab, a clip's AI panel in each mode and the review shelf with
// pending, ready and failed candidates, in both themes, probed by their pixels.
#include "../../visual/display/ShellDisplay.h"
#include "visual/VisualTestSupport.h"

#include "lab/LabClipAiPanel.h"
#include "lab/LabReviewShelf.h"
#include "lab/LabSourcePanel.h"
#include "visual/Palette.h"
#include "visual/Style.h"

#include <gtest/gtest.h>

using namespace marrowick;
using namespace marrowick::lab;
using visual::Role;
using visual::Theme;

namespace
{
// Its only job is to run early: SourceScreens names it as its first base, and bases are
// constructed in the order listed, before members. The display is therefore chosen before the
// fixture's `init` member starts JUCE. Listing it later or calling useShellDisplay from the
// fixture's own constructor body would lose that order.
struct DisplayFirst
{
    DisplayFirst() { qvtest::useShellDisplay(); }
};

const char* themeName (Theme t) { return t == Theme::dark ? "dark" : "light"; }

// Makes an item whose id and file both come from the title: "Big Kick" gets the id "id-Big Kick"
// and a .wav path under /nonexistent. Two items with the same title would share an id. No audio
// stands behind the path, so thumbnails draw the peaks handed over by the callbacks instead.
SourceItem sound (const juce::String& title, const juce::String& cls, int kind, double seconds)
{
    SourceItem s;
    s.kind = kind;
    s.title = title;
    s.detail = cls;
    s.id = "id-" + title;
    s.file = juce::File ("/nonexistent/" + title + ".wav");
    s.durationSeconds = seconds;
    return s;
}

const std::vector<float>& somePeaks()
{
    // Static because the peak callbacks return the address of this vector, which has to outlive
    // the call; a plain local would leave them with a dangling pointer.
    static const std::vector<float> peaks { 0.1f, 0.5f, 0.9f, 0.7f, 0.4f, 0.8f, 0.3f, 0.6f, 0.2f, 0.5f, 0.3f, 0.1f,
                                            0.1f, 0.5f, 0.9f, 0.7f, 0.4f, 0.8f, 0.3f, 0.6f, 0.2f, 0.5f, 0.3f, 0.1f,
                                            0.2f, 0.4f, 0.6f, 0.8f, 0.6f, 0.4f, 0.2f, 0.1f };
    return peaks;
}

// The component on the theme's paper, rendered with the program's style.
class SourceScreens : public DisplayFirst, public ::testing::Test
{
protected:
    struct Backdrop final : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (visual::colour (Role::paper)); }
    };

    // Draws `c` on a backdrop that is larger by `margin` on each side, saves the picture under
    // `name` and returns it. A point of the component lies at its own coordinates plus the margin
    // in the picture, which is why the probes in the tests add 16. A call with another margin
    // needs its probes shifted to match.
    juce::Image shoot (juce::Component& c, const juce::String& name, int margin = 16)
    {
        Backdrop back;
        back.setLookAndFeel (&style);
        back.setSize (c.getWidth() + 2 * margin, c.getHeight() + 2 * margin);
        back.addAndMakeVisible (c);
        c.setTopLeftPosition (margin, margin);
        // The component may have been built or last drawn under another look, so it and its
        // children are told to refresh what they took from it now that they inherit `style`
        // through the backdrop.
        c.sendLookAndFeelChange();
        const auto image = qvtest::renderComponent (back);
        qvtest::saveScreenshot (image, name);
        // The component belongs to the caller, who often changes it and shoots it again, while the
        // backdrop ends with this call. It is taken off here so that it has no parent between
        // pictures.
        back.removeChildComponent (&c);
        back.setLookAndFeel (nullptr);
        return image;
    }

    // Declared before `style` on purpose: members are built in this order and destroyed in
    // reverse, so JUCE is running for the whole life of the style.
    juce::ScopedJuceInitialiser_GUI init;
    visual::Style style;
};
} // namespace

// One panel per theme is taken through the tabs in turn, so what one step sets is still there in
// the next.
TEST_F (SourceScreens, TheAddSoundPanelOnEachTab)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        // Set before the panel is built and before any colour is looked up, so that the drawing
        // and the expected colours come from the same theme. As a local declared first, it also
        // outlasts the panel.
        qvtest::ScopedTheme scoped (theme);
        LabSourcePanel panel;
        panel.setSize (860, 560);
        LabGenerationStatus ready;
        ready.connected = ready.engineReady = ready.musicAvailable = true;
        panel.setGenerationStatus (ready);
        panel.setLibraryItems ({ sound ("Big Kick", "kick", SourceItem::librarySound, 1.2), sound ("Low Drone", "drone", SourceItem::librarySound, 8.0),
                                 sound ("Glass Hit", "impact", SourceItem::librarySound, 0.75) });
        panel.setRenderItems ({ sound ("Render r4", "", SourceItem::projectRender, 32.5) });
        panel.getItemPeaks = [] (const SourceItem&) { return &somePeaks(); };
        const auto orange = visual::colour (Role::orange);

        panel.chooseTab (LabSourcePanel::create);
        // The false keeps the editor from sending a change message, so nothing in the panel hears
        // of the new text until refreshGenerate is called below.
        panel.promptField.setText ("dry metallic kick with a short tail", false);
        panel.settingsButton.onClick();
        // The synchronous notification runs the toggle's handlers before the call returns; the
        // tempo and the loop length checked below depend on that.
        panel.loopToggle.setToggleState (true, juce::sendNotificationSync);
        panel.refreshGenerate();
        const auto create = shoot (panel, juce::String ("lab-add-sound-create-") + themeName (theme));
        // The button's bounds are relative to its parent, so adding the margin alone is enough
        // only while the button is a direct child of the panel. The same holds for the other
        // controls probed this way.
        const auto generate = panel.generateButton.getBounds() + juce::Point<int> (16, 16);
        // The probe is trimmed by 6 pixels to keep clear of the plate's edge, and a third of the
        // full area is enough because the label covers part of the accent.
        EXPECT_GT (qvtest::countPixels (create, generate.reduced (6), orange, 16), generate.getWidth() * generate.getHeight() / 3)
            << "GENERATE is the primary plate";
        EXPECT_EQ (panel.tempoField.getText(), "120") << "the loop fills a tempo";
        EXPECT_TRUE (panel.loopLengthBox.isVisible());
        const auto tab = panel.createTab.getBounds() + juce::Point<int> (16, 16);
        EXPECT_GT (qvtest::countPixels (create, tab.reduced (4), orange, 16), tab.getWidth() * tab.getHeight() / 3) << "CREATE on";

        panel.chooseTab (LabSourcePanel::library);
        const auto library = shoot (panel, juce::String ("lab-add-sound-library-") + themeName (theme));
        const auto list = panel.libraryList.getBounds() + juce::Point<int> (16, 16);
        // The first row's thumbnail in stone with its bars, its name in ink.
        const auto thumb = juce::Rectangle<int> (list.getX() + 10, list.getY() + 8, 36, 36);
        // The thumbnail has 36 x 36 = 1296 pixels. Just over 200 in stone are asked for, since the
        // bars are drawn over the rest.
        EXPECT_GT (qvtest::countPixels (library, thumb, visual::colour (Role::stone), 10), 200);
        // The name is looked for 58 pixels in, which is 12 past the thumbnail's right edge at 10 +
        // 36 = 46.
        EXPECT_GT (qvtest::countPixels (library, { list.getX() + 58, list.getY() + 6, 200, 20 }, visual::colour (Role::ink), 60), 20);
        // Three classes from the items above, kick, drone and impact, plus the entry for all
        // classes.
        EXPECT_EQ (panel.classFilter.getNumItems(), 4);

        // No title or class contains "zzz", so the list runs empty. The text is set without a
        // message, so its handler is called by hand, and again after the search is cleared to
        // bring the rows back.
        panel.searchField.setText ("zzz", false);
        panel.searchField.onTextChange();
        const auto empty = shoot (panel, juce::String ("lab-add-sound-library-empty-") + themeName (theme));
        EXPECT_GT (qvtest::countPixels (empty, list.withSizeKeepingCentre (500, 60), visual::colour (Role::muted), 40), 30) << "the empty text";
        panel.searchField.setText ("", false);
        panel.searchField.onTextChange();

        panel.chooseTab (LabSourcePanel::files);
        const auto files = shoot (panel, juce::String ("lab-add-sound-files-tab-") + themeName (theme));
        const auto choose = panel.chooseButton.getBounds() + juce::Point<int> (16, 16);
        EXPECT_TRUE (panel.chooseButton.isVisible());
        // The label may be drawn in ink or in the colour used on the accent, so the pixels of both
        // are added and either one can meet the limit.
        EXPECT_GT (qvtest::countPixels (files, choose.reduced (2), visual::colour (Role::ink), 80)
                       + qvtest::countPixels (files, choose.reduced (2), visual::colour (Role::onAccent), 80),
                   20);

        panel.chooseTab (LabSourcePanel::renders);
        const auto renders = shoot (panel, juce::String ("lab-add-sound-renders-") + themeName (theme));
        const auto rlist = panel.rendersList.getBounds() + juce::Point<int> (16, 16);
        // Same place in the row as the library's thumbnail, but a render has the accent where a
        // library sound has stone.
        EXPECT_GT (qvtest::countPixels (renders, { rlist.getX() + 10, rlist.getY() + 8, 36, 36 }, orange, 16), 200) << "a render's orange thumbnail";
    }
}

TEST_F (SourceScreens, TheAddSoundPanelInSetupMode)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        LabSourcePanel panel;
        panel.setSize (760, 520);
        panel.onOpenSetup = [] {};
        // A default status reports no connection and no engine. The button then reads SETUP and
        // stays enabled although no prompt was typed, and with no job running there is nothing to
        // cancel.
        panel.setGenerationStatus ({});
        shoot (panel, juce::String ("lab-add-sound-setup-") + themeName (theme));
        EXPECT_EQ (panel.generateButton.getButtonText(), "SETUP");
        EXPECT_TRUE (panel.generateButton.isEnabled());
        EXPECT_FALSE (panel.cancelButton.isEnabled());
    }
}

TEST_F (SourceScreens, TheClipAiPanelInEachMode)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        for (const auto* mode : { "variation", "inpaint", "continue" })
        {
            LabClipAi s;
            s.prompt = "darker, metallic tail";
            s.mode = mode;
            // Only "continue" gets a tempo, so the pictures cover the panel both with and without
            // one; 0 stands for no tempo.
            s.tempo = juce::String (mode) == "continue" ? 120.0 : 0.0;
            // The 2.0 is the clip's length in seconds. No size is set here, because the panel
            // sizes itself when built, and shoot relies on that.
            LabClipAiPanel panel ("Drums", 2.0, s, 4);
            const auto image = shoot (panel, juce::String ("lab-clip-ai-") + mode + "-" + themeName (theme));
            // A point at 450, 200 within the panel, expected to be bare background. A layout
            // change that puts a control there would fail this check without any colour being
            // wrong.
            EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (16 + 450, 16 + 200), visual::colour (Role::popup), 6)) << mode;
            // The mode's button is on: the accent plate.
            const auto& on = *panel.modeButtons[(size_t) juce::StringArray { "variation", "inpaint", "continue" }.indexOf (mode)];
            // The button was picked by the mode's place in the list above, so that list has to
            // keep the order of modeButtons.
            const auto b = on.getBounds() + juce::Point<int> (16, 16);
            EXPECT_GT (qvtest::countPixels (image, b.reduced (4), visual::colour (Role::orange), 16), b.getWidth() * b.getHeight() / 3) << mode;
            // Each mode shows its own control and hides those of the other two, so all three are
            // checked in each pass.
            EXPECT_EQ (panel.amountSlider.isVisible(), juce::String (mode) == "variation");
            EXPECT_EQ (panel.regionTo.isVisible(), juce::String (mode) == "inpaint");
            EXPECT_EQ (panel.continueSlider.isVisible(), juce::String (mode) == "continue");
            // The title in ink at the top.
            EXPECT_GT (qvtest::countPixels (image, { 32, 26, 200, 22 }, visual::colour (Role::ink), 60), 30) << mode;
        }
    }
}

TEST_F (SourceScreens, TheReviewShelfPendingReadyAndFailed)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        LabReviewShelf shelf;
        shelf.setSize (1400, 96);
        shelf.peaksFor = [] (const SourceItem&) { return &somePeaks(); };
        ShelfContent content;
        content.prompt = "dry metallic kick";
        // An active job with two candidates so far: the tiles that have no sound yet, such as the
        // fourth one probed below, read PENDING.
        content.status.jobIsLabs = content.status.jobActive = true;
        content.status.progressText = "Generating sounds...";
        content.candidates = { sound ("A", "", SourceItem::engineSound, 1.5), sound ("B", "", SourceItem::engineSound, 1.25) };
        shelf.setContent (content);
        const auto pending = shoot (shelf, juce::String ("lab-review-pending-") + themeName (theme));
        // The tile layout is worked out from the same width and height that the shelf was given,
        // in the shelf's own coordinates. If setSize above changes, these numbers have to change
        // with it or the probes miss their tiles.
        const auto t0 = shelfTile (0, 1400, 96);
        const auto t3 = shelfTile (3, 1400, 96);
        // The disc's square starts 10 pixels in from the tile's left edge and is centred on
        // centreY, with disc() as its diameter. It is rounded to whole pixels before the margin is
        // added.
        const auto disc0 = juce::Rectangle<float> (t0.area.getX() + 10, t0.centreY - t0.disc() / 2, t0.disc(), t0.disc()).toNearestInt() + juce::Point<int> (16, 16);
        EXPECT_GT (qvtest::countPixels (pending, disc0, visual::colour (Role::orange), 16), 200) << "the first disc in the accent";
        EXPECT_GT (qvtest::countPixels (pending, (t3.area.toNearestInt() + juce::Point<int> (16, 16)), visual::colour (Role::muted), 60), 10)
            << "PENDING";
        EXPECT_GT (qvtest::countPixels (pending, { 16 + 1300, 16, 70, 26 }, visual::colour (Role::orange), 60), 10) << "CANCEL";

        // Clearing the whole status ends the job, and clipAi makes the tiles offer REPLACE. Each
        // state here is built on the one before, so fields not touched carry over to the next
        // picture.
        content.status = {};
        content.clipAi = true;
        content.candidates.push_back (sound ("C", "", SourceItem::engineSound, 1.0));
        shelf.setContent (content);
        const auto ready = shoot (shelf, juce::String ("lab-review-ready-") + themeName (theme));
        const auto replace = t0.replaceButton().toNearestInt() + juce::Point<int> (16, 16);
        EXPECT_GT (qvtest::countPixels (ready, replace.reduced (3), visual::colour (Role::orange), 16), replace.getWidth() * replace.getHeight() / 3)
            << "REPLACE";

        content.clipAi = false;
        // jobActive is still false from the reset above, so this is a job that has ended in
        // failure. The three candidates remain, and they can still be added as tracks.
        content.status.jobIsLabs = true;
        content.status.jobState = "failed";
        content.status.errorText = "The engine stopped.";
        shelf.setContent (content);
        const auto failed = shoot (shelf, juce::String ("lab-review-failed-") + themeName (theme));
        // The red is a fixed colour, the same in both themes, unlike the roles probed elsewhere.
        EXPECT_GT (qvtest::countPixels (failed, { 16 + 900, 16, 470, 26 }, juce::Colour (0xFFA33B25), 40), 20) << "FAILED in red";
        const auto add = t0.buttonRow().toNearestInt() + juce::Point<int> (16, 16);
        EXPECT_GT (qvtest::countPixels (failed, add.reduced (4), visual::colour (Role::ink), 80), 20) << "+ ADD AS TRACK";
    }
}

// What the panel and the shelf do with keys and presses, as the user gives them.
TEST_F (SourceScreens, ThePanelAndTheShelfAnswerKeysAndPresses)
{
    LabSourcePanel panel;
    panel.setSize (760, 520);
    int closed = 0, setups = 0;
    std::vector<LabGenerationRequest> asked;
    panel.onClose = [&] { ++closed; };
    panel.onOpenSetup = [&] { ++setups; };
    panel.onGenerate = [&] (const LabGenerationRequest& r) { asked.push_back (r); };
    EXPECT_TRUE (panel.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    panel.closeButton.onClick();
    // One from Escape and one from the close button.
    EXPECT_EQ (closed, 2);

    // Without an engine GENERATE stands for SETUP and opens it; a request never goes out.
    panel.promptField.setText ("air", false);
    panel.generatePressed();
    EXPECT_EQ (setups, 1);
    EXPECT_TRUE (asked.empty());
    LabGenerationStatus ready;
    // musicAvailable is left false, so the engine is ready but the Music entry, item 2, stays
    // disabled.
    ready.connected = ready.engineReady = true;
    panel.setGenerationStatus (ready);
    EXPECT_FALSE (panel.modelBox.isItemEnabled (2)) << "Music only when the engine has it";
    panel.generatePressed();
    ASSERT_EQ (asked.size(), 1u);
    EXPECT_EQ (asked[0].prompt, "air");

    // A chosen class that disappears falls back to "All classes".
    panel.setLibraryItems ({ sound ("Kick", "kick", SourceItem::librarySound, 1.0), sound ("Pad", "pad", SourceItem::librarySound, 4.0) });
    // Item 1 is "All classes", so with kick and pad the ids are 2 and 3. The synchronous
    // notification filters the list before the next lines read it.
    panel.classFilter.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (panel.classFilter.getText(), "pad");
    ASSERT_EQ (panel.libraryList.items().size(), 1u);
    panel.setLibraryItems ({ sound ("Kick", "kick", SourceItem::librarySound, 1.0), sound ("Pad", "pad", SourceItem::librarySound, 4.0),
                             sound ("Rise", "riser", SourceItem::librarySound, 2.0) });
    EXPECT_EQ (panel.classFilter.getText(), "pad") << "kept while it exists";
    panel.setLibraryItems ({ sound ("Kick", "kick", SourceItem::librarySound, 1.0) });
    EXPECT_EQ (panel.classFilter.getSelectedId(), 1);
    EXPECT_EQ (panel.libraryList.items().size(), 1u);

    // The shelf: Left at the first tile and Right at the last stay; nothing without candidates.
    LabReviewShelf shelf;
    shelf.setSize (1400, 96);
    // False means the key was not used, so it can go on to a parent. With candidates, Left at the
    // first tile returns true even though the selection does not move.
    EXPECT_FALSE (shelf.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    ShelfContent content;
    content.candidates = { sound ("A", "", SourceItem::engineSound, 1.0), sound ("B", "", SourceItem::engineSound, 1.0) };
    shelf.setContent (content);
    EXPECT_TRUE (shelf.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_EQ (shelf.selectedTile(), 0);
    shelf.keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    shelf.keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    EXPECT_EQ (shelf.selectedTile(), 1);
    juce::StringArray done;
    shelf.onInsert = [&] (const SourceItem& i) { done.add ("insert " + i.title); };
    shelf.onAudition = [&] (const SourceItem& i) { done.add ("play " + i.title); };
    EXPECT_TRUE (shelf.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    const auto t0 = shelfTile (0, 1400, 96);
    // Sends a left press straight to mouseDown at a point in the shelf's own coordinates. No
    // margin is added, as the shelf is not on a backdrop here, and no release follows because the
    // shelf acts on the press.
    const auto press = [&] (juce::Point<float> p) {
        shelf.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, juce::ModifierKeys::leftButtonModifier,
                                           1.0f, 0, 0, 0, 0, &shelf, &shelf, juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 1, false));
    };
    press (t0.playHit().getCentre());
    press (t0.buttonRow().getCentre());
    // Return inserted the selected tile, B. The two presses then landed on the first tile's play
    // area and button row, and they also moved the selection back to 0.
    EXPECT_EQ (done.joinIntoString (","), "insert B,play A,insert A");
    EXPECT_EQ (shelf.selectedTile(), 0);
    // Fewer candidates keep the selection within them.
    content.candidates.resize (1);
    // Right comes before the shorter list is handed over, to put the selection on the second tile.
    // setContent then has a selection past the end to bring back; without this step it would
    // already be 0.
    shelf.keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    shelf.setContent (content);
    EXPECT_EQ (shelf.selectedTile(), 0);
}

// The clip AI panel opens from saved settings as they allow, and a typed tempo changes its units.
TEST_F (SourceScreens, TheClipAiPanelOpensFromItsSettingsAndTakesATypedTempo)
{
    // The count is held to 1..4, so 0 selects 1 and 7 selects 4. A model other than "small-music",
    // the empty one included, falls back to item 1, and a tempo of 0 leaves the field blank.
    const struct { int count; const char* model; double tempo; int countId, modelId; const char* tempoText; } cases[] = {
        { 0, "small-music", 120.0, 1, 2, "120" },
        { 7, "other", 92.5, 4, 1, "92.5" },
        { 3, "", 0.0, 3, 1, "" },
    };
    for (const auto& c : cases)
    {
        LabClipAi s;
        s.count = c.count;
        s.model = c.model;
        s.tempo = c.tempo;
        LabClipAiPanel panel ("Bass", 9.0, s, 4);
        EXPECT_EQ (panel.countBox.getSelectedId(), c.countId) << c.count;
        EXPECT_EQ (panel.modelBox.getSelectedId(), c.modelId) << c.model;
        EXPECT_EQ (panel.tempoEditor.getText(), c.tempoText) << c.tempo;
        // The empty region opens in the middle third.
        const auto collected = panel.collect();
        // A third of the 9 second clip is 3, so the region runs from 3 to 6. The result is the
        // same with and without a tempo, so collect() answers in seconds even while the controls
        // show beats.
        EXPECT_NEAR (collected.regionStart, 3.0, 0.26) << c.tempo;
        EXPECT_NEAR (collected.regionEnd, 6.0, 0.26) << c.tempo;
    }

    LabClipAi s;
    s.prompt = "warmer";
    LabClipAiPanel panel ("Bass", 2.0, s, 4);
    int asked = 0;
    panel.onRequest = [&] (const LabClipAi& sent) {
        ++asked;
        EXPECT_EQ (sent.prompt, "warmer");
        return false;
    };
    EXPECT_EQ (panel.regionTo.getTextValueSuffix(), " s");
    panel.tempoEditor.setText ("120", false);
    panel.tempoEditor.onTextChange();
    EXPECT_EQ (panel.regionTo.getTextValueSuffix(), " beats");
    // At 120 a beat lasts half a second, so the 2 second clip is 4 beats long.
    EXPECT_DOUBLE_EQ (panel.regionTo.getMaximum(), 4.0);
    EXPECT_DOUBLE_EQ (panel.continueSlider.getMaximum(), 15.0);
    // "warmer" has 6 characters; the other 9 come from the tempo text that counts towards the
    // limit.
    EXPECT_EQ (panel.countLabel.getText(), "15 / 1000 characters (includes tempo)");
    panel.tempoEditor.setText ("500", false);
    panel.tempoEditor.onTextChange();
    EXPECT_EQ (panel.regionTo.getTextValueSuffix(), " s") << "outside 20..400 is no tempo";
    // The tempo out of range does not hold the request back: it still goes out, once.
    panel.submit();
    EXPECT_EQ (asked, 1);
    panel.promptEditor.setText ("", false);
    panel.promptEditor.onTextChange();
    EXPECT_FALSE (panel.generateButton.isEnabled());
    // Called directly, past the disabled button, to show that submit itself refuses an empty
    // prompt.
    panel.submit();
    EXPECT_EQ (asked, 1) << "an empty prompt never runs";
}
