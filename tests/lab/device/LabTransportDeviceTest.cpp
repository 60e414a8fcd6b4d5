/*
 * Plays a two-track ramp project through the LAB transport into a JACK device and compares, frame
 * by frame, what a recorder heard with an offline bounce of the same project. Set-up opens the
 * device and recorder before adopting the project that both paths read. Each test bounces first,
 * then plays inside a take, and lines the two up on the first sound heard.
 */
#include "../LabEditFixture.h"
#include "DeviceListening.h"

#include "audio/OfflineBounce.h"
#include "lab/LabTransport.h"

using namespace labtest;
using namespace labtest::device;
using namespace std::chrono_literals;

namespace
{
// The LAB's own transport on the JACK dummy device, heard by a recorder on the server.
class LabTransportDeviceTest : public LabEditFixture
{
protected:
    void SetUp() override
    {
        recorder = openDeviceWithRecorder (devices, jack);
        // A fatal failure here skips the test body but not TearDown, which therefore has to cope
        // with a null recorder.
        ASSERT_NE (recorder, nullptr);
        cycle.hooks.syncViewSettings = [this] { transport.syncViewSettings(); };
        adoptTwoTrackProject();
    }

    void TearDown() override
    {
        // The device is closed here because the JACK server is a member of this class and is gone
        // before the inherited device manager is destroyed.
        engine.stop();
        devices.closeAudioDevice();
        recorder.reset();
    }

    void adoptTwoTrackProject()
    {
        folder = packageFolder ("Device");
        DecodedAssetMap media;
        auto project = twoRampTracks (*this, folder, media);
        cycle.adoptProject (project, folder, media);
    }

    // The project rendered offline, as Render writes it.
    juce::AudioBuffer<float> offlineRender()
    {
        const auto target = dir / "offline.wav";
        target.deleteFile();
        const auto snapshot = buildMixSnapshot (cycle.project(), cycle.media, nullptr, false);
        const auto bounced = bounceOffline (cycle.project(), *snapshot, target, nullptr);
        EXPECT_TRUE (bounced.ok) << bounced.error;
        return readWav (target);
    }

    void expectHeard (const std::vector<float>& expected, int channel, const char* what) const
    {
        // Without the qualifier, lookup would stop at this member, which hides the free function
        // of the same name.
        device::expectHeard (*recorder, expected, channel, what);
    }

    qvtest::JackServer jack;
    std::unique_ptr<qvtest::JackRecorder> recorder;
    LabTransport transport { cycle };
};
} // namespace

TEST_F (LabTransportDeviceTest, PlayingTheProjectSoundsLikeItsOfflineRender)
{
    const auto offline = offlineRender();
    // The second clip starts at 12000 and lasts 24000 frames, so the project ends at 36000.
    ASSERT_EQ (offline.getNumSamples(), 36000);
    int64_t endedAt = -1;
    ASSERT_TRUE (qvtest::recordTake (*recorder, [&] {
        // A voided take runs this body again, so it starts by seeking and overwrites the results
        // of the run before.
        transport.seekTo (0);
        transport.togglePlay();
        ASSERT_TRUE (qvtest::waitUntil ([&] { return ! engine.isPlaying(); }, 10s));
        endedAt = engine.position();
        ASSERT_TRUE (recorder->waitForCycles (4));  // the silence after the end
    }));
    // The device stops in the block that passes the end.
    EXPECT_GE (endedAt, 36000);
    EXPECT_LT (endedAt, 36000 + 256);
    for (int channel = 0; channel < 2; ++channel)
        expectHeard (segment (offline, channel, 0, 36000), channel, channel == 0 ? "left" : "right");
    const auto heard = recordedFromStart (*recorder, 0);
    ASSERT_GT (heard.size(), 36000u);
    EXPECT_EQ (heard[36000], 0.0f);  // silent after the end
}

TEST_F (LabTransportDeviceTest, TheLoopWrapsWhereTheLoopRangeSays)
{
    const auto offline = offlineRender();
    ASSERT_TRUE (transport.setLoopRange (20000, 21500, true, "Loop range").wasOk());
    bool playing = false, pausedByToggle = false;
    int64_t position = -1;
    ASSERT_TRUE (qvtest::recordTake (*recorder, [&] {
        transport.seekTo (19000);
        transport.togglePlay();
        // The comparison below needs 2500 + 6 * 1500 = 11500 frames; the rest leaves room for
        // silence before the first sound.
        ASSERT_TRUE (qvtest::waitUntil ([&] { return recorder->frames() > 16000; }, 10s));
        playing = engine.isPlaying();
        position = engine.position();
        transport.togglePlay();
        pausedByToggle = ! engine.isPlaying();
        ASSERT_TRUE (recorder->waitForCycles (2));
    }));
    EXPECT_TRUE (playing);
    EXPECT_GE (position, 20000);
    EXPECT_LT (position, 21500);
    EXPECT_TRUE (pausedByToggle);

    // 19000 .. 21499, then 20000 .. 21499 again and again.
    for (int channel = 0; channel < 2; ++channel)
        expectHeard (loopedFrom (offline, channel, 19000, 20000, 21500, 6), channel, "loop");

    // With the loop switched off the same play runs on to the end.
    transport.toggleLoop();
    EXPECT_FALSE (transport.view.loopOn);
    // Inside the old loop range: were the loop still on, play would wrap at 21500 and the wait
    // would time out.
    transport.seekTo (21000);
    transport.togglePlay();
    ASSERT_TRUE (qvtest::waitUntil ([&] { return ! engine.isPlaying(); }, 10s));
    EXPECT_GE (engine.position(), 36000);
}
