// The LAB proof run's first three stages (what the sourcing run left, PITCH / TIME across a lost
// cache and a reopen, the E1 clip edits) on the program's LAB page with the project the sourcing
// run leaves built in the test. Their captures go to build/screenshots/lab-proof/sourcing/.
#include "ProofStageFixture.h"
#include "RunCaptures.h"

#include "core/ContentId.h"
#include "lab/ClipCommands.h"
#include "model/ProjectQueries.h"
#include "proof/ProofOperations.h"
#include "proof/ProofStages.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
const juce::String addAsTrackSentence = "ADD AS TRACK: new track at the playhead captured at Generate, candidate provenance, not kept";
const juce::String retrievedSentence = "the retrieved Library sound is inserted after download";
const juce::String crowdedSentence
    = "a stretch into the next clip crossfades (X1) or, if it would cover it, is refused with nothing changed";
const juce::String singleSentence = "a single-clip track exists for the pitch/time check";
const juce::String appliesSentence = "PITCH / TIME applies: exact processed length, source unchanged";
const juce::String plainSentence = "E1: a plain clip exists for editing checks";

// The checks of each stage on a project that has all it needs.
constexpr int sourcingChecks = 4, pitchTimeChecks = 7, editingChecks = 14;

class ProofSourcing : public apptest::ProofStageFixture
{
protected:
    // What the sourcing run leaves, on a page at the chain's end: candidate A at frame 0 with
    // candidate D dropped on its track at `dropAt` (the first track holds two clips), the track "B"
    // that ADD AS TRACK made at 132300 from a generated result, and the retrieved Library sound
    // on its own track "Atmospheric texture". Without `complete` only the first track is there.
    void openAtSourcingEnd (int64_t dropAt, bool complete = true, visual::Theme theme = visual::Theme::light)
    {
        ASSERT_NO_FATAL_FAILURE (openAtChainEnd (false, theme));
        auto& state = bench().runState();
        const auto inputs = chainInputs (state);
        ASSERT_TRUE (writeCandidateWav (inputs, 2) && writeCandidateWav (inputs, 3));
        state.sourcingDropFrame = dropAt;
        const auto candidate = [&] (int k, int32_t kind, const juce::String& title) {
            return makeFixtureSound (kind, inputs, candidateFileName (k), title, {}, 2.0, true);
        };
        ASSERT_NO_FATAL_FAILURE (place (candidate (0, lab::SourceItem::engineSound, "A"), {}, 0));
        ASSERT_NO_FATAL_FAILURE (place (candidate (3, lab::SourceItem::engineSound, "D"), project().tracks.front().trackId, dropAt));
        if (complete)
        {
            ASSERT_NO_FATAL_FAILURE (place (candidate (1, lab::SourceItem::engineSound, "B"), {}, 132300));
            ASSERT_NO_FATAL_FAILURE (place (candidate (2, lab::SourceItem::librarySound, "Atmospheric texture"), {}, 0));
        }
        lab().transport().seekTo (0);
    }

    void place (const lab::SourceItem& item, const juce::String& trackId, int64_t frame)
    {
        const auto clips = totalClipCount (project());
        lab().importSources ({ item }, trackId, frame);
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return totalClipCount (project()) == clips + 1; }, std::chrono::seconds (30)))
            << lab().controller().statusLine().text();
        settleLab();
    }

    const lab::Project& project() { return lab().editCycle().project(); }
    juce::File renders() { return lab().editCycle().projectFolder().getChildFile ("renders"); }
    const lab::Clip& firstClip() { return project().tracks.front().clips.front(); }

    ProofTally& runAllThree()
    {
        for (const auto& stage : { sourcingResultsStage(), pitchTimeStage(), editingStage() })
            runStage (stage);
        return tally;
    }
};

// The parameter: the dark theme.
class ProofSourcingInTheme : public ProofSourcing, public testing::WithParamInterface<bool>
{
};
} // namespace

TEST_P (ProofSourcingInTheme, PassOnTheStateTheSourcingRunLeavesWithTheirEvidence)
{
    const bool dark = GetParam();
    ASSERT_NO_FATAL_FAILURE (openAtSourcingEnd (100000, true, dark ? visual::Theme::dark : visual::Theme::light));
    const auto graph = graphFingerprint (project());
    const auto& tally = runAllThree();
    EXPECT_EQ (tally.failures.joinIntoString ("; "), "");
    EXPECT_EQ (tally.checks, sourcingChecks + pitchTimeChecks + editingChecks);

    // The bounces, and the reopened render byte for byte the one before the cache was lost.
    for (const auto* name : { "after-sourcing.wav", "pt-before.wav", "pt-after.wav", "e1-a.wav", "e1-b.wav", "e1-c.wav", "e1-d.wav" })
        EXPECT_TRUE (renders().getChildFile (name).existsAsFile()) << name;
    EXPECT_EQ (sha256OfFile (renders().getChildFile ("pt-after.wav")), sha256OfFile (renders().getChildFile ("pt-before.wav")));
    EXPECT_FALSE (lab().editCycle().projectFolder().getChildFile ("cache/pt").findChildFiles (juce::File::findFiles, true, "*.wav").isEmpty());

    // Every edit undone or reverted: the reopened project with the stretch taken off again is the one
    // the stages found, and E1 left it so.
    EXPECT_EQ (graphFingerprint (project()), graph);
    for (const auto& track : project().tracks)
        for (const auto& clip : track.clips)
            EXPECT_FALSE (lab::pitchTimeSettings (clip).has_value()) << track.name;
    EXPECT_EQ (totalClipCount (project()), 4);
    EXPECT_EQ (lab().lowerTab(), lab::LowerTab::clip);

    juce::StringArray captures { "lab-after-sourcing-1920x1080.png" };
    for (const auto* name : { "lab-pitch-time", "lab-e1-edit" })
        for (const auto* size : { "-1920x1080.png", "-1440x900.png", "-1280x800.png" })
            captures.add (juce::String (name) + size);
    apptest::expectCaptures (output(), captures);
    keepCaptures (dark ? "sourcing/dark" : "sourcing/light");
}

