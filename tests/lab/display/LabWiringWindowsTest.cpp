// The LAB page's bindings that open windows, as tables: the shade, the ADD EFFECT browser and the
// Channel Settings window each report as they would, and the rows say what is showing afterwards.
// Also the page's ADD SOUND button and the shade as they are drawn, in both themes.
#include "LabScreenshotSupport.h"
#include "../SyntheticMouse.h"

#include "lab/effects/LabFxBrowser.h"
#include "model/EffectCatalogue.h"

using namespace labtest;
using marrowick::visual::Role;
using marrowick::visual::Theme;

namespace
{
// Puts a known project into a full page and offers short queries about which window is showing.
// The tests call the page's callbacks directly, or click through a synthetic mouse, and then ask
// these queries what changed.
class LabWiringWindows : public PageScreens
{
protected:
    // The standard project is first adopted by the fixture's own cycle, and its project, folder
    // and media are then handed to the workspace's edit cycle, which is the one the page works on.
    // The track id is read back from there for that reason.
    void SetUp() override
    {
        makeWorkspace (1920, 1080, false);
        adoptStandardProject();
        workspace->editCycle().adoptProject (cycle.project(), folder, cycle.media);
        drums = workspace->editCycle().project().tracks[0].trackId;
        browser = dynamic_cast<LabFxBrowser*> (&workspace->effectsBrowserPanel());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use
        // browser without checking it for null.
        ASSERT_NE (browser, nullptr);
    }

    // An ASSERT that fails in the middle of a row leaves the test with the Channel Settings still
    // open; this closes them before the fixture goes. The null check covers a SetUp that stopped
    // before there was a workspace.
    void TearDown() override
    {
        if (workspace != nullptr && workspace->channelSettingsWindow().isShowing())
            workspace->channelSettingsWindow().onCloseRequested();
    }

    bool channelShowing() { return workspace->channelSettingsWindow().isShowing(); }
    juce::String shownChannel() { return workspace->channelSettingsWindow().settings().channel(); }
    bool browserShowing() { return workspace->isEffectsBrowserShowing(); }
    bool shadeShowing() { return workspace->shadeLayer().isVisible(); }

    juce::String drums;
    // Not owned. The same browser object moves between the page and the Channel Settings, so the
    // pointer found in SetUp serves for every row.
    LabFxBrowser* browser = nullptr;
};
} // namespace

