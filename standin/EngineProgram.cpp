/*
 * Runs one engine from start to exit code: it reads arguments, environment and settings, binds a
 * loopback port, serves requests on a second thread, publishes the discovery record and waits for
 * a reason to stop. The context, store, job queue and server are locals of runEngine that refer to
 * one another, so the threads using them are joined before it returns. The record appears only
 * once the server runs and is withdrawn after it has ended. A stop by request, signal or idleness
 * gives 0, and failures give their own codes.
 */
#include "standin/EngineProgram.h"

#include "standin/ArtifactStore.h"
#include "standin/ControlRoutes.h"
#include "standin/GenerationRoutes.h"
#include "standin/JobQueue.h"
#include "standin/DiscoveryFile.h"
#include "standin/ProcessSeam.h"
#include "standin/RandomIds.h"
#include "standin/SessionRoutes.h"

#include <atomic>
#include <csignal>
#include <iostream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace marrowick::standin
{
namespace
{
using namespace std::chrono_literals;

// The index pairs each model with its place in brightness and body. The first missing or
// unreadable file sets modelLoadError and ends the loop, so the models from there on keep their
// defaults, but the engine still starts. A property missing from a file also keeps its default,
// and values are limited to 0..1, so 1.4 becomes 1.
void loadModels (EngineContext& context)
{
    const char* models[] { "small-sfx", "small-music" };
    for (int i = 0; i < 2; ++i)
    {
        const auto file = context.settings.assetRoot.getChildFile ("models").getChildFile (models[i]).getChildFile ("timbres.json");
        const auto parsed = juce::JSON::parse (file.loadFileAsString());
        if (! file.existsAsFile() || ! parsed.isObject())
        {
            context.modelLoadError = std::string ("model files of ") + models[i] + " are missing";
            return;
        }
        context.brightness[i] = juce::jlimit (0.0, 1.0, (double) parsed.getProperty ("brightness", context.brightness[i]));
        context.body[i] = juce::jlimit (0.0, 1.0, (double) parsed.getProperty ("body", context.body[i]));
    }
}

DiscoveryRecord discoveryOf (const EngineContext& context)
{
    // The values follow the member order of DiscoveryRecord, so reordering its members means
    // reordering them here. The switches below alter this copy only; the context keeps the real
    // port and token.
    DiscoveryRecord record { context.port, context.token, context.instanceId(), ::getpid(), context.codeHash };
    const auto& switches = context.switches;
    if (switches.has ("discoveryCodeHash"))
        record.codeHash = switches.text ("discoveryCodeHash");
    if (switches.has ("discoveryPort"))
        record.port = (int) switches.number ("discoveryPort", record.port);
    if (switches.has ("discoveryTokenNewline"))
        record.token += "\nsecond-line";
    if (switches.has ("discoveryNoInstanceId"))
        record.instanceId.clear();
    return record;
}

int cannotListen (int port)
{
    std::cerr << "orvex-standin engine: could not listen on 127.0.0.1:" << port << "\n";
    return 5;
}

bool idleTooLong (EngineContext& context, EngineContext::Clock::time_point& lastLive)
{
    const auto idle = std::chrono::seconds (context.switches.number ("idleSec", 600));
    // A live lease or an unfinished job moves the mark to now, so the idle time counts from the
    // last poll that saw either. An idleSec of 0 turns the limit off.
    if (context.leases.anyLive() || context.queueDepth.load() > 0)
        lastLive = EngineContext::Clock::now();
    return idle.count() > 0 && EngineContext::Clock::now() - lastLive > idle;
}
} // namespace

int runEngine (const std::vector<std::string>& arguments)
{
    // A client that leaves in the middle of a reply makes the write raise SIGPIPE: ignored, the write
    // only fails. Stop signals are taken by one thread below; the server's threads never see them.
    ::signal (SIGPIPE, SIG_IGN);
    // New threads inherit the signal mask, so the signals must be blocked before the first thread
    // starts. Otherwise SIGTERM could end the process at once and leave the discovery record
    // behind.
    sigset_t stopSignals;
    sigemptyset (&stopSignals);
    sigaddset (&stopSignals, SIGTERM);
    sigaddset (&stopSignals, SIGINT);
    pthread_sigmask (SIG_BLOCK, &stopSignals, nullptr);
    keepFilesPrivate();

    std::string codeHash, clientId;
    // Arguments are read as pairs of name and value. An unknown name is skipped with its value, a
    // last name without a value is ignored, and a repeated name takes its last value.
    for (size_t i = 0; i + 1 < arguments.size(); i += 2)
    {
        if (arguments[i] == "--code-hash")
            codeHash = arguments[i + 1];
        else if (arguments[i] == "--client")
            clientId = arguments[i + 1];
    }
    Switches switches;
    switches.merge (juce::SystemStats::getEnvironmentVariable (switchesVariable, {}).toStdString());
    if (switches.has ("engineExitBeforePublish"))
        return 3;

    const auto localAppData = localAppDataFolder();
    const auto configFile = juce::File (juce::SystemStats::getEnvironmentVariable ("MW_ENGINE_CONFIG", {}));
    if (localAppData == juce::File())
    {
        std::cerr << "orvex-standin engine: LOCALAPPDATA is not absolute\n";
        return 4;
    }
    auto read = EngineSettings::read (configFile);
    if (read.failed())
    {
        std::cerr << "orvex-standin engine: " << read.getErrorMessage() << "\n";
        return 4;
    }
    const auto settings = std::move (read).value();

    EngineContext context (settings, switches, std::chrono::seconds (switches.number ("leaseTtlSec", 60)));
    context.codeHash = codeHash;
    context.token = randomHex (32);
    context.setInstanceId (randomUuid());
    context.discoveryFile = discoveryFileIn (localAppData);
    context.runFolder = configFile.getParentDirectory();
    context.requests.setFile (context.runFolder.getChildFile ("requests.jsonl"));
    loadModels (context);
    // Unkept sounds outlive the engine run in its cache unless a switch makes a restart forget them.
    ArtifactStore artifacts (localAppData.getChildFile ("Marrowick/engine-cache/artifacts"), settings.libraryRoot,
                             ! switches.has ("forgetArtifacts"));
    // The queue uses the context and the store, so it is declared after both and destroyed before
    // them.
    JobQueue jobs (context, artifacts);
    context.artifacts = &artifacts;
    context.jobs = &jobs;

    httplib::Server server;
    // Enough workers that stalled replies (a fault switch) never block the other requests.
    server.new_task_queue = [] { return new httplib::ThreadPool (64); };
    int listenSocket = -1;
    // The callback keeps the first socket the server creates, which is the listening one. It runs
    // during the bind below, so listenSocket holds nothing useful before that.
    server.set_socket_options ([&listenSocket] (socket_t socket) {
        httplib::default_socket_options (socket);
        if (listenSocket < 0)
            listenSocket = socket;
    });
    // One request per connection, so a client that stays connected does not hold a worker between
    // requests.
    server.set_keep_alive_max_count (1);
    server.set_payload_max_length (64 * 1024 * 1024);
    RouteTable routes (server, context);
    addSessionRoutes (routes, context);
    // The record is built anew at each call, so discovery switches set at run time show in it from
    // the next republish on.
    const auto republish = [&context] { publishDiscovery (context.discoveryFile, discoveryOf (context)); };
    addControlRoutes (routes, context, republish);
    addGenerationRoutes (routes, context);
    routes.refuseUnknownPaths();

    // The system picks the port, and binding apart from serving makes the number known before the
    // serving thread starts.
    context.port = server.bind_to_any_port ("127.0.0.1");
    if (context.port <= 0)
    {
        std::cerr << "orvex-standin engine: no free port\n";
        return 5;
    }
    // Shutting the socket down makes its accept fail, so a serving thread that has not got there yet
    // ends as soon as it does.
    const auto endListening = [listenSocket] { ::shutdown (listenSocket, SHUT_RDWR); };
    // Shut down before the first accept, the socket makes serving end at once, which leads into
    // the failure branch below.
    if (switches.has ("engineListenFails"))
        endListening();
    std::atomic<bool> listenEnded { false };
    std::thread serving ([&server, &listenEnded] {
        server.listen_after_bind();
        listenEnded = true;
    });
    // The server listens from the moment it runs until its thread ends by itself: a listening socket
    // that fails ends that thread, at start-up perhaps before it was ever seen running.
    const auto giveUp = std::chrono::steady_clock::now() + 5s;
    // The wait ends when the server runs, when its thread has finished, or after five seconds.
    while (! server.is_running() && ! listenEnded.load() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for (5ms);
    if (! server.is_running() || listenEnded.load())
    {
        // After a timeout the thread may still be starting, and without the shutdown the join
        // could wait for ever. The join itself is needed because destroying a joinable std::thread
        // ends the program.
        if (! listenEnded.load())
            endListening();
        serving.join();
        return cannotListen (context.port);
    }
    if (switches.has ("enginePublishDelayMs"))
        std::this_thread::sleep_for (std::chrono::milliseconds (switches.number ("enginePublishDelayMs", 0)));
    // Published only now that the server is running, so a client that reads the record finds the
    // port open.
    if (! publishDiscovery (context.discoveryFile, discoveryOf (context)))
    {
        std::cerr << "orvex-standin engine: could not publish the discovery record\n";
        server.stop();
        serving.join();
        return 6;
    }
    std::cerr << "orvex-standin engine: listening on 127.0.0.1:" << context.port << " as " << context.instanceId() << "\n";

    // Joined below, before the context it stops goes away: it looks for the end of the run between waits.
    std::thread signalWatch ([&context, stopSignals]
    {
        // sigtimedwait returns the signal's number, or -1 after 100 ms without one. The short wait
        // lets the thread notice a stop that came from elsewhere, so the join below does not hang.
        const timespec tick { 0, 100 * 1000 * 1000 };
        while (! context.stopping.load())
            if (sigtimedwait (&stopSignals, nullptr, &tick) > 0)
                context.requestStop();
    });

    // The idle time starts here, so a publishing delay does not count towards it.
    auto lastLive = EngineContext::Clock::now();
    while (! context.stopping.load() && ! listenEnded.load())
    {
        if (idleTooLong (context, lastLive))
            context.requestStop();
        // Returns early when a stop is requested; otherwise the idle check and the state of the
        // listener are looked at about ten times a second.
        context.waitWhileRunning (100ms);
    }
    // Read before server.stop(), because a normal stop also ends the serving thread and sets
    // listenEnded, and would then look like a failure.
    const bool listenFailed = listenEnded.load();
    // Needed even when listening failed: signalWatch runs until stopping is set. It also wakes
    // stalled replies, whose workers the serving thread waits for before it ends.
    context.requestStop();
    signalWatch.join();
    server.stop();
    serving.join();
    // The record goes only if it still carries this process's pid, so one published since by
    // another engine stays.
    withdrawDiscovery (context.discoveryFile, ::getpid());
    if (listenFailed)
        return cannotListen (context.port);
    std::cerr << "orvex-standin engine: stopped\n";
    return 0;
}
} // namespace marrowick::standin
