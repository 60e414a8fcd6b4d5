#include "platform/ThreadScheduling.h"

#include <sched.h>

namespace marrowick::platform
{
// The calls with pid 0 act on the calling thread alone, and are system calls without the thread
// library's lock that pthread_getschedparam takes.
ThreadScheduling currentThreadScheduling() noexcept
{
    const int policy = sched_getscheduler (0);
    sched_param param {};
    if (policy < 0 || sched_getparam (0, &param) != 0)
        return 0;
    return (static_cast<ThreadScheduling> (static_cast<std::uint32_t> (policy)) << 32)
         | static_cast<std::uint32_t> (param.sched_priority);
}

bool adoptThreadScheduling (ThreadScheduling scheduling) noexcept
{
    sched_param param {};
    param.sched_priority = static_cast<int> (static_cast<std::uint32_t> (scheduling));
    return sched_setscheduler (0, static_cast<int> (scheduling >> 32), &param) == 0;
}
} // namespace marrowick::platform
