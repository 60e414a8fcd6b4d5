/*
 * Builds small mix projects in code, so that a test can render them and work out the expected
 * samples by hand. Audio made by decoded goes into a MixFixture, which files the project's record
 * and the decoded media under the same hash. Clips name that hash, and build turns project and
 * media into a snapshot that render plays into two vectors. The project stays open to change, so a
 * test can edit it and build the next snapshot.
 */
#pragma once

#include "audio/MixSnapshot.h"
#include "model/EffectCatalogue.h"
#include "model/Project.h"

#include <functional>

namespace mixtest
{
using namespace marrowick::lab;

inline juce::String uuid (int n) { return juce::String::formatted ("00000000-0000-4000-8000-%012d", n); }
// The number ties a clip to its audio: decoded (1, ...) and a clip given shaOf (1) both carry 63
// zeros and a 1.
inline juce::String shaOf (int n) { return juce::String::toHexString (n).paddedLeft ('0', 64); }

// Decoded audio whose every sample is given by a function of (channel, frame).
inline std::shared_ptr<const DecodedAsset> decoded (int n, int channels, int64_t frames, int rate,
                                                    std::function<float (int, int64_t)> sample = [] (int, int64_t) { return 1.0f; })
{
    auto a = std::make_shared<DecodedAsset>();
    a->sha256 = shaOf (n);
    a->channels = channels;
    a->sampleRate = rate;
    a->frames = frames;
    a->audio.setSize (channels, (int) frames);
    for (int c = 0; c < channels; ++c)
        for (int64_t i = 0; i < frames; ++i)
            a->audio.setSample (c, (int) i, sample (c, i));
    return a;
}

// A project at 48 kHz whose assets and media come from the given decoded audio.
struct MixFixture
{
    Project project;
    DecodedAssetMap media;

    MixFixture() { project.projectSampleRate = 48000; }

    void addAsset (const std::shared_ptr<const DecodedAsset>& audio, int sourceRate = 48000)
    {
        Asset a;
        a.sha256 = audio->sha256;
        a.path = "assets/" + a.sha256 + ".wav";
        a.kind = "local";
        a.sampleRate = sourceRate;
        a.channels = audio->channels;
        a.frames = audio->frames;
        project.assets.push_back (a);
        media[a.sha256] = audio;
    }

    Track& addTrack()
    {
        Track t;
        t.trackId = uuid ((int) project.tracks.size() + 1);
        t.name = "Track " + juce::String (project.tracks.size() + 1);
        project.tracks.push_back (t);
        return project.tracks.back();
    }

    static Clip clip (int id, const juce::String& sha, int64_t start, int64_t length, int64_t sourceIn = 0)
    {
        Clip c;
        // Clip ids start at 1000 and insert ids at 5000, which keeps them apart from the track ids
        // that count up from 1.
        c.clipId = uuid (1000 + id);
        c.assetSha256 = sha;
        c.timelineStartFrame = start;
        c.timelineDurationFrames = length;
        c.sourceInFrame = sourceIn;
        // The source range is not checked against the asset: start 100, length 200 and sourceIn 10
        // give source frames 10 to 209, even if the audio is shorter.
        c.sourceOutFrame = sourceIn + length;
        return c;
    }

    static InsertSlot insert (const char* kind, int id)
    {
        InsertSlot s;
        s.instanceId = uuid (5000 + id);
        s.kind = kind;
        // The lookup result is used unchecked, so kind has to be in the catalogue.
        s.parameters = findEffectType (kind)->defaultParameters();
        return s;
    }

    std::shared_ptr<MixSnapshot> build (NodeCache* cache = nullptr, bool dry = false) const
    {
        return buildMixSnapshot (project, media, cache, dry);
    }
};

struct Rendered
{
    std::vector<float> left, right;
};

inline Rendered render (const MixSnapshot& s, int64_t start, int frames, MixMeters* meters = nullptr)
{
    // A frame that render leaves unwritten keeps -99, and adding to the buffers instead of
    // replacing them would show as well.
    Rendered r { std::vector<float> ((size_t) frames, -99.0f), std::vector<float> ((size_t) frames, -99.0f) };
    s.render (start, r.left.data(), r.right.data(), frames, meters);
    return r;
}
} // namespace mixtest
