#include "engine/DiscoveryRecord.h"
#include "engine/EngineStart.h"
#include "engine/LauncherReply.h"

#include "EngineTestSupport.h"
#include "engine/EngineInstallation.h"
#include "engine/RuntimeIntegrity.h"
#include "support/ChildProcess.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace marrowick;
using qvtest::ScopedEnvironment;
namespace msg = marrowick::engine_start_messages;

namespace
{
using namespace std::chrono_literals;

// A private LOCALAPPDATA and temporary folder for one test; every engine that published itself
// there is stopped by its process id at the end.
struct EngineHome
{
    // The order of members matters: the paths are built from temp, and the environment members
    // read the paths. The destructor body runs before any member goes, so stopEngines still finds
    // the discovery record in its folder.
    qvtest::PrivateLocks locks;
    qvtest::TempDir temp;
    juce::File localAppData = temp / "local";
    juce::File tmp = temp / "tmp";
    ScopedEnvironment localEnv { "LOCALAPPDATA", localAppData.getFullPathName().toRawUTF8() };
    ScopedEnvironment tmpEnv { "TMPDIR", tmp.getFullPathName().toRawUTF8() };
    // Clears any faults set outside the test. A test that wants one sets its own ScopedEnvironment
    // on top.
    ScopedEnvironment faults { "ORVEX_STANDIN_FAULTS", nullptr };
    // A set, because a reused engine is noted again under the same process id.
    std::set<pid_t> engines;

    EngineHome()
    {
        localAppData.createDirectory();
        tmp.createDirectory();
    }

    ~EngineHome() { stopEngines(); }

    // Stops every engine seen so far and removes the record, so the next start launches again.
    void stopEngines()
    {
        // Has to come before the delete below, since the record is where the process id is read
        // from.
        noteEngine();
        for (const auto pid : engines)
            ::kill (pid, SIGKILL);
        discovery().deleteFile();
    }

    juce::File discovery() const { return localAppData.getChildFile (orvex::discoveryPath); }

    // Remembers the engine the discovery record names, so it is stopped at the end.
    void noteEngine()
    {
        const auto record = readDiscoveryObject (discovery());
        // A missing or unreadable record has no such member and adds nothing. JUCE reads small
        // JSON integers as int and larger ones as int64, so both are allowed. Text is left out
        // because a var holding "12" would convert to 12 and that process would be killed.
        if (record["pid"].isInt() || record["pid"].isInt64())
            engines.insert ((pid_t) (juce::int64) record["pid"]);
    }

    juce::Array<juce::File> runFolders() const
    {
        // Not recursive: only folders directly in the private temporary folder count as runs.
        return tmp.findChildFiles (juce::File::findDirectories, false, juce::String (orvex::runFolderPrefix) + "*");
    }

    void writeDiscovery (const juce::String& text) const
    {
        // Tests write records before any engine has run, when this folder may not exist yet.
        discovery().getParentDirectory().createDirectory();
        discovery().replaceWithText (text, false, false, nullptr);
    }
};

EngineVerification verified (const qvtest::StandinInstallation& e)
{
    auto v = verifyEngineFolder (e.folder(), {}, false);
    // GoogleTest's ASSERT macros need a function that returns void, so a failure here is recorded
    // and the caller carries on with the failed result.
    EXPECT_TRUE (v.isSuccessful()) << v.message;
    return v;
}

const juce::String clientId ("0123456789abcdef0123456789abcdef");

// A process id that is certainly not running any more.
pid_t goneProcessId()
{
    const pid_t pid = ::fork();
    // _exit leaves at once, without running exit handlers or flushing output buffers copied from
    // the test process.
    if (pid == 0)
        ::_exit (0);
    // The wait is needed: until it is collected, an exited child remains as a zombie and its
    // process id still counts as existing.
    int status = 0;
    ::waitpid (pid, &status, 0);
    return pid;
}
} // namespace

