/*
 * Drives the step that writes a newly verified engine launcher into the saved runtime file. The
 * fixture prepares a runtime file naming an old launcher, an old installation whose settings name
 * the same shared library, and the verification result to save. The tests then alter these
 * surroundings, call save, and compare the message and the text left in the file. The last test
 * asks launcherConfigMatches directly, without saving.
 */
#include "engine/EngineLocationSave.h"

#include "EngineLocationSaveFixture.h"
#include "engine/ClientFolders.h"
#include "engine/RuntimeConnection.h"
#include "engine/EngineInstallation.h"
#include "core/JsonText.h"
#include "platform/FileFaults.h"
#include "platform/NamedLock.h"
#include "support/ChildProcess.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

using namespace marrowick;
namespace msg = marrowick::engine_location_save_messages;

using enginetest::EngineLocationSave;
using enginetest::readText;

TEST_F (EngineLocationSave, SavesOnlyTheLauncherKeepingEveryOtherKeyInOrder)
{
    juce::String message;
    ASSERT_TRUE (save (message)) << message;
    EXPECT_EQ (message, "");

    const auto text = readText (runtimeFile);
    // The fixture writes CRLF, so the missing CR shows the whole file was written anew, with LF
    // and indented lines.
    EXPECT_FALSE (text.containsChar ('\r'));
    EXPECT_TRUE (text.contains ("\n  "));
    juce::var parsed;
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (parseJsonText (text), parsed, error)) << error;
    auto* object = parsed.getDynamicObject();
    ASSERT_NE (object, nullptr);
    juce::StringArray names;
    for (const auto& p : object->getProperties())
        names.add (p.name.toString());
    // JUCE keeps properties in the order they were added, so this list shows that launcherPath
    // changed in place and did not move to the end.
    EXPECT_EQ (names.joinIntoString (","), "note,schemaVersion,launcherPath,stateDirectory,libraryRoot,existingLibrary,extra");
    EXPECT_EQ (parsed["launcherPath"].toString(), verification.launcherFile.getFullPathName());
    EXPECT_EQ (parsed["note"].toString(), "kept");
    EXPECT_EQ (writeJsonText (parsed["extra"], JsonLayout::singleLine), "{\"b\": 2, \"a\": [0.1, \"x\"]}");
    EXPECT_TRUE (readSavedConnection (runtimeFile).valid);
    expectNoTemporaryFile();
}

TEST_F (EngineLocationSave, AlreadySavedLauncherIsNotRewritten)
{
    writeRuntime (verification.launcherFile);
    // This text has CRLF ends, which a real save turns into LF. Equal text afterwards therefore
    // shows that the file was not even rewritten with the same content, and the unchanged message
    // shows that this success stores none.
    const auto before = readText (runtimeFile);
    juce::String message = "earlier";
    EXPECT_TRUE (save (message));
    EXPECT_EQ (message, "earlier");
    EXPECT_EQ (readText (runtimeFile), before);
}

TEST_F (EngineLocationSave, LockHeldByAnotherProcessRefusesAtOnce)
{
    const auto lockFile = platform::NamedLock::lockFolder().getChildFile (
        platform::NamedLock::lockFileName (locatorLockName (runtimeFile).toStdString()));
    EXPECT_TRUE (locatorLockName (runtimeFile).startsWith ("QUORVANE-ORVEX-LOCATOR-"));
    EXPECT_EQ (locatorLockName (runtimeFile).length(), 23 + 64);
    qvtest::ChildProcess holder ({ { "/usr/bin/flock", lockFile.getFullPathName().toStdString(), "sleep", "60" } });
    // The child starts in its own time, so the test waits until a probe fails to get the lock. The
    // probe is local to each round, so a lock it wins too early is not held on to.
    ASSERT_TRUE (qvtest::waitUntil ([&] {
        platform::NamedLock probe (locatorLockName (runtimeFile).toStdString());
        return ! probe.tryEnter();
    }, std::chrono::seconds (10)));

    // Nothing is read: even a file the save would otherwise refuse is not looked at.
    runtimeFile.replaceWithText ("not json");
    juce::String message;
    // Passing true for accepted shows that the user's consent does not get past a busy lock.
    EXPECT_FALSE (save (message, true));
    EXPECT_EQ (message, msg::lockBusy);
    EXPECT_EQ (readText (runtimeFile), "not json");
    expectNoTemporaryFile();

    holder.kill();
    EXPECT_TRUE (qvtest::waitUntil ([&] {
        platform::NamedLock probe (locatorLockName (runtimeFile).toStdString());
        return probe.tryEnter();
    }, std::chrono::seconds (10)));
}

