/*
 * Checks how pitch/time renders move through a staging folder beside the package, into the
 * package's cache and back into memory. A job renders into a stage that lives as long as someone
 * shares it; the caller commits the file by its content hash and then lets the stage go. The later
 * tests build on that order: a committed render makes the next job a cache hit, and a project that
 * lost its cache gets identical samples by rendering again.
 */
#include "PitchTimeFixtures.h"

#include "audio/PitchTimeJobs.h"
#include "core/ContentId.h"
#include "core/FileHelpers.h"
#include "model/PitchTimeEdits.h"
#include "model/ProjectOperations.h"
#include "model/ProjectPackage.h"
#include "model/ProjectQueries.h"
#include "platform/NamedLock.h"

#include "support/ResultCheck.h"

#include <gtest/gtest.h>

using namespace marrowick::lab;

namespace
{
class PitchTimeJobs : public qvtest::PitchTimePackage
{
protected:
    // The LAB root's entries that are staging folders.
    juce::StringArray stagingFolders() const
    {
        juce::StringArray names;
        for (const auto& entry : temp.file().findChildFiles (juce::File::findDirectories, false, "*"))
            if (isStagingFolderName (entry.getFileName()))
                names.add (entry.getFileName());
        return names;
    }

    // Covers the whole asset, from frame 0 to its frame count. The id 17 and the clip name are
    // arbitrary marks that the completion has to carry back unchanged.
    PitchTimeJob jobFor (const Asset& asset, const PitchTimeSettings& settings)
    {
        PitchTimeJob job;
        job.kind = PitchTimeJob::preview;
        job.jobId = 17;
        job.clipId = "clip-a";
        job.packageFolder = package();
        job.asset = asset;
        job.sourceIn = 0;
        job.sourceOut = asset.frames;
        job.projectRate = 48000;
        job.settings = settings;
        return job;
    }
};

PitchTimeSettings shifted (double semitones, double ratio)
{
    PitchTimeSettings settings;
    settings.pitchSemitones = semitones;
    settings.timeRatio = ratio;
    return settings;
}
} // namespace

TEST_F (PitchTimeJobs, AStageLivesBesideThePackageUntilItsLastOwnerLetsGo)
{
    package().createDirectory();
    // Held by shared_ptr because the folder's life is tied to the last owner, which the two resets
    // further down tell apart.
    auto stage = std::make_shared<AuthoringStage> (package());
    const auto folder = stage->folder();
    ASSERT_TRUE (folder.isDirectory());
    EXPECT_EQ (folder.getParentDirectory(), package().getParentDirectory());
    EXPECT_TRUE (isStagingFolderName (folder.getFileName())) << folder.getFileName();

    // Deleting it follows no link: what a link inside points to stays.
    const auto outside = temp / "outside";
    ASSERT_TRUE (outside.createDirectory());
    ASSERT_TRUE (outside.getChildFile ("keep.txt").replaceWithText ("x"));
    // The link sits inside the stage and points out of it, so a recursive delete that followed
    // links would take keep.txt along.
    ASSERT_TRUE (outside.createSymbolicLink (folder.getChildFile ("link"), false));
    ASSERT_TRUE (folder.getChildFile ("cache/pt").createDirectory());
    ASSERT_TRUE (folder.getChildFile ("cache/pt/a.wav").replaceWithText ("x"));
    auto second = stage;
    // One owner is left after this, so the folder has to stay; the second reset drops the last one
    // and deletes it.
    stage.reset();
    EXPECT_TRUE (folder.isDirectory());
    second.reset();
    EXPECT_FALSE (folder.exists());
    EXPECT_TRUE (outside.getChildFile ("keep.txt").existsAsFile());

    // No package, no stage.
    EXPECT_EQ (AuthoringStage (juce::File()).folder(), juce::File());
}