TEST (EngineStart, NormalStartThenReuseWithoutTheLauncher)
{
    EngineHome home;
    qvtest::StandinInstallation e;
    const auto v = verified (e);

    const auto first = startEngine (v, clientId, {});
    home.noteEngine();
    ASSERT_TRUE (first.started) << first.code << " " << first.message;
    EXPECT_EQ (first.code, "");
    EXPECT_EQ (first.discoveryFile, home.discovery());
    DiscoveryRecord record;
    juce::String message;
    ASSERT_TRUE (qvtest::succeeded (readDiscoveryRecord (first.discoveryFile), record, message)) << message;
    EXPECT_TRUE (record.baseUrl.startsWith ("http://127.0.0.1:"));
    EXPECT_GT (record.baseUrl.fromLastOccurrenceOf (":", false, false).getIntValue(), 0);
    EXPECT_FALSE (record.baseUrl.endsWithChar ('/'));
    EXPECT_TRUE (record.token.isNotEmpty());
    EXPECT_TRUE (record.instanceId.isNotEmpty());

    // The run folder holds the relocated settings with CR LF line ends and an empty "numba".
    const auto folders = home.runFolders();
    ASSERT_EQ (folders.size(), 1);
    const auto config = folders[0].getChildFile ("config.toml").loadFileAsString();
    EXPECT_EQ (config, v.relocatedConfig.replace ("\n", "\r\n"));
    EXPECT_TRUE (folders[0].getChildFile ("numba").isDirectory());
    // The comparison above is against the verification's own text. Parsing the file as TOML shows
    // in addition that it is well formed and that both roots lead to this installation's assets
    // and shared library.
    const auto toml = qvtest::parseWithTomllib (folders[0].getChildFile ("config.toml"));
    EXPECT_EQ (toml["engine"]["asset_root"].toString(), (e / "assets").getFullPathName());
    EXPECT_EQ (toml["library"]["root"].toString(), e.sharedLibrary().getFullPathName());

    // A second start reuses the engine: no launcher, so no new run folder.
    const auto second = startEngine (v, clientId, {});
    ASSERT_TRUE (second.started) << second.code;
    EXPECT_EQ (home.runFolders().size(), 1);
    DiscoveryRecord again;
    ASSERT_TRUE (qvtest::succeeded (readDiscoveryRecord (second.discoveryFile), again, message));
    // Equal instance ids show that the same engine answered, not a new one that had replaced the
    // record.
    EXPECT_EQ (again.instanceId, record.instanceId);
}

TEST (EngineStart, StaleRecordStartsANewEngine)
{
    EngineHome home;
    qvtest::StandinInstallation e;
    // The record is complete and well formed; what makes it stale is that its process has ended.
    // Compare the next test, where a live or unreadable process id blocks the start instead.
    home.writeDiscovery ("{\"schemaVersion\": 1, \"port\": 9, \"token\": \"t\", \"instanceId\": \"old\", \"pid\": "
                         + juce::String (goneProcessId()) + ", \"codeHash\": \"x\"}");
    const auto r = startEngine (verified (e), clientId, {});
    home.noteEngine();
    ASSERT_TRUE (r.started) << r.code << " " << r.message;
    DiscoveryRecord record;
    juce::String message;
    ASSERT_TRUE (qvtest::succeeded (readDiscoveryRecord (r.discoveryFile), record, message));
    // The id "old" exists only in the planted record, so any other value comes from a newly
    // published one.
    EXPECT_NE (record.instanceId, "old");
}

TEST (EngineStart, RecordsThatCannotBeReusedAreBusy)
{
    EngineHome home;
    qvtest::StandinInstallation e;
    const auto v = verified (e);
    // A live process that is no engine of this installation. It only has to outlast the loop
    // below.
    qvtest::ChildProcess foreign ({ { "/bin/sleep", "30" } });
    // The process id is pasted in as raw JSON, so a case can pass a number or, with its own
    // quotes, text.
    const auto record = [] (const juce::String& pid) {
        return "{\"schemaVersion\": 1, \"port\": 9, \"token\": \"t\", \"instanceId\": \"i\", \"pid\": " + pid + "}";
    };
    struct Case
    {
        const char* name;
        juce::String text;
        const char* message;
    };
    // A record that does not lead to a process id cannot show that its engine is gone, so the
    // start is refused rather than tried anew. Truncating drops the last four characters, ": 1}",
    // and leaves the text ending in "pid" with its quotes. The oversized case is valid JSON
    // followed by 16384 spaces, so its length alone is at fault.
    const Case cases[] = {
        { "empty", "", msg::stateUnverifiable },
        { "not an object", "[1]", msg::stateUnverifiable },
        { "truncated", record ("1").dropLastCharacters (4), msg::stateUnverifiable },
        { "no pid", "{\"schemaVersion\": 1}", msg::stateUnverifiable },
        { "pid zero", record ("0"), msg::stateUnverifiable },
        { "pid as text", record ("\"12\""), msg::stateUnverifiable },
        { "oversized", record ("1") + juce::String::repeatedString (" ", 16384), msg::stateUnverifiable },
        { "a foreign live process", record (juce::String (foreign.pid())), msg::otherEngine },
    };
    for (const auto& c : cases)
    {
        home.writeDiscovery (c.text);
        const auto r = startEngine (v, clientId, {});
        EXPECT_FALSE (r.started) << c.name;
        EXPECT_EQ (r.code, "ORVEX_BUSY") << c.name;
        EXPECT_EQ (r.message, c.message) << c.name;
    }
    EXPECT_TRUE (home.runFolders().isEmpty()); // the launcher never ran
}