// Where the browser opens, and what the shade, the browser's close and its choice then close.
TEST_F (LabWiringWindows, TheShadeAndTheBrowserCloseWhatTheirRowsSay)
{
    auto& a = workspace->channelActions();
    enum class Start
    {
        browserOnPage, browserInSettings, settingsOnly
    };
    enum class Report
    {
        shadePressed, shadeClick, browserClose, browserChoice
    };
    // The start says what is opened first and the report says which callback fires; the rest is
    // the state expected afterwards. insertsAdded counts only what this row adds to the first
    // track.
    struct Row
    {
        const char* name;
        Start start;
        Report report;
        bool browserAfter, shadeAfter, settingsAfter;
        size_t insertsAdded;
    };
    const Row rows[] = {
        { "browser over the page, the shade pressed", Start::browserOnPage, Report::shadePressed, false, false, false, 0 },
        { "browser over the page, its close", Start::browserOnPage, Report::browserClose, false, false, false, 0 },
        { "browser over the page, an effect chosen", Start::browserOnPage, Report::browserChoice, false, false, false, 1 },
        { "Channel Settings without the browser, the shade's click", Start::settingsOnly, Report::shadeClick, false, false, false, 0 },
        { "browser in the Channel Settings, its close", Start::browserInSettings, Report::browserClose, false, false, true, 0 },
        { "browser in the Channel Settings, an effect chosen", Start::browserInSettings, Report::browserChoice, false, false, true, 1 },
    };
    for (const auto& row : rows)
    {
        // The two conditions build the three starts: browserOnPage skips this one, settingsOnly
        // skips the next, and browserInSettings takes both. The Channel Settings have to be open
        // before the effect is asked for, since that is what makes the browser open inside them.
        if (row.start != Start::browserOnPage)
        {
            a.openChannelSettings (drums, {});
            ASSERT_TRUE (channelShowing()) << row.name;
        }
        if (row.start != Start::settingsOnly)
        {
            a.showAddEffect (drums);
            ASSERT_TRUE (browserShowing()) << row.name;
            // Over the page the shade lies behind it; inside the Channel Settings there is none.
            EXPECT_EQ (shadeShowing(), row.start == Start::browserOnPage) << row.name;
            // The parent tells the two places apart: it is the workspace itself only when the
            // browser lies over the page.
            EXPECT_EQ (browser->getParentComponent() == workspace.get(), row.start == Start::browserOnPage) << row.name;
        }
        // Counted afresh for each row because the project is not reset: the delay chosen in the
        // third row is still there in the sixth.
        const auto inserts = workspace->editCycle().project().tracks[0].inserts.size();
        switch (row.report)
        {
            // Goes through real mouse handling, while the shadeClick case calls the callback
            // itself. The braces are needed because a later case label may not jump past the
            // mouse's initialisation.
            case Report::shadePressed:
            {
                qvtest::timeline::SyntheticMouse mouse (workspace->shadeLayer());
                mouse.press ({ 20.0f, 20.0f });
                mouse.release ({ 20.0f, 20.0f });
                break;
            }
            case Report::shadeClick: workspace->shadeLayer().onClick(); break;
            case Report::browserClose: browser->onClose(); break;
            case Report::browserChoice: browser->onChoose ("delay"); break;
        }
        EXPECT_EQ (browserShowing(), row.browserAfter) << row.name;
        EXPECT_EQ (shadeShowing(), row.shadeAfter) << row.name;
        EXPECT_EQ (channelShowing(), row.settingsAfter) << row.name;
        EXPECT_EQ (browser->getParentComponent(), workspace.get()) << row.name << ": the browser is the page's again";
        const auto& project = workspace->editCycle().project();
        // The sizes are unsigned, so a row that lost an insert would wrap to a huge number and
        // fail instead of passing as 0.
        EXPECT_EQ (project.tracks[0].inserts.size() - inserts, row.insertsAdded) << row.name;
        if (row.insertsAdded > 0)
        {
            EXPECT_EQ (workspace->editCycle().status.text(), "Added " + findEffectType ("delay")->name + " to " + project.tracks[0].name
                                                                 + ". Ctrl+Z takes it out again.") << row.name;
        }
        // The rows that end with settingsAfter true leave the window open, and the next row must
        // start from a bare page.
        if (channelShowing())
            workspace->channelSettingsWindow().onCloseRequested();
        // Runs what closing has posted now, so that it cannot act in the middle of the next row.
        ASSERT_TRUE (qvtest::pumpPostedMessages());
    }
}

// The timeline's and the mixer's channel reports open the Channel Settings for a channel that has
// an insert chain, and do nothing for one that does not.
TEST_F (LabWiringWindows, ChannelReportsOpenTheChannelSettingsOfChannelsThatExist)
{
    // opens has three meanings: a channel name, "" for the drums track, whose id is only known
    // once SetUp has read it, and nullptr for a report that must be ignored.
    struct Row
    {
        const char* name;
        std::function<void()> report;
        const char* opens;   // nullptr: nothing opens; "" the first track
    };
    auto& t = workspace->timeline();
    auto& m = workspace->mixer();
    const Row rows[] = {
        { "timeline MASTER", [&] { t.onTrackEffects ("MASTER"); }, "MASTER" },
        { "timeline a track", [&] { t.onTrackEffects (drums); }, "" },
        { "timeline an unknown track", [&] { t.onTrackEffects ("nobody"); }, nullptr },
        { "mixer MASTER", [&] { m.onOpenChannelSettings ("MASTER"); }, "MASTER" },
        { "mixer a track", [&] { m.onOpenChannelSettings (drums); }, "" },
        { "mixer an unknown track", [&] { m.onOpenChannelSettings ("nobody"); }, nullptr },
    };
    for (const auto& row : rows)
    {
        row.report();
        EXPECT_EQ (channelShowing(), row.opens != nullptr) << row.name;
        if (row.opens != nullptr)
        {
            EXPECT_EQ (shownChannel(), juce::String (row.opens).isEmpty() ? drums : juce::String (row.opens)) << row.name;
        }
        // The null test comes first so that a row that opens nothing is not taken for the "" case.
        // MASTER is left out, as the selection is checked for the real track only.
        if (row.opens != nullptr && juce::String (row.opens).isEmpty())
        {
            EXPECT_EQ (workspace->editCycle().focusedTrackId, drums) << row.name << ": the track is selected too";
        }
        // Without this the rows for an unknown track would find the window still open from the row
        // before and fail.
        if (channelShowing())
            workspace->channelSettingsWindow().onCloseRequested();
        ASSERT_TRUE (qvtest::pumpPostedMessages());
    }
}

