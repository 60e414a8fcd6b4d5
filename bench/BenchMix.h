#pragma once

// The mix the audio benchmarks play: stereo tracks of back-to-back two-second clips that
// crossfade over 100 ms, optionally with inserts (a stereo filter by default) and an active
// channel EQ on every track; and the timed render of it, one block at a time.
#include "audio/MixSnapshot.h"
#include "audio/effects/NodeCache.h"
#include "model/EffectCatalogue.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace benchmix
{
using namespace marrowick::lab;

constexpr int rate = 48000;
// The audio benchmarks' block and its real-time budget.
constexpr int block = 256;
constexpr double budgetSeconds = (double) block / rate;

inline juce::String uuid (int n) { return juce::String::formatted ("00000000-0000-4000-8000-%012d", n); }

struct Mix
{
    Project project;
    DecodedAssetMap media;
};

// Each track holds clipsPerTrack back-to-back clips of two seconds that crossfade over 100 ms
// (30 clips: 57 s), with the inserts named (default parameters) and, when eq, an active EQ.
inline Mix makeArrangement (int tracks, int clipsPerTrack, bool eq, const std::vector<const char*>& inserts)
{
    Mix m;
    m.project.projectSampleRate = rate;
    for (int a = 0; a < 4; ++a)
    {
        auto d = std::make_shared<DecodedAsset>();
        d->sha256 = juce::String::toHexString (a + 1).paddedLeft ('0', 64);
        d->channels = 2;
        d->sampleRate = rate;
        d->frames = rate * 3;
        d->audio.setSize (2, (int) d->frames);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < d->audio.getNumSamples(); ++i)
                d->audio.setSample (c, i, 0.1f * std::sin (0.001f * (float) (i * (a + 1) + c)));
        Asset asset;
        asset.sha256 = d->sha256;
        asset.path = "assets/" + d->sha256 + ".wav";
        asset.kind = "local";
        asset.sampleRate = rate;
        asset.channels = 2;
        asset.frames = d->frames;
        m.project.assets.push_back (asset);
        m.media[d->sha256] = d;
    }
    int id = 1;
    for (int t = 0; t < tracks; ++t)
    {
        Track track;
        track.trackId = uuid (id++);
        track.name = "T" + juce::String (t);
        track.pan = (t % 5 - 2) * 0.3;
        for (int c = 0; c < clipsPerTrack; ++c)
        {
            Clip clip;
            clip.clipId = uuid (id++);
            clip.assetSha256 = m.project.assets[(size_t) ((t + c) % 4)].sha256;
            clip.timelineStartFrame = (int64_t) c * (2 * rate - rate / 10);
            clip.timelineDurationFrames = 2 * rate;
            clip.sourceOutFrame = 2 * rate;
            clip.fadeInFrames = c > 0 ? rate / 10 : 0;
            clip.fadeOutFrames = c < clipsPerTrack - 1 ? rate / 10 : 0;
            clip.fadeCurve = "equal-power";
            track.clips.push_back (clip);
        }
        for (const auto* kind : inserts)
        {
            InsertSlot slot;
            slot.instanceId = uuid (id++);
            slot.kind = kind;
            slot.parameters = findEffectType (kind)->defaultParameters();
            track.inserts.push_back (slot);
        }
        if (eq)
        {
            track.channelEq.on = true;
            track.channelEq.bands[2].gainDb = 3.0;
        }
        m.project.tracks.push_back (track);
    }
    return m;
}

inline Mix makeMix (int tracks, bool withEffects)
{
    return makeArrangement (tracks, 30, withEffects, withEffects ? std::vector<const char*> { "stereo-filter" } : std::vector<const char*> {});
}

// Times the render of one block of the mix per iteration and reports it as "budget_percent" of
// the block's budget. Playing: start inside a crossfade and walk through the arrangement. Ended:
// play the last second, so the effects hold the tails of the final clips, then walk on through
// the silence.
inline void timeRenderBlocks (benchmark::State& state, const Mix& mix, bool ended)
{
    NodeCache cache (false);
    const auto snapshot = buildMixSnapshot (mix.project, mix.media, &cache, false);
    float left[block], right[block];
    MixMeters meters {};
    int64_t position = 2 * rate - rate / 10 - 2 * block;
    if (ended)
        for (position = snapshot->lengthFrames - rate; position < snapshot->lengthFrames; position += block)
            snapshot->render (position, left, right, block, &meters);
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto begin = std::chrono::steady_clock::now();
        snapshot->render (position, left, right, block, &meters);
        benchmark::DoNotOptimize (left);
        seconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - begin).count();
        position += block;
        if (! ended && position > snapshot->lengthFrames)
            position = 0;
    }
    const double perBlock = seconds / (double) std::max<benchmark::IterationCount> (state.iterations(), 1);
    state.counters["budget_percent"] = 100.0 * perBlock / budgetSeconds;
}
} // namespace benchmix
