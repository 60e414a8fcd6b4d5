/*
 * Answers the requests that open, renew and end a client's lease, and those that report the
 * engine's health and models. Lease state lives in the context's lease table; the handlers turn
 * its results into HTTP replies. Fault switches alter what a reply says, not the stored lease. A
 * client first creates a lease, since the health and model routes demand one at the gate.
 */
#include "standin/SessionRoutes.h"

#include "standin/JobRequest.h"

namespace marrowick::standin
{
namespace
{
using Access = RouteTable::Access;

// Part seconds are cut off, so 1500 ms is reported as 1.
int ttlSeconds (const EngineContext& context)
{
    return (int) std::chrono::duration_cast<std::chrono::seconds> (context.leases.timeToLive()).count();
}

void createLease (EngineContext& context, const httplib::Request& request, httplib::Response& response)
{
    // A body that is not JSON parses to a void value; looking up a property in it gives an empty
    // text, so the lookup may come before the isObject test.
    const auto body = parseBody (request);
    const auto clientId = body["clientId"].toString();
    if (! body.isObject() || ! isClientId (clientId.toStdString()))
        return replyError (response, 400, "INVALID_REQUEST", "clientId must be 32 lower-case hex digits");
    // The table keeps the true id and token. The switches below change only the copies sent back,
    // so a client that accepts an altered one cannot use the lease with it.
    const auto lease = context.leases.create (clientId.toStdString());
    auto& switches = context.switches;
    auto leaseId = juce::String (lease.leaseId);
    // "nonhex" puts "lease-" before the 32 digits, giving 38 characters that are not all hex.
    if (switches.text ("leaseId") == "empty")
        leaseId = {};
    else if (switches.text ("leaseId") == "nonhex")
        leaseId = "lease-" + leaseId;
    auto token = juce::String (lease.sessionToken);
    // Leaves 63 of the 64 digits.
    if (switches.text ("leaseToken") == "short")
        token = token.dropLastCharacters (1);
    replyJson (response, 201,
               jsonObject ({ { "leaseId", leaseId },
                         { "sessionToken", token },
                         { "instanceId", juce::String (switches.text ("leaseInstance", context.instanceId())) },
                         { "ttlSec", ttlSeconds (context) } }));
}

// The lease named in the path must be the one in the headers; unknown gives 404, expired 410.
void renewLease (EngineContext& context, const httplib::Request& request, httplib::Response& response)
{
    // The id is the first group of the route's pattern, so this handler needs a pattern with that
    // group.
    const auto leaseId = request.matches[1].str();
    const auto headerId = request.get_header_value ("X-MW-Lease-Id");
    // A missing header is accepted here and only a different one is refused; releasing a lease
    // demands the header.
    if (! headerId.empty() && headerId != leaseId)
        return replyError (response, 401, "LEASE_MISMATCH", "the path and header leases differ");
    // The table checks and extends under one lock, so the result describes the lease as it was
    // when renewed or refused.
    switch (context.leases.renew (leaseId, request.get_header_value ("X-MW-Session-Token")))
    {
        case LeaseTable::Check::live:
            return replyJson (response, 200, jsonObject ({ { "leaseId", juce::String (leaseId) }, { "ttlSec", ttlSeconds (context) } }));
        case LeaseTable::Check::unknown: return replyError (response, 404, "LEASE_UNKNOWN", "no such lease");
        case LeaseTable::Check::expired: return replyError (response, 410, "LEASE_EXPIRED", "the lease expired");
        case LeaseTable::Check::wrongToken: return replyError (response, 401, "LEASE_TOKEN", "wrong session token");
    }
}

// Only with the lease's own headers: another client holding the bearer token cannot end it.
void releaseLease (EngineContext& context, const httplib::Request& request, httplib::Response& response)
{
    const auto leaseId = request.matches[1].str();
    // An expired lease can still be released. An unknown id, a wrong token and a second release
    // all get the same 404, so the reply does not tell them apart.
    if (request.get_header_value ("X-MW-Lease-Id") != leaseId
        || ! context.leases.release (leaseId, request.get_header_value ("X-MW-Session-Token")))
        return replyError (response, 404, "NOT_FOUND", "no such lease");
    response.status = 204;
}

// Lists the default adapter first, then the two fixed ids. With "full-v1" as default the list has
// two entries; with an id outside the fixed pair it has three.
juce::var backendsOf (const EngineContext& context)
{
    const auto mode = context.switches.text ("backends");
    juce::Array<juce::var> list;
    if (mode == "none")
        return list;
    const auto ready = mode != "notready";
    const auto first = juce::String (context.settings.defaultAdapter);
    list.add (jsonObject ({ { "adapterId", first }, { "ready", ready } }));
    if (mode == "duplicate")
        list.add (jsonObject ({ { "adapterId", first }, { "ready", ready } }));
    // Skipping the default here keeps it from appearing twice, so a repeated entry comes only from
    // the "duplicate" mode.
    for (const auto* id : { "full-v1", "reviewed-v1" })
        if (first != id)
            list.add (jsonObject ({ { "adapterId", juce::String (id) }, { "ready", ready } }));
    return list;
}

// The status is chosen in a fixed order: an error first, then loading, then the healthStatus
// switch, then "ok". The HTTP status is 200 in each case, so a client has to read the status
// field.
void health (EngineContext& context, httplib::Response& response)
{
    auto& switches = context.switches;
    // healthLoadingMs=3000 reports "loading" for the first 3 s after the start; the default of 0
    // ends that phase at once.
    const auto loadingFor = std::chrono::milliseconds (switches.number ("healthLoadingMs", 0));
    std::string status = "ok";
    juce::var error;
    if (switches.has ("healthError") || ! context.modelLoadError.empty())
    {
        status = "error";
        // The healthError switch supplies the code even when a model load failed, but the message
        // of a real load failure is kept.
        const auto code = switches.text ("healthError", "ENGINE_FILES_MISSING");
        error = jsonObject ({ { "code", juce::String (code) },
                          { "message", juce::String (context.modelLoadError.empty() ? "fault switch" : context.modelLoadError) } });
    }
    else if (EngineContext::Clock::now() < context.started + loadingFor)
        status = "loading";
    else if (switches.has ("healthStatus"))
        status = switches.text ("healthStatus");

    auto reply = jsonObject ({ { "status", juce::String (status) },
                           { "instanceId", juce::String (switches.text ("healthInstance", context.instanceId())) },
                           { "device", juce::String (context.settings.device) },
                           { "capabilities", jsonObject ({ { "fixedLoopLength", switches.text ("fixedLoopLength") != "false" } }) },
                           { "backends", backendsOf (context) },
                           { "queue", jsonObject ({ { "depth", context.queueDepth.load() },
                                                { "max", context.settings.queueMax } }) } });
    // Added only when set, so other replies have no "error" key at all. The pointer refers to the
    // object that reply already holds, so the change shows in it.
    if (! error.isVoid())
        reply.getDynamicObject()->setProperty ("error", error);
    replyJson (response, 200, reply);
}

// The switches touch small-music alone; small-sfx is reported as installed and qualified whatever
// they say.
void models (EngineContext& context, httplib::Response& response)
{
    const auto& switches = context.switches;
    juce::Array<juce::var> list;
    list.add (jsonObject ({ { "id", "small-sfx" }, { "installed", true }, { "qualified", true } }));
    list.add (jsonObject ({ { "id", "small-music" },
                        { "installed", ! switches.has ("musicUnavailable") },
                        { "qualified", ! switches.has ("musicUnqualified") } }));
    replyJson (response, 200, jsonObject ({ { "models", list } }));
}
} // namespace

void addSessionRoutes (RouteTable& routes, EngineContext& context)
{
    // The handlers copy this pointer and run long after this function returns, so the context must
    // outlive the routes.
    auto* c = &context;
    // The three lease routes ask for the bearer token alone: a new client has no lease yet, and
    // the other two judge the lease themselves so they can answer 404 or 410 instead of the gate's
    // 401.
    routes.post ("lease", "/v1/clients/leases", Access::bearer,
                 [c] (const auto& request, auto& response) { createLease (*c, request, response); });
    routes.post ("heartbeat", R"(/v1/clients/leases/([^/]+)/heartbeat)", Access::bearer,
                 [c] (const auto& request, auto& response) { renewLease (*c, request, response); });
    // The group stops at a slash, so a DELETE on a path ending in /heartbeat does not match.
    routes.remove ("release", R"(/v1/clients/leases/([^/]+))", Access::bearer,
                   [c] (const auto& request, auto& response) { releaseLease (*c, request, response); });
    // The route name is also the suffix of its fault switches, as in stall.health, so renaming it
    // changes which switches apply.
    routes.get ("health", "/v1/health", Access::bearerAndLease, [c] (const auto&, auto& response) { health (*c, response); });
    routes.get ("models", "/v1/models", Access::bearerAndLease, [c] (const auto&, auto& response) { models (*c, response); });
}
} // namespace marrowick::standin
