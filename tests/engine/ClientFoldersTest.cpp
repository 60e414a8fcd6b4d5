/*
 * Checks where the client finds its state and library folders and which folders it accepts as a
 * workspace. The tests write a runtime file beside a substituted executable folder, or set an
 * environment variable that takes precedence over it, and then ask for the folders. Others pass
 * folders directly to the identity, redirection, pair and session checks, using symbolic links,
 * oversized files and injected look-up failures as the difficult inputs.
 */
#include "engine/ClientFolders.h"
#include "engine/RuntimeConnection.h"

#include "EngineTestSupport.h"
#include "platform/FileFaults.h"
#include "support/FileFaultTest.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace marrowick;
using qvtest::ExecutableFolder;
using qvtest::ScopedEnvironment;

namespace
{
// Gives a session that is accepted as it stands. Extra members go before the closing brace, so a
// non-empty argument must begin with a comma.
juce::String sessionJson (const juce::String& members)
{
    return "{\"schemaVersion\": 1, \"prompt\": \"rain\", \"durationSec\": 4.5, \"variants\": 2" + members + "}";
}
} // namespace

TEST (ClientFolders, StateAndLibraryFromTheRuntimeFile)
{
    qvtest::TempDir temp;
    // A value set outside the test would win over the runtime file written below.
    ScopedEnvironment noOverride ("MW_CLIENT_STATE_DIR", nullptr);
    ExecutableFolder exe (temp / "exe");
    const auto state = temp / "state";
    const auto library = temp / "lib";
    state.createDirectory();
    library.createDirectory();
    qvtest::writeRuntimeConnection (temp / "exe/marrowick-runtime.json", juce::File ("/nowhere/launcher/launcher.exe"), state, library);
    // The launcher is missing, so the connection is not usable, but both folders are available.
    EXPECT_EQ (clientStateDirectory(), state);
    EXPECT_EQ (libraryDirectory(), library);
    library.deleteRecursively();
    // A folder named in the runtime file must still exist; once it is deleted the answer is an
    // empty File, not the stale path.
    EXPECT_EQ (libraryDirectory(), juce::File());
    state.deleteRecursively();
    EXPECT_EQ (clientStateDirectory(), juce::File());
}

TEST (ClientFolders, EnvironmentOverrideWinsAndMustBeAbsolute)
{
    qvtest::TempDir temp;
    ExecutableFolder exe (temp / "exe");
    const auto state = temp / "state";
    state.createDirectory();
    qvtest::writeRuntimeConnection (temp / "exe/marrowick-runtime.json", juce::File ("/nowhere/launcher/launcher.exe"), state, state);
    {
        ScopedEnvironment env ("MW_CLIENT_STATE_DIR", "/srv/isolated");
        // The test does not create this folder, yet its path is returned, and the library is a
        // fixed subfolder of it.
        EXPECT_EQ (clientStateDirectory(), juce::File ("/srv/isolated"));
        EXPECT_EQ (libraryDirectory(), juce::File ("/srv/isolated/Library"));
    }
    {
        ScopedEnvironment env ("MW_CLIENT_STATE_DIR", "relative/state");
        // A relative override does not fall back to the runtime file, although that file names an
        // existing folder. Both answers are empty.
        EXPECT_EQ (clientStateDirectory(), juce::File());
        EXPECT_EQ (libraryDirectory(), juce::File());
    }
}

TEST (ClientFolders, FolderIdentityAndRedirection)
{
    qvtest::TempDir temp;
    const auto a = temp / "a";
    a.getChildFile ("inner").createDirectory();
    const auto id = folderIdentity (a);
    // The identity is 8 hex digits, a colon and 16 hex digits: 8 + 1 + 16 = 25.
    EXPECT_EQ (id.length(), 25);
    EXPECT_EQ (id[8], ':');
    EXPECT_TRUE (id.removeCharacters (":").containsOnly ("0123456789abcdef"));
    EXPECT_EQ (folderIdentity (a), id);
    EXPECT_NE (folderIdentity (a.getChildFile ("inner")), id);

    const auto link = temp / "link";
    ASSERT_TRUE (a.createSymbolicLink (link, true));
    EXPECT_EQ (folderIdentity (link), "");
    // The link is higher up in this path and inner itself is a real folder, so checking the last
    // component alone would miss it.
    EXPECT_EQ (folderIdentity (link.getChildFile ("inner")), "");
    EXPECT_EQ (folderIdentity (temp / "missing"), "");
    EXPECT_FALSE (isUnredirected (link.getChildFile ("inner"), true));
    EXPECT_TRUE (isUnredirected (a.getChildFile ("inner"), true));
    EXPECT_FALSE (isUnredirected (a, false)); // a folder where a file is expected
    const auto file = a.getChildFile ("f");
    file.create();
    EXPECT_TRUE (isUnredirected (file, false));
    EXPECT_FALSE (isUnredirected (file, true));
    EXPECT_FALSE (isUnredirected (juce::File(), true));
}

