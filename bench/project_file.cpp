// bench-deps: qv_model
// Writing, reading and validating a large LAB project (200 tracks of 40 clips, inserts on every
// track), so the cost of project.json and of the check behind every edit can be watched as projects grow;
// and validating one track of 40,000 crossfaded clips, where the overlap check dominates.
#include "model/EffectCatalogue.h"
#include "core/JsonText.h"
#include "model/ProjectFile.h"
#include "model/ProjectValidation.h"

#include <benchmark/benchmark.h>

using namespace marrowick;
using namespace marrowick::lab;

namespace
{
juce::String uuid (int n) { return juce::String::formatted ("00000000-0000-4000-8000-%012d", n); }

// assetCount sounds shared by the 8000 clips (8000: every clip plays its own take).
Project largeProject (int assetCount)
{
    Project p;
    p.projectId = uuid (1);
    p.title = "Large";
    p.createdAt = p.updatedAt = "2026-12-31T00:00:00.000+00:00";
    p.projectSampleRate = 48000;
    p.tempoBpm = 120.0;
    int next = 100;
    for (int a = 0; a < assetCount; ++a)
    {
        Asset asset;
        asset.sha256 = juce::String::toHexString (a + 1).paddedLeft ('0', 64);
        asset.path = "assets/" + asset.sha256 + ".wav";
        asset.kind = "local";
        asset.sourceName = "Sound " + juce::String (a);
        asset.sampleRate = 48000;
        asset.channels = 2;
        asset.frames = 480000;
        p.assets.push_back (asset);
    }
    const char* kinds[] = { "osken", "stereo-filter", "distortion", "chorus", "reverb", "delay" };
    for (int t = 0; t < 200; ++t)
    {
        Track track;
        track.trackId = uuid (next++);
        track.name = "Track " + juce::String (t + 1);
        track.gainDb = -0.1 * t;
        track.pan = (t % 21 - 10) / 10.0;
        for (int c = 0; c < 40; ++c)
        {
            Clip clip;
            clip.clipId = uuid (next++);
            clip.assetSha256 = p.assets[(size_t) ((t * 40 + c) % assetCount)].sha256;
            clip.timelineStartFrame = c * 60000;
            clip.sourceInFrame = 1000;
            clip.sourceOutFrame = 49000;
            clip.timelineDurationFrames = 48000;
            clip.fadeInFrames = 480;
            clip.fadeOutFrames = 960;
            clip.gainDb = -1.25;
            track.clips.push_back (clip);
        }
        for (int i = 0; i < 3; ++i)
        {
            InsertSlot slot;
            slot.instanceId = uuid (next++);
            slot.kind = kinds[(t + i) % 6];
            slot.parameters = findEffectType (slot.kind)->defaultParameters();
            track.inserts.push_back (slot);
        }
        p.tracks.push_back (track);
    }
    return p;
}

const Project& project()
{
    static const Project p = largeProject (50);
    return p;
}

const Project& projectWithOwnTakes()
{
    static const Project p = largeProject (8000);
    return p;
}

void BM_WriteProjectText (benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state)
    {
        auto text = writeProjectText (project(), JsonLayout::multiLineLf);
        bytes = text.getNumBytesAsUTF8();
        benchmark::DoNotOptimize (text);
    }
    state.counters["file_bytes"] = (double) bytes;
    state.counters["file_MiB"] = (double) bytes / (1024.0 * 1024.0);
}

void BM_ReadProjectText (benchmark::State& state)
{
    const auto text = writeProjectText (project(), JsonLayout::multiLineLf);
    for (auto _ : state)
    {
        juce::var doc;
        juce::String error;
        Project p;
        if (! parseJsonText (text, doc, error) || ! readProject (doc, p, error))
        {
            state.SkipWithError (error.toRawUTF8());
            break;
        }
        benchmark::DoNotOptimize (p);
    }
    state.counters["file_bytes"] = (double) text.getNumBytesAsUTF8();
}

// Validation runs on every structural edit, so its cost on a large project is watched too.
void BM_ValidateProject (benchmark::State& state)
{
    const auto& p = state.range (0) == 50 ? project() : projectWithOwnTakes();
    for (auto _ : state)
    {
        juce::String error;
        if (! validateProject (p, error))
        {
            state.SkipWithError (error.toRawUTF8());
            break;
        }
    }
    state.counters["assets"] = (double) p.assets.size();
}

// One sound under 40,000 clips on one track, each crossfading with the next over 480 frames.
const Project& longTrackProject()
{
    static const Project p = []
    {
        auto project = largeProject (1);
        auto& track = project.tracks[0];
        track.clips.clear();
        for (int c = 0; c < 40000; ++c)
        {
            Clip clip;
            clip.clipId = uuid (1000000 + c);
            clip.assetSha256 = project.assets[0].sha256;
            clip.timelineStartFrame = c * 47520;
            clip.sourceInFrame = 1000;
            clip.sourceOutFrame = 49000;
            clip.timelineDurationFrames = 48000;
            clip.fadeInFrames = c == 0 ? 0 : 480;
            clip.fadeOutFrames = 480;
            track.clips.push_back (clip);
        }
        project.tracks.resize (1);
        return project;
    }();
    return p;
}

void BM_ValidateLongTrack (benchmark::State& state)
{
    const auto& p = longTrackProject();
    for (auto _ : state)
    {
        juce::String error;
        if (! validateProject (p, error))
        {
            state.SkipWithError (error.toRawUTF8());
            break;
        }
    }
    state.counters["clips"] = (double) p.tracks[0].clips.size();
}

void BM_SingleLineCanonicalText (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (writeProjectText (project(), JsonLayout::singleLine));
}
} // namespace

BENCHMARK (BM_WriteProjectText)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReadProjectText)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_SingleLineCanonicalText)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ValidateProject)->Arg (50)->Arg (8000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ValidateLongTrack)->Unit (benchmark::kMillisecond);
