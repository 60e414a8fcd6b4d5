#include "platform/FileFaults.h"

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
bool anyFault = false; // read under the mutex; keeps the common path cheap to reason about
} // namespace

void injectFileFault (FileStep step, int errorNumber, int skip)
{
    std::lock_guard<std::mutex> guard (faultMutex);
    pendingFaults.push_back ({ step, errorNumber, skip });
    anyFault = true;
}

void clearFileFaults()
{
    std::lock_guard<std::mutex> guard (faultMutex);
    pendingFaults.clear();
    anyFault = false;
}

bool takeInjectedFault (FileStep step, int& errorNumber)
{
    std::lock_guard<std::mutex> guard (faultMutex);
    if (! anyFault)
        return false;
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
        anyFault = ! pendingFaults.empty();
        return true;
    }
    return false;
}
} // namespace marrowick::platform
