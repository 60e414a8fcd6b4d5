/*
 * Wraps route handlers in a common gate and registers them with the HTTP server. A request is
 * counted and logged, may be delayed, then has its bearer token and lease checked, then meets the
 * fault switches, and reaches its handler only if none of these answered it. The switches, token,
 * leases and log come from the shared engine context. The catch-all routes must be registered
 * after the real ones.
 */
#include "standin/RouteTable.h"

#include <openssl/crypto.h>
#include <unistd.h>

namespace marrowick::standin
{
void replyJson (httplib::Response& response, int status, const juce::var& body)
{
    response.status = status;
    response.set_content (juce::JSON::toString (body, true).toStdString(), "application/json");
}

void replyError (httplib::Response& response, int status, const std::string& code, const std::string& message)
{
    replyJson (response, status,
               jsonObject ({ { "error", jsonObject ({ { "code", juce::String (code) }, { "message", juce::String (message) } }) } }));
}

juce::var parseBody (const httplib::Request& request)
{
    return juce::JSON::parse (juce::String::fromUTF8 (request.body.data(), (int) request.body.size()));
}

void RouteTable::get (const std::string& route, const std::string& pattern, Access access, RouteHandler handler)
{
    server.Get (pattern, gate (route, access, std::move (handler)));
}

void RouteTable::post (const std::string& route, const std::string& pattern, Access access, RouteHandler handler)
{
    server.Post (pattern, gate (route, access, std::move (handler)));
}

void RouteTable::remove (const std::string& route, const std::string& pattern, Access access, RouteHandler handler)
{
    server.Delete (pattern, gate (route, access, std::move (handler)));
}

void RouteTable::refuseUnknownPaths()
{
    // The server tries patterns in the order they were registered, so ".*" placed earlier would
    // hide later routes. Going through the gate means a caller without the token gets 401 here,
    // not 404.
    const auto handler = gate ("unknown", Access::bearer, [] (const httplib::Request&, httplib::Response& response)
                               { replyError (response, 404, "NOT_FOUND", "no such endpoint"); });
    server.Get (".*", handler);
    server.Post (".*", handler);
    server.Delete (".*", handler);
}

// Returns true when it has written the reply, and the caller must then skip the handler. The first
// matching switch wins: a stall comes before a status, a status before a malformed or oversized
// body.
bool RouteTable::applyFaults (const std::string& route, httplib::Response& response)
{
    auto& switches = context.switches;
    if (switches.consume ("stall." + route) || (route != "control" && switches.consume ("hang")))
    {
        // Longer than any client time-out (the longest is 120 s); a value above 1 sets the time in ms.
        const auto stall = switches.number (switches.has ("stall." + route) ? "stall." + route : "hang", 1);
        // stall.health=2500 waits up to 2500 ms, while a value of 1 waits up to 130000 ms.
        context.waitWhileRunning (std::chrono::milliseconds (stall > 1 ? stall : 130000));
        replyError (response, 503, "STOPPING", "engine stopping");
        return true;
    }
    if (switches.consume ("status." + route))
    {
        const auto status = (int) switches.number ("status." + route, 500);
        const auto code = switches.text ("code." + route);
        // status.health=503 alone replies 503 with an empty object; adding code.health or
        // message.health turns the body into an error object.
        if (code.empty() && ! switches.has ("message." + route))
            replyJson (response, status, jsonObject ({}));
        else
            replyError (response, status, code, switches.text ("message." + route));
        return true;
    }
    if (switches.consume ("malformed." + route))
    {
        response.status = 200;
        // The text stops after a key, so parsing fails although the status and content type look
        // like a normal reply.
        response.set_content ("{\"status\": \"ok\", \"instanceId\": ", "application/json");
        return true;
    }
    if (switches.consume ("oversized." + route))
    {
        // Valid JSON of exactly the asked size: {"pad":"..."} (4 MiB and one byte by default).
        auto size = (size_t) switches.number ("oversized." + route, 4 * 1024 * 1024 + 1);
        // A value of 0 or 1 counts as a plain switch without a size.
        if (size <= 1)
            size = 4 * 1024 * 1024 + 1;
        // Head and tail take 8 and 2 characters, so a size of 100 gets 90 of padding; sizes below
        // 10 still give the bare 10 characters.
        const std::string head = "{\"pad\":\"", tail = "\"}";
        response.status = 200;
        response.set_content (head + std::string (size > head.size() + tail.size() ? size - head.size() - tail.size() : 0, 'x') + tail,
                              "application/json");
        return true;
    }
    return false;
}

// The returned handler copies the route, access and inner handler but keeps a pointer to this
// table, so the table must outlive the server's use of it.
RouteHandler RouteTable::gate (const std::string& route, Access access, RouteHandler handler)
{
    return [this, route, access, handler] (const httplib::Request& request, httplib::Response& response)
    {
        // Requests may run on several threads, so the atomic increment gives each its own number,
        // and the local copy is what dieOnRequest is compared with.
        const auto count = ++requestCount;
        const auto expected = "Bearer " + context.token;
        const auto given = request.get_header_value ("Authorization");
        // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from
        // both; its time does not depend on where they differ.
        const auto authorised = given.size() == expected.size() && CRYPTO_memcmp (given.data(), expected.data(), given.size()) == 0;
        const auto leaseId = request.get_header_value ("X-MW-Lease-Id");
        const auto sessionToken = request.get_header_value ("X-MW-Session-Token");
        // Judged on arrival, before any delay, so a lease that runs out during the delay still
        // counts as live for this request.
        const auto leaseCheck = context.leases.check (leaseId, sessionToken);

        RequestLog::Entry entry { request.method, request.path, {}, request.body };
        for (const auto* name : { "Accept", "Content-Type", "Authorization", "X-MW-Lease-Id", "X-MW-Session-Token",
                                  "X-MW-Generation-Token" })
        {
            if (! request.has_header (name))
                continue;
            std::string value = request.get_header_value (name);
            // A right session token whose lease has expired is logged as "<invalid>" too, since
            // only a live lease counts.
            if (std::string (name) == "Authorization")
                value = authorised ? "Bearer <valid>" : "<invalid>";
            else if (std::string (name) == "X-MW-Session-Token")
                value = leaseCheck == LeaseTable::Check::live ? "<valid>" : "<invalid>";
            else if (std::string (name) == "X-MW-Generation-Token")
                value = "<given>"; // a credential like the others: its presence is logged, never its value
            entry.headers.emplace_back (name, value);
        }
        // Logging comes before the crash switch and the refusals, so those requests are recorded
        // as well.
        context.requests.add (std::move (entry));

        if (context.switches.number ("dieOnRequest", 0) == count)
            ::_exit (137); // a crash: the discovery record stays behind

        // The route's own delay replaces the general one: with delayMs=200 and delay.health=50,
        // health waits 50 ms and models 200. The control route ignores delayMs.
        const auto delay = context.switches.number ("delay." + route, route == "control" ? 0 : context.switches.number ("delayMs", 0));
        if (delay > 0)
            context.waitWhileRunning (std::chrono::milliseconds (delay));

        if (! authorised)
            return replyError (response, 401, "UNAUTHORIZED", "bearer token missing or wrong");
        if (access == Access::bearerAndLease && ! context.switches.has ("leaseless")
            && leaseCheck != LeaseTable::Check::live)
            return replyError (response, 401, "LEASE_REQUIRED", "a live lease is required");
        // Faults come after the access checks, so a refused request does not use up a limited
        // switch here.
        if (applyFaults (route, response))
            return;
        handler (request, response);
    };
}
} // namespace marrowick::standin
