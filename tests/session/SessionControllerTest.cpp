/*
 * Drives a session against a scripted engine and checks the views it publishes, the requests the
 * engine received and what was saved. A test prepares the engine's replies and the setup, starts
 * the session, moves a clock by hand with advance, then waits for a view or a request count before
 * it asserts. Replies are set before the step that fetches them, since the session acts on its own
 * thread while the test goes on. Checks that something did not happen come after a wait that shows
 * the session had its chance. The groups cover connecting and losing the engine, the command
 * queue, shutdown, what views and saved files may contain, and the check made at start.
 */
#include "SessionTestRig.h"

#include <gtest/gtest.h>

using namespace sessiontest;
using marrowick::SessionView;

namespace
{
// Flattens the request log to "METHOD path" strings in the server's order, so a test can compare
// the sequence of calls and not just how many there were.
std::vector<std::string> enginePaths (const ScriptedHttpServer& server)
{
    std::vector<std::string> out;
    for (const auto& r : server.requests())
        out.push_back (r.method + " " + r.path);
    return out;
}

// True once the engine is lost with this code and no connect is running. The connecting check
// matters: a view published halfway through a connect can also be unconnected, and matching it
// would let a test go on too early.
bool lostWith (const SessionView& v, const juce::String& code)
{
    return ! v.connected && v.failureCode == code && ! v.connecting;
}
} // namespace

// The order is fixed because later steps need the earlier ones: the lease reply supplies the id
// and token that the health request then carries as headers.
TEST (SessionConnection, ConnectTakesALeaseChecksHealthAndModelsInOrder)
{
    Rig rig;
    rig.start();
    ASSERT_TRUE (rig.waitConnected());
    const auto& v = rig.views.back();
    EXPECT_EQ (v.statusLine, "Engine ready");
    EXPECT_TRUE (v.musicAvailable);
    EXPECT_TRUE (v.fixedLoopCapability);
    EXPECT_EQ (v.customProfiles, juce::StringArray ({ "full-v1" }));
    EXPECT_TRUE (v.failureCode.isEmpty());

    const auto paths = enginePaths (rig.engine.server);
    // Stops the test before the indexing below if fewer than three requests arrived. More than
    // three is fine, as only the first three have a fixed order.
    ASSERT_GE (paths.size(), 3u);
    EXPECT_EQ (paths[0], "POST /v1/clients/leases");
    EXPECT_EQ (paths[1], "GET /v1/health");
    EXPECT_EQ (paths[2], "GET /v1/models");

    const auto requests = rig.engine.server.requests();
    const auto leaseBody = juce::JSON::parse (juce::String (requests[0].body));
    EXPECT_EQ (leaseBody.getProperty ("client", {}).toString(), "marrowick");
    EXPECT_EQ (leaseBody.getProperty ("clientId", {}).toString().length(), 32);
    // Compares positions in the raw body, because key order is not visible through the property
    // lookups above. A missing "client" key would also pass here, but its value has already been
    // checked.
    EXPECT_TRUE (requests[0].body.find ("\"clientId\"") < requests[0].body.find ("\"client\":"));
    // No lease exists yet when the first request goes out, so it must not carry the header. The
    // next request must.
    EXPECT_FALSE (requests[0].hasHeader ("X-MW-Lease-Id"));
    EXPECT_EQ (requests[1].header ("X-MW-Lease-Id"), leaseId.toStdString());
    EXPECT_EQ (requests[1].header ("X-MW-Session-Token"), sessionToken.toStdString());
}

// Steps the clock just short of and just past each deadline. After 999 ms and thirteen steps of
// 1001 ms it stands at 14012 ms after the connect, still short of the heartbeat; one more step
// makes it 15013 ms and the heartbeat is due.
TEST (SessionConnection, HealthEverySecondAndHeartbeatEveryFifteen)
{
    Rig rig;
    rig.start();
    ASSERT_TRUE (rig.waitConnected());
    // This one check belongs to the connect itself, which is why the loop below starts counting at
    // 2.
    EXPECT_EQ (rig.engine.count ("GET /v1/health"), 1);
    // Replies slower than the pauses between the steps below, as on a loaded machine.
    {
        std::lock_guard<std::mutex> g (rig.engine.lock);
        rig.engine.healthDelayMs = 200;
    }

    rig.advance (999);
    // Waiting until the session is idle gives a check sent too early the time to show up in the
    // count.
    ASSERT_TRUE (rig.waitUntilIdle());
    EXPECT_EQ (rig.engine.count ("GET /v1/health"), 1);

    // Each step must give exactly one further check, so the count equals i: 2 after the first pass
    // and 14 after the last.
    for (int i = 2; i <= 14; ++i)
    {
        rig.advance (1001);
        ASSERT_TRUE (qvtest::waitUntil ([&] { return rig.engine.count ("GET /v1/health") == i; }, std::chrono::seconds (5))) << i;
        // The next deadline is taken from the clock when the check ends, which on a loaded machine
        // can be long after the engine saw the request: the clock moves on only after that.
        ASSERT_TRUE (rig.waitForClockRead()) << i;
    }
    const auto heartbeat = "POST /v1/clients/leases/" + leaseId.toStdString() + "/heartbeat";
    EXPECT_EQ (rig.engine.count (heartbeat), 0);
    rig.advance (1001);
    ASSERT_TRUE (qvtest::waitUntil ([&] { return rig.engine.count (heartbeat) == 1; }, std::chrono::seconds (3)));
    // Models are asked for during the connect only; the periodic checks do not fetch them again.
    EXPECT_EQ (rig.engine.count ("GET /v1/models"), 1);
}

