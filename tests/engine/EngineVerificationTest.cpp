/*
 * Checks engine verification by damaging real installations on disk and comparing the reported
 * message with the step that should notice. Most of the work is table driven: a case names a
 * change, and the loop applies it to files or passes it to the function under test. The last
 * argument of the verify functions permits deleting generated caches; tests that pass true first
 * point the lock folder at a temporary one. Cancel tests count the questions put to the callback
 * in one run and use that count to choose the moment of cancelling in a second.
 */
#include "engine/EngineVerification.h"
#include "engine/RuntimeIntegrity.h"

#include "EngineTestSupport.h"
#include "platform/NamedLock.h"
#include "platform/Processes.h"
#include "engine/EngineInstallation.h"
#include "support/ChildProcess.h"

#include "support/ResultCheck.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

using namespace marrowick;
namespace msg = marrowick::engine_verification_messages;
namespace rmsg = marrowick::runtime_integrity_messages;

namespace
{
void appendByte (const juce::File& file)
{
    // JUCE opens an existing file for output at its end, so the old content stays and the file
    // grows by one byte. The destructor flushes it before the function returns.
    juce::FileOutputStream out (file);
    out.writeByte ('!');
}

void flipFirstByte (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    // Flipping the lowest bit always changes the byte but keeps the file size, so a size
    // comparison cannot notice it: '{' (0x7B) becomes 'z' (0x7A). The file must exist and hold at
    // least one byte, since index 0 is not checked.
    bytes[0] = (char) (bytes[0] ^ 1);
    file.replaceWithData (bytes.getData(), bytes.getSize());
}

void writeText (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    // The null line ending writes newlines as given; JUCE's default would turn each into a
    // carriage return and a line feed.
    file.replaceWithText (text, false, false, nullptr);
}

// Moves a file or folder of the installation out of it and leaves a link to it in its place.
void linkFromOutside (const qvtest::StandinInstallation& e, const juce::String& relative)
{
    const auto inside = e / relative;
    const auto outside = e.tempDir() / ("outside-" + inside.getFileName());
    inside.moveFileTo (outside);
    // The same content stays reachable under the old path, so what the checks refuse is the link
    // and not a missing or changed file.
    outside.createSymbolicLink (inside, true);
}

// This name maps back to runtime/lib/standin_probe.py, which the package contains, so the file
// counts as a generated cache and not as a foreign file.
juce::File cacheOfProbe (const qvtest::StandinInstallation& e)
{
    return e / "runtime/lib/__pycache__/standin_probe.cpython-310.pyc";
}
} // namespace

TEST (EngineVerification, GeneratedInstallationVerifies)
{
    qvtest::StandinInstallation e;
    const auto v = verifyEngineFolder (e.folder(), {}, false);
    // The message is compared first because a failure then prints which step refused the
    // installation.
    EXPECT_EQ (v.message, "");
    EXPECT_TRUE (v.verified);
    EXPECT_TRUE (v.isSuccessful());
    EXPECT_EQ (v.launcherFile, e / "launcher/launcher.exe");
    EXPECT_EQ (v.engineFolder, e.folder());
    EXPECT_EQ (v.selectedFolder, e.folder());
    EXPECT_EQ (v.sharedLibraryRoot, e.sharedLibrary());
    // The settings must name the assets folder where this temporary copy lies.
    EXPECT_TRUE (v.relocatedConfig.contains ((e / "assets").getFullPathName()));
}

