/*
 * Runs an EngineLease against a scripted HTTP server and a clock moved by hand, so a test decides
 * both what the engine answers and how much time has passed. Replies are queued before the call
 * that uses them, and the recorded requests then show what was sent and in what order. hold()
 * takes a lease or renews a due one, and checkHealth() holds the lease before it asks for health.
 * Failures come back as an optional loss with a code, and an empty optional means the engine is
 * still usable. Table tests build a new LeaseRig per case, so queued replies and lease state do
 * not carry over.
 */
#include "session/EngineLease.h"

#include "support/ScriptedHttpServer.h"

#include <gtest/gtest.h>

using qvtest::ScriptedHttpServer;
using marrowick::EngineFailure;
using marrowick::EngineLease;

namespace
{
const std::string leaseId = "00112233445566778899aabbccddeeff";
// 64 characters is a length the lease accepts; the refusal cases use 63 to fall one short.
const std::string token = std::string (64, 'a');
const juce::String clientId = "0123456789abcdef0123456789abcdef";

// The strings are pasted in without escaping, so a caller can pass a JSON escape and have the
// parser turn it into a control character.
std::string leaseBody (const std::string& id = leaseId, const std::string& sessionToken = token,
                       const std::string& instance = "instance-1")
{
    return "{\"leaseId\":\"" + id + "\",\"sessionToken\":\"" + sessionToken + "\",\"instanceId\":\"" + instance + "\",\"ttlSec\":60}";
}

// A lease keeper on a scripted engine and a clock moved by hand.
struct LeaseRig
{
    // Declaration order matters: the lease is built from http and reads clock through this, so
    // both must exist before it. Destruction runs the other way, and the lease goes first.
    ScriptedHttpServer server;
    marrowick::EngineHttpClient http;
    double clock = 1000;
    EngineLease lease { http, [this] { return clock; }, clientId };

    LeaseRig()
    {
        http.setEndpoint (server.baseUrl(), "bearer-1");
        // This must match the instance leaseBody() names by default, or the lease would be refused
        // with LEASE_PROTOCOL.
        lease.expectInstance ("instance-1");
    }

    // Method and path of each recorded request in order, so a test can compare a whole exchange,
    // including requests that should not be there.
    std::vector<std::string> paths() const
    {
        std::vector<std::string> out;
        for (const auto& r : server.requests())
            out.push_back (r.method + " " + r.path);
        return out;
    }

    // Leaves the rig with a held lease and an empty request log, so later checks see just what the
    // test itself caused. ASSERT_EQ needs a void function, and a failure returns from this helper
    // but not from the calling test.
    void takeLease()
    {
        server.enqueue (ScriptedHttpServer::Reply::json (201, leaseBody()));
        ASSERT_EQ (lease.hold(), std::nullopt);
        server.clearRequests();
    }
};

// Built from leaseId, which is defined earlier in the same file and is therefore initialised
// first.
const std::string heartbeatPath = "POST /v1/clients/leases/" + leaseId + "/heartbeat";
} // namespace

TEST (EngineLease, TakesALeaseAndRenewsItOnlyWhenTheHeartbeatIsDue)
{
    LeaseRig rig;
    rig.server.enqueue (ScriptedHttpServer::Reply::json (201, leaseBody()));
    EXPECT_EQ (rig.lease.hold(), std::nullopt);
    EXPECT_TRUE (rig.lease.isHeld());
    const auto first = rig.server.requests();
    ASSERT_EQ (first.size(), 1u);
    EXPECT_EQ (first[0].path, "/v1/clients/leases");
    const auto body = juce::JSON::parse (juce::String (first[0].body));
    EXPECT_EQ (body.getProperty ("clientId", {}).toString(), clientId);
    EXPECT_EQ (body.getProperty ("client", {}).toString(), "marrowick");

    // The lease was taken at 1000, so this brings the clock to 15999, one short of the heartbeat.
    // hold() must answer from the held lease without a request.
    rig.clock += 14999;
    EXPECT_EQ (rig.lease.hold(), std::nullopt);
    EXPECT_EQ (rig.server.requestCount(), 1u);

    // At 16000 exactly 15000 have passed, and the bound is inclusive: the heartbeat goes out now.
    rig.clock += 1;
    rig.server.enqueue (ScriptedHttpServer::Reply::json (200, "{}"));
    EXPECT_EQ (rig.lease.hold(), std::nullopt);
    const auto requests = rig.server.requests();
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[1].method + " " + requests[1].path, heartbeatPath);
    // A renewal identifies itself by headers as well as by the path.
    EXPECT_EQ (requests[1].header ("X-MW-Lease-Id"), leaseId);
    EXPECT_EQ (requests[1].header ("X-MW-Session-Token"), token);
}