// A refused heartbeat is not yet a loss: the session asks for another lease and stays connected if
// it gets one. Only when that request is refused too is the engine given up.
TEST (SessionConnection, HeartbeatRefusedTakesANewLeaseAtOnce)
{
    Rig rig;
    rig.start();
    ASSERT_TRUE (rig.waitConnected());
    rig.engine.heartbeatStatus = 404;
    rig.advance (16000);
    ASSERT_TRUE (qvtest::waitUntil ([&] { return rig.engine.count ("POST /v1/clients/leases") == 2; }, std::chrono::seconds (3)));
    ASSERT_TRUE (qvtest::waitUntil ([&] { return rig.engine.count ("GET /v1/health") == 2; }, std::chrono::seconds (3)));
    // The count rises when the engine sees the request, which is before the session has handled
    // the reply. Waiting for the clock read makes the view below one from after the check.
    ASSERT_TRUE (rig.waitForClockRead());
    rig.deliver();
    EXPECT_TRUE (rig.views.back().connected);

    // The new lease refused as well: the engine is lost with the lease request's own status.
    {
        std::lock_guard<std::mutex> g (rig.engine.lock);
        rig.engine.leaseStatuses = { 404 };
    }
    // heartbeatStatus is still 404, so passing the next heartbeat deadline leads to another
    // refused heartbeat and then to the lease request that now fails. The code reported is that of
    // the lease request, not of the heartbeat.
    rig.advance (16000);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return lostWith (v, "LEASE_HTTP_404"); }));
    EXPECT_EQ (rig.views.back().failureMessage, "That sound or job is no longer available.");
    EXPECT_EQ (rig.views.back().statusLine, "Engine disconnected");
}

// Walks through three connects: the one at start, one after a loss and one while connected. They
// differ in what happens to the old lease, and the launch count rises by one with each.
TEST (SessionConnection, EngineLossAndRecovery)
{
    Rig rig;
    rig.start();
    ASSERT_TRUE (rig.waitConnected());

    rig.engine.healthStatus = 500;
    // A single failed check is enough to lose the engine; there is no count of tolerated failures.
    rig.advance (1001);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return lostWith (v, "HEALTH_HTTP_500"); }));
    EXPECT_EQ (rig.views.back().userMessage, "Engine stopped or instance changed. Connect to recover without resubmitting.");
    const int healthChecks = rig.engine.count ("GET /v1/health");
    rig.advance (5000);
    ASSERT_TRUE (rig.waitUntilIdle());
    EXPECT_EQ (rig.engine.count ("GET /v1/health"), healthChecks);   // nothing polled while lost

    // The engine came back as a new instance: a connect takes a new lease from it.
    rig.engine.healthStatus = 200;
    {
        std::lock_guard<std::mutex> g (rig.engine.lock);
        // The engine's instance and the one in the discovery record have to change together. A
        // lease naming another instance than the expected one is refused, as
        // LeaseFailuresToTheirCodes shows, and the recovery would fail.
        rig.engine.instanceId = "instance-2";
    }
    {
        std::lock_guard<std::mutex> g (rig.setup->lock);
        rig.setup->discovery.instanceId = "instance-2";
    }
    rig.session->connect();
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.connected && v.ready && v.failureCode.isEmpty(); }));
    EXPECT_EQ (rig.setup->launches.load(), 2);
    const auto release = "DELETE /v1/clients/leases/" + leaseId.toStdString();
    EXPECT_EQ (rig.engine.count (release), 0);   // the lost lease is not released

    // A connect while still connected releases the lease it held.
    ASSERT_TRUE (rig.connectAgain());
    // The release is awaited by count since it shows in no view. Exactly one is expected, because
    // the lease lost earlier was dropped without a request.
    ASSERT_TRUE (qvtest::waitUntil ([&] { return rig.engine.count (release) == 1; }, std::chrono::seconds (5)));
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.connected && v.ready && ! v.connecting; }));
    EXPECT_EQ (rig.setup->launches.load(), 3);
}

// Music is offered only if the models reply succeeds and lists small-music with both flags true. A
// bad models reply costs the music and nothing more: each case still reaches a full connect.
TEST (SessionConnection, MusicNeedsTheModelInstalledAndQualified)
{
    struct Case { const char* name; int status; std::string body; bool music; };
    // Each row after the first breaks one condition. "Flags as text" gives the string "true" and
    // the number 1, so only real JSON booleans count. "Refused" repeats the good body with status
    // 500, so a body that came with an error status must be ignored.
    const Case cases[] = {
        { "installed and qualified", 200, "{\"models\":[{\"id\":\"small-music\",\"installed\":true,\"qualified\":true}]}", true },
        { "not qualified", 200, "{\"models\":[{\"id\":\"small-music\",\"installed\":true,\"qualified\":false}]}", false },
        { "not installed", 200, "{\"models\":[{\"id\":\"small-music\",\"installed\":false,\"qualified\":true}]}", false },
        { "flags as text", 200, "{\"models\":[{\"id\":\"small-music\",\"installed\":\"true\",\"qualified\":1}]}", false },
        { "another model", 200, "{\"models\":[{\"id\":\"small-sfx\",\"installed\":true,\"qualified\":true}]}", false },
        { "refused", 500, "{\"models\":[{\"id\":\"small-music\",\"installed\":true,\"qualified\":true}]}", false },
        { "not a list", 200, "{\"models\":{\"id\":\"small-music\"}}", false },
        { "garbage", 200, "]]", false },
    };
    for (const auto& c : cases)
    {
        Rig rig;
        {
            // The reply has to be in place before start, because the models are requested once,
            // within the connect.
            std::lock_guard<std::mutex> g (rig.engine.lock);
            rig.engine.modelsStatus = c.status;
            rig.engine.modelsBody = c.body;
        }
        rig.start();
        ASSERT_TRUE (rig.waitConnected()) << c.name;
        EXPECT_EQ (rig.views.back().musicAvailable, c.music) << c.name;
    }
}

