// The LAB proof run on the workbench with the program's LAB page, the chain's earlier runs stood
// in for by the state they leave: its stage table, the appearance run in both themes, the page
// PNGs and lab-proof.json. Its captures go to build/screenshots/lab-proof/.
#include "ProofPreferences.h"
#include "ProofStageFixture.h"
#include "RunCaptures.h"

#include "core/ContentId.h"
#include "proof/ProofGenerationChecks.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
class LabProofRun : public apptest::ProofStageFixture
{
protected:
    // The run's own table with the check stages before the appearance stage left without their
    // bodies, the generation stage only adding the OSKEN insert its audit leaves for the
    // appearance captures: the frame, the appearance stage and the end over a project of one clip.
    static std::vector<ProofStage> frameStages()
    {
        auto stages = labProofStages();
        for (size_t i = 0; i + 3 < stages.size(); ++i)
            stages[i].body = {};
        stages[stages.size() - 3] = { stages[stages.size() - 3].name,
                                      [] (ProofRun& proof) { proof.appearance.oskenInsertId = addOskenInsert (proof.run.lab); } };
        return stages;
    }

    // The appearance stage's preference file in the run's own state folder.
    void openFrame (bool withClip)
    {
        ASSERT_NO_FATAL_FAILURE (preferences.isolate (dir / "state", dir / "home"));
        ASSERT_NO_FATAL_FAILURE (openAtChainEnd (withClip));
        preferences.bind (bench());
    }

    apptest::ProofPreferences preferences;
};
} // namespace

TEST_F (LabProofRun, RunsItsStagesInOrderAndReportsTheNotBuiltOnesWithoutFailingOrPassingThem)
{
    ASSERT_NO_FATAL_FAILURE (openFrame (true));
    const auto track = lab().editCycle().project().tracks.front();
    auto run = context();
    runLabProof (run, frameStages());

    const auto written = report();
    EXPECT_EQ (apptest::keysOf (written).joinIntoString (","),
               "sources,liveFiveLanePlayback,contrast,renderedText,accentButtonText,renderedTextMeasured,notBuilt,passed,checks,"
               "failures,fiveLaneBounceSha256,fiveLaneFrames,fiveLanePeak");
    EXPECT_EQ (written["passed"], juce::var (true));
    // The chain's 35 and the appearance stage's ten (its preference file, state, readability and palette).
    EXPECT_EQ ((int) written["checks"], 45);
    EXPECT_EQ (written["failures"].toString(), "");
    EXPECT_EQ (written["fiveLaneBounceSha256"].toString(), "5ha");
    EXPECT_EQ ((juce::int64) written["fiveLaneFrames"], 1234567);
    EXPECT_DOUBLE_EQ ((double) written["fiveLanePeak"], 0.5);
    // No failure: the framework's return value stays, and the program is asked to quit once.
    EXPECT_TRUE (ending.returnValues.empty());
    EXPECT_EQ (ending.quitRequests, 1);
    // The run state keeps the chain's tally; the proof run reports its own only in the file.
    EXPECT_EQ (bench().runState().labRunChecks, 35);

    // Twelve stages not built and the generation stage's checks, in stage order; never the end.
    juce::StringArray notBuilt;
    for (const auto& name : *written["notBuilt"].getArray())
        notBuilt.add (name.toString());
    ASSERT_EQ (notBuilt.size(), 13);
    EXPECT_EQ (notBuilt[1], "2 PITCH / TIME");
    EXPECT_EQ (notBuilt[12], "13 W4 and W5 generation workspace, readability audit (its checks)");

    // Two palette reports, light first; the audit measured the pages and popups of both themes.
    const auto* contrast = written["contrast"].getArray();
    ASSERT_NE (contrast, nullptr);
    ASSERT_EQ (contrast->size(), 2);
    EXPECT_EQ ((*contrast)[0]["appearance"].toString(), "light");
    EXPECT_EQ ((*contrast)[1]["appearance"].toString(), "dark");
    EXPECT_GT ((int) written["renderedTextMeasured"], 40);
    EXPECT_EQ (written["accentButtonText"].getArray()->size(), 0);

    juce::StringArray files { "play-with-lab-tab-1920x1080.png", "braxel-with-lab-tab-1920x1080.png",
                              "library-with-lab-tab-1920x1080.png" };
    for (const auto* theme : { "light", "dark" })
        files.addArray (apptest::appearanceSizedCaptures (theme));
    apptest::expectCaptures (output(), files);
    for (const auto* theme : { "light", "dark" })
    {
        const auto prefix = juce::String ("appearance-") + theme + "-";
        for (const auto& name : apptest::appearanceOtherCaptures (theme, true))
            EXPECT_TRUE (output().getChildFile (name).existsAsFile()) << name;
        // The scale captures are larger than their names say.
        const auto at200 = juce::ImageFileFormat::loadFrom (output().getChildFile (prefix + "lab-1280x800-at-200.png"));
        EXPECT_EQ (at200.getWidth(), 2560);
        EXPECT_EQ (at200.getHeight(), 1600);
        const auto at150 = juce::ImageFileFormat::loadFrom (output().getChildFile (prefix + "braxel-1280x800-at-150.png"));
        EXPECT_EQ (at150.getWidth(), 1920);
        EXPECT_EQ (at150.getHeight(), 1200);
    }
    keepCaptures ("with-clip");
    // Light again at the end, saved only in the run's own state folder.
    EXPECT_EQ (juce::JSON::parse (preferences.file())["appearance"].toString(), "light");
    EXPECT_TRUE (preferences.homeUntouched());

    // Back in light; the windows closed; the OSKEN insert the run added is gone again.
    EXPECT_EQ (visual::currentTheme(), visual::Theme::light);
    EXPECT_FALSE (lab().channelSettingsWindow().isShowing());
    EXPECT_EQ (lab().effectWindows().openCount(), 0u);
    EXPECT_EQ (lab().editCycle().project().tracks.front().inserts.size(), track.inserts.size());
    EXPECT_EQ (lab().viewMode(), lab::LabViewMode::edit);
    EXPECT_FALSE (lab().isInspectorOn());
}