// A renewal answered with 401, 404 or 410 means the lease is gone, and the same hold() call
// recovers by taking another. With 500 or 409 it reports the loss and does not try again.
TEST (EngineLease, ARenewalTheEngineNoLongerKnowsTakesANewLeaseAtOnceAnyOtherFailureLosesTheEngine)
{
    struct Case
    {
        int renewalStatus;
        bool newLease;
        const char* code;
    };
    for (const auto& c : { Case { 401, true, "" }, Case { 404, true, "" }, Case { 410, true, "" },
                           Case { 500, false, "LEASE_HTTP_500" }, Case { 409, false, "LEASE_HTTP_409" } })
    {
        LeaseRig rig;
        rig.takeLease();
        rig.clock += 15000;
        // The error body is the same in each case, so the HTTP status alone decides: a 500 that
        // says NOT_FOUND still loses the engine.
        rig.server.enqueue (ScriptedHttpServer::Reply::json (c.renewalStatus, "{\"error\":{\"code\":\"NOT_FOUND\"}}"));
        // Queued for the losing cases too, so a mistaken second request would succeed and show up
        // in the path check.
        rig.server.enqueue (ScriptedHttpServer::Reply::json (201, leaseBody()));
        const auto loss = rig.lease.hold();
        if (c.newLease)
        {
            EXPECT_EQ (loss, std::nullopt) << c.renewalStatus;
            EXPECT_EQ (rig.paths(), (std::vector<std::string> { heartbeatPath, "POST /v1/clients/leases" })) << c.renewalStatus;
            // The request for a new lease must not carry the header of the lease the engine has
            // just disowned.
            EXPECT_FALSE (rig.server.requests()[1].hasHeader ("X-MW-Lease-Id")) << c.renewalStatus;
        }
        else
        {
            ASSERT_TRUE (loss.has_value()) << c.renewalStatus;
            EXPECT_EQ (loss->code, c.code);
            EXPECT_FALSE (loss->message.isEmpty());
            EXPECT_EQ (rig.paths(), (std::vector<std::string> { heartbeatPath })) << c.renewalStatus;
        }
    }
}

TEST (EngineLease, ALeaseTheSessionCannotUseIsRefused)
{
    struct Case
    {
        int status;
        std::string body;
        const char* code;
    };
    // Token and instance faults give LEASE_PROTOCOL, and unusable ids give LEASE_INVALID. The
    // second token has the right length, 63 letters plus one escaped character that parses to a
    // control character, so length alone is not enough. An id becomes part of a URL path, which is
    // why slashes and dots that could change the path are refused.
    const Case cases[] = {
        { 201, leaseBody (leaseId, std::string (63, 'a')), "LEASE_PROTOCOL" },
        { 201, leaseBody (leaseId, std::string (63, 'a') + "\\u0001"), "LEASE_PROTOCOL" },
        { 201, leaseBody (leaseId, token, "instance-2"), "LEASE_PROTOCOL" },
        { 201, leaseBody ("", token), "LEASE_INVALID" },
        { 201, leaseBody ("lease/../other", token), "LEASE_INVALID" },
        { 201, leaseBody (std::string (129, 'a'), token), "LEASE_INVALID" },
        { 201, "not json", "LEASE_PROTOCOL" },
        { 503, "{}", "LEASE_HTTP_503" },
        { 0, "", "LEASE_HTTP_0" },
    };
    for (const auto& c : cases)
    {
        LeaseRig rig;
        // Status 0 stands for no HTTP answer: the server closes the connection, and the code is
        // then built from 0 like any other status.
        if (c.status == 0)
            rig.server.enqueue ([] { ScriptedHttpServer::Reply r; r.closeWithoutReply = true; return r; }());
        else
            rig.server.enqueue (ScriptedHttpServer::Reply::json (c.status, c.body));
        const auto loss = rig.lease.hold();
        // ASSERT rather than EXPECT, because the next line reads through the optional.
        ASSERT_TRUE (loss.has_value()) << c.body;
        EXPECT_EQ (loss->code, c.code) << c.body;
    }

    // A lease of exactly 128 path-safe characters is taken.
    LeaseRig rig;
    rig.server.enqueue (ScriptedHttpServer::Reply::json (201, leaseBody (std::string (128, 'a'), token)));
    EXPECT_EQ (rig.lease.hold(), std::nullopt);
}

