/*
 * Keeps a lease on one engine instance and reads the engine's health and model list over the same
 * HTTP client. checkHealth() goes through hold() first, so its request is sent only when the lease
 * was just taken or renewed, or is not yet due for renewal. The lease id, the heartbeat deadline
 * and the client's credentials belong together: hold() sets them and drop() clears them.
 * expectInstance() has to come before the first hold(), because a new lease and each health reply
 * are compared with that id.
 */
#include "session/EngineLease.h"

#include "session/SessionReplies.h"
#include "core/IdText.h"

namespace marrowick
{
using namespace session_replies;

namespace
{
// A lease id goes into request paths as the engine gave it; one that could change the path or the
// request line is not taken.
bool isPathSafeLeaseId (const juce::String& id)
{
    return id.length() <= 128 && holdsOnlyIdCharacters (id);
}

// Only a boolean true counts: a missing member, the number 1 or the text "true" gives false.
bool isTrue (const juce::var& value) { return value.isBool() && (bool) value; }
} // namespace

EngineLease::EngineLease (EngineHttpClient& client, std::function<double()> c, juce::String id)
    : http (client), clock (std::move (c)), client (std::move (id))
{
}

std::optional<EngineFailure> EngineLease::hold()
{
    if (leaseId.isNotEmpty() && clock() < nextHeartbeat)
        return std::nullopt;

    juce::DynamicObject::Ptr body = new juce::DynamicObject();
    body->setProperty ("clientId", client);
    body->setProperty ("client", "marrowick");
    const bool renewing = leaseId.isNotEmpty();
    const auto reply = http.sendPost (renewing ? "/v1/clients/leases/" + leaseId + "/heartbeat" : juce::String ("/v1/clients/leases"),
                                      juce::var (body.get()), 3000);

    if (renewing && (reply.status == 401 || reply.status == 404 || reply.status == 410))
    {
        drop();
        // The lease id is now empty, so this call takes the path of a first lease, where renewing
        // is false; the recursion cannot go deeper than one level.
        return hold();
    }

    // A renewal that fails here leaves the lease id and the passed deadline in place, so the next
    // hold() sends the heartbeat again.
    if (! is2xx (reply.status))
        return EngineFailure { "LEASE_HTTP_" + juce::String (reply.status), engineFailureMessage (reply) };

    if (! renewing)
    {
        const auto parsed = parseReply (reply.body);
        const auto newLeaseId = stringProperty (parsed, "leaseId");
        const auto newToken = stringProperty (parsed, "sessionToken");
        leaseId = newLeaseId;
        http.setLeaseCredentials (leaseId, newToken, {});
        // A token that could break its header line is not a session token of this protocol.
        if (newToken.length() != 64 || ! EngineHttpClient::isHeaderValueSafe (newToken)
            || stringProperty (parsed, "instanceId") != instance)
            return EngineFailure { "LEASE_PROTOCOL", failureText::leaseProtocol };
        if (newLeaseId.isEmpty() || ! isPathSafeLeaseId (newLeaseId))
            return EngineFailure { "LEASE_INVALID", failureText::leaseInvalid };
    }
    // Counted from the reply, not from the request: an answer at 2000 ms puts the next heartbeat
    // at 17000 ms.
    nextHeartbeat = clock() + 15000;
    return std::nullopt;
}

void EngineLease::release()
{
    // The answer is ignored, and the id and credentials stay until drop() clears them.
    if (leaseId.isNotEmpty())
        http.sendDelete ("/v1/clients/leases/" + leaseId, 1000);
}

void EngineLease::drop()
{
    leaseId.clear();
    http.setLeaseCredentials ({}, {}, {});
    nextHeartbeat = 0;
}

EngineHealth EngineLease::checkHealth()
{
    EngineHealth out;
    if ((out.loss = hold()))
        return out;

    const auto reply = http.sendGet ("/v1/health", 3000);
    if (! is2xx (reply.status))
    {
        out.loss = EngineFailure { "HEALTH_HTTP_" + juce::String (reply.status), failureText::engineLost };
        return out;
    }
    const auto health = parseReply (reply.body);
    if (stringProperty (health, "instanceId") != instance)
    {
        out.loss = EngineFailure { "HEALTH_INSTANCE_CHANGED", failureText::engineLost };
        return out;
    }

    out.status = stringProperty (health, "status");
    out.fixedLoopLength = isTrue (health.getProperty ("capabilities", {}).getProperty ("fixedLoopLength", {}));
    out.error = health.getProperty ("error", {});
    if (auto* backends = health.getProperty ("backends", {}).getArray())
        for (const auto& b : *backends)
        {
            const auto adapter = stringProperty (b, "adapterId");
            if (isTrue (b.getProperty ("ready", {})) && adapter.isNotEmpty())
                out.readyBackends.addIfNotAlreadyThere (adapter);
        }
    return out;
}

bool EngineLease::musicModelAvailable()
{
    const auto models = http.sendGet ("/v1/models", 3000);
    // A failed request or a models member that is no array ends as false, so false does not prove
    // that the model is absent.
    const auto listed = is2xx (models.status) ? parseReply (models.body).getProperty ("models", {}) : juce::var();
    if (auto* list = listed.getArray())
        for (const auto& m : *list)
            if (stringProperty (m, "id") == "small-music" && isTrue (m.getProperty ("installed", {}))
                && isTrue (m.getProperty ("qualified", {})))
                return true;
    return false;
}
} // namespace marrowick