TEST_F (LabProofRun, AChainThatFailedEarlierEndsWithOneItsSentencesFirstAndAnEmptyProjectSkipsTheTrackCaptures)
{
    ASSERT_NO_FATAL_FAILURE (openFrame (false));
    bench().runState().labRunFailures = { "five-lane bounce", "LIBRARY search filters immediately" };
    auto run = context();
    runLabProof (run, frameStages());

    const auto written = report();
    EXPECT_EQ (written["passed"], juce::var (false));
    EXPECT_EQ (written["failures"].toString(), "five-lane bounce; LIBRARY search filters immediately");
    // The chain's 35 and the appearance stage's ten (its preference file, state, readability and palette).
    EXPECT_EQ ((int) written["checks"], 45);
    EXPECT_EQ (ending.returnValues, std::vector<int> { 1 });
    EXPECT_EQ (ending.quitRequests, 1);
    // Without a track: everything up to the rename dialog, nothing of the clip or channel popups.
    for (const auto* theme : { "light", "dark" })
    {
        apptest::expectCaptures (output(), apptest::appearanceSizedCaptures (theme));
        const auto withoutClip = apptest::appearanceOtherCaptures (theme, false);
        for (const auto& name : withoutClip)
            EXPECT_TRUE (output().getChildFile (name).existsAsFile()) << name;
        for (const auto& name : apptest::appearanceOtherCaptures (theme, true))
        {
            if (! withoutClip.contains (name))
            {
                EXPECT_FALSE (output().getChildFile (name).exists()) << name;
            }
        }
    }
    keepCaptures ("empty-project");
}

TEST_F (LabProofRun, AFixtureChangedOnDiskBetweenStagesFailsTheCheckThatReadsItAndEndsWithOne)
{
    ASSERT_NO_FATAL_FAILURE (openAtChainEnd (true));
    const auto fixture = chainInputs (bench().runState()).getChildFile (candidateFileName (0));
    const auto sentence = juce::String ("the fixture is the one the chain wrote");
    juce::String noted;
    // A stage notes the fixture, the next one changes it on disk, the last checks it.
    const std::vector<ProofStage> stages {
        { "note", [&] (ProofRun&) { noted = sha256OfFile (fixture); }, true },
        { "change",
          [&] (ProofRun&) {
              const auto other = fixture.getSiblingFile (candidateFileName (1));
              ASSERT_TRUE (writeCandidateWav (fixture.getParentDirectory(), 1) && fixture.deleteFile() && other.copyFileTo (fixture));
          },
          true },
        { "check", [&] (ProofRun& proof) { proof.tally.recordCheck (sha256OfFile (fixture) == noted, sentence); }, true },
        { "not built", {} },
    };
    auto run = context();
    runLabProof (run, stages);

    const auto written = report();
    EXPECT_EQ (written["passed"], juce::var (false));
    EXPECT_EQ (written["failures"].toString(), sentence);
    EXPECT_EQ ((int) written["checks"], 36);
    ASSERT_EQ (written["notBuilt"].getArray()->size(), 1);
    EXPECT_EQ (written["notBuilt"][0].toString(), "4 not built");
    EXPECT_EQ (ending.returnValues, std::vector<int> { 1 });
    EXPECT_EQ (ending.quitRequests, 1);
}

TEST (ProofTally, CountsEveryCheckOnceAndAppendsOnlyTheFailedSentences)
{
    ProofTally tally { 35, { "earlier" } };
    tally.recordCheck (true, "passes");
    tally.recordCheck (false, "fails");
    tally.recordCheck (false, "fails");
    EXPECT_EQ (tally.checks, 38);
    EXPECT_EQ (tally.failures.joinIntoString ("|"), "earlier|fails|fails");
}
