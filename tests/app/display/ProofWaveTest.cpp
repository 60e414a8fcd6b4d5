// The proof run's wave stages B2 (paste, reverse, ADD SOUND's placement) and W2 (FX badges, effect
// editors, stems, bounce in place, PROCESS, SEND TO BRAXEL) on the program's LAB page, each from
// its own fresh project of the two input WAVs. Captures go to build/screenshots/lab-proof/wave/.
#include "ProofStageFixture.h"

#include "model/ProjectQueries.h"
#include "proof/ProofStages.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
class ProofWave : public apptest::ProofStageFixture, public ::testing::WithParamInterface<visual::Theme>
{
protected:
    ProofWave() { programPanels = true; }

    juce::var reportKey (const char* key)
    {
        auto* object = bench().runState().labRunReport.get();
        return object != nullptr ? object->getProperty (key) : juce::var();
    }
    bool reportHas (const char* key)
    {
        auto* object = bench().runState().labRunReport.get();
        return object != nullptr && object->hasProperty (key);
    }
};

const char* themeName (visual::Theme theme) { return theme == visual::Theme::dark ? "dark" : "light"; }
} // namespace

// Both waves in the chain's order pass every check on their own projects, report the stem's and the
// project's length, and leave the ADD SOUND panel, the windows and the recorders as they found them.
TEST_P (ProofWave, BothWavesPassOnTheirFreshProjects)
{
    ASSERT_NO_FATAL_FAILURE (openAtChainEnd (false, GetParam()));
    auto& t = runStage (waveOneStage());
    EXPECT_EQ (t.checks, 9);
    EXPECT_TRUE (t.failures.isEmpty()) << t.failures.joinIntoString ("; ");
    EXPECT_FALSE (reportHas ("reverseStatus"));
    EXPECT_FALSE (reportHas ("reverseRenderStatus"));
    EXPECT_FALSE (lab().sourcePanel().isVisible());

    const auto send = lab().handOff.onUseAsBraxelSource ? 1 : 0;
    runStage (waveTwoStage());
    EXPECT_EQ (t.checks, 9 + 25);
    EXPECT_TRUE (t.failures.isEmpty()) << t.failures.joinIntoString ("; ");
    EXPECT_EQ (lab().editCycle().project().title, "Wave 2 Check");
    ASSERT_TRUE (reportHas ("stemFrames") && reportHas ("projectFrames"));
    EXPECT_GE ((juce::int64) reportKey ("stemFrames"), (juce::int64) reportKey ("projectFrames"));
    EXPECT_EQ ((juce::int64) reportKey ("projectFrames"), lab::projectEndFrame (lab().editCycle().project()));
    EXPECT_EQ (lab().handOff.onUseAsBraxelSource ? 1 : 0, send) << "the send recorder is put back";
    EXPECT_EQ (lab().effectWindows().openCount(), 0u);
    EXPECT_FALSE (lab().channelSettingsWindow().isShowing());

    for (const auto* name : { "b2-reversed-clip-1920x1080.png", "b2-add-sound-moved-1280x800.png", "w2-delay-editor-synced.png",
                              "w2-chorus-editor.png", "w2-distortion-editor.png", "w2-filter-editor-handle.png",
                              "w2-lab-with-layer-b-1920x1080.png", "w2-bounce-in-place-1920x1080.png", "w2-process-shelf-1920x1080.png",
                              "w2-render-card-braxel-1440x900.png" })
        EXPECT_TRUE (output().getChildFile (name).existsAsFile()) << name;
    const auto renders = lab().editCycle().projectFolder().getChildFile ("renders");
    EXPECT_TRUE (renders.getChildFile ("w2-braxel.wav").existsAsFile());
    keepCaptures (juce::String ("wave/") + themeName (GetParam()));
}

INSTANTIATE_TEST_SUITE_P (Themes, ProofWave, ::testing::Values (visual::Theme::light, visual::Theme::dark),
                          [] (const auto& info) { return juce::String (themeName (info.param)).toStdString(); });

class ProofWaveFixtures : public apptest::ProofStageFixture
{
};

// An "inputs" folder with one WAV fails each wave's import check and skips the rest of the wave:
// one check each, no stem lengths in the report.
TEST_F (ProofWaveFixtures, OneInputWavFailsEachWavesImportAndSkipsIt)
{
    ASSERT_NO_FATAL_FAILURE (openAtChainEnd (false));
    const auto wavs = chainInputs (bench().runState()).findChildFiles (juce::File::findFiles, false, "*.wav");
    ASSERT_EQ (wavs.size(), 2);
    ASSERT_TRUE (wavs.getLast().deleteFile());

    auto& t = runStage (waveOneStage());
    runStage (waveTwoStage());
    EXPECT_EQ (t.checks, 2);
    EXPECT_EQ (t.failures.joinIntoString ("; "),
               "B2: the wave 1 check project imports two WAVs; W2: the wave 2 check project imports two WAVs");
    auto* report = bench().runState().labRunReport.get();
    EXPECT_FALSE (report->hasProperty ("stemFrames") || report->hasProperty ("projectFrames"));
    EXPECT_FALSE (report->hasProperty ("reverseStatus") || report->hasProperty ("reverseRenderStatus"));
}
