/*
 * Hands out leases and judges them by id, session token and expiry. The map and the aged offset
 * are guarded by one mutex, which the public operations take before they call the private helpers.
 * Checking, renewing and releasing share one judgement, so they agree on what counts as live.
 */
#include "standin/LeaseTable.h"

#include "standin/RandomIds.h"

namespace marrowick::standin
{
// Reads the aged offset through now(), so the caller must hold the lock.
LeaseTable::Clock::time_point LeaseTable::expiryFromNow() const
{
    return ttl.count() > 0 ? now() + ttl : Clock::time_point::max();
}

LeaseTable::Lease LeaseTable::create (const std::string& clientId)
{
    Lease lease { randomHex (16), randomHex (32), clientId, {} };
    std::scoped_lock guard (lock);
    // A lease goes once it is more than ten lifetimes past its expiry: with a 30 s lifetime it is
    // remembered for 300 s. With a lifetime of 0 the expiry is the maximum time point, so nothing
    // is dropped.
    lease.expires = expiryFromNow();
    // Forget leases long expired, so a long-running engine does not collect them.
    for (auto it = leases.begin(); it != leases.end();)
        it = it->second.expires < now() - 10 * ttl ? leases.erase (it) : std::next (it);
    leases[lease.leaseId] = lease;
    return lease;
}

// Callers hold the lock already; std::mutex is not recursive, so locking here again would be an
// error. The token is compared before the expiry, so a wrong token on an expired lease gives
// wrongToken.
LeaseTable::Check LeaseTable::checkLocked (const std::string& leaseId, const std::string& sessionToken) const
{
    const auto found = leases.find (leaseId);
    if (found == leases.end())
        return Check::unknown;
    if (found->second.sessionToken != sessionToken)
        return Check::wrongToken;
    return found->second.expires < now() ? Check::expired : Check::live;
}

LeaseTable::Check LeaseTable::check (const std::string& leaseId, const std::string& sessionToken) const
{
    std::scoped_lock guard (lock);
    return checkLocked (leaseId, sessionToken);
}

LeaseTable::Check LeaseTable::renew (const std::string& leaseId, const std::string& sessionToken)
{
    std::scoped_lock guard (lock);
    const auto result = checkLocked (leaseId, sessionToken);
    // An expired lease is not revived; its client has to create a new one.
    if (result == Check::live)
        leases[leaseId].expires = expiryFromNow();
    return result;
}

bool LeaseTable::release (const std::string& leaseId, const std::string& sessionToken)
{
    std::scoped_lock guard (lock);
    const auto result = checkLocked (leaseId, sessionToken);
    return (result == Check::live || result == Check::expired) && leases.erase (leaseId) != 0;
}

bool LeaseTable::anyLive() const
{
    std::scoped_lock guard (lock);
    for (const auto& [id, lease] : leases)
        if (lease.expires >= now())
            return true;
    return false;
}

void LeaseTable::age (std::chrono::milliseconds time)
{
    std::scoped_lock guard (lock);
    // Shifting the clock leaves the stored expiries alone, so leases created afterwards still get
    // their full lifetime.
    aged += time;
}
} // namespace marrowick::standin
