#include "SessionTestRig.h"

#include <gtest/gtest.h>

using namespace sessiontest;
using marrowick::SessionView;

// The session thread sleeps until its next deadline or a command. The watched wake-up tells when the
// thread sleeps with no signal pending, so each step below starts a round of its own, and the sleep
// the thread asks for after that round shows what it waits for; the clock moves only by hand.

TEST (SessionWakeUp, AThreadWithNothingDueSleepsUntilACommandWakesIt)
{
    Rig rig;
    rig.start (false);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.sessionRestored && ! v.verifying; }));
    EXPECT_EQ (rig.wakeUp->settled(), std::optional<int> (-1));

    // Only the queue can end a sleep without a timeout: the test sends no signal of its own.
    rig.session->setPromptDraft ("a short snare", 2.0, 2);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.prompt == "a short snare"; }));
    // The changed draft is saved 500 ms later: the next sleep ends then.
    EXPECT_EQ (rig.wakeUp->settled(), std::optional<int> (500));
    EXPECT_EQ (rig.storage->saveCount(), 0u);
}

TEST (SessionWakeUp, EachDeadlineEndsTheSleepAndNothingRunsBeforeItIsDue)
{
    Rig rig;
    rig.start();
    ASSERT_TRUE (rig.waitConnected());
    // The connect left a save due in 500 ms and the next health check in 1000 ms.
    ASSERT_EQ (rig.wakeUp->settled(), std::optional<int> (500));
    const auto saves = rig.storage->saveCount();
    const int checks = rig.engine.count ("GET /v1/health");

    struct Step
    {
        double advanceMs;
        int sleepMs;
        size_t savesAfter;
        int checksAfter;
    };
    const Step steps[] = {
        { 499, 1, 0, 0 },      // a millisecond before the save
        { 1, 500, 1, 0 },      // the save, then asleep until the health check
        { 499, 1, 1, 0 },
        { 1, 1000, 1, 1 },     // the health check sets the next one a second later
        { 999, 1, 1, 1 },
        { 1, 1000, 1, 2 },
    };
    for (size_t i = 0; i < std::size (steps); ++i)
    {
        rig.advance (steps[i].advanceMs);
        EXPECT_EQ (rig.wakeUp->settled(), std::optional<int> (steps[i].sleepMs)) << i;
        EXPECT_EQ (rig.storage->saveCount(), saves + steps[i].savesAfter) << i;
        EXPECT_EQ (rig.engine.count ("GET /v1/health"), checks + steps[i].checksAfter) << i;
    }
}

TEST (SessionWakeUp, AnActiveJobIsPolledWhenItsPollFallsDue)
{
    Rig rig;
    rig.start();
    ASSERT_TRUE (rig.waitConnected());
    rig.engine.scriptJob ({ FakeEngine::jobBody ("running", {}, 0, 1) });
    rig.session->generate ("a kick", 1.0, 1, {});
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.jobState == "running"; }));
    ASSERT_EQ (rig.wakeUp->settled(), std::optional<int> (250));
    const int polls = rig.engine.count ("GET /v1/jobs/job_1");

    rig.advance (249);
    EXPECT_EQ (rig.wakeUp->settled(), std::optional<int> (1));
    EXPECT_EQ (rig.engine.count ("GET /v1/jobs/job_1"), polls);

    rig.advance (1);
    EXPECT_EQ (rig.wakeUp->settled(), std::optional<int> (250));
    EXPECT_EQ (rig.engine.count ("GET /v1/jobs/job_1"), polls + 1);
}

namespace
{
// A saved session that says results are still being recovered, yet names no job to poll.
struct RecoveryWithoutJobStorage : FakeStorage
{
    marrowick::RestoreNotice restore (const juce::File& folder, bool unsafe, SessionView& state, marrowick::SessionJobRecord& job,
                                      juce::var& drafts) override
    {
        const auto notice = FakeStorage::restore (folder, unsafe, state, job, drafts);
        state.resultsRecoveryPending = true;
        return notice;
    }
};
} // namespace

TEST (SessionWakeUp, ADeadlineItsWorkCouldNotMoveKeepsTheFiftyMillisecondRound)
{
    Rig rig;
    rig.storageOverride = std::make_shared<RecoveryWithoutJobStorage>();
    rig.start();
    ASSERT_TRUE (rig.waitConnected());
    // The poll is due at once but has no job to ask for: the thread waits a round instead of spinning.
    EXPECT_EQ (rig.wakeUp->settled(), std::optional<int> (50));
    EXPECT_EQ (rig.engine.count ("GET /v1/jobs/job_1"), 0);
}

TEST (SessionWakeUp, TheStopWakesASleepingThread)
{
    Rig rig;
    rig.start (false);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.sessionRestored && ! v.verifying; }));
    ASSERT_EQ (rig.wakeUp->settled(), std::optional<int> (-1));
    // Ends only when the stop signals the sleep, which has no timeout.
    rig.session.reset();
    std::lock_guard<std::mutex> g (rig.wakeUp->lock);
    EXPECT_FALSE (rig.wakeUp->asleep);
}
