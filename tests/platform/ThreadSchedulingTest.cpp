// A thread's scheduling read and taken on by another thread, and a refused one leaving it as it was.
#include "platform/ThreadScheduling.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <thread>

using namespace marrowick::platform;

namespace
{
ThreadScheduling packed (int policy, int priority)
{
    return (static_cast<ThreadScheduling> (static_cast<std::uint32_t> (policy)) << 32) | static_cast<std::uint32_t> (priority);
}

// Runs the function on a fresh thread, so that what it changes ends with that thread.
template <typename Function>
void onOwnThread (Function f)
{
    std::thread thread (f);
    thread.join();
}
} // namespace

TEST (ThreadScheduling, IsReadAndTakenOnByAnotherThread)
{
    ThreadScheduling ordinary = 1, batch = 0, taken = 0;
    bool adopted = false;
    onOwnThread ([&] { ordinary = currentThreadScheduling(); });
    EXPECT_EQ (ordinary, packed (SCHED_OTHER, 0));

    // The batch class needs no right of its own.
    onOwnThread ([&] {
        adopted = adoptThreadScheduling (packed (SCHED_BATCH, 0));
        batch = currentThreadScheduling();
    });
    ASSERT_TRUE (adopted);
    EXPECT_EQ (batch, packed (SCHED_BATCH, 0));

    onOwnThread ([&] {
        (void) adoptThreadScheduling (batch);
        adopted = adoptThreadScheduling (ordinary);
        taken = currentThreadScheduling();
    });
    EXPECT_TRUE (adopted);
    EXPECT_EQ (taken, ordinary);
}

TEST (ThreadScheduling, ARefusedSchedulingLeavesTheThreadAsItWas)
{
    struct Case
    {
        const char* name;
        ThreadScheduling scheduling;
    };
    const Case cases[] = {
        { "no such class", packed (77, 0) },
        { "a priority the ordinary class does not have", packed (SCHED_OTHER, 5) },
        { "a real-time priority out of range", packed (SCHED_FIFO, 1000) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        bool adopted = true;
        ThreadScheduling before = 1, after = 0;
        onOwnThread ([&] {
            before = currentThreadScheduling();
            adopted = adoptThreadScheduling (c.scheduling);
            after = currentThreadScheduling();
        });
        EXPECT_FALSE (adopted);
        EXPECT_EQ (after, before);
    }
}