TEST (ClientFolders, WorkspacePair)
{
    qvtest::TempDir temp;
    const auto state = temp / "state";
    const auto library = temp / "library";
    state.createDirectory();
    library.createDirectory();
    EXPECT_TRUE (isUsableWorkspaceFolder (state));
    EXPECT_TRUE (isUsableWorkspacePair (state, library));
    // State and library must be separate folders, and the state folder may not lie inside the
    // library either.
    EXPECT_FALSE (isUsableWorkspacePair (state, state));
    const auto inside = library.getChildFile ("state");
    inside.createDirectory();
    EXPECT_FALSE (isUsableWorkspacePair (inside, library));
    EXPECT_FALSE (isUsableWorkspacePair (temp / "missing", library));

    const auto link = temp / "stateLink";
    ASSERT_TRUE (state.createSymbolicLink (link, true));
    EXPECT_FALSE (isUsableWorkspacePair (link, library));

    const auto session = state.getChildFile ("session.json");
    session.replaceWithText ("{}", false, false, nullptr);
    // A session file is optional in a usable pair, but if there is one it must be a plain file:
    // the link made below to an existing file spoils the pair.
    EXPECT_TRUE (isUsableWorkspacePair (state, library));
    session.deleteFile();
    ASSERT_TRUE ((temp / "elsewhere.json").create());
    ASSERT_TRUE ((temp / "elsewhere.json").createSymbolicLink (session, true));
    EXPECT_FALSE (isUsableWorkspacePair (state, library));
}

TEST (ClientFolders, ReadWorkspaceSessionRecognisesSavedSessions)
{
    qvtest::TempDir temp;
    const auto state = temp / "state";
    state.createDirectory();
    const auto session = state.getChildFile ("session.json");
    EXPECT_TRUE (readWorkspaceSession (state).isVoid());

    session.replaceWithText (sessionJson (", \"jobId\": \"job_1-a\""), false, false, nullptr);
    const auto v = readWorkspaceSession (state);
    ASSERT_TRUE (v.isObject());
    EXPECT_EQ (v["prompt"].toString(), "rain");

    // In turn: a session without its other members, JSON cut off after the variants key, an array
    // instead of an object, and an empty file. Each reads as void, the same answer as for no file.
    for (const auto& bad : { juce::String ("{\"schemaVersion\": 1}"), sessionJson ("").dropLastCharacters (2), juce::String ("[]"),
                             juce::String() })
    {
        session.replaceWithText (bad, false, false, nullptr);
        EXPECT_TRUE (readWorkspaceSession (state).isVoid()) << bad;
    }
    // At most 1 MiB.
    const auto padded = [] (int bytes) {
        // Measures the session with an empty pad, then fills the remainder with one-byte
        // characters, so the file has exactly the requested size. That puts the two calls below at
        // 1048576 bytes, which is accepted, and one byte more, which is not.
        const auto shell = sessionJson (", \"pad\": \"\"");
        return sessionJson (", \"pad\": \"" + juce::String::repeatedString ("x", bytes - (int) shell.getNumBytesAsUTF8()) + "\"");
    };
    session.replaceWithText (padded (1048576), false, false, nullptr);
    EXPECT_TRUE (readWorkspaceSession (state).isObject());
    session.replaceWithText (padded (1048577), false, false, nullptr);
    EXPECT_TRUE (readWorkspaceSession (state).isVoid());

    // A linked session file is not read.
    const auto elsewhere = temp / "elsewhere.json";
    elsewhere.replaceWithText (sessionJson (""), false, false, nullptr);
    session.deleteFile();
    ASSERT_TRUE (elsewhere.createSymbolicLink (session, true));
    EXPECT_TRUE (readWorkspaceSession (state).isVoid());
}

TEST (ClientFolders, SessionFileBehindAnUnsearchableFolderIsNotTakenAsAbsent)
{
    qvtest::ScopedFileFaults faults;
    qvtest::TempDir temp;
    const auto state = temp / "state";
    const auto library = temp / "library";
    state.createDirectory();
    library.createDirectory();
    const auto launcher = temp / "E/launcher/launcher.exe";
    // The launcher must exist, so that the usable flag checked below depends on the session
    // look-up alone.
    launcher.create();
    const auto runtimeFile = temp / "marrowick-runtime.json";
    qvtest::writeRuntimeConnection (runtimeFile, launcher, state, library);
    // The session file's look-up fails as inside a folder without search access, or as nothing
    // there: only the second is no session file.
    struct Case { platform::FileFault error; bool absent; };
    for (const auto c : { Case { platform::FileFault::notFound, true }, Case { platform::FileFault::accessDenied, false } })
    {
        // The pair looks up the state folder, the library, then the session file.
        platform::injectFileFault (platform::FileStep::lookUp, c.error, 2);
        EXPECT_EQ (isUsableWorkspacePair (state, library), c.absent) << (int) c.error;
        // The saved connection: the runtime file (its status, then its read), the launcher, the
        // state folder, then the session file.
        platform::clearFileFaults();
        // Four look-ups pass here before the fault: two for the runtime file, one for the launcher
        // and one for the state folder.
        platform::injectFileFault (platform::FileStep::lookUp, c.error, 4);
        const auto saved = readSavedConnection (runtimeFile);
        platform::clearFileFaults();
        EXPECT_TRUE (saved.stateFolderAvailable) << (int) c.error;
        // An unknown answer counts against writing: accessDenied leaves the state folder available
        // but not writable, and the connection unusable.
        EXPECT_EQ (saved.stateFolderWritable, c.absent) << (int) c.error;
        EXPECT_EQ (saved.usable, c.absent) << (int) c.error;
        if (! c.absent)
        {
            EXPECT_EQ (saved.message, runtime_connection_messages::stateReadOnly);
        }
    }
}
