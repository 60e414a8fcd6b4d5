/*
 * Loads a project's assets through loadProjectMedia and checks the status, the message and the
 * decoded audio with its peaks. Files get into the project in two ways: good ones pass through
 * importWav, whose result supplies the asset record, and those it would refuse are written there
 * by hand. A record made by hand takes its hash from the file itself, so the load gets past the
 * hash check to the rule under test.
 */
#include "audio/MediaImport.h"
#include "audio/MediaLoad.h"
#include "core/ContentId.h"
#include "support/TempDir.h"
#include "support/WavCases.h"
#include "support/WavFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace marrowick::lab;
using qvtest::WavShape;

namespace
{
class MediaLoadTest : public ::testing::Test
{
protected:
    // Imports a generated WAV and answers its asset record.
    Asset importFixture (const WavShape& shape, const juce::String& name = "sound.wav")
    {
        return importBytes (qvtest::makeWav (shape), name);
    }

    Asset importBytes (const juce::MemoryBlock& bytes, const juce::String& name)
    {
        // The source lies beside the project folder, which is why "../sound.wav" leads from the
        // project to a real file in the test of a path outside it.
        auto file = temp / name;
        file.replaceWithData (bytes.getData(), bytes.getSize());
        const auto result = importWav (file, project());
        // ASSERT_TRUE cannot be used in a function that returns a value, so after a failed import
        // the test is marked failed but runs on with the record.
        EXPECT_TRUE (result.ok) << result.error;
        return assetRecordOf (result);
    }

    juce::File project() const { return temp / "project"; }

    // Puts the bytes in the project by hand (import refuses hostile files), with a record that
    // describes them as the header does.
    Asset placeFile (const juce::MemoryBlock& bytes, const juce::String& name)
    {
        auto file = project().getChildFile ("assets/" + name);
        file.getParentDirectory().createDirectory();
        file.replaceWithData (bytes.getData(), bytes.getSize());
        Asset asset;
        asset.sha256 = marrowick::sha256OfFile (file);
        asset.path = "assets/" + name;
        asset.sourceName = name;
        asset.sampleRate = 8000;
        asset.channels = 1;
        asset.frames = 1000;
        return asset;
    }

