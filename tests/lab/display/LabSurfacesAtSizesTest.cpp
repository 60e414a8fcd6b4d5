// Every LAB surface once more at the design size and at the smallest window, in both themes: the
// page's views, lower tabs and panels, its pop-up menus, dialogs and windows, on a small project
// with fades, a crossfade, a loop range and a render. Each picture is saved under
// build/screenshots/lab-sizes/ and probed: the theme's colours where they belong, text where text
// is, and every control inside its parent and clear of its neighbours.
#include "LabScreenshotSupport.h"

#include "lab/ClipCommands.h"
#include "lab/LabReviewShelf.h"
#include "lab/LabSourcePanel.h"
#include "lab/RecoveryPrompt.h"
#include "lab/TimelineColours.h"
#include "lab/TextEntryDialog.h"
#include "lab/channel/LabChannelSettings.h"
#include "lab/channel/LabValueField.h"
#include "lab/effects/LabFxBrowser.h"
#include "model/CrossfadeReconciliation.h"
#include "model/EffectCatalogue.h"
#include "model/RecoveryEntry.h"
#include "visual/Fonts.h"
#include "visual/PaletteColourIds.h"
#include "visual/StyledAlert.h"

#include <optional>

using namespace labtest;
using namespace std::chrono_literals;
using marrowick::visual::Role;
using marrowick::visual::Theme;
using Button = LabWorkspace::Button;

namespace
{
juce::Colour role (Role r) { return marrowick::visual::colour (r); }

struct Shot
{
    Theme theme;
    int width, height;
    // The design size; otherwise the main window's minimum, and the windows at theirs.
    bool full() const { return width >= 1920; }
};

std::string shotLabel (const ::testing::TestParamInfo<Shot>& info)
{
    return std::string (themeName (info.param.theme)) + "_" + std::to_string (info.param.width) + "x" + std::to_string (info.param.height);
}

// Controls a user reads or presses: two of them never share pixels.
bool isControl (const juce::Component& c)
{
    return dynamic_cast<const juce::Button*> (&c) != nullptr || dynamic_cast<const juce::Slider*> (&c) != nullptr
           || dynamic_cast<const juce::ComboBox*> (&c) != nullptr || dynamic_cast<const juce::TextEditor*> (&c) != nullptr
           || dynamic_cast<const juce::Label*> (&c) != nullptr;
}

// Every visible child lies inside its parent, down the tree (a viewport's content scrolls and is
// left out), and no two visible controls of one parent overlap.
void expectLaidOut (const juce::Component& parent, const juce::String& name, bool controlsApart = true)
{
    if (dynamic_cast<const juce::Viewport*> (&parent) != nullptr || dynamic_cast<const juce::TextEditor*> (&parent) != nullptr)
        return;
    std::vector<const juce::Component*> controls;
    for (auto* child : parent.getChildren())
    {
        if (! child->isVisible() || child->getWidth() <= 0 || child->getHeight() <= 0)
            continue;
        const auto where = name + " / " + (child->getName().isNotEmpty() ? child->getName() : juce::String (typeid (*child).name()));
        EXPECT_TRUE (parent.getLocalBounds().contains (child->getBounds()))
            << where << " " << child->getBounds().toString() << " outside " << parent.getLocalBounds().toString();
        if (controlsApart && isControl (*child))
        {
            for (const auto* other : controls)
                EXPECT_FALSE (other->getBounds().intersects (child->getBounds()))
                    << where << " " << child->getBounds().toString() << " overlaps " << other->getName() << " " << other->getBounds().toString();
            controls.push_back (child);
        }
        expectLaidOut (*child, where, controlsApart);
    }
}

// Text (or a drawing) of that colour in the area.
void expectInk (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int atLeast, const juce::String& what)
{
    EXPECT_GT (qvtest::countPixels (image, area, colour, 40), atLeast) << what << " in " << area.toString();
}

// The width of the columns of the area that hold a pixel of that colour: how far a text reaches.
int inkWidth (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int first = -1, last = -1;
    for (int x = area.getX(); x < area.getRight(); ++x)
        if (qvtest::countPixels (image, { x, area.getY(), 1, area.getHeight() }, colour, 60) > 0)
        {
            first = first < 0 ? x : first;
            last = x;
        }
    return first < 0 ? 0 : last - first + 1;
}

// A line of text in that colour has its middle near the area's middle (within an eighth of the
// area's height): it neither hugs the top nor sinks to the bottom.
void expectCentredText (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, const juce::String& what)
{
    int top = -1, bottom = -1;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        if (qvtest::countPixels (image, { area.getX(), y, area.getWidth(), 1 }, colour, 40) > 0)
        {
            top = top < 0 ? y : top;
            bottom = y;
        }
    ASSERT_GE (top, 0) << what << ": no text";
    const float middle = (float) (top + bottom + 1) / 2.0f;
    EXPECT_NEAR (middle, area.toFloat().getCentreY(), (float) area.getHeight() / 8.0f) << what << " centred: rows " << top << " to " << bottom;
}

juce::CallOutBox* shownCallOut()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::CallOutBox*> (desktop.getComponent (i)); box != nullptr && box->isShowing())
            return box;
    return nullptr;
}

