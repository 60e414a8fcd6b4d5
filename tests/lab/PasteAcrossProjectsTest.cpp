/*
 * Follows clips copied in one project and pasted into another that may lack their sound.
 * startPaste either pastes at once, refuses, or returns a job; carryAssets then copies the job's
 * sounds into the project folder, and finishPaste puts the clips on the track. The tests run these
 * steps in that order by hand, and change the project, the source file or the stop flag in
 * between. The edit cycle, the clipboard and the target folder are the state they share.
 */
#include "LabEditFixture.h"

#include "core/ContentId.h"
#include "lab/ClipCommands.h"
#include "model/ProjectValidation.h"

using namespace labtest;
namespace commands = marrowick::lab::commands;

namespace
{
// The clipboard lives in the fixture beside the cycle, so its contents outlast the change of
// project that each test depends on.
class PasteAcrossProjectsTest : public LabEditFixture
{
public:
    // Copies clip a of the standard project, then opens an empty 44.1 kHz project in its own folder.
    void copyThenOpenAnother (bool withFolder = true)
    {
        // The copy has to come before the second adoptProject, because copyClips works on the
        // project the cycle holds at that moment.
        adoptStandardProject();
        commands::setSelection (cycle, { a });
        // A failed ASSERT leaves only this helper, not the test that called it; it also needs the
        // helper to return void.
        ASSERT_TRUE (commands::copyClips (cycle, clipboard).wasOk());
        auto other = newProject ("Other", 44100);
        addTrack (other, "Empty");
        // An empty File stands for a project that has not been given a folder yet.
        otherFolder = withFolder ? packageFolder ("Other") : juce::File();
        cycle.adoptProject (other, otherFolder, {});
    }

    // Runs the carrying job as the workspace's job thread would, then completes the paste.
    juce::Result carryAndFinish (const commands::PasteJob& job)
    {
        // The carry gets values from the job alone and never the cycle; only finishPaste touches
        // the cycle. Keep this split, or the copying could no longer run beside edits.
        const auto carried = carryAssets (job.assets, job.projectFolder, job.projectSampleRate);
        return commands::finishPaste (cycle, job, carried);
    }

    static double rms (const std::vector<float>& samples)
    {
        double sum = 0.0;
        for (auto s : samples)
            sum += (double) s * s;
        // The divisor is at least 1, so an empty vector gives 0 instead of a division by zero.
        return std::sqrt (sum / (double) std::max<size_t> (samples.size(), 1));
    }

    LabClipboard clipboard;
    juce::File otherFolder;
};
} // namespace

TEST_F (PasteAcrossProjectsTest, ThePastedClipPlaysItsSoundAndTheProjectSavesAndReopens)
{
    copyThenOpenAnother();
    // Frame 4410 at 44.1 kHz is 0.1 s, the 0:00.100 of the status text below.
    auto start = commands::startPaste (cycle, clipboard, 0, 4410);
    ASSERT_TRUE (start.result.wasOk()) << start.result.getErrorMessage();
    ASSERT_TRUE (start.job.has_value());
    EXPECT_EQ (cycle.status.text(), "Copying the sounds of the copied clips into this project...");
    EXPECT_TRUE (cycle.project().tracks[0].clips.empty());  // nothing yet: the sound is still being copied

    ASSERT_TRUE (carryAndFinish (*start.job).wasOk());
    EXPECT_EQ (cycle.status.text(), "Pasted 1 clip(s) at 0:00.100. Partial overlaps crossfade; covered spots went to new tracks.");
    const auto& project = cycle.project();
    ASSERT_EQ (project.tracks[0].clips.size(), 1u);
    const auto& pasted = project.tracks[0].clips[0];
    EXPECT_EQ (pasted.timelineStartFrame, 4410);
    EXPECT_EQ (pasted.timelineDurationFrames, 22050);  // half a second at this project's rate
    const auto* asset = findAsset (project, tone.sha256);
    ASSERT_NE (asset, nullptr);
    // The file is hashed again from the new folder, so a matching asset record without the right
    // bytes behind it would fail here.
    EXPECT_EQ (marrowick::sha256OfFile (otherFolder.getChildFile (asset->path)), tone.sha256);
    EXPECT_TRUE (validateProject (project).wasOk()) << validateProject (project).getErrorMessage();

    // It sounds: silence before the clip, the tone (RMS of a 0.5 sine) inside it.
    const auto& mix = *cycle.playingMix();
    EXPECT_TRUE (mix.missingClipIds.empty());
    std::vector<float> left (4410), right (4410);
    // Frames 0 to 4409 end just before the clip starts at 4410.
    mix.render (0, left.data(), right.data(), 4410, nullptr);
    EXPECT_LT (rms (left), 1e-6);
    // Starts 0.1 s into the clip, whose 22050 frames run to 26460, so the whole block lies inside
    // it and its RMS should be 0.5 / sqrt (2), about 0.354.
    mix.render (8820, left.data(), right.data(), 4410, nullptr);
    EXPECT_NEAR (rms (left), 0.5 / std::sqrt (2.0), 0.01);
    EXPECT_NEAR (rms (right), 0.5 / std::sqrt (2.0), 0.01);

    // Saved and read back, the project still holds the clip and its verified sound.
    auto saved = cycle.project();
    ASSERT_TRUE (saveToPackage (saved, otherFolder).wasOk());
    auto reopened = openPackage (otherFolder);
    ASSERT_TRUE (reopened.wasOk()) << reopened.getErrorMessage();
    // The size must be asserted before clips[0] is read below.
    ASSERT_EQ (reopened.value().tracks[0].clips.size(), 1u);
    EXPECT_EQ (reopened.value().tracks[0].clips[0].assetSha256, tone.sha256);
    const auto media = loadProjectMedia (otherFolder, *findAsset (reopened.value(), tone.sha256), 44100);
    EXPECT_EQ (media.status, DecodeResult::loaded) << media.message;
}

