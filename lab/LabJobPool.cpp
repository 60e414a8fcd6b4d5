/*
 * Runs queued jobs one after another on a single worker thread. Callers insert under the lock and
 * wake the worker, which takes the front entry, runs it unlocked and then clears the running mark.
 * The same lock guards the queue, the running mark and the stopping flag, so a job always counts
 * as either waiting or running until it is done.
 */
#include "lab/LabJobPool.h"

#include <algorithm>

namespace marrowick::lab
{
// The thread starts at once and uses the other members, so worker has to stay the last one
// declared.
LabJobPool::LabJobPool() : worker ([this] { run(); })
{
}

LabJobPool::~LabJobPool()
{
    shutdown();
}

LabJobPool::CancelFlag LabJobPool::add (Job job)
{
    return queue (std::move (job), false);
}

LabJobPool::CancelFlag LabJobPool::addUrgent (Job job)
{
    return queue (std::move (job), true);
}

LabJobPool::CancelFlag LabJobPool::queue (Job job, bool urgent)
{
    auto flag = std::make_shared<std::atomic<bool>> (false);
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (stopping)
        {
            // After shutdown even an urgent job is dropped; the flag returned already set is the
            // caller's only sign of it.
            flag->store (true);
            return flag;
        }
        // Urgent entries always form the front of the queue.
        const auto position = urgent ? std::find_if (waiting.begin(), waiting.end(), [] (const Entry& e) { return ! e.urgent; })
                                     : waiting.end();
        // With U1, O1, O2 waiting, an urgent U2 goes in before O1, giving U1, U2, O1, O2.
        waiting.insert (position, { std::move (job), flag, urgent });
    }
    wake.notify_one();
    return flag;
}

void LabJobPool::runInBackground (std::function<void()> job)
{
    add ([job = std::move (job)] (const std::atomic<bool>&) { job(); });
}

void LabJobPool::shutdown()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        stopping = true;
        for (auto& entry : waiting)
            if (! entry.urgent)
                entry.cancelled->store (true);
        waiting.erase (std::remove_if (waiting.begin(), waiting.end(), [] (const Entry& e) { return ! e.urgent; }), waiting.end());
        if (running != nullptr && ! runningUrgent)
            running->store (true);
    }
    wake.notify_all();
    // A second call, such as the destructor's after an explicit shutdown, finds nothing to join. A
    // job must not call this, since the worker cannot join itself.
    if (worker.joinable())
        worker.join();
}

size_t LabJobPool::pendingJobs() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return waiting.size() + (running != nullptr ? 1 : 0);
}

bool LabJobPool::waitUntilIdle (int timeoutMs) const
{
    const auto start = juce::Time::getMillisecondCounter();
    while (pendingJobs() > 0)
    {
        // Unsigned subtraction survives the counter's wrap: from 4294967290 to 4 is 10 ms.
        if ((int64_t) (juce::Time::getMillisecondCounter() - start) >= (int64_t) timeoutMs)
            return false;
        juce::Thread::sleep (10);
    }
    return true;
}

void LabJobPool::run()
{
    juce::Thread::setCurrentThreadName ("LAB jobs");
    for (;;)
    {
        Entry entry;
        {
            std::unique_lock<std::mutex> guard (lock);
            wake.wait (guard, [this] { return stopping || ! waiting.empty(); });
            if (waiting.empty())
                return;  // stopping, and every urgent job has run
            entry = std::move (waiting.front());
            waiting.pop_front();
            running = entry.cancelled;
            runningUrgent = entry.urgent;
        }
        // Run without the lock, so a job may queue further jobs. It must not let an exception out,
        // as nothing here catches it and the program would end.
        entry.job (*entry.cancelled);
        const std::lock_guard<std::mutex> guard (lock);
        running = nullptr;
        runningUrgent = false;
    }
}
} // namespace marrowick::lab
