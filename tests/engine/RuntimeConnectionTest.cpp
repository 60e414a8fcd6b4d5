/*
 * Writes sound and damaged connection files into a temporary workspace and checks what
 * readSavedConnection reports about them. The result separates three levels: whether the file
 * exists, whether its content is valid, and whether the folders and launcher it names can be used.
 * One message is given even when several things are wrong, so the tests also pin which problem is
 * named first. The last tests cover where the connection file is looked for, including a start
 * through a linked folder, which needs a child process.
 */
#include "engine/ClientFolders.h"
#include "engine/RuntimeConnection.h"

#include "EngineTestSupport.h"
#include "platform/FileFaults.h"
#include "support/ChildProcess.h"
#include "support/FileFaultTest.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace marrowick;
namespace msg = marrowick::runtime_connection_messages;

namespace
{
// Adds short ways to write and read the workspace's connection file. Tests usually take the
// object, change or add members, write it and read it back.
struct Workspace : qvtest::ConnectionWorkspace
{
    juce::DynamicObject::Ptr object() const
    {
        return qvtest::runtimeConnectionObject (launcher, state, library);
    }

    // Writes UTF-8 without a byte order mark and leaves line endings alone, so the file has just
    // the bytes of the text, which the size limits below depend on. It returns void because
    // ASSERT_TRUE leaves the function with a plain return.
    void write (const juce::String& text) const { ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr)); }
    void write (const juce::DynamicObject::Ptr& o) const { write (juce::JSON::toString (juce::var (o.get()))); }
    SavedConnection read() const { return readSavedConnection (file); }
};

// Appends a member given as raw JSON text, by cutting the text at its last closing brace: {"a": 1}
// with "x": 2 becomes {"a": 1, "x": 2}. The object must already have a member, or the comma would
// stand alone. The member is not checked, so broken JSON can be added on purpose.
juce::String withMember (const juce::String& json, const juce::String& member)
{
    return json.upToLastOccurrenceOf ("}", false, false) + ", " + member + "}";
}
} // namespace

TEST (RuntimeConnection, HealthyFileIsUsable)
{
    Workspace w;
    auto o = w.object();
    // The recorded identities match the folders on disk, so this covers the path on which they are
    // compared and accepted.
    o->setProperty ("stateIdentity", folderIdentity (w.state));
    o->setProperty ("libraryIdentity", folderIdentity (w.library));
    w.write (o);
    const auto c = w.read();
    EXPECT_TRUE (c.fileExists);
    EXPECT_TRUE (c.valid);
    EXPECT_TRUE (c.usable);
    EXPECT_TRUE (c.stateFolderAvailable && c.stateFolderWritable && c.libraryAvailable && c.libraryWritable && c.launcherAvailable);
    EXPECT_TRUE (c.existingLibrary);
    EXPECT_EQ (c.launcherPath, w.launcher);
    EXPECT_EQ (c.stateDirectory, w.state);
    EXPECT_EQ (c.libraryRoot, w.library);
    EXPECT_EQ (c.stateIdentity, folderIdentity (w.state));
    EXPECT_TRUE (c.message.isEmpty());
}

TEST (RuntimeConnection, MalformedFilesAreInvalidWithTheirMessage)
{
    Workspace w;
    const auto valid = juce::JSON::toString (juce::var (w.object().get()));
    struct Case
    {
        const char* name;
        juce::String text;
        const char* message;
    };
    // The replacements depend on the exact spacing JUCE writes, such as one space after the colon.
    // If the searched text were not found, the file would stay valid and the case would fail, so a
    // mismatch cannot pass unnoticed. The nested case adds about 10,000 bytes, below the
    // 16384-byte limit tested further down, so it is the nesting that counts and not the size.
    const Case cases[] = {
        { "empty", "", msg::invalid },
        { "not json", "schemaVersion = 1", msg::invalid },
        { "truncated", valid.dropLastCharacters (3), msg::invalid },
        { "array", "[" + valid + "]", msg::invalid },
        { "schema as decimal", valid.replace ("\"schemaVersion\": 1", "\"schemaVersion\": 1.0"), msg::invalid },
        { "schema as string", valid.replace ("\"schemaVersion\": 1", "\"schemaVersion\": \"1\""), msg::invalid },
        { "schema 2", valid.replace ("\"schemaVersion\": 1", "\"schemaVersion\": 2"), msg::invalid },
        { "existing library as string", valid.replace ("\"existingLibrary\": true", "\"existingLibrary\": \"true\""), msg::invalid },
        { "relative library", valid.replace (w.library.getFullPathName(), "library"), msg::invalid },
        { "launcher missing key", valid.replace ("\"launcherPath\"", "\"launcher\""), msg::invalid },
        { "deeply nested extra", withMember (valid, "\"x\": " + juce::String::repeatedString ("[", 5000) + juce::String::repeatedString ("]", 5000)), msg::invalid },
        { "single quotes", valid.replace ("\"existingLibrary\"", "'existingLibrary'"), msg::invalid },
        { "state identity empty", withMember (valid, "\"stateIdentity\": \"\""), msg::identityInvalid },
        { "library identity number", withMember (valid, "\"libraryIdentity\": 5"), msg::identityInvalid },
        { "shared identity without root", withMember (valid, "\"sharedLibraryIdentity\": \"00000001:0000000000000002\""), msg::sharedIdentityInvalid },
        { "shared identity relative root", withMember (valid, "\"sharedLibraryIdentity\": \"x\", \"sharedLibraryRoot\": \"lib\""), msg::sharedIdentityInvalid },
    };
    for (const auto& c : cases)
    {
        w.write (c.text);
        const auto r = w.read();
        // A damaged file still counts as existing, which sets it apart from a missing one.
        EXPECT_TRUE (r.fileExists) << c.name;
        EXPECT_FALSE (r.valid) << c.name;
        EXPECT_FALSE (r.usable) << c.name;
        EXPECT_EQ (r.message, c.message) << c.name;
    }
}

