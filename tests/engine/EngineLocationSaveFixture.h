#pragma once

#include "EngineTestSupport.h"
#include "engine/EngineInstallation.h"
#include "engine/EngineLocationSave.h"
#include "engine/EngineVerification.h"
#include "platform/FileFaults.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

#include <functional>

namespace enginetest
{
using namespace marrowick;

// One generated installation, verified once, serves every test: none of them changes it.
struct VerifiedInstallation
{
    qvtest::StandinInstallation installation;
    EngineVerification verification = verifyEngineFolder (installation.folder(), {}, false);
};

inline VerifiedInstallation& verified()
{
    static VerifiedInstallation shared;
    return shared;
}

inline juce::String readText (const juce::File& file)
{
    return file.loadFileAsString();
}

class EngineLocationSave : public ::testing::Test
{
protected:
    qvtest::PrivateLocks locks;
    qvtest::TempDir temp;
    juce::File state = temp / "state";
    juce::File library = temp / "state/Library";
    juce::File runtimeFolder = temp / "exe";
    juce::File runtimeFile = runtimeFolder.getChildFile ("marrowick-runtime.json");
    juce::File oldFolder = temp / "OldOrvex";
    juce::File oldLauncher = oldFolder.getChildFile (orvex::launcherPath);
    EngineVerification verification;

    void SetUp() override
    {
        ASSERT_TRUE (verified().verification.isSuccessful()) << verified().verification.message;
        verification = verified().verification;
        state.createDirectory();
        library.createDirectory();
        runtimeFolder.createDirectory();
        oldLauncher.getParentDirectory().createDirectory();
        oldLauncher.replaceWithText ("old launcher");
        // The old installation's settings name the same shared Library as the verified one.
        writeOldConfig (verified().installation / orvex::configPath);
        writeRuntime (oldLauncher);
    }

    void TearDown() override { platform::clearFileFaults(); }

    void writeOldConfig (const juce::File& from)
    {
        const auto config = oldFolder.getChildFile (orvex::configPath);
        config.getParentDirectory().createDirectory();
        ASSERT_TRUE (from.copyFileTo (config));
    }

    // A runtime file with unknown keys before and after the known ones, CRLF line breaks as another
    // writer might leave them.
    juce::String runtimeText (const juce::File& launcher, const juce::String& extraMembers = {}) const
    {
        return "{\r\n  \"note\": \"kept\",\r\n  \"schemaVersion\": 1,\r\n  \"launcherPath\": "
               + juce::JSON::toString (launcher.getFullPathName()) + ",\r\n  \"stateDirectory\": "
               + juce::JSON::toString (state.getFullPathName()) + ",\r\n  \"libraryRoot\": "
               + juce::JSON::toString (library.getFullPathName()) + ",\r\n  \"existingLibrary\": true,\r\n"
               + extraMembers + "  \"extra\": {\"b\": 2, \"a\": [0.1, \"x\"]}\r\n}\r\n";
    }

    void writeRuntime (const juce::File& launcher, const juce::String& extraMembers = {})
    {
        ASSERT_TRUE (runtimeFile.replaceWithText (runtimeText (launcher, extraMembers)));
    }

    bool save (juce::String& message, bool accepted = false, const std::function<void()>& hook = {})
    {
        return qvtest::succeeded (saveEngineLocation (runtimeFile, verification, state, library, accepted, hook), message);
    }

    // Only the runtime file (or its link) is left beside it: no temporary file survives.
    void expectNoTemporaryFile() const
    {
        EXPECT_EQ (runtimeFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    }
};
} // namespace enginetest
