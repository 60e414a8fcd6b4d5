/*
 * Drives the whole page with a small saved project, photographs it in both themes and checks that
 * its parts are painted, placed and enabled as they should be. A round sets the theme, builds a
 * workspace, dresses it, acts on its buttons, sliders or callbacks, and takes a picture with
 * page(). The workspace is destroyed at the end of the round, so project, view and open tabs start
 * afresh in the next. Most regions come from the page's layout or are design coordinates put
 * through its scale, while a few checks name exact pixels of the 1920 by 1080 window.
 */
#include "../WorkspaceFixture.h"
#include "../../visual/display/ShellDisplay.h"
#include "LabScreenshotSupport.h"
#include "support/SilentAudioDevice.h"
#include "visual/VisualTestSupport.h"

#include "model/PitchTimeEdits.h"
#include "../SyntheticMouse.h"
#include "lab/ControlState.h"
#include "model/EffectCatalogue.h"
#include "lab/channel/LabProcessShelf.h"
#include "visual/Palette.h"
#include "visual/Style.h"

using namespace labtest;
using namespace std::chrono_literals;
using marrowick::visual::Role;
using marrowick::visual::Theme;
using Button = LabWorkspace::Button;

namespace
{
// Adds to the page fixture a project that all the tests here share and a set of paint checks that
// several of them repeat. Both work on the current workspace, so makeWorkspace has to come first.
class LabPageScreens : public PageScreens
{
protected:
    // The page with a small project: three tracks, a tempo, the second clip selected, a loop range.
    void dressUp()
    {
        Project saved;
        const auto package = savePackage ("Small", { "Drums", "Bass", "Keys" }, &saved);
        openAndSettle (package);
        auto& w = *workspace;
        // The synchronous notification makes the page handle the new tempo before the next line
        // runs.
        w.box (LabWorkspace::Box::tempo).setText ("120 BPM", juce::sendNotificationSync);
        // The selected clip lies on the second track, Bass. Later tests count on this when they
        // look at tracks[1].
        commands::selectClip (w.editCycle(), saved.tracks[1].clips[0].clipId);
        ASSERT_TRUE (w.transport().setLoopRange (12000, 36000, false, "Loop range").wasOk());
        w.timeline().zoomToFit();
        // Lies inside the loop of 12000 to 36000, three quarters of the way through it.
        w.transport().seekTo (30000);
        // Runs one timer tick by hand, so the page catches up with the transport without waiting
        // for the real timer.
        w.timerCallback();
    }


    // Takes its regions from the layout at the time of the call, so it serves for both window
    // sizes and for the folded panel. The name only labels the failure messages.
    void expectPainted (const juce::Image& image, const juce::String& name)
    {
        const auto& l = workspace->layout();
        const auto inCard = l.topCard.getTopLeft().translated (4, 30);
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (inCard.x, inCard.y), marrowick::visual::colour (Role::panel), 3)) << name << " top card";
        // A spot 6 px right of the MASTER meter and 6 px above the frame's bottom edge, where the
        // bare frame should show.
        const auto inFrame = juce::Point<int> (l.masterMeter.getRight() + 6, l.timelineFrame.getBottom() - 6);
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (inFrame.x, inFrame.y), juce::Colour (0xff141617), 3)) << name << " timeline frame";
        EXPECT_GT (qvtest::countPixels (image, l.selectionText, marrowick::visual::colour (Role::ink), 40), 40) << name << " selection text";
        // Only the left end of the meter is searched for the label. Its 52 design pixels are
        // multiplied by the horizontal scale, so the strip follows the window's width.
        EXPECT_GT (qvtest::countPixels (image, l.masterMeter.withWidth (juce::roundToInt (52 * l.scale.sx)), juce::Colour (0xff8e9392), 40), 10)
            << name << " MASTER label";
        EXPECT_GT (qvtest::countPixels (image, l.hintStrip, juce::Colour (0xffaeb2b1), 40), 40) << name << " hint text";
        EXPECT_GT (qvtest::countPixels (image, l.renderScope, marrowick::visual::colour (Role::muted), 40), 10) << name << " render scope";
    }
};
} // namespace

