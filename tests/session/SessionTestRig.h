#pragma once

// A session controller on a fake engine setup, a scripted loopback engine, a hand-driven clock and a
// delivery queue that the test drains in place of the message thread.
#include "session/SavedSession.h"
#include "session/SavedSessionStorage.h"
#include "session/SessionController.h"
#include "support/ChildProcess.h"
#include "support/ResultCheck.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempDir.h"
#include "support/WavBytes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>

namespace sessiontest
{
using qvtest::ScriptedHttpServer;
using marrowick::SessionEngineSetup;

inline const juce::String bearer = "bearer-secret-7f3a";
inline const juce::String leaseId = "00112233445566778899aabbccddeeff";
inline const juce::String sessionToken = "ffeeddccbbaa99887766554433221100ffeeddccbbaa99887766554433221100";

// The engine's side: leases, health and models, with switches the tests turn.
struct FakeEngine
{
    ScriptedHttpServer server;
    std::mutex lock;
    juce::String instanceId = "instance-1";
    juce::String healthBody;                 // empty: a ready reply of this instance
    int healthStatus = 200;
    int heartbeatStatus = 200;
    std::vector<int> leaseStatuses;          // consumed one per lease request; empty: 201
    juce::String leaseBody;                  // empty: a good lease of this instance
    int healthDelayMs = 0;
    int modelsStatus = 200;
    std::string modelsBody = "{\"models\":[{\"id\":\"small-sfx\",\"installed\":true,\"qualified\":true},"
                             "{\"id\":\"small-music\",\"installed\":true,\"qualified\":true}]}";
    std::string libraryBody;                 // empty: the records of the kept sounds
    std::map<std::string, int> counts;

    // Sounds and jobs.
    std::map<std::string, std::string> audio;       // artifact id -> WAV bytes
    std::map<std::string, bool> kept;
    std::map<std::string, int> artifactStatus;      // forced status of an artifact's record request
    int submitStatus = 202;
    std::string submitBody = "{\"jobId\":\"job_1\",\"state\":\"queued\"}";
    std::string lastRequestId;
    std::string lastJobRequest;
    std::vector<std::string> jobBodies;              // one per poll; the last repeats; "$REQ" becomes the request id
    int jobStatus = 200;
    int cancelStatus = 202;
    int bounceStatus = 201;
    std::string bounceBody;

    std::string addSound (int variant, double seconds = 0.5, bool isKept = false)
    {
        auto bytes = qvtest::wavBytes (2, (int) (44100 * seconds), variant);
        auto id = qvtest::sha256Hex (bytes);
        std::lock_guard<std::mutex> g (lock);
        audio[id] = bytes;
        kept[id] = isKept;
        return id;
    }

    std::string recordOf (const std::string& id)
    {
        const double frames = (double) (audio[id].size() - 44) / 8.0;
        return "{\"artifactId\":\"" + id + "\",\"files\":{\"final\":{\"sha256\":\"" + id + "\"}},\"audio\":{\"durationSec\":"
               + std::to_string (frames / 44100.0) + ",\"sampleRate\":44100,\"channels\":2},\"jobId\":\"job_1\","
               "\"naming\":{\"suggestedName\":\"kick_" + id.substr (0, 6) + ".wav\"},\"feedback\":"
               + (kept[id] ? "{\"decision\":\"keep\"}" : "null") + "}";
    }

    static std::string jobBody (const std::string& state, const std::vector<std::string>& ids, int done = 0, int total = 0,
                                const std::string& extra = {})
    {
        std::string list;
        for (const auto& id : ids)
            list += (list.empty() ? "\"" : ",\"") + id + "\"";
        return "{\"jobId\":\"job_1\",\"requestId\":\"$REQ\",\"state\":\"" + state + "\",\"variantsDone\":"
               + std::to_string (done) + ",\"variantsTotal\":" + std::to_string (total) + ",\"artifacts\":[" + list + "]" + extra + "}";
    }

    FakeEngine()
    {
        server.setHandler ([this] (const ScriptedHttpServer::Request& r) { return reply (r); });
    }

    // The replies of the coming job polls, as jobBodies holds them.
    void scriptJob (std::vector<std::string> bodies)
    {
        std::lock_guard<std::mutex> g (lock);
        jobBodies = std::move (bodies);
    }

    int count (const std::string& key)
    {
        std::lock_guard<std::mutex> g (lock);
        return counts[key];
    }

