#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>

namespace marrowick::standin
{
// The clients' leases on the engine. A lease lives for its time to live after its creation or last
// heartbeat (a time to live of 0 never ends); an expired lease is remembered for a while so that it can
// be told apart from an unknown one.
class LeaseTable
{
public:
    using Clock = std::chrono::steady_clock;

    struct Lease
    {
        std::string leaseId;      // 32 lower-case hex
        std::string sessionToken; // 64 lower-case hex
        std::string clientId;
        Clock::time_point expires;
    };

    enum class Check
    {
        live,
        unknown,
        expired,
        wrongToken
    };

    explicit LeaseTable (std::chrono::milliseconds timeToLive) : ttl (timeToLive) {}

    Lease create (const std::string& clientId);
    Check check (const std::string& leaseId, const std::string& sessionToken) const;
    Check renew (const std::string& leaseId, const std::string& sessionToken);
    // Only the holder of the lease (its session token) may release it, expired or not.
    bool release (const std::string& leaseId, const std::string& sessionToken);
    bool anyLive() const;
    std::chrono::milliseconds timeToLive() const { return ttl; }
    // Every lease ages by `time` at once, as if that much time had passed (a test control).
    void age (std::chrono::milliseconds time);

private:
    Check checkLocked (const std::string& leaseId, const std::string& sessionToken) const;
    // The table's time: the clock plus the time aged. Called under the lock.
    Clock::time_point now() const { return Clock::now() + aged; }
    Clock::time_point expiryFromNow() const;

    mutable std::mutex lock;
    std::map<std::string, Lease> leases;
    std::chrono::milliseconds ttl;
    std::chrono::milliseconds aged { 0 };
};
} // namespace marrowick::standin
