#include "audio/Resampler.h"
#include "braxel/AudioPreview.h"
#include "braxel/WorkbenchRealParts.h"
#include "core/WavChecks.h"
#include "support/ChildProcess.h"
#include "support/JackDevice.h"
#include "support/JackTake.h"
#include "support/MessagePump.h"
#include "support/TempDir.h"
#include "support/WavFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace marrowick;
using namespace std::chrono_literals;

namespace
{
constexpr juce::int64 rampFrames = 96000; // 2 s at the device's 48 kHz

// Every frame of the ramp has its own value on the left, so a recorded sample names its frame.
float rampValue (juce::int64 frame) { return 0.9f * (float) (frame + 1) / (float) rampFrames; }
juce::int64 frameOf (float value) { return std::llround ((double) value * (double) rampFrames / 0.9) - 1; }

// Lets the device run on for `frames` more recorded frames.
void record (const qvtest::JackRecorder& recorder, size_t frames)
{
    const auto target = recorder.frames() + frames;
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return recorder.frames() >= target; }, 20s));
}

struct PreviewOnJack : ::testing::Test
{
    qvtest::JackServer jack;
    juce::ScopedJuceInitialiser_GUI juceInit;
    qvtest::TempDir dir;
    std::vector<AudioView> views;
    std::unique_ptr<AudioPreview> preview;
    std::unique_ptr<qvtest::JackRecorder> recorder;

    void SetUp() override
    {
        preview = std::make_unique<AudioPreview> ([this] (const AudioView& v) { views.push_back (v); }, false);
        recorder = qvtest::listenToJackOutput (preview->deviceManager(), jack, 30);
        ASSERT_NE (recorder, nullptr);
    }

    void TearDown() override
    {
        preview.reset();
        recorder.reset();
    }

    juce::File write (const char* name, const qvtest::WavShape& shape)
    {
        const auto bytes = qvtest::makeWav (shape);
        const auto file = dir / name;
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }

    void load (const juce::File& file, bool autoplay)
    {
        const auto before = views.size();
        preview->requestPreview (file, autoplay);
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return views.size() > before; }, 10s));
        ASSERT_TRUE (views.back().error.isEmpty()) << views.back().error;
    }

    // The ramp on one channel at the device's rate.
    juce::File monoRamp()
    {
        auto shape = qvtest::WavShape {};
        shape.sampleRate = 48000;
        shape.frames = rampFrames;
        shape.floatSamples = true;
        shape.sample = [] (juce::int64 i, int) { return rampValue (i); };
        return write ("ramp.wav", shape);
    }

    // Loads the file with autoplay and records until it has played to its end and a little after.
    void playToTheEnd (const juce::File& file)
    {
        load (file, true);
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! preview->transport().isPlaying(); }, 20s));
        ::record (*recorder, 4096);
    }

    void record (size_t frames) { ::record (*recorder, frames); }
};
} // namespace

// A sound at the device's rate reaches the device sample for sample, on both sides.
TEST_F (PreviewOnJack, ASoundAtTheDeviceRateIsHeardExactly)
{
    auto shape = qvtest::WavShape {};
    shape.channels = 2;
    shape.sampleRate = 48000;
    shape.frames = rampFrames;
    shape.floatSamples = true;
    shape.sample = [] (juce::int64 i, int c) { return c == 0 ? rampValue (i) : -0.5f * rampValue (i); };
    const auto file = write ("ramp.wav", shape);
    ASSERT_TRUE (qvtest::recordTake (*recorder, [&] { playToTheEnd (file); }));

    const auto heard = recorder->heardFrom();
    ASSERT_GT (heard.left.size(), (size_t) rampFrames);
    size_t mismatches = 0;
    for (juce::int64 i = 0; i < rampFrames; ++i)
        mismatches += (heard.left[(size_t) i] == rampValue (i) && heard.right[(size_t) i] == -0.5f * rampValue (i)) ? 0 : 1;
    EXPECT_EQ (mismatches, 0u);
    EXPECT_EQ (heard.left[(size_t) rampFrames], 0.0f) << "silent after the end";
}