TEST_F (LabPageScreens, ThePageWithASmallProjectAtTheDesignAndTheSmallestWindowInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        for (const auto size : { juce::Point<int> (1920, 1080), juce::Point<int> (1280, 800) })
        {
            // Size and theme are both part of the name, as in lab-page-1280x800- followed by the
            // theme, so the four pictures do not overwrite one another.
            const auto name = "lab-page-" + juce::String (size.x) + "x" + juce::String (size.y) + "-" + themeName (theme);
            makeWorkspace (size.x, size.y, false);
            dressUp();
            const auto image = page();
            qvtest::saveScreenshot (image, name);
            expectPainted (image, name);
            // Every child lies inside the page.
            for (auto* child : workspace->getChildren())
            {
                // A hidden child draws nothing, so its bounds do not matter here.
                if (! child->isVisible())
                    continue;
                EXPECT_TRUE (workspace->getLocalBounds().contains (child->getBounds())) << name << " " << child->getName();
            }
            destroyWorkspace();
        }
    }
}

// The page paints the frame behind the timeline in the colour it hands the timeline as its
// backdrop: repainted from its clips' images, which hold their final pixels over that backdrop, the
// timeline looks as painted anew.
TEST_F (LabPageScreens, TheTimelineRepaintedFromItsClipImagesLooksAsPaintedAnewInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        auto& w = makeWorkspace (1920, 1080, false);
        dressUp();
        w.timeline().refresh();
        // Three pictures follow the refresh: this one is the reference, the second is thrown away,
        // and the third is compared, by which time the clips must have images to be drawn from.
        const auto anew = page();
        (void) page();
        const auto fromImages = page();
        qvtest::saveScreenshot (fromImages, juce::String ("lab-page-timeline-from-clip-images-") + themeName (theme));
        // Without this the comparison could pass with no clip image in use at all.
        EXPECT_GT (w.timeline().clipImageCount(), 0u);
        // Returns the largest difference and where it lies. Only the timeline's bounds are
        // compared, and a difference of up to 3 is allowed.
        const auto [difference, at] = qvtest::largestDifference (anew, fromImages, w.timeline().getBounds());
        EXPECT_LE (difference, 3) << at.toString();
        destroyWorkspace();
    }
}

TEST_F (LabPageScreens, PlayingWithThePlayheadMidProjectInBothThemes)
{
    // Opened once, before the loop: the device belongs to the fixture and serves the pages of both
    // themes.
    ASSERT_TRUE (qvtest::openSilentOutput (devices));
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        auto& w = makeWorkspace (1920, 1080, false);
        dressUp();
        w.button (Button::play).onClick();  // the silent device never calls back: the playhead stays where it is
        w.timerCallback();
        EXPECT_EQ (w.button (Button::play).getButtonText(), "Pause");
        EXPECT_GT (w.seekBar().position(), 0.4);
        EXPECT_LT (w.seekBar().position(), 0.7);
        const auto image = page();
        qvtest::saveScreenshot (image, juce::String ("lab-page-playing-") + themeName (theme));
        expectPainted (image, "playing");
        // The view answers in the timeline's own coordinates, and the timeline's position on the
        // page is added to reach the picture's. The strip searched is 5 px wide, two either side
        // of x, so rounding by a pixel does not miss the line.
        const auto x = w.timeline().getX() + juce::roundToInt (w.timeline().view.frameToX (30000));
        const auto y = w.timeline().getY() + juce::roundToInt (w.timeline().view.laneTop (2) + 4.0f);
        EXPECT_GT (qvtest::countPixels (image, { x - 2, y, 5, 20 }, marrowick::visual::colour (Role::orange), 30), 5) << "playhead line";
        // The button reads Pause at this point, so a second click stops playback before the page
        // is destroyed.
        w.button (Button::play).onClick();
        destroyWorkspace();
    }
}