class LabSurfacesAtSizes : public PageScreens, public ::testing::WithParamInterface<Shot>
{
protected:
    LabSurfacesAtSizes()
    {
        // The program's own panels, as its composition hands them in.
        panels.sourcePanel = [] { return std::make_unique<LabSourcePanel>(); };
        panels.reviewShelf = [] { return std::make_unique<LabReviewShelf>(); };
    }

    ~LabSurfacesAtSizes() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        while (auto* alert = qvtest::currentModalAlert())
            alert->exitModalState (0);
        if (auto* box = shownCallOut())
            box->dismiss();
        qvtest::pumpMessagesFor (30ms);
    }

    // The shot's theme, with the look's colours following it as the program's theme switch does.
    void SetUp() override
    {
        theme.emplace (shot().theme);
        marrowick::visual::applyPaletteToColourIds (style);
    }

    const Shot& shot() const { return GetParam(); }

    juce::String pictureName (const juce::String& surface, juce::Point<int> size) const
    {
        return "lab-sizes/" + surface + "-" + themeName (shot().theme) + "-" + juce::String (size.x) + "x" + juce::String (size.y);
    }

    juce::String save (const juce::Image& image, const juce::String& surface)
    {
        return save (image, surface, { shot().width, shot().height });
    }

    juce::String save (const juce::Image& image, const juce::String& surface, juce::Point<int> size)
    {
        const auto name = pictureName (surface, size);
        EXPECT_NE (qvtest::saveScreenshot (image, name), juce::File()) << name;
        return name;
    }

    // The page at the shot's size with four tracks at 120 BPM: a crossfade between the two Drums
    // clips, fades on Bass and Keys, the Bass clip selected, a loop range and the playhead inside it.
    LabWorkspace& dressedPage()
    {
        auto& w = makeWorkspace (shot().width, shot().height, false);
        w.handOff.onRequestGeneration = [] (const juce::String&, double, int, const marrowick::GenerationOptions&) {};
        auto project = newProject ("Surfaces", 48000);
        const auto package = packageFolder ("Surfaces");
        DecodedAssetMap media;
        const juce::StringArray names { "Drums", "Bass", "Keys", "Pads" };
        for (int n = 0; n < names.size(); ++n)
        {
            addTrack (project, names[n]);
            const auto asset = importInto (project, package, writeTone ("surface" + juce::String (n) + ".wav", 48000, 48000, 110.0 * (n + 1)), media);
            place (project, (size_t) n, asset, 24000 * n, 0, 48000);
            if (n == 0)
                place (project, 0, asset, 60000, 0, 48000);
        }
        auto& bass = project.tracks[1].clips[0];
        bass.fadeInFrames = 9600;
        bass.fadeOutFrames = 19200;
        project.tracks[2].clips[0].fadeOutFrames = 24000;
        auto overlapping = project;
        overlapping.tracks[0].clips[1].timelineStartFrame = 36000;
        reconcileCrossfades (project, overlapping);
        EXPECT_TRUE (saveToPackage (overlapping, package).wasOk());
        openAndSettle (package);
        w.box (LabWorkspace::Box::tempo).setText ("120 BPM", juce::sendNotificationSync);
        selectedClip = w.editCycle().project().tracks[1].clips[0].clipId;
        commands::selectClip (w.editCycle(), selectedClip);
        EXPECT_TRUE (w.transport().setLoopRange (24000, 96000, false, "Loop range").wasOk());
        w.timeline().zoomToFit();
        w.transport().seekTo (54000);
        w.timerCallback();
        return w;
    }

    // RENDER NEW, done: the card shows the render and the RENDERS tab lists it.
    void render (LabWorkspace& w)
    {
        w.button (Button::renderNew).onClick();
        settle();
        ASSERT_TRUE (w.renderCardView().isVisible()) << status();
    }

    juce::String trackId (int index) { return workspace->editCycle().project().tracks[(size_t) index].trackId; }

    // The page with a desktop window drawn over it where it shows, on a picture as large as both
    // need: a menu that reaches below a small page is shown whole.
    juce::Image overPage (juce::Component& window)
    {
        const auto pagePicture = page();
        const auto at = window.getScreenPosition() - host.getScreenPosition();
        const auto all = pagePicture.getBounds().getUnion (window.getLocalBounds() + at);
        juce::Image picture (juce::Image::ARGB, all.getRight(), all.getBottom(), true);
        juce::Graphics g (picture);
        g.fillAll (role (Role::paper));
        g.drawImageAt (pagePicture, 0, 0);
        g.drawImageAt (window.createComponentSnapshot (window.getLocalBounds()), at.x, at.y);
        return picture;
    }

    // The page's own probes in EDIT: the top card's colour, the selection's text, the hints and
    // every child inside the page.
    void expectPage (const juce::Image& image, const juce::String& name)
    {
        const auto& l = workspace->layout();
        const auto inCard = l.topCard.getTopLeft().translated (4, 30);
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (inCard.x, inCard.y), role (Role::panel), 3)) << name << " top card";
        expectInk (image, l.hintStrip, juce::Colour (0xffaeb2b1), 40, name + " hint text");
        expectLaidOut (*workspace, name);
    }

    // The menu asked for, drawn over the page: the popup colour, enabled items in ink and the
    // menu whole on the display.
    void expectMenu (const juce::String& surface, int minimumHeight)
    {
        juce::Component* menu = nullptr;
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return (menu = qvtest::shownPopupMenu()) != nullptr && menu->getHeight() > minimumHeight; }, 10s))
            << surface;
        const auto name = save (overPage (*menu), surface);
        const auto shotOfMenu = menu->createComponentSnapshot (menu->getLocalBounds());
        EXPECT_GT (qvtest::countPixels (shotOfMenu, shotOfMenu.getBounds(), role (Role::popup), 4), shotOfMenu.getWidth() * shotOfMenu.getHeight() / 3)
            << name;
        expectInk (shotOfMenu, shotOfMenu.getBounds(), role (Role::ink), 60, name + " items");
        const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (menu->getScreenBounds());
        ASSERT_NE (display, nullptr);
        EXPECT_TRUE (display->userArea.contains (menu->getScreenBounds())) << name << " " << menu->getScreenBounds().toString();
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([] { return qvtest::shownPopupMenu() == nullptr; }, 10s));
    }

    // The modal alert that just opened, drawn over the page, with its title in ink and its first
    // button on the accent plate; dismissed afterwards.
    void expectAlert (const juce::String& surface)
    {
        juce::AlertWindow* alert = nullptr;
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return (alert = qvtest::currentModalAlert()) != nullptr && alert->getHeight() > 60; }, 10s))
            << surface;
        qvtest::pumpMessagesFor (100ms);
        const auto name = save (overPage (*alert), surface);
        const auto image = alert->createComponentSnapshot (alert->getLocalBounds());
        expectInk (image, image.getBounds().withHeight (juce::jmin (70, image.getHeight())), role (Role::ink), 40, name + " title");
        auto* styled = dynamic_cast<marrowick::visual::StyledAlert*> (alert);
        ASSERT_NE (styled, nullptr) << name;
        ASSERT_FALSE (styled->alertButtons().isEmpty());
        const auto first = styled->alertButtons().getFirst()->getBounds();
        EXPECT_GT (qvtest::countPixels (image, first.reduced (4), role (Role::orange), 16), first.getWidth() * first.getHeight() / 3) << name;
        // The alert's message block lies under its fields and buttons by design.
        expectLaidOut (*alert, name, false);
        EXPECT_TRUE (alert->getScreenBounds().intersects (host.getScreenBounds())) << name;
        alert->exitModalState (0);
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([] { return qvtest::currentModalAlert() == nullptr; }, 10s));
    }

    // A desktop window's content, its controls laid out inside it.
    juce::Image windowPicture (juce::DocumentWindow& window, juce::Point<int> size, const juce::String& surface)
    {
        window.setSize (size.x, size.y);
        qvtest::pumpMessagesUntil ([&] { return window.getWidth() == size.x && window.getHeight() == size.y; }, 5s);
        auto* content = window.getContentComponent();
        EXPECT_NE (content, nullptr) << surface;
        if (content == nullptr)
            return {};
        EXPECT_EQ (content->getBounds().getWidth(), size.x) << surface;
        content->setLookAndFeel (&style);
        const auto image = qvtest::renderComponent (*content);
        content->setLookAndFeel (nullptr);
        const auto name = save (image, surface, size);
        expectLaidOut (*content, name);
        return image;
    }

    std::optional<qvtest::ScopedTheme> theme;
    juce::String selectedClip;
};
} // namespace