TEST (EngineStart, LiveEngineOfTheInstallationIsReusedOnlyWithASoundRecord)
{
    EngineHome home;
    qvtest::StandinInstallation e;
    const auto v = verified (e);
    ASSERT_TRUE (startEngine (v, clientId, {}).started);
    home.noteEngine();
    // Kept as text so that the untouched record can be put back after the loop has overwritten the
    // file.
    const auto published = home.discovery().loadFileAsString();
    // Builds the text of the published record with one member changed. It reads the discovery file
    // at the time of the call, so the calls belong in the case table, before the loop starts to
    // overwrite that file.
    const auto changed = [&] (const char* member, const juce::var& value) {
        juce::DynamicObject::Ptr copy = readDiscoveryObject (home.discovery()).getDynamicObject()->clone();
        // An undefined value is the signal to remove the member; a plain null would be written out
        // as JSON null instead.
        if (value.isUndefined())
            copy->removeProperty (member);
        else
            copy->setProperty (member, value);
        return juce::JSON::toString (juce::var (copy.get()));
    };
    struct Case
    {
        const char* name;
        juce::String text;
    };
    // In these cases the process id is still that of the running engine. That is why the message
    // is otherEngine and not stateUnverifiable: the process is known and alive, but the rest of
    // the record does not allow its reuse.
    const Case cases[] = {
        { "another code digest", changed ("codeHash", juce::String::repeatedString ("0", 64)) },
        { "no code digest", changed ("codeHash", juce::var::undefined()) },
        { "code digest as a number", changed ("codeHash", 7) },
        { "port 0", changed ("port", 0) },
        { "token with a line break", changed ("token", "abc\ndef") },
        { "no instance id", changed ("instanceId", juce::var::undefined()) },
    };
    for (const auto& c : cases)
    {
        home.writeDiscovery (c.text);
        const auto r = startEngine (v, clientId, {});
        EXPECT_FALSE (r.started) << c.name;
        EXPECT_EQ (r.code, "ORVEX_BUSY") << c.name;
        EXPECT_EQ (r.message, msg::otherEngine) << c.name;
    }
    EXPECT_EQ (home.runFolders().size(), 1); // no launcher ran after the first start
    // Putting the record back makes the same engine usable again, which shows that the refusals
    // did not stop it.
    home.writeDiscovery (published);
    EXPECT_TRUE (startEngine (v, clientId, {}).started);
}

TEST (EngineStart, LauncherFaultsGiveTheirCodes)
{
    EngineHome home;
    qvtest::StandinInstallation e;
    const auto v = verified (e);
    struct Case
    {
        const char* faults;
        bool started;
        const char* code;
        const char* message;
    };
    // A code the launcher reports is passed on as it is, even an unknown one such as
    // SOMETHING_NEW, and even when the launcher exits with 0. A failing exit without a code
    // becomes ENGINE_START_FAILED. The two discovery faults differ: an absolute path to another
    // place is a readable reply with the wrong file, while a relative path makes the reply itself
    // invalid.
    const Case cases[] = {
        { "launcherError=ENGINE_UPDATING", false, "ENGINE_UPDATING", "Engine could not start." },
        { "launcherError=SOMETHING_NEW", false, "SOMETHING_NEW", "Engine could not start." },
        { "launcherErrorExitZero=ORVEX_INTEGRITY", false, "ORVEX_INTEGRITY", "Engine could not start." },
        { "launcherExitWithoutError", false, "ENGINE_START_FAILED", "Engine could not start." },
        { "launcherProtocol=2", false, "LAUNCHER_PROTOCOL", "" },
        { "launcherNoJson", false, "LAUNCHER_REPLY_INVALID", "" },
        { "launcherOversized", false, "LAUNCHER_REPLY_INVALID", "" },
        { "launcherDiscovery=/tmp/elsewhere/discovery.json", false, "ORVEX_DISCOVERY", msg::discovery },
        { "launcherDiscovery=relative/discovery.json", false, "LAUNCHER_REPLY_INVALID", "" },
        { "launcherLogLines", true, "", "" },
    };
    for (const auto& c : cases)
    {
        // Lives for one round of the loop, so a fault does not carry over to the next case.
        ScopedEnvironment faults ("ORVEX_STANDIN_FAULTS", c.faults);
        const auto r = startEngine (v, clientId, {});
        // An engine left running would be reused by the next start, and that case's launcher fault
        // would never come into play.
        home.stopEngines(); // some faults start an engine before they spoil the reply
        EXPECT_EQ (r.started, c.started) << c.faults;
        EXPECT_EQ (r.code, c.code) << c.faults;
        EXPECT_EQ (r.message, c.message) << c.faults;
    }
}