// No device open: Play stays "Play" and the status line says the page cannot monitor, in the
// problem colour; the controls of parts not built are drawn disabled beside enabled ones.
TEST_F (LabPageScreens, WithoutADevicePlaySaysWhyAndPartsNotBuiltLookDisabledInBothThemes)
{
    // The whole test rests on this: with a device open, Play would start and no message would
    // appear.
    ASSERT_EQ (devices.getCurrentAudioDevice(), nullptr);
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        auto& w = makeWorkspace (1920, 1080, false);
        dressUp();
        w.button (Button::play).onClick();
        w.timerCallback();
        EXPECT_EQ (w.button (Button::play).getButtonText(), "Play");
        const auto image = page();
        const auto name = juce::String ("lab-page-no-device-") + themeName (theme);
        qvtest::saveScreenshot (image, name);
        expectPainted (image, name);

        const auto& l = w.layout();
        EXPECT_GT (qvtest::countPixels (image, l.messageCentred, juce::Colour (0xffa33b25), 40), 40) << name << " the no-device sentence";
        const auto ink = marrowick::visual::colour (Role::ink), orange = marrowick::visual::colour (Role::orange);
        // More than 15 pixels close to the ink colour count as enabled. The busy check of the
        // PITCH / TIME tab uses the same tolerance and allows a disabled button fewer than 3.
        EXPECT_GT (qvtest::countPixels (image, l.snap, ink, 30), 15) << name << " SNAP is drawn enabled";
        EXPECT_GT (qvtest::countPixels (image, l.projectButton, ink, 30), 15) << name << " PROJECT is drawn enabled";
        // Ink and orange are added together, so the check holds whichever of the two the tab's
        // text is drawn in.
        EXPECT_GT (qvtest::countPixels (image, l.tabs[0], ink, 30) + qvtest::countPixels (image, l.tabs[0], orange, 30), 15) << name << " CLIP";
        EXPECT_GT (qvtest::countPixels (image, l.tabs[1], ink, 30), 15) << name << " PITCH / TIME is drawn enabled";
        EXPECT_GT (qvtest::countPixels (image, l.exportButton, orange, 12), 100) << name << " EXPORT shows its orange plate";
        EXPECT_GT (qvtest::countPixels (image, l.renderNew, ink, 30), 15) << name << " RENDER NEW is drawn enabled";
        destroyWorkspace();
    }
}

