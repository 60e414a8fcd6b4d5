#include "lab/LabJobPool.h"

#include <gtest/gtest.h>

#include <memory>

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
