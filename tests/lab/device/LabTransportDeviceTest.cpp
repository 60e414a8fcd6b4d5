#include "../LabEditFixture.h"

#include "audio/OfflineBounce.h"
#include "lab/LabTransport.h"
#include "support/JackRecorder.h"
#include "support/JackServer.h"

#include <juce_audio_formats/juce_audio_formats.h>

using namespace labtest;
using namespace std::chrono_literals;

namespace
{
// The LAB's own transport on the JACK dummy device, heard by a recorder on the server.
class LabTransportDeviceTest : public LabEditFixture
{
protected:
    void SetUp() override
    {
        devices.getAvailableDeviceTypes();
        devices.setCurrentAudioDeviceType ("JACK", true);
        const auto error = devices.initialise (0, 2, nullptr, false);
        ASSERT_TRUE (error.isEmpty()) << error;
        recorder = std::make_unique<qvtest::JackRecorder> (jack.serverName(), 48000 * 20);
        ASSERT_TRUE (qvtest::waitUntil ([&] { return recorder->connectFrom ("JUCEJack"); }, 5s));
        cycle.hooks.syncViewSettings = [this] { transport.syncViewSettings(); };
        adoptTwoTrackProject();
    }

    void TearDown() override
    {
        engine.stop();
        devices.closeAudioDevice();
        recorder.reset();
    }

    // Two tracks of ramps that never pass through zero (so the recording aligns on its first
    // sound): 0 - 0.5 s on the first, 0.25 - 0.75 s on the second, panned apart.
    void adoptTwoTrackProject()
    {
        auto project = newProject ("Device", 48000);
        addTrack (project, "Low");
        addTrack (project, "High");
        project.tracks[0].pan = -0.4;
        project.tracks[1].gainDb = -6.0;
        folder = packageFolder ("Device");
        DecodedAssetMap media;
        const auto low = importInto (project, folder, writeRamp ("low.wav", 0.2f), media);
        const auto high = importInto (project, folder, writeRamp ("high.wav", -0.3f), media);
        place (project, 0, low, 0, 0, 24000);
        place (project, 1, high, 12000, 0, 24000);
        cycle.adoptProject (project, folder, media);
    }

    juce::File writeRamp (const juce::String& name, float base)
    {
        qvtest::WavShape shape;
        shape.channels = 2;
        shape.sampleRate = 48000;
        shape.frames = 24000;
        shape.floatSamples = true;
        shape.sample = [base] (juce::int64 i, int c) { return (base + (float) i * 4e-6f) * (c == 0 ? 1.0f : 0.7f); };
        auto file = (dir / "sources").getChildFile (name);
        file.getParentDirectory().createDirectory();
        const auto bytes = qvtest::makeWav (shape);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    // The project rendered offline, as Render writes it.
    juce::AudioBuffer<float> offlineRender()
    {
        const auto target = dir / "offline.wav";
        target.deleteFile();
        const auto snapshot = buildMixSnapshot (cycle.project(), cycle.media, nullptr, false);
        const auto bounced = bounceOffline (cycle.project(), *snapshot, target, nullptr);
        EXPECT_TRUE (bounced.ok) << bounced.error;
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (target.createInputStream().release(), true));
        juce::AudioBuffer<float> audio (2, reader != nullptr ? (int) reader->lengthInSamples : 0);
        if (reader != nullptr)
            reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
        return audio;
    }

    std::vector<float> recordedFromStart (int channel) const
    {
        const auto& heard = channel == 0 ? recorder->left() : recorder->right();
        const size_t n = recorder->frames();
        size_t first = 0;
        while (first < n && heard[first] == 0.0f)
            ++first;
        return { heard.begin() + (std::ptrdiff_t) first, heard.begin() + (std::ptrdiff_t) n };
    }

    void expectHeard (const std::vector<float>& expected, int channel, const char* what) const
    {
        const auto heard = recordedFromStart (channel);
        ASSERT_GE (heard.size(), expected.size()) << what;
        size_t mismatches = 0;
        for (size_t i = 0; i < expected.size(); ++i)
            mismatches += std::abs (heard[i] - expected[i]) <= 1e-6f ? 0 : 1;
        EXPECT_EQ (mismatches, 0u) << what << " (the server reported " << recorder->overruns() << " overruns)";
    }

    static std::vector<float> segment (const juce::AudioBuffer<float>& audio, int channel, int start, int count)
    {
        const auto* data = audio.getReadPointer (channel);
        return { data + start, data + start + count };
    }

    qvtest::JackServer jack;
    std::unique_ptr<qvtest::JackRecorder> recorder;
    LabTransport transport { cycle };
};
} // namespace

TEST_F (LabTransportDeviceTest, PlayingTheProjectSoundsLikeItsOfflineRender)
{
    const auto offline = offlineRender();
    ASSERT_EQ (offline.getNumSamples(), 36000);
    transport.togglePlay();
    ASSERT_TRUE (qvtest::waitUntil ([&] { return ! engine.isPlaying(); }, 10s));
    // The device stops in the block that passes the end.
    EXPECT_GE (engine.position(), 36000);
    EXPECT_LT (engine.position(), 36000 + 256);
    const auto before = recorder->frames();
    ASSERT_TRUE (qvtest::waitUntil ([&] { return recorder->frames() > before + 1024; }, 5s));
    for (int channel = 0; channel < 2; ++channel)
        expectHeard (segment (offline, channel, 0, 36000), channel, channel == 0 ? "left" : "right");
    EXPECT_EQ (recordedFromStart (0)[36000], 0.0f);  // silent after the end
}

TEST_F (LabTransportDeviceTest, TheLoopWrapsWhereTheLoopRangeSays)
{
    const auto offline = offlineRender();
    ASSERT_TRUE (transport.setLoopRange (20000, 21500, true, "Loop range").wasOk());
    transport.seekTo (19000);
    const auto before = recorder->frames();
    transport.togglePlay();
    ASSERT_TRUE (qvtest::waitUntil ([&] { return recorder->frames() > before + 16000; }, 10s));
    EXPECT_TRUE (engine.isPlaying());
    EXPECT_GE (engine.position(), 20000);
    EXPECT_LT (engine.position(), 21500);
    transport.togglePlay();
    EXPECT_FALSE (engine.isPlaying());

    // 19000 .. 21499, then 20000 .. 21499 again and again.
    for (int channel = 0; channel < 2; ++channel)
    {
        auto expected = segment (offline, channel, 19000, 2500);
        const auto loop = segment (offline, channel, 20000, 1500);
        for (int i = 0; i < 6; ++i)
            expected.insert (expected.end(), loop.begin(), loop.end());
        expectHeard (expected, channel, "loop");
    }

    // With the loop switched off the same play runs on to the end.
    transport.toggleLoop();
    EXPECT_FALSE (transport.view.loopOn);
    transport.seekTo (21000);
    transport.togglePlay();
    ASSERT_TRUE (qvtest::waitUntil ([&] { return ! engine.isPlaying(); }, 10s));
    EXPECT_GE (engine.position(), 36000);
}
