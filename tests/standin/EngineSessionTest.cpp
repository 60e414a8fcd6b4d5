// The stand-in engine's leases, health, models and the fault switches a session meets.
#include "StandinFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using namespace std::chrono_literals;
using qvtest::EngineClient;
using qvtest::LaunchableInstallation;

// Launches an installation and connects a client to it. The client is declared after the
// installation, so it is destroyed first, while the installation still exists.
struct RunningEngine
{
    LaunchableInstallation installation;
    std::unique_ptr<EngineClient> client;

    // The switches have to be set before the launch, which hands them to the engine. A failed
    // launch throws, because ASSERT macros return from the function and cannot be used in a
    // constructor. The client can only be made afterwards, from the record the launch leaves.
    explicit RunningEngine (const std::string& faults = {})
    {
        installation.faults = faults;
        const auto run = installation.launch();
        if (run.exitCode != 0)
            throw std::runtime_error ("launcher failed: " + run.output);
        client = std::make_unique<EngineClient> (installation.record());
    }
    // Reads the record anew on each call, so it follows an engine that has taken a new instance
    // id.
    std::string instanceId() const { return installation.record()["instanceId"].toString().toStdString(); }
};

TEST (StandinEngineSession, LeaseThenHealthAndModelsAsTheClientReadsThem)
{
    RunningEngine engine;
    auto& client = *engine.client;
    const auto lease = client.lease();
    EXPECT_TRUE (juce::String (client.leaseId).containsOnly ("0123456789abcdef"));
    EXPECT_EQ (client.leaseId.size(), 32u);
    EXPECT_EQ (client.sessionToken.size(), 64u);
    // The lease, the health reply and the discovery record must all name the same instance.
    EXPECT_EQ (lease["instanceId"].toString().toStdString(), engine.instanceId());

    const auto health = EngineClient::json (client.get ("/v1/health"));
    EXPECT_EQ (health["status"].toString(), "ok");
    EXPECT_EQ (health["instanceId"].toString().toStdString(), engine.instanceId());
    EXPECT_TRUE ((bool) health["capabilities"]["fixedLoopLength"]);
    // An assertion and not an expectation, since the lines below index into the list.
    ASSERT_EQ (health["backends"].size(), 2);
    EXPECT_EQ (health["backends"][0]["adapterId"].toString(), "full-v1");
    EXPECT_TRUE ((bool) health["backends"][0]["ready"]);

    const auto models = EngineClient::json (client.get ("/v1/models"))["models"];
    ASSERT_EQ (models.size(), 2);
    EXPECT_EQ (models[1]["id"].toString(), "small-music");
    EXPECT_TRUE ((bool) models[1]["installed"] && (bool) models[1]["qualified"]);
}

// The checks have an order: first the bearer token, then the path, then the lease. A wrong token
// hides even unknown paths behind 401, while with the right token and no lease an unknown path is
// already NOT_FOUND.
TEST (StandinEngineSession, EveryRequestNeedsTheBearerTokenAndALiveLease)
{
    RunningEngine engine;
    auto& client = *engine.client;
    client.token = "wrong";
    auto result = client.client.Post ("/v1/clients/leases", client.headers (false), "{\"clientId\":\"a\"}", "application/json");
    ASSERT_TRUE (result);
    EXPECT_EQ (result->status, 401);
    EXPECT_EQ (EngineClient::json (result)["error"]["code"].toString(), "UNAUTHORIZED");
    EXPECT_EQ (client.get ("/v1/no-such-endpoint")->status, 401) << "unknown paths are behind the token too";

    // Takes the right token back from the record, so the 400 that follows is about the client id
    // only.
    client.token = engine.installation.record()["token"].toString().toStdString();
    result = client.client.Post ("/v1/clients/leases", client.headers (false), "{\"clientId\":\"a\"}", "application/json");
    EXPECT_EQ (result->status, 400) << "a client id is 32 lower-case hex digits";
    EXPECT_EQ (client.get ("/v1/health")->status, 401) << "no lease yet";
    EXPECT_EQ (EngineClient::json (client.get ("/v1/no-such-endpoint"))["error"]["code"].toString(), "NOT_FOUND");
    client.lease();
    EXPECT_EQ (client.get ("/v1/health")->status, 200);
    // The right length but the wrong value, so the token's content is compared and not just its
    // form.
    client.sessionToken = std::string (64, 'a');
    EXPECT_EQ (client.get ("/v1/health")->status, 401);
}

