#pragma once

// Projects for the offline render tests and the reading back of what a render wrote.
#include "MixFixtures.h"

#include "audio/OfflineBounce.h"
#include "core/WavChecks.h"

#include <cmath>
#include <vector>

namespace rendertest
{
using namespace mixtest;

// A titled project with an id, at 48 kHz.
inline MixFixture titledFixture (const char* title = "Demo", int64_t revision = 7)
{
    MixFixture f;
    f.project.projectId = uuid (9999);
    f.project.title = title;
    f.project.revision = revision;
    return f;
}

// A stereo sine of the given frequency and level.
inline std::shared_ptr<const DecodedAsset> sine (int n, int64_t frames, double hz, float level = 0.5f)
{
    return decoded (n, 2, frames, 48000, [hz, level] (int c, int64_t i) {
        return level * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double) i / 48000.0 + 0.3 * c);
    });
}

// A fixture with one track holding one clip of a sine over [start, start + length).
inline MixFixture oneSineClip (int64_t start = 0, int64_t length = 24000)
{
    auto f = titledFixture();
    f.addAsset (sine (1, start + length + 1000, 440.0));
    auto& t = f.addTrack();
    t.clips.push_back (MixFixture::clip (1, shaOf (1), start, length));
    return f;
}

struct WavContents
{
    bool read = false;
    double sampleRate = 0.0;
    int channels = 0;
    int bits = 0;
    bool floating = false;
    std::vector<std::vector<float>> samples;  // per channel

    int64_t frames() const { return samples.empty() ? 0 : (int64_t) samples[0].size(); }
};

inline WavContents readWav (const juce::File& file)
{
    WavContents w;
    const auto reader = marrowick::openWavReader (file);
    if (reader == nullptr)
        return w;
    juce::AudioBuffer<float> buffer;
    if (! marrowick::readWholeWav (*reader, buffer))
        return w;
    w.read = true;
    w.sampleRate = reader->sampleRate;
    w.channels = (int) reader->numChannels;
    w.bits = (int) reader->bitsPerSample;
    w.floating = reader->usesFloatingPointData;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        w.samples.emplace_back (buffer.getReadPointer (c), buffer.getReadPointer (c) + buffer.getNumSamples());
    return w;
}

// The names of everything in a folder (hidden files too), for "nothing was left behind".
inline juce::StringArray folderNames (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
        names.add (f.getFileName());
    names.sort (false);
    return names;
}

// Renders the fixture's project through a fresh offline snapshot.
inline BounceResult bounce (const MixFixture& f, const juce::File& target, const std::atomic<bool>* cancel = nullptr,
                            const RenderProgress& progress = {}, bool includeTail = false)
{
    auto snapshot = f.build();
    snapshot->includeTail = includeTail;
    return bounceOffline (f.project, *snapshot, target, cancel, progress);
}
} // namespace rendertest
