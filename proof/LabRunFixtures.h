#pragma once

#include "model/SourceItem.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace marrowick
{
// The float sample of a fixture for (channel, frame, sample rate).
using FixtureGenerator = std::function<float (int channel, int64_t frame, double sampleRate)>;

// One synthetic source of the LAB chain, written into the run's "inputs" folder.
struct LabFixture
{
    juce::String file;
    juce::String title;
    int sampleRate = 44100;
    int channels = 2;
    double seconds = 0.0;
    int64_t frames = 0;      // the integer part of rate x seconds
    FixtureGenerator sound;
    int64_t start = 0;       // the clip's start in the five-lane project
};

// a x exp(-t / d) x sin(2 pi f k t), k = 1.004 on channel 1 and above (the right channel detuned).
float decayingPartial (double frequency, double amplitude, double decaySec, int channel, double t);
// (2u - 1) x a x min(t / r, 1) x exp(-t / d), u the first nextFloat of a Random seeded with the
// frame's wrapped seed; every channel of a frame gets the same value.
float fixtureNoise (double amplitude, double attackSec, double decaySec, int64_t frame, double sampleRate);

// The five sources in table order: metallic hit, sub impact, texture bed, tail reverb, air layer.
const std::vector<LabFixture>& labFixtures();
const LabFixture& labFixture (const juce::String& file);

// Writes a 24-bit PCM WAV of the generator's samples, replacing the target whole. False when no
// writer could be made or the write failed.
bool writeFixtureWav (const juce::File& target, int sampleRate, int channels, int64_t frames, const FixtureGenerator& sound);

// The run's source record: "file", "sha256" (lower-case hex of the written file), "sampleRate", "channels".
juce::var sourceRecord (const LabFixture& fixture, const juce::File& written);

// The four review candidates "cand_a.wav" .. "cand_d.wav": 44100 Hz, stereo, 88200 frames, candidate
// k a decaying sine at 180 + 90 k Hz.
juce::String candidateFileName (int index);
bool writeCandidateWav (const juce::File& folder, int index);

// A source item of a fixture in `folder`: the file only when `withFile`, the artifact id always the
// SHA-256 of the folder's file of that name. The sample class is carried in the item's detail.
lab::SourceItem makeFixtureSound (int32_t kind, const juce::File& folder, const juce::String& fileName, const juce::String& title,
                                  const juce::String& sampleClass, double seconds, bool withFile);
} // namespace marrowick
