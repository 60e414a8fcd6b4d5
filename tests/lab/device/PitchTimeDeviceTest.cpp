#include "../PitchTimePage.h"
#include "PageOnDevice.h"

#include <algorithm>

using namespace labtest;
using namespace labtest::device;
using namespace std::chrono_literals;

namespace
{
// The LAB page on the JACK dummy device, its one clip edited through the page's clip menu, heard by
// a recorder on the server.
using PitchTimeDeviceTest = PageOnDevice<PitchTimePage>;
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

namespace
{
// The preview the generation workspace lends the LAB, reduced to what the audition needs: it plays
// the file it is handed from its start on the page's device, beside the LAB engine.
class AuditionPlayer
{
public:
    explicit AuditionPlayer (juce::AudioDeviceManager& d) : devices (d)
    {
        formats.registerBasicFormats();
        player.setSource (&transport);
        devices.addAudioCallback (&player);
    }
    ~AuditionPlayer()
    {
        devices.removeAudioCallback (&player);
        transport.setSource (nullptr);
        player.setSource (nullptr);
    }

    void play (const juce::String& path)
    {
        transport.stop();
        transport.setSource (nullptr);
        source = std::make_unique<juce::AudioFormatReaderSource> (formats.createReaderFor (juce::File (path)), true);
        transport.setSource (source.get());
        transport.setPosition (0.0);
        transport.start();
    }
    bool playing() const { return transport.isPlaying(); }
    void stop() { transport.stop(); }

private:
    juce::AudioDeviceManager& devices;
    juce::AudioFormatManager formats;
    juce::AudioTransportSource transport;
    juce::AudioSourcePlayer player;
    std::unique_ptr<juce::AudioFormatReaderSource> source;
};

// The file's frames from its first sound on, as the recorder aligns what it heard.
std::vector<float> fromFirstSound (const juce::AudioBuffer<float>& audio, int channel, int count)
{
    int first = 0;
    while (first < audio.getNumSamples() && audio.getSample (0, first) == 0.0f && audio.getSample (1, first) == 0.0f)
        ++first;
    return segment (audio, channel, first, std::min (count, audio.getNumSamples() - first));
}
} // namespace

TEST_F (PitchTimeDeviceTest, AbSwitchesTheHeardSideBetweenTheProcessedAndTheOriginalSound)
{
    ASSERT_NO_FATAL_FAILURE (openOneClipPackage ("Sides", writeRamp (dir / "sources", "ramp.wav", 0.2f)));
    auto& w = *workspace;
    AuditionPlayer audition (devices);
    juce::StringArray played;
    w.handOff.onPreviewFile = [&] (const juce::String& path) {
        played.add (path);
        audition.play (path);
    };
    w.handOff.onIsPreviewPlaying = [&] { return audition.playing(); };
    w.handOff.onStopPreview = [&] { audition.stop(); };
    w.setLowerTab (LowerTab::pitchTime);
    w.slider (LabWorkspace::Slider::length).setValue (1.25, juce::sendNotificationSync);

    // Each press of A / B: the side it plays is heard from its start, sample for sample.
    const auto hear = [&] (const char* side, int expectedPlays) {
        SCOPED_TRACE (side);
        // The side before has played out: what the recorder hears next is the new side alone.
        ASSERT_TRUE (qvtest::waitUntil ([&] { return ! audition.playing(); }, 10s));
        ASSERT_TRUE (recorder->restart());
        w.button (LabWorkspace::Button::ab).onClick();
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return played.size() == expectedPlays; }, 60s));
        ASSERT_TRUE (waitUntilPanelIdle());
        const auto file = readWav (juce::File (played[expectedPlays - 1]));
        ASSERT_TRUE (qvtest::waitUntil ([&] { return recordedFromStart (*recorder, 0).size() > 12000; }, 10s));
        for (int channel = 0; channel < 2; ++channel)
            expectHeard (*recorder, fromFirstSound (file, channel, 12000), channel, channel == 0 ? "left" : "right");
    };
    hear ("new, rendered first", 1);
    hear ("original, rendered first", 2);
    EXPECT_EQ (readWav (juce::File (played[1])).getNumSamples(), 24000) << "the original's length";
    EXPECT_EQ (readWav (juce::File (played[0])).getNumSamples(), 30000) << "the new side's length";
    hear ("new again, from its render", 3);
    EXPECT_EQ (played[2], played[0]);
    EXPECT_FALSE (w.editCycle().engine.isPlaying()) << "the LAB transport stays stopped while the audition plays";
}