TEST (EngineLease, ReleaseGivesBackOnlyAHeldLease)
{
    LeaseRig rig;
    // With no lease held there is nothing to give back, so no request may go out.
    rig.lease.release();
    EXPECT_EQ (rig.server.requestCount(), 0u);

    rig.takeLease();
    rig.server.enqueue (ScriptedHttpServer::Reply::http (204, ""));
    rig.lease.release();
    EXPECT_EQ (rig.paths(), (std::vector<std::string> { "DELETE /v1/clients/leases/" + leaseId }));

    // A dropped lease is forgotten without a request, and the next hold asks for a new one.
    rig.server.clearRequests();
    rig.lease.drop();
    EXPECT_FALSE (rig.lease.isHeld());
    EXPECT_FALSE (rig.http.hasLeaseHeaders());
    rig.lease.release();
    EXPECT_EQ (rig.server.requestCount(), 0u);
    rig.server.enqueue (ScriptedHttpServer::Reply::json (201, leaseBody()));
    EXPECT_EQ (rig.lease.hold(), std::nullopt);
    EXPECT_EQ (rig.paths(), (std::vector<std::string> { "POST /v1/clients/leases" }));
}

TEST (EngineLease, HealthChecksHoldTheLeaseAndReadTheReply)
{
    struct Case
    {
        int status;
        std::string body;
        const char* lossCode;   // empty: not lost
    };
    // The 503 reply names the right instance, which shows that the status is judged before the
    // body. Text that is not JSON yields no instance id and so counts as a changed instance.
    const Case cases[] = {
        { 503, "{\"status\":\"ok\",\"instanceId\":\"instance-1\"}", "HEALTH_HTTP_503" },
        { 200, "{\"status\":\"ok\",\"instanceId\":\"instance-2\"}", "HEALTH_INSTANCE_CHANGED" },
        { 200, "not json", "HEALTH_INSTANCE_CHANGED" },
        { 200, "{\"status\":\"ok\",\"instanceId\":\"instance-1\"}", "" },
    };
    for (const auto& c : cases)
    {
        LeaseRig rig;
        // The rig holds no lease yet, so checkHealth() uses this reply first and the health reply
        // second.
        rig.server.enqueue (ScriptedHttpServer::Reply::json (201, leaseBody()));
        rig.server.enqueue (ScriptedHttpServer::Reply::json (c.status, c.body));
        const auto health = rig.lease.checkHealth();
        EXPECT_EQ (rig.paths(), (std::vector<std::string> { "POST /v1/clients/leases", "GET /v1/health" })) << c.body;
        if (*c.lossCode != 0)
        {
            ASSERT_TRUE (health.loss.has_value()) << c.body;
            EXPECT_EQ (health.loss->code, c.lossCode);
            // The user sees the same sentence for each of these health losses; the code tells them
            // apart.
            EXPECT_EQ (health.loss->message, marrowick::failureText::engineLost);
        }
        else
        {
            EXPECT_EQ (health.loss, std::nullopt);
            EXPECT_EQ (health.status, "ok");
        }
    }

    // The lease refused: the engine is lost before its health is asked.
    LeaseRig refused;
    refused.server.enqueue (ScriptedHttpServer::Reply::json (500, "{}"));
    const auto health = refused.lease.checkHealth();
    ASSERT_TRUE (health.loss.has_value());
    EXPECT_EQ (health.loss->code, "LEASE_HTTP_500");
    EXPECT_EQ (refused.paths(), (std::vector<std::string> { "POST /v1/clients/leases" }));
}

