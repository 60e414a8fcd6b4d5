/*
 * Builds the folders and the connection file that the repair tests start from, and runs the tool
 * as a child process with its output caught in files. SetUp makes the folders and then writes a
 * connection holding their identities; tests take connection(), change members and write it again.
 */
#include "RepairToolFixture.h"

#include "engine/ClientFolders.h"
#include "platform/DriveType.h"
#include "support/ChildProcess.h"

#include <fstream>
#include <sstream>

namespace repairtest
{
std::string readBytes (const juce::File& file)
{
    // Binary mode keeps line ends as they are. A file that cannot be opened gives an empty string,
    // the same as an empty file.
    std::ifstream in (file.getFullPathName().toStdString(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

ToolOutput runTool (const std::vector<std::string>& arguments)
{
    // Declared before the child process, so the folder with its output files is destroyed after
    // it.
    const qvtest::TempDir streams;
    qvtest::ChildProcess::Options options;
    options.arguments = { QV_BINARY_DIR "/repair/QuorvaneSetupRepair" };
    options.arguments.insert (options.arguments.end(), arguments.begin(), arguments.end());
    options.stdoutFile = (streams / "out").getFullPathName().toStdString();
    options.stderrFile = (streams / "err").getFullPathName().toStdString();
    qvtest::ChildProcess tool (options);
    ToolOutput output;
    // Without an exit code within 60 seconds the result is -1. The output files are read only
    // after this wait, when the tool has finished writing.
    output.exitCode = tool.waitFor (std::chrono::seconds (60)).value_or (-1);
    output.out = readBytes (streams / "out");
    output.err = readBytes (streams / "err");
    return output;
}

void RepairToolTest::SetUp()
{
    ASSERT_TRUE (application.createDirectory());
    ASSERT_TRUE (library.createDirectory());
    ASSERT_TRUE (storage.createDirectory());
    // Has to follow the folders, because connection() asks for their identities.
    writeConnection();
}

void RepairToolTest::TearDown()
{
    // Simulated types must not carry over into the next test.
    marrowick::platform::clearSimulatedFileSystemTypes();
    FileFaultTest::TearDown();
}

juce::DynamicObject::Ptr RepairToolTest::connection() const
{
    auto object = qvtest::runtimeConnectionObject (launcher, state, library);
    // Identities are taken at the time of the call, so a folder that was deleted and made again
    // needs a new connection object.
    object->setProperty ("stateIdentity", marrowick::folderIdentity (state));
    object->setProperty ("libraryIdentity", marrowick::folderIdentity (library));
    object->setProperty ("sharedLibraryRoot", installation.sharedLibrary().getFullPathName());
    object->setProperty ("sharedLibraryIdentity", marrowick::folderIdentity (installation.sharedLibrary()));
    return object;
}

void RepairToolTest::writeConnection (const juce::DynamicObject::Ptr& object) const
{
    // Written as JSON on one line. A failed ASSERT ends only this helper, not the test that called
    // it.
    ASSERT_TRUE (runtimeFile.replaceWithText (juce::JSON::toString (juce::var (object.get()), true), false, false, "\n"));
}

std::vector<std::string> RepairToolTest::arguments (const std::string& mode, const std::string& fourth,
                                                    const std::string& fifth) const
{
    // Tests replace single entries by index: 1 is the application, 2 the launcher and 5 the local
    // storage.
    return { mode, path (application), path (launcher), fourth, fifth, path (storage) };
}
} // namespace repairtest