TEST (EngineVerification, TamperedCopiesFailAtTheirStep)
{
    struct Case
    {
        const char* name;
        std::function<void (const qvtest::StandinInstallation&)> tamper;
        const char* message;
    };
    // The cases follow the order of the steps, and the first step to fail supplies the message. On
    // Linux a backslash is an ordinary character, so the backslash case writes a single file named
    // lib\..\x.py into runtime. The two cases with a .pyc file differ in their source: other.py is
    // not in the package, so its cache is an unexpected file, while the probe's cache only asks
    // for recovery.
    const Case cases[] = {
        { "launcher missing", [] (auto& e) { (e / "launcher/launcher.exe").deleteFile(); }, msg::protectedFiles },
        { "launcher linked from outside",
          [] (auto& e) { linkFromOutside (e, "launcher/launcher.exe"); },
          msg::protectedFiles },
        { "launcher not a native program", [] (auto& e) { writeText (e / "launcher/launcher.exe", "#!/bin/sh\n"); }, msg::notX64 },
        { "runtime python missing", [] (auto& e) { (e / "runtime/python.exe").deleteFile(); }, msg::notX64 },
        { "launcher not executable", [] (auto& e) { (e / "launcher/launcher.exe").setExecutePermission (false); }, msg::notX64 },
        { "qc python not executable", [] (auto& e) { (e / "qc/python.exe").setExecutePermission (false); }, msg::notX64 },
        { "qc python a 32-bit build",
          [] (auto& e) {
              juce::MemoryBlock bytes;
              (e / "qc/python.exe").loadFileAsData (bytes);
              // Bytes 0 to 3 hold the ELF magic and stay as they are; a 64-bit file has 2 in this
              // place.
              bytes[4] = 1; // ELF class 32
              (e / "qc/python.exe").replaceWithData (bytes.getData(), bytes.getSize());
          },
          msg::notX64 },
        { "broken config", [] (auto& e) { appendByte (e / "app/config.local.toml"); }, msg::settings },
        { "shared Library gone", [] (auto& e) { e.sharedLibrary().deleteRecursively(); }, msg::settings },
        { "changed asset byte", [] (auto& e) { flipFirstByte (e / "assets/models/small-sfx/timbres.json"); }, msg::models },
        { "extra asset", [] (auto& e) { writeText (e / "assets/models/extra.bin", "x"); }, msg::models },
        { "missing manifest entry file", [] (auto& e) { (e / "assets/adapters/full-v1.safetensors").deleteFile(); }, msg::models },
        { "changed manifest", [] (auto& e) { appendByte (e / "assets/manifest.json"); }, msg::models },
        { "asset folder linked",
          [] (auto& e) { linkFromOutside (e, "assets/models"); },
          msg::models },
        { "changed runtime file", [] (auto& e) { appendByte (e / "runtime/lib/standin_probe.py"); }, msg::runtime },
        { "extra runtime file", [] (auto& e) { writeText (e / "runtime/lib/extra.py", "x"); }, msg::runtime },
        { "removed runtime file", [] (auto& e) { (e / "qc/lib/site-packages/standin_qc/__init__.py").deleteFile(); }, msg::runtime },
        { "runtime folder linked",
          [] (auto& e) { linkFromOutside (e, "runtime/lib"); },
          msg::runtime },
        { "runtime name with a backslash", [] (auto& e) { writeText (e / "runtime/lib\\..\\x.py", "x"); }, msg::runtime },
        { "numba cache outside site-packages", [] (auto& e) { writeText (e / "runtime/lib/__pycache__/a.nbc", "x"); }, msg::runtime },
        { "cache of a file not in the package",
          [] (auto& e) { writeText (e / "runtime/lib/__pycache__/other.cpython-310.pyc", "x"); }, msg::runtime },
        { "generated cache", [] (auto& e) { writeText (cacheOfProbe (e), "x"); }, rmsg::requireRecovery },
    };
    for (const auto& c : cases)
    {
        // Each case needs its own installation, or the damage of an earlier case would fail first
        // and hide the step under test.
        qvtest::StandinInstallation e;
        c.tamper (e);
        const auto v = verifyEngineFolder (e.folder(), {}, false);
        EXPECT_EQ (v.message, c.message) << c.name;
        EXPECT_FALSE (v.verified) << c.name;
        // A failed verification gives out no launcher that could be started, yet still reports
        // which folder it examined.
        EXPECT_EQ (v.launcherFile, juce::File()) << c.name;
        EXPECT_EQ (v.engineFolder, e.folder()) << c.name;
    }
}

