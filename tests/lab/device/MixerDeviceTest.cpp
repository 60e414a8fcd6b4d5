// The MIX view's meters on the JACK dummy device: a playing two-track project moves both track
// strips and MASTER through the page's own timer; muting a track brings its meter to -inf while the
// other plays on.
#include "PageOnDevice.h"

#include "lab/mixer/LabMixerView.h"

using namespace labtest;
using namespace labtest::device;
using namespace std::chrono_literals;

namespace
{
class MixerDeviceTest : public PageOnDevice<WorkspaceFixture>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE (PageOnDevice::SetUp());
        makeWorkspace (1920, 1080, false);
        auto package = packageFolder ("Meters");
        DecodedAssetMap media;
        auto project = twoRampTracks (*this, package, media);
        ASSERT_TRUE (saveToPackage (project, package).wasOk());
        openAndSettle (package);
        ASSERT_TRUE (status().endsWith ("all media verified")) << status();
        workspace->setViewMode (LabViewMode::mix);
    }
};
} // namespace

TEST_F (MixerDeviceTest, PlayingMovesEveryStripsMeterAndAMutedTrackFallsToSilence)
{
    auto& w = *workspace;
    auto* view = dynamic_cast<LabMixerView*> (&w.mixer());
    ASSERT_NE (view, nullptr);
    ASSERT_EQ (view->stripCount(), 2);
    // Loop the stretch where both tracks sound, so the meters are fed for as long as the test needs.
    ASSERT_TRUE (w.transport().setLoopRange (12000, 24000, true, "Loop range").wasOk());
    w.transport().seekTo (12000);
    w.button (LabWorkspace::Button::play).onClick();

    const auto level = [&] (LabMixerStrip& s) { return std::max (s.meter.levelLeft, s.meter.levelRight); };
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] {
        return level (*view->stripAt (0)) > -30.0f && level (*view->stripAt (1)) > -30.0f && level (view->masterStrip()) > -30.0f;
    }, 30s)) << level (*view->stripAt (0)) << " " << level (*view->stripAt (1)) << " " << level (view->masterStrip());
    EXPECT_TRUE (w.editCycle().engine.isPlaying());
    // The timeline's header meters read the same strips.
    EXPECT_GT (w.timeline().getTrackMeter (1)[0], -30.0f);

    view->stripAt (0)->muteButton().onClick();
    ASSERT_TRUE (w.editCycle().project().tracks[0].mute);
    // The level falls at 26 dB per second: from the ramp's level to the floor in a few seconds.
    EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return view->stripAt (0)->meter.levelLeft == -120.0f && view->stripAt (0)->meter.levelRight == -120.0f; },
                                            30s))
        << view->stripAt (0)->meter.levelLeft;
    EXPECT_EQ (w.timeline().getTrackMeter (0)[0], -120.0f);
    EXPECT_GT (level (*view->stripAt (1)), -30.0f);
    EXPECT_GT (level (view->masterStrip()), -30.0f);
    EXPECT_TRUE (view->metersActive());
}
