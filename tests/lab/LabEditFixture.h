#pragma once

// A LAB edit cycle on the real model and the real LAB engine (its audio device closed), with a
// clock the test moves, and projects made of real WAV files imported into a package folder.

#include "audio/LabEngine.h"
#include "audio/MediaImport.h"
#include "audio/MediaLoad.h"
#include "core/FrameArithmetic.h"
#include "lab/LabEditCycle.h"
#include "model/ProjectFile.h"
#include "model/ProjectOperations.h"
#include "model/ProjectPackage.h"
#include "model/ProjectQueries.h"
#include "support/TempDir.h"
#include "support/WavFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace labtest
{
using namespace marrowick::lab;

inline std::string projectText (const Project& project)
{
    return writeProjectText (project, marrowick::JsonLayout::singleLine).toStdString();
}

class LabEditFixture : public ::testing::Test
{
public:
    LabEditFixture()
    {
        cycle.hooks.refreshControls = [this] { ++refreshes; };
        cycle.hooks.renderPitchTime = [this] (const juce::String& id) { pitchTimeRenders.add (id); };
    }

    // A package folder under the test's folder.
    juce::File packageFolder (const juce::String& name)
    {
        auto folder = dir / (name + ".kestrap");
        folder.createDirectory();
        return folder;
    }

    // A sine of the given frequency, written as a 16-bit WAV outside any project.
    juce::File writeTone (const juce::String& name, int rate, juce::int64 frames, double hz, int channels = 2)
    {
        qvtest::WavShape shape;
        shape.channels = channels;
        shape.sampleRate = rate;
        shape.frames = frames;
        shape.sample = [rate, hz] (juce::int64 frame, int) { return (float) (0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double) frame / rate)); };
        auto file = (dir / "sources").getChildFile (name);
        file.getParentDirectory().createDirectory();
        const auto bytes = qvtest::makeWav (shape);
        EXPECT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        return file;
    }

    // Imports the WAV into the project's folder and lists it; its decoded audio joins `media`.
    Asset importInto (Project& project, const juce::File& folder, const juce::File& wav, DecodedAssetMap& media)
    {
        const auto imported = importWav (wav, folder);
        EXPECT_TRUE (imported.ok) << imported.error;
        Asset asset;
        asset.sha256 = imported.sha256;
        asset.path = imported.path;
        asset.kind = imported.kind;
        asset.sourceName = imported.sourceName;
        asset.sampleRate = imported.sampleRate;
        asset.channels = imported.channels;
        asset.frames = imported.frames;
        if (findAsset (project, asset.sha256) == nullptr)
            project.assets.push_back (asset);
        auto decoded = loadProjectMedia (folder, asset, project.projectSampleRate);
        EXPECT_EQ (decoded.status, DecodeResult::loaded) << decoded.message;
        media[asset.sha256] = decoded.asset;
        return asset;
    }

    // A clip of the asset's source frames [sourceIn, sourceOut) at the start frame (same rates).
    static juce::String place (Project& project, size_t track, const Asset& asset, int64_t start, int64_t sourceIn,
                               int64_t sourceOut)
    {
        Clip clip;
        clip.clipId = juce::Uuid().toDashedString();
        clip.assetSha256 = asset.sha256;
        clip.timelineStartFrame = start;
        clip.sourceInFrame = sourceIn;
        clip.sourceOutFrame = sourceOut;
        clip.timelineDurationFrames = marrowick::convertFrames (sourceOut - sourceIn, asset.sampleRate, project.projectSampleRate);
        project.tracks.at (track).clips.push_back (clip);
        return clip.clipId;
    }

    // The standard project: 48 kHz, two tracks, a one-second tone; clips a (0 - 0.5 s) and
    // b (1 - 1.5 s) on the first track, c (0.25 - 0.75 s) on the second. Adopted by the cycle.
    void adoptStandardProject()
    {
        auto project = newProject ("Edits", 48000);
        addTrack (project, "Drums");
        addTrack (project, "Keys");
        folder = packageFolder ("Edits");
        DecodedAssetMap media;
        tone = importInto (project, folder, writeTone ("tone.wav", 48000, 48000, 440.0), media);
        a = place (project, 0, tone, 0, 0, 24000);
        b = place (project, 0, tone, 48000, 0, 24000);
        c = place (project, 1, tone, 12000, 0, 24000);
        cycle.adoptProject (project, folder, media);
    }

    const Clip& clip (const juce::String& id) const
    {
        const auto* found = findClip (cycle.project(), id);
        EXPECT_NE (found, nullptr);
        return *found;
    }

    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::AudioDeviceManager devices;
    LabEngine engine { devices };
    double now = 1000.0;
    LabEditCycle cycle { engine, [this] { return now; } };
    qvtest::TempDir dir;
    juce::File folder;
    Asset tone;
    juce::String a, b, c;
    int refreshes = 0;
    juce::StringArray pitchTimeRenders;
};
} // namespace labtest
