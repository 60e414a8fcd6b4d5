/*
 * Checks that an engine setup writes a moved engine's location to the saved connection only after
 * confirmation, by submitting the same location twice, first unconfirmed and then confirmed.
 */
#include "session/SessionEngineSetupServices.h"

#include "engine/EngineLocationSaveFixture.h"
#include "engine/RuntimeConnection.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

using namespace marrowick;
namespace msg = marrowick::engine_location_save_messages;

using enginetest::EngineLocationSave;

TEST_F (EngineLocationSave, SessionSetupSavesOnlyALocatedMove)
{
    qvtest::ExecutableFolder exe (runtimeFolder);
    const auto setup = makeSessionEngineSetup();
    SessionEngineSetup::EngineLocation location;
    location.launcher = verification.launcherFile;
    location.engineFolder = verification.engineFolder;
    location.verification = verification;

    // With the old folder gone the new location counts as a move, so the unconfirmed call must
    // leave the old launcher saved.
    oldFolder.deleteRecursively();
    juce::String message;
    EXPECT_FALSE (qvtest::succeeded (setup->checkEngineConfiguration (location, state, library, false), message));
    EXPECT_EQ (message, msg::movedNotConfirmed);
    EXPECT_EQ (readSavedConnection (runtimeFile).launcherPath, oldLauncher);

    // Cleared so that a failure prints this call's message, not the earlier refusal.
    message.clear();
    EXPECT_TRUE (qvtest::succeeded (setup->checkEngineConfiguration (location, state, library, true), message)) << message;
    EXPECT_EQ (readSavedConnection (runtimeFile).launcherPath, verification.launcherFile);
}