TEST (EngineVerification, ManifestEntriesAreCheckedOneByOne)
{
    // Each case rewrites the first entry of the manifest; the expectations follow the rewritten one.
    struct Case
    {
        const char* name;
        // Null leaves the entry as generated. With a member named, an undefined value means that
        // the member is removed, not set.
        const char* member;
        juce::var value;
        bool accepted;
    };
    // The first two path cases still lead to the real adapter file once the dots are resolved, so
    // they must be refused for their form and not because a file is missing. The entry's true size
    // is 72: 73 has the right type and the wrong value, "72" the right digits and the wrong type.
    const Case cases[] = {
        { "unchanged", nullptr, {}, true },
        { "path climbing out", "path", "../assets/adapters/full-v1.safetensors", false },
        { "path through a dot-dot", "path", "models/../adapters/full-v1.safetensors", false },
        { "path with a backslash", "path", "adapters\\full-v1.safetensors", false },
        { "absolute path", "path", "/adapters/full-v1.safetensors", false },
        { "path as a number", "path", 5, false },
        { "upper-case digest", "sha256", juce::String::repeatedString ("A", 64), false },
        { "size one off", "size", 73, false },
        { "size as text", "size", "72", false },
        { "size missing", "size", juce::var::undefined(), false },
    };
    for (const auto& c : cases)
    {
        qvtest::StandinInstallation e;
        const auto manifest = e / "assets/manifest.json";
        auto parsed = juce::JSON::parse (manifest.loadFileAsString());
        auto* files = parsed["files"].getArray();
        ASSERT_NE (files, nullptr);
        // The table relies on this path and size, so a generator that produces another first entry
        // stops the test here instead of making the cases meaningless.
        ASSERT_EQ ((*files)[0]["path"].toString(), "adapters/full-v1.safetensors");
        ASSERT_EQ ((int) (*files)[0]["size"], 72);
        if (c.member != nullptr)
        {
            // The var holds a reference-counted object, so editing it through this pointer changes
            // parsed, which is written back below.
            auto* entry = (*files)[0].getDynamicObject();
            if (c.value.isUndefined())
                entry->removeProperty (c.member);
            else
                entry->setProperty (c.member, c.value);
        }
        writeText (manifest, juce::JSON::toString (parsed));
        // The digest is taken after the rewrite and therefore matches the manifest on disk. A
        // refusal then comes from the entry itself, and the unchanged case shows that writing the
        // JSON out again does no harm.
        EXPECT_EQ (verifyModelAssets (e.folder(), {}, fileSha256 (manifest, {}), files->size()), c.accepted) << c.name;
    }

    // The entry count and the manifest digest are the package's.
    qvtest::StandinInstallation e;
    const auto manifest = e / "assets/manifest.json";
    const auto digest = fileSha256 (manifest, {});
    const int entries = juce::JSON::parse (manifest.loadFileAsString())["files"].size();
    EXPECT_TRUE (verifyModelAssets (e.folder(), {}, digest, entries));
    EXPECT_FALSE (verifyModelAssets (e.folder(), {}, digest, entries + 1));
    EXPECT_FALSE (verifyModelAssets (e.folder(), {}, juce::String::repeatedString ("0", 64), entries));
    // The callback asks to cancel from its first call; a stopped check counts as failed even
    // though the digest and the entry count are right.
    EXPECT_FALSE (verifyModelAssets (e.folder(), [] { return true; }, digest, entries));
}

TEST (EngineVerification, FolderChecksComeFirst)
{
    qvtest::StandinInstallation e;
    EXPECT_EQ (verifyEngineFolder ({}, {}, false).message, msg::noFolder);
    auto v = verifyEngineFolder (e.tempDir() / "missing", {}, false);
    EXPECT_EQ (v.message, msg::notReal);
    // Unlike the failures of later steps, a folder refused here is not reported back as the engine
    // folder.
    EXPECT_EQ (v.engineFolder, juce::File());
    // The link leads to an intact installation, so being a link is the only reason for the
    // refusal.
    const auto link = e.tempDir() / "linked";
    ASSERT_TRUE (e.folder().createSymbolicLink (link, true));
    EXPECT_EQ (verifyEngineFolder (link, {}, false).message, msg::notReal);
}