TEST_F (EngineLocationSave, FileEditedBeforeTheReplaceStaysAsEdited)
{
    // The edit is itself a well-formed runtime file with the old launcher, so it is not refused as
    // broken. The hook makes it just before the replace, and the save must then notice that the
    // text is no longer the one it started from.
    const auto edited = runtimeText (oldLauncher, "  \"editedBy\": \"someone\",\r\n");
    juce::String message;
    EXPECT_FALSE (save (message, false, [&] { runtimeFile.replaceWithText (edited); }));
    EXPECT_EQ (message, msg::replaceFailed);
    EXPECT_EQ (readText (runtimeFile), edited);
    expectNoTemporaryFile();
}

TEST_F (EngineLocationSave, FailedWriteFlushOrMoveKeepsTheOriginal)
{
    const struct
    {
        platform::FileStep step;
        const char* message;
    } cases[] = {
        { platform::FileStep::write, msg::writeFailed },
        { platform::FileStep::flush, msg::flushFailed },
        { platform::FileStep::move, msg::replaceFailed },
    };
    // Taken once for all three cases, so a change left by one failure would show in the next round
    // as well.
    const auto before = readText (runtimeFile);
    for (const auto& c : cases)
    {
        platform::clearFileFaults();
        platform::injectFileFault (c.step, platform::FileFault::ioError);
        juce::String message;
        EXPECT_FALSE (save (message)) << c.message;
        EXPECT_EQ (message, c.message);
        EXPECT_EQ (readText (runtimeFile), before);
        expectNoTemporaryFile();
    }
}

TEST_F (EngineLocationSave, RefusalsLeaveTheFileUntouched)
{
    const auto otherFolder = temp / "OtherLibrary";
    otherFolder.createDirectory();
    const auto sharedIdentity = "  \"sharedLibraryIdentity\": " + juce::JSON::toString (folderIdentity (verification.sharedLibraryRoot))
                                + ",\r\n  \"sharedLibraryRoot\": " + juce::JSON::toString (verification.sharedLibraryRoot.getFullPathName()) + ",\r\n";
    // The path is right but the identity belongs to another folder, as when a folder has been
    // replaced under the same name. Comparing paths alone would let this through.
    const auto otherIdentity = "  \"sharedLibraryIdentity\": " + juce::JSON::toString (folderIdentity (otherFolder))
                               + ",\r\n  \"sharedLibraryRoot\": " + juce::JSON::toString (verification.sharedLibraryRoot.getFullPathName()) + ",\r\n";

    // accepted stands for the user's confirmation of a moved installation. Broken old settings are
    // refused even with it, while a vanished old installation is refused here without it.
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        juce::String expected;
        bool accepted = false;
    };
    // The lambdas hold references to the fixture, so they act on what SetUp has just rebuilt, not
    // on values from when the table was made.
    const std::vector<Case> cases = {
        { "failed verification", [&] { verification.message = "ORVEX verification cancelled."; }, "ORVEX verification cancelled." },
        { "no expected state folder", [&] { state = juce::File(); }, msg::foldersUnknown },
        { "another state folder saved", [&] { state = temp / "elsewhere"; }, msg::savedChanged },
        { "invalid saved connection", [&] { runtimeFile.replaceWithText ("{\"schemaVersion\": 2}"); }, msg::savedChanged },
        { "shared Library now another folder", [&] {
              writeRuntime (oldLauncher, sharedIdentity);
              verification.sharedLibraryRoot = otherFolder;
          }, msg::sharedIdentityChanged },
        { "same shared Library path, another folder", [&] { writeRuntime (oldLauncher, otherIdentity); }, msg::sharedIdentityChanged },
        { "old settings name another shared Library", [&] {
              const auto config = oldFolder.getChildFile (orvex::configPath);
              config.replaceWithText (config.loadFileAsString().replace (verification.sharedLibraryRoot.getFullPathName(),
                                                                          otherFolder.getFullPathName()));
          }, msg::sharedLibraryDiffers },
        { "broken old settings", [&] { oldFolder.getChildFile (orvex::configPath).replaceWithText ("[broken"); }, msg::sharedLibraryDiffers,
          true },
        { "old installation gone while connecting", [&] { oldFolder.deleteRecursively(); }, msg::movedNotConfirmed },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // gtest runs SetUp once per test, so the loop calls it for each case. It takes a new copy
        // of the shared verification and rewrites the runtime file and the old installation.
        SetUp();
        c.arrange();
        // Read after arrange, because some cases change the runtime file themselves.
        const auto before = readText (runtimeFile);
        juce::String message;
        EXPECT_FALSE (save (message, c.accepted));
        EXPECT_EQ (message, c.expected);
        EXPECT_EQ (readText (runtimeFile), before);
        expectNoTemporaryFile();
        oldFolder.deleteRecursively();
        // SetUp uses state but does not assign it, so a case that changed it needs it put back by
        // hand.
        state = temp / "state";
    }
}