    ScriptedHttpServer::Reply reply (const ScriptedHttpServer::Request& r)
    {
        std::lock_guard<std::mutex> g (lock);
        const auto key = r.method + " " + r.path;
        ++counts[key];
        if (r.header ("Authorization") != "Bearer " + bearer.toStdString())
            return ScriptedHttpServer::Reply::json (401, "{\"error\":{\"code\":\"UNAUTHORIZED\"}}");
        if (key == "POST /v1/clients/leases")
        {
            int status = 201;
            if (! leaseStatuses.empty())
            {
                status = leaseStatuses.front();
                leaseStatuses.erase (leaseStatuses.begin());
            }
            auto body = leaseBody.isNotEmpty() ? leaseBody
                                               : "{\"leaseId\":\"" + leaseId + "\",\"sessionToken\":\"" + sessionToken
                                                     + "\",\"instanceId\":\"" + instanceId + "\",\"ttlSec\":60}";
            if (status >= 300)
                body = "{\"error\":{\"code\":\"NOT_FOUND\"}}";
            return ScriptedHttpServer::Reply::json (status, body.toStdString());
        }
        if (r.method == "POST" && r.path.find ("/heartbeat") != std::string::npos)
            return ScriptedHttpServer::Reply::json (heartbeatStatus, "{}");
        if (r.method == "DELETE")
            return ScriptedHttpServer::Reply::http (204, "");
        if (key == "GET /v1/health")
        {
            auto body = healthBody.isNotEmpty()
                            ? healthBody
                            : "{\"status\":\"ok\",\"instanceId\":\"" + instanceId
                                  + "\",\"capabilities\":{\"fixedLoopLength\":true},\"backends\":[{\"adapterId\":\"full-v1\",\"ready\":true},"
                                    "{\"adapterId\":\"full-v1\",\"ready\":true},{\"adapterId\":\"off-v1\",\"ready\":false}]}";
            auto out = ScriptedHttpServer::Reply::json (healthStatus, body.toStdString());
            out.delayMs = healthDelayMs;
            return out;
        }
        if (key == "GET /v1/library")
        {
            if (! libraryBody.empty())
                return ScriptedHttpServer::Reply::json (200, libraryBody);
            std::string items;
            for (const auto& [id, isKept] : kept)
                if (isKept)
                    items += (items.empty() ? "" : ",") + recordOf (id);
            return ScriptedHttpServer::Reply::json (200, "{\"items\":[" + items + "]}");
        }
        if (key == "POST /v1/jobs")
        {
            lastJobRequest = r.body;
            lastRequestId = juce::JSON::parse (juce::String (r.body)).getProperty ("requestId", {}).toString().toStdString();
            return ScriptedHttpServer::Reply::json (submitStatus, submitBody);
        }
        if (key == "GET /v1/jobs/job_1")
        {
            if (jobBodies.empty())
                return ScriptedHttpServer::Reply::json (404, "{\"error\":{\"code\":\"NOT_FOUND\"}}");
            auto body = jobBodies.front();
            if (jobBodies.size() > 1)
                jobBodies.erase (jobBodies.begin());
            for (auto at = body.find ("$REQ"); at != std::string::npos; at = body.find ("$REQ"))
                body.replace (at, 4, lastRequestId);
            return ScriptedHttpServer::Reply::json (jobStatus, body);
        }
        if (key == "POST /v1/jobs/job_1/cancel")
            return ScriptedHttpServer::Reply::json (cancelStatus, "{}");
        if (key == "POST /v1/library/bounce")
            return ScriptedHttpServer::Reply::json (bounceStatus, bounceBody);
        const std::string artifacts = "/v1/artifacts/";
        if (r.path.rfind (artifacts, 0) == 0)
        {
            auto rest = r.path.substr (artifacts.size());
            auto id = rest.substr (0, 64);
            if (audio.count (id) == 0)
                return ScriptedHttpServer::Reply::json (404, "{\"error\":{\"code\":\"NOT_FOUND\"}}");
            if (rest == id && r.method == "GET")
            {
                if (artifactStatus.count (id) != 0)
                    return ScriptedHttpServer::Reply::json (artifactStatus[id], "{\"error\":{\"code\":\"NOT_FOUND\"}}");
                return ScriptedHttpServer::Reply::json (200, recordOf (id));
            }
            if (rest == id + "/audio")
                return ScriptedHttpServer::Reply::http (200, audio[id], "audio/wav");
            if (rest == id + "/feedback" && r.method == "POST")
            {
                if (kept[id])
                    return ScriptedHttpServer::Reply::json (409, "{\"error\":{\"code\":\"ARTIFACT_RETAINED\"}}");
                kept[id] = true;
                return ScriptedHttpServer::Reply::http (204, "");
            }
        }
        if (key == "GET /v1/models")
            return ScriptedHttpServer::Reply::json (modelsStatus, modelsBody);
        return ScriptedHttpServer::Reply::json (404, "{\"error\":{\"code\":\"NOT_FOUND\"}}");
    }
};

struct FakeSetup : SessionEngineSetup
{
    std::mutex lock;
    RuntimeConnection file;
    EngineLocation installed;
    LaunchResult launch;
    bool discoveryOk = true;
    EngineDiscovery discovery;
    RepairOutcome repair { true, "Connection repaired. Close and reopen QUORVANE to use the verified workspace. Existing sounds and LAB projects were not moved or deleted." };
    std::atomic<int> launches { 0 };
    std::atomic<int> searches { 0 };
    std::atomic<int> repairs { 0 };

