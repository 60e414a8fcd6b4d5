#include "platform/FileFaults.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace marrowick::platform
{
namespace
{
struct PendingFault
{
    FileStep step;
    FileFault fault;
    int skip;
};

std::mutex faultMutex;
std::vector<PendingFault> pendingFaults;
// Whether any fault is queued. Written under the mutex; read first without it, so the shipped
// program, which never arms a fault, never takes the mutex on its file operations.
std::atomic<bool> anyFault { false };
} // namespace

void injectFileFault (FileStep step, FileFault fault, int skip)
{
    std::lock_guard<std::mutex> guard (faultMutex);
    pendingFaults.push_back ({ step, fault, skip });
    anyFault.store (true, std::memory_order_release);
}

void clearFileFaults()
{
    std::lock_guard<std::mutex> guard (faultMutex);
    pendingFaults.clear();
    anyFault.store (false, std::memory_order_release);
}

std::optional<FileFault> takeInjectedFault (FileStep step)
{
    if (! anyFault.load (std::memory_order_acquire))
        return std::nullopt;
    std::lock_guard<std::mutex> guard (faultMutex);
    for (auto it = pendingFaults.begin(); it != pendingFaults.end(); ++it)
    {
        if (it->step != step)
            continue;
        if (it->skip > 0)
        {
            --it->skip;
            return std::nullopt;
        }
        const auto fault = it->fault;
        pendingFaults.erase (it);
        anyFault.store (! pendingFaults.empty(), std::memory_order_release);
        return fault;
    }
    return std::nullopt;
}
} // namespace marrowick::platform
