// The waits the verification runs use: waitForJobs returns once the job thread is idle or the
// timeout has passed and runs nothing the jobs posted; finishJobs also runs what they posted.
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

TEST_F (LabJobs, FinishingJobsRunsTheirCompletionsInOrderOnceAndTheMessageLoopDoesNotRunThemAgain)
{
    auto& w = makeWorkspace (1920, 1080, false);
    auto& controller = w.controller();
    auto order = std::make_shared<juce::StringArray>();

    // A job posts a completion that queues a second job, which posts again: all of it runs here.
    JobGate gate (w);
    w.addJob (
        [&controller, order] (const std::atomic<bool>&)
        {
            controller.post (
                [&controller, order]
                {
                    order->add ("first");
                    controller.addJob ([&controller, order] (const std::atomic<bool>&)
                                       { controller.post ([order] { order->add ("second"); }); });
                });
        });
    controller.post ([order] { order->add ("before the jobs"); });
    gate.release();
    EXPECT_TRUE (controller.finishJobs (20000));
    EXPECT_EQ (order->joinIntoString (","), "before the jobs,first,second");
    EXPECT_EQ (w.pendingJobs(), 0u);

    // The messages the posts left behind find nothing more to run.
    qvtest::pumpMessagesFor (std::chrono::milliseconds (100));
    EXPECT_EQ (order->size(), 3);

    // A job that never ends: the wait gives up at its timeout and says so.
    JobGate held (w);
    EXPECT_FALSE (controller.finishJobs (100));
    held.release();
    EXPECT_TRUE (controller.finishJobs (20000));
}
