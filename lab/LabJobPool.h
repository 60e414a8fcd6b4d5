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
// The LAB's one background thread: jobs run one at a time, each with a cancel flag it checks
// between its steps. Ordinary jobs run in the order added; urgent ones (the writes that keep the
// user's work: saves and recovery journals) run before every ordinary job still waiting, in the
// order they were added among themselves, so a save never waits behind a queue of media checks.
// Shutting down sets the flag of every ordinary job, drops those not started, lets the urgent
// ones queued still run and then waits for the last job to finish: a job is never killed in the
// middle of writing a file, and a save asked for before closing is not lost.
class LabJobPool final : public BackgroundRunner
{
public:
    using CancelFlag = std::shared_ptr<std::atomic<bool>>;
    using Job = std::function<void (const std::atomic<bool>& cancelled)>;

    LabJobPool();
    ~LabJobPool() override;

    // Queues the job; its flag can be set by the caller (Escape on a stem render) or at shutdown.
    CancelFlag add (Job job);
    // Queues the job ahead of every ordinary job waiting (behind the running one and the urgent
    // ones added before it); shutdown never sets its flag and still runs it.
    CancelFlag addUrgent (Job job);
    void runInBackground (std::function<void()> job) override;

    // Cancels the ordinary jobs, runs the urgent ones left and waits for them; nothing runs
    // afterwards and nothing more is queued.
    void shutdown();

    // Jobs queued or running.
    size_t pendingJobs() const;
    // Sleeps in steps of 10 ms until no job is queued or running, or the timeout has passed; true
    // when the thread is idle. Only the verification runs' synchronous steps wait so.
    bool waitUntilIdle (int timeoutMs) const;

private:
    struct Entry
    {
        Job job;
        CancelFlag cancelled;
        bool urgent = false;
    };

    CancelFlag queue (Job job, bool urgent);
    void run();

    mutable std::mutex lock;
    std::condition_variable wake;
    std::deque<Entry> waiting;
    CancelFlag running;
    bool runningUrgent = false;
    bool stopping = false;
    std::thread worker;
};
} // namespace marrowick::lab