INSTANTIATE_TEST_SUITE_P (ThemesAndSizes, LabSurfacesAtSizes,
                          ::testing::Values (Shot { Theme::light, 1920, 1080 }, Shot { Theme::light, 1280, 800 }, Shot { Theme::dark, 1920, 1080 },
                                             Shot { Theme::dark, 1280, 800 }),
                          shotLabel);

// EDIT with and without the inspector, the lower panel on each tab and folded, and MIX wide and narrow.
TEST_P (LabSurfacesAtSizes, TheEditAndMixViewsAndTheLowerTabs)
{
    auto& w = dressedPage();
    const auto& l = w.layout();
    const auto ink = role (Role::ink);

    w.setInspectorVisible (true);
    auto image = page();
    auto name = save (image, "edit-inspector");
    expectPage (image, name);
    ASSERT_TRUE (w.inspectorPanel().isVisible());
    const auto inspector = w.inspectorPanel().getBoundsInParent();
    // The inspector is the LAB's dark panel in both themes, its heading in its light text.
    EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (inspector.getCentreX(), inspector.getY() + 4), juce::Colour (0xFF17191A), 3)) << name << " inspector";
    expectInk (image, inspector.withHeight (40), juce::Colour (0xFFF1F0EC), 40, name + " inspector heading");

    w.setInspectorVisible (false);
    image = page();
    name = save (image, "edit");
    expectPage (image, name);
    // The selected clip's track colour on the timeline, the selection's text in ink.
    expectInk (image, l.selectionText, ink, 40, name + " selection text");
    expectInk (image, l.timeline, marrowick::lab::timeline::trackColour (w.editCycle().project().tracks[1].colorToken), 100, name + " clips");
    // The crossfade's label (when it is wide enough for one) sits on its own plate: no fade curve
    // runs through its letters.
    const auto crossfade = (w.timeline().view.clipRect (0, 36000, 12000) + w.timeline().getPosition().toFloat()).toNearestInt();
    if (crossfade.getWidth() > 70)
    {
        const auto labelArea = juce::Rectangle<int> (crossfade.getX() + 4, crossfade.getY() + 4, juce::jmin (60, crossfade.getWidth() - 8), 8);
        EXPECT_LT (qvtest::countPixels (image, labelArea, marrowick::lab::timeline::accentColour(), 40), 3) << name << " crossfade label";
        expectInk (image, labelArea, juce::Colour (0xFFF1F0EC), 10, name + " crossfade label text");
    }

    for (const auto& [tab, surface] : { std::pair { LowerTab::clip, "tab-clip" }, std::pair { LowerTab::pitchTime, "tab-pitch-time" },
                                        std::pair { LowerTab::process, "tab-process" } })
    {
        w.setLowerTab (tab);
        settle();
        image = page();
        name = save (image, surface);
        expectPage (image, name);
        // The heading of the selected clip's track stays on every tab.
        expectInk (image, l.scale.place (168, 905, 220, 26), ink, 30, name + " heading");
        expectInk (image, l.tabs[(size_t) tab], role (Role::orange), 30, name + " its tab lit");
    }
    w.setLowerTab (LowerTab::clip);

    w.button (Button::fold).onClick();
    image = page();
    name = save (image, "lower-folded");
    expectPage (image, name);
    EXPECT_FALSE (w.button (Button::clipTab).isVisible()) << name;
    expectInk (image, w.button (Button::fold).getBoundsInParent(), ink, 20, name + " SHOW CLIP PANEL");
    w.button (Button::fold).onClick();

    auto& mixer = w.mixer();
    for (const bool narrow : { false, true })
    {
        w.setViewMode (LabViewMode::mix);
        mixer.setNarrow (narrow);
        image = page();
        name = save (image, narrow ? "mix-narrow" : "mix-wide");
        expectLaidOut (w, name);
        EXPECT_TRUE (mixer.isVisible());
        expectInk (image, l.messageCentred, role (Role::muted), 100, name + " the mixer's sentence");
        // The strips' dark body.
        EXPECT_GT (qvtest::countPixels (image, mixer.getBoundsInParent(), juce::Colour (0xFF17191A), 3), 1000) << name;
    }
    w.setViewMode (LabViewMode::edit);
}

