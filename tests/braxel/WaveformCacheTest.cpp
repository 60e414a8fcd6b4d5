#include "PreviewFixtures.h"

#include "visual/PeakBars.h"
#include "braxel/PeakBins.h"
#include "braxel/WaveformCache.h"
#include "session/SoundCache.h"
#include "support/MessagePump.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"
#include "support/WavBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <thread>

using namespace marrowick;
using namespace std::chrono_literals;

namespace
{
// Bin i of 72 holds samples of level (i + 1) / 100, so each peak names its bin's edges.
qvtest::WavShape binLevels (int channels, int rate, juce::int64 frames, int bins)
{
    return qvtest::floatWav (channels, rate, frames, [=] (juce::int64 i, int c) {
        int bin = 0;
        while (bin + 1 < bins && peakBinStart (bin + 1, frames, bins) <= i)
            ++bin;
        const float level = (float) (bin + 1) / 100.0f;
        return c == 0 ? level : -level;
    });
}

struct CacheFolder : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    qvtest::TempDir state;
    int ready = 0;

    // Puts the WAV into the sound cache under the SHA-256 of its bytes and returns that id.
    juce::String store (const qvtest::WavShape& shape)
    {
        const auto bytes = qvtest::makeWav (shape);
        const juce::String id = qvtest::sha256Hex (std::string ((const char*) bytes.getData(), bytes.getSize()));
        const auto file = soundCacheFile (state.file(), id);
        file.getParentDirectory().createDirectory();
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return id;
    }

    // Until the cache's thread has looked for work after every request so far and what it posted
    // has been delivered: a thumbnail still to come would have come by then.
    static bool waitUntilComputed (const WaveformCache& cache)
    {
        return qvtest::pumpUntilWorkerIdle ([&] { return cache.idleRounds(); });
    }
};
} // namespace

// Only ids of 64 lower-case hexadecimal digits are taken.
TEST_F (CacheFolder, IdsOtherThanSixtyFourLowerCaseHexDigitsAreIgnored)
{
    WaveformCache cache ([this] { ++ready; }, state.file());
    const auto id = store (binLevels (1, 8000, 8000, 72));
    for (const juce::String& bad : juce::StringArray { id.toUpperCase(), id.dropLastCharacters (1), id + "0", id.replaceCharacter (id[0], 'g'), juce::String() })
    {
        cache.requestThumbnail (bad);
        EXPECT_FALSE (cache.wasRequested (bad)) << bad;
    }
    cache.requestThumbnail (id);
    EXPECT_TRUE (cache.wasRequested (id));
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ready == 1; }, 10s));
    ASSERT_NE (cache.findThumbnail (id), nullptr);
    EXPECT_EQ (cache.findThumbnail (id.toUpperCase()), nullptr);
}

// Requests of one id compute it once; a failed attempt is not repeated until the request is dropped.
TEST_F (CacheFolder, EachIdIsComputedOnceAndRetriedOnlyAfterDropRequest)
{
    WaveformCache cache ([this] { ++ready; }, state.file());
    const auto id = store (binLevels (2, 8000, 4000, 72));
    cache.requestThumbnail (id);
    cache.requestThumbnail (id);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ready >= 1; }, 10s));
    cache.requestThumbnail (id);
    cache.dropRequest (id); // a known result stays known
    cache.requestThumbnail (id);
    ASSERT_TRUE (waitUntilComputed (cache));
    EXPECT_EQ (ready, 1);

    // The file of this id does not exist yet: the attempt fails quietly and is remembered.
    const auto shape = binLevels (1, 8000, 2000, 72);
    const auto bytes = qvtest::makeWav (shape);
    const juce::String late = qvtest::sha256Hex (std::string ((const char*) bytes.getData(), bytes.getSize()));
    cache.requestThumbnail (late);
    ASSERT_TRUE (waitUntilComputed (cache));
    EXPECT_EQ (store (shape), late);
    cache.requestThumbnail (late);
    ASSERT_TRUE (waitUntilComputed (cache));
    EXPECT_EQ (ready, 1);
    EXPECT_EQ (cache.findThumbnail (late), nullptr);
    cache.dropRequest (late);
    cache.requestThumbnail (late);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ready == 2; }, 10s));
    EXPECT_NE (cache.findThumbnail (late), nullptr);
}