// For a heartbeat, 401 means that path or session token do not fit the lease, 410 that the lease
// has run out and 404 that it was released. A release answers 404 for every mismatch.
TEST (StandinEngineSession, HeartbeatAndReleaseAnswerPerLeaseState)
{
    RunningEngine engine;
    auto& client = *engine.client;
    client.lease();
    const auto path = "/v1/clients/leases/" + client.leaseId;
    EXPECT_EQ (client.post (path + "/heartbeat")->status, 200);
    EXPECT_EQ (client.post ("/v1/clients/leases/" + std::string (32, '0') + "/heartbeat")->status, 401) << "path and header differ";

    auto copy = client.sessionToken;
    client.sessionToken = std::string (64, 'b');
    EXPECT_EQ (client.post (path + "/heartbeat")->status, 401);
    client.sessionToken = copy;

    // Ages the leases by request, so the test does not have to wait a minute.
    ASSERT_TRUE (client.ageLeases (60001));   // just past the time to live of 60 s
    EXPECT_EQ (client.post (path + "/heartbeat")->status, 410);

    // The old lease has expired, so the release steps need a new one with its own id and path.
    client.lease();
    const auto fresh = "/v1/clients/leases/" + client.leaseId;
    // Only the lease's own headers release it.
    copy = client.sessionToken;
    client.sessionToken = std::string (64, 'b');
    EXPECT_EQ (client.del (fresh)->status, 404);
    client.sessionToken = copy;
    EXPECT_EQ (client.del ("/v1/clients/leases/" + std::string (32, '0'))->status, 404) << "path and header differ";
    // The heartbeat shows that the two refused releases left the lease alive.
    EXPECT_EQ (client.post (fresh + "/heartbeat")->status, 200);
    EXPECT_EQ (client.del (fresh)->status, 204);
    // A second release finds nothing, so releasing is not repeatable with the same answer.
    EXPECT_EQ (client.del (fresh)->status, 404);
    EXPECT_EQ (client.post (fresh + "/heartbeat")->status, 404);
}

TEST (StandinEngineSession, ALeaseTimeOfZeroNeverEnds)
{
    RunningEngine engine ("leaseTtlSec=0");
    auto& client = *engine.client;
    client.lease();
    // Thirty days are 2,592,000,000 ms, more than a 32-bit int holds, so the product is computed
    // as long long.
    ASSERT_TRUE (client.ageLeases (30LL * 24 * 3600 * 1000));
    EXPECT_EQ (client.get ("/v1/health")->status, 200);
    EXPECT_EQ (client.post ("/v1/clients/leases/" + client.leaseId + "/heartbeat")->status, 200);
}

TEST (StandinEngineSession, HealthStatesAndFaultSwitches)
{
    RunningEngine engine;
    auto& client = *engine.client;
    client.lease();
    // Asks again on each call, so every expectation sees the switches as they stand at that
    // moment.
    const auto health = [&] { return EngineClient::json (client.get ("/v1/health")); };

    ASSERT_TRUE (client.setSwitches (R"({"healthError":"GPU_OUT_OF_MEMORY"})"));
    EXPECT_EQ (health()["status"].toString(), "error");
    EXPECT_EQ (health()["error"]["code"].toString(), "GPU_OUT_OF_MEMORY");

    // A null takes a switch back; here it ends the error before the status is replaced. "OK"
    // arrives in the given upper case, and the duplicate makes three backends out of two.
    ASSERT_TRUE (client.setSwitches (R"({"healthError":null,"healthStatus":"OK","backends":"duplicate","fixedLoopLength":"false"})"));
    EXPECT_EQ (health()["status"].toString(), "OK");
    EXPECT_EQ (health()["backends"].size(), 3);
    EXPECT_FALSE ((bool) health()["capabilities"]["fixedLoopLength"]);

    ASSERT_TRUE (client.setSwitches (R"({"healthStatus":null,"healthInstance":"someone-else","musicUnavailable":"1"})"));
    EXPECT_EQ (health()["instanceId"].toString(), "someone-else");
    // Entry 1 is small-music, the model that is otherwise reported as installed.
    EXPECT_FALSE ((bool) EngineClient::json (client.get ("/v1/models"))["models"][1]["installed"]);
}

