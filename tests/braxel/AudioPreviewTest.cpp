#include "PreviewFixtures.h"

#include "braxel/AudioPreview.h"
#include "braxel/PreviewPreparation.h"
#include "support/MessagePump.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

using namespace marrowick;
using namespace std::chrono_literals;

namespace
{
struct PreviewWithoutDevice : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    qvtest::TempDir dir;
    std::vector<AudioView> views;
    std::unique_ptr<AudioPreview> preview;

    void SetUp() override
    {
        preview = std::make_unique<AudioPreview> ([this] (const AudioView& v) { views.push_back (v); }, false);
        // What an opened device would do to the transport, so lengths and positions are in seconds.
        preview->transport().prepareToPlay (512, 48000.0);
    }

    juce::File sound (const char* name, double seconds, int channels = 1)
    {
        return qvtest::writeWav (dir / name, qvtest::floatWav (channels, 48000, (juce::int64) (seconds * 48000),
                                                               [] (juce::int64, int) { return 0.25f; }));
    }

    bool waitForViews (size_t count) { return qvtest::pumpMessagesUntil ([&] { return views.size() >= count; }, 10s); }
    // Until the thread has looked for work after every request so far and what it posted has been
    // delivered: any view still to come would have come by then.
    bool waitUntilPrepared() { return qvtest::pumpUntilWorkerIdle ([this] { return preview->idleRounds(); }); }
};
} // namespace

// Only the latest request is installed and reported, whichever finishes preparing first.
TEST_F (PreviewWithoutDevice, TheLatestRequestWins)
{
    const auto longSound = sound ("long.wav", 60.0, 2);
    const auto shortSound = sound ("short.wav", 0.5);
    for (const auto& [first, second] : { std::pair { longSound, shortSound }, std::pair { shortSound, longSound } })
    {
        views.clear();
        preview->requestPreview (first, false);
        preview->requestPreview (second, false);
        ASSERT_TRUE (waitForViews (1));
        ASSERT_TRUE (waitUntilPrepared());
        ASSERT_EQ (views.size(), 1u);
        EXPECT_EQ (views[0].file, second);
        EXPECT_NEAR (preview->transport().getLengthInSeconds(), second == longSound ? 60.0 : 0.5, 1e-9);
    }
}

// An empty path cancels what is being prepared: nothing is reported and nothing is installed.
TEST_F (PreviewWithoutDevice, AnEmptyPathCancelsAndReportsNothing)
{
    preview->requestPreview (sound ("a.wav", 20.0, 2), true);
    preview->requestPreview ({}, true);
    ASSERT_TRUE (waitUntilPrepared());
    EXPECT_TRUE (views.empty());
    EXPECT_EQ (preview->transport().getLengthInSeconds(), 0.0);
    EXPECT_FALSE (preview->transport().isPlaying());
}

// Installed paused at 0 without autoplay; resume at the end restarts from 0; seeks stay inside.
// A rejected or non-finite file leaves the transport without a sound.
TEST_F (PreviewWithoutDevice, TransportControlsStayInsideTheSound)
{
    preview->requestPreview (sound ("two.wav", 2.0), false);
    ASSERT_TRUE (waitForViews (1));
    EXPECT_TRUE (views[0].error.isEmpty());
    EXPECT_DOUBLE_EQ (views[0].duration, 2.0);
    auto& transport = preview->transport();
    EXPECT_FALSE (transport.isPlaying());
    EXPECT_EQ (transport.getCurrentPosition(), 0.0);
    EXPECT_DOUBLE_EQ (transport.getLengthInSeconds(), 2.0);

    preview->seek (-1.0);
    EXPECT_EQ (transport.getCurrentPosition(), 0.0);
    preview->seek (5.0);
    EXPECT_DOUBLE_EQ (transport.getCurrentPosition(), 2.0);
    preview->seek (1.25);
    EXPECT_DOUBLE_EQ (transport.getCurrentPosition(), 1.25);

    preview->seek (2.0);
    preview->resume();
    EXPECT_TRUE (transport.isPlaying());
    EXPECT_EQ (transport.getCurrentPosition(), 0.0);
    preview->seek (1.0);
    preview->stopAndRewind();
    EXPECT_FALSE (transport.isPlaying());
    EXPECT_EQ (transport.getCurrentPosition(), 0.0);

    auto nan = qvtest::floatWav (1, 48000, 4800, [] (juce::int64 i, int) { return i == 7 ? std::nanf ("") : 0.1f; });
    preview->requestPreview (qvtest::writeWav (dir / "nan.wav", nan), true);
    ASSERT_TRUE (waitForViews (2));
    EXPECT_EQ (views[1].error, juce::String (previewNonFiniteText));
    EXPECT_EQ (views[1].peaks.size(), 256u);
    EXPECT_EQ (transport.getLengthInSeconds(), 0.0) << "nothing plays";
    preview->resume();
    EXPECT_FALSE (transport.isPlaying());
}

// Destroying the preview while it prepares waits for its thread; a result it had posted already
// is dropped and the callback never runs.
TEST (AudioPreviewConcurrent, DestructionDuringPreparationGivesNoLateCallback)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    qvtest::TempDir dir;
    const auto big = qvtest::writeWav (dir / "big.wav", qvtest::floatWav (2, 48000, 48000 * 10, [] (juce::int64, int) { return 0.1f; }));
    const auto small = qvtest::writeWav (dir / "small.wav", qvtest::floatWav (1, 48000, 480, [] (juce::int64, int) { return 0.1f; }));
    auto calls = std::make_shared<std::atomic<int>> (0);
    for (int round = 0; round < 8; ++round)
    {
        {
            AudioPreview preview ([calls] (const AudioView&) { ++*calls; }, false);
            preview.requestPreview (round % 2 == 0 ? big : small, true);
            std::this_thread::sleep_for (std::chrono::milliseconds (round * 3));
        }
        qvtest::pumpMessagesFor (50ms);
    }
    // Each destruction waited for its thread, so whatever the threads posted is queued by now.
    ASSERT_TRUE (qvtest::pumpPostedMessages());
    EXPECT_EQ (calls->load(), 0);
}

// A sound asked for at a position is installed there, on the frame nearest to it; at or past its
// end, or before its start, it is installed at its beginning.
TEST_F (PreviewWithoutDevice, ASoundAskedForAtAPositionIsInstalledThere)
{
    const auto file = sound ("two.wav", 2.0);
    const std::pair<double, juce::int64> cases[] = {
        { 0.5, 24000 },
        { 24001.4 / 48000.0, 24001 },
        { 24001.6 / 48000.0, 24002 },
        { 2.0, 0 },
        { 5.0, 0 },
        { -1.0, 0 },
        { std::numeric_limits<double>::quiet_NaN(), 0 },
    };
    for (const auto& [startSec, frame] : cases)
    {
        SCOPED_TRACE (startSec);
        views.clear();
        preview->requestPreview (file, false, startSec);
        ASSERT_TRUE (waitForViews (1));
        EXPECT_TRUE (views[0].error.isEmpty());
        EXPECT_EQ (preview->transport().getNextReadPosition(), frame);
    }
    // A request without a position starts at the beginning again.
    views.clear();
    preview->requestPreview (file, false);
    ASSERT_TRUE (waitForViews (1));
    EXPECT_EQ (preview->transport().getNextReadPosition(), 0);
}
