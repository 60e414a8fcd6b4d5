/*
 * Renders ranges of imported sounds with pitch, time and reverse settings and checks the resulting
 * file, its reported facts and what is left on disk. A render is named by a key made from the
 * asset, the range, the project rate and the settings; a usable file at that key in the package is
 * served again without rendering. The last argument of renderClipPitchTime picks where a new
 * render goes: an empty file means the package's own cache, a directory means a stage outside it.
 * Refused and cancelled renders must leave neither place with a file. The last test follows a
 * finished render through adoption into the settings and an asset record to the ordinary media
 * loader.
 */
#include "PitchTimeFixtures.h"

#include "audio/ClipPitchTime.h"
#include "audio/MediaLoad.h"
#include "core/ContentId.h"
#include "core/WavChecks.h"

#include <gtest/gtest.h>

#include <thread>

using namespace marrowick::lab;

namespace
{
class ClipPitchTime : public qvtest::PitchTimePackage
{
protected:
    // Fields not named here keep their defaults, so settingsOf (0, 1) asks for no change at all
    // and settingsOf (0, 1, true) for a reversal alone.
    static PitchTimeSettings settingsOf (double semitones, double ratio, bool reverse = false)
    {
        PitchTimeSettings settings;
        settings.pitchSemitones = semitones;
        settings.timeRatio = ratio;
        settings.reverse = reverse;
        return settings;
    }

    // Gives one vector per channel, or an empty result when the file can't be opened or read, so a
    // caller should check the channel count before indexing.
    static std::vector<std::vector<float>> readAll (const juce::File& file)
    {
        auto reader = marrowick::openWavReader (file);
        if (reader == nullptr)
            return {};
        juce::AudioBuffer<float> buffer;
        if (! marrowick::readWholeWav (*reader, buffer))
            return {};
        std::vector<std::vector<float>> channels;
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            channels.emplace_back (buffer.getReadPointer (c), buffer.getReadPointer (c) + buffer.getNumSamples());
        return channels;
    }

    // Names the stage without creating it. It lies outside the package cache, so tests can tell
    // the two destinations apart.
    juce::File staging() const { return temp / "stage"; }
};
} // namespace

TEST_F (ClipPitchTime, RendersOnceThenServesTheCacheWithoutTheSource)
{
    const auto asset = importSound (2, 48000, 24000);
    const auto settings = settingsOf (3.0, 1.25);
    const auto first = renderClipPitchTime (package(), asset, 1000, 21000, 48000, settings, nullptr, {});
    ASSERT_TRUE (first.ok) << first.error;
    EXPECT_FALSE (first.reused);
    EXPECT_EQ (first.status, "stretch");
    EXPECT_EQ (first.cacheKey, clipPitchTimeCacheKey (asset, 1000, 21000, 48000, settings));
    EXPECT_EQ (first.file, pitchTimeCacheFile (package(), first.cacheKey));
    // The range is half open: 21000 - 1000 = 20000 source frames, times 1.25 is 25000. Source and
    // project share a rate, so no conversion alters the length.
    EXPECT_EQ (first.frames, 25000);
    EXPECT_EQ (first.channels, 2);
    EXPECT_EQ (first.sha256, marrowick::sha256OfFile (first.file));
    EXPECT_GT (first.peak, 0.1f);
    EXPECT_GT (first.elapsedMs, 0.0);
    auto reader = marrowick::openWavReader (first.file);
    ASSERT_NE (reader, nullptr);
    EXPECT_TRUE (reader->usesFloatingPointData);
    EXPECT_EQ (reader->bitsPerSample, 32u);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    EXPECT_EQ (reader->lengthInSamples, 25000);
    reader.reset();
    EXPECT_EQ (filesBelow (package().getChildFile ("cache")).size(), 1);  // no temporary file stays

    // The second call is served from the cache: the source is not even read.
    ASSERT_TRUE (package().getChildFile (asset.path).deleteFile());
    // A stage is passed this time, yet the file reported below is still the one in the package: a
    // cache hit is used where it lies and isn't copied to the stage.
    const auto second = renderClipPitchTime (package(), asset, 1000, 21000, 48000, settings, nullptr, staging());
    ASSERT_TRUE (second.ok) << second.error;
    EXPECT_TRUE (second.reused);
    EXPECT_EQ (second.status, "cached");
    EXPECT_EQ (second.sha256, first.sha256);
    EXPECT_EQ (second.file, first.file);
    EXPECT_EQ (second.frames, 25000);
    EXPECT_EQ (second.channels, 2);
    EXPECT_FLOAT_EQ (second.peak, first.peak);
}