TEST (StandinEngineSession, StartsLoadingForTheSetTime)
{
    // Loading for ten minutes from the start; then the time set is cut to nothing, which has passed.
    RunningEngine engine ("healthLoadingMs=600000");
    auto& client = *engine.client;
    client.lease();
    EXPECT_EQ (EngineClient::json (client.get ("/v1/health"))["status"].toString(), "loading");
    ASSERT_TRUE (client.setSwitches (R"({"healthLoadingMs":"0"})"));
    EXPECT_EQ (EngineClient::json (client.get ("/v1/health"))["status"].toString(), "ok");
}

// The file is removed before the launch. The launcher still ends with 0, so the missing file shows
// only in the health reply.
TEST (StandinEngineSession, MissingModelFilesShowAsAHealthError)
{
    LaunchableInstallation e;
    e.folder.getChildFile ("assets/models/small-music/timbres.json").deleteFile();
    ASSERT_EQ (e.launch().exitCode, 0);
    EngineClient client (e.record());
    client.lease();
    const auto health = EngineClient::json (client.get ("/v1/health"));
    EXPECT_EQ (health["status"].toString(), "error");
    EXPECT_EQ (health["error"]["code"].toString(), "ENGINE_FILES_MISSING");
}

// A switch names its effect and its route, and the matching "times." switch says how many replies
// it affects before normal ones return.
TEST (StandinEngineSession, ReplyFaultsActForTheirRouteAndCount)
{
    RunningEngine engine;
    auto& client = *engine.client;
    client.lease();

    // With a count of 2, this request and the next take the two failures, and the third is
    // answered with 200.
    ASSERT_TRUE (client.setSwitches (R"({"status.health":"503","code.health":"ENGINE_LOAD_FAILED","times.status.health":"2"})"));
    EXPECT_EQ (client.get ("/v1/health")->status, 503);
    EXPECT_EQ (EngineClient::json (client.get ("/v1/health"))["error"]["code"].toString(), "ENGINE_LOAD_FAILED");
    EXPECT_EQ (client.get ("/v1/health")->status, 200) << "used up";
    EXPECT_EQ (client.get ("/v1/models")->status, 200) << "other routes untouched";

    ASSERT_TRUE (client.setSwitches (R"({"oversized.models":"4194304","times.oversized.models":"1"})"));
    EXPECT_EQ (client.get ("/v1/models")->body.size(), 4194304u);
    // The value 1 does not mean one byte: the reply is 4194305 bytes long, one more than the 4 MiB
    // asked for above.
    ASSERT_TRUE (client.setSwitches (R"({"oversized.models":"1","times.oversized.models":"1"})"));
    EXPECT_EQ (client.get ("/v1/models")->body.size(), 4194305u);

    ASSERT_TRUE (client.setSwitches (R"({"malformed.health":"1","times.malformed.health":"1"})"));
    // The body is not valid JSON, so parsing it gives a void value.
    EXPECT_TRUE (EngineClient::json (client.get ("/v1/health")).isVoid());

    ASSERT_TRUE (client.setSwitches (R"({"status.heartbeat":"410","times.status.heartbeat":"1"})"));
    EXPECT_EQ (client.post ("/v1/clients/leases/" + client.leaseId + "/heartbeat")->status, 410);
    // The 410 came from the switch and not from the lease, which is still alive for the next
    // heartbeat.
    EXPECT_EQ (client.post ("/v1/clients/leases/" + client.leaseId + "/heartbeat")->status, 200);
}