// A cached file whose bytes no longer match its name is never drawn and calls nobody.
TEST_F (CacheFolder, ATamperedFileGivesNoThumbnailAndNoCallback)
{
    const auto id = store (binLevels (1, 8000, 8000, 72));
    const auto file = soundCacheFile (state.file(), id);
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    static_cast<char*> (bytes.getData())[bytes.getSize() - 1] ^= 0x01; // one sample bit
    file.replaceWithData (bytes.getData(), bytes.getSize());

    WaveformCache cache ([this] { ++ready; }, state.file());
    cache.requestThumbnail (id);
    ASSERT_TRUE (waitUntilComputed (cache));
    EXPECT_EQ (ready, 0);
    EXPECT_EQ (cache.findThumbnail (id), nullptr);
    EXPECT_TRUE (WaveformCache::computeThumbnail (state.file(), id).empty());
}

// 72 bins split the samples at floor(i n / 72): 2 s at 44.1 kHz gives bins of 1225 samples, and
// each peak is exactly its own bin's level. A sound of NaNs only gives zeros.
TEST_F (CacheFolder, SeventyTwoBinsOfTheRightWidthAndZerosForNaN)
{
    for (int bin = 0; bin < 72; ++bin)
        ASSERT_EQ (peakBinStart (bin + 1, 88200, 72) - peakBinStart (bin, 88200, 72), 1225);
    for (const auto& shape : { binLevels (1, 44100, 88200, 72), binLevels (2, 44100, 88200, 72), binLevels (1, 8000, 1001, 72) })
    {
        const auto peaks = WaveformCache::computeThumbnail (state.file(), store (shape));
        ASSERT_EQ (peaks.size(), 72u);
        for (int bin = 0; bin < 72; ++bin)
            EXPECT_FLOAT_EQ (peaks[(size_t) bin], (float) (bin + 1) / 100.0f) << bin << " of " << shape.frames;
    }
    const auto nan = WaveformCache::computeThumbnail (
        state.file(), store (qvtest::floatWav (2, 8000, 8000, [] (juce::int64, int) { return std::nanf (""); })));
    EXPECT_EQ (nan, std::vector<float> (72, 0.0f));

    const auto loud = WaveformCache::computeThumbnail (
        state.file(), store (qvtest::floatWav (1, 8000, 800, [] (juce::int64, int) { return -4.0f; })));
    EXPECT_EQ (loud, std::vector<float> (72, 1.0f));

    qvtest::WavShape tooLong;
    tooLong.sampleRate = 1000;
    tooLong.frames = 120001;
    EXPECT_TRUE (WaveformCache::computeThumbnail (state.file(), store (tooLong)).empty());
}

// readWavPeaks reads any WAV's levels per bin; a file that is no WAV gives zeros.
TEST_F (CacheFolder, ReadWavPeaksTakesEachBinsLevelAndZerosForBadFiles)
{
    for (int channels : { 1, 2 })
    {
        const auto file = qvtest::writeWav (state / ("levels" + juce::String (channels) + ".wav"), binLevels (channels, 8000, 9000, 18));
        const auto peaks = readWavPeaks (file, 18);
        ASSERT_EQ (peaks.size(), 18u);
        for (int bin = 0; bin < 18; ++bin)
            EXPECT_FLOAT_EQ (peaks[(size_t) bin], (float) (bin + 1) / 100.0f) << bin;
    }
    const auto text = state / "text.wav";
    text.replaceWithText ("no sound here");
    EXPECT_EQ (readWavPeaks (text, 5), std::vector<float> (5, 0.0f));
    EXPECT_EQ (readWavPeaks (state / "missing.wav", 3), std::vector<float> (3, 0.0f));
    EXPECT_TRUE (readWavPeaks (text, 0).empty());
}

