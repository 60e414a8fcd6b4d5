// The end of the LAB's way from BRAXEL heard on a real device: a sound generated and kept in BRAXEL,
// dropped on the LAB timeline, plays when the page's Play is pressed, the LAB on the JACK dummy device.
#include "../display/LabStandinFlow.h"

#include "support/JackDevice.h"

using namespace std::chrono_literals;
using namespace marrowick;

TEST (WorkbenchLabStandinDevice, AKeptSoundPlacedOnTheLabTimelinePlaysThroughTheDevice)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const qvtest::JackServer jack;
    juce::AudioDeviceManager devices;
    const auto error = qvtest::openJackOutput (devices);
    ASSERT_TRUE (error.isEmpty()) << error;

    {
        WorkbenchLabPane* pane = nullptr;
        qvtest::StandinWorkbench s (apptest::withLab (pane, nullptr, &devices));
        ASSERT_NE (pane, nullptr);
        const auto kept = apptest::keepFirstAndOpenLab (s, *pane);
        ASSERT_FALSE (::testing::Test::HasFailure());
        auto& lab = pane->workspace();
        ASSERT_TRUE (apptest::dropSourceOnTimeline (lab, kept.artifactId, 0.0f).isNotEmpty());

        auto& engine = lab.editCycle().engine;
        lab.transport().seekTo (0);
        lab.button (lab::LabWorkspace::Button::play).onClick();
        EXPECT_TRUE (qvtest::pumpMessagesUntil ([&] { return engine.position() > 4800; }, 5s))
            << "the playhead stayed at " << engine.position();
        EXPECT_EQ (lab.button (lab::LabWorkspace::Button::play).getButtonText(), "Pause");
        engine.stop();
    }
    devices.closeAudioDevice();
}
