#pragma once

#include "support/ChildProcess.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <httplib.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <csignal>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace qvtest
{
inline std::string standinProgram (const char* name)
{
    return std::string (QV_BINARY_DIR) + "/standin/" + name;
}

// Runs make-installation; the exit code is returned, the output goes to `output` when given.
inline int makeInstallation (const std::vector<std::string>& arguments, std::string* output = nullptr)
{
    std::vector<std::string> command { standinProgram ("make-installation") };
    command.insert (command.end(), arguments.begin(), arguments.end());
    int exitCode = -1;
    auto text = runAndCapture (command, &exitCode);
    if (output != nullptr)
        *output = text;
    return exitCode;
}

// True when the process has ended; a zombie counts as ended (on this machine nobody may reap the
// engine, which its launcher left behind).
inline bool processGone (int pid)
{
    const auto stat = juce::File ("/proc/" + juce::String (pid) + "/stat").loadFileAsString();
    const auto state = stat.fromLastOccurrenceOf (")", false, false).trim();
    return stat.isEmpty() || state.startsWith ("Z") || state.startsWith ("X");
}

struct LauncherRun
{
    std::optional<int> exitCode;
    std::string output;
    juce::var reply; // the last line that is a JSON object
};

// A generated installation with its own LOCALAPPDATA, lock folder and run folder, as a client would
// prepare them. Every engine it saw is stopped by its process id at the end.
// Its name differs from the engine tests' StandinInstallation: the session tests link both, and two
// classes of one name would share one set of inline members (one destructor for both layouts).
class LaunchableInstallation
{
public:
    TempDir temp;
    juce::File folder = temp / "E";
    juce::File library = temp / "SharedLibrary";
    juce::File localAppData = temp / "LocalAppData";
    juce::File runFolder = temp / "run";
    juce::File discovery = localAppData.getChildFile ("Marrowick/run/discovery.json");
    juce::var values;
    std::string faults;

    LaunchableInstallation()
    {
        localAppData.createDirectory();
        (temp / "xdg-runtime").createDirectory();
        std::string output;
        const auto code = makeInstallation ({ "--library-root", library.getFullPathName().toStdString(), "--values",
                                               (temp / "values.json").getFullPathName().toStdString(),
                                               folder.getFullPathName().toStdString() }, &output);
        if (code != 0)
            throw std::runtime_error ("make-installation failed: " + output);
        values = juce::JSON::parse ((temp / "values.json").loadFileAsString());
        runFolder.getChildFile ("numba").createDirectory();
        // The client writes the relocated settings with CRLF line ends.
        runFolder.getChildFile ("config.toml")
            .replaceWithText (folder.getChildFile ("app/config.local.toml").loadFileAsString(), false, false, "\r\n");
    }

    ~LaunchableInstallation() { stopEngines(); }

    std::map<std::string, std::string> environment() const
    {
        return { { "LOCALAPPDATA", localAppData.getFullPathName().toStdString() },
                 { "XDG_RUNTIME_DIR", (temp / "xdg-runtime").getFullPathName().toStdString() },
                 { "MW_ENGINE_CONFIG", runFolder.getChildFile ("config.toml").getFullPathName().toStdString() },
                 { "MW_ASSET_ROOT", folder.getChildFile ("assets").getFullPathName().toStdString() },
                 { "NUMBA_CACHE_DIR", runFolder.getChildFile ("numba").getFullPathName().toStdString() },
                 { "NUMBA_CACHE_LOCATOR_CLASSES", "UserProvidedCacheLocator" },
                 { "HF_HUB_OFFLINE", "1" },
                 { "TRANSFORMERS_OFFLINE", "1" },
                 { "PYTHONDONTWRITEBYTECODE", "1" },
                 // An engine a crashed test left behind ends soon by itself; a test's own switches win.
                 { "ORVEX_STANDIN_FAULTS", "idleSec=30," + faults } };
    }

    // Runs "launcher.exe start --client <id>" and waits up to `timeout` for it.
    LauncherRun launch (std::chrono::milliseconds timeout = std::chrono::milliseconds (20000),
                        std::map<std::string, std::string> overrides = {},
                        const std::string& clientId = "0123456789abcdef0123456789abcdef")
    {
        auto env = environment();
        for (const auto& [name, value] : overrides)
            env[name] = value;
        // Two clients may start at once from two threads.
        static std::atomic<int> runs { 0 };
        const auto out = temp / ("launcher-" + juce::String (++runs) + ".out");
        LauncherRun run;
        {
            ChildProcess launcher ({ { folder.getChildFile ("launcher/launcher.exe").getFullPathName().toStdString(),
                                       "start", "--client", clientId },
                                     env, { "MW_RUN_DIR" }, out.getFullPathName().toStdString(), {}, true });
            run.exitCode = launcher.waitFor (timeout);
        }
        run.output = out.loadFileAsString().toStdString();
        juce::StringArray lines;
        lines.addLines (juce::String (run.output));
        for (int i = lines.size(); --i >= 0;)
            if (auto parsed = juce::JSON::parse (lines[i].trim()); lines[i].trim().startsWith ("{") && parsed.isObject())
            {
                run.reply = parsed;
                break;
            }
        rememberEngine();
        return run;
    }

    juce::var record() const { return juce::JSON::parse (discovery.loadFileAsString()); }

    void rememberEngine()
    {
        const auto pid = (int) record()["pid"];
        const std::lock_guard<std::mutex> hold (enginesLock);
        if (pid > 0 && pid != ::getpid())
            engines.insert (pid);
    }

    void stopEngines()
    {
        const std::lock_guard<std::mutex> hold (enginesLock);
        for (const auto pid : engines)
        {
            ::kill (pid, SIGTERM);
            waitUntil ([pid] { return processGone (pid); }, std::chrono::milliseconds (3000));
            ::kill (pid, SIGKILL);
        }
        engines.clear();
    }

    std::mutex enginesLock;
    std::set<int> engines;
};

// Talks to a running stand-in engine as a client would, holding a lease once it has one.
class EngineClient
{
public:
    explicit EngineClient (const juce::var& record)
        : client ("127.0.0.1", (int) record["port"]), token (record["token"].toString().toStdString())
    {
        client.set_connection_timeout (2, 0);
        client.set_read_timeout (10, 0);
    }

    httplib::Headers headers (bool withLease = true) const
    {
        httplib::Headers h { { "Accept", "application/json" }, { "Authorization", "Bearer " + token } };
        if (withLease && ! leaseId.empty())
        {
            h.emplace ("X-MW-Lease-Id", leaseId);
            h.emplace ("X-MW-Session-Token", sessionToken);
        }
        return h;
    }

    httplib::Result get (const std::string& path) { return client.Get (path, headers()); }
    httplib::Result post (const std::string& path, const std::string& body = "{}")
    {
        return client.Post (path, headers(), body, "application/json");
    }
    httplib::Result del (const std::string& path) { return client.Delete (path, headers()); }

    juce::var lease()
    {
        const auto result = client.Post ("/v1/clients/leases", headers (false),
                                         R"({"clientId":"0123456789abcdef0123456789abcdef","client":"marrowick"})",
                                         "application/json");
        if (! result || result->status != 201)
            return {};
        auto reply = juce::JSON::parse (juce::String (result->body));
        leaseId = reply["leaseId"].toString().toStdString();
        sessionToken = reply["sessionToken"].toString().toStdString();
        return reply;
    }

    // Sets fault switches at run time.
    bool setSwitches (const std::string& json)
    {
        const auto result = client.Post ("/_standin/switches", headers (false), json, "application/json");
        return result && result->status == 200;
    }

    // Ages every lease of the engine by `ms`, as if that much time had passed.
    bool ageLeases (long long ms)
    {
        const auto result = client.Post ("/_standin/age-leases", headers (false), "{\"ms\":" + std::to_string (ms) + "}",
                                         "application/json");
        return result && result->status == 204;
    }

    static juce::var json (const httplib::Result& result)
    {
        return result ? juce::JSON::parse (juce::String (result->body)) : juce::var();
    }

    httplib::Client client;
    std::string token, leaseId, sessionToken;
};
// This process as a client of the installation, run as a developer runs the program: the
// installation's per-user, run and temporary folders, an isolated state folder ("client-state")
// and the launcher override. An engine left behind by a failed test ends by itself.
struct StandinClientEnvironment
{
    explicit StandinClientEnvironment (LaunchableInstallation& engine)
        : stateFolder (engine.temp / "client-state"),
          localAppData ("LOCALAPPDATA", engine.localAppData.getFullPathName().toRawUTF8()),
          runtime ("XDG_RUNTIME_DIR", (engine.temp / "xdg-runtime").getFullPathName().toRawUTF8()),
          tmp ("TMPDIR", [&engine] {
              (engine.temp / "tmp").createDirectory();
              return (engine.temp / "tmp").getFullPathName();
          }().toRawUTF8()),
          faults ("ORVEX_STANDIN_FAULTS", "idleSec=30"),
          stateDir ("MW_CLIENT_STATE_DIR", stateFolder.getFullPathName().toRawUTF8()),
          launcher ("MW_LAUNCHER_PATH", engine.folder.getChildFile ("launcher/launcher.exe").getFullPathName().toRawUTF8())
    {
    }

    juce::File stateFolder;
    ScopedEnvironment localAppData, runtime, tmp, faults, stateDir, launcher;
};
} // namespace qvtest
