/*
 * Keeps a mutex-guarded queue of callbacks: add appends at the back, runNext takes one from the
 * front and calls it.
 */
#include "core/PostedWork.h"

namespace marrowick
{
void PostedWork::add (std::function<void()> work)
{
    const std::lock_guard<std::mutex> held (lock);
    waiting.push_back (std::move (work));
}

bool PostedWork::runNext()
{
    std::function<void()> next;
    {
        const std::lock_guard<std::mutex> held (lock);
        if (waiting.empty())
            return false;
        // Moved out first, because pop_front destroys the element.
        next = std::move (waiting.front());
        waiting.pop_front();
    }
    // Run outside the lock: a completion may post again.
    next();
    return true;
}

int PostedWork::runAll()
{
    int ran = 0;
    while (runNext())
        ++ran;
    return ran;
}
} // namespace marrowick