// The ADD SOUND panel on each tab with items, the review shelf with candidates, the render card
// after a render, and the effects browser over the shade.
TEST_P (LabSurfacesAtSizes, ThePanelsOnThePage)
{
    auto& w = dressedPage();
    render (w);
    auto image = page();
    auto name = save (image, "render-card");
    expectPage (image, name);
    const auto card = w.renderCardView().getBoundsInParent();
    expectInk (image, card, role (Role::ink), 30, name + " the render's name");
    EXPECT_GT (qvtest::countPixels (image, card, role (Role::orange), 20), 100) << name << " the disc";

    LabGenerationStatus ready;
    ready.connected = ready.engineReady = ready.musicAvailable = true;
    w.setGenerationStatus (ready);
    const auto tone = [this] (const juce::String& id, const juce::String& title, const juce::String& detail, int kind, double hz) {
        SourceItem s;
        s.kind = kind;
        s.id = id;
        s.title = title;
        s.detail = detail;
        s.file = writeTone (id + ".wav", 48000, 36000, hz);
        s.durationSeconds = 0.75;
        return s;
    };
    w.setSourceEntries ({ tone ("kick", "Big Kick", "kick", SourceItem::librarySound, 60.0), tone ("drone", "Low Drone", "drone", SourceItem::librarySound, 90.0),
                          tone ("glass", "Glass Hit", "impact", SourceItem::librarySound, 1200.0) },
                        {});
    w.addButton().onClick();
    auto& panel = dynamic_cast<LabSourcePanel&> (w.sourcePanel());
    ASSERT_TRUE (panel.isVisible());
    panel.promptField.setText ("dry metallic kick with a short tail", true);
    for (const auto& [tab, surface] : { std::pair { LabSourcePanel::create, "add-sound-create" }, std::pair { LabSourcePanel::library, "add-sound-library" },
                                        std::pair { LabSourcePanel::files, "add-sound-files" }, std::pair { LabSourcePanel::renders, "add-sound-renders" } })
    {
        panel.chooseTab (tab);
        page();  // the lists ask for their peaks as they paint
        settle();
        image = page();
        name = save (image, surface);
        const auto area = panel.getBoundsInParent();
        EXPECT_TRUE (w.getLocalBounds().contains (area)) << name << " " << area.toString();
        expectLaidOut (panel, name);
        juce::TextButton* tabs[] = { &panel.createTab, &panel.libraryTab, &panel.filesTab, &panel.rendersTab };
        const auto lit = tabs[tab]->getBounds() + area.getPosition();
        EXPECT_GT (qvtest::countPixels (image, lit.reduced (4), role (Role::orange), 16), lit.getWidth() * lit.getHeight() / 3) << name << " its tab";
        // The seconds field shows its underline.
        if (tab == LabSourcePanel::create)
        {
            const auto well = panel.durationField.getBounds() + area.getPosition();
            EXPECT_GT (qvtest::countPixels (image, well.withTrimmedTop (well.getHeight() - 1), role (Role::hair), 12), well.getWidth() / 2)
                << name << " seconds underline";
            // Its text in the middle of the field's height, as the boxes' texts are.
            expectCentredText (image, well.withTrimmedBottom (1), role (Role::ink), name + " seconds text");
        }
        // The first list row's name in ink.
        if (tab == LabSourcePanel::library || tab == LabSourcePanel::renders)
        {
            const auto list = (tab == LabSourcePanel::library ? panel.libraryList.getBounds() : panel.rendersList.getBounds()) + area.getPosition();
            expectInk (image, { list.getX() + 58, list.getY() + 6, juce::jmin (200, list.getWidth() - 60), 20 }, role (Role::ink), 20, name + " first row");
        }
    }
    panel.onClose();
    ASSERT_FALSE (panel.isVisible());

    LabGenerationRequest request;
    request.prompt = "dry metallic kick";
    request.variants = 4;
    ASSERT_TRUE (w.controller().startLabGeneration (request));
    ready.jobId = "j1";
    ready.jobState = "running";
    ready.jobActive = ready.jobIsLabs = true;
    w.setGenerationStatus (ready);
    w.setSourceEntries ({}, { tone ("c1", "Candidate 1", "", SourceItem::engineSound, 220.0), tone ("c2", "Candidate 2", "", SourceItem::engineSound, 330.0),
                              tone ("c3", "Candidate 3", "", SourceItem::engineSound, 440.0) });
    auto* shelf = w.candidateShelf();
    ASSERT_NE (shelf, nullptr);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
        page();
        for (const auto& c : shelf->shelfContent().candidates)
            if (shelf->peaksFor (c) == nullptr)
                return false;
        return true;
    }, 20s));
    settle();
    ASSERT_TRUE (shelf->isVisible());
    image = page();
    name = save (image, "review-shelf");
    expectLaidOut (w, name);
    const auto shelfArea = shelf->getBoundsInParent();
    const auto t0 = marrowick::lab::shelfTile (0, shelf->getWidth(), shelf->getHeight());
    const auto disc = juce::Rectangle<float> (t0.area.getX() + 10, t0.centreY - t0.disc() / 2, t0.disc(), t0.disc()).toNearestInt() + shelfArea.getPosition();
    EXPECT_GT (qvtest::countPixels (image, disc, role (Role::orange), 16), 100) << name << " the first disc";
    expectInk (image, shelfArea.withHeight (30), role (Role::ink), 20, name + " the prompt");
    shelf->onClose();

    const auto unshaded = page();
    w.channelActions().showAddEffect (trackId (0));
    auto* browser = dynamic_cast<LabFxBrowser*> (&w.effectsBrowserPanel());
    ASSERT_NE (browser, nullptr);
    image = page();
    name = save (image, "effects-browser");
    const auto browserArea = browser->getBoundsInParent();
    EXPECT_TRUE (w.getLocalBounds().contains (browserArea)) << name << " " << browserArea.toString();
    expectLaidOut (*browser, name);
    const auto beside = browserArea.getTopLeft().translated (-20, 40);
    EXPECT_LT (image.getPixelAt (beside.x, beside.y).getBrightness(), unshaded.getPixelAt (beside.x, beside.y).getBrightness() - 0.01f) << name << " the shade";
    EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (browserArea.getCentreX(), browserArea.getBottom() - 12), role (Role::popup), 3)) << name;
    expectInk (image, browserArea.withHeight (60), role (Role::ink), 30, name + " its title");
    // The search box's hint in the middle of its height.
    expectCentredText (image, browser->searchBox.getBounds() + browserArea.getPosition(), role (Role::muted), name + " search hint");
    EXPECT_TRUE (w.handleWorkspaceKey (juce::KeyPress (juce::KeyPress::escapeKey)));
}