TEST (StandinEngineSession, SlowAndStalledReplies)
{
    RunningEngine engine ("delay.models=400");
    auto& client = *engine.client;
    client.lease();
    // Started after the lease, so the measured time covers the delayed request alone.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ (client.get ("/v1/models")->status, 200);
    EXPECT_GE (std::chrono::steady_clock::now() - start, 400ms);

    ASSERT_TRUE (client.setSwitches (R"({"stall.health":"1"})"));
    // The arguments are seconds and microseconds, so this waits 300 ms. Without a short limit the
    // stalled request would hold the test for much longer.
    client.client.set_read_timeout (0, 300 * 1000);
    EXPECT_FALSE (client.get ("/v1/health")) << "a stalled reply never comes";
    // A stalled engine still stops cleanly.
    client.client.set_read_timeout (5, 0);
    EXPECT_EQ (client.client.Post ("/_standin/stop", client.headers (false), "", "application/json")->status, 204);
    // A stop removes the discovery record, so its disappearance shows that the engine has ended
    // its run.
    EXPECT_TRUE (qvtest::waitUntil ([&] { return ! engine.installation.discovery.existsAsFile(); }, 5000ms));
}

// One thread reads the record without pause while the main thread has it rewritten 200 times. Each
// read must find a whole record, either the old or the new one.
TEST (StandinEngineSession, AReaderNeverSeesAPartialOrMissingRecord)
{
    RunningEngine engine;
    auto& client = *engine.client;
    const auto file = engine.installation.discovery.getFullPathName().toStdString();
    std::atomic<bool> done { false };
    int partial = 0, reads = 0;
    std::thread reader ([&]
    {
        while (! done)
        {
            juce::MemoryBlock bytes;
            const auto read = juce::File (file).loadFileAsData (bytes);
            const auto record = juce::JSON::parse (bytes.toString());
            // Counts a file that could not be read as well as one whose text does not parse to a
            // record with an instance id.
            partial += ! read || ! record["instanceId"].isString() ? 1 : 0;
            ++reads;
        }
    });
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ (client.client.Post ("/_standin/new-instance", client.headers (false), "", "application/json")->status, 200);
    done = true;
    // The counters are plain ints written only by the reader, so they may be read only after the
    // join.
    reader.join();
    EXPECT_EQ (partial, 0) << "of " << reads << " reads";
}

// The client is not rebuilt after the change, so its next request succeeds only if port, token and
// lease are all still accepted.
TEST (StandinEngineSession, ANewInstanceKeepsPortAndTokenAndACrashLeavesTheRecord)
{
    RunningEngine engine;
    auto& client = *engine.client;
    client.lease();
    const auto before = engine.instanceId();
    ASSERT_EQ (client.client.Post ("/_standin/new-instance", client.headers (false), "", "application/json")->status, 200);
    EXPECT_NE (engine.instanceId(), before);
    EXPECT_EQ (EngineClient::json (client.get ("/v1/health"))["instanceId"].toString().toStdString(), engine.instanceId());

    // The pid is taken before the crash, to watch the process itself. The reply to the crash
    // request is ignored, since the engine may be gone before it can answer.
    const int pid = engine.installation.record()["pid"];
    client.client.Post ("/_standin/crash", client.headers (false), "", "application/json");
    EXPECT_TRUE (qvtest::waitUntil ([pid] { return qvtest::processGone (pid); }, 3000ms));
    // Unlike a stop, a crash leaves the record behind, and a client can find one whose engine no
    // longer runs.
    EXPECT_TRUE (engine.installation.discovery.existsAsFile());
}

TEST (StandinEngineSession, DiesOnTheNthRequest)
{
    RunningEngine engine ("dieOnRequest=3");
    auto& client = *engine.client;
    client.lease();                                           // 2 (the launcher's probe was 1)
    EXPECT_FALSE (client.get ("/v1/health"));                 // 3
    // The pid is read from the record while waiting, which works because dying this way leaves the
    // file in place.
    EXPECT_TRUE (qvtest::waitUntil ([&] { return qvtest::processGone ((int) engine.installation.record()["pid"]); }, 3000ms));
}

