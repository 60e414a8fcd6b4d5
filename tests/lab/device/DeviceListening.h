#pragma once

// What the LAB's device tests play and how they compare what the JACK recorder heard with an
// offline render: ramps that never pass through zero, so a recording aligns on its first sound.
// A test records each comparison in a take (qvtest::recordTake), which voids a take the device
// overran during and plays it again.

#include "../LabEditFixture.h"
#include "support/JackDevice.h"
#include "support/JackRecorder.h"
#include "support/JackServer.h"
#include "support/JackTake.h"
#include "support/WavFixtures.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace labtest::device
{
// Half a second at 48 kHz of a rising ramp from `base`, its right channel at 0.7 of the left.
inline juce::File writeRamp (const juce::File& folder, const juce::String& name, float base)
{
    qvtest::WavShape shape;
    shape.channels = 2;
    shape.sampleRate = 48000;
    shape.frames = 24000;
    shape.floatSamples = true;
    shape.sample = [base] (juce::int64 i, int c) { return (base + (float) i * 4e-6f) * (c == 0 ? 1.0f : 0.7f); };
    auto file = folder.getChildFile (name);
    folder.createDirectory();
    const auto bytes = qvtest::makeWav (shape);
    EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
    return file;
}

// The JACK dummy device opened for output, with a recorder listening to it and both outputs
// active: ready for a take.
inline std::unique_ptr<qvtest::JackRecorder> openDeviceWithRecorder (juce::AudioDeviceManager& devices, const qvtest::JackServer& jack)
{
    return qvtest::listenToJackOutput (devices, jack);
}

// Two tracks of ramps imported into the package: 0 - 0.5 s on the first, 0.25 - 0.75 s on the
// second, panned apart and at different gains.
inline Project twoRampTracks (LabEditFixture& fixture, const juce::File& package, DecodedAssetMap& media)
{
    auto project = newProject ("Device", 48000);
    addTrack (project, "Low");
    addTrack (project, "High");
    project.tracks[0].pan = -0.4;
    project.tracks[1].gainDb = -6.0;
    const auto sources = fixture.dir / "sources";
    const auto low = fixture.importInto (project, package, writeRamp (sources, "low.wav", 0.2f), media);
    const auto high = fixture.importInto (project, package, writeRamp (sources, "high.wav", -0.3f), media);
    LabEditFixture::place (project, 0, low, 0, 0, 24000);
    LabEditFixture::place (project, 1, high, 12000, 0, 24000);
    return project;
}

inline juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    juce::AudioBuffer<float> audio (2, reader != nullptr ? (int) reader->lengthInSamples : 0);
    if (reader != nullptr)
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

// What the recorder heard on a channel of the take, from its first sound on (both channels
// aligned on the first frame where either sounds).
inline std::vector<float> recordedFromStart (const qvtest::JackRecorder& recorder, int channel)
{
    return recorder.heardFrom().channel (channel);
}

inline void expectHeard (const qvtest::JackRecorder& recorder, const std::vector<float>& expected, int channel, const char* what)
{
    const auto heard = recordedFromStart (recorder, channel);
    ASSERT_GE (heard.size(), expected.size()) << what;
    size_t mismatches = 0;
    for (size_t i = 0; i < expected.size(); ++i)
        mismatches += std::abs (heard[i] - expected[i]) <= 1e-6f ? 0 : 1;
    // A take in which the recorder's own cycles broke says so, to tell the machine's fault from
    // the product's.
    EXPECT_EQ (mismatches, 0u) << what << (recorder.missedACycle() ? " (the recorder itself missed a cycle in this take)" : "");
}

inline std::vector<float> segment (const juce::AudioBuffer<float>& audio, int channel, int start, int count)
{
    const auto* data = audio.getReadPointer (channel);
    return { data + start, data + start + count };
}

// The segment, then the loop range repeated: what a play from `start` inside a loop sounds like.
inline std::vector<float> loopedFrom (const juce::AudioBuffer<float>& audio, int channel, int start, int loopStart, int loopEnd,
                                      int repeats)
{
    auto expected = segment (audio, channel, start, loopEnd - start);
    const auto loop = segment (audio, channel, loopStart, loopEnd - loopStart);
    for (int i = 0; i < repeats; ++i)
        expected.insert (expected.end(), loop.begin(), loop.end());
    return expected;
}
} // namespace labtest::device