TEST (EngineVerification, ChangesOutsideThePackageKeepItVerified)
{
    qvtest::StandinInstallation e;
    appendByte (e / "launcher/launcher.cfg");
    // An added byte at the end leaves the program header and the execute permission alone, so the
    // format check still passes, and the launcher's content is not compared with the package.
    appendByte (e / "launcher/launcher.exe");
    // Numba caches are tolerated below site-packages; the tamper table shows a .nbc file refused
    // in runtime/lib/__pycache__.
    writeText (e / "qc/lib/site-packages/standin_qc/__pycache__/kernel.nbc", "x");
    writeText (e / "qc/lib/site-packages/standin_qc/__pycache__/kernel.nbi", "x");
    writeText (e / "notes.txt", "root files are not checked");
    EXPECT_EQ (verifyEngineFolder (e.folder(), {}, false).message, "");
}

TEST (EngineVerification, CancelAfterTheLastStepAndDuringHashing)
{
    qvtest::StandinInstallation e;
    std::atomic<int> calls { 0 };
    // This run never cancels and only counts the questions. The counter is atomic, so the count
    // also holds if they come from several threads.
    ASSERT_TRUE (verifyEngineFolder (e.folder(), [&] { ++calls; return false; }, false).isSuccessful());
    const int total = calls.load();

    std::atomic<int> seen { 0 };
    // Answers true from the last question on. With a total of 40, questions 1 to 39 get false and
    // the 40th gets true, so the result must be a cancel although every check before it passed.
    // This needs both runs to ask equally often, hence the untouched installation.
    EXPECT_EQ (verifyEngineFolder (e.folder(), [&] { return ++seen >= total; }, false).message, msg::cancelled);

    // A cancel seen while the runtime files are hashed fails that step without a message of its own.
    juce::String message;
    // Questions one and two are answered false, the third and later ones true.
    std::atomic<int> early { 0 };
    EXPECT_FALSE (qvtest::succeeded (verifyRuntimeIntegrity (e.folder(), [&] { return ++early > 2; }, false), message));
    EXPECT_EQ (message, "");
}

TEST (RuntimeIntegrity, CachesAreRecoveredOnlyWhenAllowedAndSafe)
{
    qvtest::PrivateLocks locks;
    qvtest::StandinInstallation e;
    const auto cache = cacheOfProbe (e);
    // The text is no real bytecode, and the file is still reported as a generated cache.
    writeText (cache, "compiled");
    juce::String message;

    EXPECT_FALSE (qvtest::succeeded (verifyRuntimeIntegrity (e.folder(), {}, false), message));
    EXPECT_EQ (message, rmsg::requireRecovery);
    EXPECT_TRUE (cache.existsAsFile());

    {
        // The start-up lock held elsewhere: nothing is deleted.
        marrowick::platform::NamedLock held (orvex::startupLockName);
        ASSERT_TRUE (held.tryEnter());
        // Cleared before each call, so that a message left from the previous one cannot satisfy
        // the next expectation.
        message.clear();
        EXPECT_FALSE (qvtest::succeeded (verifyRuntimeIntegrity (e.folder(), {}, true), message));
        EXPECT_EQ (message, rmsg::needRecovery);
        EXPECT_TRUE (cache.existsAsFile());
    }
    {
        // A process of the installation runs (the launcher slot is not hashed, so a sleeper fits there).
        const auto launcher = e / "launcher/launcher.exe";
        launcher.deleteFile();
        ASSERT_TRUE (juce::File ("/bin/sleep").copyFileTo (launcher));
        // The child process starts this file directly, so the copy needs the execute bit.
        launcher.setExecutePermission (true);
        qvtest::ChildProcess sleeper ({ { launcher.getFullPathName().toStdString(), "30" } });
        // The new process needs a moment before it shows up under the launcher's path; asking for
        // recovery earlier could find the engine idle and delete the cache.
        ASSERT_TRUE (qvtest::waitUntil ([&] { return ! isEngineIdle (e.folder()); }, std::chrono::seconds (5)));
        message.clear();
        EXPECT_FALSE (qvtest::succeeded (verifyRuntimeIntegrity (e.folder(), {}, true), message));
        EXPECT_EQ (message, rmsg::needRecovery);
        EXPECT_TRUE (cache.existsAsFile());
    }
    // The sleeper belonged to the block above. If it were still running, the recovery below would
    // be refused.
    EXPECT_TRUE (isEngineIdle (e.folder()));

    // Allowed and safe: only the generated cache goes, and the check passes on its second run.
    const auto numba = e / "qc/lib/site-packages/standin_qc/__pycache__/kernel.nbc";
    // The numba cache is placed beside the recoverable one to show that recovery does not clear
    // whole __pycache__ folders.
    writeText (numba, "x");
    message.clear();
    EXPECT_TRUE (qvtest::succeeded (verifyRuntimeIntegrity (e.folder(), {}, true), message)) << message;
    EXPECT_EQ (message, "");
    EXPECT_FALSE (cache.exists());
    EXPECT_TRUE (numba.existsAsFile());
    EXPECT_TRUE ((e / "runtime/lib/standin_probe.py").existsAsFile());
}