// The PITCH / TIME tab of the selected clip: with settings (value cells in the accent colour, the
// length's time and bars), busy with a preview (only the sliders enabled), and in the exploratory
// zone (the warning in the info line).
TEST_F (LabPageScreens, ThePitchTimeTabWithSettingsBusyAndExploratoryInBothThemes)
{
    using Slider = LabWorkspace::Slider;
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        auto& w = makeWorkspace (1920, 1080, false);
        dressUp();
        w.setLowerTab (LowerTab::pitchTime);
        auto& cycle = w.editCycle();
        const auto clipId = cycle.project().uiState.selectedClipIds.front();
        // 3 semitones less 20 cents is a shift of 280 cents upwards. All the values differ from
        // one another, so each cell has something of its own to show.
        PitchTimeSettings settings;
        settings.pitchSemitones = 3;
        settings.pitchCents = -20;
        settings.timeRatio = 1.25;
        settings.sourceBpm = 128;
        ASSERT_TRUE (cycle.commitOrRefuse (setPitchTime (cycle.project(), clipId, settings)).wasOk());
        // Both conditions are needed: the clip's own render must have arrived and no other job may
        // be left, or the picture could catch the tab halfway.
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! w.pitchTime().isPending (clipId) && w.pendingJobs() == 0; }, 60s));
        qvtest::pumpMessagesFor (50ms);
        const auto& l = w.layout();
        // Turns design coordinates into places on the page, so the numbers below can be read off
        // the design.
        const auto at = [&l] (float x, float y, float wide, float high) { return l.scale.place (x, y, wide, high); };
        const auto ink = marrowick::visual::colour (Role::ink), orange = marrowick::visual::colour (Role::orange);
        const auto hair = marrowick::visual::colour (Role::hair);

        auto image = page();
        auto name = juce::String ("lab-pitch-time-settings-") + themeName (theme);
        qvtest::saveScreenshot (image, name);
        // The committed 128 must come back as the box's text, without decimals.
        EXPECT_EQ (w.box (LabWorkspace::Box::sourceTempo).getText(), "128");
        // The left edges of the three value cells, 177 px apart.
        for (const float x : { 423.0f, 600.0f, 777.0f })
            EXPECT_GT (qvtest::countPixels (image, at (x, 915, 110, 36), orange, 40), 40) << name << " value cell at " << x;
        EXPECT_GT (qvtest::countPixels (image, at (885, 913, 140, 38), marrowick::visual::colour (Role::muted), 40), 20) << name << " length details";
        EXPECT_GT (qvtest::countPixels (image, at (423, 978, 600, 22), ink, 40), 20) << name << " info line";
        EXPECT_GT (qvtest::countPixels (image, at (401, 890, 3, 100), hair, 12), 40) << name << " divider";
        EXPECT_TRUE (w.button (Button::revert).isEnabled());

        {
            // The block limits the gate to the busy checks. It has to end before the wait below,
            // which expects the preview to finish.
            JobGate gate (w);
            // Moves the pitch away from the committed 3 semitones, so that there is a change to
            // preview.
            w.slider (Slider::pitch).setValue (5, juce::sendNotificationSync);
            w.button (Button::preview).onClick();
            ASSERT_TRUE (w.pitchTime().panel().busy);
            image = page();
            name = juce::String ("lab-pitch-time-busy-") + themeName (theme);
            qvtest::saveScreenshot (image, name);
            for (auto b : { Button::preview, Button::ab, Button::apply, Button::bypass })
                EXPECT_LT (qvtest::countPixels (image, w.button (b).getBounds(), ink, 30), 3) << name << " " << w.button (b).getButtonText();
            EXPECT_TRUE (w.slider (Slider::pitch).isEnabled());
            // The sliders stay usable during a preview, but the source tempo can't be edited until
            // it is done.
            EXPECT_FALSE (w.box (LabWorkspace::Box::sourceTempo).isEnabled());
        }
        // The length is changed only once the preview is over, so that the next picture shows the
        // warning and not the busy state.
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! w.pitchTime().panel().busy && w.pendingJobs() == 0; }, 60s));

        w.slider (Slider::length).setValue (1.6, juce::sendNotificationSync);
        // The panel has no message of its own at this point, so the ink counted in the info line
        // has to come from the warning.
        ASSERT_EQ (w.pitchTime().panel().info, "");
        image = page();
        name = juce::String ("lab-pitch-time-exploratory-") + themeName (theme);
        qvtest::saveScreenshot (image, name);
        EXPECT_GT (qvtest::countPixels (image, at (423, 978, 600, 22), ink, 40), 20) << name << " the warning";
        EXPECT_GT (qvtest::countPixels (image, w.button (Button::preview).getBounds(), ink, 30), 15) << name << " PREVIEW enabled";
        destroyWorkspace();
    }
}

