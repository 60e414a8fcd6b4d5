/*
 * Runs repairRuntimeConnection against small folder trees and checks its sentence, its success
 * flag and exactly which paths changed on disk. A table of cases drives the main test: a case
 * arranges a RepairScene and returns the request, the tree is recorded, the repair runs with
 * optional hooks at two checkpoints, and the tree is compared. The refusals come first in the
 * table, then the repairs that succeed. Arranging has an order to keep: a request holds the
 * runtime file's fingerprint from the moment choose is called, so the file has to be in place
 * before that. A last test covers how backups are named.
 */
#include "engine/ConnectionRepair.h"

#include "ConnectionRepairScene.h"
#include "engine/ClientFolders.h"
#include "engine/WorkspaceRecognition.h"
#include "core/Sha256.h"
#include "platform/FileFaults.h"
#include "support/FolderSnapshot.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace marrowick;
using enginetest::RepairScene;
namespace msg = marrowick::connection_repair_messages;

namespace
{
// Snapshot paths are relative to the scene's temporary folder. In the expected changes, "+" marks
// an entry that appeared and "~" one whose content changed.
const std::string runtimeName = "exe/marrowick-runtime.json";
// The first backup has nothing between the dash and the extension; numbers start with the second
// one.
const std::string firstBackup = "exe/marrowick-runtime-original-.json";
// The keys and their order when the repair has no earlier JSON object to build on, as with a
// missing runtime file or one that does not parse.
const juce::String nineKeys = "schemaVersion,existingLibrary,launcherPath,stateDirectory,libraryRoot,stateIdentity,"
                              "libraryIdentity,sharedLibraryRoot,sharedLibraryIdentity";

// One row of the table. Members left out at the end of a row stay empty, which means no hook and
// no extra check.
struct RepairCase
{
    const char* name;
    // Runs before the tree is recorded, so what it creates is not among the changes. It may also
    // alter the scene's verification or arm a file fault that the repair then meets.
    std::function<RepairRequest (RepairScene&)> arrange;
    // Also decides the expected success flag: msg::repaired means success, and another sentence
    // means refusal.
    juce::String message;
    std::set<std::string> changes; // against the tree as it was when the repair started
    // Called inside the repair, before the backup is made: an edit here leaves no backup behind.
    std::function<void (RepairScene&)> afterVerified = {};
    // Called just before the runtime file is put in place. It also runs when there was no original
    // to back up, as the case of a file that appears meanwhile relies on.
    std::function<void (RepairScene&)> afterBackup = {};
    std::function<void (RepairScene&)> check = {};
};

// A saved connection that works, for the chosen folders.
RepairRequest workingSavedConnection (RepairScene& s)
{
    // The order matters: the folders exist before the connection names them, and the connection is
    // saved before choose takes its fingerprint. Saving after choose would make the repair refuse
    // with changedSinceChoice.
    s.makeWorkspace();
    s.save (s.connection());
    return s.choose();
}

// A saved connection whose state folder works and whose Library is gone without a recorded
// identity, and a Library elsewhere that may still hold the session's selected sound.
RepairRequest lostLibrary (RepairScene& s, const juce::String& selectedId)
{
    // The session names selectedId, so finding that sound is the way left to recognise the new
    // Library, as the old one is gone and has no identity to compare.
    RepairScene::makeWorkspace (s.state, s.temp / "LostLibrary", selectedId);
    (s.temp / "LostLibrary").deleteRecursively();
    s.save (s.connection (s.state, s.temp / "LostLibrary"));
    (s.temp / "NewLibrary/kept").createDirectory();
    return s.choose (s.state, s.temp / "NewLibrary");
}

// Sidecars that name no sound, examined before anything in a subfolder of "kept".
void keepDecoys (const juce::File& kept, int count)
{
    // An empty object parses but names no sound. It still uses up one of the maxSidecarsExamined
    // places.
    for (int i = 0; i < count; ++i)
        kept.getChildFile ("decoy" + juce::String (i).paddedLeft ('0', 5) + ".wav.json").replaceWithText ("{}");
}

// Plain text stands for the audio, since the repair compares digests of the bytes and the content
// need not be a real sound.
const juce::String selectedSound = "the selected sound";
// Text outside ASCII, spelled as UTF-8 bytes so that it does not depend on the encoding of the
// source. It shows whether a kept value survives reading and writing.
const juce::String keptNote = juce::String (juce::CharPointer_UTF8 ("\xc3\xbc\xe2\x82\xac"));

// The bare hex digest, without the "sha256:" that fingerprints carry, because it has to equal the
// fileSha256 value that keepSound writes into the sidecar.
juce::String digestOf (const juce::String& text)
{
    return juce::String (sha256Hex (text.toRawUTF8(), text.getNumBytesAsUTF8()));
}

// The selected sound, one folder below the new Library's "kept".
void keepSelectedSoundBelow (RepairScene& s)
{
    // No claimed id is given, so the sidecar names the sound's real digest, which equals digestOf
    // (selectedSound).
    RepairScene::keepSound (s.temp / "NewLibrary/kept/zz", "rain", selectedSound);
}

// Still valid JSON, so what the repair notices is the changed content and not a file it cannot
// parse.
void editRuntimeFile (RepairScene& s) { s.runtimeFile.replaceWithText ("{\"edited\": true}"); }

// Reads the file back through readSavedConnection, so the result must be usable by the real reader
// and not merely look right as text. The identities are compared with those of the folders as they
// are now.
void expectRepairedConnection (RepairScene& s, const juce::File& stateFolder, const juce::File& libraryFolder)
{
    const auto c = readSavedConnection (s.runtimeFile);
    EXPECT_TRUE (c.usable) << c.message;
    EXPECT_EQ (c.stateDirectory, stateFolder);
    EXPECT_EQ (c.libraryRoot, libraryFolder);
    // The launcher must be the one just verified, even where the earlier connection named an old
    // installation.
    EXPECT_EQ (c.launcherPath, s.verification.launcherFile);
    EXPECT_EQ (c.stateIdentity, folderIdentity (stateFolder));
    EXPECT_EQ (c.libraryIdentity, folderIdentity (libraryFolder));
    EXPECT_EQ (c.sharedLibraryRoot, s.sharedLibrary);
    EXPECT_EQ (c.sharedLibraryIdentity, folderIdentity (s.sharedLibrary));
    // The connection is written on one line, without a line break at its end.
    EXPECT_FALSE (s.runtimeFile.loadFileAsString().containsAnyOf ("\r\n"));
}

// Built once, on the first call. The functions in it take the scene as an argument and capture
// nothing, so one table serves a new scene per case.
const std::vector<RepairCase>& repairCases()
{
    static const std::vector<RepairCase> cases {
        { "a failed verification answers its own sentence",
          [] (RepairScene& s) {
              // The request itself is good; the refusal comes from the verification alone, and its
              // message is passed on unchanged.
              auto r = workingSavedConnection (s);
              s.verification.launcherFile = juce::File();
              s.verification.message = engine_verification_messages::models;
              return r;
          },
          engine_verification_messages::models, {} },
        { "a verification of another folder than the chosen one",
          [] (RepairScene& s) {
              auto r = workingSavedConnection (s);
              // The verification describes the scene's engine folder, so its result says nothing
              // about this other one.
              r.engineFolder = s.temp / "OtherOrvex";
              return r;
          },
          msg::engineChanged, {} },
        { "a runtime file too large to fingerprint gives no choice to repair",
          [] (RepairScene& s) {
              s.makeWorkspace();
              // 2 * 1048576 is 2,097,152 bytes, twice the 1 MiB limit. The fingerprint that choose
              // takes is therefore empty, and the repair would have nothing to compare the file
              // with later.
              s.runtimeFile.replaceWithText (juce::String::repeatedString ("x", 2 * 1048576));
              return s.choose();
          },
          msg::noChoice, {} },
        { "an executable folder reached through a link",
          [] (RepairScene& s) {
              // The scene has already made a real folder here, which has to go before a link can
              // take its name.
              s.exe.deleteRecursively();
              (s.temp / "RealExe").createDirectory();
              (s.temp / "RealExe").createSymbolicLink (s.exe, true);
              return s.choose (true);
          },
          msg::executableFolder, {} },
        { "the locator lock held by another process",
          [] (RepairScene& s) {
              auto r = workingSavedConnection (s);
              // Returns once a probe fails to enter the lock, or after ten seconds, so the repair
              // does not normally start before the other process has it.
              s.holdLock();
              return r;
          },
          msg::lockBusy, {} },
        { "the runtime file edited after the menu opened",
          [] (RepairScene& s) {
              // The request keeps the fingerprint from before the edit on the next line, so the
              // two no longer match when the repair looks.
              auto r = workingSavedConnection (s);
              editRuntimeFile (s);
              return r;
          },
          msg::changedSinceChoice, {} },
        { "a read-only original",
          [] (RepairScene& s) {
              // The last argument of injectFileFault counts the matching steps that pass first.
              // With 2, the checks of the state folder and the Library pass, and the third, of the
              // original file, is denied.
              auto r = workingSavedConnection (s);
              // The saved connection's own write checks of the state folder and Library come first.
              platform::injectFileFault (platform::FileStep::writeAccess, platform::FileFault::accessDenied, 2);
              return r;
          },
          msg::originalReadOnly, {} },
        { "a saved shared Library identity that the installation's shared Library does not have",
          [] (RepairScene& s) {
              s.makeWorkspace();
              auto o = s.connection();
              // The path is right and only the recorded identity differs. That is enough to
              // refuse, since another folder may have taken the same path.
              o->setProperty ("sharedLibraryRoot", s.sharedLibrary.getFullPathName());
              o->setProperty ("sharedLibraryIdentity", "00000000:0000000000000001");
              s.save (o);
              return s.choose();
          },
          msg::sharedIdentityDiffers, {} },
        { "a saved installation whose settings name another shared Library",
          [] (RepairScene& s) {
              s.makeWorkspace();
              (s.temp / "OtherShared").createDirectory();
              auto o = s.connection();
              // The saved launcher leads to the old installation's settings, whose shared Library
              // is then compared with the verified one.
              o->setProperty ("launcherPath", s.oldInstallation (s.temp / "OtherShared").getFullPathName());
              s.save (o);
              return s.choose();
          },
          msg::otherSharedLibrary, {} },
        { "an installation whose shared Library is gone",
          [] (RepairScene& s) {
              // Changed after the verification passed, so the repair has to look at the folder
              // again and not rely on the earlier result.
              s.verification.sharedLibraryRoot = s.temp / "GoneShared";
              return s.choose (true);
          },
          msg::sharedLibraryAccess, {} },
        { "a new workspace inside the installation",
          [] (RepairScene& s) { return s.choose (s.engine.getChildFile ("Workspace"), s.engine.getChildFile ("Workspace/Library"), true); },
          msg::outsideEngine, {} },
        { "a new workspace inside the shared Library",
          [] (RepairScene& s) { return s.choose (s.sharedLibrary.getChildFile ("Workspace"), s.sharedLibrary.getChildFile ("Workspace/Library"), true); },
          msg::outsideEngine, {} },
        { "a new workspace whose folder exists",
          [] (RepairScene& s) {
              // Even an empty folder counts as used.
              s.state.createDirectory();
              return s.choose (true);
          },
          msg::unusedFolder, {} },
        { "a new workspace whose Library is not its own Library folder",
          [] (RepairScene& s) { return s.choose (s.state, s.temp / "Library", true); },
          msg::unusedFolder, {} },
        { "a new workspace whose Library folder cannot be made",
          [] (RepairScene& s) {
              // One folder creation passes, which makes Workspace; the second, for its Library,
              // fails. The expected change shows that the new Workspace folder stays after the
              // refusal.
              platform::injectFileFault (platform::FileStep::createFolder, platform::FileFault::ioError, 1);
              return s.choose (true);
          },
          msg::notCreated, { "+Workspace" } },
        { "a new workspace that takes no files",
          [] (RepairScene& s) {
              // The shared Library's write check comes first.
              platform::injectFileFault (platform::FileStep::writeAccess, platform::FileFault::accessDenied, 1);
              // With 1, the shared Library's check passes and the new workspace's check is denied.
              // Both folders were made by then and stay.
              return s.choose (true);
          },
          msg::notReadWrite, { "+Workspace", "+Workspace/Library" } },
        { "a working saved folder is not exchanged for another choice",
          [] (RepairScene& s) {
              // Called for the files it saves; its request is dropped in favour of the one below.
              workingSavedConnection (s);
              RepairScene::makeWorkspace (s.temp / "Other", s.temp / "Other/Library");
              // The other workspace is complete in itself, but the saved folder still works, so
              // there is no loss that would justify a change.
              return s.choose (s.temp / "Other", s.temp / "Other/Library");
          },
          msg::notRecognised, {} },
        { "an installed connection with another shared Library identity",
          [] (RepairScene& s) {
              s.makeWorkspace();
              auto o = s.connection();
              o->setProperty ("sharedLibraryRoot", s.sharedLibrary.getFullPathName());
              o->setProperty ("sharedLibraryIdentity", "00000000:0000000000000001");
              const auto installed = s.temp / "Installed/marrowick-runtime.json";
              RepairScene::save (o, installed);
              // The candidate has to be saved first, because chooseInstalled takes its fingerprint
              // as well. The executable's folder holds no runtime file here, so the refusal
              // concerns the candidate.
              return s.chooseInstalled (installed);
          },
          msg::installedSharedIdentity, {} },
        { "an installed connection whose installation names another shared Library",
          [] (RepairScene& s) {
              s.makeWorkspace();
              (s.temp / "OtherShared").createDirectory();
              auto o = s.connection();
              o->setProperty ("launcherPath", s.oldInstallation (s.temp / "OtherShared").getFullPathName());
              const auto installed = s.temp / "Installed/marrowick-runtime.json";
              RepairScene::save (o, installed);
              return s.chooseInstalled (installed);
          },
          msg::installedOtherSharedLibrary, {} },
        { "a sidecar naming the selected sound beside a sound with other bytes",
          [] (RepairScene& s) {
              auto r = lostLibrary (s, digestOf (selectedSound));
              // The sidecar claims the selected digest while the file beside it holds "other
              // bytes". Trusting the sidecar would accept a Library that has lost the sound, so
              // the sound's own bytes must be hashed.
              RepairScene::keepSound (s.temp / "NewLibrary/kept", "rain", "other bytes", digestOf (selectedSound));
              return r;
          },
          msg::notRecognised, {} },
        { "the selected sound found only after 2,048 other sidecars",
          [] (RepairScene& s) {
              auto r = lostLibrary (s, digestOf (selectedSound));
              // 2,048 decoys use up the whole limit, so the right sidecar would be number 2,049
              // and is not reached.
              keepDecoys (s.temp / "NewLibrary/kept", maxSidecarsExamined);
              keepSelectedSoundBelow (s);
              return r;
          },
          msg::notRecognised, {} },
        { "a Library that is the engine installation",
          [] (RepairScene& s) {
              s.makeWorkspace();
              // The saved connection and the choice agree on the engine folder, and the choice is
              // refused all the same.
              s.save (s.connection (s.state, s.engine));
              return s.choose (s.state, s.engine);
          },
          msg::engineAsWorkspace, {} },
        { "the new text cannot be written",
          [] (RepairScene& s) {
              auto r = workingSavedConnection (s);
              // The empty set of changes also requires that no temporary file is left behind.
              platform::injectFileFault (platform::FileStep::write, platform::FileFault::diskFull);
              return r;
          },
          msg::notVerified, {} },
        { "the original cannot be copied",
          [] (RepairScene& s) {
              auto r = workingSavedConnection (s);
              // Without a backup the original must not be replaced, so the runtime file keeps its
              // content.
              platform::injectFileFault (platform::FileStep::copy, platform::FileFault::diskFull);
              return r;
          },
          msg::backupFailed, {} },
        { "the replacement fails after the backup was kept",
          [] (RepairScene& s) {
              // With one move let through, the fault meets the second, which would replace the
              // runtime file. The original therefore stays as it was and the backup stays beside
              // it.
              auto r = workingSavedConnection (s);
              // The first move places the backup.
              platform::injectFileFault (platform::FileStep::move, platform::FileFault::ioError, 1);
              return r;
          },
          msg::notSaved, { "+" + firstBackup } },
        { "the runtime file edited after the new text was verified",
          workingSavedConnection, msg::changedDuringRepair, { "~" + runtimeName }, editRuntimeFile, {},
          [] (RepairScene& s) { EXPECT_EQ (s.runtimeFile.loadFileAsString(), "{\"edited\": true}"); } },
        { "the runtime file edited after the backup was kept",
          workingSavedConnection, msg::notSaved, { "~" + runtimeName, "+" + firstBackup }, {}, editRuntimeFile,
          [] (RepairScene& s) {
              // The other program's edit wins: the repair must not overwrite content it has not
              // backed up. The backup holds the connection as it was before the edit.
              EXPECT_EQ (s.runtimeFile.loadFileAsString(), "{\"edited\": true}");
              EXPECT_EQ (s.exe.getChildFile ("marrowick-runtime-original-.json").loadFileAsString(),
                         juce::JSON::toString (juce::var (s.connection().get()), true));
          } },
        { "a runtime file that appears before a new one is placed",
          [] (RepairScene& s) { return s.choose (true); },
          msg::notSaved, { "+Workspace", "+Workspace/Library", "+" + runtimeName }, {}, editRuntimeFile,
          [] (RepairScene& s) { EXPECT_EQ (s.runtimeFile.loadFileAsString(), "{\"edited\": true}"); } },

        { "a new workspace beside a missing runtime file",
          [] (RepairScene& s) { return s.choose (true); },
          msg::repaired, { "+Workspace", "+Workspace/Library", "+" + runtimeName }, {}, {},
          [] (RepairScene& s) {
              // With no earlier file, the connection is written from nothing and has the nine keys
              // in their standard order.
              EXPECT_EQ (enginetest::keysOf (s.runtimeFile), nineKeys);
              // The one entry is the Library folder, so no session file and no write probe is left
              // in the new workspace.
              EXPECT_EQ (s.state.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
              EXPECT_EQ (s.library.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
              expectRepairedConnection (s, s.state, s.library);
          } },
        { "a moved state folder recognised by its identity",
          [] (RepairScene& s) {
              const auto old = s.temp / "OldDrive/Workspace";
              RepairScene::makeWorkspace (old, old.getChildFile ("Library"));
              auto o = s.connection (old, old.getChildFile ("Library"));
              // Identities are recorded while the folders are still at the old place. The paths
              // stop matching after the move, but the identities stay, and they link the saved
              // connection to the new place.
              o->setProperty ("stateIdentity", folderIdentity (old));
              o->setProperty ("libraryIdentity", folderIdentity (old.getChildFile ("Library")));
              s.save (o);
              (s.temp / "NewDrive").createDirectory();
              // The parent folder has to exist already, as a rename does not create it.
              EXPECT_TRUE (old.moveFileTo (s.temp / "NewDrive/Workspace"));
              return s.choose (s.temp / "NewDrive/Workspace", s.temp / "NewDrive/Workspace/Library");
          },
          msg::repaired, { "~" + runtimeName, "+" + firstBackup }, {}, {},
          [] (RepairScene& s) { expectRepairedConnection (s, s.temp / "NewDrive/Workspace", s.temp / "NewDrive/Workspace/Library"); } },
        { "keys the repair does not set keep their values and places",
          [] (RepairScene& s) {
              s.makeWorkspace();
              // Written by hand to control the order: "note" comes first, "extra" last,
              // existingLibrary is false, and stateIdentity and both shared Library keys are
              // absent.
              s.runtimeFile.replaceWithText (
                  "{\"note\": \"kept " + keptNote + "\", \"schemaVersion\": 1, \"launcherPath\": "
                  + juce::JSON::toString (s.verification.launcherFile.getFullPathName()) + ", \"stateDirectory\": "
                  + juce::JSON::toString (s.state.getFullPathName()) + ", \"libraryRoot\": "
                  + juce::JSON::toString (s.library.getFullPathName())
                  + ", \"existingLibrary\": false, \"libraryIdentity\": " + juce::JSON::toString (folderIdentity (s.library))
                  + ", \"extra\": {\"b\": 2, \"a\": [0.1, \"x\"]}}");
              return s.choose();
          },
          msg::repaired, { "~" + runtimeName, "+" + firstBackup }, {}, {},
          [] (RepairScene& s) {
              // The eight keys of the old file stay in their places and the three absent ones are
              // added after them, which makes eleven.
              EXPECT_EQ (enginetest::keysOf (s.runtimeFile),
                         "note,schemaVersion,launcherPath,stateDirectory,libraryRoot,existingLibrary,libraryIdentity,extra,"
                         "stateIdentity,sharedLibraryRoot,sharedLibraryIdentity");
              const auto written = juce::JSON::parse (s.runtimeFile.loadFileAsString());
              EXPECT_EQ (written["note"].toString(), "kept " + keptNote);
              // The repair does set this key: false becomes true, while its place in the order is
              // kept.
              EXPECT_TRUE ((bool) written["existingLibrary"]);
              // Nested values must come through whole, with "b" still before "a" and 0.1 not
              // turned into a longer number.
              EXPECT_EQ (juce::JSON::toString (written["extra"], true), "{\"b\": 2, \"a\": [0.1, \"x\"]}");
              expectRepairedConnection (s, s.state, s.library);
          } },
        { "a standalone workspace in place of an invalid runtime file",
          [] (RepairScene& s) {
              s.makeWorkspace();
              // Nothing can be read from this file, so the chosen workspace has to be recognised
              // by its own content. The file still has a fingerprint, so it can be checked for
              // edits and backed up.
              s.runtimeFile.replaceWithText ("not json");
              return s.choose();
          },
          msg::repaired, { "~" + runtimeName, "+" + firstBackup }, {}, {},
          [] (RepairScene& s) {
              EXPECT_EQ (enginetest::keysOf (s.runtimeFile), nineKeys);
              EXPECT_EQ (s.exe.getChildFile ("marrowick-runtime-original-.json").loadFileAsString(), "not json");
          } },
        { "an installed connection that still works",
          [] (RepairScene& s) {
              s.makeWorkspace();
              const auto installed = s.temp / "Installed/marrowick-runtime.json";
              RepairScene::save (s.connection(), installed);
              // The executable's folder has no runtime file yet, so the result is one added file
              // and no backup.
              return s.chooseInstalled (installed);
          },
          msg::repaired, { "+" + runtimeName }, {}, {},
          [] (RepairScene& s) { expectRepairedConnection (s, s.state, s.library); } },
        { "a Library that still holds the selected sound as its 2,048th sidecar",
          [] (RepairScene& s) {
              auto r = lostLibrary (s, digestOf (selectedSound));
              // 2,047 decoys and the right sidecar make 2,048, so the limit includes the last one
              // examined.
              keepDecoys (s.temp / "NewLibrary/kept", maxSidecarsExamined - 1);
              keepSelectedSoundBelow (s);
              return r;
          },
          msg::repaired, { "~" + runtimeName, "+" + firstBackup }, {}, {},
          [] (RepairScene& s) { expectRepairedConnection (s, s.state, s.temp / "NewLibrary"); } },
        { "a moved installation whose old settings keep the shared Library",
          [] (RepairScene& s) {
              s.makeWorkspace();
              auto o = s.connection();
              // These settings name the same shared Library as the verified installation, so the
              // old launcher may be exchanged for the new one.
              o->setProperty ("launcherPath", s.oldInstallation (s.sharedLibrary).getFullPathName());
              s.save (o);
              return s.choose();
          },
          msg::repaired, { "~" + runtimeName, "+" + firstBackup }, {}, {},
          [] (RepairScene& s) { expectRepairedConnection (s, s.state, s.library); } },
    };
    return cases;
}

class ConnectionRepair : public ::testing::Test
{
protected:
    qvtest::PrivateLocks locks;

    // A fatal failure here skips the test body. Without a verified installation the cases would
    // fail for reasons that have nothing to do with them.
    void SetUp() override { ASSERT_TRUE (enginetest::verified().verification.isSuccessful()); }
    // Also runs when a test stops early, so an armed fault does not reach the next test.
    void TearDown() override { platform::clearFileFaults(); }
};
} // namespace

// Each case checks the sentence and that nothing else changed on disk: the scene's tree by content
// (so a probe or temporary file left behind shows), the installation and its shared Library by
// listing.
TEST_F (ConnectionRepair, EveryStepRefusesWithItsSentenceOrRepairs)
{
    // The installation is shared by all cases, so a case that changed it would disturb the ones
    // after it.
    const auto installationTree = enginetest::verified().installation.tempDir().file();
    for (const auto& c : repairCases())
    {
        SCOPED_TRACE (c.name);
        RepairScene scene;
        // Arranging comes before both snapshots, which then show the repair's own changes and
        // those made by the hooks.
        const auto request = c.arrange (scene);
        const auto before = qvtest::snapshotFolder (scene.temp.file());
        const auto installationBefore = qvtest::snapshotFolder (installationTree, false);

        // Hooks are set just for cases that have them. They refer to the case and the scene, which
        // both outlive the call.
        RepairCheckpoints checkpoints;
        if (c.afterVerified)
            checkpoints.afterNewTextVerified = [&] { c.afterVerified (scene); };
        if (c.afterBackup)
            checkpoints.afterBackupKept = [&] { c.afterBackup (scene); };
        const auto outcome = repairRuntimeConnection (scene.runtimeFile, request, scene.verification, checkpoints);
        // A fault the repair did not reach would otherwise strike the snapshot or the checks
        // below.
        platform::clearFileFaults();

        EXPECT_EQ (outcome.message, c.message);
        EXPECT_EQ (outcome.succeeded, c.message == msg::repaired);
        EXPECT_EQ (qvtest::snapshotChanges (before, qvtest::snapshotFolder (scene.temp.file())), c.changes);
        EXPECT_EQ (qvtest::snapshotChanges (installationBefore, qvtest::snapshotFolder (installationTree, false)),
                   std::set<std::string>());
        // Comes after the snapshots are compared, so a check cannot affect the recorded changes.
        if (c.check)
            c.check (scene);
    }
}

TEST_F (ConnectionRepair, BackupsTakeTheBareNameFirstThenNumbers)
{
    RepairScene s;
    auto request = workingSavedConnection (s);
    const auto original = s.runtimeFile.loadFileAsString();
    ASSERT_TRUE (repairRuntimeConnection (s.runtimeFile, request, s.verification).succeeded);
    const auto firstRepaired = s.runtimeFile.loadFileAsString();

    // The first repair rewrote the file, so the old fingerprint would now be refused as a change
    // since the choice.
    request.expectedFingerprint = connectionFingerprint (s.runtimeFile);
    const auto outcome = repairRuntimeConnection (s.runtimeFile, request, s.verification);
    ASSERT_TRUE (outcome.succeeded) << outcome.message;
    EXPECT_EQ (s.exe.getChildFile ("marrowick-runtime-original-.json").loadFileAsString(), original);
    // The second backup holds the result of the first repair, and the first backup still holds the
    // very first text.
    EXPECT_EQ (s.exe.getChildFile ("marrowick-runtime-original-2.json").loadFileAsString(), firstRepaired);
    // The runtime file and its two backups; a temporary file left behind would make four.
    EXPECT_EQ (s.exe.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 3);

    // A dangling link holds its name as much as a file does.
    (s.temp / "nowhere").createSymbolicLink (s.exe.getChildFile ("marrowick-runtime-original-3.json"), true);
    // Bare name, 2 and 3 are taken, so 4 is next. A plain existence test follows the link, finds
    // nothing and would offer 3.
    EXPECT_EQ (originalBackupFile (s.runtimeFile), s.exe.getChildFile ("marrowick-runtime-original-4.json"));
}
