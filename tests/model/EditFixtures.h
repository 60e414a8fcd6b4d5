#pragma once

// Small projects for the edit tests: one or more tracks and assets made up in memory.

#include "model/Project.h"
#include "model/ProjectFile.h"
#include "model/ProjectValidation.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace marrowick::lab::fixtures
{

inline juce::String newId()
{
    return juce::Uuid().toDashedString();
}

// A content id made of one repeated hexadecimal digit, so tests can tell assets apart.
inline juce::String assetId (char digit)
{
    return juce::String::repeatedString (juce::String::charToString (digit), 64);
}

inline Project makeProject (int32_t sampleRate = 48000, int tracks = 1)
{
    Project project;
    project.projectId = newId();
    project.createdAt = project.updatedAt = "2026-01-01T00:00:00.000+00:00";
    project.projectSampleRate = sampleRate;
    for (int i = 0; i < tracks; ++i)
    {
        Track track;
        track.trackId = newId();
        track.name = "Track " + juce::String (i + 1);
        project.tracks.push_back (track);
    }
    return project;
}

inline const Asset& addAsset (Project& project, char digit, int32_t sampleRate, int64_t frames)
{
    Asset asset;
    asset.sha256 = assetId (digit);
    asset.path = "assets/" + asset.sha256 + ".wav";
    asset.kind = "local";
    asset.sampleRate = sampleRate;
    asset.channels = 2;
    asset.frames = frames;
    project.assets.push_back (asset);
    return project.assets.back();
}

// A plain clip over [sourceIn, sourceOut) of the asset at the start frame; its duration follows
// the rates as the validator expects. Returns the clip's id.
inline juce::String placeClip (Project& project, size_t track, char assetDigit, int64_t start,
                               int64_t sourceIn, int64_t sourceOut)
{
    const Asset* asset = nullptr;
    for (const auto& candidate : project.assets)
        if (candidate.sha256 == assetId (assetDigit))
            asset = &candidate;
    EXPECT_NE (asset, nullptr);

    Clip clip;
    clip.clipId = newId();
    clip.assetSha256 = asset->sha256;
    clip.timelineStartFrame = start;
    clip.sourceInFrame = sourceIn;
    clip.sourceOutFrame = sourceOut;
    const int64_t length = sourceOut - sourceIn;
    clip.timelineDurationFrames = asset->sampleRate == project.projectSampleRate
                                    ? length
                                    : (length * project.projectSampleRate + asset->sampleRate / 2) / asset->sampleRate;
    project.tracks[track].clips.push_back (clip);
    return clip.clipId;
}

// The canonical single-line text of a project: two states are the same when their texts are.
inline std::string projectText (const Project& project)
{
    return writeProjectText (project, JsonLayout::singleLine).toStdString();
}

inline void expectValid (const Project& project)
{
    juce::String error;
    EXPECT_TRUE (qvtest::succeeded (validateProject (project), error)) << error;
}

inline const Clip& clipAt (const Project& project, size_t track, size_t index)
{
    return project.tracks.at (track).clips.at (index);
}

} // namespace marrowick::lab::fixtures