TEST (EngineLease, AHealthReplyGivesItsStatusCapabilityReadyBackendsAndError)
{
    LeaseRig rig;
    rig.takeLease();
    // A status of "error" is passed on and is not a loss. Of the backends, "a" is left out because
    // its ready is the number 1, the empty id is skipped and the second "b" is merged, which
    // leaves b, c in reply order.
    rig.server.enqueue (ScriptedHttpServer::Reply::json (
        200, "{\"status\":\"error\",\"instanceId\":\"instance-1\",\"capabilities\":{\"fixedLoopLength\":\"true\"},"
             "\"error\":{\"code\":\"MODEL_FAILED\"},\"backends\":[{\"adapterId\":\"b\",\"ready\":true},{\"adapterId\":\"a\",\"ready\":1},"
             "{\"adapterId\":\"b\",\"ready\":true},{\"adapterId\":\"\",\"ready\":true},{\"adapterId\":\"c\",\"ready\":true}]}"));
    const auto health = rig.lease.checkHealth();
    ASSERT_EQ (health.loss, std::nullopt);
    EXPECT_EQ (health.status, "error");
    EXPECT_FALSE (health.fixedLoopLength);   // only a JSON true counts
    EXPECT_EQ (health.readyBackends, juce::StringArray ({ "b", "c" }));
    EXPECT_EQ (health.error.getProperty ("code", {}).toString(), "MODEL_FAILED");
}

TEST (EngineLease, TheMusicModelCountsOnlyWhenInstalledAndQualified)
{
    struct Case
    {
        int status;
        std::string body;
        bool available;
    };
    // The flags must be JSON true, so the string "true" does not count, and models must be an
    // array. The 500 case has a good body and still gives false.
    const Case cases[] = {
        { 200, "{\"models\":[{\"id\":\"small-sfx\",\"installed\":true,\"qualified\":true},{\"id\":\"small-music\",\"installed\":true,\"qualified\":true}]}", true },
        { 200, "{\"models\":[{\"id\":\"small-music\",\"installed\":true,\"qualified\":false}]}", false },
        { 200, "{\"models\":[{\"id\":\"small-music\",\"installed\":\"true\",\"qualified\":true}]}", false },
        { 200, "{\"models\":[{\"id\":\"small-sfx\",\"installed\":true,\"qualified\":true}]}", false },
        { 200, "{\"models\":{}}", false },
        { 500, "{\"models\":[{\"id\":\"small-music\",\"installed\":true,\"qualified\":true}]}", false },
    };
    for (const auto& c : cases)
    {
        LeaseRig rig;
        rig.server.enqueue (ScriptedHttpServer::Reply::json (c.status, c.body));
        EXPECT_EQ (rig.lease.musicModelAvailable(), c.available) << c.body;
        // Asking for models takes no lease first.
        EXPECT_EQ (rig.paths(), (std::vector<std::string> { "GET /v1/models" }));
    }
}

TEST (EngineLease, TheHealthCheckFallsDueAfterTheTimeScheduled)
{
    LeaseRig rig;
    // A new lease keeper is due for a health check at once, before anything is scheduled.
    EXPECT_TRUE (rig.lease.isHealthDue());
    // The argument is a delay from the current clock: 1000 + 1000 = 2000. The check is due at 2000
    // itself, not just after it.
    rig.lease.scheduleHealth (1000);
    EXPECT_EQ (rig.lease.nextHealthDue(), 2000);
    rig.clock = 1999;
    EXPECT_FALSE (rig.lease.isHealthDue());
    rig.clock = 2000;
    EXPECT_TRUE (rig.lease.isHealthDue());
}
