// The LAB page inside the workbench in both themes: a small project opened in LAB mode, LAB
// playing with the playhead mid-project (the device closed, so the playhead stays where it is), and
// a WAV file just dropped on the empty timeline.
#include "WorkbenchLabFixture.h"

#include "braxel/WorkbenchFixtures.h"
#include "lab/TimelineColours.h"
#include "support/SilentAudioDevice.h"
#include "visual/VisualTestSupport.h"

using namespace apptest;
using namespace marrowick;
using marrowick::visual::Role;
using marrowick::visual::Theme;
using Button = marrowick::lab::LabWorkspace::Button;

namespace
{
const char* themeName (Theme t) { return t == Theme::dark ? "dark" : "light"; }

class WorkbenchLabScreens : public WorkbenchLabFixture
{
protected:
    // The workbench in LAB mode with a three-track project, a tempo and the playhead mid-project.
    void openInLab (Theme theme)
    {
        const auto package = savePackage ("Small " + juce::String (themeName (theme)), { "Drums", "Bass", "Keys" });
        open (theme);
        ASSERT_NO_FATAL_FAILURE (start (qvtest::readyView()));
        bench().button (WorkbenchControl::navLab).triggerClick();
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench().workspaceMode() == WorkbenchMode::lab; }, std::chrono::seconds (5)));
        lab().openProject (package);
        settleLab();
        ASSERT_EQ (lab().editCycle().project().tracks.size(), 3u) << lab().editCycle().status.text();
        lab().box (lab::LabWorkspace::Box::tempo).setText ("120 BPM", juce::sendNotificationSync);
        lab().timeline().zoomToFit();
        lab().transport().seekTo (30000);
        lab().timerCallback();
        qvtest::pumpMessagesFor (std::chrono::milliseconds (100));
    }

    // The window's picture once it holds its size: the window manager may hand it one of its own
    // while the test runs (the window has no title bar of the framework's, so the workbench's
    // coordinates are the picture's).
    juce::Image shot() { return window->snapshot(); }

    // The page lies where the workbench puts LAB, its top card and timeline painted.
    void expectPage (const juce::Image& image, const juce::String& name)
    {
        ASSERT_TRUE (pane->isVisible()) << name;
        EXPECT_TRUE (bench().getLocalBounds().contains (pane->getBounds())) << name;
        const auto origin = pane->getPosition();
        const auto& l = lab().layout();
        const auto inCard = origin + l.topCard.getTopLeft().translated (4, 30);
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (inCard.x, inCard.y), visual::colour (Role::panel), 3)) << name << " top card";
        const auto inFrame = origin + juce::Point<int> (l.masterMeter.getRight() + 6, l.timelineFrame.getBottom() - 6);
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (inFrame.x, inFrame.y), juce::Colour (0xff141617), 3)) << name << " timeline frame";
        EXPECT_GT (qvtest::countPixels (image, l.selectionText + origin, visual::colour (Role::ink), 40), 40) << name << " selection text";
        // The LAB mode button of the navigation is lit.
        EXPECT_GT (qvtest::countPixels (image, bench().button (WorkbenchControl::navLab).getBounds(), visual::colour (Role::orange), 30), 100)
            << name << " LAB lit";
    }

    // The playhead's orange line at a frame over the third lane.
    int playheadPixels (const juce::Image& image, int64_t frame = 30000)
    {
        auto& t = lab().timeline();
        const auto at = pane->getPosition() + t.getPosition();
        const auto x = at.x + juce::roundToInt (t.view.frameToX (frame));
        const auto y = at.y + juce::roundToInt (t.view.laneTop (2) + 4.0f);
        // At this scale the one-pixel line is blended with the lane's dark: a warm pixel per row.
        int warm = 0;
        for (int row = y; row < y + 20; ++row)
            for (int col = x - 2; col <= x + 2; ++col)
                if (const auto c = image.getPixelAt (col, row); c.getRed() > 120 && c.getRed() > c.getGreen() + 50 && c.getRed() > c.getBlue() + 60)
                {
                    ++warm;
                    break;
                }
        return warm;
    }
};
} // namespace

