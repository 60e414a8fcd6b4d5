// The Channel Settings window on the LAB page: how E, a track's "+ FX", the mixer and the
// inspector open it, that it is made once and keeps its bounds while it re-titles for another
// channel, where the keyboard focus goes, the ADD EFFECT browser inside it, and the inspector
// following a drag.

#include "LabScreenshotSupport.h"
#include "../SyntheticMouse.h"
#include "support/HeldWindow.h"

#include "lab/ClipCommands.h"
#include "lab/MeterState.h"
#include "lab/channel/ChannelSettingsRules.h"
#include "lab/channel/LabInspector.h"
#include "model/ProjectQueries.h"

using namespace labtest;
using namespace marrowick;
using namespace marrowick::lab;
using namespace std::chrono_literals;

namespace
{
class ChannelSettingsWindowTest : public DisplayFirst, public WorkspaceFixture
{
protected:
    ~ChannelSettingsWindowTest() override { destroyWorkspace(); }

    void SetUp() override
    {
        makeWorkspace (1440, 900, false);
        adoptStandardProject();
        workspace->editCycle().adoptProject (cycle.project(), folder, cycle.media);
        drums = project().tracks[0].trackId;
        keys = project().tracks[1].trackId;
    }

    const Project& project() { return workspace->editCycle().project(); }
    LabChannelWindow& windows() { return workspace->channelSettingsWindow(); }
    LabChannelSettings& settings() { return windows().settings(); }
    // Without a window manager a shown window is activated only when raised again; raised, the
    // window must hand the focus to the view without the view being asked.
    bool focusReaches (juce::Component& c)
    {
        auto* window = windows().window();
        return window != nullptr && qvtest::pumpMessagesUntil ([&] {
            if (! c.hasKeyboardFocus (true))
                window->toFront (true);
            return c.hasKeyboardFocus (true);
        }, 10s);
    }

    juce::String drums, keys;
};
} // namespace

TEST_F (ChannelSettingsWindowTest, EOpensTheFocusedTrackThenClosesAndTheWindowIsKept)
{
    auto& page = *workspace;
    EXPECT_EQ (windows().window(), nullptr) << "made at the first opening only";
    commands::selectTrack (page.editCycle(), keys);
    EXPECT_TRUE (page.handleWorkspaceKey (juce::KeyPress ('e')));
    auto* window = windows().window();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isVisible());
    EXPECT_TRUE (windows().isShowing());
    EXPECT_EQ (settings().channel(), keys);
    EXPECT_EQ (window->getName(), juce::String::fromUTF8 ("TRACK 02 \xc2\xb7 KEYS  -  Channel Settings"));
    EXPECT_EQ (page.getShownChannelSettings(), &settings());
    EXPECT_TRUE (settings().metersRunning());

    // Its first bounds: centred on the page, on the page's display, kept on it.
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (page.getScreenBounds());
    ASSERT_NE (display, nullptr);
    EXPECT_EQ (window->getBounds(), settings::firstWindowBounds (page.getScreenBounds(), display->totalArea, display->userArea));
    EXPECT_TRUE (display->userArea.contains (window->getBounds()));
    EXPECT_TRUE (window->isResizable());
    ASSERT_NE (window->getConstrainer(), nullptr);
    EXPECT_EQ (window->getConstrainer()->getMinimumWidth(), 940);
    EXPECT_EQ (window->getConstrainer()->getMinimumHeight(), 600);
    EXPECT_EQ (window->getContentComponent(), &settings());

    // The view takes the keyboard focus; E in the window reaches the page and closes it.
    EXPECT_TRUE (focusReaches (settings()));
    EXPECT_TRUE (window->keyPressed (juce::KeyPress ('e')));
    EXPECT_FALSE (window->isVisible());
    EXPECT_FALSE (settings().isVisible());
    EXPECT_FALSE (settings().metersRunning());
    EXPECT_EQ (page.getShownChannelSettings(), nullptr);
    EXPECT_EQ (windows().window(), window) << "closing only hides it";
    // Keys the window filter does not pass are left alone.
    EXPECT_FALSE (window->keyPressed (juce::KeyPress ('x')));
}