// The clip's AI call-out, the drag tile beside the page, the project, track, clip and grid menus,
// the rename and pan dialogs and the recovery prompt.
TEST_P (LabSurfacesAtSizes, TheMenusDialogsAndCallOuts)
{
    alertPresenter = nullptr;  // the page's own styled alert
    auto& w = dressedPage();
    host.setLookAndFeel (&style);

    w.button (Button::project).onClick();
    expectMenu ("menu-project", 150);
    const auto header = w.timeline().getScreenBounds().withSize (280, 60).translated (0, 60);
    w.timeline().onTrackMenu (trackId (0), header);
    expectMenu ("menu-track", 200);
    const auto clipAt = w.timeline().getScreenPosition()
                        + juce::Point<int> (juce::roundToInt (w.timeline().view.frameToX (30000)), juce::roundToInt (w.timeline().view.laneTop (1) + 20.0f));
    w.timeline().onClipMenu (selectedClip, clipAt);
    expectMenu ("menu-clip", 200);
    w.button (Button::grid).onClick();
    expectMenu ("menu-grid", 100);

    w.openClipAi (selectedClip, clipAt);
    juce::CallOutBox* box = nullptr;
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return (box = shownCallOut()) != nullptr; }, 10s));
    qvtest::pumpMessagesFor (100ms);
    auto name = save (overPage (*box), "clip-ai");
    {
        auto* content = box->getChildComponent (0);
        ASSERT_NE (content, nullptr);
        const auto image = box->createComponentSnapshot (box->getLocalBounds());
        const auto inner = content->getBoundsInParent();
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (inner.getCentreX(), inner.getBottom() - 8), role (Role::popup), 8)) << name;
        expectInk (image, inner.withHeight (50), role (Role::ink), 30, name + " title");
        expectLaidOut (*content, name);
        const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (box->getScreenBounds());
        ASSERT_NE (display, nullptr);
        EXPECT_TRUE (display->userArea.contains (box->getScreenBounds())) << name;
        box->dismiss();
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([] { return shownCallOut() == nullptr; }, 10s));
    }

    render (w);
    w.offerFile (w.renderCardView().renderFile, "Surfaces render", role (Role::orange), 0);
    auto* tile = w.dragTileWindow();
    ASSERT_NE (tile, nullptr);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return tile->isShowing(); }, 10s));
    name = save (overPage (*tile), "drag-tile");
    {
        const auto image = qvtest::renderComponent (tile->body);
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (14, 14), role (Role::orange), 3)) << name << " swatch";
        expectInk (image, { 78, 12, 232, 24 }, role (Role::ink), 30, name + " title");
        expectInk (image, { 78, 38, 232, 20 }, role (Role::muted), 20, name + " detail");
        EXPECT_TRUE (tile->getScreenBounds().intersects (host.getScreenBounds())) << name;
        tile->setVisible (false);
    }

    w.controller().renameProjectCommand();
    ASSERT_FALSE (textEntry->requests.empty());
    const auto dialogs = makeDesktopTextEntryDialog();
    dialogs->enterText (textEntry->requests.back(), [] (const juce::String&) {});
    expectAlert ("dialog-rename");
    w.showPanEntry (trackId (1));
    dialogs->enterText (textEntry->requests.back(), [] (const juce::String&) {});
    expectAlert ("dialog-pan");

    RecoveryEntry entry;
    entry.project = w.editCycle().project();
    entry.packageFolder = w.editCycle().projectFolder();
    entry.journalTime = juce::Time (2026, 11, 31, 23, 40);
    w.controller().showAlert (recoveryPromptFor (entry), [] (int) {});
    expectAlert ("recovery-prompt");
}