// The clip menu keeps the items of parts not built, drawn disabled between the enabled ones.
TEST_F (LabPageScreens, TheClipMenuShowsThePartsNotBuiltDisabledInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        auto& w = makeWorkspace (1920, 1080, false);
        dressUp();
        host.setLookAndFeel (&style);
        const auto selected = w.editCycle().project().uiState.selectedClipIds;
        ASSERT_EQ (selected.size(), 1u);
        // Asks for the menu at the timeline's horizontal centre, 20 px below its top, in screen
        // coordinates.
        w.timeline().onClipMenu (selected.front(), w.timeline().getScreenBounds().getCentre().withY (w.timeline().getScreenY() + 20));
        juce::Component* menu = nullptr;
        // The condition also stores the window it finds, so menu is set once the wait succeeds.
        // The height is part of it because the window can exist before it has its full size.
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return (menu = openMenuWindow()) != nullptr && menu->getHeight() > 200; }, 10s));
        const auto image = menu->createComponentSnapshot (menu->getLocalBounds());
        auto composite = page();
        {
            juce::Graphics g (composite);
            // The menu is a window of its own and is missing from the page's picture. Subtracting
            // the host's screen position gives its place there: a menu at screen x = 500 over a
            // host at 100 is drawn at 400.
            g.drawImageAt (image, menu->getScreenX() - host.getScreenX(), menu->getScreenY() - host.getScreenY());
        }
        qvtest::saveScreenshot (composite, juce::String ("lab-page-clip-menu-") + themeName (theme));
        const auto popup = marrowick::visual::colour (Role::popup);
        // The colour expected of disabled text: the muted colour at 55 % laid over the popup's
        // background.
        const auto dimmed = popup.overlaidWith (marrowick::visual::colour (Role::muted).withMultipliedAlpha (0.55f));
        EXPECT_GT (qvtest::countPixels (image, image.getBounds(), marrowick::visual::colour (Role::ink), 40), 200) << "enabled items";
        EXPECT_GT (qvtest::countPixels (image, image.getBounds(), dimmed, 12), 200) << "disabled items";

        // Dismissing is not immediate, so the messages are pumped until the window has gone. Only
        // then is the workspace that opened it destroyed.
        juce::PopupMenu::dismissAllActiveMenus();
        qvtest::pumpMessagesUntil ([] { return openMenuWindow() == nullptr; }, 10s);
        destroyWorkspace();
    }
}

TEST_F (LabPageScreens, TheGridButtonOpensItsMenuInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        auto& w = makeWorkspace (1920, 1080, false);
        dressUp();
        host.setLookAndFeel (&style);
        w.button (Button::grid).onClick();
        juce::Component* menu = nullptr;
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return (menu = openMenuWindow()) != nullptr && menu->getHeight() > 100; }, 10s));
        const auto image = menu->createComponentSnapshot (menu->getLocalBounds());
        // The page with the menu where it opened over it.
        auto composite = page();
        {
            juce::Graphics g (composite);
            g.drawImageAt (image, menu->getScreenX() - host.getScreenX(), menu->getScreenY() - host.getScreenY());
        }
        qvtest::saveScreenshot (composite, juce::String ("lab-page-grid-popup-") + themeName (theme));
        // The background alone must fill more than a third of the menu, which shows that it is
        // painted in the theme's popup colour.
        EXPECT_GT (qvtest::countPixels (image, image.getBounds(), marrowick::visual::colour (Role::popup), 4), image.getWidth() * image.getHeight() / 3);
        // The menu opens at the GRID button.
        EXPECT_NEAR (menu->getScreenX(), w.button (Button::grid).getScreenX(), 200);

        juce::PopupMenu::dismissAllActiveMenus();
        qvtest::pumpMessagesUntil ([] { return openMenuWindow() == nullptr; }, 10s);
        destroyWorkspace();
    }
}

TEST_F (LabPageScreens, TheFoldedPanelWithTheInspectorAndTheMixViewInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        auto& w = makeWorkspace (1920, 1080, false);
        dressUp();
        w.button (Button::fold).onClick();
        w.button (Button::inspector).onClick();
        auto image = page();
        qvtest::saveScreenshot (image, juce::String ("lab-page-folded-inspector-") + themeName (theme));
        // The layout is read again inside, so the same checks now apply to the places the folded
        // page gives its parts.
        expectPainted (image, "folded");
        EXPECT_EQ (w.button (Button::fold).getButtonText(), "SHOW CLIP PANEL");
        // Exact bounds, valid only for the 1920 by 1080 window made above.
        EXPECT_EQ (w.button (Button::fold).getBounds(), juce::Rectangle<int> (58, 962, 260, 36));
        EXPECT_EQ (w.seekBar().getY(), 902);
        EXPECT_FALSE (w.button (Button::clipTab).isVisible());
        EXPECT_EQ (w.inspectorPanel().getBounds(), juce::Rectangle<int> (78, 262, 330, 578));

        w.button (Button::mix).onClick();
        image = page();
        qvtest::saveScreenshot (image, juce::String ("lab-page-mix-") + themeName (theme));
        EXPECT_TRUE (w.mixer().isVisible());
        // The inspector was opened before the switch, so this shows that the mix view hides it.
        EXPECT_FALSE (w.inspectorPanel().isVisible());
        // No MASTER meter under the mixer, which has its own.
        EXPECT_EQ (qvtest::countPixels (image, w.layout().masterMeter, juce::Colour (0xff8e9392), 20), 0);
        destroyWorkspace();
    }
}