TEST (RuntimeConnection, AcceptedVariations)
{
    Workspace w;
    const auto valid = juce::JSON::toString (juce::var (w.object().get()));
    // Unknown members are ignored, and the shared Library root only has to be an absolute path:
    // nothing here creates /srv/shared. The order matters, because the checks after the loop rely
    // on the last case still being on disk and pick the second by index.
    const juce::String cases[] = {
        withMember (valid, "\"futureKey\": {\"nested\": [1, 2]}"),
        withMember (valid, "\"sharedLibraryIdentity\": \"abc\", \"sharedLibraryRoot\": \"/srv/shared\""),
        valid.replace ("\"existingLibrary\": true", "\"existingLibrary\": false"),
    };
    for (const auto& text : cases)
    {
        w.write (text);
        const auto r = w.read();
        EXPECT_TRUE (r.valid && r.usable) << text;
    }
    EXPECT_EQ (w.read().existingLibrary, false);
    w.write (cases[1]);
    EXPECT_EQ (w.read().sharedLibraryRoot, juce::File ("/srv/shared"));
}

TEST (RuntimeConnection, MissingOversizeAndLinkedFiles)
{
    Workspace w;
    auto r = w.read();
    EXPECT_FALSE (r.fileExists);
    EXPECT_EQ (r.message, msg::missing);

    const auto valid = juce::JSON::toString (juce::var (w.object().get()));
    // Fills up with spaces before the closing brace, so the JSON stays valid at any size. For a
    // text of 400 bytes and a target of 16384, 399 bytes are kept, 15984 spaces follow and the
    // brace makes 16384. The text must not already be longer than the target.
    const auto padTo = [&] (int bytes) { return valid.dropLastCharacters (1) + juce::String::repeatedString (" ", bytes - (int) valid.getNumBytesAsUTF8()) + "}"; };
    w.write (padTo (16384));
    EXPECT_TRUE (w.read().usable);
    // One byte over the limit is refused even though the content is still correct JSON, and it is
    // reported as invalid, not as missing.
    w.write (padTo (16385));
    r = w.read();
    EXPECT_TRUE (r.fileExists);
    EXPECT_EQ (r.message, msg::invalid);

    w.write (valid);
    const auto elsewhere = w.temp / "elsewhere.json";
    ASSERT_TRUE (w.file.moveFileTo (elsewhere));
    // The link leads to a valid file, so the link itself is the reason for the refusal.
    ASSERT_TRUE (elsewhere.createSymbolicLink (w.file, true));
    r = w.read();
    EXPECT_TRUE (r.fileExists);
    EXPECT_FALSE (r.valid);
    EXPECT_EQ (r.message, msg::invalid);

    // Removes the link and not the file it leads to, which frees the name for a folder.
    w.file.deleteFile();
    w.file.createDirectory();
    EXPECT_EQ (w.read().message, msg::invalid);
    w.file.deleteRecursively();

    // Binary bytes of an allowed size.
    juce::MemoryBlock binary (512);
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    juce::Random (3).fillBitsRandomly (binary.getData(), binary.getSize());
    // Starts the data like a JSON object, so the first character alone does not give it away.
    static_cast<char*> (binary.getData())[0] = '{';
    ASSERT_TRUE (w.file.replaceWithData (binary.getData(), binary.getSize()));
    r = w.read();
    EXPECT_TRUE (r.fileExists);
    EXPECT_FALSE (r.valid);
    EXPECT_EQ (r.message, msg::invalid);
}