// An upper-case lease id is accepted and goes into the heartbeat path unchanged, yet it is not
// sent as a header. The session token is then left out as well, although its own shape is fine.
TEST (SessionConnection, ALeaseIdOfAnotherShapeIsUsedInItsPathButNeverAsAHeader)
{
    Rig rig;
    const juce::String upper = leaseId.toUpperCase();
    {
        std::lock_guard<std::mutex> g (rig.engine.lock);
        rig.engine.leaseBody = "{\"leaseId\":\"" + upper + "\",\"sessionToken\":\"" + sessionToken + "\",\"instanceId\":\"instance-1\"}";
    }
    rig.start();
    ASSERT_TRUE (rig.waitConnected());
    // One step past the fifteen seconds is enough to bring on the heartbeat, the request that
    // shows the id in a path.
    rig.advance (15001);
    const auto heartbeat = "POST /v1/clients/leases/" + upper.toStdString() + "/heartbeat";
    ASSERT_TRUE (qvtest::waitUntil ([&] { return rig.engine.count (heartbeat) == 1; }, std::chrono::seconds (5)));
    // Looks at all requests so far, so the health and models requests of the connect are covered
    // along with the heartbeat.
    for (const auto& r : rig.engine.server.requests())
    {
        EXPECT_FALSE (r.hasHeader ("X-MW-Lease-Id")) << r.path;
        EXPECT_FALSE (r.hasHeader ("X-MW-Session-Token")) << r.path;
    }
}

// A connect during a generation would replace the lease the job runs under, so it is turned down
// with a message. No launch, new lease or release may follow, and the job and connection fields
// stay as they were.
TEST (SessionConnection, ConnectWhileAJobRunsChangesOnlyTheMessage)
{
    Rig rig;
    rig.useSavedSessionFile();
    rig.start();
    ASSERT_TRUE (rig.waitConnected());
    {
        std::lock_guard<std::mutex> g (rig.engine.lock);
        rig.engine.jobBodies = { FakeEngine::jobBody ("running", {}, 0, 1) };
    }
    rig.session->generate ("a kick", 1.0, 1, {});
    // The job must be active before the connect is sent, otherwise the connect would be an
    // ordinary one and would be accepted.
    ASSERT_TRUE (rig.waitForPublished ([] (const SessionView& v) { return v.jobState == "queued" && v.jobActive; }));
    // A copy, so that it keeps the state from before the connect while further views are added.
    const auto before = rig.views.back();

    rig.session->connect();
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.userMessage == "Finish the current generation before reconnecting."; }));
    const auto& after = rig.views.back();
    EXPECT_EQ (rig.setup->launches.load(), 1);
    EXPECT_EQ (rig.engine.count ("POST /v1/clients/leases"), 1);
    EXPECT_EQ (rig.engine.count ("DELETE /v1/clients/leases/" + leaseId.toStdString()), 0);
    EXPECT_TRUE (after.connected && after.ready && after.jobActive);
    EXPECT_FALSE (after.connecting);
    EXPECT_EQ (after.failureCode, before.failureCode);
    EXPECT_EQ (after.jobId, before.jobId);
}

// The reply has status 200 and says "ok", so the instance id alone decides: a healthy engine that
// is not the one leased from counts as lost.
TEST (SessionConnection, HealthFromAnotherInstanceLosesTheEngine)
{
    Rig rig;
    rig.start();
    ASSERT_TRUE (rig.waitConnected());
    {
        std::lock_guard<std::mutex> g (rig.engine.lock);
        rig.engine.healthBody = "{\"status\":\"ok\",\"instanceId\":\"someone-else\"}";
    }
    rig.advance (1001);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return lostWith (v, "HEALTH_INSTANCE_CHANGED"); }));
}

// An engine that is reachable but not ready keeps its connection; only ready, the status line and
// the failure code change. This separates loading and model errors from the losses tested above.
TEST (SessionConnection, HealthStatesAndModelErrors)
{
    struct Case { const char* body; bool ready; const char* status; const char* code; };
    // The status must be exactly "ok": "OK" and the number 7 are both read as still loading. A
    // known error code such as GPU_OUT_OF_MEMORY is passed on, while "ODD" and an error that is
    // not an object become ENGINE_MODEL_ERROR. Fields of the wrong type must not break the
    // connect.
    const Case cases[] = {
        { "{\"status\":\"OK\",\"instanceId\":\"instance-1\"}", false, "Engine loading model", "" },
        { "{\"status\":\"loading\",\"instanceId\":\"instance-1\"}", false, "Engine loading model", "" },
        { "{\"status\":\"error\",\"instanceId\":\"instance-1\",\"error\":{\"code\":\"GPU_OUT_OF_MEMORY\"}}", false, "Engine model failed", "GPU_OUT_OF_MEMORY" },
        { "{\"status\":\"error\",\"instanceId\":\"instance-1\",\"error\":{\"code\":\"ODD\"}}", false, "Engine model failed", "ENGINE_MODEL_ERROR" },
        { "{\"status\":\"error\",\"instanceId\":\"instance-1\",\"error\":[1,2]}", false, "Engine model failed", "ENGINE_MODEL_ERROR" },
        { "{\"status\":7,\"instanceId\":\"instance-1\",\"backends\":\"x\",\"capabilities\":[]}", false, "Engine loading model", "" },
    };
    for (const auto& c : cases)
    {
        Rig rig;
        {
            std::lock_guard<std::mutex> g (rig.engine.lock);
            rig.engine.healthBody = c.body;
        }
        rig.start();
        ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.connected && ! v.connecting; })) << c.body;
        const auto& v = rig.views.back();
        EXPECT_EQ (v.ready, c.ready) << c.body;
        EXPECT_EQ (v.statusLine, c.status) << c.body;
        EXPECT_EQ (v.failureCode, c.code) << c.body;
        // The rig's models reply is the one that gives music in the first test, so it is the
        // missing readiness that withholds it here.
        EXPECT_FALSE (v.musicAvailable);
        EXPECT_TRUE (v.customProfiles.isEmpty());
    }
}

