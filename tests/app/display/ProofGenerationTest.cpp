// The proof run's generation stage (PLAY and BRAXEL recipes and models, the model of a source
// edit, the LAB AI window's model, the rendered-text audit's self-tests) and its appearance stage
// (both themes, the preference file, the palette) on the state the chain leaves. Captures go to
// build/screenshots/lab-proof/generation/.
#include "ProofStageFixture.h"

#include "ProofPreferences.h"

#include "proof/ProofStages.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
class ProofGeneration : public apptest::ProofStageFixture
{
protected:
    void openStages (bool withClip)
    {
        ASSERT_NO_FATAL_FAILURE (preferences.isolate (dir / "state", dir / "home"));
        ASSERT_NO_FATAL_FAILURE (openAtChainEnd (withClip));
        preferences.bind (bench());
    }

    juce::File state() const { return preferences.state; }

    apptest::ProofPreferences preferences;
};

constexpr int w4RecipeChecks = 7, w5SourceChecks = 5, w5LabAiChecks = 3, auditChecks = 2;
constexpr int appearanceChecks = 8, paletteChecks = 2;

// This workbench has no engine session, so its composer takes no operation or recipe: the checks
// of what the composer keeps say so, one sentence each. (The whole stage passes in the LAB chain,
// whose workbench has its session.)
const juce::StringArray composerWithoutSession {
    "W4: PLAY takes Music and a class from its recipe panel",
    "W4: in BRAXEL's source modes the hidden recipe panel holds BRAXEL's recipe, not PLAY's",
    "W4: an engine reload while BRAXEL is in Variation leaves BRAXEL as it was (no switch to Text to Audio with PLAY's recipe)",
    "W4: the recipe panel cannot write into BRAXEL's source modes",
    "W4: PLAY's Music choice is kept while the engine is not ready",
    "W5: a source made with Sound edits on Sound, whatever the choice; no choice is offered",
};
} // namespace

TEST_F (ProofGeneration, GenerationStageChecksTheLabAiWindowAndTheAuditAndPutsTheWorkspaceBack)
{
    ASSERT_NO_FATAL_FAILURE (openStages (true));
    const auto page = bench().workspaceMode();
    const auto view = bench().controller().view();
    const bool generateBound = (bool) lab().handOff.onRequestGeneration;

    const auto& tally = runStage (generationStage());
    EXPECT_EQ (tally.failures, composerWithoutSession);
    EXPECT_EQ (tally.checks, w4RecipeChecks + w5SourceChecks + w5LabAiChecks + auditChecks);

    EXPECT_EQ (bench().workspaceMode(), page);
    EXPECT_EQ (bench().controller().view().ready, view.ready);
    EXPECT_EQ (bench().controller().view().musicAvailable, view.musicAvailable);
    EXPECT_EQ (bench().controller().view().source, view.source);
    EXPECT_EQ ((bool) lab().handOff.onRequestGeneration, generateBound);
    // The audit's insert waits for the appearance captures.
    EXPECT_TRUE (appearance->oskenInsertId.isNotEmpty());
    EXPECT_EQ (lab().effectWindows().openCount(), 0u);
}

TEST_F (ProofGeneration, WithoutAClipTheLabAiChecksAreSkippedAndTheRealPanelAuditFails)
{
    ASSERT_NO_FATAL_FAILURE (openStages (false));
    const auto& tally = runStage (generationStage());
    EXPECT_EQ (tally.checks, w4RecipeChecks + w5SourceChecks + auditChecks);
    auto expected = composerWithoutSession;
    expected.add ("W4: in the real AI panel the prompt is readable, and the same prompt drawn in the field's own colour is flagged");
    EXPECT_EQ (tally.failures, expected);
    EXPECT_TRUE (appearance->oskenInsertId.isEmpty());
}

TEST_F (ProofGeneration, AppearanceStagePassesInBothThemesAndTouchesOnlyTheRunsStateFolder)
{
    ASSERT_NO_FATAL_FAILURE (openStages (true));
    const auto inserts = lab().editCycle().project().tracks.front().inserts.size();
    (void) runStage (generationStage());
    tally = {};
    const auto& result = runStage (appearanceStage());
    EXPECT_EQ (result.failures.joinIntoString ("; "), "");
    EXPECT_EQ (result.checks, appearanceChecks + paletteChecks);

    EXPECT_EQ (visual::currentTheme(), visual::Theme::light);
    EXPECT_EQ (juce::JSON::parse (preferences.file())["appearance"].toString(), "light") << preferences.file().loadFileAsString();
    EXPECT_TRUE (preferences.homeUntouched()) << "nothing is written under HOME";
    EXPECT_EQ (lab().editCycle().project().tracks.front().inserts.size(), inserts) << "the audit's insert is removed";
    EXPECT_TRUE (output().getChildFile ("appearance-dark-osken-editor.png").existsAsFile());

    const auto& report = *bench().runState().labRunReport;
    ASSERT_EQ (report.getProperty ("contrast").getArray()->size(), 2);
    EXPECT_GT ((int) report.getProperty ("renderedTextMeasured"), 40);
    EXPECT_EQ (report.getProperty ("renderedText").getArray()->size(), 0);
    EXPECT_EQ (report.getProperty ("accentButtonText").getArray()->size(), 0);
    keepCaptures ("generation");
}

// A preference file the run cannot judge, and a runtime file that carries the appearance, fail
// exactly their checks.
TEST_F (ProofGeneration, AppearanceChecksFailOnARuntimeFileWithTheAppearanceAndWithoutTheRunsStateFolder)
{
    ASSERT_NO_FATAL_FAILURE (openStages (true));
    ASSERT_TRUE (state().getChildFile ("marrowick-runtime.json").replaceWithText ("{\"appearance\":\"dark\"}"));
    auto& result = runStage (appearanceStage());
    EXPECT_EQ (result.checks, appearanceChecks + 1 + paletteChecks);
    EXPECT_EQ (result.failures, juce::StringArray { "APPEARANCE: the engine runtime file carries no appearance" });

    // Outside the run's own state folder the run neither reads nor writes a preference file.
    (void) state().getChildFile ("marrowick-runtime.json").deleteFile();
    preferences.stateEnvironment.emplace ("MW_CLIENT_STATE_DIR", nullptr);
    result = {};
    (void) runStage (appearanceStage());
    for (const auto* sentence : { "APPEARANCE: no preference file means LIGHT",
                                  "APPEARANCE: Dark is applied live and saved in ui-preferences.json (UI-only, isolated state root)",
                                  "APPEARANCE: an unreadable preference falls back to LIGHT and is left as it was",
                                  "APPEARANCE: back to Light, saved, nothing else changed" })
        EXPECT_TRUE (result.failures.contains (sentence)) << sentence;
    EXPECT_TRUE (preferences.homeUntouched());
}
