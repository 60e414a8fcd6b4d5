// The proof run's effect, channel and recovery stage on the workbench with the program's LAB page:
// the state the chain leaves with a second track, in both themes; then projects that lack what the
// stage needs. Its captures go to build/screenshots/lab-proof/effects-<theme>/.
#include "ProofStageFixture.h"

#include "model/LabRoot.h"
#include "proof/ProofStages.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
class ProofEffectsBase : public apptest::ProofStageFixture
{
protected:
    // The chain's end with "First" at 0 and, when asked, "B" at 22050 on a track of its own.
    void openWithTracks (bool second, visual::Theme theme = visual::Theme::light)
    {
        ASSERT_NO_FATAL_FAILURE (openAtChainEnd (true, theme));
        if (second)
        {
            juce::String error;
            const auto inputs = chainInputs (bench().runState());
            ASSERT_TRUE (importAudioFile (lab(), inputs.getChildFile (candidateFileName (1)), "B", 22050, error)) << error;
        }
    }
};

class ProofEffects : public ProofEffectsBase, public ::testing::WithParamInterface<visual::Theme>
{
};

// A project the stage cannot start from: its first check fails; with one track the stage goes
// straight on to the recovery checks.
struct MissingFixture
{
    const char* what;
    bool secondTrack;
    bool masterInsert;
    int checks;  // 0: not compared
};

class ProofEffectsFixture : public ProofEffectsBase, public ::testing::WithParamInterface<MissingFixture>
{
};

constexpr int checksOfTheWholeStage = 34;
} // namespace

TEST_P (ProofEffects, DrivesTheEffectsChannelSettingsAndRecoveryWithoutAFailure)
{
    ASSERT_NO_FATAL_FAILURE (openWithTracks (true, GetParam()));
    const auto& tally = runStage (effectsStage());
    EXPECT_EQ (tally.failures.joinIntoString ("; "), "");
    EXPECT_EQ (tally.checks, checksOfTheWholeStage);

    // Its window and workspace captures in the run folder.
    for (const auto* name : { "g2-editor-osken-1000x680.png", "g2-editor-filter-720x500.png", "g2-editor-distortion-1000x680.png",
                              "g2-channel-inserts-window-1320x820.png", "g2-channel-eq-window-940x600.png",
                              "g2-window-add-effect-window-1320x820.png", "g2-channel-master-window-1320x820.png",
                              "g2-edit-inspector-1920x1080.png", "g2-add-effect-1920x1080.png", "g2-edit-fx-badges-1440x900.png",
                              "g2-mix-fx-1280x800.png" })
        EXPECT_TRUE (output().getChildFile (name).existsAsFile()) << name;
    keepCaptures (GetParam() == visual::Theme::light ? "effects-light" : "effects-dark");

    // The windows are closed again and the inspector hidden.
    EXPECT_EQ (lab().effectWindows().openCount(), 0u);
    EXPECT_FALSE (lab().channelSettingsWindow().isShowing());
    EXPECT_FALSE (lab().isInspectorOn());
    // The proof project is back for the stages after this one, and the recovered one is saved.
    const auto& project = lab().editCycle().project();
    ASSERT_EQ (project.tracks.size(), 2u);
    EXPECT_EQ (project.tracks[1].name, "B");
    const auto recovered = lab::labRoot().findChildFiles (juce::File::findDirectories, false, "Never saved*");
    ASSERT_EQ (recovered.size(), 1);
    EXPECT_TRUE (recovered[0].getChildFile ("project.json").existsAsFile());
}

INSTANTIATE_TEST_SUITE_P (BothThemes, ProofEffects, ::testing::Values (visual::Theme::light, visual::Theme::dark),
                          [] (const auto& info) { return std::string (info.param == visual::Theme::light ? "Light" : "Dark"); });

TEST_P (ProofEffectsFixture, FailsTheFirstCheck)
{
    const auto& row = GetParam();
    ASSERT_NO_FATAL_FAILURE (openWithTracks (row.secondTrack));
    if (row.masterInsert)
        lab().channelActions().addInsert (lab::masterChannelId, "chorus");
    const auto& result = runStage (effectsStage());
    EXPECT_TRUE (result.failures.contains ("G2: the proof project has tracks and no effects yet")) << result.failures.joinIntoString ("; ");
    if (row.checks > 0)
    {
        EXPECT_EQ (result.checks, row.checks);
        EXPECT_EQ (result.failures.size(), 1) << result.failures.joinIntoString ("; ");
    }
}

INSTANTIATE_TEST_SUITE_P (Projects, ProofEffectsFixture,
                          ::testing::Values (MissingFixture { "OneTrack", false, false, 5 }, MissingFixture { "AnEffectOnMaster", true, true, 0 }),
                          [] (const auto& info) { return std::string (info.param.what); });