// The session keeps polling after a model error, so the next health check can clear the code and
// its message without the user connecting again.
TEST (SessionConnection, AModelErrorClearsOnceTheEngineIsReady)
{
    Rig rig;
    {
        std::lock_guard<std::mutex> g (rig.engine.lock);
        rig.engine.healthBody = "{\"status\":\"error\",\"instanceId\":\"instance-1\",\"error\":{\"code\":\"ENGINE_LOAD_FAILED\"}}";
    }
    rig.start();
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.failureCode == "ENGINE_LOAD_FAILED" && ! v.connecting; }));
    EXPECT_EQ (rig.views.back().userMessage, "The sound engine could not become ready. Reconnect or repair the installation.");
    {
        std::lock_guard<std::mutex> g (rig.engine.lock);
        rig.engine.healthBody.clear();
    }
    rig.advance (1001);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.ready && v.failureCode.isEmpty(); }));
    EXPECT_TRUE (rig.views.back().userMessage.isEmpty());
    EXPECT_EQ (rig.views.back().statusLine, "Engine ready");
}

// Three kinds of failure get three kinds of code: a refused request gives LEASE_HTTP_ with its
// status, an unreadable reply or a wrong token or instance gives LEASE_PROTOCOL, and an unusable
// lease id gives LEASE_INVALID.
TEST (SessionConnection, LeaseFailuresToTheirCodes)
{
    struct Case { std::vector<int> statuses; const char* body; const char* code; const char* message; };
    // Valid token and instance fields, so that in the bodies built from them only the lease id can
    // be the reason for the refusal.
    const juce::String good = "\"sessionToken\":\"" + sessionToken + "\",\"instanceId\":\"instance-1\"";
    const std::string wrongInstance = "{\"leaseId\":\"" + leaseId.toStdString() + "\",\"sessionToken\":\"" + sessionToken.toStdString() + "\",\"instanceId\":\"other\"}";
    const std::string shortToken = "{\"leaseId\":\"" + leaseId.toStdString() + "\",\"sessionToken\":\"abc\",\"instanceId\":\"instance-1\"}";
    const std::string noLease = "{\"leaseId\":\"\"," + good.toStdString() + "}";
    // The lease id becomes part of request paths, so one containing slashes and dots is refused
    // before any path is built from it.
    const std::string pathLease = "{\"leaseId\":\"../../x\"," + good.toStdString() + "}";
    // 64 characters each, with a control character that could end the token's header line.
    const auto tokenWith = [] (const std::string& escaped, size_t decodedLength) {
        // Cuts as many characters from the front of the token as the escape adds once decoded, so
        // the length stays right and only the character check can refuse it. For the line break
        // that is 15: CR, LF and the 13 characters after them, leaving 49 + 15 = 64.
        return "{\"leaseId\":\"" + leaseId.toStdString() + "\",\"sessionToken\":\"" + sessionToken.toStdString().substr (decodedLength)
               + escaped + "\",\"instanceId\":\"instance-1\"}";
    };
    const std::string lineBreakToken = tokenWith ("\\r\\nX-Injected: 1", 15);
    const std::string controlToken = tokenWith ("\\u0001", 1);
    // The rows hold pointers into the strings above, which therefore have to outlive the table.
    const Case cases[] = {
        { { 403 }, "", "LEASE_HTTP_403", "That sound or job is no longer available." },
        { { 500 }, "", "LEASE_HTTP_500", "That sound or job is no longer available." },
        { {}, wrongInstance.c_str(), "LEASE_PROTOCOL", "The protected engine returned an incompatible session lease." },
        { {}, shortToken.c_str(), "LEASE_PROTOCOL", "The protected engine returned an incompatible session lease." },
        { {}, lineBreakToken.c_str(), "LEASE_PROTOCOL", "The protected engine returned an incompatible session lease." },
        { {}, controlToken.c_str(), "LEASE_PROTOCOL", "The protected engine returned an incompatible session lease." },
        { {}, noLease.c_str(), "LEASE_INVALID", "Engine returned an invalid lease." },
        { {}, pathLease.c_str(), "LEASE_INVALID", "Engine returned an invalid lease." },
        { {}, "garbage", "LEASE_PROTOCOL", "The protected engine returned an incompatible session lease." },
    };
    for (const auto& c : cases)
    {
        Rig rig;
        {
            std::lock_guard<std::mutex> g (rig.engine.lock);
            rig.engine.leaseStatuses = c.statuses;
            rig.engine.leaseBody = c.body;
        }
        rig.start();
        ASSERT_TRUE (rig.waitForView ([&] (const SessionView& v) { return lostWith (v, c.code); })) << c.code << " " << c.body;
        EXPECT_EQ (rig.views.back().failureMessage, c.message) << c.body;
        // Without a lease the connect ends there; no health check may follow.
        EXPECT_EQ (rig.engine.count ("GET /v1/health"), 0);
    }
}