// Bars: 18 peaks into 100 pixels are about 2.9 pixels wide at 100/18 apart; a zero peak still
// draws a 1-pixel bar; with more bars than peaks each takes the peak at floor(i size / count).
TEST (PeakBars, GeometryFollowsTheCountAndTheArea)
{
    std::vector<float> peaks (18, 0.5f);
    peaks[3] = 0.0f;
    const juce::Rectangle<float> area (10.0f, 20.0f, 100.0f, 40.0f);
    for (int i = 0; i < 18; ++i)
    {
        const auto bar = peakBar (peaks, area, 0, i);
        EXPECT_NEAR (bar.bounds.getWidth(), 0.53f * 100.0f / 18.0f, 1e-4f);
        EXPECT_NEAR (bar.bounds.getX(), 10.0f + (float) i * 100.0f / 18.0f, 1e-4f);
        EXPECT_NEAR (bar.bounds.getCentreY(), 40.0f, 1e-4f);
        EXPECT_FLOAT_EQ (bar.bounds.getHeight(), i == 3 ? 1.0f : 20.0f);
    }
    EXPECT_EQ (peakBar (peaks, area, 35, 34).peakIndex, 17u);
    EXPECT_EQ (peakBar (peaks, area, 35, 2).peakIndex, 1u);
    EXPECT_FLOAT_EQ (peakBar (peaks, { 0, 0, 10, 10 }, 72, 0).bounds.getWidth(), 0.8f) << "never thinner than 0.8";

    juce::Image image (juce::Image::ARGB, 120, 80, true);
    juce::Graphics g (image);
    drawPeakBars (g, {}, area, juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (12, 40).getAlpha(), 0) << "nothing for no peaks";
    drawPeakBars (g, peaks, area, juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (11, 40), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (11, 25).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (11, 31), juce::Colours::red);
}

// Destroying the cache while its thread computes waits for the thread; results it had posted are
// dropped and the callback never runs.
TEST (WaveformCacheConcurrent, DestructionWhileComputingGivesNoLateCallback)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    qvtest::TempDir state;
    juce::StringArray ids;
    for (int i = 0; i < 6; ++i)
    {
        const auto bytes = qvtest::makeWav (qvtest::floatWav (2, 48000, 48000 * (1 + i * 3), [i] (juce::int64, int) { return 0.1f * (float) i; }));
        const juce::String id = qvtest::sha256Hex (std::string ((const char*) bytes.getData(), bytes.getSize()));
        soundCacheFile (state.file(), id).getParentDirectory().createDirectory();
        soundCacheFile (state.file(), id).replaceWithData (bytes.getData(), bytes.getSize());
        ids.add (id);
    }
    auto calls = std::make_shared<std::atomic<int>> (0);
    for (int round = 0; round < 6; ++round)
    {
        {
            WaveformCache cache ([calls] { ++*calls; }, state.file());
            for (const auto& id : ids)
                cache.requestThumbnail (id);
            std::this_thread::sleep_for (std::chrono::milliseconds (round * 4));
        }
        qvtest::pumpMessagesFor (30ms);
    }
    // Each destruction waited for its thread, so whatever the threads posted is queued by now.
    ASSERT_TRUE (qvtest::pumpPostedMessages());
    EXPECT_EQ (calls->load(), 0);
}

// The machine's state folder is looked up by the cache's thread; while it is not known (a first run
// before the session made its connection) each request looks again, so sounds are drawn once it is.
TEST_F (CacheFolder, TheMachinesStateFolderIsLookedUpUntilItIsKnown)
{
    const auto id = store (binLevels (1, 8000, 8000, 72));
    std::optional<qvtest::ScopedEnvironment> folder;
    folder.emplace ("MW_CLIENT_STATE_DIR", "not-absolute"); // names no folder
    WaveformCache cache ([this] { ++ready; });
    cache.requestThumbnail (id);
    ASSERT_TRUE (waitUntilComputed (cache));
    EXPECT_EQ (ready, 0);
    EXPECT_EQ (cache.findThumbnail (id), nullptr);

    folder.reset();
    folder.emplace ("MW_CLIENT_STATE_DIR", state.path().toRawUTF8());
    cache.dropRequest (id);
    cache.requestThumbnail (id);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ready == 1; }, 10s));
    EXPECT_NE (cache.findThumbnail (id), nullptr);
}
