#include "PageOnDevice.h"

#include "lab/WorkspaceRender.h"

using namespace labtest;
using namespace labtest::device;
using namespace std::chrono_literals;
using Button = LabWorkspace::Button;

namespace
{
// The LAB page on the JACK dummy device: its own Play, seek bar and loop strip, heard by a
// recorder on the server.
class LabWorkspaceDeviceTest : public PageOnDevice<WorkspaceFixture>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (PageOnDevice::SetUp());

        makeWorkspace (1920, 1080, false);
        openAndSettle (saveTwoTrackPackage());
        ASSERT_TRUE (status().endsWith ("all media verified")) << status();
        // The speaker slider at full level: the monitor then plays exactly what renders, once the
        // player's gain has ramped there over its next callback (the server runs the recorder's
        // cycle after the device's, so two of them span a whole device callback after the change).
        workspace->slider (LabWorkspace::Slider::speaker).setValue (1.0, juce::sendNotificationSync);
        ASSERT_TRUE (recorder->waitForCycles (2));
    }

    juce::File saveTwoTrackPackage()
    {
        auto package = packageFolder ("Device");
        DecodedAssetMap media;
        auto project = twoRampTracks (*this, package, media);
        EXPECT_TRUE (saveToPackage (project, package).wasOk());
        return package;
    }

    // The page's project rendered offline, as Render writes it.
    juce::AudioBuffer<float> offlineRender()
    {
        const auto target = dir / "offline.wav";
        target.deleteFile();
        const auto bounced = bounceWorkspaceProject (workspace->editCycle(), target);
        EXPECT_TRUE (bounced.ok) << bounced.error;
        return readWav (target);
    }

    LabEngine& engine() { return workspace->editCycle().engine; }
};
} // namespace

TEST_F (LabWorkspaceDeviceTest, ThePagesPlayButtonSoundsLikeTheOfflineRender)
{
    const auto offline = offlineRender();
    ASSERT_EQ (offline.getNumSamples(), 36000);
    auto& w = *workspace;
    bool showedPause = false;
    double seekBarAtEnd = -1.0;
    ASSERT_TRUE (qvtest::recordTake (*recorder, [&] {
        w.transport().seekTo (0);
        // The click shows "Pause" at once: looked at only after pumping, it can already be "Play"
        // again once the short project has ended within one batch of messages.
        w.button (Button::play).onClick();
        showedPause = w.button (Button::play).getButtonText() == "Pause";
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! engine().isPlaying(); }, 10s));
        // The timer shows the end: Play again, the seek bar at the right.
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return w.button (Button::play).getButtonText() == "Play"; }, 5s));
        seekBarAtEnd = w.seekBar().position();
        ASSERT_TRUE (recorder->waitForCycles (4));  // the silence after the end
    }));
    EXPECT_TRUE (showedPause);
    EXPECT_EQ (seekBarAtEnd, 1.0);
    for (int channel = 0; channel < 2; ++channel)
        expectHeard (*recorder, segment (offline, channel, 0, 36000), channel, channel == 0 ? "left" : "right");
    const auto heard = recordedFromStart (*recorder, 0);
    ASSERT_GT (heard.size(), 36000u);
    EXPECT_EQ (heard[36000], 0.0f);

    // The MASTER meter heard it too.
    const auto* master = w.channelActions().getMeterState ("MASTER");
    ASSERT_NE (master, nullptr);
    EXPECT_GT (master->peakLeft, -20.0f);
}

TEST_F (LabWorkspaceDeviceTest, TheLoopDrawnOnTheRulerWrapsWherePlaybackRuns)
{
    const auto offline = offlineRender();
    auto& w = *workspace;
    // The loop strip's gesture and the seek bar, as the page binds them.
    w.timeline().onLoopRange ({ 20000, 21500 });
    ASSERT_TRUE (w.button (Button::loop).getToggleState());
    int64_t soughtTo = -1, position = -1;
    bool playing = false, pausedByPlay = false;
    ASSERT_TRUE (qvtest::recordTake (*recorder, [&] {
        w.seekBar().onSeek (19000.0 / 36000.0);
        soughtTo = engine().position();
        w.button (Button::play).onClick();
        ASSERT_TRUE (qvtest::waitUntil ([&] { return recorder->frames() > 16000; }, 10s));
        playing = engine().isPlaying();
        position = engine().position();
        w.button (Button::play).onClick();
        pausedByPlay = ! engine().isPlaying();
        ASSERT_TRUE (recorder->waitForCycles (2));
    }));
    EXPECT_EQ (soughtTo, 19000);
    EXPECT_TRUE (playing);
    EXPECT_GE (position, 20000);
    EXPECT_LT (position, 21500);
    EXPECT_TRUE (pausedByPlay);
    for (int channel = 0; channel < 2; ++channel)
        expectHeard (*recorder, loopedFrom (offline, channel, 19000, 20000, 21500, 6), channel, "loop");

    // LOOP off: the same play runs on to the end; Stop returns to zero.
    w.button (Button::loop).onClick();
    EXPECT_FALSE (w.button (Button::loop).getToggleState());
    w.seekBar().onSeek (21000.0 / 36000.0);
    w.button (Button::play).onClick();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! engine().isPlaying(); }, 10s));
    EXPECT_GE (engine().position(), 36000);
    w.button (Button::stop).onClick();
    EXPECT_EQ (engine().position(), 0);
}