TEST (EngineStart, LauncherThatNeverExitsIsKilledAtTheDeadlineOrOnCancel)
{
    EngineHome home;
    qvtest::StandinInstallation e;
    const auto v = verified (e);
    ScopedEnvironment faults ("ORVEX_STANDIN_FAULTS", "launcherHang");

    const auto start = std::chrono::steady_clock::now();
    // The last argument is the deadline. The launcher hangs, so only the deadline can end this
    // call.
    auto r = startEngine (v, clientId, {}, 500ms);
    EXPECT_EQ (r.code, "START_TIMEOUT");
    EXPECT_EQ (r.message, msg::timeout);
    // A loose bound: it tells a killed launcher from an endless wait and says nothing about how
    // promptly the kill comes.
    EXPECT_LT (std::chrono::steady_clock::now() - start, 20s);
    EXPECT_TRUE (isEngineIdle (e.folder())); // the launcher is gone

    const auto cancelAt = std::chrono::steady_clock::now() + 300ms;
    // The callback begins to answer true after 300 ms. No deadline is passed here, and cancelling
    // gives the same START_TIMEOUT code as running out of time, so the test measures from the
    // moment of cancelling.
    r = startEngine (v, clientId, [&] { return std::chrono::steady_clock::now() >= cancelAt; });
    EXPECT_EQ (r.code, "START_TIMEOUT");
    EXPECT_LT (std::chrono::steady_clock::now() - cancelAt, 20s);
    EXPECT_TRUE (isEngineIdle (e.folder()));
}

TEST (EngineStart, TwoClientProcessesShareOneEngine)
{
    EngineHome home;
    qvtest::StandinInstallation e;
    const auto v = verified (e);
    // After the fork the processes no longer share memory, so each client hands its result back
    // through a file of its own.
    const auto resultFile = [&] (int i) { return home.temp / ("client" + juce::String (i) + ".txt"); };
    std::vector<pid_t> clients;
    for (int i = 0; i < 2; ++i)
    {
        const pid_t pid = ::fork();
        // The child has to end with _exit inside this block. If it went on, it would fork again in
        // the next round and later run EngineHome's destructor, which kills the engine that the
        // other client shares.
        if (pid == 0)
        {
            const auto r = startEngine (v, clientId, {});
            DiscoveryRecord record;
            juce::String message;
            const bool ok = r.started && qvtest::succeeded (readDiscoveryRecord (r.discoveryFile), record, message);
            resultFile (i).replaceWithText (ok ? record.instanceId : "failed " + r.code, false, false, nullptr);
            ::_exit (0);
        }
        clients.push_back (pid);
    }
    // Both clients must have finished before their files are read. Both were forked before the
    // first wait, so their starts can overlap.
    for (const auto pid : clients)
    {
        int status = 0;
        ::waitpid (pid, &status, 0);
    }
    // The children never ran their copies of EngineHome's cleanup, so noting and stopping the
    // shared engine falls to this process.
    home.noteEngine();
    const auto a = resultFile (0).loadFileAsString();
    const auto b = resultFile (1).loadFileAsString();
    // Two clients that failed with the same code would also compare equal, so a failure is ruled
    // out first. With the comparison below, checking one of them covers both.
    EXPECT_FALSE (a.startsWith ("failed")) << a;
    EXPECT_EQ (a, b);
}

