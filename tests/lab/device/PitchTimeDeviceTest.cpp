#include "../PitchTimePage.h"
#include "DeviceListening.h"

#include <algorithm>

using namespace labtest;
using namespace labtest::device;
using namespace std::chrono_literals;

namespace
{
// The LAB page on the JACK dummy device, its one clip edited through the page's clip menu, heard by
// a recorder on the server.
class PitchTimeDeviceTest : public PitchTimePage
{
protected:
    void SetUp() override
    {
        recorder = openDeviceWithRecorder (devices, jack);
        ASSERT_NE (recorder, nullptr);
    }

    void TearDown() override
    {
        if (workspace != nullptr)
            workspace->editCycle().engine.stop();
        destroyWorkspace();
        devices.closeAudioDevice();
        recorder.reset();
    }

    qvtest::JackServer jack;
    std::unique_ptr<qvtest::JackRecorder> recorder;
};
} // namespace

TEST_F (PitchTimeDeviceTest, AClipReversedOnThePageIsHeardBackwards)
{
    // A rising ramp, which never passes through zero: the recording aligns on its first sound.
    ASSERT_NO_FATAL_FAILURE (openOneClipPackage ("Heard", writeRamp (dir / "sources", "ramp.wav", 0.2f)));
    auto& w = *workspace;
    // The speaker slider at full level: the monitor then plays exactly what renders.
    w.slider (LabWorkspace::Slider::speaker).setValue (1.0, juce::sendNotificationSync);
    const auto forwardBounce = bounce ("forward");
    ASSERT_TRUE (forwardBounce.ok) << forwardBounce.error;
    const auto forward = readWav (forwardBounce.file);
    ASSERT_GE (forward.getNumSamples(), 24000);

    chooseFromClipMenu (reverseItem);
    ASSERT_TRUE (waitForClipAudio()) << status();

    // The mix with the render went to the audio thread, which takes it at the start of a callback;
    // once a callback that began afterwards has ended, Play starts on it (and not in the crossfade
    // from the silent mix before).
    auto& engine = w.editCycle().engine;
    const auto handedOver = engine.callbackStats().callbacks;
    ASSERT_TRUE (qvtest::waitUntil ([&] { return engine.callbackStats().callbacks >= handedOver + 2; }, 5s));
    w.button (LabWorkspace::Button::play).onClick();
    ASSERT_TRUE (engine.isPlaying());
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! engine.isPlaying(); }, 10s));
    const auto before = recorder->frames();
    ASSERT_TRUE (qvtest::waitUntil ([&] { return recorder->frames() > before + 1024; }, 5s));
    for (int channel = 0; channel < 2; ++channel)
    {
        auto backwards = segment (forward, channel, 0, 24000);
        std::reverse (backwards.begin(), backwards.end());
        expectHeard (*recorder, backwards, channel, channel == 0 ? "left" : "right");
    }
}
