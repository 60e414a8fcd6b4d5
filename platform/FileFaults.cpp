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
    int errorNumber;
    int skip;
};

std::mutex faultMutex;
std::vector<PendingFault> pendingFaults;
// Whether any fault is queued. Written under the mutex; read first without it, so the shipped
// program, which never arms a fault, never takes the mutex on its file operations.
std::atomic<bool> anyFault { false };
} // namespace

void injectFileFault (FileStep step, int errorNumber, int skip)
{
    std::lock_guard<std::mutex> guard (faultMutex);
    pendingFaults.push_back ({ step, errorNumber, skip });
    anyFault.store (true, std::memory_order_release);
}

void clearFileFaults()
{
    std::lock_guard<std::mutex> guard (faultMutex);
    pendingFaults.clear();
    anyFault.store (false, std::memory_order_release);
}

bool takeInjectedFault (FileStep step, int& errorNumber)
{
    if (! anyFault.load (std::memory_order_acquire))
        return false;
    std::lock_guard<std::mutex> guard (faultMutex);
    for (auto it = pendingFaults.begin(); it != pendingFaults.end(); ++it)
    {
        if (it->step != step)
            continue;
        if (it->skip > 0)
        {
            --it->skip;
            return false;
        }
        errorNumber = it->errorNumber;
        pendingFaults.erase (it);
        anyFault.store (! pendingFaults.empty(), std::memory_order_release);
        return true;
    }
    return false;
}
} // namespace marrowick::platform
