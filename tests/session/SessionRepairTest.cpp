#include "session/SessionEngineSetupServices.h"

#include "engine/ConnectionRepairScene.h"

#include <gtest/gtest.h>

using namespace marrowick;
using enginetest::RepairScene;
namespace msg = marrowick::connection_repair_messages;

// The session's repair command repairs the runtime connection file beside the program, with the
// installation the session verified, and passes every refusal on as it is.
TEST (SessionRepair, RepairsTheRuntimeFileBesideTheProgram)
{
    qvtest::PrivateLocks locks;
    RepairScene s;
    qvtest::ExecutableFolder exe (s.exe);
    const auto setup = makeSessionEngineSetup();
    SessionEngineSetup::EngineLocation location;
    location.launcher = s.verification.launcherFile;
    location.engineFolder = s.verification.engineFolder;
    location.verification = s.verification;

    const auto choice = s.choose (true);
    const auto repaired = setup->repairSavedConnection (choice, location);
    EXPECT_TRUE (repaired.ok);
    EXPECT_EQ (repaired.message, msg::repaired);
    const auto saved = readSavedConnection (s.runtimeFile);
    EXPECT_TRUE (saved.usable) << saved.message;
    EXPECT_EQ (saved.stateDirectory, s.state);

    // The same choice again: the file it was made for has changed since.
    const auto again = setup->repairSavedConnection (choice, location);
    EXPECT_FALSE (again.ok);
    EXPECT_EQ (again.message, msg::changedSinceChoice);
}
