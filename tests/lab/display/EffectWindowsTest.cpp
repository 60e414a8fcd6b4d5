/*
 * Drives the lab page's effect windows and effects browser on a real display, through the page's
 * own actions, keys and mouse handlers. Setup gives the page's edit cycle a standard project, and
 * the tests work on its first track. Adding an insert opens its window within the same call, so
 * the tests look the window up by instance id straight away and pump messages only where the
 * window manager or posted work has to catch up. Results are read from three places that must
 * agree: the project, the open windows and the running effect node.
 */
#include "../WorkspaceFixture.h"
#include "../../visual/display/ShellDisplay.h"
#include "visual/VisualTestSupport.h"
#include "visual/Style.h"

#include "lab/effects/LabFxBrowser.h"
#include "model/ProjectQueries.h"

using namespace labtest;
using namespace std::chrono_literals;

namespace
{
// Bases are built left to right, so naming this one ahead of WorkspaceFixture selects the display
// before any part of the fixture is constructed. Swapping the two bases would lose that order.
struct DisplayFirst
{
    DisplayFirst() { qvtest::useShellDisplay(); }
};

// Holds the page under test with a project adopted and the first track's id at hand.
class EffectWindowsTest : public DisplayFirst, public WorkspaceFixture
{
protected:
    // A destructor body runs before the bases are torn down, so the page goes while the fixture's
    // members are still alive.
    ~EffectWindowsTest() override { destroyWorkspace(); }

    void SetUp() override
    {
        makeWorkspace (1440, 900, false);
        adoptStandardProject();
        auto& page = *workspace;
        // The page has its own edit cycle; the fixture's cycle only supplies the project and media
        // here. Tests therefore read and undo through page.editCycle(), as changes made by the
        // page land there.
        page.editCycle().adoptProject (cycle.project(), folder, cycle.media);
        trackId = page.editCycle().project().tracks[0].trackId;
    }

    // The insert the last addition made.
    juce::String lastInsert() const { return workspace->editCycle().project().tracks[0].inserts.back().instanceId; }

    // One id that still has a window keeps the whole wait going, for up to 10 s; the result is
    // false if that time runs out.
    bool windowsGone (const juce::StringArray& ids)
    {
        return qvtest::pumpMessagesUntil ([&] {
            for (const auto& id : ids)
                if (workspace->effectWindows().window (id) != nullptr)
                    return false;
            return true;
        }, 10s);
    }

    // Set from the adopted project in SetUp, so it is empty before that.
    juce::String trackId;
};
} // namespace

TEST_F (EffectWindowsTest, AddedEffectsOpenCascadedAtTheirSizesAndComeBackWhereTheyWereClosed)
{
    auto& page = *workspace;
    auto& windows = page.effectWindows();
    auto& actions = page.channelActions();
    actions.addInsert (trackId, "osken");
    // lastInsert() takes back() of the insert list, so it may only follow an addition that left
    // the track with at least one insert.
    const auto osken = lastInsert();
    auto* first = windows.window (osken);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getWidth(), 1000);
    EXPECT_EQ (first->getHeight(), 680);
    EXPECT_EQ (first->getName(), "OSKEN  -  Drums  -  insert 1");
    EXPECT_TRUE (page.editCycle().status.text().startsWith ("Added OSKEN to Drums."));

    actions.addInsert (trackId, "reverb");
    const auto reverb = lastInsert();
    auto* second = windows.window (reverb);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (second->getWidth(), 900);
    EXPECT_EQ (second->getHeight(), 600);
    actions.addInsert (trackId, "delay");
    const auto delay = lastInsert();
    auto* third = windows.window (delay);
    ASSERT_NE (third, nullptr);
    // Centred on the page, 56 px right and down for the third window (unless the display is too small).
    const auto centred = juce::Rectangle<int> (900, 600).withCentre (page.getScreenBounds().getCentre());
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (page.getScreenBounds());
    ASSERT_NE (display, nullptr);
    const auto usable = display->userArea;
    // The limits keep a 900 x 600 window wholly inside the usable area. With a usable area of 1920
    // x 1080 at 0,0 and the page centred on 960,540, the centred corner is 510,240 and the
    // expected one 566,296, under the limits of 1020 and 480.
    const auto expected = juce::Rectangle<int> (juce::jlimit (usable.getX(), usable.getRight() - 900, centred.getX() + 56),
                                                juce::jlimit (usable.getY(), usable.getBottom() - 600, centred.getY() + 56), 900, 600);
    EXPECT_EQ (windows.editor (delay)->shownType(), "delay");
    EXPECT_EQ (windows.openCount(), 3u);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return third->isShowing(); }, 10s));
    // A loaded window manager may report a passing position while it maps the window: the one it
    // settles at is the one asked for.
    (void) qvtest::pumpMessagesUntil ([&] { return third->getBounds().getTopLeft() == expected.getTopLeft(); }, 5s);
    EXPECT_EQ (third->getBounds().getTopLeft(), expected.getTopLeft()) << third->getBounds().toString();

    // Closing remembers the bounds for the type; the next delay window opens there (plus the cascade).
    third->setBounds (third->getBounds().withPosition (usable.getX() + 40, usable.getY() + 30));
    // Read back from the window instead of reusing the requested position, so the checks below
    // compare with the bounds it really had when closed.
    const auto closedAt = third->getBounds();
    EXPECT_TRUE (windows.close (delay));
    EXPECT_EQ (windows.rememberedBounds ("delay"), std::optional<juce::Rectangle<int>> (closedAt));
    EXPECT_TRUE (windowsGone ({ delay }));
    actions.openEffectEditor (delay);
    ASSERT_NE (windows.window (delay), nullptr);
    // Two other windows are open again, so the offset is 56 as before: closed at 40,30, it reopens
    // at 96,86.
    EXPECT_EQ (windows.window (delay)->getBounds().getTopLeft(), closedAt.getTopLeft().translated (56, 56));

    // Escape in a window closes it; other keys reach the page only when they are the page's.
    auto* reverbWindow = windows.window (reverb);
    // The window leaves the lookup during this call, so reverbWindow is not used after it.
    EXPECT_TRUE (reverbWindow->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (windows.window (reverb), nullptr);
    EXPECT_TRUE (windowsGone ({ reverb }));
}

