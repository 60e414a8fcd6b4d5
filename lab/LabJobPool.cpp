#include "lab/LabJobPool.h"

namespace marrowick::lab
{
LabJobPool::LabJobPool() : worker ([this] { run(); })
{
}

LabJobPool::~LabJobPool()
{
    shutdown();
}

LabJobPool::CancelFlag LabJobPool::add (Job job)
{
    auto flag = std::make_shared<std::atomic<bool>> (false);
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (stopping)
        {
            flag->store (true);
            return flag;
        }
        queue.push_back ({ std::move (job), flag });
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
        for (auto& entry : queue)
            entry.cancelled->store (true);
        queue.clear();
        if (running != nullptr)
            running->store (true);
    }
    wake.notify_all();
    if (worker.joinable())
        worker.join();
}

size_t LabJobPool::pendingJobs() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return queue.size() + (running != nullptr ? 1 : 0);
}

void LabJobPool::run()
{
    juce::Thread::setCurrentThreadName ("LAB jobs");
    for (;;)
    {
        Entry entry;
        {
            std::unique_lock<std::mutex> guard (lock);
            wake.wait (guard, [this] { return stopping || ! queue.empty(); });
            if (stopping)
                return;
            entry = std::move (queue.front());
            queue.pop_front();
            running = entry.cancelled;
        }
        entry.job (*entry.cancelled);
        const std::lock_guard<std::mutex> guard (lock);
        running = nullptr;
    }
}
} // namespace marrowick::lab