// Failures before any request is made. The status line reads "Engine unavailable" here, unlike the
// "Engine disconnected" shown after a refused lease.
TEST (SessionConnection, LaunchAndDiscoveryFailures)
{
    struct Case { const char* code; const char* message; bool discoveryOk; const char* stored; const char* sentence;
                  // Rows that leave the token out get the valid one, so only the last two rows
                  // differ in it.
                  juce::String token = bearer; };
    // Known launcher codes are stored as they are and unknown ones become ENGINE_START_FAILED. The
    // launcher's own text is not shown: the START_TIMEOUT row supplies "Engine could not start."
    // but expects the session's sentence. A null code leaves the launch successful, so the failure
    // comes from the discovery record.
    const Case cases[] = {
        { "ORVEX_BUSY", "", true, "ORVEX_BUSY", "The verified sound engine could not start." },
        { "SOMETHING", "", true, "ENGINE_START_FAILED", "The verified sound engine could not start." },
        { "START_TIMEOUT", "Engine could not start.", true, "START_TIMEOUT", "ORVEX did not publish its connection before the startup timeout." },
        { nullptr, nullptr, false, "DISCOVERY_INVALID", "Discovery record rejected." },
        // A record read as valid whose bearer token could add a header line: nothing is sent with it.
        { nullptr, nullptr, true, "DISCOVERY_INVALID", "Discovery record rejected.", bearer + "\r\nX-Injected: 1" },
        { nullptr, nullptr, true, "DISCOVERY_INVALID", "Discovery record rejected.", bearer + juce::String::charToString (0x7f) },
    };
    for (const auto& c : cases)
    {
        Rig rig;
        if (c.code != nullptr)
            rig.setup->launch = { false, {}, c.code, c.message };
        rig.setup->discoveryOk = c.discoveryOk;
        rig.setup->discovery.bearerToken = c.token;
        rig.start();
        ASSERT_TRUE (rig.waitForView ([&] (const SessionView& v) { return v.failureCode == c.stored && ! v.connecting; })) << c.stored;
        EXPECT_EQ (rig.views.back().userMessage, c.sentence);
        EXPECT_EQ (rig.views.back().statusLine, "Engine unavailable");
        // Counts requests of every kind, so not even a lease request may have gone out.
        EXPECT_EQ (rig.engine.server.requestCount(), 0u);
    }
}

// With a read-only library the connect stops before it looks for an engine, and the workspace's
// own message reaches the user unchanged.
TEST (SessionConnection, BrokenWorkspaceSkipsTheEngineSearch)
{
    Rig rig;
    rig.setup->file.libraryWritable = false;
    rig.setup->file.message = "Your saved Library is read-only. Restore write access to the original location, then retry.";
    rig.start();
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.failureCode == "WORKSPACE_UNAVAILABLE" && ! v.connecting; }));
    const auto& v = rig.views.back();
    EXPECT_EQ (v.userMessage, rig.setup->file.message);
    EXPECT_EQ (v.statusLine, "Connection recovery required");
    EXPECT_EQ (rig.setup->searches.load(), 0);
    EXPECT_EQ (rig.setup->launches.load(), 0);
}

// A refused command is discarded and not kept for later: once the connect is over and the session
// idle, the early generate must still not have gone out.
TEST (SessionQueue, RefusedCommandsDisappear)
{
    Rig rig;
    // The slow health reply stretches the connect, so the two commands below arrive while it is
    // still running.
    rig.engine.healthDelayMs = 400;
    rig.start();
    rig.session->connect();                       // dropped: a connect is already pending
    rig.session->generate ("a kick", 2.0, 1, {}); // dropped: connecting
    ASSERT_TRUE (rig.waitConnected());
    ASSERT_TRUE (rig.waitUntilIdle());
    EXPECT_EQ (rig.setup->launches.load(), 1);
    EXPECT_EQ (rig.engine.count ("POST /v1/jobs"), 0);

    // A repair is accepted while a connect is pending; a healthy workspace is not repaired.
    ASSERT_TRUE (rig.connectAgain());
    rig.session->repairConnection ({}, true);
    // repairCounter counts answered repairs, refused ones included, so it reaches 1 although
    // repairSucceeded stays false.
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.repairCounter == 1 && ! v.connecting; }));
    EXPECT_FALSE (rig.views.back().repairSucceeded);
    EXPECT_EQ (rig.views.back().repairMessage, "Finish the current generation before repairing the connection.");
    // One launch from start and one from connectAgain; the repair adds none.
    EXPECT_EQ (rig.setup->launches.load(), 2);
}