INSTANTIATE_TEST_SUITE_P (Themes, ProofSourcingInTheme, testing::Bool(),
                          [] (const auto& info) { return info.param ? "dark" : "light"; });

// The crowded clip's stretch by 1.25: into its neighbour it crossfades, with room it just
// applies, and over the whole of a short neighbour it is refused; each time the project ends as it was.
TEST_F (ProofSourcing, TheCrowdedClipsStretchCrossfadesAppliesOrIsRefusedAndLeavesNothingBehind)
{
    struct Case
    {
        const char* name;
        int64_t dropAt;
        int64_t neighbourEnd;  // 0: D keeps its length
    };
    const Case cases[] = {
        { "into the neighbour", 100000, 0 },
        { "with room", 150000, 0 },
        { "over a short neighbour", 100000, 105000 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_NO_FATAL_FAILURE (openAtSourcingEnd (c.dropAt));
        if (c.neighbourEnd > 0)
        {
            const auto neighbour = project().tracks.front().clips.back().clipId;
            ASSERT_TRUE (lab::commands::trimEdge (lab().editCycle(), neighbour, false, c.neighbourEnd).wasOk());
        }
        const auto before = firstClip();
        tally = {};
        runStage (pitchTimeStage());
        EXPECT_EQ (tally.failures.joinIntoString ("; "), "");
        EXPECT_EQ (tally.checks, pitchTimeChecks);
        EXPECT_EQ (firstClip().clipId, before.clipId);
        EXPECT_EQ (firstClip().timelineDurationFrames, before.timelineDurationFrames);
        EXPECT_FALSE (lab::pitchTimeSettings (firstClip()).has_value());
        window.reset();
        runContext.reset();
        appearance.reset();
    }
}

// A stage that lacks its fixture fails the first check that needs it and skips the rest.
TEST_F (ProofSourcing, WithoutTheSourcedTracksEachStageFailsItsFirstCheckThatNeedsThem)
{
    ASSERT_NO_FATAL_FAILURE (openAtSourcingEnd (100000, false));
    const auto& tally = runAllThree();
    const juce::StringArray expected { addAsTrackSentence, retrievedSentence, singleSentence, plainSentence };
    EXPECT_EQ (tally.failures.joinIntoString ("|"), expected.joinIntoString ("|"));
    // Sourcing makes all four; PITCH / TIME the crowded clip's and the single clip's; E1 its first.
    EXPECT_EQ (tally.checks, sourcingChecks + 2 + 1);
}

// The single clip's source changes on disk after the sourcing stage: PITCH / TIME refuses to
// render it, the proof run ends with 1 and the report names the check.
TEST_F (ProofSourcing, ASourceChangedOnDiskBetweenStagesFailsThePitchTimeCheckAndEndsWithOne)
{
    ASSERT_NO_FATAL_FAILURE (openAtSourcingEnd (100000));
    const std::vector<ProofStage> stages {
        sourcingResultsStage(),
        { "change the single clip's source",
          [this] (ProofRun&) {
              const auto& clip = project().tracks[1].clips.front();
              const auto* asset = lab::findAsset (project(), clip.assetSha256);
              ASSERT_NE (asset, nullptr);
              const auto source = lab().editCycle().projectFolder().getChildFile (asset->path);
              juce::MemoryBlock other;
              ASSERT_TRUE (chainInputs (bench().runState()).getChildFile (candidateFileName (0)).loadFileAsData (other));
              ASSERT_TRUE (source.replaceWithData (other.getData(), other.getSize()));
          },
          true },
        pitchTimeStage(),
        editingStage(),
    };
    auto run = context();
    runLabProof (run, stages);

    const auto written = report();
    EXPECT_EQ (written["passed"], juce::var (false));
    // Only that check: the bounce and the edits play what was decoded before the change.
    EXPECT_EQ (written["failures"].toString(), appliesSentence);
    EXPECT_EQ (ending.returnValues, std::vector<int> { 1 });
    EXPECT_EQ (ending.quitRequests, 1);
}