    RuntimeConnection readRuntimeConnection() override
    {
        std::lock_guard<std::mutex> g (lock);
        return file;
    }
    EngineLocation findEngineInstallation (const CancelCheck&) override
    {
        ++searches;
        std::lock_guard<std::mutex> g (lock);
        return installed;
    }
    EngineLocation verifyEngineFolder (const juce::File&, const CancelCheck&, bool) override
    {
        std::lock_guard<std::mutex> g (lock);
        return installed;
    }
    juce::File engineFolderFromLauncher (const juce::File& launcher) override { return launcher.getParentDirectory().getParentDirectory(); }
    juce::Result checkEngineConfiguration (const EngineLocation&, const juce::File&, const juce::File&, bool) override
    {
        return juce::Result::ok();
    }
    LaunchResult launchEngine (const EngineLocation&, const juce::String&, const CancelCheck&) override
    {
        ++launches;
        std::lock_guard<std::mutex> g (lock);
        return launch;
    }
    marrowick::Outcome<EngineDiscovery> readEngineDiscovery (const juce::File&) override
    {
        std::lock_guard<std::mutex> g (lock);
        if (! discoveryOk)
            return marrowick::Outcome<EngineDiscovery>::failure ("Discovery record rejected.");
        return marrowick::Outcome<EngineDiscovery>::success (discovery);
    }
    RepairOutcome repairSavedConnection (const marrowick::RepairChoice&, const EngineLocation&) override
    {
        ++repairs;
        std::lock_guard<std::mutex> g (lock);
        return repair;
    }
};

struct FakeStorage : marrowick::SessionStorage
{
    std::mutex lock;
    std::vector<marrowick::SessionView> saves;
    std::atomic<bool> fileExists { false };
    std::atomic<bool> failSaves { false };
    std::function<void()> onRestore;
    bool sessionFileExists (const juce::File&) override { return fileExists; }
    juce::Result save (const juce::File&, const marrowick::SessionView& state, const marrowick::SessionJobRecord&,
                       const juce::var&) override
    {
        if (failSaves)
            return juce::Result::fail ("Session draft could not be saved.");
        std::lock_guard<std::mutex> g (lock);
        saves.push_back (state);
        return juce::Result::ok();
    }
    marrowick::RestoreNotice restore (const juce::File&, bool, marrowick::SessionView& state, marrowick::SessionJobRecord&,
                                      juce::var&) override
    {
        if (onRestore)
            onRestore();
        state.statusLine = "Ready to connect";
        return {};
    }
    size_t saveCount()
    {
        std::lock_guard<std::mutex> g (lock);
        return saves.size();
    }
    marrowick::SessionView lastSave()
    {
        std::lock_guard<std::mutex> g (lock);
        return saves.back();
    }
};

// The session's wake-up, watched: it records every sleep the thread asks for and tells a test when
// the thread sleeps with no signal pending, so that the test knows the round it starts next begins
// after its own step. Sleeps keep their timeouts, as the session's own wake-up does.
struct WatchedWakeUp : marrowick::SessionWakeUp
{
    std::mutex lock;
    std::condition_variable changed;
    bool signalled = false;
    bool asleep = false;
    std::vector<int> sleeps;

    void signal() override
    {
        std::lock_guard<std::mutex> g (lock);
        signalled = true;
        changed.notify_all();
    }

