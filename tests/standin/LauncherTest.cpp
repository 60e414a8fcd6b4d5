// The stand-in launcher, run as a client runs it, and the engine it starts.
#include "StandinFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace
{
using namespace std::chrono_literals;
using qvtest::EngineClient;
using qvtest::LaunchableInstallation;

// Gives the path of the program a process is running, or an empty string when the link can't be
// read, for instance because the process has ended.
std::string imageOf (int pid)
{
    char buffer[4096];
    const auto length = ::readlink (("/proc/" + std::to_string (pid) + "/exe").c_str(), buffer, sizeof buffer);
    // readlink adds no terminating zero, so the string is built from the returned length.
    return length > 0 ? std::string (buffer, (size_t) length) : std::string();
}

TEST (StandinLauncher, StartsADetachedEngineThatPublishedItsRecordBeforeTheReply)
{
    LaunchableInstallation e;
    const auto run = e.launch();
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_EQ ((int) run.reply["protocolVersion"], 1);
    EXPECT_EQ (run.reply["discovery"].toString(), e.discovery.getFullPathName());
    EXPECT_LT (run.output.size(), 1024u);

    // Read straight after the launch with no waiting, which is what proves that the record was
    // there before the reply.
    const auto record = e.record();
    EXPECT_EQ ((int) record["schemaVersion"], 1);
    EXPECT_GT ((int) record["port"], 0);
    EXPECT_EQ (record["token"].toString().length(), 64);
    EXPECT_FALSE (record["instanceId"].toString().isEmpty());
    EXPECT_EQ (record["codeHash"].toString(), e.values["codeHash"].toString());
    // Shows that the pid belongs to the engine program of this very installation, not to the
    // launcher or to another copy.
    EXPECT_EQ (imageOf ((int) record["pid"]), e.folder.getChildFile ("runtime/python.exe").getFullPathName().toStdString());

    // The record holds the bearer token: only its user may read it.
    EXPECT_EQ (std::filesystem::status (e.discovery.getFullPathName().toStdString()).permissions() & std::filesystem::perms::all,
               std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    EngineClient client (record);
    ASSERT_TRUE (client.lease().isObject());
    auto health = client.get ("/v1/health");
    ASSERT_TRUE (health);
    EXPECT_EQ (health->status, 200);
    // The same instanceId over HTTP ties the port in the record to the engine that wrote it.
    EXPECT_EQ (EngineClient::json (health)["instanceId"].toString(), record["instanceId"].toString());
}

TEST (StandinLauncher, ASecondStartReusesTheRunningEngine)
{
    LaunchableInstallation e;
    ASSERT_EQ (e.launch().exitCode, 0);
    const auto first = e.record();
    ASSERT_EQ (e.launch().exitCode, 0);
    // A new engine would bring another pid and instanceId, so equal text means that the first one
    // still serves and its record is unchanged.
    EXPECT_EQ (juce::JSON::toString (e.record()), juce::JSON::toString (first));
}

TEST (StandinLauncher, AStaleRecordOfAnEndedEngineGivesANewEngine)
{
    LaunchableInstallation e;
    ASSERT_EQ (e.launch().exitCode, 0);
    const auto first = e.record();
    const int pid = first["pid"];
    ::kill (pid, SIGKILL);
    // The record counts as stale only once its process has ended, so launching before that could
    // meet a pid that still looks alive.
    ASSERT_TRUE (qvtest::waitUntil ([pid] { return qvtest::processGone (pid); }, 3000ms));
    // SIGKILL can't be caught, so the engine has no chance to withdraw its record, unlike on
    // SIGTERM.
    ASSERT_TRUE (e.discovery.existsAsFile()) << "a killed engine leaves its record";

    ASSERT_EQ (e.launch().exitCode, 0);
    EXPECT_NE ((int) e.record()["pid"], pid);
    EXPECT_NE (e.record()["instanceId"].toString(), first["instanceId"].toString());
}

TEST (StandinLauncher, ARecordNamingAnotherLiveProgramIsBusy)
{
    // A complete record, and one a reader refuses: neither is replaced while its process lives.
    for (const auto* record : { R"({"schemaVersion":1,"port":1,"token":"t","instanceId":"i","codeHash":"x","pid":)",
                                R"({"schemaVersion":1,"port":0,"token":"t","pid":)" })
    {
        SCOPED_TRACE (record);
        LaunchableInstallation e;
        e.discovery.getParentDirectory().createDirectory();
        // The test's own pid is certain to be alive and is not an engine. For pid 4242 the text
        // ends in "pid":4242}.
        const auto text = juce::String (record) + juce::String (::getpid()) + "}";
        e.discovery.replaceWithText (text);
        const auto run = e.launch();
        EXPECT_EQ (run.exitCode, 1);
        EXPECT_EQ (run.reply["error"]["code"].toString(), "ORVEX_BUSY");
        // Being busy must leave the file exactly as it was, since it may belong to the other
        // program.
        EXPECT_EQ (e.discovery.loadFileAsString(), text);
    }
}

struct LauncherFault
{
    // Switches separated by commas, each either a bare name or name=value.
    const char* faults;
    int exitCode;
    const char* code; // error code of the reply; "" when the reply has none
};

class StandinLauncherFaults : public ::testing::TestWithParam<LauncherFault> {};

TEST_P (StandinLauncherFaults, ReplyAsTheSwitchAsks)
{
    LaunchableInstallation e;
    e.faults = GetParam().faults;
    const auto run = e.launch();
    EXPECT_EQ (run.exitCode, GetParam().exitCode) << run.output;
    // A reply without an error gives a void value, whose text is "", so the same comparison also
    // covers the case that expects no code.
    EXPECT_EQ (run.reply["error"]["code"].toString(), juce::String (GetParam().code)) << run.output;
}

// The cases keep exit status and error code apart: one reports an error with exit 0, another exits
// with 3 and no error. For START_TIMEOUT the engine publishes after 5000 ms while the launcher
// waits only 300 ms. The cases are named by index because test names can't hold characters such as
// "=" or ",".
INSTANTIATE_TEST_SUITE_P (
    Codes, StandinLauncherFaults,
    ::testing::Values (LauncherFault { "launcherError=ENGINE_UPDATING", 1, "ENGINE_UPDATING" },
                       LauncherFault { "launcherError=NOT_A_KNOWN_CODE", 1, "NOT_A_KNOWN_CODE" },
                       LauncherFault { "launcherErrorExitZero=ORVEX_INTEGRITY", 0, "ORVEX_INTEGRITY" },
                       LauncherFault { "engineExitBeforePublish", 1, "ENGINE_EXITED" },
                       LauncherFault { "engineListenFails", 1, "ENGINE_EXITED" },
                       LauncherFault { "enginePublishDelayMs=5000,launcherStartTimeoutMs=300", 1, "START_TIMEOUT" },
                       LauncherFault { "launcherExitWithoutError", 3, "" }),
    [] (const auto& info) { return "Case" + std::to_string (info.index); });

TEST (StandinLauncher, ReplyFormFaults)
{
    struct Case
    {
        const char* faults;
        std::function<void (const qvtest::LauncherRun&)> check;
    };
    // All of these exit with 0, so a client can't rely on the status alone and has to examine the
    // reply itself.
    const std::vector<Case> cases {
        { "launcherProtocol=2", [] (const auto& run) { EXPECT_EQ ((int) run.reply["protocolVersion"], 2); } },
        { "launcherNoJson", [] (const auto& run) { EXPECT_FALSE (run.reply.isObject()); EXPECT_FALSE (run.output.empty()); } },
        { "launcherLogLines", [] (const auto& run)
          {
              // The reply is still found although the output as a whole is no longer one JSON
              // text.
              EXPECT_TRUE (run.reply["discovery"].isString());
              EXPECT_FALSE (juce::String (run.output).trimEnd().endsWith ("}")) << "a text line follows the reply";
          } },
        { "launcherOversized", [] (const auto& run) { EXPECT_GT (run.output.size(), 16384u); } },
        { "launcherDiscovery=/elsewhere/discovery.json",
          [] (const auto& run) { EXPECT_EQ (run.reply["discovery"].toString(), "/elsewhere/discovery.json"); } },
    };
    for (const auto& c : cases)
    {
        // A new installation for each case, so an engine started under one fault isn't reused
        // under the next.
        LaunchableInstallation e;
        e.faults = c.faults;
        const auto run = e.launch();
        SCOPED_TRACE (c.faults);
        EXPECT_EQ (run.exitCode, 0);
        c.check (run);
    }
}

TEST (StandinLauncher, ChecksItsEnvironmentAndFiles)
{
    // Each variable a client must set (or remove) for its launcher, given wrongly once.
    LaunchableInstallation shared;
    const auto inside = shared.folder.getChildFile ("app");
    // Each launch overrides a single entry, so a refusal can be traced to that variable. The last
    // value is a valid absolute path and is wrong only because it lies inside the installation.
    const std::vector<std::pair<std::string, std::string>> wrong {
        { "MW_ASSET_ROOT", "/somewhere/else/assets" },
        { "MW_ENGINE_CONFIG", "" },
        { "NUMBA_CACHE_DIR", (shared.temp / "elsewhere").getFullPathName().toStdString() },
        { "NUMBA_CACHE_LOCATOR_CLASSES", "" },
        { "HF_HUB_OFFLINE", "0" },
        { "TRANSFORMERS_OFFLINE", "" },
        { "PYTHONDONTWRITEBYTECODE", "" },
        { "MW_RUN_DIR", "/srv/previous-run" },
        { "LOCALAPPDATA", inside.getFullPathName().toStdString() },
    };
    for (const auto& [name, value] : wrong)
    {
        SCOPED_TRACE (name);
        const auto run = shared.launch (20000ms, { { name, value } });
        EXPECT_EQ (run.exitCode, 1);
        EXPECT_EQ (run.reply["error"]["code"].toString(), "ORVEX_ENVIRONMENT") << run.output;
    }
    // An id in upper-case hex and one with dashes: neither spelling is accepted.
    for (const auto* clientId : { "0123456789ABCDEF0123456789ABCDEF", "01234567-89ab-cdef-0123-456789abcdef" })
        EXPECT_EQ (shared.launch (20000ms, {}, clientId).reply["error"]["code"].toString(), "ORVEX_UNSUPPORTED") << clientId;
    // One check covers all the launches above, and it is also why they can share an installation:
    // none got as far as an engine that would have to be ended.
    EXPECT_FALSE (shared.discovery.existsAsFile()) << "no engine was started";

    // Settings of a run folder inside the installation, not relocated, or keeping the Library inside it.
    {
        LaunchableInstallation e;
        const auto config = e.folder.getChildFile ("app/config.toml");
        e.folder.getChildFile ("app/numba").createDirectory();
        e.runFolder.getChildFile ("config.toml").copyFileTo (config);
        // Both variables move together, so the configuration and its cache folder still agree and
        // the place inside the installation is what remains wrong.
        const auto run = e.launch (20000ms, { { "MW_ENGINE_CONFIG", config.getFullPathName().toStdString() },
                                              { "NUMBA_CACHE_DIR", e.folder.getChildFile ("app/numba").getFullPathName().toStdString() } });
        EXPECT_EQ (run.reply["error"]["code"].toString(), "ORVEX_ENVIRONMENT");
    }
    // Each pair edits a good configuration. In the third, "<temp>/SharedLibrary" becomes "<temp>",
    // the folder that also contains the installation E.
    for (const auto& [from, to] : std::vector<std::pair<juce::String, juce::String>> {
             { "/E/assets\"", "/Elsewhere/assets\"" },   // not relocated
             { "SharedLibrary\"", "E/app\"" },             // the Library inside the installation
             { "/SharedLibrary\"", "\"" },                 // the installation inside the Library
             { "[engine]", "not a configuration" } })
    {
        SCOPED_TRACE (to);
        LaunchableInstallation e;
        const auto config = e.runFolder.getChildFile ("config.toml");
        // Replacing text that isn't there changes nothing, and the launch would then run on a good
        // configuration. This catches a change in the generated form.
        ASSERT_TRUE (config.loadFileAsString().contains (from));
        config.replaceWithText (config.loadFileAsString().replace (from, to));
        EXPECT_EQ (e.launch().reply["error"]["code"].toString(), "ORVEX_CONFIG");
    }
    {
        LaunchableInstallation e;
        e.folder.getChildFile ("runtime/python.exe").deleteFile();
        EXPECT_EQ (e.launch().reply["error"]["code"].toString(), "ENGINE_FILES_MISSING");
    }
    {
        LaunchableInstallation e;
        // A relative folder gets a code of its own, unlike the absolute one inside the
        // installation above, which is ORVEX_ENVIRONMENT.
        const auto run = e.launch (20000ms, { { "LOCALAPPDATA", "relative/path" } });
        EXPECT_EQ (run.reply["error"]["code"].toString(), "ORVEX_RUN_DIR");
    }
}

TEST (StandinLauncher, NeverExitsWhenAskedToHang)
{
    LaunchableInstallation e;
    e.faults = "launcherHang";
    // exitCode is empty when the launcher hasn't ended within the given 700 ms.
    EXPECT_FALSE (e.launch (700ms).exitCode.has_value()); // the child is killed by its pid at the end
}

TEST (StandinLauncher, WaitsForTheStartupLockAndGivesUpBusy)
{
    LaunchableInstallation e;
    // No launcher has run yet, so the test creates the folder itself. The path and file name have
    // to match the launcher's own exactly, or the two would lock different files and the launch
    // would succeed.
    const auto lockFolder = e.temp / "xdg-runtime/marrowick-locks";
    lockFolder.createDirectory();
    const int fd = ::open (lockFolder.getChildFile ("Local_Marrowick.Engine.Launcher.lock").getFullPathName().toRawUTF8(),
                           O_RDWR | O_CREAT, 0600);
    ASSERT_GE (fd, 0);
    // LOCK_NB makes the test fail at once instead of hanging if somebody already holds the lock.
    // The lock lasts until fd is closed below, and the launch after that must succeed.
    ASSERT_EQ (::flock (fd, LOCK_EX | LOCK_NB), 0);
    // Shortens the launcher's wait to 300 ms, so giving up doesn't hold up the test.
    e.faults = "launcherLockWaitMs=300";
    EXPECT_EQ (e.launch().reply["error"]["code"].toString(), "ORVEX_BUSY");
    ::close (fd);
    EXPECT_EQ (e.launch().exitCode, 0);
}

TEST (StandinLauncher, TwoClientsStartingAtOnceShareOneEngine)
{
    LaunchableInstallation e;
    qvtest::LauncherRun a, b;
    // The thread writes only b and this one only a, and neither result is read before the join.
    std::thread other ([&] { b = e.launch(); });
    a = e.launch();
    other.join();
    e.rememberEngine();
    ASSERT_EQ (a.exitCode, 0);
    ASSERT_EQ (b.exitCode, 0);
    // Only one engine lives: the record's.
    const auto pid = (int) e.record()["pid"];
    // Any remembered pid other than the one in the record must already be gone. A launcher that
    // lost the race may have started an engine, but it must not leave it running.
    for (const auto other : e.engines)
    {
        if (other != pid)
        {
            EXPECT_TRUE (qvtest::processGone (other)) << "a second engine is running";
        }
    }
}

TEST (StandinEngine, ExitsCleanlyOnTerminateAndWhenIdleWithdrawingItsRecord)
{
    {
        LaunchableInstallation e;
        ASSERT_EQ (e.launch().exitCode, 0);
        const int pid = e.record()["pid"];
        ::kill (pid, SIGTERM);
        // The vanished record is the sign of an orderly exit: a killed engine leaves it behind, as
        // the stale record test shows.
        EXPECT_TRUE (qvtest::waitUntil ([&] { return ! e.discovery.existsAsFile(); }, 5000ms));
    }
    {
        LaunchableInstallation e;
        // Nobody takes a lease here, so with both times at one second the engine should end by
        // itself, well within the 8 seconds allowed.
        e.faults = "idleSec=1,leaseTtlSec=1";
        ASSERT_EQ (e.launch().exitCode, 0);
        EXPECT_TRUE (qvtest::waitUntil ([&] { return ! e.discovery.existsAsFile(); }, 8000ms));
    }
}
} // namespace