TEST_F (ChannelSettingsWindowTest, AnotherChannelReusesTheWindowKeepsItsBoundsAndRetitles)
{
    auto& page = *workspace;
    auto& actions = page.channelActions();
    actions.openChannelSettings (drums, {});
    auto* window = windows().window();
    ASSERT_NE (window, nullptr);
    // The user moves the window once the window manager has placed it (which frames it and may
    // move it by its frame, or hand it a size of its own for a moment, later than the opening):
    // the X server holds it at the new bounds.
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return qvtest::settledServerWindow (*window).placed; }, 20s));
    const juce::Rectangle<int> moved (window->getX() + 30, window->getY() + 20, 1000, 700);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return qvtest::holdsBounds (*window, moved); }, 20s));
    EXPECT_EQ (workspace->editCycle().focusedTrackId, drums);

    actions.openChannelSettings ("MASTER", {});
    EXPECT_EQ (windows().window(), window);
    EXPECT_EQ (window->getBounds(), moved);
    EXPECT_EQ (window->getName(), "MASTER  -  Channel Settings");
    EXPECT_EQ (workspace->editCycle().focusedTrackId, drums) << "MASTER selects no track";

    // The view's own arrows re-title the window too.
    settings().nextButton().onClick();
    EXPECT_EQ (settings().channel(), drums);
    EXPECT_EQ (window->getName(), juce::String::fromUTF8 ("TRACK 01 \xc2\xb7 DRUMS  -  Channel Settings"));

    // Escape in the view closes the window; reopened, it comes back where it was.
    ASSERT_TRUE (focusReaches (settings()));
    EXPECT_TRUE (settings().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (window->isVisible());
    // The window manager lets the hidden window go before anyone could open it again.
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! qvtest::settledServerWindow (*window).framed; }, 20s));
    page.timeline().onTrackEffects (keys);
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getBounds(), moved);
    EXPECT_EQ (settings().channel(), keys);
    EXPECT_TRUE (focusReaches (settings()));
    // Framed and placed again by the window manager, it comes to lie there on the screen.
    qvtest::ServerWindow held;
    const auto liesWhereMoved = [&] {
        return qvtest::pumpMessagesUntil ([&] {
            held = qvtest::settledServerWindow (*window);
            return held.placed && juce::Rectangle<int> (held.x, held.y, held.width, held.height) == moved && window->getBounds() == moved;
        }, 20s);
    };
    EXPECT_TRUE (liesWhereMoved()) << "held at " << held.x << ", " << held.y << ", " << held.width << " x " << held.height << ", the framework at "
             << window->getBounds().toString() << ", moved to " << moved.toString();

    // Floating above other programs or not makes the native window anew: it stays where it is.
    windows().keepAbove (! window->isAlwaysOnTop());
    EXPECT_TRUE (liesWhereMoved()) << "made anew, held at " << held.x << ", " << held.y << ", the framework at " << window->getBounds().toString();
}

TEST_F (ChannelSettingsWindowTest, TheBadgeTheMixerAndTheInspectorOpenIt)
{
    auto& page = *workspace;
    // A track's "+ FX" opens its Channel Settings (not the browser).
    page.timeline().onTrackEffects (drums);
    EXPECT_TRUE (windows().isShowing());
    EXPECT_FALSE (page.isEffectsBrowserShowing());
    EXPECT_EQ (settings().channel(), drums);
    // The mixer strip's call, for MASTER.
    page.mixer().onOpenChannelSettings ("MASTER");
    EXPECT_EQ (settings().channel(), "MASTER");
    // E while it shows closes it, then without a track it opens MASTER.
    EXPECT_TRUE (page.handleWorkspaceKey (juce::KeyPress ('e')));
    EXPECT_FALSE (windows().isShowing());
    commands::setSelection (page.editCycle(), {});
    page.editCycle().focusedTrackId = {};
    EXPECT_TRUE (page.handleWorkspaceKey (juce::KeyPress ('e')));
    EXPECT_TRUE (windows().isShowing());
    EXPECT_EQ (settings().channel(), "MASTER");

    // The inspector's "e" opens its track; "OPEN CHANNEL SETTINGS" with an effect id that is no
    // insert opens no effect window, a real insert id opens that one too.
    page.setInspectorVisible (true);
    commands::selectTrack (page.editCycle(), keys);
    auto* inspector = dynamic_cast<LabInspector*> (&page.inspectorPanel());
    ASSERT_NE (inspector, nullptr);
    EXPECT_EQ (inspector->content().trackId(), keys);
    inspector->content().settings.onClick();
    EXPECT_EQ (settings().channel(), keys);
    inspector->content().openSettings.onClick();
    EXPECT_EQ (page.effectWindows().openCount(), 0u);
    page.channelActions().addInsert (keys, "delay");
    const auto insert = project().tracks[1].inserts.back().instanceId;
    page.effectWindows().close (insert);
    page.channelActions().openChannelSettings (keys, insert);
    EXPECT_NE (page.effectWindows().window (insert), nullptr);
}

