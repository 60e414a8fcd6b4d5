/*
 * Runs the repair tool's "check" mode on a small installation made by the fixture and looks at
 * what a run leaves: the exit code, the blamed path in the result file and the JSON report. A pass
 * leaves a report and no result file, a failed check the reverse. The tests break one part of the
 * sound arrangement, run the tool, then compare file contents read just before the run with those
 * after it. Table rows share one set of folders, so a loop that damages them has to delete the
 * result file and repair the damage before the next row starts.
 */
#include "RepairToolFixture.h"

#include "core/Sha256.h"
#include "engine/ClientFolders.h"
#include "platform/FileFaults.h"
#include "repair/ToolMessages.h"
#include "repair/ToolRun.h"
#include "support/ResultCheck.h"

#include <functional>

namespace repairtest
{
namespace
{
using namespace marrowick::repair_tool;
using marrowick::platform::FileFault;
using marrowick::platform::FileStep;

// Stands for a result file that does not exist, so that a failed comparison tells it apart from a
// file that exists and is empty.
const std::string noneBlamed = "<none>";

// The token is "sha256:" followed by the hash of the file's bytes as they are on disk, so a change
// of one line end already gives another token.
juce::String digestToken (const juce::File& file)
{
    const auto bytes = readBytes (file);
    return "sha256:" + juce::String (marrowick::sha256Hex (bytes.data(), bytes.size()));
}

class CheckMode : public RepairToolTest
{
protected:
    // The folders of the check, with nothing touched but the probes: no file appears or changes.
    void expectUntouched (const std::string& runtimeBefore, const std::string& configBefore, const char* name) const
    {
        EXPECT_EQ (readBytes (runtimeFile), runtimeBefore) << name;
        EXPECT_EQ (readBytes (config), configBefore) << name;
        EXPECT_EQ (application.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << name;
        EXPECT_EQ (state.findChildFiles (juce::File::findFiles, true, "*").size(), 0) << name;
    }

    // A shared root saved without its identity, which the connection reader does not examine.
    void setUnidentifiedSharedRoot (const juce::var& value) const
    {
        auto object = connection();
        object->removeProperty ("sharedLibraryIdentity");
        // The value is a var and not a string so that a row can also save the wrong type, such as
        // the number 5.
        object->setProperty ("sharedLibraryRoot", value);
        writeConnection (object);
    }

    // Reads what the tool wrote to the result file. A run that passes writes none, and neither
    // does one refused for its report argument, so both give the marker.
    std::string blamed() const { return result.exists() ? readBytes (result) : noneBlamed; }

    // Saves the connection with one property replaced and the rest as connection() gives it, which
    // keeps the replaced property the only reason for a check to fail.
    void set (const char* key, const juce::var& value) const
    {
        auto object = connection();
        object->setProperty (key, value);
        writeConnection (object);
    }
};

TEST_F (CheckMode, SoundConnectionPassesAndReportsItsFolders)
{
    const auto runtimeBefore = readBytes (runtimeFile);
    const auto output = check();
    // An ASSERT, because the lines below parse a report that is there only after a pass. The
    // message shows which path was blamed instead.
    ASSERT_EQ (output.exitCode, exit_code::success) << blamed();
    EXPECT_EQ (output.out + output.err, "");
    EXPECT_FALSE (result.exists());
    const auto text = readBytes (report);
    EXPECT_EQ (text.find ('\n'), std::string::npos) << "one line, no line end";
    const auto parsed = juce::JSON::parse (juce::String (text));
    // The pointer is borrowed from parsed, which owns the object and so has to stay in scope until
    // the last use of its properties.
    auto* object = parsed.getDynamicObject();
    ASSERT_NE (object, nullptr) << text;
    const auto shared = installation.sharedLibrary().getFullPathName();
    // The order of the entries matters: the loop below compares by index, and the properties keep
    // the order in which the report lists them. "shared" and "sharedConfigured" hold the same path
    // in the sound arrangement.
    const std::pair<const char*, juce::String> expected[] = {
        { "library", library.getFullPathName() },
        { "shared", shared },
        { "sharedConfigured", shared },
        { "launcher", launcher.getFullPathName() },
        { "connectionToken", digestToken (runtimeFile) },
        { "configToken", digestToken (config) },
        { "libraryIdentity", marrowick::folderIdentity (library) },
        { "sharedIdentity", marrowick::folderIdentity (installation.sharedLibrary()) },
    };
    const auto& properties = object->getProperties();
    // Stops on another number of properties, since the loop uses the property index to read this
    // array and a ninth property would read past its eight entries.
    ASSERT_EQ (properties.size(), (int) std::size (expected));
    for (int i = 0; i < properties.size(); ++i)
    {
        EXPECT_EQ (properties.getName (i).toString(), juce::String (expected[i].first));
        // Tested apart from the value, because toString() would also turn a number into matching
        // text.
        EXPECT_TRUE (properties.getValueAt (i).isString()) << expected[i].first;
        EXPECT_EQ (properties.getValueAt (i).toString(), expected[i].second) << expected[i].first;
    }
    EXPECT_EQ (readBytes (runtimeFile), runtimeBefore);
    EXPECT_EQ (state.findChildFiles (juce::File::findFiles, true, "*").size(), 0) << "the probes removed themselves";
}

TEST_F (CheckMode, ReportArgumentTable)
{
    struct Case
    {
        const char* name;
        std::string argument;
        int code;
    };
    // "-" asks for no report and the check still passes. The other rows fail with the general code
    // and leave no result file although the result path is usable, so a bad report path is not
    // blamed the way a failed check is.
    const Case cases[] = {
        { "no report", "-", exit_code::success },
        { "a relative report", "report.json", exit_code::failed },
        { "a report in a missing folder", path (temp / "missing/report.json"), exit_code::failed },
        { "a report over an empty folder", path (storage), exit_code::failed },
    };
    for (const auto& c : cases)
    {
        const auto output = check (path (result), c.argument);
        EXPECT_EQ (output.exitCode, c.code) << c.name;
        EXPECT_EQ (output.out + output.err, "") << c.name;
        EXPECT_FALSE (result.exists()) << c.name;
        EXPECT_FALSE (report.exists()) << c.name;
        // The last row passes this empty folder as the report. A plain delete can remove an empty
        // folder, so clearing the way for the report would lose it.
        EXPECT_TRUE (storage.isDirectory()) << c.name;
    }
}

// Each row breaks one check of the order; the first failing check names its path and code.
TEST_F (CheckMode, FirstFailedCheckBlamesItsPath)
{
    const auto shared = installation.sharedLibrary();
    const auto runtimePath = path (runtimeFile);
    const auto otherFolder = temp / "other";
    otherFolder.createDirectory();
    // Has the form of a real identity, eight hex digits, a colon and sixteen more. The rows that
    // use it therefore expect the code of the folder whose identity differs and not the code of an
    // unreadable connection file.
    const juce::String wrongIdentity = "00000000:0000000000000001";
    // The expected path is computed while the table is built, before any make has run, so it can
    // only use names that are known up front. make runs in the loop, right before the tool.
    struct Case
    {
        const char* name;
        std::function<void()> make;
        int code;
        std::string blamed;
        std::string launcherArgument = {}; // the registered launcher when empty
    };
    // The expected path is not always the file that was damaged. A repeated section in the engine
    // configuration blames the shared Library, while a configuration without a root blames the
    // configuration itself. A saved shared root that is no string or is relative gives no usable
    // path, so the connection file is blamed.
    const Case cases[] = {
        { "no runtime file", [&] { runtimeFile.deleteFile(); }, exit_code::connectionFile, runtimePath },
        { "an invalid runtime file", [&] { runtimeFile.replaceWithText ("{\"schemaVersion\": 2}"); }, exit_code::connectionFile, runtimePath },
        { "existingLibrary false", [&] { set ("existingLibrary", false); }, exit_code::connectionFile, runtimePath },
        { "another saved launcher",
          [&] {
              // The other launcher is created for real, so the row fails because the saved path
              // differs from the launcher passed as argument, not because the file is missing.
              const auto other = temp / "Other/launcher/launcher.exe";
              other.create();
              set ("launcherPath", other.getFullPathName());
          },
          exit_code::engine, path (temp / "Other/launcher/launcher.exe") },
        { "a missing state folder",
          [&] { set ("stateDirectory", (temp / "gone").getFullPathName()); }, exit_code::stateFolder, path (temp / "gone") },
        { "a state folder reached through a link",
          [&] {
              // In JUCE the object is the target and the argument the new link, so stateLink
              // points at the state folder. The saved identity is removed to leave the link as the
              // only reason to fail, and the path blamed is the link's, not its target's.
              state.createSymbolicLink (temp / "stateLink", true);
              auto object = connection();
              object->removeProperty ("stateIdentity");
              object->setProperty ("stateDirectory", (temp / "stateLink").getFullPathName());
              writeConnection (object);
          },
          exit_code::stateFolder, path (temp / "stateLink") },
        { "a missing Library", [&] { library.deleteRecursively(); set ("libraryIdentity", wrongIdentity); }, exit_code::libraryFolder, path (library) },
        { "a session file that is a folder", [&] { state.getChildFile ("session.json").createDirectory(); }, exit_code::stateFolder, path (state) },
        { "a session file that is a link",
          [&] { (temp / "s.json").create(); (temp / "s.json").createSymbolicLink (state.getChildFile ("session.json"), true); },
          exit_code::stateFolder, path (state) },
        { "another state identity", [&] { set ("stateIdentity", wrongIdentity); }, exit_code::stateFolder, path (state) },
        { "another Library identity", [&] { set ("libraryIdentity", wrongIdentity); }, exit_code::libraryFolder, path (library) },
        { "the engine reached through a link",
          [&] {
              // The last column of this row passes the linked path as launcher argument too. Saved
              // path and argument then agree, and only the link can fail the check.
              installation.folder().createSymbolicLink (temp / "engineLink", true);
              set ("launcherPath", (temp / "engineLink/launcher/launcher.exe").getFullPathName());
          },
          exit_code::engine, path (temp / "engineLink/launcher/launcher.exe"), path (temp / "engineLink/launcher/launcher.exe") },
        { "a repeated section in the engine configuration",
          [&] { config.appendText ("[engine]\n", false, false, "\n"); }, exit_code::sharedLibrary, path (shared) },
        { "no root in the engine configuration",
          [&] { config.replaceWithText (config.loadFileAsString().replace ("[library]\nroot", "[engine.adapters]\nroot"), false, false, "\n"); },
          exit_code::sharedLibrary, path (config) },
        { "a missing shared Library", [&] { shared.deleteRecursively(); }, exit_code::sharedLibrary, path (shared) },
        { "the root as shared Library",
          [&] {
              // The configuration holds the path as a quoted string, so the search text is made
              // with JSON::toString, quotes and escapes included, and the replacement brings its
              // own quotes.
              config.replaceWithText (config.loadFileAsString().replace (juce::JSON::toString (shared.getFullPathName()), "\"/\""),
                                      false, false, "\n");
          },
          exit_code::sharedLibrary, "/" },
        { "a shared root that is no string",
          [&] { setUnidentifiedSharedRoot (5); },
          exit_code::sharedLibrary, runtimePath },
        { "a relative shared root",
          [&] { setUnidentifiedSharedRoot ("SharedLibrary"); },
          exit_code::sharedLibrary, runtimePath },
        { "a saved shared root elsewhere",
          [&] { setUnidentifiedSharedRoot (otherFolder.getFullPathName()); },
          exit_code::sharedLibrary, path (otherFolder) },
        { "another shared identity", [&] { set ("sharedLibraryIdentity", wrongIdentity); }, exit_code::sharedLibrary, path (shared) },
        { "the state folder inside the shared Library",
          [&] {
              // The folders are created first and the connection is then built for them, so both
              // exist and only their place inside the shared Library is wrong. The outer folder is
              // blamed, not the state folder in it.
              const auto inside = shared.getChildFile ("ws");
              inside.getChildFile ("Library").createDirectory();
              auto object = qvtest::runtimeConnectionObject (launcher, inside, inside.getChildFile ("Library"));
              writeConnection (object);
          },
          exit_code::sharedLibrary, path (shared) },
        { "state and Library the same folder",
          [&] { writeConnection (qvtest::runtimeConnectionObject (launcher, state, state)); }, exit_code::libraryFolder, path (state) },
        { "the state folder inside the Library",
          [&] {
              // The state folder is the one that moved, yet the Library is blamed, with the
              // Library's code, because it is the folder that contains the other.
              library.getChildFile ("st").createDirectory();
              writeConnection (qvtest::runtimeConnectionObject (launcher, library.getChildFile ("st"), library));
          },
          exit_code::libraryFolder, path (library) },
        { "the Library inside the application folder",
          [&] {
              // Here the blamed path is the inner folder, the Library, and not the application
              // folder around it.
              application.getChildFile ("Library").createDirectory();
              writeConnection (qvtest::runtimeConnectionObject (launcher, state, application.getChildFile ("Library")));
          },
          exit_code::libraryFolder, path (application.getChildFile ("Library")) },
    };
    // Taken once before the first row changes anything, since several rows edit the configuration
    // and each pass of the loop puts these bytes back.
    const auto soundConfig = readBytes (config);
    for (const auto& c : cases)
    {
        c.make();
        // Read after make, so these are the damaged contents: the check has to leave a broken file
        // as it found it, not only a sound one.
        const auto runtimeBefore = readBytes (runtimeFile);
        const auto configBefore = readBytes (config);
        auto args = arguments ("check", path (result), path (report));
        // Index 2 is the launcher argument. It is replaced for the one row that names its own.
        if (! c.launcherArgument.empty())
            args[2] = c.launcherArgument;
        const auto output = runTool (args);
        EXPECT_EQ (output.exitCode, c.code) << c.name;
        EXPECT_EQ (blamed(), c.blamed) << c.name;
        EXPECT_EQ (output.out + output.err, "") << c.name;
        EXPECT_FALSE (report.exists()) << c.name;
        EXPECT_EQ (readBytes (runtimeFile), runtimeBefore) << c.name;
        EXPECT_EQ (readBytes (config), configBefore) << c.name;

        // Back to the sound arrangement for the next row.
        result.deleteFile();
        // A row makes few of these or none, so the results of the deletes are not tested.
        // deleteRecursively does not follow links by default: it removes stateLink and engineLink
        // and leaves the state folder and the engine they point at.
        for (const auto& made : { temp / "stateLink", temp / "engineLink", temp / "s.json", state.getChildFile ("session.json"),
                                  shared.getChildFile ("ws"), library.getChildFile ("st"), application.getChildFile ("Library") })
            made.deleteRecursively();
        // Does nothing when the folder is still there. A folder that was deleted comes back with a
        // new identity, so the connection can only be written after this, or later rows would fail
        // on the Library instead of on their own damage.
        library.createDirectory();
        shared.createDirectory();
        ASSERT_TRUE (config.replaceWithText (juce::String (soundConfig), false, false, "\n"));
        writeConnection();
        // The first row deletes the runtime file, and a missing file reads as empty. The test
        // stops here, since without a connection the remaining rows would fail for the wrong
        // reason.
        ASSERT_NE (readBytes (runtimeFile), "") << c.name;
    }
}

// A launcher reached through a link, on the file itself or on its engine folder, is not the saved
// engine: the check blames it and a repair does not take the connection as needing nothing.
TEST_F (CheckMode, LinkedLauncherFailsTheCheckAndIsNotTakenAsRepaired)
{
    const auto moved = temp / "moved-launcher.exe";
    const auto linkedEngine = temp / "engineLink/launcher/launcher.exe";
    // make and undo are a pair: undo has to bring back the plain launcher or remove the link,
    // because both rows use the same installation.
    struct Case
    {
        const char* name;
        std::function<void()> make, undo;
        juce::File launcherArgument;
    };
    const Case cases[] = {
        { "a launcher that is a link",
          [&] {
              // The real file moves aside and a link takes its old place. The saved path keeps its
              // text and still leads to the launcher's bytes, so only looking at the link itself
              // can tell the difference.
              ASSERT_TRUE (launcher.moveFileTo (moved));
              ASSERT_TRUE (moved.createSymbolicLink (launcher, true));
          },
          [&] {
              // Deletes the link and not the file behind it, which frees the path for the real
              // launcher to move back.
              ASSERT_TRUE (launcher.deleteFile());
              ASSERT_TRUE (moved.moveFileTo (launcher));
          },
          launcher },
        { "a launcher under a linked engine folder",
          [&] { ASSERT_TRUE (installation.folder().createSymbolicLink (temp / "engineLink", true)); },
          [&] { ASSERT_TRUE ((temp / "engineLink").deleteFile()); },
          linkedEngine },
    };
    for (const auto& c : cases)
    {
        c.make();
        // The saved path and the launcher argument get the same text, so a comparison of the two
        // would pass and the link has to be what fails the check.
        set ("launcherPath", c.launcherArgument.getFullPathName());
        auto args = arguments ("check", path (result), path (report));
        args[2] = path (c.launcherArgument);
        const auto checked = runTool (args);
        EXPECT_EQ (checked.exitCode, exit_code::engine) << c.name;
        EXPECT_EQ (blamed(), path (c.launcherArgument)) << c.name;
        EXPECT_FALSE (report.exists()) << c.name;

        // "new" with the same linked launcher. Its path equals the saved one, which alone would
        // look like a connection already repaired, but the run ends with the engine's code and
        // leaves the file alone.
        auto repair = arguments ("new", "-", "-");
        repair[2] = path (c.launcherArgument);
        const auto before = readBytes (runtimeFile);
        const auto repaired = runTool (repair);
        EXPECT_EQ (repaired.exitCode, exit_code::engine) << c.name;
        EXPECT_EQ (readBytes (runtimeFile), before) << c.name;

        // Without this the next row could read this row's path from the result file and pass on
        // it.
        result.deleteFile();
        c.undo();
        writeConnection();
    }
}

TEST_F (CheckMode, ResultFileIsSkippedWhenRelativeAndItsFailureKeepsTheCode)
{
    // Any failed check would do here; this one gives the connection file's code. Both runs below
    // keep that code when the blamed path cannot be stored, whereas a bad report path turns a
    // passing check into a general failure.
    set ("existingLibrary", false);
    EXPECT_EQ (check ("result.txt", path (report)).exitCode, exit_code::connectionFile);
    EXPECT_FALSE (result.exists());
    EXPECT_EQ (check (path (temp / "missing/result.txt"), path (report)).exitCode, exit_code::connectionFile);
}

// The write probes fail only through the file fault seam (the tests may run as root), so these
// rows run the tool's own entry inside the test process.
TEST_F (CheckMode, UnwritableStateOrLibraryFailsItsCheck)
{
    const auto sessionFile = state.getChildFile ("session.json");
    struct Case
    {
        const char* name;
        FileStep step;
        int skip; // the calls of the step that still succeed first
        int code;
        juce::File blamed;
    };
    // The skip picks the folder. The state folder is probed first and the Library second, so skip
    // 0 fails the state folder, while skip 1 lets that probe succeed and fails the one in the
    // Library.
    const Case cases[] = {
        { "a state folder that takes no files", FileStep::probe, 0, exit_code::stateFolder, state },
        { "a Library that takes no files", FileStep::probe, 1, exit_code::libraryFolder, library },
        // The connection reader asks for the state folder and the Library first.
        { "a read-only session file", FileStep::writeAccess, 2, exit_code::stateFolder, state },
    };
    // The third row needs this file to exist, and it is the single file the count below expects in
    // the state folder.
    ASSERT_TRUE (sessionFile.replaceWithText ("{}"));
    for (const auto& c : cases)
    {
        marrowick::platform::injectFileFault (c.step, FileFault::accessDenied, c.skip);
        juce::StringArray args;
        for (const auto& argument : arguments ("check", path (result), path (report)))
            args.add (juce::String (argument));
        const auto run = runRepairTool (args);
        // Cleared before the expectations, so that a fault the run did not reach cannot strike in
        // the next row.
        marrowick::platform::clearFileFaults();
        EXPECT_EQ (run.exitCode, c.code) << c.name;
        // No output stream is chosen, which is what the other tests see as empty standard output
        // and error.
        EXPECT_EQ (run.stream, ToolResult::Stream::none) << c.name;
        EXPECT_EQ (result.loadFileAsString(), c.blamed.getFullPathName()) << c.name;
        EXPECT_EQ (state.findChildFiles (juce::File::findFiles, true, "*").size(), 1) << c.name << ": only the session file";
        EXPECT_FALSE (report.exists()) << c.name;
        result.deleteFile();
    }
    // Without a fault the same arrangement passes.
    EXPECT_EQ (check().exitCode, exit_code::success);
}

// A result or report path naming the connection file, the engine's files or a file the check
// reads is refused with the code of a report that cannot be written, and the file keeps its bytes.
TEST_F (CheckMode, NeverWritesOverTheFilesItChecks)
{
    const auto sessionFile = state.getChildFile ("session.json");
    ASSERT_TRUE (sessionFile.replaceWithText ("{}"));
    ASSERT_TRUE (application.createSymbolicLink (temp / "appLink", true));
    struct Case
    {
        const char* name;
        juce::File target;
    };
    // The linked folder gives the runtime file a second path, so comparing path texts would not be
    // enough to protect it. The file inside the engine does not exist yet, which shows that the
    // whole folder is covered and not just the files in it.
    const Case cases[] = {
        { "the runtime connection file", runtimeFile },
        { "the runtime file through a linked folder", temp / "appLink/marrowick-runtime.json" },
        { "the engine configuration", config },
        { "the launcher", launcher },
        { "a new file inside the engine", installation / "app/notes.txt" },
        { "the session file", sessionFile },
    };
    // The sound pass would have a report to write, the failing one a blamed path. In both the
    // refusal comes out as the general failure, so it also takes precedence over the connection
    // file's code.
    for (bool failing : { false, true })
    {
        if (failing)
            set ("existingLibrary", false);
        for (const auto& c : cases)
        {
            const auto before = readBytes (c.target);
            const auto runtimeBefore = readBytes (runtimeFile);
            // Index 3 is the result file and index 4 the report. The messages add one to count the
            // arguments from one.
            for (int slot : { 3, 4 })
            {
                auto args = arguments ("check", path (result), path (report));
                args[(size_t) slot] = path (c.target);
                const auto output = runTool (args);
                EXPECT_EQ (output.exitCode, exit_code::failed) << c.name << " as argument " << slot + 1;
                EXPECT_EQ (output.out + output.err, "") << c.name;
                EXPECT_EQ (readBytes (c.target), before) << c.name << " as argument " << slot + 1;
                EXPECT_EQ (readBytes (runtimeFile), runtimeBefore) << c.name;
                // The argument that was not replaced is still a usable path, and it must stay
                // unwritten as well: one refused path stops both files.
                EXPECT_FALSE (result.exists()) << c.name;
                EXPECT_FALSE (report.exists()) << c.name;
            }
        }
    }
    // A missing file and a new empty one both read as empty, so the byte comparison above cannot
    // notice a file that was created. This can.
    EXPECT_FALSE ((installation / "app/notes.txt").exists());
}
} // namespace
} // namespace repairtest