    qvtest::TempDir temp;
};

WavShape sine (int rate, juce::int64 frames)
{
    WavShape s;
    s.sampleRate = rate;
    s.frames = frames;
    s.floatSamples = true;
    s.sample = [rate] (juce::int64 f, int) { return (float) (0.5 * std::sin (2.0 * M_PI * 1000.0 * (double) f / rate)); };
    return s;
}

TEST_F (MediaLoadTest, ConvertsToTheProjectRate)
{
    const auto asset = importFixture (sine (44100, 44100));
    const auto result = loadProjectMedia (project(), asset, 48000);
    ASSERT_EQ (result.status, DecodeResult::loaded) << result.message;
    EXPECT_EQ (result.message, "");
    const auto& decoded = *result.asset;
    EXPECT_EQ (decoded.sha256, asset.sha256);
    EXPECT_EQ (decoded.sampleRate, 48000);
    EXPECT_EQ (decoded.channels, 1);
    EXPECT_EQ (decoded.frames, 48000);
    EXPECT_EQ (decoded.audio.getNumSamples(), 48000);
    // A peak covers 256 frames: 48000 / 256 = 187.5, and the half block counts, giving 188. Block
    // 50 lies well inside the sound, away from the converter's edges, and holds more than five
    // periods of the 1 kHz sine, so its peak is close to the amplitude 0.5.
    ASSERT_EQ (decoded.peaks.size(), 188u);
    EXPECT_NEAR (decoded.peaks[50], 0.5f, 1e-3);
}

TEST_F (MediaLoadTest, EqualRatesKeepTheSamplesAndPeaksCoverTheShortLastBlock)
{
    WavShape ramp;
    ramp.channels = 2;
    ramp.frames = 300;
    ramp.floatSamples = true;
    // The first block ends at frame 255, giving 0.255. Frames 256 to 299 would give 0.299, but the
    // -0.75 in the second channel's last frame beats it: a peak is the largest magnitude over both
    // channels.
    ramp.sample = [] (juce::int64 f, int c) { return c == 1 && f == 299 ? -0.75f : (float) f / 1000.0f; };
    const auto result = loadProjectMedia (project(), importFixture (ramp), 44100);
    ASSERT_EQ (result.status, DecodeResult::loaded) << result.message;
    EXPECT_EQ (result.asset->frames, 300);
    EXPECT_EQ (result.asset->audio.getSample (0, 123), 0.123f);
    EXPECT_EQ (result.asset->peaks, (std::vector<float> { 0.255f, 0.75f }));
}

TEST_F (MediaLoadTest, MissingChangedAndMismatchedMediaGiveTheirStatus)
{
    const auto asset = importFixture (sine (48000, 1000));
    const auto file = project().getChildFile (asset.path);

    // The file is untouched and its hash still matches; only the record's 999 frames disagree with
    // the 1000 in the file. The cases must keep this order, since the later ones change the file
    // and then delete it.
    auto described = asset;
    described.frames = 999;
    auto result = loadProjectMedia (project(), described, 48000);
    EXPECT_EQ (result.status, DecodeResult::failed);
    EXPECT_EQ (result.message, "Media does not match its project description: sound.wav");
    EXPECT_EQ (result.asset, nullptr);

    auto outside = asset;
    outside.path = "../sound.wav"; // exists, but is not the project's
    outside.sourceName = "";
    EXPECT_EQ (loadProjectMedia (project(), outside, 48000).message, "Missing media: ../sound.wav");

    file.appendText ("x");
    result = loadProjectMedia (project(), asset, 48000);
    EXPECT_EQ (result.status, DecodeResult::hashMismatch);
    EXPECT_EQ (result.message, "Media changed on disk (hash mismatch): sound.wav");

    file.deleteFile();
    result = loadProjectMedia (project(), asset, 48000);
    EXPECT_EQ (result.status, DecodeResult::fileMissing);
    EXPECT_EQ (result.message, "Missing media: sound.wav");
    // Without a source name the message falls back to the asset's path.
    auto unnamed = asset;
    unnamed.sourceName = "";
    EXPECT_EQ (loadProjectMedia (project(), unnamed, 48000).message, "Missing media: " + asset.path);
}

TEST_F (MediaLoadTest, HostileFilesPlacedInAProjectAreRefused)
{
    for (const auto& c : qvtest::hostileWavCases())
    {
        const auto result = loadProjectMedia (project(), placeFile (c.bytes, "hostile.wav"), 8000);
        EXPECT_EQ (result.status, DecodeResult::failed) << c.name;
        const auto* expected =
            c.fault == qvtest::WavFault::truncated ? "Media could not be decoded: hostile.wav" : "Not a readable WAV file.";
        EXPECT_EQ (result.message, expected) << c.name;
        EXPECT_EQ (result.asset, nullptr) << c.name;
    }
}

TEST_F (MediaLoadTest, ValidEdgeFilesLoad)
{
    for (const auto& c : qvtest::validEdgeWavCases())
    {
        // The frame count is compared directly, so a project rate of 8000 Hz must leave the length
        // of these sounds unchanged.
        const auto result = loadProjectMedia (project(), importBytes (c.bytes, "edge.wav"), 8000);
        ASSERT_EQ (result.status, DecodeResult::loaded) << c.name << ": " << result.message;
        EXPECT_EQ (result.asset->frames, c.frames) << c.name;
        EXPECT_NEAR (result.asset->peaks[0], 0.25f, 1e-2) << c.name;
    }
}

TEST_F (MediaLoadTest, NonFiniteSamplesPlacedInAProjectAreRefused)
{
    // Import refuses such a file, so it is put in place by hand, with a record that matches it.
    WavShape nan = sine (48000, 1000);
    // Keeps floatSamples from sine, since integer samples could not hold an infinity. The record
    // agrees with the file in hash, rate, channels and frames, which leaves frame 10 as the reason
    // to refuse it.
    nan.sample = [] (juce::int64 f, int) { return f == 10 ? INFINITY : 0.0f; };
    const auto bytes = qvtest::makeWav (nan);
    auto file = project().getChildFile ("assets/bad.wav");
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.getData(), bytes.getSize());
    Asset asset;
    asset.sha256 = marrowick::sha256OfFile (file);
    asset.path = "assets/bad.wav";
    asset.sourceName = "bad.wav";
    asset.sampleRate = 48000;
    asset.channels = 1;
    asset.frames = 1000;
    const auto result = loadProjectMedia (project(), asset, 48000);
    EXPECT_EQ (result.status, DecodeResult::failed);
    EXPECT_EQ (result.message, "Media contains non-finite samples.");
}
} // namespace