TEST_F (ClipPitchTime, ReverseOfNeutralSettingsIsTheRangeBackwards)
{
    const auto asset = importSound (2, 44100, 1000);
    const auto render = renderClipPitchTime (package(), asset, 100, 900, 44100, settingsOf (0, 1, true), nullptr, staging());
    ASSERT_TRUE (render.ok) << render.error;
    EXPECT_TRUE (render.cacheKey.endsWith ("-rev"));
    // The reversed key is the 64-character key of the same settings played forwards plus the four
    // characters of "-rev".
    EXPECT_EQ (render.cacheKey.length(), 68);
    EXPECT_EQ (render.cacheKey.dropLastCharacters (4), clipPitchTimeCacheKey (asset, 100, 900, 44100, settingsOf (0, 1)));
    // Reversal alone needs neither stretching nor rate conversion, so the samples pass through
    // unaltered. That is why the comparison below can demand exact equality.
    EXPECT_EQ (render.status, "passthrough");
    EXPECT_TRUE (render.file.isAChildOf (staging()));
    const auto source = readAll (package().getChildFile (asset.path));
    const auto rendered = readAll (render.file);
    ASSERT_EQ (rendered.size(), 2u);
    for (size_t c = 0; c < 2; ++c)
    {
        // Frames 100 to 899 of the source, 800 in all; the end of the range, 900, is excluded.
        std::vector<float> expected (source[c].begin() + 100, source[c].begin() + 900);
        std::reverse (expected.begin(), expected.end());
        EXPECT_EQ (rendered[c], expected);
    }
}

TEST_F (ClipPitchTime, ConvertsToTheProjectRate)
{
    const auto asset = importSound (1, 44100, 44100);
    const auto render = renderClipPitchTime (package(), asset, 0, 44100, 48000, settingsOf (0, 1, true), nullptr, {});
    ASSERT_TRUE (render.ok) << render.error;
    EXPECT_EQ (render.status, "src_only");
    // One second stays one second: 44100 frames at the source rate become 48000 at the project
    // rate.
    EXPECT_EQ (render.frames, 48000);
    // A pitch shift with ratio 1 keeps the duration, so just the rate conversion changes the frame
    // count: 1088.4 rounds to 1088.
    const auto stretched = renderClipPitchTime (package(), asset, 0, 1000, 48000, settingsOf (-1, 1), nullptr, {});
    ASSERT_TRUE (stretched.ok) << stretched.error;
    EXPECT_EQ (stretched.status, "stretch+src");
    EXPECT_EQ (stretched.frames, 1088);  // llround (1000 x 48000 / 44100)
}

TEST_F (ClipPitchTime, ExploratoryZone)
{
    // Columns are ratio, semitones, cents and the expected answer. Both limits are themselves
    // still ordinary: ratios 0.75 and 1.5, and 12 semitones either way. Semitones and cents are
    // judged together: 12 and 50 cents make 12.5, and -11 with -150 cents makes -12.5, both beyond
    // the limit.
    const std::vector<std::tuple<double, double, double, bool>> cases {
        { 1.6, 0, 0, true },   { 1.5, 0, 0, false }, { 0.75, 0, 0, false }, { 0.74, 0, 0, true },
        { 1, 13, 0, true },    { 1, 12, 0, false },  { 1, 12, 50, true },   { 1, -12, 0, false },
        { 1, -11, -150, true },
    };
    for (const auto& [ratio, semitones, cents, extreme] : cases)
    {
        // The table puts the ratio first, while settingsOf takes the semitones first.
        auto settings = settingsOf (semitones, ratio);
        settings.pitchCents = cents;
        EXPECT_EQ (isExtremePitchTime (settings), extreme) << ratio << " " << semitones << " " << cents;
    }
}

