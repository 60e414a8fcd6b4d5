/*
 * Starts the engine of the installation this program lies in, or finds it already running, and
 * prints where its discovery record is. runLauncher gathers settings and fault switches and checks
 * the arguments, then startOrReuse does the work and gives a Reply, which printReply writes to
 * standard output and turns into the exit code. Launchers running at once meet at a named lock,
 * and the discovery record tells a later one that an engine is there. Checks that need no lock
 * come before it, so a bad set-up fails without waiting.
 */
#include "standin/Launcher.h"

#include "standin/DiscoveryFile.h"
#include "standin/EngineSettings.h"
#include "standin/JobRequest.h"
#include "standin/JsonText.h"
#include "standin/LauncherSettings.h"
#include "standin/ProcessSeam.h"
#include "standin/Switches.h"
#include "platform/ChildProgram.h"
#include "platform/NamedLock.h"
#include "platform/Processes.h"

#include <httplib.h>

#include <iostream>
#include <thread>

namespace marrowick::standin
{
namespace
{
using namespace std::chrono_literals;

// An empty errorCode marks success and makes replyLine print discovery; otherwise code and message
// are printed and discovery is ignored.
struct Reply
{
    int exitCode = 0;
    std::string errorCode; // empty on success
    std::string message;
    juce::File discovery;
};

Reply failure (const std::string& code, const std::string& message, int exitCode = 1)
{
    return { exitCode, code, message, {} };
}

// Any HTTP answer on the health path means the engine listens.
bool engineAnswers (const DiscoveryRecord& record)
{
    // A status such as 401 or 500 still gives a result; false means no response came back. The
    // short timeouts matter because callers hold the start-up lock while they probe.
    httplib::Client client ("127.0.0.1", record.port);
    client.set_connection_timeout (1, 0);
    client.set_read_timeout (2, 0);
    const auto result = client.Get ("/v1/health", { { "Authorization", "Bearer " + record.token } });
    return (bool) result;
}

// isAChildOf is false for the folder itself, so equality is tested separately.
bool isWithin (const juce::File& file, const juce::File& folder)
{
    return file == folder || file.isAChildOf (folder);
}

// The environment a client gives its launcher: the relocated settings of a run folder outside the
// installation, the engine's caches there, no downloads and no compiled caches written into the
// installation. Empty when it is all there; otherwise what is wrong.
std::string environmentFault (const juce::File& installation, const juce::File& localAppData)
{
    const auto environment = platform::currentEnvironment();
    // An unset variable reads as empty text, which fails the comparisons below just as a wrong
    // value does.
    const auto value = [&environment] (const char* name)
    {
        const auto found = environment.find (name);
        return found == environment.end() ? juce::String() : juce::String (found->second);
    };
    const auto config = value ("MW_ENGINE_CONFIG");
    if (! juce::File::isAbsolutePath (config) || ! juce::File (config).existsAsFile())
        return "MW_ENGINE_CONFIG names no configuration file";
    // Compared as text, not as files: a trailing separator after "assets" is enough to fail.
    // NUMBA_CACHE_DIR below is held to the same exact form.
    if (value ("MW_ASSET_ROOT") != installation.getChildFile ("assets").getFullPathName())
        return "MW_ASSET_ROOT is not the assets folder of this installation";
    const auto runFolder = juce::File (config).getParentDirectory();
    if (isWithin (runFolder, installation) || isWithin (localAppData, installation))
        return "the run folder or LOCALAPPDATA lies inside the installation";
    if (value ("NUMBA_CACHE_DIR") != runFolder.getChildFile ("numba").getFullPathName()
        || ! runFolder.getChildFile ("numba").isDirectory())
        return "NUMBA_CACHE_DIR is not the numba folder of the run folder";
    const std::pair<const char*, const char*> fixed[] { { "NUMBA_CACHE_LOCATOR_CLASSES", "UserProvidedCacheLocator" },
                                                         { "HF_HUB_OFFLINE", "1" },
                                                         { "TRANSFORMERS_OFFLINE", "1" },
                                                         { "PYTHONDONTWRITEBYTECODE", "1" } };
    for (const auto& [name, expected] : fixed)
        if (value (name) != expected)
            return std::string (name) + " is not " + expected;
    // Looks for the name itself rather than through value, so being set at all is the fault,
    // whatever it holds.
    if (environment.count ("MW_RUN_DIR") != 0)
        return "MW_RUN_DIR is set";
    return {};
}

// A process id alone proves little, because the system reuses ids after a process ends. The image
// path ties the process to this installation's runtime, and the code hash rules out an engine
// started from the same path with different code.
bool isThisInstallationsEngine (const DiscoveryRecord& record, const juce::File& engine, const std::string& codeHash)
{
    return platform::processState (platform::ProcessId (record.pid)) == platform::ProcessState::running
           && platform::processImagePath (platform::ProcessId (record.pid)) == engine.getFullPathName()
           && record.codeHash == codeHash;
}

// Returns the discovery file once an engine answers on it, or an error code. There are two ways to
// succeed: an engine that is already running and matches, or one started here that publishes
// before the deadline.
Reply startOrReuse (const juce::File& installation, const LauncherSettings& settings, Switches& switches,
                    const std::string& clientId)
{
    const auto localAppData = localAppDataFolder();
    if (localAppData == juce::File())
        return failure ("ORVEX_RUN_DIR", "LOCALAPPDATA is not an absolute path");

    if (const auto fault = environmentFault (installation, localAppData); ! fault.empty())
        return failure ("ORVEX_ENVIRONMENT", fault);

    const auto configPath = juce::SystemStats::getEnvironmentVariable ("MW_ENGINE_CONFIG", {});
    auto read = EngineSettings::read (juce::File (configPath));
    if (read.failed())
        return failure ("ORVEX_CONFIG", read.getErrorMessage().toStdString());
    const auto engineSettings = std::move (read).value();
    // Relocated for this installation, and the engine's Library apart from it (the engine writes there).
    if (engineSettings.assetRoot != installation.getChildFile ("assets") || isWithin (engineSettings.libraryRoot, installation)
        || installation.isAChildOf (engineSettings.libraryRoot))
        return failure ("ORVEX_CONFIG", "the settings are not relocated for this installation or keep the Library inside it");

    const auto engine = installation.getChildFile ("runtime/python.exe");
    if (! engine.existsAsFile())
        return failure ("ENGINE_FILES_MISSING", "runtime/python.exe is missing");

    // The lock object lives until the function returns, so it covers both the look at the record
    // and the wait for a new engine. Taken any later, two launchers could both find no engine and
    // start one each.
    platform::NamedLock lock (startupLockName);
    if (! lock.enter (std::chrono::milliseconds (switches.number ("launcherLockWaitMs", 20000))))
        return failure ("ORVEX_BUSY", "the engine start-up lock stayed taken");

    const auto discovery = discoveryFileIn (localAppData);
    // A record whose process lives is never replaced, even when it is unreadable: its engine may be
    // serving other clients.
    if (const auto publisher = publisherOf (discovery);
        publisher > 0 && platform::processState (platform::ProcessId (publisher)) != platform::ProcessState::gone)
    {
        DiscoveryRecord existing;
        // The order matters: the record must be read before its fields are used, and the HTTP
        // probe, which can take seconds and sends the token, runs only once process, path and hash
        // match.
        if (DiscoveryRecord::read (discovery, existing) && isThisInstallationsEngine (existing, engine, settings.codeHash)
            && engineAnswers (existing))
            return { 0, {}, {}, discovery };
        return failure ("ORVEX_BUSY", "another engine holds the discovery record");
    }

    const auto runFolder = juce::File (configPath).getParentDirectory();
    // Hands the merged switches on, so the engine sees those from launcher.cfg as well as those
    // from the environment.
    std::map<std::string, std::string> environment { { switchesVariable, switches.toList() } };
    const auto pid = startDetached ({ engine.getFullPathName().toStdString(), "--code-hash", settings.codeHash,
                                      "--client", clientId },
                                    environment, runFolder.getChildFile ("engine.log"));
    if (pid <= 0)
        return failure ("ENGINE_START_FAILED", "runtime/python.exe could not be started");

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (settings.startTimeoutMs);
    // Polls in a fixed order. Exit comes first, so an engine that dies early is reported with its
    // exit code instead of as a timeout; the deadline comes last, so a record published just in
    // time still counts.
    for (;;)
    {
        int exitCode = 0;
        if (platform::waitForProcessExit (platform::ProcessId (pid), std::chrono::milliseconds (0), &exitCode))
            return failure ("ENGINE_EXITED", "the engine exited with " + std::to_string (exitCode) + " before publishing");
        // Waits for the record to name the new process, since an old record may still lie there.
        // One that can be read but whose engine does not answer yet leads to another round.
        if (publisherOf (discovery) == pid)
        {
            DiscoveryRecord published;
            // A record that a fault switch spoiled is passed on as it is: judging it is the client's part.
            if (! DiscoveryRecord::read (discovery, published) || engineAnswers (published))
                return { 0, {}, {}, discovery };
        }
        if (std::chrono::steady_clock::now() >= deadline)
        {
            // Ends the late engine while the lock is still held, so the next launcher does not
            // meet one that is half started.
            killProcess (pid);
            return failure ("START_TIMEOUT", "the engine did not publish in time");
        }
        std::this_thread::sleep_for (25ms);
    }
}

// The protocol text goes in without quotes, so the default gives the number 1 and a switch can put
// other JSON there. A success reads {"protocolVersion":1,"discovery":"..."}; jsonQuoted escapes
// the backslashes of a Windows path.
std::string replyLine (const Reply& reply, const Switches& switches)
{
    const auto protocol = switches.text ("launcherProtocol", "1");
    if (! reply.errorCode.empty())
        return "{\"protocolVersion\":" + protocol + ",\"error\":{\"code\":" + jsonQuoted (reply.errorCode)
               + ",\"message\":" + jsonQuoted (reply.message) + "}}";
    auto discovery = reply.discovery.getFullPathName().toStdString();
    if (switches.has ("launcherDiscovery"))
        discovery = switches.text ("launcherDiscovery");
    return "{\"protocolVersion\":" + protocol + ",\"discovery\":" + jsonQuoted (discovery) + "}";
}

// Where a fault switch asks for it, the reply is wrapped in log lines, hidden, or made too long.
int printReply (Reply reply, const Switches& switches)
{
    // Replaces even a successful reply by an error with exit code 0, so a client that trusts the
    // exit code alone would miss it.
    if (switches.has ("launcherErrorExitZero"))
        reply = failure (switches.text ("launcherErrorExitZero"), "fault switch", 0);
    // The brace in the second log line opens no object, which trips a client that takes the first
    // brace for the start of the reply.
    if (switches.has ("launcherLogLines"))
        std::cout << "orvex-standin launcher: starting\n[info] {not an object\n";
    if (switches.has ("launcherOversized"))
        std::cout << std::string (17000, '.') << "\n";
    // These three exclude each other, in this order of precedence, while the log lines and the
    // oversized line can be added to any of them. launcherNoJson keeps the reply's exit code;
    // launcherExitWithoutError returns 3 instead.
    if (switches.has ("launcherExitWithoutError"))
        std::cout << "{\"protocolVersion\":1}\n";
    else if (switches.has ("launcherNoJson"))
        std::cout << "orvex-standin launcher: started, no reply object follows\n";
    else
        std::cout << replyLine (reply, switches) << "\n";
    if (switches.has ("launcherLogLines"))
        std::cout << "orvex-standin launcher: done\n";
    std::cout.flush();
    return switches.has ("launcherExitWithoutError") ? 3 : reply.exitCode;
}
} // namespace

// A failed read of launcher.cfg is only remembered at first, because the switches and the usage
// check come before it and have their own replies.
int runLauncher (const std::vector<std::string>& arguments)
{
    keepFilesPrivate();
    Switches switches;
    // Goes up two levels from the program file: D:/App/launcher/launcher.exe gives D:/App.
    const auto installation = juce::File (platform::processImagePath (platform::ProcessId::current())).getParentDirectory().getParentDirectory();
    LauncherSettings settings;
    const auto haveSettings = LauncherSettings::read (installation.getChildFile ("launcher/launcher.cfg"), settings);
    switches.merge (settings.faults);
    switches.merge (juce::SystemStats::getEnvironmentVariable (switchesVariable, {}).toStdString());
    if (switches.has ("launcherStartTimeoutMs"))
        settings.startTimeoutMs = (int) switches.number ("launcherStartTimeoutMs", settings.startTimeoutMs);

    // Stands before the argument check, so the launcher hangs without printing anything, whatever
    // it was called with.
    if (switches.has ("launcherHang"))
        for (;;)
            std::this_thread::sleep_for (1h);
    if (switches.has ("launcherDelayMs"))
        std::this_thread::sleep_for (std::chrono::milliseconds (switches.number ("launcherDelayMs", 0)));

    // The count is tested first, which keeps the indexing in range. The program's own name is not
    // among the arguments, and a usage error exits with 2 where other failures default to 1.
    if (arguments.size() != 3 || arguments[0] != "start" || arguments[1] != "--client" || ! isClientId (arguments[2]))
        return printReply (failure ("ORVEX_UNSUPPORTED", "usage: launcher.exe start --client <32 lower-case hex digits>", 2), switches);
    if (switches.has ("launcherError"))
        return printReply (failure (switches.text ("launcherError"), "fault switch"), switches);
    // Without settings there is no code hash to start the engine with or to compare a running one
    // against, so nothing is started.
    if (! haveSettings)
        return printReply (failure ("ORVEX_INTEGRITY", "launcher/launcher.cfg is missing or names no code digest"), switches);
    return printReply (startOrReuse (installation, settings, switches, arguments[2]), switches);
}
} // namespace marrowick::standin