TEST (RuntimeIntegrity, CancelBeforeACacheIsDeletedStopsTheRecovery)
{
    qvtest::PrivateLocks locks;
    qvtest::StandinInstallation e;
    const auto cache = cacheOfProbe (e);
    writeText (cache, "compiled");
    // The check asks the same questions up to the recovery whether or not it may delete, so the
    // next question after those is the one asked before the first deletion.
    std::atomic<int> asked { 0 };
    juce::String message;
    // The run fails because of the cache, not because of the callback, which never cancels.
    ASSERT_FALSE (qvtest::succeeded (verifyRuntimeIntegrity (e.folder(), [&] { ++asked; return false; }, false), message));
    const int beforeRecovery = asked.load();

    // If the first run asked 12 questions, this one answers false to 12 and true to the 13th.
    std::atomic<int> seen { 0 };
    message.clear();
    EXPECT_FALSE (qvtest::succeeded (verifyRuntimeIntegrity (e.folder(), [&] { return ++seen > beforeRecovery; }, true), message));
    // Recovery had been allowed and begun, so the message differs from the one given when it is
    // not permitted.
    EXPECT_EQ (message, rmsg::recoveryIncomplete);
    EXPECT_TRUE (cache.existsAsFile());
}

TEST (RuntimeIntegrity, NoRecoveryWithoutTheStartupLock)
{
    qvtest::TempDir runtimeDir;
    // The variable is set by hand because PrivateLocks does not give out its folder, and this test
    // has to plant a link inside it.
    qvtest::ScopedEnvironment privateDir ("XDG_RUNTIME_DIR", runtimeDir.path().toRawUTF8());
    qvtest::TempDir elsewhere;
    // A lock folder that is a link is refused, so the lock cannot be opened.
    ASSERT_TRUE (juce::File (elsewhere.path()).createSymbolicLink (runtimeDir / "marrowick-locks", true));
    qvtest::StandinInstallation e;
    const auto cache = cacheOfProbe (e);
    writeText (cache, "compiled");
    juce::String message;
    EXPECT_FALSE (qvtest::succeeded (verifyRuntimeIntegrity (e.folder(), {}, true), message));
    // A lock that cannot be opened has a message of its own; one held by somebody else gives
    // needRecovery.
    EXPECT_EQ (message, rmsg::lockUnavailable);
    EXPECT_TRUE (cache.existsAsFile());
}

