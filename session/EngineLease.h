#pragma once

#include "session/EngineFailure.h"

#include <functional>
#include <optional>

namespace marrowick
{
// What one health check of the engine found, when the engine is not lost.
struct EngineHealth
{
    std::optional<EngineFailure> loss;  // the engine counts as lost: no more below is read
    juce::String status;                // "ok" when ready, "error" when its model failed
    bool fixedLoopLength = false;
    juce::StringArray readyBackends;    // the adapter ids of the ready backends, each once, in order
    juce::var error;                    // the reply's "error" member
};

// The session's lease on one engine instance and the deadlines of its upkeep: the heartbeat every
// 15 s and the health check every second (2 s after a check that could not run). Every request goes
// through the session's client on the session thread.
class EngineLease
{
public:
    EngineLease (EngineHttpClient& http, std::function<double()> clock, juce::String clientId);

    const juce::String& clientId() const { return client; }

    // The instance the engine's discovery record names: a lease or a health reply of any other is refused.
    void expectInstance (const juce::String& instanceId) { instance = instanceId; }
    const juce::String& expectedInstance() const { return instance; }

    bool isHeld() const { return leaseId.isNotEmpty(); }

    // Takes a lease, or renews the one held once its heartbeat is due. A renewal the engine no
    // longer knows (401, 404, 410) takes a new lease at once. The failure makes the engine lost.
    [[nodiscard]] std::optional<EngineFailure> hold();
    // Gives the held lease back to the engine.
    void release();
    // Forgets the lease and its credentials without a request.
    void drop();

    bool isHealthDue() const { return clock() >= nextHealth; }
    double nextHealthDue() const { return nextHealth; }
    void scheduleHealth (double afterMs) { nextHealth = clock() + afterMs; }

    // Holds the lease, then asks the engine for its health.
    [[nodiscard]] EngineHealth checkHealth();
    // True when the engine lists the music model as installed and qualified.
    [[nodiscard]] bool musicModelAvailable();

private:
    EngineHttpClient& http;
    std::function<double()> clock;
    juce::String client, instance, leaseId;
    double nextHeartbeat = 0, nextHealth = 0;

    JUCE_DECLARE_NON_COPYABLE (EngineLease)
};
} // namespace marrowick