TEST_F (ClipPitchTime, RefusalsLeaveNoFile)
{
    const auto asset = importSound (1, 48000, 4800);
    auto changed = asset;
    changed.sha256 = juce::String::repeatedString ("0", 64);
    auto outside = asset;
    // A path that climbs out of the package is refused with the same message as a missing source.
    outside.path = "../elsewhere.wav";
    struct Case
    {
        const char* name;
        Asset asset;
        int64_t in, out;
        PitchTimeSettings settings;
        juce::String error;
    };
    const std::vector<Case> cases {
        { "changed on disk", changed, 0, 4800, settingsOf (2, 1), "The source media is missing or changed on disk; nothing was rendered." },
        { "outside the package", outside, 0, 4800, settingsOf (2, 1), "The source media is missing or changed on disk; nothing was rendered." },
        { "range past the end", asset, 0, 4801, settingsOf (2, 1), "The clip's source range could not be read." },
        { "negative start", asset, -1, 4800, settingsOf (2, 1), "The clip's source range could not be read." },
        { "empty range", asset, 100, 100, settingsOf (2, 1), "The clip's source range could not be read." },
        { "ratio out of range", asset, 0, 4800, settingsOf (0, 2.5), "SETTING_OUT_OF_RANGE: timeRatio out of range" },
        { "pitch out of range", asset, 0, 4800, settingsOf (25, 1), "SETTING_OUT_OF_RANGE: pitch out of range" },
    };
    for (const auto& c : cases)
    {
        // The empty file aims the render at the package cache and the other at the stage; a
        // refusal has to leave both without files.
        for (const auto& stage : { juce::File(), staging() })
        {
            const auto render = renderClipPitchTime (package(), c.asset, c.in, c.out, 48000, c.settings, nullptr, stage);
            EXPECT_FALSE (render.ok) << c.name;
            EXPECT_EQ (render.error, c.error) << c.name;
            EXPECT_TRUE (filesBelow (package().getChildFile ("cache")).isEmpty()) << c.name;
            EXPECT_TRUE (filesBelow (staging()).isEmpty()) << c.name;
        }
    }

    // A source replaced on disk by different audio is refused as well.
    const auto file = package().getChildFile (asset.path);
    // Same channel count, rate and length as the first sound, so those properties can't reveal the
    // swap. The asset record still carries the hash of the original audio.
    const auto other = importSound (1, 48000, 4800, 1);
    ASSERT_TRUE (package().getChildFile (other.path).copyFileTo (file.getSiblingFile ("swap.wav")));
    ASSERT_TRUE (file.deleteFile() && file.getSiblingFile ("swap.wav").moveFileTo (file));
    const auto render = renderClipPitchTime (package(), asset, 0, 4800, 48000, settingsOf (2, 1), nullptr, staging());
    EXPECT_EQ (render.error, "The source media is missing or changed on disk; nothing was rendered.");
}

TEST_F (ClipPitchTime, ADamagedFileAtTheKeyIsSetAsideAndRenderedAnew)
{
    const auto asset = importSound (1, 48000, 9600);
    const auto settings = settingsOf (-3, 1.1);
    const auto key = clipPitchTimeCacheKey (asset, 0, 9600, 48000, settings);
    const auto inPackage = pitchTimeCacheFile (package(), key);

    // Not a WAV file at all, and a WAV file of the wrong length: into the package and into a stage.
    const auto wrongLength = qvtest::makeWav ({ 1, 48000, 100, true });
    const std::vector<std::pair<juce::MemoryBlock, juce::File>> cases {
        { juce::MemoryBlock ("not a sound", 11), juce::File() },
        { wrongLength, staging() },
        { wrongLength, juce::File() },
    };
    for (const auto& [bytes, stage] : cases)
    {
        inPackage.getParentDirectory().createDirectory();
        // The damaged file is planted in the package even when the render goes to a stage, because
        // the package is where an existing render is looked for.
        ASSERT_TRUE (inPackage.replaceWithData (bytes.getData(), bytes.getSize()));
        const auto render = renderClipPitchTime (package(), asset, 0, 9600, 48000, settings, nullptr, stage);
        ASSERT_TRUE (render.ok) << render.error;
        EXPECT_NE (render.status, "cached");
        EXPECT_EQ (render.frames, 10560);
        ASSERT_TRUE (render.setAside.existsAsFile());
        EXPECT_TRUE (render.setAside.isAChildOf (inPackage.getParentDirectory()));
        EXPECT_FALSE (render.setAside.getFileName().endsWith (".wav"));  // never read as a cache file
        // Setting aside must preserve the damaged file byte for byte, not just free its name.
        juce::MemoryBlock kept;
        ASSERT_TRUE (render.setAside.loadFileAsData (kept));
        EXPECT_EQ (kept, bytes);
        EXPECT_EQ (render.file, stage == juce::File() ? inPackage : pitchTimeCacheFile (stage, key));
        EXPECT_EQ (marrowick::sha256OfFile (render.file), render.sha256);
        // Clears both files so that the next case begins with nothing but the bytes it plants
        // itself.
        render.setAside.deleteFile();
        render.file.deleteFile();
    }
}