    void sleep (int timeoutMs) override
    {
        std::unique_lock<std::mutex> g (lock);
        sleeps.push_back (timeoutMs);
        asleep = true;
        changed.notify_all();
        const auto woken = [this] { return signalled; };
        if (timeoutMs < 0)
            changed.wait (g, woken);
        else
            changed.wait_for (g, std::chrono::milliseconds (timeoutMs), woken);
        signalled = false;
        asleep = false;
        changed.notify_all();
    }

    // Waits until the thread sleeps with no signal pending; the timeout of that sleep (-1: until a
    // signal), or nothing when the thread does not settle.
    std::optional<int> settled()
    {
        std::unique_lock<std::mutex> g (lock);
        if (! changed.wait_for (g, std::chrono::seconds (10), [this] { return asleep && ! signalled; }))
            return std::nullopt;
        return sleeps.back();
    }
};

struct Rig
{
    qvtest::TempDir dir;
    FakeEngine engine;
    std::shared_ptr<FakeSetup> setup = std::make_shared<FakeSetup>();
    std::shared_ptr<FakeStorage> storage = std::make_shared<FakeStorage>();
    std::shared_ptr<marrowick::SessionStorage> storageOverride; // a real storage in place of the fake one
    std::shared_ptr<marrowick::SessionEngineSetup> setupOverride; // a real engine setup in place of the fake one
    juce::String stateFolderOverride, launcherPathOverride;
    bool realClock = false;
    bool wakeOnDelivery = false; // see deliverUntil
    bool clockFollowsDeadlines = false; // see deliverUntil
    std::shared_ptr<std::atomic<double>> clock = std::make_shared<std::atomic<double>> (1000.0);
    std::shared_ptr<std::atomic<int>> clockReads = std::make_shared<std::atomic<int>> (0);
    std::shared_ptr<std::atomic<int>> idleRounds = std::make_shared<std::atomic<int>> (0);
    std::shared_ptr<WatchedWakeUp> wakeUp = std::make_shared<WatchedWakeUp>();
    std::mutex deliveryLock;
    std::condition_variable deliveryPosted;
    std::vector<std::function<void()>> pending;
    // Called on the posting (session) thread right after each view is posted: a test can hold the
    // thread there to act in the moment between a view and what the session does next.
    std::function<void()> afterPost;
    std::vector<marrowick::SessionView> views;
    std::unique_ptr<marrowick::SessionController> session;

    Rig()
    {
        auto state = dir / "state";
        auto library = dir / "Library";
        auto launcher = dir / "engine/launcher/launcher.exe";
        state.createDirectory();
        library.createDirectory();
        launcher.create();
        setup->file = { true, true, true, true, true, true, true, launcher, state, library, {} };
        setup->installed = { launcher, launcher.getParentDirectory().getParentDirectory(), {} };
        setup->launch = { true, dir / "discovery.json", {}, {} };
        setup->discovery = { engine.server.baseUrl(), bearer, "instance-1" };
    }

    ~Rig() { session.reset(); }

    void start (bool autoConnect = true, bool firstRun = false)
    {
        marrowick::SessionEnvironment env;
        env.setup = setupOverride != nullptr ? setupOverride : setup;
        env.stateFolderOverride = stateFolderOverride;
        env.launcherPathOverride = launcherPathOverride;
        env.storage = storageOverride != nullptr ? storageOverride : storage;
        auto c = clock;
        auto reads = clockReads;
        if (! realClock)
            env.clock = [c, reads] {
                // Counted after the load: a test that sees the count move knows the value already taken.
                const auto value = c->load();
                ++*reads;
                return value;
            };
        env.idle = [rounds = idleRounds] { ++*rounds; };
        env.wakeUp = wakeUp;
        env.postToMessageThread = [this] (std::function<void()> delivery) {
            {
                std::lock_guard<std::mutex> g (deliveryLock);
                pending.push_back (std::move (delivery));
            }
            deliveryPosted.notify_all();
            if (afterPost)
                afterPost();
        };
        session = std::make_unique<marrowick::SessionController> (
            [this] (marrowick::SessionView v) { views.push_back (std::move (v)); }, firstRun, autoConnect, env);
    }

    juce::File stateFolder() const { return dir / "state"; }

    marrowick::SavedSession savedSession()
    {
        return marrowick::readSavedSession (stateFolder(), true).session;
    }

    // The real saved-session file in place of the recording fake.
    void useSavedSessionFile() { storageOverride = std::make_shared<marrowick::SavedSessionStorage>(); }