TEST (EngineStart, LauncherSeesExactlyItsEnvironmentAndArguments)
{
    EngineHome home;
    // Three kinds of inherited variable: MW_RUN_DIR must not reach the launcher, NUMBA_CACHE_DIR
    // must be replaced, and the test's own variable must pass through.
    ScopedEnvironment runDir ("MW_RUN_DIR", "/srv/previous-run");
    ScopedEnvironment numba ("NUMBA_CACHE_DIR", "/srv/own-numba");
    ScopedEnvironment mine ("QV_TEST_OWN_VARIABLE", "kept");
    const auto before = juce::SystemStats::getEnvironmentVariable ("NUMBA_CACHE_DIR", {});

    // A launcher of the test's own that records what it was given, for a verification made by hand.
    const auto engine = home.temp / "E";
    const auto launcher = engine.getChildFile ("launcher/launcher.exe");
    const auto seen = home.temp / "seen";
    launcher.getParentDirectory().createDirectory();
    // The script writes its environment, working folder and arguments to three files, then prints
    // a reply. The single quotes are closed around $LOCALAPPDATA so that the shell fills it in;
    // the reply thus names the discovery file startEngine expects, and the start succeeds with no
    // engine behind it. The explicit "\n" keeps JUCE from writing CR LF, which would spoil the
    // "#!/bin/sh" line.
    launcher.replaceWithText ("#!/bin/sh\nenv > '" + seen.getFullPathName() + ".env'\npwd > '" + seen.getFullPathName()
                                  + ".pwd'\nprintf '%s\\n' \"$@\" > '" + seen.getFullPathName() + ".args'\n"
                                  "echo '{\"protocolVersion\": 1, \"discovery\": \"'\"$LOCALAPPDATA\"'/Marrowick/run/discovery.json\"}'\n",
                              false, false, "\n");
    launcher.setExecutePermission (true);
    EngineVerification v;
    v.launcherFile = launcher;
    v.verified = true;
    v.engineFolder = engine;
    v.relocatedConfig = "[library]\nroot = \"/x\"\n";

    const auto r = startEngine (v, clientId, {});
    ASSERT_TRUE (r.started) << r.code;
    EXPECT_EQ (r.discoveryFile, home.discovery());

    juce::StringPairArray env;
    juce::StringArray lines;
    lines.addLines (juce::File (seen.getFullPathName() + ".env").loadFileAsString());
    // Splitting at the first "=" keeps later ones in the value: "A=b=c" gives the name A and the
    // value "b=c". Lines without "=" are the rest of a value that spans several lines and are
    // skipped.
    for (const auto& line : lines)
        if (line.containsChar ('='))
            env.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));
    // There has been one start so far, so the first folder is its run folder. The starts further
    // down may add others.
    const auto runFolder = home.runFolders()[0];
    EXPECT_EQ (env["MW_ENGINE_CONFIG"], runFolder.getChildFile ("config.toml").getFullPathName());
    EXPECT_EQ (env["MW_ASSET_ROOT"], engine.getChildFile ("assets").getFullPathName());
    // A missing name also reads as an empty string here, so containsKey is needed to tell a
    // removed variable from an empty one.
    EXPECT_FALSE (env.containsKey ("MW_RUN_DIR"));
    EXPECT_EQ (env["NUMBA_CACHE_DIR"], runFolder.getChildFile ("numba").getFullPathName());
    EXPECT_EQ (env["NUMBA_CACHE_LOCATOR_CLASSES"], "UserProvidedCacheLocator");
    EXPECT_EQ (env["HF_HUB_OFFLINE"], "1");
    EXPECT_EQ (env["TRANSFORMERS_OFFLINE"], "1");
    EXPECT_EQ (env["PYTHONDONTWRITEBYTECODE"], "1");
    EXPECT_EQ (env["QV_TEST_OWN_VARIABLE"], "kept");
    EXPECT_EQ (env["LOCALAPPDATA"], home.localAppData.getFullPathName());
    EXPECT_EQ (juce::File (seen.getFullPathName() + ".pwd").loadFileAsString().trim(), runFolder.getFullPathName());
    // The script prints one argument per line, so the exact comparison also catches an extra
    // argument or one split in two.
    EXPECT_EQ (juce::File (seen.getFullPathName() + ".args").loadFileAsString(), "start\n--client\n" + clientId + "\n");

    // This program's own environment is as it was.
    EXPECT_EQ (juce::SystemStats::getEnvironmentVariable ("MW_RUN_DIR", {}), "/srv/previous-run");
    EXPECT_EQ (juce::SystemStats::getEnvironmentVariable ("NUMBA_CACHE_DIR", {}), before);
    EXPECT_EQ (juce::SystemStats::getEnvironmentVariable ("MW_ENGINE_CONFIG", "unset"), "unset");

    // A talkative launcher does not stall on a full pipe; its output is over the limit.
    launcher.replaceWithText ("#!/bin/sh\nhead -c 400000 /dev/zero | tr '\\0' 'x'\necho\necho '{\"protocolVersion\": 1}'\n",
                              false, false, "\n");
    launcher.setExecutePermission (true);
    const auto start = std::chrono::steady_clock::now();
    const auto talkative = startEngine (v, clientId, {}, 20s);
    EXPECT_EQ (talkative.code, "LAUNCHER_REPLY_INVALID");
    EXPECT_LT (std::chrono::steady_clock::now() - start, 10s);

    // A launcher that cannot be started.
    launcher.setExecutePermission (false);
    const auto blocked = startEngine (v, clientId, {});
    EXPECT_EQ (blocked.code, "ENGINE_START_FAILED");
    EXPECT_EQ (blocked.message, msg::launchFailed);
    launcher.deleteFile();
    const auto missing = startEngine (v, clientId, {});
    EXPECT_EQ (missing.code, "ENGINE_START_FAILED");
}

TEST (EngineStart, RefusedBeforeAnythingRuns)
{
    EngineHome home;
    EngineVerification failedVerification;
    // The failed verification's message has to come back word for word, under the start's own
    // code.
    failedVerification.message = "ORVEX model files are missing or changed. Repair the matching engine package.";
    auto r = startEngine (failedVerification, clientId, {});
    EXPECT_EQ (r.code, "ORVEX_NOT_VERIFIED");
    EXPECT_EQ (r.message, failedVerification.message);

    // With a launcher path and no message the start gets past the verification step. It then stops
    // at the relative LOCALAPPDATA, before the launcher that is not there could make a difference.
    EngineVerification v;
    v.launcherFile = juce::File ("/nowhere/launcher/launcher.exe");
    ScopedEnvironment relative ("LOCALAPPDATA", "local");
    r = startEngine (v, clientId, {});
    EXPECT_EQ (r.code, "ORVEX_RUN_DIR");
    EXPECT_EQ (r.message, msg::runDir);
}