TEST (RuntimeIntegrity, EngineIdleLooksAtPythonAndLauncherProcessesOfTheInstallation)
{
    qvtest::StandinInstallation e;
    struct Case
    {
        const char* where; // a copy of a sleeper program, relative to the installation's parent
        bool idle;
    };
    // Python3 without an extension and with a capital letter still counts as a Python. The path of
    // OrvexEngine-2 begins with the same characters as the installation's, so comparing plain text
    // prefixes would wrongly call the engine busy.
    const Case cases[] = {
        { "OrvexEngine/runtime/python.exe", false },
        { "OrvexEngine/qc/Python3", false },
        { "OrvexEngine/launcher/launcher.exe", false },
        { "OrvexEngine/runtime/sleeper", true },       // neither a Python nor the launcher
        { "OrvexEngine-2/runtime/python.exe", true },  // beside the installation, not inside it
        { "OrvexEngineX/launcher.exe", true },
    };
    for (const auto& c : cases)
    {
        // tempDir() is the parent of the installation, which lets a case place its program beside
        // it.
        const auto program = e.tempDir() / c.where;
        program.getParentDirectory().createDirectory();
        // Some cases name a program the installation already has, so that one is removed before
        // the copy.
        program.deleteFile();
        ASSERT_TRUE (juce::File ("/bin/sleep").copyFileTo (program)) << c.where;
        program.setExecutePermission (true);
        // Lives for one round only: a sleeper left over from runtime/python.exe would make the
        // later idle cases fail.
        qvtest::ChildProcess sleeper ({ { program.getFullPathName().toStdString(), "30" } });
        // Wait until the process runs its own image, then ask.
        ASSERT_TRUE (qvtest::waitUntil ([&] { return marrowick::platform::processImagePath (marrowick::platform::ProcessId (sleeper.pid()))
                                                     == program.getFullPathName(); },
                                        std::chrono::seconds (5)))
            << c.where;
        EXPECT_EQ (isEngineIdle (e.folder()), c.idle) << c.where;
    }
}

TEST (RuntimeIntegrity, SourceForCompiledCache)
{
    struct Case
    {
        const char* key;
        // An empty source means that the key is not accepted as a generated cache.
        const char* source;
    };
    // An accepted key loses its __pycache__ folder and everything after the module name:
    // json/__pycache__/decoder.cpython-310.opt-1.pyc gives json/decoder.py. The refused keys each
    // break one part of the pattern: another version tag, a dot in the module name, no module
    // name, a folder below __pycache__, a place outside runtime/lib and qc/lib, or no __pycache__
    // at all.
    const Case cases[] = {
        { "runtime/lib/__pycache__/os.cpython-310.pyc", "runtime/lib/os.py" },
        { "runtime/lib/json/__pycache__/decoder.cpython-310.opt-1.pyc", "runtime/lib/json/decoder.py" },
        { "qc/lib/site-packages/x/__pycache__/y.cpython-310.opt-2.pyc", "qc/lib/site-packages/x/y.py" },
        { "runtime/lib/__pycache__/os.cpython-311.pyc", "" },
        { "runtime/lib/__pycache__/os.x.cpython-310.pyc", "" },
        { "runtime/lib/__pycache__/.cpython-310.pyc", "" },
        { "runtime/lib/__pycache__/sub/os.cpython-310.pyc", "" },
        { "runtime/other/__pycache__/os.cpython-310.pyc", "" },
        { "launcher/lib/__pycache__/os.cpython-310.pyc", "" },
        { "runtime/lib/os.cpython-310.pyc", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (sourceForCompiledCache (c.key), juce::String (c.source)) << c.key;
}

TEST (RuntimeIntegrity, FilesDifferingOnlyInLetterCaseAreRefused)
{
    qvtest::StandinInstallation e;
    RuntimeFileList files;
    // The untouched installation must be accepted first, so that the refusal below can be put down
    // to the added file.
    EXPECT_TRUE (collectRuntimeFiles (e.folder(), {}, files));
    // Differs from the packaged standin_probe.py only in its capitals. The test needs a
    // case-sensitive file system, where both names can exist side by side.
    writeText (e / "runtime/lib/Standin_Probe.py", "x");
    EXPECT_FALSE (collectRuntimeFiles (e.folder(), {}, files));
}