    // Moves the scripted clock and wakes the session thread, which sleeps until its next deadline.
    void advance (double ms)
    {
        clock->store (clock->load() + ms);
        wakeUp->signal();
    }

    // Waits until the session thread reads the clock again. Called once the engine has seen a
    // request, it returns after the thread has taken the time that follows that request (a health
    // check sets its next deadline from it), however slowly the reply was handled.
    bool waitForClockRead()
    {
        const int seen = clockReads->load();
        return qvtest::waitUntil ([&] { return clockReads->load() > seen; }, std::chrono::seconds (10));
    }

    // Waits until the session thread has handled every command queued so far and done the idle
    // work due at the current clock: the round that ends idle first may have looked at the queue
    // before this call, the one after it cannot have. For asserting that something did not happen.
    // The thread sleeps between rounds until something is due, so the wait wakes it for each round.
    bool waitUntilIdle()
    {
        const int seen = idleRounds->load();
        return qvtest::waitUntil ([&] {
            wakeUp->signal();
            return idleRounds->load() >= seen + 2;
        }, std::chrono::seconds (10));
    }

    // The engine restarted as another instance, and its discovery now says so.
    void switchInstance (const juce::String& instanceId)
    {
        {
            std::lock_guard<std::mutex> g (engine.lock);
            engine.instanceId = instanceId;
        }
        std::lock_guard<std::mutex> g (setup->lock);
        setup->discovery.instanceId = instanceId;
    }

    // A connect right after another one ended. The ended connect lifts its pending mark only just
    // after its last view, so a connect sent the moment that view arrives may still be dropped as a
    // second one: ask until one reaches the launch.
    bool connectAgain()
    {
        const int launched = setup->launches.load();
        return qvtest::waitUntil ([&] {
            if (setup->launches.load() > launched)
                return true;
            session->connect();
            return false;
        }, std::chrono::seconds (10));
    }

    // Runs the deliveries posted so far, as the message thread would.
    void deliver()
    {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> g (deliveryLock);
            batch.swap (pending);
        }
        for (auto& d : batch)
            d();
    }

    // Runs `check` after every batch of deliveries until it holds or the time is up: every 20 ms, or,
    // with wakeOnDelivery, as soon as the session posts one (a latency measured through the rig then
    // holds no polling delay; a check may see each step of a round, not only the round's last view).
    // With clockFollowsDeadlines the test drives the clock instead: each check follows a round the
    // session thread has finished, and when the thread then sleeps until a deadline (a poll, a
    // health check, a save) the clock moves exactly to it, so the rounds come in the order of their
    // deadlines whatever the load; a thread that sleeps until a command is left as it is.
    template <typename Check>
    bool deliverUntil (Check check, int timeoutMs)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        for (;;)
        {
            const int sleep = clockFollowsDeadlines ? wakeUp->settled().value_or (-1) : -1;
            deliver();
            if (check())
                return true;
            const auto now = std::chrono::steady_clock::now();
            if (now >= end)
                return false;
            if (sleep >= 0)
            {
                advance (sleep);
                continue;
            }
            const auto next = std::min (end, now + std::chrono::milliseconds (20));
            std::unique_lock<std::mutex> g (deliveryLock);
            if (wakeOnDelivery)
                deliveryPosted.wait_until (g, next, [this] { return ! pending.empty(); });
            else
                deliveryPosted.wait_until (g, next, [] { return false; });
        }
    }

    // Delivers until the latest view satisfies the condition.
    template <typename Condition>
    bool waitForView (Condition condition, int timeoutMs = 5000)
    {
        return deliverUntil ([&] { return ! views.empty() && condition (views.back()); }, timeoutMs);
    }

    // Delivers until a view delivered during the wait satisfies the condition, also one that a newer view
    // has already replaced: the session passes through some states within a millisecond (a submission's
    // "queued" before the poll that follows it at once), too fast for a look at only the newest view.
    template <typename Condition>
    bool waitForPublished (Condition condition, int timeoutMs = 5000)
    {
        size_t next = views.size();
        return deliverUntil ([&] {
            for (; next < views.size(); ++next)
                if (condition (views[next]))
                    return true;
            return false;
        }, timeoutMs);
    }

    bool waitConnected() { return waitForView ([] (const marrowick::SessionView& v) { return v.connected && v.ready && ! v.connecting; }); }
};
} // namespace sessiontest