TEST_F (ChannelSettingsWindowTest, AddEffectOpensInsideItAndGoesBackToThePageOnClose)
{
    auto& page = *workspace;
    page.channelActions().openChannelSettings (drums, {});
    settings().addEffectButton().onClick();
    auto& browser = page.effectsBrowserPanel();
    EXPECT_TRUE (page.isEffectsBrowserShowing());
    EXPECT_EQ (browser.getParentComponent(), &settings());
    EXPECT_EQ (browser.getBounds(), settings().layout().browser);
    EXPECT_EQ (page.effectsBrowserTrack(), drums);

    // Opening a channel closes the browser first.
    page.channelActions().openChannelSettings (keys, {});
    EXPECT_FALSE (page.isEffectsBrowserShowing());

    settings().plusButton().onClick();
    EXPECT_EQ (browser.getParentComponent(), &settings());
    settings().onClose();
    EXPECT_FALSE (windows().isShowing());
    EXPECT_FALSE (browser.isVisible());
    EXPECT_EQ (browser.getParentComponent(), &page);
}

TEST_F (ChannelSettingsWindowTest, TheInspectorFollowsTheProjectButNotUnderADrag)
{
    auto& page = *workspace;
    commands::selectTrack (page.editCycle(), drums);
    page.setInspectorVisible (true);
    auto* inspector = dynamic_cast<LabInspector*> (&page.inspectorPanel());
    ASSERT_NE (inspector, nullptr);
    auto& c = inspector->content();
    ASSERT_EQ (c.trackId(), drums);
    ASSERT_TRUE (c.level.isVisible());
    const auto undoBefore = page.editCycle().history.cursorIndex();

    // Each step of the drag commits a live edit, and the page refreshes the inspector after it:
    // the slider stays where the mouse put it instead of jumping to the rounded stored gain.
    qvtest::timeline::SyntheticMouse mouse (c.level);
    const auto w = (float) c.level.getWidth();
    const float y = (float) c.level.getHeight() * 0.5f;
    mouse.press ({ w * 0.2f, y });
    for (float x : { 0.33f, 0.47f, 0.61f, 0.733f })
    {
        mouse.drag ({ w * x, y });
        const double position = c.level.getValue();
        EXPECT_NEAR (project().tracks[0].gainDb, std::round (faderPositionToDb (position) * 10.0) / 10.0, 1e-9);
        EXPECT_DOUBLE_EQ (c.level.getValue(), position);
    }
    mouse.release ({ w * 0.733f, y });
    EXPECT_EQ (page.editCycle().history.cursorIndex(), undoBefore + 1) << "the drag is one undo step";

    // A change from elsewhere reaches the inspector and the open Channel Settings.
    page.channelActions().openChannelSettings (drums, {});
    page.channelActions().setGain (drums, -9.0, true);
    EXPECT_NEAR (c.level.getValue(), dbToFaderPosition (-9.0), 0.001);
    EXPECT_DOUBLE_EQ (settings().fader().value, -9.0);
    page.channelActions().toggleTrack (drums, false);
    EXPECT_TRUE (c.mute.getToggleState());
}

// The page goes while the browser sits inside the shown Channel Settings: both go without a trace.
TEST_F (ChannelSettingsWindowTest, ThePageGoesWithTheBrowserInsideTheWindow)
{
    workspace->channelActions().openChannelSettings (drums, {});
    settings().addEffectButton().onClick();
    ASSERT_EQ (workspace->effectsBrowserPanel().getParentComponent(), &settings());
    const int before = juce::Desktop::getInstance().getNumComponents();
    destroyWorkspace();
    EXPECT_LT (juce::Desktop::getInstance().getNumComponents(), before) << "the window left the desktop";
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        EXPECT_NE (juce::Desktop::getInstance().getComponent (i)->getName(), juce::String::fromUTF8 ("TRACK 01 \xc2\xb7 DRUMS  -  Channel Settings"));
}
