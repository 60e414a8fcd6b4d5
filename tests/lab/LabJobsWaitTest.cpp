// The wait the verification runs use: it returns once the job thread is idle or the timeout has
// passed, and runs nothing that the jobs posted.
#include "WorkspaceFixture.h"

using namespace labtest;

TEST_F (LabJobs, WaitingForJobsReturnsWhenIdleOrAtItsTimeoutAndRunsNoCompletion)
{
    auto& w = makeWorkspace (1920, 1080, false);
    auto& controller = w.controller();
    const auto elapsedMs = [] (juce::uint32 since) { return (int) (juce::Time::getMillisecondCounter() - since); };

    // Idle: at once.
    auto since = juce::Time::getMillisecondCounter();
    EXPECT_TRUE (controller.waitForJobs (20000));
    EXPECT_LT (elapsedMs (since), 1000);

    // A job that holds the thread: a timeout of 0 returns at once, a short one once it has passed.
    JobGate gate (w);
    since = juce::Time::getMillisecondCounter();
    EXPECT_FALSE (controller.waitForJobs (0));
    EXPECT_LT (elapsedMs (since), 1000);
    since = juce::Time::getMillisecondCounter();
    EXPECT_FALSE (controller.waitForJobs (150));
    EXPECT_GE (elapsedMs (since), 150);
    EXPECT_EQ (w.pendingJobs(), 1u) << "the job still runs";

    // A job that posts: the wait ends when it has run, its completion waits for the message loop.
    auto posted = std::make_shared<std::atomic<bool>> (false);
    w.addJob ([posted] (const std::atomic<bool>&) { juce::MessageManager::callAsync ([posted] { posted->store (true); }); });
    gate.release();
    EXPECT_TRUE (controller.waitForJobs (20000));
    EXPECT_EQ (w.pendingJobs(), 0u);
    EXPECT_FALSE (posted->load());
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return posted->load(); }, std::chrono::seconds (10)));
}

TEST_F (LabJobs, PostedResultsRunOnceInOrderWhetherTakenEarlyOrByTheirMessages)
{
    auto& w = makeWorkspace (1920, 1080, false);
    auto& controller = w.controller();
    std::vector<int> ran;
    // Each result posts from the job thread; the second also posts a third when it runs.
    w.addJob ([&controller, &ran] (const std::atomic<bool>&) {
        controller.post ([&ran] { ran.push_back (1); });
        controller.post ([&controller, &ran] {
            ran.push_back (2);
            controller.post ([&ran] { ran.push_back (3); });
        });
    });
    ASSERT_TRUE (controller.waitForJobs (20000));
    EXPECT_TRUE (ran.empty()) << "nothing runs before it is taken";
    controller.runPostedResults();
    EXPECT_EQ (ran, (std::vector<int> { 1, 2, 3 }));
    // Their messages find nothing left.
    EXPECT_TRUE (qvtest::pumpPostedMessages());
    EXPECT_EQ (ran.size(), 3u);

    // Left to the message loop they run as before, once each.
    w.addJob ([&controller, &ran] (const std::atomic<bool>&) { controller.post ([&ran] { ran.push_back (4); }); });
    ASSERT_TRUE (controller.waitForJobs (20000));
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ran.size() == 4; }, std::chrono::seconds (10)));
    controller.runPostedResults();
    EXPECT_TRUE (qvtest::pumpPostedMessages());
    EXPECT_EQ (ran, (std::vector<int> { 1, 2, 3, 4 }));
}
