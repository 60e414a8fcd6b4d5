/*
 * Registers the handlers that steer a running engine: they change or read the shared EngineContext
 * and answer with JSON or a bare status. The handlers keep a pointer to the context, so it must
 * outlive the routes. A new instance id reaches clients only through the republish callback.
 */
#include "standin/ControlRoutes.h"

#include "standin/RandomIds.h"
#include "core/JsonValues.h"

#include <unistd.h>

namespace marrowick::standin
{
void addControlRoutes (RouteTable& routes, EngineContext& context, std::function<void()> republish)
{
    using Access = RouteTable::Access;
    auto* c = &context;
    routes.post ("control", "/_standin/switches", Access::bearer, [c] (const httplib::Request& request, httplib::Response& response)
    {
        const auto body = parseBody (request);
        auto* members = body.getDynamicObject();
        if (members == nullptr)
            return replyError (response, 400, "INVALID_REQUEST", "an object of switches is expected");
        for (const auto& member : members->getProperties())
        {
            const auto name = member.name.toString().toStdString();
            // JSON null parses to a void value. The body {"a":null,"b":5} therefore erases switch
            // a and sets b to the text "5"; switches not named keep their values.
            if (member.value.isVoid())
                c->switches.erase (name);
            else
                c->switches.set (name, member.value.toString().toStdString());
        }
        replyJson (response, 200, jsonObject ({ { "switches", juce::String (c->switches.toList()) } }));
    });
    routes.get ("control", "/_standin/requests", Access::bearer,
                [c] (const auto&, auto& response) { replyJson (response, 200, c->requests.toVar()); });
    // _exit runs no destructors or exit handlers, so the withdrawal at the end of runEngine never
    // happens and no reply is sent.
    routes.post ("control", "/_standin/crash", Access::bearer, [] (const auto&, auto&) { ::_exit (137); });
    routes.post ("control", "/_standin/new-instance", Access::bearer, [c, republish] (const auto&, auto& response)
    {
        // The id has to change first, since republish reads it from the context.
        c->setInstanceId (randomUuid());
        republish();
        replyJson (response, 200, jsonObject ({ { "instanceId", juce::String (c->instanceId()) } }));
    });
    routes.post ("control", "/_standin/age-leases", Access::bearer, [c] (const httplib::Request& request, httplib::Response& response)
    {
        const auto ms = parseBody (request)["ms"];
        if (! isJsonInteger (ms))
            return replyError (response, 400, "INVALID_REQUEST", "ms must be a whole number of milliseconds");
        c->leases.age (std::chrono::milliseconds ((juce::int64) ms));
        response.status = 204;
    });
    routes.post ("control", "/_standin/stop", Access::bearer, [c] (const auto&, auto& response)
    {
        response.status = 204;
        // This only sets the flag and wakes the waiters; the main thread does the shutting down,
        // so the handler can return and its reply can go out.
        c->requestStop();
    });
}
} // namespace marrowick::standin
