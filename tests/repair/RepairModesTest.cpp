/*
 * Runs the setup repair tool in its new and restore modes and checks the exit code, the printed
 * line and what is left on disk. The tests start the built program as a child process, except
 * where an injected file fault is needed: there runRepairTool is called in the test process, where
 * the fault is set. SetUp leaves a connection that names a missing state folder, and a test that
 * wants another start rewrites or deletes the runtime file before the run. The bytes of that file
 * before and after a refusal show that it was not touched.
 */
#include "RepairToolFixture.h"

#include "engine/EngineLocationSave.h"
#include "platform/FileFaults.h"
#include "platform/NamedLock.h"
#include "engine/ConnectionRepair.h"
#include "repair/ToolMessages.h"
#include "repair/ToolRun.h"

#include <functional>

namespace repairtest
{
namespace
{
using namespace marrowick::repair_tool;
using marrowick::platform::FileFault;
using marrowick::platform::FileStep;

class RepairModes : public RepairToolTest
{
protected:
    // No test here creates this folder, so a connection naming it stays broken. The path is built
    // from temp, which the base class has initialised by then.
    juce::File gone = temp / "gone";

    // A saved connection that needs repair: its state folder is gone.
    void SetUp() override
    {
        // The base makes the folders and writes a sound connection first. breakState needs those
        // folders, because connection() takes their identities.
        RepairToolTest::SetUp();
        breakState();
    }

    void breakState() const
    {
        auto object = connection();
        object->setProperty ("stateDirectory", gone.getFullPathName());
        // This identity was taken from the real state folder and does not belong to the folder
        // named now.
        object->removeProperty ("stateIdentity");
        writeConnection (object);
    }

    // The workspace and its Library take the fourth and fifth places, where the new mode has a
    // dash each.
    std::vector<std::string> restoreArguments() const { return arguments ("restore", path (state), path (library)); }

    int workspacesMade() const
    {
        // Counts only folders directly under the workspace parent. A parent that is missing or is
        // a plain file gives 0, so tests can call this after a refusal without asking first.
        return storage.getChildFile (workspaceParentName).getNumberOfChildFiles (juce::File::findDirectories, "*");
    }