// Before acting on a command the session compares the saved connection with the one it started
// from. While the library root differs, drafts and generates are refused; setting the old root
// back is enough to have them accepted, without a restart.
TEST (SessionQueue, SavedStateGuardRefusesWithTheRecoveryMessage)
{
    Rig rig;
    rig.start();
    ASSERT_TRUE (rig.waitConnected());
    {
        std::lock_guard<std::mutex> g (rig.setup->lock);
        rig.setup->file.libraryRoot = rig.dir / "OtherLibrary";
    }
    rig.session->setPromptDraft ("changed", 3.0, 2);
    const juce::String changed = "The saved connection changed while QUORVANE was open. Restart only after support verifies the original connection.";
    ASSERT_TRUE (rig.waitForView ([&] (const SessionView& v) { return v.userMessage == changed; }));
    EXPECT_TRUE (rig.views.back().prompt.isEmpty());

    // A generate refused by the guard is not left in flight: once the connection is back, the
    // next one goes out.
    const auto shown = rig.views.back().messageCounter;
    rig.session->generate ("a kick", 1.0, 1, {});
    // Both refusals carry the same text, so only a higher messageCounter shows that this view
    // answers the generate and not the earlier draft.
    ASSERT_TRUE (rig.waitForView ([&] (const SessionView& v) { return v.userMessage == changed && v.messageCounter > shown; }));
    EXPECT_EQ (rig.engine.count ("POST /v1/jobs"), 0);
    {
        std::lock_guard<std::mutex> g (rig.setup->lock);
        rig.setup->file.libraryRoot = rig.dir / "Library";
    }
    rig.session->generate ("a kick", 1.0, 1, {});
    ASSERT_TRUE (rig.waitForPublished ([] (const SessionView& v) { return v.jobState == "queued"; }));
    // One request in total: the refused generate was not sent late, and it did not block this one.
    EXPECT_EQ (rig.engine.count ("POST /v1/jobs"), 1);
}

// A draft replaces the queued one only if nothing was queued between them. Here "b" replaces "a",
// but "c" comes after an options change and stays separate, which keeps edits in the order they
// were made.
TEST (SessionQueue, PromptDraftsCoalesceOnlyWithTheOneJustBefore)
{
    Rig rig;
    rig.start();
    ASSERT_TRUE (rig.waitConnected());
    {
        std::lock_guard<std::mutex> g (rig.engine.lock);
        rig.engine.healthDelayMs = 1500;
    }
    rig.advance (1001);
    // Seeing the second check arrive proves the session is inside the slow request, so the
    // commands below really do queue up together.
    ASSERT_TRUE (qvtest::waitUntil ([&] { return rig.engine.count ("GET /v1/health") == 2; }, std::chrono::seconds (5)));

    // The thread is held by the slow health check while these queue up.
    const auto from = rig.views.size();
    rig.session->setPromptDraft ("a", 2.0, 2);
    rig.session->setPromptDraft ("b", 2.0, 2);
    marrowick::GenerationOptions options;
    options.seed = 7;
    rig.session->changeGenerationOptions (options, {});
    rig.session->setPromptDraft ("c", 2.0, 2);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.prompt == "c"; }));

    // Neighbouring views with the same prompt are collapsed, since the options change publishes
    // "b" again. A view showing "a" would appear as an extra entry and fail the comparison.
    juce::StringArray prompts;
    for (size_t i = from; i < rig.views.size(); ++i)
        if (prompts.isEmpty() || prompts[prompts.size() - 1] != rig.views[i].prompt)
            prompts.add (rig.views[i].prompt);
    EXPECT_EQ (prompts, juce::StringArray ({ "b", "c" }));
    EXPECT_EQ (rig.views.back().options.seed, 7);
}

// Lengths from 0.1 to 120 and counts from 1 to 4 are accepted, ends included. Values outside are
// ignored and the previous ones kept, while the prompt of the same draft is still taken.
TEST (SessionQueue, PromptDraftKeepsOnlyValidLengthsAndCounts)
{
    Rig rig;
    rig.start (false);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.sessionRestored; }));
    rig.session->setPromptDraft ("first", 2.5, 3);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.prompt == "first"; }));
    struct Case { double length; int count; double keptLength; int keptCount; };
    // The rows build on each other, so their order matters: the first two keep the 2.5 and 3 set
    // above, and the last keeps the 120 and 4 of the row before it. NaN needs its own row because
    // it compares false with both limits.
    const Case cases[] = { { 0.05, 0, 2.5, 3 }, { 200.0, 5, 2.5, 3 }, { 0.1, 1, 0.1, 1 }, { 120.0, 4, 120.0, 4 },
                           { std::nan (""), -1, 120.0, 4 } };
    int n = 0;
    for (const auto& c : cases)
    {
        // A new prompt for each row, p1 to p5, keeps the wait from matching a view left by an
        // earlier row.
        const juce::String prompt = "p" + juce::String (++n);
        rig.session->setPromptDraft (prompt, c.length, c.count);
        ASSERT_TRUE (rig.waitForView ([&] (const SessionView& v) { return v.prompt == prompt; }));
        EXPECT_EQ (rig.views.back().durationSec, c.keptLength) << c.length;
        EXPECT_EQ (rig.views.back().variants, c.keptCount) << c.count;
    }
}

// A successful repair requires a restart, and until then the session ignores commands altogether:
// no view, launch or save may result from them.
TEST (SessionQueue, AfterASuccessfulRepairEverythingIsDropped)
{
    Rig rig;
    rig.setup->file.stateWritable = false;
    rig.setup->file.message = "Your saved state folder is read-only. Restore write access, then retry.";
    rig.start (false);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.statusLine == "Connection recovery required"; }));
    rig.session->repairConnection ({}, true);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.repairCounter == 1; }));
    const auto& v = rig.views.back();
    EXPECT_TRUE (v.repairSucceeded);
    EXPECT_TRUE (v.connection.restartRequired);
    EXPECT_EQ (v.statusLine, "Restart required");
    EXPECT_TRUE (v.userMessage.isEmpty());

    const auto published = rig.views.size();
    rig.session->connect();
    rig.session->setPromptDraft ("x", 2, 2);
    rig.session->generate ("x", 2, 1, {});
    // Idle first and then deliver, so that any view the three commands caused would be counted
    // below.
    ASSERT_TRUE (rig.waitUntilIdle());
    rig.deliver();
    EXPECT_EQ (rig.views.size(), published);
    EXPECT_EQ (rig.setup->launches.load(), 0);
    EXPECT_EQ (rig.storage->saveCount(), 0u);
}