// Goes through the folder problems one after another in the same workspace, so each step depends
// on what the previous ones left behind. Together they show the order of the messages: state
// folder, then launcher, then Library.
TEST (RuntimeConnection, FolderFlagsAndTheirMessageOrder)
{
    Workspace w;
    // A state folder replaced by another of the same name has another identity.
    auto o = w.object();
    o->setProperty ("stateIdentity", folderIdentity (w.state));
    w.write (o);
    ASSERT_TRUE (w.state.moveFileTo (w.temp / "moved-away")); // still there, so its inode is not reused
    w.state.createDirectory();
    auto r = w.read();
    // The file stays valid: validity concerns its content, while a replaced folder only clears the
    // flag for that folder.
    EXPECT_TRUE (r.valid);
    EXPECT_FALSE (r.stateFolderAvailable);
    EXPECT_EQ (r.message, msg::stateUnavailable);

    // "session.json" that is a folder: the state folder is not writable.
    w.write (w.object());
    w.state.getChildFile ("session.json").createDirectory();
    r = w.read();
    EXPECT_TRUE (r.stateFolderAvailable);
    EXPECT_FALSE (r.stateFolderWritable);
    EXPECT_EQ (r.message, msg::stateReadOnly);
    w.state.getChildFile ("session.json").deleteRecursively();
    ASSERT_TRUE ((w.temp / "elsewhere.json").create());
    // A link named session.json counts as not writable too, even though it leads to an ordinary
    // file.
    ASSERT_TRUE ((w.temp / "elsewhere.json").createSymbolicLink (w.state.getChildFile ("session.json"), true));
    EXPECT_EQ (w.read().message, msg::stateReadOnly);
    w.state.getChildFile ("session.json").deleteFile();

    // The launcher is reported before the Library, even when both are missing.
    w.launcher.deleteFile();
    r = w.read();
    EXPECT_FALSE (r.launcherAvailable);
    EXPECT_TRUE (r.libraryAvailable);
    EXPECT_EQ (r.message, msg::launcherMissing);
    w.library.deleteRecursively();
    EXPECT_EQ (w.read().message, msg::launcherMissing);
    // An empty file is enough for the launcher to count as present, which lets the missing Library
    // come to the front.
    w.launcher.create();
    r = w.read();
    EXPECT_FALSE (r.libraryAvailable);
    EXPECT_EQ (r.message, msg::libraryUnavailable);
    EXPECT_TRUE (r.valid);

    // The Library is still missing here, so this also shows that the state folder is reported
    // before it.
    w.state.deleteRecursively();
    EXPECT_EQ (w.read().message, msg::stateUnavailable);
}

TEST (RuntimeConnection, ReadOnlyLibrary)
{
    qvtest::ScopedFileFaults faults;
    Workspace w;
    w.write (w.object());
    // The state folder is asked first, then the library.
    platform::injectFileFault (platform::FileStep::writeAccess, platform::FileFault::accessDenied, 1);
    const auto r = w.read();
    EXPECT_TRUE (r.stateFolderWritable);
    EXPECT_TRUE (r.libraryAvailable);
    EXPECT_FALSE (r.libraryWritable);
    EXPECT_EQ (r.message, msg::libraryReadOnly);
}

TEST (RuntimeConnection, FileLiesBesideTheExecutableOrTheOverride)
{
    EXPECT_EQ (runtimeConnectionFile(),
               juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("marrowick-runtime.json"));
    setExecutableFolderOverride (juce::File ("/srv/app"));
    EXPECT_EQ (runtimeConnectionFile(), juce::File ("/srv/app/marrowick-runtime.json"));
    // An empty File ends the override. Without this, later tests in the same process would still
    // look in /srv/app.
    setExecutableFolderOverride ({});
}

// Run by the test below in a child started through a linked folder: prints where the connection
// file is looked for.
TEST (RuntimeConnection, PrintsItsFileForALinkedStart)
{
    // In an ordinary run the variable is not set and the test skips itself, as it has nothing to
    // check without its parent.
    if (std::getenv ("QV_PRINT_RUNTIME_FILE") == nullptr)
        GTEST_SKIP() << "only run as the child of FileOfAProgramStartedThroughALinkedFolderIsTheRealOne";
    // The prefix and the line break let the parent find this line among the output of the test
    // framework.
    std::printf ("runtime-file=%s\n", runtimeConnectionFile().getFullPathName().toRawUTF8());
}

// Starts this same test program again through a link to its folder. The child must name the
// connection file in the real folder, so that both ways of starting share one file.
TEST (RuntimeConnection, FileOfAProgramStartedThroughALinkedFolderIsTheRealOne)
{
    const qvtest::TempDir temp;
    const auto executable = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    const auto linked = temp / "linked";
    ASSERT_EQ (::symlink (executable.getParentDirectory().getFullPathName().toRawUTF8(), linked.getFullPathName().toRawUTF8()), 0);

    const auto viaLink = linked.getChildFile (executable.getFileName()).getFullPathName().toStdString();
    // The variable is set through env, so it reaches the child alone. The filter must name the
    // printing test exactly: after a rename on one side no path would be printed and the search
    // below would fail.
    const auto output = qvtest::runAndCapture ({ "/usr/bin/env", "QV_PRINT_RUNTIME_FILE=1", viaLink,
                                                 "--gtest_filter=RuntimeConnection.PrintsItsFileForALinkedStart" });
    const auto real = executable.getSiblingFile ("marrowick-runtime.json").getFullPathName().toStdString();
    // The line break is part of the searched text, so a longer path that merely begins with the
    // expected one does not match.
    EXPECT_NE (output.find ("runtime-file=" + real + "\n"), std::string::npos) << output;
}