// A 44.1 kHz sound is converted once by the program's resampler: the device hears exactly that
// conversion, sample for sample, and the conversion is the file's tone at 48 kHz. The tone is
// compared away from the two ends (the converter's kernel reaches 32 input samples either side,
// and the file starts and ends abruptly). Inside, a 1 kHz tone lies deep in the pass band of the
// Kaiser-windowed sinc; what remains is the table's interpolation and float rounding over 64 taps,
// about 1e-6 of full scale here. 1e-5 keeps a margin for that and fails on anything else: one
// sample of misalignment is off by 0.03, a linear interpolator in the path by about 1e-3.
TEST_F (PreviewOnJack, ASoundAtAnotherRateIsHeardAsItsConversion)
{
    constexpr double pi = juce::MathConstants<double>::pi;
    auto shape = qvtest::WavShape {};
    shape.sampleRate = 44100;
    shape.frames = 44100;
    shape.floatSamples = true;
    shape.sample = [] (juce::int64 i, int) { return 0.5f * (float) std::cos (2.0 * pi * 1000.0 * (double) i / 44100.0); };
    const auto file = write ("tone.wav", shape);
    ASSERT_TRUE (qvtest::recordTake (*recorder, [&] { playToTheEnd (file); }));

    auto reader = openWavReader (file);
    ASSERT_NE (reader, nullptr);
    juce::AudioBuffer<float> samples;
    ASSERT_TRUE (readWholeWav (*reader, samples));
    std::vector<float> converted (48000);
    resample (samples.getReadPointer (0), 44100, 44100, converted.data(), 48000, 48000);

    const auto heard = recorder->heardFrom().left;
    ASSERT_GT (heard.size(), converted.size());
    size_t mismatches = 0;
    double worst = 0.0;
    for (size_t n = 0; n < converted.size(); ++n)
    {
        mismatches += heard[n] == converted[n] ? 0 : 1;
        if (n >= 100 && n < converted.size() - 100)
            worst = std::max (worst, std::abs ((double) heard[n] - 0.5 * std::cos (2.0 * pi * 1000.0 * (double) n / 48000.0)));
    }
    EXPECT_EQ (mismatches, 0u);
    EXPECT_LT (worst, 1e-5);
    EXPECT_EQ (heard[converted.size()], 0.0f);
    EXPECT_DOUBLE_EQ (preview->transport().getLengthInSeconds(), 1.0);
}

// Pause stops the sound (after the transport's one faded block); resume continues with the next
// frame; a seek while paused lands on its frame; installing without autoplay plays nothing.
TEST_F (PreviewOnJack, PauseResumeAndSeekLandWhereTheyShould)
{
    const auto file = monoRamp();
    size_t quietFrom = 0, playFrom = 0, pausedAt = 0, resumeFrom = 0, seekFrom = 0;
    double installedAt = -1.0, soughtTo = -1.0, rewoundTo = -1.0;
    ASSERT_TRUE (qvtest::recordTake (*recorder, [&] {
        load (file, false);
        quietFrom = recorder->frames();
        record (9600);
        installedAt = preview->transport().getCurrentPosition();

        playFrom = recorder->frames();
        preview->resume();
        record (12000);
        preview->stop();
        pausedAt = recorder->frames();
        record (4800);

        resumeFrom = recorder->frames();
        preview->resume();
        record (4800);
        preview->stop();
        // The recorder may run after the preview within a device cycle: the faded block reaches it
        // only later, so it records on into the silence before the next stretch begins.
        record (4800);

        preview->seek (1.0);
        soughtTo = preview->transport().getCurrentPosition();
        seekFrom = recorder->frames();
        preview->resume();
        record (4800);
        preview->stopAndRewind();
        rewoundTo = preview->transport().getCurrentPosition();
    }));

    const auto& left = recorder->left();
    EXPECT_EQ (std::count_if (left.begin() + (std::ptrdiff_t) quietFrom, left.begin() + (std::ptrdiff_t) playFrom,
                              [] (float v) { return v != 0.0f; }), 0) << "installed paused";
    EXPECT_EQ (installedAt, 0.0);

    const auto before = recorder->heardFrom (playFrom).left;
    ASSERT_FALSE (before.empty());
    EXPECT_EQ (frameOf (before[0]), 0) << "starts at the first frame";
    // The playing stretch ends with the faded block; the frame before it is heard at full level.
    size_t played = 0;
    while (played < before.size() && before[played] != 0.0f)
        ++played;
    ASSERT_GT (played, 512u);
    ASSERT_LT (played, before.size()) << "silent after the pause";
    const auto lastFull = frameOf (before[played - 257]);
    EXPECT_EQ (lastFull, (juce::int64) played - 257);
    EXPECT_LE (playFrom + played, pausedAt + 512);

    const auto resumed = recorder->heardFrom (resumeFrom).left;
    ASSERT_FALSE (resumed.empty());
    EXPECT_EQ (frameOf (resumed[0]), lastFull + 257) << "continues after the faded block";

    EXPECT_DOUBLE_EQ (soughtTo, 1.0);
    const auto sought = recorder->heardFrom (seekFrom).left;
    ASSERT_GT (sought.size(), 2u);
    EXPECT_EQ (frameOf (sought[0]), 48000);
    EXPECT_EQ (frameOf (sought[1]), 48001);
    EXPECT_EQ (rewoundTo, 0.0);
}

