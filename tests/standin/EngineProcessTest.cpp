// The stand-in engine as a process: its start, the signals it takes and what is left when its run ends.
#include "StandinFixture.h"
#include "standin/EngineProgram.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <thread>

namespace
{
using namespace std::chrono_literals;
using qvtest::EngineClient;
using qvtest::LaunchableInstallation;

const std::string clientId = "0123456789abcdef0123456789abcdef";

std::vector<std::string> engineArguments (const LaunchableInstallation& installation)
{
    return { "--code-hash", installation.values["codeHash"].toString().toStdString(), "--client", clientId };
}

int threadCount()
{
    return juce::File ("/proc/self/task").getNumberOfChildFiles (juce::File::findDirectories);
}
} // namespace

TEST (StandinEngineProcess, AServerThatCannotListenEndsTheStartWithAnError)
{
    LaunchableInstallation installation;
    installation.faults = "engineListenFails";
    const auto errors = installation.temp / "engine.err";
    auto arguments = engineArguments (installation);
    arguments.insert (arguments.begin(), installation.folder.getChildFile ("runtime/python.exe").getFullPathName().toStdString());
    qvtest::ChildProcess engine ({ arguments, installation.environment(), {}, {}, errors.getFullPathName().toStdString(), true });

    // The bound is only there so that a start that never ends fails the test instead of holding it.
    const auto exitCode = engine.waitFor (15000ms);
    ASSERT_TRUE (exitCode.has_value()) << "the engine is still starting";
    EXPECT_EQ (*exitCode, 5);
    EXPECT_TRUE (errors.loadFileAsString().contains ("could not listen on 127.0.0.1:")) << errors.loadFileAsString();
    EXPECT_FALSE (installation.discovery.existsAsFile());
}

TEST (StandinEngineProcess, SigpipeNeverStopsIt)
{
    LaunchableInstallation installation;
    ASSERT_EQ (installation.launch().exitCode, 0);
    const auto record = installation.record();
    const int pid = record["pid"];
    EngineClient client (record);
    ASSERT_TRUE (client.lease().isObject());

    // A client that leaves in the middle of a 16 MiB reply: the engine's writes find the connection gone.
    ASSERT_TRUE (client.setSwitches (R"({"oversized.health":"16777216","times.oversized.health":"1"})"));
    httplib::Client leaving ("127.0.0.1", (int) record["port"]);
    size_t received = 0;
    leaving.Get ("/v1/health", client.headers(), [&received] (const char*, size_t length) {
        received += length;
        return false;
    });
    EXPECT_GT (received, 0u);

    // The signal as another program would send it. A stop would follow it at once.
    ASSERT_EQ (::kill (pid, SIGPIPE), 0);
    EXPECT_FALSE (qvtest::waitUntil ([&] { return ! installation.discovery.existsAsFile() || qvtest::processGone (pid); }, 1000ms));
    const auto health = client.get ("/v1/health");
    ASSERT_TRUE (health);
    EXPECT_EQ (health->status, 200);
}

// In this process, so that what the run leaves behind can be counted: its threads hold references to
// the run's own objects, so none may outlive it.
TEST (StandinEngineProcess, NoThreadOutlivesTheRun)
{
    LaunchableInstallation installation;
    const auto environment = installation.environment();
    std::vector<std::unique_ptr<qvtest::ScopedEnvironment>> scoped;
    for (const auto& [name, value] : environment)
        scoped.push_back (std::make_unique<qvtest::ScopedEnvironment> (name.c_str(), value.c_str()));
    const auto umaskBefore = ::umask (022);
    ::umask (umaskBefore);

    // A sanitizer's runtime starts a thread of its own with the first thread a process makes.
    std::thread ([] {}).join();
    const auto threadsBefore = threadCount();
    int exitCode = -1;
    std::thread run ([&] { exitCode = marrowick::standin::runEngine (engineArguments (installation)); });
    // Without a record the run still ends by itself once idle (idleSec of the installation's switches).
    const bool published = qvtest::waitUntil ([&] { return (int) installation.record()["port"] > 0; }, 20000ms);
    EXPECT_TRUE (published);
    if (published)
    {
        EngineClient client (installation.record());
        client.client.Post ("/_standin/stop", client.headers (false), "", "application/json");
    }
    run.join();
    ::umask (umaskBefore);

    EXPECT_EQ (exitCode, 0);
    EXPECT_EQ (threadCount(), threadsBefore);
}