// The ADD SOUND button is text on the timeline's dark hint strip, light grey at rest and brighter
// under the mouse; the shade dims the page behind the browser by 30 % black.
TEST_F (LabWiringWindows, TheAddSoundButtonAndTheShadeAsDrawnInBothThemes)
{
    const juce::Colour rest (0xFFC9CBCA), hover (0xFFF6F5F1);
    auto& add = workspace->addButton();
    EXPECT_EQ (add.getName(), "Add Sound");
    EXPECT_EQ (add.getTooltip(), "Add sound: create from a prompt, or add from Library, files or this project's renders");
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        // Unlike the project and the windows, the theme changes under a page that already exists,
        // so the page is told to repaint before the picture is taken.
        workspace->repaint();
        const auto image = page();
        qvtest::saveScreenshot (image.getClippedImage (add.getBounds().expanded (60, 20)), juce::String ("lab-add-sound-button-") + themeName (theme));
        const auto area = add.getBounds();
        EXPECT_GT (qvtest::countPixels (image, area, rest, 12), 12) << themeName (theme) << ": the text in its grey";
        EXPECT_EQ (qvtest::countPixels (image, area, marrowick::visual::colour (Role::orange), 12), 0)
            << themeName (theme) << ": no filled button, no outline without the focus";
        // The "+" lies in the left 24 px, the words from x = 40 on.
        EXPECT_GT (qvtest::countPixels (image, area.withWidth (24), rest, 40), 2) << themeName (theme);
        EXPECT_EQ (qvtest::countPixels (image, area.withTrimmedLeft (24).withWidth (14), rest, 12), 0) << themeName (theme);
        EXPECT_GT (qvtest::countPixels (image, area.withTrimmedLeft (40), rest, 12), 10) << themeName (theme);

        // Under the mouse, on the strip's colour.
        juce::Image hovered (juce::Image::ARGB, add.getWidth(), add.getHeight(), true);
        {
            juce::Graphics g (hovered);
            g.fillAll (juce::Colour (0xff141617));
            add.paintButton (g, true, false);
        }
        qvtest::saveScreenshot (hovered, juce::String ("lab-add-sound-button-hover-") + themeName (theme));
        EXPECT_GT (qvtest::countPixels (hovered, hovered.getBounds(), hover, 12), 12) << themeName (theme);
        // The two greys differ by 45, 42 and 39 in red, green and blue, far more than the
        // tolerances of 12 and 6, so no pixel counts as both. The same comparison is made the
        // other way round for the button at rest.
        EXPECT_GT (qvtest::countPixels (hovered, hovered.getBounds(), hover, 12), 3 * qvtest::countPixels (hovered, hovered.getBounds(), rest, 6))
            << themeName (theme) << ": brighter, not the resting grey";
        EXPECT_GT (qvtest::countPixels (image, area, rest, 6), 3 * qvtest::countPixels (image, area, hover, 12)) << themeName (theme);

        // The shade: the same spot of the page, 30 % black over it.
        const juce::Point<int> spot (30, 30);
        // Read from the picture taken before the browser opened. Black at 30 % leaves 70 % of each
        // channel, so a value of 200 should come out near 140.
        const auto bare = image.getPixelAt (spot.x, spot.y);
        workspace->channelActions().showAddEffect (drums);
        const auto shaded = page();
        qvtest::saveScreenshot (shaded, juce::String ("lab-page-shade-") + themeName (theme));
        EXPECT_TRUE (qvtest::nearColour (shaded.getPixelAt (spot.x, spot.y), qvtest::over (bare, juce::Colours::black.withAlpha (0.3f)), 3))
            << themeName (theme);
        // Closing the browser here also removes the shade, which would otherwise darken the next
        // theme's picture of the button at rest.
        workspace->shadeLayer().onClick();
        EXPECT_FALSE (browserShowing());
    }
}
