// The W3 stage of the LAB proof run on the state the chain leaves: its own project of the two
// candidate WAVs, every check of the wave, and the skip when a fixture is missing. Its captures go
// to build/screenshots/lab-proof/wave3-<theme>/.
#include "ProofStageFixture.h"

#include "app/ProcessWorkbenchServices.h"

#include "proof/ProofOperations.h"
#include "proof/ProofStages.h"
#include "proof/RunRecorders.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
// With the program's panels: the REVIEW shelf the stage reads is the real one.
class ProofWaveThree : public apptest::ProofStageFixture, public ::testing::WithParamInterface<visual::Theme>
{
protected:
    ProofWaveThree() { programPanels = true; }
};

constexpr int checksOfTheWave = 21;
} // namespace

TEST_P (ProofWaveThree, MakesEveryCheckOfTheWaveOnItsOwnProjectAndLeavesNothingOpen)
{
    ASSERT_NO_FATAL_FAILURE (openAtChainEnd (false, GetParam()));
    GenerationRecord outside;
    auto generation = recordGeneration (lab(), outside);
    const auto& tally = runStage (waveThreeStage());
    keepCaptures (juce::String ("wave3-") + (GetParam() == visual::Theme::dark ? "dark" : "light"));

    EXPECT_EQ (tally.failures.joinIntoString ("\n"), "");
    EXPECT_EQ (tally.checks, checksOfTheWave);
    EXPECT_EQ (lab().editCycle().project().title, "Wave 3 Check");

    // The recorders are gone again: the callbacks the stage found are back.
    lab().handOff.onRequestGeneration ("after", 1.0, 1, {});
    EXPECT_EQ (outside.prompt, "after");
    generation.restore();

    // No window of the stage stays open, and the evidence is where the run keeps it.
    EXPECT_FALSE (lab().channelSettingsWindow().isShowing());
    EXPECT_EQ (lab().effectWindows().openCount(), 0u);
    ASSERT_NE (lab().dragTileWindow(), nullptr);
    EXPECT_FALSE (lab().dragTileWindow()->isVisible());
    for (const auto* name : { "w3-insert-rows-with-remove.png", "w3-reverb-editor.png", "w3-drag-tile.png", "w3-review-replace.png",
                              "w3-lower-panel-folded-1920x1080.png", "w3-render-card-library-1280x800.png" })
        EXPECT_TRUE (output().getChildFile (name).existsAsFile()) << name;
    // The REVIEW shelf paints no background of its own: it is taken over the page behind it, so its
    // light text stands on the dark theme's panel rather than on white.
    const auto shelf = juce::ImageFileFormat::loadFrom (output().getChildFile ("w3-review-replace.png"));
    ASSERT_TRUE (shelf.isValid());
    const auto behind = shelf.getPixelAt (shelf.getWidth() / 2, shelf.getHeight() - 8);
    EXPECT_EQ (behind.getAlpha(), 255);
    if (GetParam() == visual::Theme::dark)
        EXPECT_LT (behind.getPerceivedBrightness(), 0.3f) << behind.toDisplayString (true);
    else
        EXPECT_GT (behind.getPerceivedBrightness(), 0.7f) << behind.toDisplayString (true);
    const auto renders = lab().editCycle().projectFolder().getChildFile ("renders");
    EXPECT_TRUE (renders.getChildFile ("w3-library.wav").existsAsFile());
}

INSTANTIATE_TEST_SUITE_P (Themes, ProofWaveThree, ::testing::Values (visual::Theme::light, visual::Theme::dark),
                          [] (const auto& info) { return std::string (info.param == visual::Theme::dark ? "dark" : "light"); });

TEST_F (ProofWaveThree, WithOneInputWavFailsTheImportCheckAndSkipsTheRest)
{
    ASSERT_NO_FATAL_FAILURE (openAtChainEnd (false));
    const auto inputs = inputWavs (bench().runState());
    ASSERT_EQ (inputs.size(), 2);
    ASSERT_TRUE (inputs[1].deleteFile());

    const auto& tally = runStage (waveThreeStage());
    EXPECT_EQ (tally.checks, 1);
    EXPECT_EQ (tally.failures.joinIntoString ("\n"), "W3: the wave 3 check project imports two WAVs");
}