TEST_F (PasteAcrossProjectsTest, AProjectWithoutAFolderGetsOneFirst)
{
    copyThenOpenAnother (false);
    // No ensureProjectFolder hook is set by this test yet, so there is no folder to copy into and
    // the paste is refused with a problem in the status.
    const auto refused = commands::startPaste (cycle, clipboard, 0, 0);
    EXPECT_TRUE (refused.result.failed());
    EXPECT_FALSE (refused.job.has_value());
    EXPECT_TRUE (cycle.status.isProblem());

    // The hook must set the folder on the cycle as well as return true: the job made afterwards is
    // expected to carry this new folder.
    cycle.hooks.ensureProjectFolder = [this]
    {
        cycle.setProjectFolder (packageFolder ("Made now"));
        return true;
    };
    // The same clipboard is used again, so a refused paste must leave it intact.
    auto start = commands::startPaste (cycle, clipboard, 0, 0);
    ASSERT_TRUE (start.job.has_value());
    EXPECT_EQ (start.job->projectFolder, dir / "Made now.kestrap");
    ASSERT_TRUE (carryAndFinish (*start.job).wasOk());
    EXPECT_EQ (cycle.project().tracks[0].clips.size(), 1u);
}

TEST_F (PasteAcrossProjectsTest, ACarryThatFailsPastesNothing)
{
    copyThenOpenAnother();
    auto start = commands::startPaste (cycle, clipboard, 0, 0);
    ASSERT_TRUE (start.job.has_value());
    // Deleted after startPaste has succeeded, so the failure can only show up in the carry.
    ASSERT_TRUE (folder.getChildFile (tone.path).deleteFile());  // the sound left the other project
    const auto entries = cycle.history.size();
    EXPECT_TRUE (carryAndFinish (*start.job).failed());
    EXPECT_EQ (cycle.status.text(), "The sound of a copied clip is no longer on this computer; nothing was pasted.");
    EXPECT_TRUE (cycle.project().tracks[0].clips.empty());
    EXPECT_TRUE (cycle.project().assets.empty());
    // An unchanged history size means that the failed paste left no undo step behind.
    EXPECT_EQ (cycle.history.size(), entries);
}

TEST_F (PasteAcrossProjectsTest, ACarryFinishingAfterTheProjectWasReplacedDoesNothing)
{
    copyThenOpenAnother();
    auto start = commands::startPaste (cycle, clipboard, 0, 0);
    ASSERT_TRUE (start.job.has_value());
    cycle.adoptProject (newProject ("Third", 48000), {}, {});
    const auto text = projectText (cycle.project());
    // A late finish counts as success, not as an error; the text comparison below shows that the
    // third project was left as it was.
    EXPECT_TRUE (carryAndFinish (*start.job).wasOk());
    EXPECT_EQ (projectText (cycle.project()), text);
}

TEST_F (PasteAcrossProjectsTest, ASoundTheProjectAlreadyHasPastesAtOnceAtItsRate)
{
    copyThenOpenAnother();
    auto project = cycle.project();
    DecodedAssetMap media;
    // Works on a copy of the project and fills media alongside it; both are then adopted together,
    // so the sound is present before the paste starts.
    importInto (project, otherFolder, (dir / "sources").getChildFile ("tone.wav"), media);
    cycle.adoptProject (project, otherFolder, media);

    const auto start = commands::startPaste (cycle, clipboard, 0, 0);
    ASSERT_TRUE (start.result.wasOk()) << start.result.getErrorMessage();
    // No job means startPaste has already placed the clip itself, with the same 22050 frames that
    // the carried paste gives.
    EXPECT_FALSE (start.job.has_value());
    ASSERT_EQ (cycle.project().tracks[0].clips.size(), 1u);
    EXPECT_EQ (cycle.project().tracks[0].clips[0].timelineDurationFrames, 22050);
    EXPECT_TRUE (validateProject (cycle.project()).wasOk()) << validateProject (cycle.project()).getErrorMessage();
}

TEST_F (PasteAcrossProjectsTest, ACarryStoppedBecauseThePageClosesCopiesNothing)
{
    copyThenOpenAnother();
    auto start = commands::startPaste (cycle, clipboard, 0, 0);
    ASSERT_TRUE (start.job.has_value());
    // Set before the carry begins, so it should stop before its first copy.
    const std::atomic<bool> closing { true };
    const auto carried = carryAssets (start.job->assets, start.job->projectFolder, start.job->projectSampleRate, &closing);
    EXPECT_TRUE (carried.result.failed());
    EXPECT_TRUE (carried.assets.empty());
    // An assets folder may exist as long as it holds no files.
    EXPECT_FALSE (otherFolder.getChildFile ("assets").exists() && otherFolder.getChildFile ("assets").getNumberOfChildFiles (juce::File::findFiles) > 0);
}
