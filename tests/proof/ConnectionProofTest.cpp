// The connection facts of the preview run: the folders and overrides as the program resolves them.
#include "engine/RuntimeConnection.h"
#include "proof/ConnectionProof.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
class ConnectionProof : public ::testing::Test
{
protected:
    // No runtime connection file beside the (pretended) executable.
    void SetUp() override
    {
        (temp / "exe").createDirectory();
        // Points the lookup at an empty folder, so a connection file beside the real test binary
        // cannot change the results.
        setExecutableFolderOverride (temp / "exe");
    }
    // Clears the override, which would otherwise stay in force for later tests. GoogleTest calls
    // this before the fixture's members are destroyed, so the folder still exists at that point.
    void TearDown() override { setExecutableFolderOverride ({}); }
    qvtest::TempDir temp;
};
} // namespace

TEST_F (ConnectionProof, TheStateOverrideGivesBothFoldersAndTheKeysComeInOrder)
{
    // The folder is only named, never created here: the proof reports the resolved path whether or
    // not it exists.
    const auto state = temp / "state";
    qvtest::ScopedEnvironment stateDir ("MW_CLIENT_STATE_DIR", state.getFullPathName().toRawUTF8());
    qvtest::ScopedEnvironment launcher ("MW_LAUNCHER_PATH", "/opt/engine/launcher.exe");
    const auto proof = connectionProof (true, 7);
    EXPECT_EQ (proof["ready"], juce::var (true));
    EXPECT_EQ (proof["stateDirectory"].toString(), state.getFullPathName());
    EXPECT_EQ (proof["libraryRoot"].toString(), state.getChildFile ("Library").getFullPathName());
    // The variable is set, yet the path stays empty. The path and the override flag are separate
    // facts, and the flag below is still true.
    EXPECT_EQ (proof["launcherPath"].toString(), "") << "no runtime connection file";
    EXPECT_EQ (proof["stateEnvironmentOverride"], juce::var (true));
    EXPECT_EQ (proof["launcherEnvironmentOverride"], juce::var (true));
    EXPECT_EQ ((int) proof["libraryCount"], 7);
    // The order is checked as well as the names, since a juce::DynamicObject keeps its properties
    // in the order they were added.
    const juce::StringArray order { "ready", "stateDirectory", "libraryRoot", "launcherPath", "stateEnvironmentOverride",
                                    "launcherEnvironmentOverride", "libraryCount" };
    const auto& properties = proof.getDynamicObject()->getProperties();
    // Equal sizes are required first, so that getName() stays within range in the loop.
    ASSERT_EQ (properties.size(), order.size());
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ (properties.getName (i).toString(), order[i]);
}

TEST_F (ConnectionProof, EmptyOrRelativeOverridesAreNotTakenAsFolders)
{
    struct Case
    {
        const char* stateValue;
        bool overrideSet;
    };
    // The flag tells whether the variable holds text, not whether the text is usable:
    // "relative/state" counts as set but resolves to no folder, while an empty value counts the
    // same as an unset one.
    for (const auto& c : { Case { "", false }, Case { "relative/state", true }, Case { nullptr, false } })
    {
        qvtest::ScopedEnvironment stateDir ("MW_CLIENT_STATE_DIR", c.stateValue);
        qvtest::ScopedEnvironment launcher ("MW_LAUNCHER_PATH", "");
        const auto proof = connectionProof (false, 0);
        // Gives the unset case a readable label, so that a failure there can be told from one with
        // the empty string.
        const auto label = juce::String (c.stateValue == nullptr ? "(unset)" : c.stateValue);
        EXPECT_EQ (proof["stateEnvironmentOverride"], juce::var (c.overrideSet)) << label;
        EXPECT_EQ (proof["launcherEnvironmentOverride"], juce::var (false)) << label;
        // Without a usable override and without a runtime connection file nothing is resolved.
        EXPECT_EQ (proof["stateDirectory"].toString(), "") << label;
        EXPECT_EQ (proof["libraryRoot"].toString(), "") << label;
        EXPECT_EQ (proof["ready"], juce::var (false));
    }
}