TEST_F (ClipPitchTime, ConcurrentCancelLeavesNothing)
{
    // Twenty seconds of stereo, to keep the render busy well past the 50 ms after which the second
    // part raises the flag. If a render finished sooner, it would succeed and the test would fail.
    const auto asset = importSound (2, 48000, 48000 * 20);
    const auto settings = settingsOf (5, 1.3);
    // Starts raised, so the first call must give up without the help of another thread.
    std::atomic<bool> cancel { true };
    const auto before = renderClipPitchTime (package(), asset, 0, 48000 * 20, 48000, settings, &cancel, staging());
    EXPECT_FALSE (before.ok);
    EXPECT_TRUE (before.error.startsWith ("CANCELLED")) << before.error;

    // Raised while the render runs.
    cancel = false;
    std::thread canceller ([&cancel] {
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        cancel = true;
    });
    const auto during = renderClipPitchTime (package(), asset, 0, 48000 * 20, 48000, settings, &cancel, staging());
    // Joined before the checks: destroying a joinable std::thread ends the program, and the thread
    // holds a reference to the local flag.
    canceller.join();
    EXPECT_FALSE (during.ok);
    EXPECT_EQ (during.error, "CANCELLED: cancelled");
    EXPECT_TRUE (filesBelow (staging()).isEmpty());
    // Stronger than an empty cache: a cancelled render bound for the stage doesn't even create the
    // package's cache directory.
    EXPECT_FALSE (package().getChildFile ("cache").exists());
}

TEST_F (ClipPitchTime, TheRenderLoadsLikeAnAsset)
{
    const auto asset = importSound (2, 48000, 12000);
    auto settings = settingsOf (0, 1.5);
    // A marker for a field the render doesn't supply: adoption must fill in the key, hash, frames
    // and channels while leaving the user's own settings as they were.
    settings.processorId = "kept";
    const auto render = renderClipPitchTime (package(), asset, 0, 12000, 48000, settings, nullptr, {});
    ASSERT_TRUE (render.ok) << render.error;
    const auto adopted = adoptPitchTimeRender (settings, render);
    EXPECT_EQ (adopted.cacheKey, render.cacheKey);
    EXPECT_EQ (adopted.processedSha256, render.sha256);
    // 12000 frames x 1.5 = 18000, and the loader must report the same length below.
    EXPECT_EQ (adopted.processedFrames, 18000);
    EXPECT_EQ (adopted.processedChannels, 2);
    EXPECT_EQ (adopted.processorId, "kept");
    EXPECT_EQ (adopted.timeRatio, 1.5);

    const auto record = makePitchTimeAsset (adopted, 48000);
    EXPECT_EQ (record.sha256, render.sha256);
    // The path is relative to the package, which works because this render was written to the
    // package cache and not to a stage.
    EXPECT_EQ (record.path, "cache/pt/" + render.cacheKey + ".wav");
    EXPECT_EQ (record.kind, "render");
    EXPECT_EQ (record.sourceName, "pitch/time render");
    EXPECT_TRUE (record.artifactId.isEmpty());
    EXPECT_EQ (record.sampleRate, 48000);
    // Loaded at the render's own rate, so the frame count must come through unchanged.
    const auto loaded = loadProjectMedia (package(), record, 48000);
    ASSERT_EQ (loaded.status, DecodeResult::loaded) << loaded.message;
    EXPECT_EQ (loaded.asset->frames, 18000);
    EXPECT_EQ (loaded.asset->channels, 2);
}
