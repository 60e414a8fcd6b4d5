#include "PreviewFixtures.h"

#include "braxel/PeakBins.h"
#include "braxel/PreviewPreparation.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace marrowick;

// Every file outside the preview's limits gets the one sentence, no peaks and no samples.
TEST (PreviewPreparation, EveryFileOutsideTheLimitsGetsTheOneRejection)
{
    qvtest::TempDir dir;
    qvtest::WavShape plain;
    plain.sampleRate = 8000;
    plain.frames = 1000;
    auto shaped = [&] (auto change) { auto s = plain; change (s); return s; };

    struct Case
    {
        const char* name;
        juce::File file;
    } cases[] {
        { "three channels", qvtest::writeWav (dir / "three.wav", shaped ([] (auto& s) { s.channels = 3; })) },
        { "120.5 s", qvtest::writeWav (dir / "long.wav", shaped ([] (auto& s) { s.frames = 964000; })) },
        { "384 kHz", qvtest::writeWav (dir / "fast.wav", shaped ([] (auto& s) { s.sampleRate = 384000; })) },
        { "aiff name", qvtest::writeWav (dir / "named.aiff", plain) },
        { "no frames", qvtest::writeWav (dir / "empty.wav", shaped ([] (auto& s) { s.frames = 0; })) },
        { "not a WAV", [&] { auto f = dir / "text.wav"; f.replaceWithText ("not a sound"); return f; }() },
        { "over 256 MiB", [&] {
             // A valid header and data, then a hole: the size alone must refuse it.
             auto f = qvtest::writeWav (dir / "huge.wav", plain);
             std::filesystem::resize_file (f.getFullPathName().toStdString(), 268435457);
             return f;
         }() },
    };
    for (const auto& c : cases)
    {
        const auto prepared = preparePreview (c.file, 0.0);
        EXPECT_EQ (prepared.view.error, juce::String (previewRejectedText)) << c.name;
        EXPECT_TRUE (prepared.view.peaks.empty()) << c.name;
        EXPECT_EQ (prepared.view.duration, 0.0) << c.name;
        EXPECT_EQ (prepared.audio, nullptr) << c.name;
        EXPECT_EQ (prepared.view.name, c.file.getFileName()) << c.name;
    }
    // Upper-case letters in the extension are a WAV all the same.
    EXPECT_TRUE (preparePreview (qvtest::writeWav (dir / "UPPER.WAV", plain), 0.0).view.error.isEmpty());
}

// The limits themselves are allowed: 120 s at 192 kHz, whose 256 bins hold 90000 samples each.
TEST (PreviewPreparation, ExactlyTwoMinutesAt192kHzIsAcceptedWithEvenBins)
{
    constexpr juce::int64 frames = 120 * 192000;
    for (int bin = 0; bin < previewPeakCount; ++bin)
        ASSERT_EQ (peakBinStart (bin + 1, frames, previewPeakCount) - peakBinStart (bin, frames, previewPeakCount), 90000) << bin;

    qvtest::TempDir dir;
    qvtest::WavShape shape;
    shape.sampleRate = 192000;
    shape.frames = frames;
    // The loudest sample of each bin is its first, at a level that names the bin.
    shape.sample = [] (juce::int64 i, int) { return i % 90000 == 0 ? (float) (i / 90000 + 1) / 512.0f : 0.0f; };
    const auto prepared = preparePreview (qvtest::writeWav (dir / "limit.wav", shape), 0.0);
    ASSERT_TRUE (prepared.view.error.isEmpty()) << prepared.view.error;
    EXPECT_DOUBLE_EQ (prepared.view.duration, 120.0);
    ASSERT_EQ (prepared.view.peaks.size(), 256u);
    for (int bin = 0; bin < 256; ++bin)
        EXPECT_NEAR (prepared.view.peaks[(size_t) bin], (bin + 1) / 512.0f, 1.0f / 32768) << bin;
    ASSERT_NE (prepared.audio, nullptr);
    EXPECT_EQ (prepared.audio->getNumSamples(), frames);
}

// One NaN spoils the sound for playing, but its peaks are still shown; clipping is capped at 1.
TEST (PreviewPreparation, OneNonFiniteSampleGivesTheErrorWithPeaks)
{
    qvtest::TempDir dir;
    auto shape = qvtest::floatWav (2, 48000, 25600, [] (juce::int64 i, int c) {
        if (i == 5000 && c == 1)
            return std::numeric_limits<float>::quiet_NaN();
        return i >= 25500 ? 3.0f : 0.5f;
    });
    const auto prepared = preparePreview (qvtest::writeWav (dir / "nan.wav", shape), 0.0);
    EXPECT_EQ (prepared.view.error, juce::String (previewNonFiniteText));
    EXPECT_EQ (prepared.audio, nullptr);
    ASSERT_EQ (prepared.view.peaks.size(), 256u);
    EXPECT_EQ (prepared.view.peaks[50], 0.5f) << "the NaN's bin keeps its finite peak";
    EXPECT_EQ (prepared.view.peaks[255], 1.0f);
    EXPECT_NEAR (prepared.view.duration, 25600.0 / 48000.0, 1e-12);
}

// A sound at another rate than the device's is converted once, on this side of the device.
TEST (PreviewPreparation, SamplesAreConvertedToThePlaybackRate)
{
    qvtest::TempDir dir;
    auto file = qvtest::writeWav (dir / "tone.wav", qvtest::floatWav (1, 44100, 44100, [] (juce::int64 i, int) {
        return 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (double) i / 44100.0);
    }));
    const auto same = preparePreview (file, 44100.0);
    ASSERT_NE (same.audio, nullptr);
    EXPECT_EQ (same.sampleRate, 44100.0);
    EXPECT_EQ (same.audio->getNumSamples(), 44100);

    const auto converted = preparePreview (file, 48000.0);
    ASSERT_NE (converted.audio, nullptr);
    EXPECT_EQ (converted.sampleRate, 48000.0);
    EXPECT_EQ (converted.audio->getNumSamples(), 48000);
    EXPECT_DOUBLE_EQ (converted.view.duration, 1.0);
    float worst = 0.0f;
    for (int i = 200; i < 47800; ++i)
        worst = std::max (worst, std::abs (converted.audio->getSample (0, i)
                                           - 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * i / 48000.0)));
    EXPECT_LT (worst, 1e-3f);

    // Asked to stop, it reads nothing more and gives nothing.
    const auto abandoned = preparePreview (file, 48000.0, [] { return true; });
    EXPECT_EQ (abandoned.audio, nullptr);
    EXPECT_TRUE (abandoned.view.peaks.empty());
}
