#include "../PitchTimePage.h"
#include "PageOnDevice.h"

#include "lab/WorkspacePitchTimeAudition.h"

#include <algorithm>
#include <cmath>
#include <optional>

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

    void play (const juce::String& path) { playFrom (path, 0.0); }
    // Starts at the frame nearest `startSec`; the frame the sound before had been read to when it
    // stopped (after its faded last block) is kept.
    void playFrom (const juce::String& path, double startSec)
    {
        transport.stop();
        stoppedAt = source != nullptr ? source->getNextReadPosition() : 0;
        transport.setSource (nullptr);
        source = std::make_unique<juce::AudioFormatReaderSource> (formats.createReaderFor (juce::File (path)), true);
        transport.setSource (source.get());
        transport.setNextReadPosition (std::llround (startSec * 48000.0));
        held = path;
        transport.start();
    }
    bool playing() const { return transport.isPlaying(); }
    void stop() { transport.stop(); }
    std::optional<double> position (const juce::String& path) const
    {
        if (path != held || ! transport.isPlaying())
            return std::nullopt;
        return transport.getCurrentPosition();
    }
    juce::int64 framesPlayed() const { return transport.getNextReadPosition(); }

    juce::int64 stoppedAt = 0;

private:
    juce::AudioDeviceManager& devices;
    juce::AudioFormatManager formats;
    juce::AudioTransportSource transport;
    juce::AudioSourcePlayer player;
    std::unique_ptr<juce::AudioFormatReaderSource> source;
    juce::String held;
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

// A / B while the new side plays: the original goes on from the same moment of the source. What
// the device plays is the new side up to where the preview had reached when the LAB asked (within
// the block the device was playing then, and the transport's faded last block), then, sample for
// sample, the original from the frame the LAB derived from that position.
TEST_F (PitchTimeDeviceTest, AbGoesOnAtTheSamePositionOnTheOtherSide)
{
    ASSERT_NO_FATAL_FAILURE (openOneClipPackage ("Continue", writeRamp (dir / "sources", "ramp.wav", 0.2f)));
    auto& w = *workspace;
    AuditionPlayer audition (devices);
    juce::StringArray played;
    std::vector<double> starts;
    std::vector<juce::int64> asked;  // the frame the preview had reached, each time the LAB asked
    w.handOff.onPreviewFile = [&] (const juce::String& path) {
        played.add (path);
        starts.push_back (0.0);
        audition.play (path);
    };
    w.handOff.onPreviewFileFrom = [&] (const juce::String& path, double startSec) {
        played.add (path);
        starts.push_back (startSec);
        audition.playFrom (path, startSec);
    };
    w.handOff.onPreviewPosition = [&] (const juce::String& path) {
        const auto at = audition.position (path);
        if (at.has_value())
            asked.push_back (std::llround (*at * 48000.0));
        return at;
    };
    w.handOff.onIsPreviewPlaying = [&] { return audition.playing(); };
    w.handOff.onStopPreview = [&] { audition.stop(); };
    w.setLowerTab (LowerTab::pitchTime);
    w.slider (LabWorkspace::Slider::length).setValue (1.25, juce::sendNotificationSync);

    // Both sides rendered first, each played out.
    for (int plays = 1; plays <= 2; ++plays)
    {
        ASSERT_TRUE (qvtest::waitUntil ([&] { return ! audition.playing(); }, 10s));
        w.button (LabWorkspace::Button::ab).onClick();
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return played.size() == plays; }, 60s));
        ASSERT_TRUE (waitUntilPanelIdle());
    }
    ASSERT_TRUE (qvtest::waitUntil ([&] { return ! audition.playing(); }, 10s));
    const auto processed = readWav (juce::File (played[0]));
    const auto original = readWav (juce::File (played[1]));
    ASSERT_EQ (processed.getNumSamples(), 30000);
    ASSERT_EQ (original.getNumSamples(), 24000);
    const auto block = (juce::int64) devices.getCurrentAudioDevice()->getCurrentBufferSizeSamples();

    juce::int64 reached = 0, start = 0;
    ASSERT_TRUE (qvtest::recordTake (*recorder, [&] {
        asked.clear();
        ASSERT_TRUE (recorder->restart());
        // The original does not play: A / B plays the new side from its start.
        w.button (LabWorkspace::Button::ab).onClick();
        ASSERT_EQ (starts.back(), 0.0);
        ASSERT_EQ (played[played.size() - 1], played[0]);
        // A third of the way in, A / B again: the stored original, at once.
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return audition.framesPlayed() >= 10000; }, 10s));
        w.button (LabWorkspace::Button::ab).onClick();
        ASSERT_EQ (played[played.size() - 1], played[1]);
        ASSERT_EQ (asked.size(), 1u) << "the LAB asked where the new side was";
        reached = asked[0];
        start = std::llround (starts.back() * 48000.0);
        ASSERT_TRUE (qvtest::waitUntil ([&] { return ! audition.playing(); }, 10s));
        const auto before = recorder->frames();
        ASSERT_TRUE (qvtest::waitUntil ([&] { return recorder->frames() > before + 2048; }, 5s));
    }));
    ASSERT_GE (reached, 10000);
    ASSERT_LT (reached, 30000) << "the new side was still playing";
    EXPECT_EQ (start, auditionContinueFrame (reached, 30000, 24000)) << "the same source frame";
    EXPECT_NEAR ((double) start, (double) reached * 0.8, 0.5);

    // The new side at full level, from its first sound up to where it stopped.
    int first = 0;
    while (first < processed.getNumSamples() && processed.getSample (0, first) == 0.0f && processed.getSample (1, first) == 0.0f)
        ++first;
    const auto heard = recordedFromStart (*recorder, 0);
    size_t full = 0;
    while (full < heard.size() && (int) full + first < processed.getNumSamples()
           && std::abs (heard[full] - processed.getSample (0, (int) full + first)) <= 1e-6f)
        ++full;
    const auto heardTo = (juce::int64) full + first;
    EXPECT_GE (heardTo, reached) << "the new side was heard up to where it had reached";
    EXPECT_LE (heardTo, reached + block + 1) << "within the block playing when the LAB asked";
    EXPECT_LE (audition.stoppedAt, reached + 2 * block);

    // Then the original from the start frame to its end, sample for sample on both sides.
    const auto* from = std::find_if (heard.data() + full, heard.data() + heard.size(),
                                     [&] (float v) { return std::abs (v - original.getSample (0, (int) start)) <= 1e-6f; });
    ASSERT_NE (from, heard.data() + heard.size()) << "the original's frame " << start << " was never heard";
    const auto at = (size_t) (from - heard.data());
    const auto rest = (size_t) (original.getNumSamples() - start);
    for (int channel = 0; channel < 2; ++channel)
    {
        const auto side = recordedFromStart (*recorder, channel);
        ASSERT_GE (side.size(), at + rest);
        size_t mismatches = 0;
        for (size_t i = 0; i < rest; ++i)
            mismatches += std::abs (side[at + i] - original.getSample (channel, (int) start + (int) i)) <= 1e-6f ? 0 : 1;
        EXPECT_EQ (mismatches, 0u) << (channel == 0 ? "left" : "right");
    }
    // Between the two nothing but the new side's faded block and the silence until the original began.
    EXPECT_EQ (std::count_if (heard.begin() + (std::ptrdiff_t) std::min (at, full + (size_t) block + 1), heard.begin() + (std::ptrdiff_t) at,
                              [] (float v) { return v != 0.0f; }), 0);
}