TEST_F (PitchTimeJobs, StaleStagesAreRemovedAndLiveOnesKept)
{
    package().createDirectory();
    const AuthoringStage live (package());
    ASSERT_TRUE (live.folder().isDirectory());
    // Named like a stage but made by hand, so no process holds its lock. That is what separates it
    // from the live one.
    const auto stale = temp / (".mw-stage-" + juce::Uuid().toString());
    ASSERT_TRUE (stale.getChildFile ("cache/pt").createDirectory());
    ASSERT_TRUE (stale.getChildFile ("cache/pt/x.wav.0123456789ab.partial").replaceWithText ("partial"));
    // Near misses that must survive the sweep: upper-case hex digits where a Uuid prints
    // lower-case ones, an id that is too short, and an ordinary package folder.
    const std::vector<juce::String> others { ".mw-stage-ABCDEF0123456789ABCDEF0123456789", ".mw-stage-123", "Other.kestrap" };
    for (const auto& name : others)
        ASSERT_TRUE ((temp / name).createDirectory());
    // A link that only looks like a stage is left as it is, and so is what it points to.
    const auto linked = temp / (".mw-stage-" + juce::Uuid().toString());
    ASSERT_TRUE ((temp / "Other.kestrap").createSymbolicLink (linked, false));

    // Five of the entries here could be mistaken for a stale stage, yet the count is 1: the live
    // stage is locked, two names do not match, and the link is not a real folder.
    EXPECT_EQ (removeStaleStagingFolders (temp.file()), 1);
    EXPECT_FALSE (stale.exists());
    EXPECT_TRUE (live.folder().isDirectory());
    for (const auto& name : others)
        EXPECT_TRUE ((temp / name).isDirectory()) << name;
    EXPECT_TRUE (linked.isSymbolicLink());

    // Its lock file went with it; the live stage's lock is still held.
    const auto lockFolder = marrowick::platform::NamedLock::lockFolder();
    EXPECT_FALSE (lockFolder.getChildFile (marrowick::platform::NamedLock::lockFileName ("marrowick" + stale.getFileName().toStdString())).exists());
    // The lock's name is built from the stage folder's name, so a second NamedLock on the same
    // name competes with the live stage and must fail to enter.
    marrowick::platform::NamedLock probe ("marrowick" + live.folder().getFileName().toStdString());
    EXPECT_FALSE (probe.tryEnter());
    // A root that does not exist counts as nothing removed.
    EXPECT_EQ (removeStaleStagingFolders (temp / "missing"), 0);
}

TEST_F (PitchTimeJobs, AJobRendersIntoItsStageAndLoadsTheResult)
{
    // At a ratio of 1.2 these 9600 frames become 11520, the length expected of the decoded result
    // below.
    const auto asset = importSound (2, 48000, 9600);
    auto job = jobFor (asset, shifted (4, 1.2));
    auto flag = std::make_shared<std::atomic<bool>> (false);
    // The flag is shared and stays false for the first two runs; raising it later cancels the
    // third job before it starts.
    job.cancelFlag = flag;
    auto completion = runPitchTimeJob (job);
    EXPECT_EQ (completion.kind, PitchTimeJob::preview);
    EXPECT_EQ (completion.jobId, 17);
    EXPECT_EQ (completion.clipId, "clip-a");
    EXPECT_EQ (completion.assetSha256, asset.sha256);
    EXPECT_EQ (completion.sourceOut, 9600);
    EXPECT_EQ (completion.settings.pitchSemitones, 4.0);
    ASSERT_TRUE (completion.render.ok) << completion.render.error;
    ASSERT_NE (completion.stage, nullptr);
    const auto stageFolder = completion.stage->folder();
    EXPECT_TRUE (completion.render.file.isAChildOf (stageFolder));
    EXPECT_FALSE (pitchTimeCacheFile (package(), completion.render.cacheKey).exists());  // never into the package
    ASSERT_EQ (completion.decode.status, DecodeResult::loaded) << completion.decode.message;
    EXPECT_EQ (completion.decode.asset->sha256, completion.render.sha256);
    EXPECT_EQ (completion.decode.asset->frames, 11520);

    // Committed into the package as the workspace does, the next job is a cache hit loaded from there.
    ASSERT_TRUE (marrowick::commitContentAddressed (completion.render.file, pitchTimeCacheFile (package(), completion.render.cacheKey),
                                                    completion.render.sha256));
    // Overwriting the completion drops the last hold on its stage. This has to follow the commit,
    // because the rendered file lies inside that stage.
    completion = {};
    EXPECT_FALSE (stageFolder.exists());
    {
        // The inner scope ends this completion early, so any stage it holds is gone before the
        // staging folders are counted at the end.
        const auto again = runPitchTimeJob (job);
        EXPECT_EQ (again.render.status, "cached");
        ASSERT_EQ (again.decode.status, DecodeResult::loaded) << again.decode.message;
    }

    // A failed or cancelled job loads nothing, and its stage goes as well.
    *flag = true;
    // Five semitones instead of four give another cache key, so the render committed above cannot
    // answer this job.
    auto cancelledJob = jobFor (asset, shifted (5, 1.2));
    cancelledJob.cancelFlag = flag;
    auto cancelled = runPitchTimeJob (cancelledJob);
    EXPECT_TRUE (cancelled.render.error.startsWith ("CANCELLED")) << cancelled.render.error;
    EXPECT_EQ (cancelled.decode.status, DecodeResult::failed);
    EXPECT_EQ (cancelled.decode.asset, nullptr);
    // As long as the completion is alive its stage may be too, so it is emptied before looking for
    // leftovers.
    cancelled = {};
    EXPECT_TRUE (stagingFolders().isEmpty()) << stagingFolders().joinIntoString (", ");

    // Without a package folder to stand beside, nothing is staged or rendered.
    auto unstaged = jobFor (asset, shifted (5, 1.2));
    unstaged.packageFolder = juce::File();
    EXPECT_EQ (runPitchTimeJob (unstaged).render.error, "Could not stage pitch/time.");
}