// The Channel Settings window at its first size (or its minimum) and one effect window per effect
// type at its first size (or the minimum), each beside the page.
TEST_P (LabSurfacesAtSizes, TheChannelSettingsAndEffectWindows)
{
    auto& w = dressedPage();
    auto& actions = w.channelActions();
    const auto drums = trackId (0);
    actions.addInsert (drums, "delay");
    actions.addInsert (drums, "reverb");
    w.effectWindows().closeAll();

    actions.openChannelSettings (drums, {});
    auto* window = w.channelSettingsWindow().window();
    ASSERT_NE (window, nullptr);
    const auto channelSize = shot().full() ? juce::Point<int> (1320, 820) : juce::Point<int> (940, 600);
    // It opens at its first size on this display.
    EXPECT_EQ (window->getBounds().getWidth(), 1320);
    auto image = windowPicture (*window, channelSize, "channel-settings");
    auto name = pictureName ("channel-settings", channelSize);
    EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (image.getWidth() / 2, image.getHeight() - 3), role (Role::paper), 6)
                 || qvtest::nearColour (image.getPixelAt (image.getWidth() / 2, image.getHeight() - 3), role (Role::panel), 6))
        << name << " its ground";
    auto& settings = w.channelSettingsWindow().settings();
    expectInk (image, settings.nextButton().getBounds().withX (settings.nextButton().getRight()).withWidth (400), role (Role::ink), 30, name + " channel box");
    expectInk (image, settings.eqEditor().getBoundsInParent(), role (Role::ink), 30, name + " the EQ's labels");
    // Every band's values whole, at the minimum too: the text reaches as far as it needs.
    auto& eqView = settings.eqEditor();
    for (int band = 0; band < marrowick::lab::eq::bandCount; ++band)
        for (auto f : { marrowick::lab::eq::Field::frequency, marrowick::lab::eq::Field::gain, marrowick::lab::eq::Field::q })
        {
            auto& value = eqView.field (band, f);
            const auto at = settings.getLocalArea (&value, value.getLocalBounds()).reduced (2);
            const auto needed = juce::jmin (marrowick::visual::monoFont (12.0f, juce::Font::bold).getStringWidthFloat (value.shownText()),
                                            (float) at.getWidth() - 4.0f);
            EXPECT_GT ((float) inkWidth (image, at, role (Role::ink)), needed * 0.75f) << name << " field " << value.shownText();
        }
    w.channelSettingsWindow().close();

    for (const auto& type : marrowick::lab::effectCatalogue())
    {
        actions.addInsert (drums, type.id);
        const auto insert = w.editCycle().project().tracks[0].inserts.back().instanceId;
        auto* effectWindow = w.effectWindows().window (insert);
        ASSERT_NE (effectWindow, nullptr) << type.id;
        const auto first = type.id == "osken" ? juce::Point<int> (1000, 680) : juce::Point<int> (900, 600);
        EXPECT_EQ (effectWindow->getWidth(), first.x) << type.id << " opens at its size";
        const auto size = shot().full() ? first : juce::Point<int> (720, 500);
        const auto surface = "effect-" + type.id;
        auto* editor = w.effectWindows().editor (insert);
        ASSERT_NE (editor, nullptr);
        // The reverb's decay comes from the job thread; the picture waits for it.
        effectWindow->setSize (size.x, size.y);
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
            (void) qvtest::renderComponent (*editor);
            return type.id != "reverb" || editor->effectPlot().decayCache().isCurrent();
        }, 60s));
        image = windowPicture (*effectWindow, size, surface);
        name = pictureName (surface, size);
        expectInk (image, { 0, 0, image.getWidth(), 60 }, role (Role::ink), 30, name + " heading");
        for (const auto& param : type.params)
        {
            auto* tile = editor->tileFor (param.id);
            if (tile == nullptr || ! tile->isVisible())
                continue;
            EXPECT_TRUE (editor->getLocalBounds().contains (editor->getLocalArea (tile, tile->getLocalBounds()))) << name << " tile " << param.id;
        }
        EXPECT_TRUE (w.effectWindows().close (insert));
    }
}
