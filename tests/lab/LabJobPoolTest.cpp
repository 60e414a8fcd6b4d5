#include "lab/LabJobPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace marrowick::lab;

TEST (LabJobPoolTest, ShutdownCancelsTheRunningJobAndDropsTheRest)
{
    std::atomic<bool> started { false }, sawCancel { false }, secondRan { false };
    std::unique_ptr<LabJobPool> pool = std::make_unique<LabJobPool>();
    const auto first = pool->add ([&] (const std::atomic<bool>& cancelled) {
        started = true;
        while (! cancelled.load())
            juce::Thread::sleep (1);
        sawCancel = true;  // the job ends its own step; nothing stops the thread under it
    });
    const auto second = pool->add ([&] (const std::atomic<bool>&) { secondRan = true; });
    while (! started.load())
        juce::Thread::sleep (1);
    pool.reset();
    EXPECT_TRUE (sawCancel.load());
    EXPECT_FALSE (secondRan.load());
    EXPECT_TRUE (first->load());
    EXPECT_TRUE (second->load());
}

namespace
{
// A job that holds the thread until the test opens the gate, so what is queued behind it waits.
struct Gate
{
    std::atomic<bool> entered { false }, open { false };
    LabJobPool::Job job()
    {
        return [this] (const std::atomic<bool>&) {
            entered = true;
            while (! open.load())
                juce::Thread::sleep (1);
        };
    }
    void waitUntilEntered() const
    {
        while (! entered.load())
            juce::Thread::sleep (1);
    }
};

// The names of the jobs in the order they ran; only the job thread appends, the test reads after
// the pool is gone.
struct RunOrder
{
    std::vector<std::string> names;
    LabJobPool::Job job (std::string name)
    {
        return [this, name] (const std::atomic<bool>&) { names.push_back (name); };
    }
};
} // namespace

TEST (LabJobPoolTest, UrgentJobsRunBeforeWaitingOnesInTheOrderTheyCame)
{
    Gate gate;
    RunOrder order;
    auto pool = std::make_unique<LabJobPool>();
    pool->add (gate.job());
    gate.waitUntilEntered();
    pool->add (order.job ("check 1"));
    pool->add (order.job ("check 2"));
    pool->addUrgent (order.job ("save 1"));
    pool->add (order.job ("check 3"));
    pool->addUrgent (order.job ("save 2"));
    gate.open = true;
    while (pool->pendingJobs() > 0)
        juce::Thread::sleep (1);
    pool.reset();
    EXPECT_EQ (order.names, (std::vector<std::string> { "save 1", "save 2", "check 1", "check 2", "check 3" }));
}

TEST (LabJobPoolTest, ShutdownStillRunsTheUrgentJobsAndNeverCancelsThem)
{
    // An urgent job running at shutdown keeps a clear flag and the urgent ones behind it still run;
    // ordinary jobs are cancelled and dropped.
    std::atomic<bool> urgentStarted { false }, mayFinish { false }, flagWhenDone { true };
    RunOrder order;
    LabJobPool pool;
    pool.addUrgent ([&] (const std::atomic<bool>& cancelled) {
        urgentStarted = true;
        while (! mayFinish.load())
            juce::Thread::sleep (1);
        flagWhenDone = cancelled.load();
    });
    while (! urgentStarted.load())
        juce::Thread::sleep (1);
    const auto check = pool.add (order.job ("check"));
    pool.addUrgent (order.job ("journal"));

    std::thread closing ([&] { pool.shutdown(); });
    // Once the pool refuses new jobs (their flags come back set), shutdown has marked every job.
    while (! pool.add ([] (const std::atomic<bool>&) {})->load())
        juce::Thread::sleep (1);
    mayFinish = true;
    closing.join();

    EXPECT_FALSE (flagWhenDone.load());
    EXPECT_TRUE (check->load());
    EXPECT_EQ (order.names, (std::vector<std::string> { "journal" }));
    EXPECT_TRUE (pool.addUrgent ([] (const std::atomic<bool>&) {})->load());  // nothing is queued afterwards
    EXPECT_EQ (pool.pendingJobs(), 0u);
}

TEST (LabJobPoolTest, OrdinaryJobsRunOneAtATimeInTheOrderTheyCame)
{
    // Queued from two threads at once, each thread's jobs keep their order, and no two jobs ever
    // overlap.
    RunOrder order;
    std::atomic<int> inside { 0 }, mostInside { 0 };
    auto pool = std::make_unique<LabJobPool>();
    const auto queueFrom = [&] (const std::string& who) {
        for (int n = 0; n < 40; ++n)
        {
            auto record = order.job (who + std::to_string (n));
            pool->add ([&, record] (const std::atomic<bool>& cancelled) {
                const int now = ++inside;
                mostInside = std::max (mostInside.load(), now);
                record (cancelled);
                --inside;
            });
        }
    };
    std::thread other ([&] { queueFrom ("b"); });
    queueFrom ("a");
    other.join();
    while (pool->pendingJobs() > 0)
        juce::Thread::sleep (1);
    pool.reset();

    EXPECT_EQ (mostInside.load(), 1);
    ASSERT_EQ (order.names.size(), 80u);
    for (const auto* who : { "a", "b" })
    {
        std::vector<std::string> seen;
        for (const auto& name : order.names)
            if (name.rfind (who, 0) == 0)
                seen.push_back (name);
        ASSERT_EQ (seen.size(), 40u) << who;
        for (int n = 0; n < 40; ++n)
            EXPECT_EQ (seen[(size_t) n], who + std::to_string (n));
    }
}
