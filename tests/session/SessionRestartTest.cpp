/*
 * Starts a session on a state folder and checks what it restores and what it writes back. One test
 * seeds a session file and a cached sound, runs two sessions in turn over that folder and compares
 * the views and the saved JSON. The other starts with no file and moves the rig's clock to make
 * the first save due. Each start must reach a restored view before anything is asserted.
 */
#include "SessionFixtures.h"
#include "SessionTestRig.h"
#include "session/SavedSession.h"
#include "session/SavedSessionStorage.h"
#include "session/SoundCache.h"

#include <gtest/gtest.h>

using namespace marrowick;
using sessiontest::Rig;

namespace
{
bool restored (const SessionView& v)
{
    return v.sessionRestored;
}
} // namespace

TEST (SessionRestart, ANewSessionOnTheSameStateFolderRestoresDraftsResultsAndTheJob)
{
    Rig rig;
    const auto stateFolder = rig.dir / "state";
    const auto wav = qvtest::toneWav (2, 44100, 4410);
    const auto id = qvtest::sha256Of (wav);
    // The cache file is named by the hash of its own bytes. Without it the restored selection
    // could not be reported as cached.
    qvtest::writeBytes (soundCacheFile (stateFolder, id), wav);

    // The session file of an earlier run whose job was still running.
    SavedSession earlier;
    earlier.jobId = "job-9";
    // A job saved as running cannot be confirmed by a session with no engine, so the views below
    // show it as lost while its results stay listed.
    earlier.jobState = "running";
    earlier.requestId = "0123456789abcdef0123456789abcdef";
    earlier.instanceId = "instance-0";
    earlier.resultIds = { id };
    earlier.selectedId = id;
    earlier.selectedMetadata = qvtest::artifactRecord (id);
    juce::String message;
    ASSERT_TRUE (qvtest::succeeded (writeSavedSession (stateFolder, earlier, true), message)) << message;

    rig.storageOverride = std::make_shared<SavedSessionStorage>();
    rig.start (false);
    ASSERT_TRUE (rig.waitForView (restored));
    {
        // The reference lives in its own block because the views are cleared further down, which
        // would leave it dangling.
        const auto& v = rig.views.back();
        EXPECT_EQ (v.jobId, "job-9");
        EXPECT_EQ (v.jobState, "lost");
        EXPECT_TRUE (v.resultsRecoveryPending);
        EXPECT_EQ (v.selectedItem.artifactId, id);
        EXPECT_TRUE (v.selectedItem.cached);
        ASSERT_EQ (v.braxelResults.size(), 1u);
    }

    rig.session->setPromptDraft ("glass pluck", 2.0, 2);
    GenerationOptions variation;
    variation.operation = "variation";
    variation.amount = 0.3;
    rig.session->changeGenerationOptions (variation, {});
    ModeDraft recipe;
    recipe.prompt = "recipe";
    recipe.variants = 1;
    rig.session->applyPlayRecipe (recipe);
    // The recipe is the last of the three changes sent, so its view is awaited before the session
    // is ended.
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.playRecipe.prompt == "recipe"; }));
    rig.session.reset(); // saves on the way out

    // Views of the first session already have the restored flag set and could satisfy the next
    // wait, so they are dropped first.
    rig.views.clear();
    rig.storageOverride = std::make_shared<SavedSessionStorage>();
    rig.start (false);
    ASSERT_TRUE (rig.waitForView (restored));
    const auto& v = rig.views.back();
    EXPECT_EQ (v.prompt, "glass pluck");
    EXPECT_EQ (v.durationSec, 2.0);
    EXPECT_EQ (v.variants, 2);
    EXPECT_EQ (v.options.operation, "variation");
    EXPECT_EQ (v.options.amount, 0.3);
    EXPECT_EQ (v.playRecipe.prompt, "recipe");
    EXPECT_EQ (v.playRecipe.variants, 1);
    EXPECT_EQ (v.jobId, "job-9");
    EXPECT_EQ (v.jobState, "lost");
    EXPECT_TRUE (v.resultsRecoveryPending);
    EXPECT_EQ (v.selectedId, id);
    EXPECT_EQ (v.selectedItem.artifactId, id);
    ASSERT_EQ (v.braxelResults.size(), 1u);
    EXPECT_TRUE (v.braxelResults[0].cached);

    const auto saved = juce::JSON::parse (stateFolder.getChildFile ("session.json"));
    EXPECT_EQ (saved["resultIds"][0].toString(), id);
    EXPECT_EQ (saved["selectedMetadata"]["artifactId"].toString(), id);
    // The instance id comes from the seeded file and must survive both runs.
    EXPECT_EQ (saved["instanceId"].toString(), "instance-0");
}

TEST (SessionRestart, AFirstRunWithoutASessionFileSavesTheKickRecipeHalfASecondLater)
{
    Rig rig;
    rig.useSavedSessionFile();
    rig.start (false, true);
    ASSERT_TRUE (rig.waitForView (restored));
    const auto& v = rig.views.back();
    EXPECT_TRUE (v.firstRunRecipeApplied);
    EXPECT_EQ (v.playRecipe.prompt, "A punchy electronic kick with a short deep tail");
    EXPECT_EQ (v.playRecipe.durationSec, 4.0);
    EXPECT_EQ (v.playRecipe.variants, 1);
    EXPECT_EQ (v.playRecipe.options, GenerationOptions());
    const auto file = rig.stateFolder().getChildFile ("session.json");
    EXPECT_FALSE (file.exists()); // the clock has not moved: the save is not due yet

    // Moving the clock only makes the save due; the file appears some real time later, so it is
    // polled for up to five seconds.
    rig.advance (501);
    ASSERT_TRUE (qvtest::waitUntil ([&] { return file.existsAsFile(); }, std::chrono::seconds (5)));
    const auto saved = rig.savedSession();
    EXPECT_EQ (saved.playRecipe.prompt, "A punchy electronic kick with a short deep tail");
    EXPECT_EQ (saved.playRecipe.variants, 1);
}
