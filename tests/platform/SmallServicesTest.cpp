/*
 * Checks small platform services against the real file system and process environment: the write
 * probe, the registry path, the environment defaults and the run folders. Tests that depend on
 * variables set them through scoped objects, where nullptr means unset, so the machine's own
 * settings do not decide the result. Inner blocks end one value before the next case sets another.
 * applyEnvironmentDefaults() takes no arguments and returns nothing, so its tests set the
 * variables, call it and read the environment back.
 */
#include "platform/Environment.h"
#include "platform/ProbeFile.h"
#include "platform/Registry.h"
#include "platform/RunFolders.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

using namespace marrowick::platform;

namespace
{
using ScopedVariable = qvtest::ScopedEnvironment;

TEST (ProbeFileTest, ProbeLeavesNothingAndNeverTouchesAnExistingFile)
{
    qvtest::TempDir temp;
    EXPECT_TRUE (writeProbeFile (temp.file(), ".probe"));
    EXPECT_EQ (temp.file().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 0);
    // The count above skips hidden files, and a leading dot hides a name on Linux, so the probe's
    // own name has to be looked up directly.
    EXPECT_FALSE ((temp / ".probe").exists());

    (temp / ".taken").replaceWithText ("mine");
    // A taken name is a refusal, not an overwrite: the result is false and the text stays.
    EXPECT_FALSE (writeProbeFile (temp.file(), ".taken"));
    EXPECT_EQ ((temp / ".taken").loadFileAsString(), "mine");

    EXPECT_FALSE (writeProbeFile (temp / "missing", ".probe"));
    // The name may not lead out of the folder it is given for.
    EXPECT_FALSE (writeProbeFile (temp.file(), "../escape"));
}

TEST (RegistryTest, DefaultFileFollowsTheConfigFolder)
{
    // With this variable unset the path has to come from the config folder, which is what the test
    // is about.
    ScopedVariable registry ("MW_REGISTRY_FILE", nullptr);
    {
        ScopedVariable config ("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ (registryFile(), juce::File ("/cfg/marrowick/registry.json"));
    }
    // Without a config folder the path is built from HOME, with .config put between: /home/someone
    // becomes /home/someone/.config/marrowick/registry.json.
    ScopedVariable config ("XDG_CONFIG_HOME", nullptr);
    ScopedVariable home ("HOME", "/home/someone");
    EXPECT_EQ (registryFile(), juce::File ("/home/someone/.config/marrowick/registry.json"));
}

TEST (EnvironmentTest, DefaultsFillOnlyWhatIsUnset)
{
    // HOME stays set for the whole test, because USERPROFILE and the last fallback of LOCALAPPDATA
    // are both derived from it.
    ScopedVariable home ("HOME", "/home/someone");
    {
        ScopedVariable local ("LOCALAPPDATA", nullptr), data ("XDG_DATA_HOME", "/data"), profile ("USERPROFILE", nullptr);
        applyEnvironmentDefaults();
        EXPECT_EQ (environmentValue ("LOCALAPPDATA"), "/data");
        EXPECT_EQ (environmentValue ("USERPROFILE"), "/home/someone");
    }
    {
        ScopedVariable local ("LOCALAPPDATA", nullptr), data ("XDG_DATA_HOME", nullptr);
        applyEnvironmentDefaults();
        EXPECT_EQ (environmentValue ("LOCALAPPDATA"), "/home/someone/.local/share");
    }
    // Values that are already set win over HOME, which still holds here.
    ScopedVariable local ("LOCALAPPDATA", "/mine"), profile ("USERPROFILE", "/profile");
    applyEnvironmentDefaults();
    EXPECT_EQ (environmentValue ("LOCALAPPDATA"), "/mine");
    EXPECT_EQ (environmentValue ("USERPROFILE"), "/profile");
}

TEST (EnvironmentTest, FolderVariablesNameTheirRealFolders)
{
    qvtest::TempDir temp;
    const auto real = temp.file().getChildFile ("real");
    // Only "config" is created. The other folders of the table do not exist, so their paths can be
    // resolved only as far as the link itself.
    ASSERT_TRUE (real.getChildFile ("config").createDirectory());
    ASSERT_TRUE (real.createSymbolicLink (temp / "link", true));
    // The same subfolder spelled through the link and through the real folder: link/local goes in
    // and real/local is expected back.
    const auto linked = [&] (const char* below) { return (temp / "link").getChildFile (below).getFullPathName().toStdString(); };
    const auto resolved = [&] (const char* below) { return real.getChildFile (below).getFullPathName(); };
    struct Case
    {
        const char* name;
        std::string value;
        juce::String expected;
    };
    const Case cases[] = {
        { "XDG_CONFIG_HOME", linked ("config"), resolved ("config") },
        { "XDG_RUNTIME_DIR", linked ("run/user"), resolved ("run/user") }, // not there yet: the existing part is resolved
        { "LOCALAPPDATA", linked ("local"), resolved ("local") },
        { "USERPROFILE", linked (""), resolved ("") },
        { "XDG_DATA_HOME", "relative/data", "relative/data" }, // not a folder the program uses: left alone
    };
    ScopedVariable local ("LOCALAPPDATA", nullptr), profile ("USERPROFILE", nullptr); // filled by every call
    for (const auto& c : cases)
    {
        ScopedVariable variable (c.name, c.value.c_str());
        applyEnvironmentDefaults();
        EXPECT_EQ (environmentValue (c.name), c.expected) << c.name;
    }
}

TEST (RunFoldersTest, RunFoldersAreNewAndPrivate)
{
    qvtest::TempDir temp;
    // New run folders go where TMPDIR points, which lets the parent be compared below.
    ScopedVariable tmp ("TMPDIR", temp.path().toRawUTF8());
    const auto a = createRunFolder ("orvex-run-");
    // The same prefix a second time must give another folder, not the first one again.
    const auto b = createRunFolder ("orvex-run-");
    ASSERT_TRUE (a.isDirectory() && b.isDirectory());
    EXPECT_NE (a, b);
    EXPECT_EQ (a.getParentDirectory(), temp.file());
    EXPECT_TRUE (a.getFileName().startsWith ("orvex-run-"));
    struct stat info {};
    ::stat (a.getFullPathName().toRawUTF8(), &info);
    // The mask drops the file type bits from st_mode. 0700 leaves read, write and search to the
    // owner and nothing to group or others.
    EXPECT_EQ (info.st_mode & 0777, 0700u);
    // A prefix with a path in it creates no run folder; the empty File is the failure result.
    EXPECT_EQ (createRunFolder ("../x"), juce::File());
}
} // namespace