TEST_F (PitchTimeJobs, AReopenedProjectRebuildsItsRendersToTheSameSamples)
{
    const auto asset = importSound (2, 48000, 24000);
    // Variant 1 gets its own file name and frequency, so the two assets do not share a source file
    // or a content hash.
    const auto plainAsset = importSound (1, 48000, 4800, 1);
    auto project = newProject ("Song", 48000);
    project.assets = { asset, plainAsset };
    const auto trackId = addTrack (project, "Drums").trackId;
    Clip stretchedClip, plainClip, reversedClip;
    // One clip of each sort: stretched, untouched and reversed. The last two share an asset, so
    // what sets them apart is the clip's own settings.
    ASSERT_TRUE (addClipFromAsset (project, asset, trackId, 0, &stretchedClip));
    ASSERT_TRUE (addClipFromAsset (project, plainAsset, trackId, 100000, &plainClip));
    ASSERT_TRUE (addClipFromAsset (project, plainAsset, trackId, 200000, &reversedClip));
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (setPitchTime (project, stretchedClip.clipId, shifted (-2, 1.25)), error)) << error;
    ASSERT_TRUE (qvtest::succeeded (setClipReverse (project, reversedClip.clipId, true), error)) << error;

    // The workspace's apply-after-open step: commit the staged file into the package by content and
    // record it in the clip.
    std::map<juce::String, std::vector<float>> played;
    DecodedAssetMap decoded;
    const auto applyInto = [&] (Project& target) {
        return [&] (const RerenderedClip& clip) {
            // A failed ASSERT leaves just this callback and the test runs on, which is why the
            // number of entries in played is checked afterwards.
            ASSERT_TRUE (clip.render.ok) << clip.render.error;
            ASSERT_EQ (clip.decode.status, DecodeResult::loaded) << clip.decode.message;
            ASSERT_TRUE (marrowick::commitContentAddressed (clip.render.file, pitchTimeCacheFile (package(), clip.render.cacheKey),
                                                            clip.render.sha256));
            juce::String failure;
            ASSERT_TRUE (qvtest::succeeded (setPitchTime (target, clip.clipId, adoptPitchTimeRender (clip.settings, clip.render)), failure)) << failure;
            // Keyed by the render's content hash. These entries are what let the second pass find
            // nothing to do.
            decoded[clip.render.sha256] = clip.decode.asset;
            const auto& audio = clip.decode.asset->audio;
            auto& samples = played[clip.clipId];
            // Channels are appended one after another: a stereo render of 30000 frames gives 60000
            // floats. Appending also means that played must be emptied before the clips are
            // rendered again.
            for (int c = 0; c < audio.getNumChannels(); ++c)
                samples.insert (samples.end(), audio.getReadPointer (c), audio.getReadPointer (c) + audio.getNumSamples());
        };
    };
    // Two of three clips need a render: the stretched one and the reversed one. The untouched clip
    // plays its asset as it is.
    EXPECT_EQ (rerenderMissingPitchTime (project, package(), decoded, applyInto (project)), 2);
    ASSERT_EQ (played.size(), 2u);
    EXPECT_TRUE (stagingFolders().isEmpty());
    const auto* saved = findClip (project, stretchedClip.clipId);
    ASSERT_NE (saved, nullptr);
    const auto savedHash = clipAudioSha256 (*saved);
    ASSERT_TRUE (marrowick::isContentId (savedHash));
    // With the renders in memory there is nothing to do.
    EXPECT_EQ (rerenderMissingPitchTime (project, package(), decoded, applyInto (project)), 0);
    ASSERT_TRUE (qvtest::succeeded (saveToPackage (project, package()), error)) << error;

    // Reopened without its cache, the project gets the same renders back.
    const auto before = played;
    // Both maps are reset, since old samples would be appended to and decoded renders still in
    // memory would leave nothing to rebuild.
    played.clear();
    decoded.clear();
    ASSERT_TRUE (package().getChildFile ("cache").deleteRecursively());
    Project reopened;
    ASSERT_TRUE (qvtest::succeeded (openPackage (package()), reopened, error)) << error;
    // The callback is bound to the reopened project this time, so the adopted settings land in the
    // clips that are examined below.
    EXPECT_EQ (rerenderMissingPitchTime (reopened, package(), decoded, applyInto (reopened)), 2);
    // Compares every float exactly, per clip id, so the ids have to survive saving and opening as
    // well.
    EXPECT_EQ (played, before);
    EXPECT_EQ (clipAudioSha256 (*findClip (reopened, stretchedClip.clipId)), savedHash);
    // Reversing alone goes through the same cache: the clip carries a cache key, and the file for
    // it is back in the package.
    EXPECT_TRUE (pitchTimeCacheFile (package(), pitchTimeSettings (*findClip (reopened, reversedClip.clipId))->cacheKey).existsAsFile());
}