TEST (EngineStart, RunFolderThatCannotBeMadeStopsTheStart)
{
    EngineHome home;
    const auto notAFolder = home.temp / "plain-file";
    notAFolder.replaceWithText ("x", false, false, nullptr);
    // TMPDIR names a plain file, so no run folder can be created below it. The launcher does not
    // exist either, but the code is ORVEX_CONFIG and not ENGINE_START_FAILED, which shows that the
    // folder is made before the launch.
    ScopedEnvironment tmp ("TMPDIR", notAFolder.getFullPathName().toRawUTF8());
    EngineVerification v;
    v.launcherFile = juce::File ("/nowhere/launcher/launcher.exe");
    v.engineFolder = juce::File ("/nowhere");
    const auto r = startEngine (v, clientId, {});
    EXPECT_FALSE (r.started);
    EXPECT_EQ (r.code, "ORVEX_CONFIG");
    EXPECT_EQ (r.message, msg::config);
}

TEST (LauncherReply, ReadsTheLastObjectLine)
{
    struct Case
    {
        const char* name;
        juce::String output;
        int exitCode;
        bool started;
        const char* code;
        const char* message;
    };
    const juce::String ok ("{\"protocolVersion\":1,\"discovery\":\"/home/u/.local/share/Marrowick/run/discovery.json\"}");
    // Lines that do not parse as a JSON object are passed over, even when they begin with a brace:
    // in the second case "{not json" and the unclosed line at the end both lose to the reply
    // between them, whose spaces and CR are ignored. The protocol must be the integer 1, so the
    // text "1" and the decimal 1.0 are refused. A reported error counts even with exit code 0, and
    // a good reply does not count with exit code 1.
    const Case cases[] = {
        { "plain", ok + "\n", 0, true, "", "" },
        { "log lines around it", "starting\n{not json\n  " + ok + "  \r\nplain log\n{\"x\": [1]\n", 0, true, "", "" },
        { "last object wins", "{\"protocolVersion\":1,\"discovery\":\"/a\"}\n" + ok, 0, true, "", "" },
        { "array line is not an object", ok + "\n[1, 2]\n", 0, true, "", "" },
        { "nothing", "", 0, false, "LAUNCHER_REPLY_INVALID", "" },
        { "too long", ok + "\n" + juce::String::repeatedString ("x", 16384), 0, false, "LAUNCHER_REPLY_INVALID", "" },
        { "protocol 2", "{\"protocolVersion\":2,\"discovery\":\"/a\"}", 0, false, "LAUNCHER_PROTOCOL", "" },
        { "protocol as text", "{\"protocolVersion\":\"1\",\"discovery\":\"/a\"}", 0, false, "LAUNCHER_PROTOCOL", "" },
        { "protocol decimal", "{\"protocolVersion\":1.0,\"discovery\":\"/a\"}", 0, false, "LAUNCHER_PROTOCOL", "" },
        { "error with exit 0", "{\"protocolVersion\":1,\"error\":{\"code\":\"ENGINE_EXITED\"}}", 0, false, "ENGINE_EXITED", "Engine could not start." },
        { "error without code", "{\"protocolVersion\":1,\"error\":{}}", 1, false, "ENGINE_START_FAILED", "Engine could not start." },
        { "exit 1 without error", ok, 1, false, "ENGINE_START_FAILED", "Engine could not start." },
        { "relative discovery", "{\"protocolVersion\":1,\"discovery\":\"run/discovery.json\"}", 0, false, "LAUNCHER_REPLY_INVALID", "" },
        { "no discovery", "{\"protocolVersion\":1}", 0, false, "LAUNCHER_REPLY_INVALID", "" },
    };
    for (const auto& c : cases)
    {
        const auto r = parseLauncherReply (c.output, c.exitCode);
        EXPECT_EQ (r.started, c.started) << c.name;
        EXPECT_EQ (r.code, c.code) << c.name;
        EXPECT_EQ (r.message, c.message) << c.name;
    }
    // The loop does not compare the path, so it is checked here once: the reply's discovery text
    // becomes the file unchanged.
    EXPECT_EQ (parseLauncherReply (ok, 0).discoveryFile, juce::File ("/home/u/.local/share/Marrowick/run/discovery.json"));
}

