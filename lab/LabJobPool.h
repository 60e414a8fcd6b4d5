#pragma once

#include "lab/LabWorkspaceServices.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace marrowick::lab
{
// The LAB's one background thread: jobs run one at a time in the order added, each with a cancel
// flag it checks between its steps. Shutting down sets the flag of every job, drops those not
// started and then waits for the running one to finish: a job is never killed in the middle of
// writing a file.
class LabJobPool final : public BackgroundRunner
{
public:
    using CancelFlag = std::shared_ptr<std::atomic<bool>>;
    using Job = std::function<void (const std::atomic<bool>& cancelled)>;

    LabJobPool();
    ~LabJobPool() override;

    // Queues the job; its flag can be set by the caller (Escape on a stem render) or at shutdown.
    CancelFlag add (Job job);
    void runInBackground (std::function<void()> job) override;

    // Cancels everything and waits for the running job; nothing runs afterwards.
    void shutdown();

    // Jobs queued or running.
    size_t pendingJobs() const;

private:
    struct Entry
    {
        Job job;
        CancelFlag cancelled;
    };

    void run();

    mutable std::mutex lock;
    std::condition_variable wake;
    std::deque<Entry> queue;
    CancelFlag running;
    bool stopping = false;
    std::thread worker;
};
} // namespace marrowick::lab
