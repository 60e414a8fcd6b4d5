#pragma once

#include "standin/EngineContext.h"
#include "core/JsonObject.h"

#include <httplib.h>
#include <juce_core/juce_core.h>

#include <functional>
#include <string>

namespace marrowick::standin
{
using RouteHandler = std::function<void (const httplib::Request&, httplib::Response&)>;

void replyJson (httplib::Response& response, int status, const juce::var& body);
void replyError (httplib::Response& response, int status, const std::string& code, const std::string& message);
// The request's body read as JSON (void when it is not).
juce::var parseBody (const httplib::Request& request);

// Registers the engine's routes behind the same gate: the request is logged, the bearer token and
// (where the route needs one) the lease headers are checked, and the fault switches named after the
// route act before the handler runs:
//   delayMs / delay.<route>=ms       reply late        stall.<route>[=ms]   no reply within any client time-out
//   status.<route>=n [code.<route>=C message.<route>=M]                   reply n with that error
//   malformed.<route>                broken JSON       oversized.<route>[=bytes]  a reply over 4 MiB
//   dieOnRequest=n                   the engine process ends on its n-th request
//   hang                             every route but the controls stalls (an engine that stops answering)
// Each of these may be limited to a number of uses with times.<switch>=n.
class RouteTable
{
public:
    enum class Access
    {
        bearer,
        bearerAndLease
    };

    RouteTable (httplib::Server& server, EngineContext& context) : server (server), context (context) {}

    void get (const std::string& route, const std::string& pattern, Access access, RouteHandler handler);
    void post (const std::string& route, const std::string& pattern, Access access, RouteHandler handler);
    void remove (const std::string& route, const std::string& pattern, Access access, RouteHandler handler);
    // Last: any other path is still behind the bearer token and logged (route "unknown"), then 404.
    void refuseUnknownPaths();

private:
    RouteHandler gate (const std::string& route, Access access, RouteHandler handler);
    bool applyFaults (const std::string& route, httplib::Response& response);

    httplib::Server& server;
    EngineContext& context;
    std::atomic<long long> requestCount { 0 };
};
} // namespace marrowick::standin