TEST_F (EffectWindowsTest, UndoingAnAdditionClosesItsWindowWithoutRememberingIt)
{
    auto& page = *workspace;
    auto& windows = page.effectWindows();
    page.channelActions().addInsert (trackId, "chorus");
    const auto chorus = lastInsert();
    ASSERT_NE (windows.window (chorus), nullptr);
    page.editCycle().undo();
    EXPECT_EQ (windows.window (chorus), nullptr);
    // Unlike close() in the test above, undo leaves no bounds behind for the type.
    EXPECT_FALSE (windows.rememberedBounds ("chorus").has_value());
    EXPECT_TRUE (windowsGone ({ chorus }));
    // Removing through the window's Delete key closes it the same way.
    page.channelActions().addInsert (trackId, "distortion");
    const auto distortion = lastInsert();
    windows.window (distortion)->keyPressed (juce::KeyPress (juce::KeyPress::deleteKey));
    EXPECT_EQ (windows.window (distortion), nullptr);
    // Empty because the chorus was undone and the distortion deleted: the key removes the insert
    // itself, not just its window.
    EXPECT_TRUE (page.editCycle().project().tracks[0].inserts.empty());
    EXPECT_TRUE (windowsGone ({ distortion }));
}

TEST_F (EffectWindowsTest, TheBrowserOpensOverTheShadeAndReturnAddsTheChosenEffect)
{
    auto& page = *workspace;
    auto* browser = dynamic_cast<LabFxBrowser*> (&page.effectsBrowserPanel());
    ASSERT_NE (browser, nullptr);  // the page's own browser, not a plain panel
    // Without the Channel Settings window it opens on the page, over the shade.
    page.channelActions().showAddEffect (trackId);
    EXPECT_TRUE (page.isEffectsBrowserShowing());
    EXPECT_EQ (browser->title, juce::String::fromUTF8 ("ADD EFFECT \xc2\xb7 Drums"));
    EXPECT_EQ (page.effectsBrowserTrack(), trackId);
    EXPECT_TRUE (page.getLocalBounds().contains (browser->getBounds()));
    browser->searchBox.setText ("filter", true);
    // The text change is delivered as a posted message, so the list is filtered only after this;
    // Return before it would act on the unfiltered list.
    ASSERT_TRUE (qvtest::pumpPostedMessages());
    browser->searchBox.onReturnKey();
    EXPECT_FALSE (page.isEffectsBrowserShowing());
    const auto& inserts = page.editCycle().project().tracks[0].inserts;
    ASSERT_EQ (inserts.size(), 1u);
    EXPECT_EQ (inserts[0].kind, "stereo-filter");
    EXPECT_NE (page.effectWindows().window (inserts[0].instanceId), nullptr);

    // Escape closes it again; so does the shade.
    page.channelActions().showAddEffect (trackId);
    // The "filter" typed earlier must not survive into the next opening.
    EXPECT_TRUE (browser->searchBox.getText().isEmpty());
    EXPECT_TRUE (page.handleWorkspaceKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (page.isEffectsBrowserShowing());
}

TEST_F (EffectWindowsTest, ATileDragInAWindowMovesTheRunningEffectAndReleasesAsOneUndoStep)
{
    auto& page = *workspace;
    page.channelActions().addInsert (trackId, "stereo-filter");
    const auto id = lastInsert();
    auto* editor = page.effectWindows().editor (id);
    ASSERT_NE (editor, nullptr);
    auto* cutoff = editor->tileFor ("cutoffHz");
    ASSERT_NE (cutoff, nullptr);
    // Kept to compare at the end: the same node after the release means the drag changed the
    // running effect in place and did not build another.
    const auto node = page.editCycle().nodeCache.findNode (id);
    ASSERT_NE (node, nullptr);
    const auto mix = page.editCycle().playingMix();
    const auto entries = page.editCycle().history.size();
    const auto index = (size_t) findEffectType ("stereo-filter")->paramIndex ("cutoffHz");

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // Builds a left-button event on the tile at height 50. The same point is passed as the
    // mouse-down position, so the distance from the drag start is zero in each event and only x
    // tells them apart.
    const auto event = [&] (float x) {
        const juce::Point<float> at (x, 50.0f);
        return juce::MouseEvent (source, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 cutoff, cutoff, juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false);
    };
    cutoff->mouseDown (event (40.0f));
    cutoff->mouseDrag (event (10.0f));
    const float during = node->params[index].load();
    EXPECT_LT (during, 2000.0f);  // the running filter has the dragged value
    // The project already holds the dragged value too, although no undo step exists yet.
    EXPECT_FLOAT_EQ (during, parameterValue (*findInsert (page.editCycle().project(), id), "cutoffHz"));
    cutoff->mouseDrag (event (20.0f));
    // Moving back from x = 10 to x = 20 must raise the value again, so the tile follows each move
    // and not just the first.
    EXPECT_GT (node->params[index].load(), during);
    EXPECT_EQ (page.editCycle().playingMix(), mix);  // no new mix while dragging
    EXPECT_EQ (page.editCycle().history.size(), entries);
    cutoff->mouseUp (event (20.0f));
    // Two drag moves and a release add one entry, so the single undo below returns to 2000, the
    // value before the press.
    EXPECT_EQ (page.editCycle().history.size(), entries + 1);
    EXPECT_EQ (page.editCycle().nodeCache.findNode (id), node);
    page.editCycle().undo();
    EXPECT_FLOAT_EQ (parameterValue (*findInsert (page.editCycle().project(), id), "cutoffHz"), 2000.0f);
    EXPECT_FLOAT_EQ (cutoff->value(), 2000.0f);  // the window followed the undo
}

TEST_F (EffectWindowsTest, TheBrowserOverTheShadeOnThePageInBothThemes)
{
    marrowick::visual::Style style;
    for (auto theme : { marrowick::visual::Theme::light, marrowick::visual::Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        const juce::String name = theme == marrowick::visual::Theme::dark ? "dark" : "light";
        workspace->channelActions().showAddEffect (trackId);
        auto* browser = dynamic_cast<LabFxBrowser*> (&workspace->effectsBrowserPanel());
        ASSERT_NE (browser, nullptr);
        // Leaves one row, checked below, so the lower part of the card is bare popup colour where
        // the pixel is sampled.
        browser->searchBox.setText ("dyn", true);
        ASSERT_TRUE (qvtest::pumpPostedMessages());
        host.setLookAndFeel (&style);
        const auto image = qvtest::renderComponent (host);
        // The style is a local object, so the host must let go of it before the test ends.
        host.setLookAndFeel (nullptr);
        qvtest::saveScreenshot (image, "lab-page-add-effect-" + name);
        const auto card = browser->getBounds();
        EXPECT_EQ (card.getCentre(), workspace->getLocalBounds().getCentre());
        // The shade darkens the page around the card; the card keeps the popup colour.
        const auto paper = marrowick::visual::colour (marrowick::visual::Role::paper);
        // The card's bounds are in page coordinates and index straight into the host's image,
        // which relies on the page sitting at the host's top left. This point is 30 px left of the
        // card, on the shaded page.
        const auto outside = image.getPixelAt (card.getX() - 30, card.getY() + 40);
        EXPECT_LT (outside.getBrightness(), paper.getBrightness()) << name;
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (card.getCentreX(), card.getBottom() - 30),
                                         marrowick::visual::colour (marrowick::visual::Role::popup), 3)) << name;
        EXPECT_EQ (browser->rows(), std::vector<juce::String> { "osken" });
        // Closes the browser so that the next theme's pass opens it afresh.
        EXPECT_TRUE (workspace->handleWorkspaceKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    }
}