    juce::StringArray inProcess (const std::vector<std::string>& args) const
    {
        // The same list and order that the child process gets, without a program name in front.
        juce::StringArray list;
        for (const auto& a : args)
            list.add (juce::String (a));
        return list;
    }
};

TEST_F (RepairModes, HealthyConnectionNeedsNothing)
{
    // Replaces the broken connection from SetUp with a sound one.
    writeConnection();
    const auto before = readBytes (runtimeFile);
    for (const auto& args : { arguments ("new", "-", "-"), restoreArguments() })
    {
        const auto output = runTool (args);
        EXPECT_EQ (output.exitCode, exit_code::success) << args[0];
        EXPECT_EQ (output.out + output.err, "") << args[0];
        EXPECT_EQ (readBytes (runtimeFile), before) << args[0];
        // Not even the parent folder may appear, which a count of 0 workspaces would not show.
        EXPECT_FALSE (storage.getChildFile (workspaceParentName).exists()) << args[0];
    }
}

// Every refusal before the repair prints its line and exit code and leaves the runtime file as it was.
TEST_F (RepairModes, RefusalsBeforeTheRepair)
{
    const auto shared = installation.sharedLibrary();
    struct Case
    {
        const char* name;
        // Called in the loop just before the tool runs, not while the table is built, so the
        // changes of one case are not yet there when an earlier case is tested.
        std::function<std::vector<std::string>()> prepare; // changes the fixture, gives the arguments
        int code;
        const char* line;
    };
    const Case cases[] = {
        { "an application folder that cannot be created",
          [&] {
              (temp / "file").create();
              // The list holds mode, application, launcher, fourth, fifth and storage, so index 1
              // is the application folder. Its parent here is a plain file, under which no folder
              // can be made.
              auto a = arguments ("new", "-", "-");
              a[1] = path (temp / "file/app");
              return a;
          },
          exit_code::failed, message::applicationNotCreated },
        { "an application folder reached through a link",
          [&] {
              (temp / "emptyApp").createDirectory();
              (temp / "emptyApp").createSymbolicLink (temp / "appLink", true);
              // The target is a real, empty folder, so what is refused is the way to it through a
              // link.
              auto a = arguments ("new", "-", "-");
              a[1] = path (temp / "appLink");
              return a;
          },
          exit_code::failed, message::applicationNotWritable },
        { "a saved engine other than the registered one",
          [&] {
              // This launcher file exists, so the refusal rests on the difference between the
              // saved path and the launcher argument.
              const auto other = temp / "Other/launcher/launcher.exe";
              other.create();
              auto object = connection();
              object->setProperty ("launcherPath", other.getFullPathName());
              writeConnection (object);
              return arguments ("new", "-", "-");
          },
          exit_code::engine, message::savedEngineDiffers },
        { "a registered engine that is missing",
          [&] {
              // The saved path and the launcher argument (index 2) both name the missing file.
              // They agree, so the comparison of the two has nothing to refuse and the missing
              // engine is reported.
              const auto missing = temp / "nowhere/launcher/launcher.exe";
              auto object = connection();
              object->setProperty ("launcherPath", missing.getFullPathName());
              writeConnection (object);
              auto a = arguments ("new", "-", "-");
              a[2] = path (missing);
              return a;
          },
          exit_code::engine, marrowick::engine_verification_messages::notReal },
        { "an engine whose shared Library is gone",
          [&] {
              // Takes away a part of the installation; the end of the loop makes the folder again
              // for the later cases.
              shared.deleteRecursively();
              return arguments ("restore", path (state), path (library));
          },
          exit_code::sharedLibrary, marrowick::engine_verification_messages::settings },
        { "missing local storage",
          [&] {
              storage.deleteRecursively();
              return arguments ("new", "-", "-");
          },
          exit_code::failed, message::storageNotWritable },
        { "a workspace parent that is a link",
          [&] {
              (temp / "parent").createDirectory();
              (temp / "parent").createSymbolicLink (storage.getChildFile (workspaceParentName), true);
              // The link leads to a real folder here and is refused as not writable. The next case
              // makes the same link without its target and expects the message for a parent that
              // could not be created.
              return arguments ("new", "-", "-");
          },
          exit_code::failed, message::parentNotWritable },
        // Nothing can be made where a link that leads nowhere stands.
        { "a workspace parent that is a dangling link",
          [&] {
              (temp / "parent").createSymbolicLink (storage.getChildFile (workspaceParentName), true);
              return arguments ("new", "-", "-");
          },
          exit_code::failed, message::parentNotCreated },
        { "a workspace parent that is a file",
          [&] {
              // Something already stands at the path, so the expected message is again the one for
              // a parent that takes no files.
              storage.getChildFile (workspaceParentName).create();
              return arguments ("new", "-", "-");
          },
          exit_code::failed, message::parentNotWritable },
        { "local storage inside the engine",
          [&] {
              auto a = arguments ("new", "-", "-");
              // Index 5 is the local storage folder.
              a[5] = path (installation.folder());
              return a;
          },
          exit_code::sharedLibrary, message::fallbackOverlaps },
        { "local storage inside the shared Library",
          [&] {
              auto a = arguments ("new", "-", "-");
              a[5] = path (shared);
              return a;
          },
          exit_code::sharedLibrary, message::fallbackOverlaps },
        { "a workspace inside the shared Library",
          [&] {
              // The given pair is well formed, a folder with its Library inside; its place within
              // the shared Library is what is refused.
              shared.getChildFile ("ws/Library").createDirectory();
              return arguments ("restore", path (shared.getChildFile ("ws")), path (shared.getChildFile ("ws/Library")));
          },
          exit_code::sharedLibrary, message::chooseStandalone },
        { "a Library that is the engine folder",
          [&] { return arguments ("restore", path (state), path (installation.folder())); },
          exit_code::sharedLibrary, message::chooseStandalone },
        { "a workspace that is missing",
          [&] { return arguments ("restore", path (temp / "missing"), path (temp / "missing/Library")); },
          exit_code::failed, message::workspaceUnavailable },
        { "a Library reached through a link",
          [&] {
              // The link leads to the sound Library of the fixture and the workspace is passed
              // unchanged, so the link is the one thing to refuse.
              library.createSymbolicLink (temp / "libraryLink", true);
              return arguments ("restore", path (state), path (temp / "libraryLink"));
          },
          exit_code::failed, message::workspaceUnavailable },
    };
    for (const auto& c : cases)
    {
        const auto args = c.prepare();
        // Has to be read after prepare(), since a case may have rewritten the runtime file.
        const auto before = readBytes (runtimeFile);
        const auto output = runTool (args);
        EXPECT_EQ (output.exitCode, c.code) << c.name;
        EXPECT_EQ (output.err, errorLine (c.line)) << c.name;
        EXPECT_EQ (output.out, "") << c.name;
        EXPECT_EQ (readBytes (runtimeFile), before) << c.name;
        EXPECT_EQ (workspacesMade(), 0) << c.name;

        // Removes what the cases make, so that no case depends on the ones before it. Symbolic
        // links are not followed: deleting libraryLink takes away the link and leaves the Library
        // of the fixture in place.
        for (const auto& made : { temp / "file", temp / "emptyApp", temp / "appLink", temp / "Other", temp / "parent",
                                  storage.getChildFile (workspaceParentName), temp / "libraryLink", shared.getChildFile ("ws"),
                                  installation / workspaceParentName })
            made.deleteRecursively();
        // The shared Library and the local storage are the fixture folders that cases delete.
        shared.createDirectory();
        storage.createDirectory();
        // Comes after the folders are back, because connection() takes their identities again and
        // a folder that was made anew may have a different one.
        breakState();
    }
}

// Refusals that only the file fault seam can cause here (the tests may run as root) run the
// tool's entry inside the test process.
TEST_F (RepairModes, RefusalsOfUnwritableFolders)
{
    struct Case
    {
        const char* name;
        FileStep step;
        // How many passes of the step succeed before the fault strikes. The probes run in the
        // order application (0), shared Library (1), then local storage (2) in the new mode, or
        // workspace (2) and Library (3) in the restore mode. Skip 2 therefore gives two different
        // messages, depending on the mode. One more probe in the tool, or another order, shifts
        // these numbers.
        int skip;
        std::vector<std::string> args;
        int code;
        const char* line;
    };
    const Case cases[] = {
        { "an application folder that takes no files", FileStep::probe, 0, arguments ("new", "-", "-"), exit_code::failed,
          message::applicationNotWritable },
        { "a shared Library that takes no files", FileStep::probe, 1, restoreArguments(), exit_code::sharedLibrary,
          message::sharedNotWritable },
        { "local storage that takes no files", FileStep::probe, 2, arguments ("new", "-", "-"), exit_code::failed,
          message::storageNotWritable },
        { "a workspace parent that cannot be created", FileStep::createFolder, 0, arguments ("new", "-", "-"), exit_code::failed,
          message::parentNotCreated },
        { "a workspace that takes no files", FileStep::probe, 2, restoreArguments(), exit_code::failed,
          message::workspaceUnavailable },
        { "a Library that takes no files", FileStep::probe, 3, restoreArguments(), exit_code::failed,
          message::workspaceUnavailable },
    };
    for (const auto& c : cases)
    {
        const auto before = readBytes (runtimeFile);
        // The fault is set in this process, where a child process would not meet it; hence the
        // direct call on the next line.
        marrowick::platform::injectFileFault (c.step, FileFault::accessDenied, c.skip);
        const auto run = runRepairTool (inProcess (c.args));
        // Cleared before the checks, so that a fault which has not struck cannot reach the file
        // work of a later case.
        marrowick::platform::clearFileFaults();
        EXPECT_EQ (run.exitCode, c.code) << c.name;
        EXPECT_EQ (run.stream, ToolResult::Stream::error) << c.name;
        // The direct call gives the stream as a value and the line without the line feed that
        // errorLine adds for the child process.
        EXPECT_EQ (run.line, juce::String (c.line)) << c.name;
        EXPECT_EQ (readBytes (runtimeFile), before) << c.name;
        EXPECT_EQ (workspacesMade(), 0) << c.name;
        storage.getChildFile (workspaceParentName).deleteRecursively();
    }
}

// A refusal of the connection repair itself is printed as it stands, with code 50; the repair's
// lock held by another process is one.
TEST_F (RepairModes, RepairRefusalIsPrintedAsItStands)
{
    // The saved folders still work, so a restore naming other folders is refused by the repair.
    auto object = connection();
    // Changes the launcher alone. Its path does not exist, so there is something to repair, while
    // the saved state and Library folders remain usable.
    object->setProperty ("launcherPath", (temp / "moved/launcher/launcher.exe").getFullPathName());
    writeConnection (object);
    const auto other = temp / "other";
    // The other pair really exists, so the workspace is not refused as unavailable and the request
    // gets as far as the repair.
    ASSERT_TRUE (other.getChildFile ("Library").createDirectory());
    const auto before = readBytes (runtimeFile);
    const auto output = runTool (arguments ("restore", path (other), path (other.getChildFile ("Library"))));
    EXPECT_EQ (output.exitCode, exit_code::failed);
    EXPECT_EQ (output.err, errorLine (marrowick::connection_repair_messages::notRecognised));
    EXPECT_EQ (output.out, "");
    EXPECT_EQ (readBytes (runtimeFile), before);
    // The one entry is the runtime file: a refusal leaves no backup and no temporary file beside
    // it.
    EXPECT_EQ (application.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (RepairModes, NewWorkspaceWithoutAnyRuntimeFileCreatesOne)
{
    ASSERT_TRUE (runtimeFile.deleteFile());
    const auto output = runTool (arguments ("new", "-", "-"));
    ASSERT_EQ (output.exitCode, exit_code::success) << output.err;
    EXPECT_EQ (output.out, std::string (message::repaired) + "\n");
    // Reading the file back shows that it holds a usable connection and not merely that it exists.
    const auto saved = marrowick::readSavedConnection (runtimeFile);
    EXPECT_TRUE (saved.usable) << saved.message;
    EXPECT_EQ (saved.stateDirectory.getParentDirectory(), storage.getChildFile (workspaceParentName));
    // Nothing to keep a copy of: the runtime file is the only file beside the application.
    EXPECT_EQ (application.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    EXPECT_EQ (workspacesMade(), 1);
}

TEST_F (RepairModes, HeldLocatorLockGivesTheLockCodeAndTouchesNothing)
{
    // The lock name is made from the runtime file, so the tool, a separate process working on the
    // same file, meets this lock. It is held during both runs below.
    marrowick::platform::NamedLock held (marrowick::locatorLockName (runtimeFile).toStdString());
    ASSERT_TRUE (held.tryEnter());
    const auto before = readBytes (runtimeFile);
    for (const auto& args : { restoreArguments(), arguments ("new", "-", "-") })
    {
        const auto output = runTool (args);
        EXPECT_EQ (output.exitCode, exit_code::failed) << args[0];
        EXPECT_EQ (output.err, errorLine (marrowick::connection_repair_messages::lockBusy)) << args[0];
        EXPECT_EQ (output.out, "") << args[0];
        EXPECT_EQ (readBytes (runtimeFile), before) << args[0];
        EXPECT_EQ (application.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << args[0];
        // Matters for the new mode above all: a run that cannot get the lock must leave no
        // workspace folder behind.
        EXPECT_EQ (workspacesMade(), 0) << args[0];
    }
}

TEST_F (RepairModes, NewWorkspaceIsMadeBackedUpAndVerified)
{
    // Kept for the backup check further down, since the run replaces this content.
    const auto before = readBytes (runtimeFile);
    const auto output = runTool (arguments ("new", "-", "-"));
    ASSERT_EQ (output.exitCode, exit_code::success) << output.err;
    EXPECT_EQ (output.out, std::string (message::repaired) + "\n");
    EXPECT_EQ (output.err, "");

    const auto saved = marrowick::readSavedConnection (runtimeFile);
    ASSERT_TRUE (saved.usable) << saved.message;
    const auto workspace = saved.stateDirectory;
    EXPECT_EQ (workspace.getParentDirectory(), storage.getChildFile (workspaceParentName));
    const auto name = workspace.getFileName();
    EXPECT_TRUE (name.startsWith (workspacePrefix));
    // What follows the prefix is an id of 32 lowercase hexadecimal digits.
    const auto id = name.fromFirstOccurrenceOf (workspacePrefix, false, false);
    EXPECT_EQ (id.length(), 32);
    EXPECT_TRUE (id.containsOnly ("0123456789abcdef"));
    EXPECT_EQ (saved.libraryRoot, workspace.getChildFile (libraryFolderName));
    EXPECT_EQ (saved.launcherPath, launcher);
    // The backup holds the earlier file byte for byte, with the missing state folder still named
    // in it.
    EXPECT_EQ (readBytes (application.getChildFile ("marrowick-runtime-original-.json")), before);

    // Nothing is left to repair: a second run changes nothing.
    const auto after = readBytes (runtimeFile);
    // The connection is usable now, so the same arguments end as for a healthy connection:
    // success, no output and no second workspace.
    const auto again = runTool (arguments ("new", "-", "-"));
    EXPECT_EQ (again.exitCode, exit_code::success);
    EXPECT_EQ (again.out + again.err, "");
    EXPECT_EQ (readBytes (runtimeFile), after);
    EXPECT_EQ (workspacesMade(), 1);
}

TEST_F (RepairModes, RestoreNamesTheGivenWorkspace)
{
    // The saved launcher moved away; the folders are the saved ones.
    auto object = connection();
    // The same broken launcher as in RepairRefusalIsPrintedAsItStands. There other folders were
    // named and refused; here the arguments name the saved ones and the repair goes ahead.
    object->setProperty ("launcherPath", (temp / "moved/launcher/launcher.exe").getFullPathName());
    writeConnection (object);
    const auto before = readBytes (runtimeFile);
    const auto output = runTool (restoreArguments());
    ASSERT_EQ (output.exitCode, exit_code::success) << output.err;
    EXPECT_EQ (output.out, std::string (message::repaired) + "\n");
    const auto saved = marrowick::readSavedConnection (runtimeFile);
    EXPECT_TRUE (saved.usable) << saved.message;
    EXPECT_EQ (saved.stateDirectory, state);
    EXPECT_EQ (saved.libraryRoot, library);
    // The launcher argument has replaced the saved path that led nowhere, while both folders
    // stayed as they were.
    EXPECT_EQ (saved.launcherPath, launcher);
    EXPECT_EQ (readBytes (application.getChildFile ("marrowick-runtime-original-.json")), before);
}
} // namespace
} // namespace repairtest