TEST_F (LabPageScreens, TheClipPanelAndTheProcessShelfOfTheSelectedClipInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        makeWorkspace (1920, 1080, false);
        dressUp();
        auto& w = *workspace;
        const auto& l = w.layout();
        const auto s = l.scale;

        // CLIP: the selected clip's track as the heading, its values in the columns.
        auto image = page();
        qvtest::saveScreenshot (image, juce::String ("lab-page-clip-panel-") + themeName (theme));
        const auto ink = marrowick::visual::colour (Role::ink);
        EXPECT_GT (qvtest::countPixels (image, s.place (168, 905, 220, 26), ink, 40), 40) << "heading";
        EXPECT_GT (qvtest::countPixels (image, s.place (423, 913, 190, 38), ink, 40), 60) << "gain value";
        EXPECT_GT (qvtest::countPixels (image, s.place (831, 978, 340, 18), marrowick::visual::colour (Role::muted), 40), 10) << "state line";

        // PROCESS: the shelf follows the selected clip's track, with the effect just added.
        const auto trackId = w.editCycle().project().tracks[1].trackId;
        // Added while the CLIP tab is still showing, so the shelf has to pick up the insert when
        // its tab is opened.
        w.channelActions().addInsert (trackId, "delay");
        w.setLowerTab (LowerTab::process);
        auto* shelfView = dynamic_cast<LabProcessShelf*> (&w.processShelfPanel());
        ASSERT_NE (shelfView, nullptr);
        ASSERT_TRUE (shelfView->isVisible());
        EXPECT_EQ (shelfView->trackId(), trackId);
        // Fatal, because cards[0] is read further down.
        ASSERT_EQ (shelfView->layout().cards.size(), 1u);
        // Both of its buttons act in the program.
        for (auto* b : { &shelfView->addEffectButton(), &shelfView->settingsButton() })
            EXPECT_TRUE (b->isEnabled()) << b->getButtonText();
        image = page();
        qvtest::saveScreenshot (image, juce::String ("lab-page-process-") + themeName (theme));
        // Cards are laid out in the shelf's coordinates. The shelf's position is added to find the
        // card in the page's picture.
        const auto card = (shelfView->layout().cards[0] + shelfView->getPosition().toFloat()).toNearestInt();
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (card.getX() + 60, card.getBottom() - 4), marrowick::visual::colour (Role::card), 3));
        EXPECT_GT (qvtest::countPixels (image, s.place (168, 905, 220, 26), ink, 40), 40) << "the heading stays on every tab";

        // The card's cross removes the effect through the page, which says so and refreshes the shelf.
        const auto local = shelfView->layout().cards[0];
        qvtest::timeline::SyntheticMouse mouse (*shelfView);
        // The cross lies 13 px in from the card's top right corner. The press alone removes the
        // effect; no release is sent before the checks.
        mouse.press ({ local.getRight() - 13.0f, local.getY() + 13.0f });
        EXPECT_TRUE (w.editCycle().project().tracks[1].inserts.empty());
        EXPECT_EQ (w.editCycle().status.text(), "Removed " + findEffectType ("delay")->name + ". Ctrl+Z brings it back with its settings.");
        EXPECT_TRUE (shelfView->layout().cards.empty());
        destroyWorkspace();
    }
}