// Launcher output comes as bytes: a stray byte or a NUL spoils it as a whole, even beside a good reply line.
TEST (LauncherReply, OutputThatIsNotUtf8TextIsNoReply)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool started;
    };
    const std::string ok ("{\"protocolVersion\":1,\"discovery\":\"/home/u/.local/share/Marrowick/run/discovery.json\"}\n");
    // Apart from the last case, the refused outputs contain the complete good reply, so reading
    // line by line would have accepted them. The explicit length in the "log" case is needed
    // because a std::string built from a plain literal stops at the first NUL.
    const Case cases[] = {
        { "plain", ok, true },
        { "well-formed log line", "d\xc3\xa9marrage \xe2\x9c\x93\n" + ok, true },
        { "trailing NUL and garbage", ok + std::string (1, '\0') + "{\"protocolVersion\":2}\n", false },
        { "NUL before the reply", std::string ("log\0\n", 5) + ok, false },
        { "stray continuation byte", ok + "\x80\n", false },
        { "lead byte at the end", ok + "\xc0", false },
        { "cut-off sequence at the end", ok + "\xf0\x9f\x8e", false },
        { "overlong slash in a log line", "a\xc0\xafz\n" + ok, false },
        { "encoded surrogate", "\xed\xa0\x80\n" + ok, false },
        { "above the last code point", "\xf4\x90\x80\x80\n" + ok, false },
        { "stray byte inside the reply", "{\"protocolVersion\":1,\"discovery\":\"/home/u/\xff/discovery.json\"}\n", false },
    };
    for (const auto& c : cases)
    {
        const auto r = parseLauncherOutput (c.bytes, 0);
        EXPECT_EQ (r.started, c.started) << c.name;
        // Bad bytes get the same code as a missing reply, with no message to set them apart.
        EXPECT_EQ (r.code, juce::String (c.started ? "" : "LAUNCHER_REPLY_INVALID")) << c.name;
        EXPECT_EQ (r.message, "") << c.name;
    }
}

// The start passes the launcher's bytes to that check: a launcher that prints a good reply and
// then a stray byte or a NUL has given no reply.
TEST (EngineStart, LauncherOutputThatIsNotUtf8TextIsNoReply)
{
    EngineHome home;
    const auto engine = home.temp / "E";
    const auto launcher = engine.getChildFile ("launcher/launcher.exe");
    launcher.getParentDirectory().createDirectory();
    EngineVerification v;
    v.launcherFile = launcher;
    v.verified = true;
    v.engineFolder = engine;
    v.relocatedConfig = "[library]\nroot = \"/x\"\n";

    struct Case
    {
        const char* after; // printf escapes written after the reply line
        bool started;
    };
    // The doubled backslashes keep the escapes as text in the script, where the shell's printf
    // turns them into bytes: \200 is octal for 0x80. The bad byte is thus produced by the launcher
    // itself and travels through the real pipe.
    const Case cases[] = { { "", true }, { "\\200\\n", false }, { "\\303", false }, { "\\000more\\n", false } };
    for (const auto& c : cases)
    {
        // The text in after is part of printf's format, which is why its escapes take effect. The
        // %s is filled with LOCALAPPDATA, so the reply names the expected discovery file.
        launcher.replaceWithText ("#!/bin/sh\nprintf '{\"protocolVersion\": 1, \"discovery\": \"%s/Marrowick/run/discovery.json\"}\\n"
                                      + juce::String (c.after) + "' \"$LOCALAPPDATA\"\n",
                                  false, false, "\n");
        launcher.setExecutePermission (true);
        // No discovery record is ever written here, so the accepted first case leaves no engine to
        // reuse and each round runs its launcher.
        const auto r = startEngine (v, clientId, {});
        EXPECT_EQ (r.started, c.started) << c.after;
        EXPECT_EQ (r.code, juce::String (c.started ? "" : "LAUNCHER_REPLY_INVALID")) << c.after;
    }
}