// The installation is verified before anything is written. If that fails, its message is both the
// repair's answer and the user message, and the workspace still needs recovery.
TEST (SessionQueue, ARepairWithAnUnverifiedInstallationChangesNothing)
{
    Rig rig;
    rig.setup->file.stateWritable = false;
    rig.setup->file.message = "Your saved state folder is read-only. Restore write access, then retry.";
    const juce::String refused = "ORVEX folder is missing, inaccessible or redirected. Choose the real installation folder.";
    rig.setup->installed = { {}, {}, refused };
    rig.start (false);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.statusLine == "Connection recovery required"; }));
    rig.session->repairConnection ({}, true);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.repairCounter == 1; }));
    const auto& v = rig.views.back();
    EXPECT_FALSE (v.repairSucceeded);
    EXPECT_EQ (v.repairMessage, refused);
    EXPECT_EQ (v.userMessage, refused);
    EXPECT_EQ (v.statusLine, "Connection recovery required");
    EXPECT_FALSE (v.connection.restartRequired);
    // The refusal has to come before the repair step itself, not out of it.
    EXPECT_EQ (rig.setup->repairs.load(), 0);
}

// Destroying the session must cut the stalled request short, apply the edits still queued, save
// once and release the lease. The results are read right after reset, so all of this has to be
// done before the destructor returns.
TEST (SessionShutdown, DestroyedDuringAStalledRequestEndsPromptlyWithDraftsSavedAndLeaseReleased)
{
    Rig rig;
    rig.start();
    ASSERT_TRUE (rig.waitConnected());
    rig.advance (600);   // the connect's own autosave
    // Lets the first autosave pass, so it cannot be mistaken for the one made at the end.
    ASSERT_TRUE (qvtest::waitUntil ([&] { return rig.storage->saveCount() == 1; }, std::chrono::seconds (3)));
    rig.engine.healthDelayMs = 60000;
    rig.advance (1001);
    ASSERT_TRUE (qvtest::waitUntil ([&] { return rig.engine.count ("GET /v1/health") == 2; }, std::chrono::seconds (3)));

    // The thread is held by the stalled health check: these wait on the queue.
    rig.session->setPromptDraft ("typed", 2.0, 2);
    rig.session->setPromptDraft ("typed more", 3.0, 3);
    marrowick::GenerationOptions options;
    options.seed = 42;
    rig.session->changeGenerationOptions (options, "typed more");
    marrowick::ModeDraft recipe;
    recipe.prompt = "recipe";
    recipe.durationSec = 1.5;
    recipe.variants = 2;
    rig.session->applyPlayRecipe (recipe);
    const auto savesBefore = rig.storage->saveCount();

    const auto started = juce::Time::getMillisecondCounterHiRes();
    rig.session.reset();
    // The reply is held back for 60 seconds, so ending within five shows that the request was
    // abandoned and not waited out.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 5000.0);

    // One save for all the queued edits together, not one for each.
    ASSERT_EQ (rig.storage->saveCount(), savesBefore + 1);
    const auto saved = rig.storage->lastSave();
    EXPECT_EQ (saved.prompt, "typed more");
    EXPECT_EQ (saved.durationSec, 3.0);
    EXPECT_EQ (saved.variants, 3);
    EXPECT_EQ (saved.options.seed, 42);
    EXPECT_EQ (saved.playRecipe.prompt, "recipe");
    EXPECT_EQ (saved.playRecipe.variants, 2);
    EXPECT_EQ (rig.engine.count ("DELETE /v1/clients/leases/" + leaseId.toStdString()), 1);
    const auto requests = rig.engine.server.requests();
    ASSERT_FALSE (requests.empty());
    // The release goes last, after which the session sends nothing that would need the lease.
    EXPECT_EQ (requests.back().method, "DELETE");

    // Nothing reaches the listener once the session is gone.
    const auto delivered = rig.views.size();
    rig.deliver();
    EXPECT_EQ (rig.views.size(), delivered);
}

// Two subjects: a repeated message must raise the counter, since its text alone would not show
// that it came again, and the secrets of the connection must not appear in views or in the saved
// session.
TEST (SessionPublication, SameMessageTwiceCountsTwiceAndTokensNeverShow)
{
    Rig rig;
    // The last part reads session.json from disk, so the session has to save to a real file.
    rig.useSavedSessionFile();
    rig.setup->launch = { false, {}, "ORVEX_BUSY", "" };
    rig.start();
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.failureCode == "ORVEX_BUSY" && ! v.connecting; }));
    const auto first = rig.views.back().messageCounter;
    ASSERT_TRUE (rig.connectAgain());
    ASSERT_TRUE (rig.waitForView ([&] (const SessionView& v) { return v.failureCode == "ORVEX_BUSY" && v.messageCounter > first; }));
    // Exactly one more: the second failed connect reports its message once.
    EXPECT_EQ (rig.views.back().messageCounter, first + 1);
    EXPECT_EQ (rig.views.back().messageActivity, "background");

    // Connected after all: no view carries the bearer or the session token anywhere.
    {
        std::lock_guard<std::mutex> g (rig.setup->lock);
        rig.setup->launch = { true, rig.dir / "discovery.json", {}, {} };
    }
    ASSERT_TRUE (rig.connectAgain());
    ASSERT_TRUE (rig.waitConnected());
    rig.engine.healthStatus = 401;
    rig.advance (1001);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return lostWith (v, "HEALTH_HTTP_401"); }));
    // Goes through all the views delivered since the start, because a token might show only
    // briefly during a connect or a loss.
    for (const auto& v : rig.views)
        for (const auto& text : { v.userMessage, v.failureMessage, v.statusLine, v.failureCode, v.recoveryMessage })
        {
            EXPECT_FALSE (text.contains (bearer));
            EXPECT_FALSE (text.contains (sessionToken));
            EXPECT_FALSE (text.contains (leaseId));
        }

    // Nor does the saved session.
    rig.advance (600);
    const auto saved = rig.stateFolder().getChildFile ("session.json");
    ASSERT_TRUE (qvtest::waitUntil ([&] { return saved.existsAsFile(); }, std::chrono::seconds (5)));
    // Ending the session first means no save can still be writing the file while it is read.
    rig.session.reset();
    const auto text = saved.loadFileAsString();
    // An empty file would pass the three checks below without proving anything.
    EXPECT_TRUE (text.isNotEmpty());
    EXPECT_FALSE (text.contains (bearer));
    EXPECT_FALSE (text.contains (sessionToken));
    EXPECT_FALSE (text.contains (leaseId));
}