TEST (StandinEngineSession, RequestLogKeepsHeadersAndBodiesButNoSecrets)
{
    RunningEngine engine;
    auto& client = *engine.client;
    client.lease();
    // A token made up by the test. The log notes it as "<given>", whereas the bearer token that
    // the engine knows appears as "<valid>".
    const std::string generationToken (64, 'c');
    auto headers = client.headers();
    headers.emplace ("X-MW-Generation-Token", generationToken);
    client.client.Get ("/v1/health", headers);
    const auto log = engine.installation.runFolder.getChildFile ("requests.jsonl").loadFileAsString();
    EXPECT_FALSE (log.contains (generationToken));
    EXPECT_TRUE (log.contains ("\"X-MW-Generation-Token\": \"<given>\""));
    // The body is logged as a string inside JSON, so its quotes are escaped there. The client id
    // is no secret and stays readable.
    EXPECT_TRUE (log.contains ("\"clientId\\\":\\\"0123456789abcdef0123456789abcdef\\\""));
    EXPECT_TRUE (log.contains ("Bearer <valid>"));
    EXPECT_FALSE (log.contains (client.token));
    EXPECT_FALSE (log.contains (client.sessionToken));
    EXPECT_FALSE (engine.installation.runFolder.getChildFile ("engine.log").loadFileAsString().contains (client.token));
}
} // namespace

namespace
{
// The launch must succeed with each of these records, because judging their content is left to the
// client that reads them.
TEST (StandinEngineSession, DiscoveryFaultsArePublishedForTheClientToJudge)
{
    struct Case
    {
        const char* faults;
        std::function<void (const juce::var&)> check;
    };
    const std::vector<Case> cases {
        { "discoveryPort=0", [] (const auto& r) { EXPECT_EQ ((int) r["port"], 0); } },
        { "discoveryTokenNewline", [] (const auto& r) { EXPECT_TRUE (r["token"].toString().containsChar ('\n')); } },
        { "discoveryNoInstanceId", [] (const auto& r) { EXPECT_FALSE (r.hasProperty ("instanceId")); } },
        { "discoveryCodeHash=0000", [] (const auto& r) { EXPECT_EQ (r["codeHash"].toString(), "0000"); } },
    };
    for (const auto& c : cases)
    {
        // The expectations sit in the lambdas above and do not name their case, so the trace adds
        // the switch to a failure.
        SCOPED_TRACE (c.faults);
        LaunchableInstallation e;
        e.faults = c.faults;
        const auto run = e.launch();
        EXPECT_EQ (run.exitCode, 0) << run.output;
        c.check (e.record());
    }
}

TEST (StandinEngineSession, LeaseReplyFaults)
{
    RunningEngine engine ("leaseInstance=other-instance,leaseToken=short");
    auto& client = *engine.client;
    const auto lease = client.lease();
    EXPECT_EQ (lease["instanceId"].toString(), "other-instance");
    // One character short of the 64 a regular session token has.
    EXPECT_EQ (lease["sessionToken"].toString().length(), 63);

    ASSERT_TRUE (client.setSwitches (R"({"leaseId":"empty"})"));
    EXPECT_TRUE (client.lease()["leaseId"].toString().isEmpty());
    // With "leaseless" set, the requests that otherwise need a live lease are answered without
    // one.
    ASSERT_TRUE (client.setSwitches (R"({"leaseId":"nonhex","leaseless":"1"})"));
    EXPECT_TRUE (client.lease()["leaseId"].toString().startsWith ("lease-"));
    client.leaseId.clear(); // a client sends no lease headers then
    EXPECT_EQ (client.get ("/v1/health")->status, 200) << "the lenient mode needs no lease headers";
}

// A hanging engine leaves the lease request unanswered but still accepts a change of switches, so
// a test can end the hang without a restart.
TEST (StandinEngineSession, AHangingEngineStillTakesControls)
{
    RunningEngine engine ("hang");
    auto& client = *engine.client;
    // Limits the wait for a reply that will not come to 300 ms. The longer limit is restored
    // before the switch is changed, so that a real reply has time to arrive.
    client.client.set_read_timeout (0, 300 * 1000);
    EXPECT_FALSE (client.lease());
    client.client.set_read_timeout (5, 0);
    EXPECT_TRUE (client.setSwitches (R"({"hang":null})"));
    EXPECT_TRUE (client.lease().isObject());
}
} // namespace