TEST_F (EngineLocationSave, MatchingSharedIdentityAndLocatedMoveAreSaved)
{
    const auto sharedIdentity = "  \"sharedLibraryIdentity\": " + juce::JSON::toString (folderIdentity (verification.sharedLibraryRoot))
                                + ",\r\n  \"sharedLibraryRoot\": " + juce::JSON::toString (verification.sharedLibraryRoot.getFullPathName()) + ",\r\n";
    writeRuntime (oldLauncher, sharedIdentity);
    juce::String message;
    ASSERT_TRUE (save (message)) << message;
    EXPECT_EQ (readSavedConnection (runtimeFile).launcherPath, verification.launcherFile);

    // The old installation is gone, but the user located the new one.
    writeRuntime (oldLauncher);
    oldFolder.deleteRecursively();
    // With accepted false the same vanished folder is refused as movedNotConfirmed; true lets it
    // through. The runtime file had to name the old launcher again first, since the earlier save
    // had replaced it.
    EXPECT_TRUE (save (message, true)) << message;
    EXPECT_EQ (readSavedConnection (runtimeFile).launcherPath, verification.launcherFile);
    expectNoTemporaryFile();
}

TEST_F (EngineLocationSave, LinkedRuntimeFileIsRefused)
{
    // A link in place of the file, or of the folder holding it, is already refused by the reader of
    // the saved connection: nothing is written through it.
    const auto realFolder = temp / "real-exe";
    const auto realFile = realFolder.getChildFile (runtimeFile.getFileName());
    ASSERT_TRUE (realFolder.createDirectory());
    ASSERT_TRUE (runtimeFile.moveFileTo (realFile));
    const auto before = readText (realFile);
    for (const auto& linked : { runtimeFile, runtimeFolder })
    {
        SCOPED_TRACE (linked.getFileName().toStdString());
        if (linked == runtimeFolder)
        {
            // The folder is empty by now, as the first round removed its link, and must go before
            // a link can take its name. The real file lies in the other folder and is not touched.
            ASSERT_TRUE (runtimeFolder.deleteRecursively());
        }
        ASSERT_TRUE ((linked == runtimeFile ? realFile : realFolder).createSymbolicLink (linked, true));
        juce::String message;
        EXPECT_FALSE (save (message, true));
        EXPECT_EQ (message, msg::savedChanged);
        EXPECT_EQ (readText (realFile), before);
        // Moving a new file over the name would have turned the link into a plain file.
        EXPECT_TRUE (linked.isSymbolicLink());
        expectNoTemporaryFile();
        EXPECT_EQ (realFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
        ASSERT_TRUE (linked.deleteFile());
    }
}

// The last argument of injectFileFault lets the two folder checks pass, so the third write-access
// check, the one for the runtime file, is denied. The refusal must leave the file's text as it
// was.
TEST_F (EngineLocationSave, ReadOnlyRuntimeFileIsRefused)
{
    const auto before = readText (runtimeFile);
    // The saved connection's state and library folders are asked first, then the runtime file.
    platform::injectFileFault (platform::FileStep::writeAccess, platform::FileFault::accessDenied, 2);
    juce::String message;
    EXPECT_FALSE (save (message, true));
    EXPECT_EQ (message, msg::redirected);
    EXPECT_EQ (readText (runtimeFile), before);
}

TEST_F (EngineLocationSave, LauncherConfigMatchesComparesTheSharedLibrary)
{
    EXPECT_TRUE (launcherConfigMatches (oldLauncher, verification));
    EXPECT_TRUE (launcherConfigMatches (verification.launcherFile, verification));
    // This path is not in a folder named launcher, so it leads to no installation whose settings
    // could be compared.
    EXPECT_FALSE (launcherConfigMatches (oldFolder.getChildFile ("bin/launcher.exe"), verification));
    EXPECT_FALSE (launcherConfigMatches ({}, verification));
    auto other = verification;
    other.sharedLibraryRoot = temp / "OtherLibrary";
    EXPECT_FALSE (launcherConfigMatches (oldLauncher, other));
    oldFolder.getChildFile (orvex::configPath).deleteFile();
    // With the settings file gone the answer is false: what cannot be read does not count as a
    // match.
    EXPECT_FALSE (launcherConfigMatches (oldLauncher, verification));
}