// Replies that are malformed or oversized arrive after a normal connect. The first two yield no
// usable instance id and so count as another instance, while the large one is valid and must
// change nothing.
TEST (SessionConnection, HostileHealthRepliesNeverCrashTheSession)
{
    struct Case { const char* name; std::string body; };
    const Case cases[] = {
        { "deeply nested", std::string (200000, '[') },
        { "wrong types", "{\"status\":[\"ok\"],\"instanceId\":{\"a\":1},\"backends\":{\"adapterId\":1}}" },
        { "huge", "{\"status\":\"ok\",\"instanceId\":\"instance-1\",\"pad\":\"" + std::string (3 * 1024 * 1024, 'x') + "\"}" },
    };
    for (const auto& c : cases)
    {
        Rig rig;
        rig.start();
        ASSERT_TRUE (rig.waitConnected()) << c.name;
        {
            std::lock_guard<std::mutex> g (rig.engine.lock);
            rig.engine.healthBody = c.body;
        }
        rig.advance (1001);
        if (std::string (c.name) == "huge")
        {
            // Within the cap and well formed: still this engine, still ready.
            ASSERT_TRUE (qvtest::waitUntil ([&] { return rig.engine.count ("GET /v1/health") == 2; }, std::chrono::seconds (5)));
            // The view from the connect is already ready, so without waiting for the check to
            // finish the assertion below could pass on the old state.
            ASSERT_TRUE (rig.waitForClockRead());
            rig.deliver();
            EXPECT_TRUE (rig.views.back().ready);
        }
        else
        {
            ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return lostWith (v, "HEALTH_INSTANCE_CHANGED"); })) << c.name;
        }
        rig.session.reset();   // and the thread still ends in order
    }
}

// With a saved file the session is restored at once, before the engine search. Without one the
// search comes first, and the restore after it applies the first-run recipe. Both paths restore
// once and search once.
TEST (SessionStartCheck, TheSavedSessionIsRestoredBeforeTheSearchOnlyWhenItExists)
{
    struct Case { bool fileExists; int searchesAtRestore; bool recipe; };
    const Case cases[] = { { false, 1, true }, { true, 0, false } };
    for (const auto& c : cases)
    {
        Rig rig;
        rig.storage->fileExists = c.fileExists;
        // Starts at -1 so that a restore that never ran cannot pass for one that saw no searches.
        std::atomic<int> restores { 0 }, searchesAtRestore { -1 };
        rig.storage->onRestore = [&] {
            ++restores;
            // Records the search count at the moment of the restore, which is how the order of the
            // two steps becomes visible.
            searchesAtRestore = rig.setup->searches.load();
        };
        rig.start (false, true);
        // Waits for the verification to end as well, so the search count checked below is final
        // even when the restore came first.
        ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.sessionRestored && ! v.verifying; })) << c.fileExists;
        EXPECT_EQ (restores.load(), 1) << c.fileExists;
        EXPECT_EQ (searchesAtRestore.load(), c.searchesAtRestore) << c.fileExists;
        EXPECT_EQ (rig.setup->searches.load(), 1) << c.fileExists;
        EXPECT_EQ (rig.views.back().firstRunRecipeApplied, c.recipe) << c.fileExists;
        EXPECT_EQ (rig.views.back().playRecipe.prompt.isNotEmpty(), c.recipe) << c.fileExists;
    }
}

// With its own state folder the session does not search for an installed engine. It knows one only
// if the launcher path is given, and not knowing one is no reason to ask for recovery.
TEST (SessionStartCheck, WithAnIsolatedStateFolderOnlyTheLauncherOverrideGivesAnEngine)
{
    struct Case { bool launcherOverride; bool known; };
    const Case cases[] = { { false, false }, { true, true } };
    for (const auto& c : cases)
    {
        Rig rig;
        rig.stateFolderOverride = rig.stateFolder().getFullPathName();
        if (c.launcherOverride)
            rig.launcherPathOverride = rig.setup->installed.launcher.getFullPathName();
        rig.start (false);
        ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.sessionRestored; })) << c.launcherOverride;
        const auto& v = rig.views.back();
        // The same flag is expected for known and verified, so a launcher that was given counts as
        // both, although checked stays false because no search was made.
        EXPECT_EQ (v.connection.engineKnown, c.known) << c.launcherOverride;
        EXPECT_EQ (v.connection.engineVerified, c.known) << c.launcherOverride;
        EXPECT_FALSE (v.connection.checked);
        EXPECT_EQ (rig.setup->searches.load(), 0);
        EXPECT_NE (v.statusLine, "Connection recovery required");
    }
}