TEST_F (WorkbenchLabScreens, TheWorkbenchInLabModeWithASmallProjectInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        SCOPED_TRACE (themeName (theme));
        ASSERT_NO_FATAL_FAILURE (openInLab (theme));
        const auto image = shot();
        const auto name = juce::String ("workbench-lab-project-") + themeName (theme);
        qvtest::saveScreenshot (image, name);
        expectPage (image, name);
        EXPECT_EQ (lab().button (Button::play).getButtonText(), "Play");
        // The open icon, which opens a LAB project, is drawn enabled beside the save icon.
        const auto ink = visual::colour (Role::ink);
        EXPECT_GT (qvtest::countPixels (image, bench().button (WorkbenchControl::exportIcon).getBounds(), ink, 40), 20) << name;
        EXPECT_GT (qvtest::countPixels (image, bench().button (WorkbenchControl::open).getBounds(), ink, 40), 20) << name;
        window.reset();
    }
}

TEST_F (WorkbenchLabScreens, LabPlayingWithThePlayheadMidProjectInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        SCOPED_TRACE (themeName (theme));
        ASSERT_NO_FATAL_FAILURE (openInLab (theme));
        // The LAB plays on the preview's device only when there is one; this one never calls back.
        ASSERT_TRUE (qvtest::openSilentOutput (*bench().previewPlayer().deviceManager()));
        lab().button (Button::play).onClick();
        lab().timerCallback();
        qvtest::pumpMessagesFor (std::chrono::milliseconds (100));
        EXPECT_EQ (lab().button (Button::play).getButtonText(), "Pause");
        EXPECT_GT (lab().seekBar().position(), 0.4);
        EXPECT_LT (lab().seekBar().position(), 0.7);
        const auto image = shot();
        const auto name = juce::String ("workbench-lab-playing-") + themeName (theme);
        qvtest::saveScreenshot (image, name);
        expectPage (image, name);
        EXPECT_GT (playheadPixels (image), 15) << "playhead line";
        EXPECT_LT (playheadPixels (image, 40000), 3) << "no line where the playhead is not";

        // Leaving LAB pauses it where it is.
        bench().button (WorkbenchControl::navBraxel).triggerClick();
        qvtest::pumpMessagesFor (std::chrono::milliseconds (50));
        EXPECT_FALSE (lab().editCycle().engine.isPlaying());
        EXPECT_EQ (lab().editCycle().engine.position(), 30000);
        window.reset();
    }
}

TEST_F (WorkbenchLabScreens, AWavDroppedOnTheEmptyTimelineIsDrawnAsAClipInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        SCOPED_TRACE (themeName (theme));
        open (theme);
        ASSERT_NO_FATAL_FAILURE (start (qvtest::readyView()));
        bench().button (WorkbenchControl::navLab).triggerClick();
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return bench().workspaceMode() == WorkbenchMode::lab; }, std::chrono::seconds (5)));
        auto& t = lab().timeline();
        const auto wav = writeTone ("Deep_kick.wav", 44100, 88200, 90.0);
        t.dropItems ({ wav.getFullPathName() }, { t.view.frameToX (22050), t.view.laneTop (0) + 10.0f });
        settleLab();
        ASSERT_EQ (lab().editCycle().project().tracks.size(), 1u) << lab().editCycle().status.text();
        lab().timerCallback();
        qvtest::pumpMessagesFor (std::chrono::milliseconds (100));
        settleLab();

        const auto image = shot();
        const auto name = juce::String ("workbench-lab-imported-") + themeName (theme);
        qvtest::saveScreenshot (image, name);
        expectPage (image, name);
        // The clip's body in the track's colour spans the lane from the drop frame on.
        const auto& track = lab().editCycle().project().tracks[0];
        const auto& clip = track.clips[0];
        const auto origin = pane->getPosition() + t.getPosition();
        const juce::Rectangle<int> body (origin.x + juce::roundToInt (t.view.frameToX (clip.timelineStartFrame)) + 4,
                                         origin.y + juce::roundToInt (t.view.laneTop (0)) + 4,
                                         juce::roundToInt (t.view.frameToX (clip.timelineStartFrame + clip.timelineDurationFrames)
                                                           - t.view.frameToX (clip.timelineStartFrame)) - 8,
                                         juce::roundToInt (t.view.laneHeight()) - 8);
        EXPECT_GT (qvtest::countPixels (image, body, lab::timeline::trackColour (track.colorToken), 60), body.getWidth()) << name << " clip body";
        window.reset();
    }
}