TEST (DiscoveryRecordReader, AcceptsOnlySoundRecordsAndNeverEchoesTheToken)
{
    qvtest::TempDir temp;
    const auto file = temp / "discovery.json";
    const juce::String secret ("s3cret-token-value");
    // Port and token go in as raw JSON, so the token needs its own quotes and extra must begin
    // with a comma.
    const auto record = [&] (const juce::String& port, const juce::String& token, const juce::String& extra = {}) {
        return "{\"schemaVersion\": 1, \"port\": " + port + ", \"token\": " + token + ", \"instanceId\": \"run-1\"" + extra + "}";
    };
    const auto quotedSecret = "\"" + secret + "\"";
    struct Case
    {
        const char* name;
        juce::String text;
        const char* message; // empty: accepted
    };
    // The content cases give rejected and the size cases, too long or empty, give fileInvalid. In
    // the line break cases the file holds the JSON escape, so the JSON is valid and the break
    // appears only in the parsed token. Truncating drops the last two characters and leaves the
    // instance id without its closing quote.
    const Case cases[] = {
        { "sound", record ("8080", quotedSecret), "" },
        { "port 1", record ("1", quotedSecret), "" },
        { "port 65535", record ("65535", quotedSecret, ", \"pid\": 5, \"extra\": true"), "" },
        { "port 0", record ("0", quotedSecret), discovery_messages::rejected },
        { "port 65536", record ("65536", quotedSecret), discovery_messages::rejected },
        { "port decimal", record ("80.0", quotedSecret), discovery_messages::rejected },
        { "token with LF", record ("80", "\"" + secret + "\\n\""), discovery_messages::rejected },
        { "token with CR", record ("80", "\"" + secret + "\\r\""), discovery_messages::rejected },
        { "token empty", record ("80", "\"\""), discovery_messages::rejected },
        { "token number", record ("80", "5"), discovery_messages::rejected },
        { "no instance", "{\"schemaVersion\": 1, \"port\": 80, \"token\": " + quotedSecret + "}", discovery_messages::rejected },
        { "schema 2", record ("80", quotedSecret).replace ("\"schemaVersion\": 1", "\"schemaVersion\": 2"), discovery_messages::rejected },
        { "truncated", record ("80", quotedSecret).dropLastCharacters (2), discovery_messages::rejected },
        { "oversized", record ("80", quotedSecret) + juce::String::repeatedString (" ", 16384), discovery_messages::fileInvalid },
        { "empty", "", discovery_messages::fileInvalid },
    };
    for (const auto& c : cases)
    {
        file.replaceWithText (c.text, false, false, nullptr);
        DiscoveryRecord out;
        // A marker: if a failed read wrote a partial result into the record, this text would be
        // gone.
        out.token = "unchanged";
        juce::String message;
        const bool ok = qvtest::succeeded (readDiscoveryRecord (file), out, message);
        EXPECT_EQ (ok, juce::String (c.message).isEmpty()) << c.name;
        // Checked for accepted and refused records alike, since most of the refused ones carry the
        // token in their text.
        EXPECT_FALSE (message.contains (secret)) << c.name;
        if (ok)
        {
            EXPECT_EQ (out.token, secret) << c.name;
            EXPECT_EQ (out.instanceId, "run-1") << c.name;
        }
        else
        {
            EXPECT_EQ (message, c.message) << c.name;
            EXPECT_EQ (out.token, "unchanged") << c.name;
        }
    }
    // The loop ended with an empty file, so a sound record is written again for the checks that
    // follow.
    file.replaceWithText (record ("8080", quotedSecret), false, false, nullptr);
    DiscoveryRecord out;
    juce::String message;
    ASSERT_TRUE (qvtest::succeeded (readDiscoveryRecord (file), out, message));
    EXPECT_EQ (out.baseUrl, "http://127.0.0.1:8080");

    // The link leads to the record that has just been read successfully, so the refusal below can
    // only come from its being a link.
    const auto link = temp / "linked.json";
    ASSERT_TRUE (file.createSymbolicLink (link, true));
    EXPECT_FALSE (qvtest::succeeded (readDiscoveryRecord (link), out, message));
    EXPECT_EQ (message, discovery_messages::fileInvalid);
    EXPECT_FALSE (qvtest::succeeded (readDiscoveryRecord (temp / "missing.json"), out, message));
}

TEST (DiscoveryRecordReader, BytesThatAreNotTextAtAValidSizeAreRejected)
{
    // A file that is there with a sound size but does not parse is a rejected record; only a
    // missing or wrongly sized file is an invalid discovery file.
    qvtest::TempDir temp;
    const auto file = temp / "discovery.json";
    const std::string sound = "{\"schemaVersion\": 1, \"port\": 8080, \"token\": \"abc\", \"instanceId\": \"run-1\"}";
    // Works on a copy of the sound record, so the cases do not affect each other. The three bytes
    // of "abc" are replaced by whatever is passed in, NUL included, and the length may change.
    const auto withTokenBytes = [&] (const std::string& bytes) {
        auto text = sound;
        return text.replace (text.find ("abc"), 3, bytes);
    };
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // The literals "a\xff" "c" are split because a hex escape takes in every hex digit that
    // follows, and c is one. The two binary cases mark the size limit: 16384 bytes are still read
    // and then refused for their content, while 16385 are refused for their size.
    const Case cases[] = {
        { "NUL inside the token", withTokenBytes (std::string ("a\0c", 3)), discovery_messages::rejected },
        { "NUL after the object", sound + std::string (1, '\0'), discovery_messages::rejected },
        { "byte 0xFF", withTokenBytes ("a\xff" "c"), discovery_messages::rejected },
        { "lone continuation byte", withTokenBytes ("a\x80" "c"), discovery_messages::rejected },
        { "cut multi-byte sequence", withTokenBytes ("a\xc3"), discovery_messages::rejected },
        { "only NUL bytes", std::string (64, '\0'), discovery_messages::rejected },
        { "binary of the largest size", std::string (16384, '\xfe'), discovery_messages::rejected },
        { "binary one byte too large", std::string (16385, '\xfe'), discovery_messages::fileInvalid },
    };
    for (const auto& c : cases)
    {
        // Written as raw data, because going through a juce::String would not keep NULs and
        // malformed bytes as they are.
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size())) << c.name;
        DiscoveryRecord out;
        out.token = "unchanged";
        juce::String message;
        EXPECT_FALSE (qvtest::succeeded (readDiscoveryRecord (file), out, message)) << c.name;
        EXPECT_EQ (message, juce::String (c.message)) << c.name;
        EXPECT_EQ (out.token, "unchanged") << c.name;
    }
}