// The workbench's player on the device: a load with autoplay plays the file once it is prepared,
// and the volume scales what is heard. The transport ramps from its previous gain over its first
// block, so the comparison starts after that block; past it every sample is the file's times 0.5
// exactly (a float multiplication by a power of two).
TEST (WorkbenchPreviewOnJack, ALoadedSoundPlaysAtTheChosenVolume)
{
    qvtest::JackServer jack;
    juce::ScopedJuceInitialiser_GUI juceInit;
    qvtest::TempDir dir;
    WorkbenchAudioPreview player (false);
    const auto recorder = qvtest::listenToJackOutput (player.preview().deviceManager(), jack, 30);
    ASSERT_NE (recorder, nullptr);
    int reports = 0;
    player.onReport = [&] { ++reports; };

    auto shape = qvtest::WavShape {};
    shape.sampleRate = 48000;
    shape.frames = rampFrames;
    shape.floatSamples = true;
    shape.sample = [] (juce::int64 i, int) { return rampValue (i); };
    const auto bytes = qvtest::makeWav (shape);
    const auto file = dir / "ramp.wav";
    file.replaceWithData (bytes.getData(), bytes.getSize());

    player.setGain (0.5f);
    std::string error = "no report";
    double length = 0.0;
    bool playing = false;
    ASSERT_TRUE (qvtest::recordTake (*recorder, [&] {
        const int reportsBefore = reports;
        player.load ("ramp", file, 0.0, true);
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return reports == reportsBefore + 1; }, 10s));
        error = player.state().error.toStdString();
        length = player.lengthSec();
        playing = player.isPlaying();
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! player.isPlaying(); }, 20s));
        record (*recorder, 4096);
    }));
    EXPECT_EQ (error, "");
    EXPECT_DOUBLE_EQ (length, 2.0);
    EXPECT_TRUE (playing);

    const auto heard = recorder->heardFrom().left;
    ASSERT_GE (heard.size(), (size_t) rampFrames);
    size_t mismatches = 0;
    for (juce::int64 i = 4096; i < rampFrames; ++i)
        mismatches += heard[(size_t) i] == 0.5f * rampValue (i) ? 0 : 1;
    EXPECT_EQ (mismatches, 0u);
}

// A sound asked for at a position plays from exactly that frame.
TEST_F (PreviewOnJack, ASoundAskedForAtAPositionIsHeardFromThatFrame)
{
    const auto file = monoRamp();
    ASSERT_TRUE (qvtest::recordTake (*recorder, [&] {
        const auto before = views.size();
        preview->requestPreview (file, true, 1.25);
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return views.size() > before; }, 10s));
        ASSERT_TRUE (views.back().error.isEmpty()) << views.back().error;
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! preview->transport().isPlaying(); }, 20s));
        record (4096);
    }));
    const auto heard = recorder->heardFrom().left;
    ASSERT_GT (heard.size(), (size_t) (rampFrames - 60000));
    size_t mismatches = 0;
    for (juce::int64 i = 0; i < rampFrames - 60000; ++i)
        mismatches += heard[(size_t) i] == rampValue (60000 + i) ? 0 : 1;
    EXPECT_EQ (mismatches, 0u);
    EXPECT_EQ (heard[(size_t) (rampFrames - 60000)], 0.0f) << "silent after the end";
}
