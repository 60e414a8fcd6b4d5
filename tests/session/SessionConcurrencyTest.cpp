// Commands, cancels and the controller's end arriving from threads other than the session's own;
// run under ThreadSanitizer by scripts/test-tsan.sh.
#include "SessionTestRig.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace sessiontest;
using marrowick::SessionView;

namespace
{
// Runs `body (thread index)` on several threads released together, and waits for them all.
template <typename Body>
void onThreadsAtOnce (int count, Body body)
{
    std::atomic<bool> go { false };
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t)
        threads.emplace_back ([&, t] {
            while (! go.load())
                std::this_thread::yield();
            body (t);
        });
    go = true;
    for (auto& thread : threads)
        thread.join();
}

juce::String promptOf (int thread, int round) { return "t" + juce::String (thread) + "-" + juce::String (round); }
} // namespace

TEST (SessionConcurrency, ConcurrentCommandsAreNeitherLostNorDoubledAndKeepTheirOrder)
{
    Rig rig;
    rig.start();
    ASSERT_TRUE (rig.waitConnected());
    // The job stays running, so only one generation can be in flight.
    rig.engine.scriptJob ({ FakeEngine::jobBody ("running", {}, 0, 1) });
    ASSERT_TRUE (rig.waitUntilIdle());
    const int listings = rig.engine.count ("GET /v1/library");

    constexpr int threads = 4, rounds = 5;
    onThreadsAtOnce (threads, [&] (int t) {
        for (int r = 0; r < rounds; ++r)
        {
            rig.session->requestLibrary();
            rig.session->setPromptDraft (promptOf (t, r), 2.0, 2);
            rig.session->generate ("a kick", 1.0, 1, {});
            rig.session->setSelectFirstResult (r % 2 == 0);
        }
    });
    ASSERT_TRUE (rig.waitUntilIdle());
    rig.deliver();

    EXPECT_EQ (rig.engine.count ("GET /v1/library"), listings + threads * rounds);
    EXPECT_EQ (rig.engine.count ("POST /v1/jobs"), 1);
    // The draft handled last is the last one sent, which is the last of one of the threads.
    juce::StringArray lastOfEachThread;
    for (int t = 0; t < threads; ++t)
        lastOfEachThread.add (promptOf (t, rounds - 1));
    EXPECT_TRUE (lastOfEachThread.contains (rig.views.back().prompt)) << rig.views.back().prompt;
    EXPECT_TRUE (rig.views.back().jobActive);
}

// A generate sent the moment the connect's ready view arrives goes out: the session thread is held
// after each view it posts until the test has looked at it, and the generate is sent while the
// thread is held at the first ready one, before the connect command has returned.
TEST (SessionConcurrency, AGenerateSentOnTheConnectsReadyViewIsKept)
{
    std::mutex lock;
    std::condition_variable changed;
    int posted = 0, looked = 0;
    bool holding = true;
    Rig rig;
    rig.engine.scriptJob ({ FakeEngine::jobBody ("running", {}, 0, 1) });
    rig.afterPost = [&] {
        std::unique_lock<std::mutex> g (lock);
        if (! holding)
            return;
        const int mine = ++posted;
        changed.notify_all();
        changed.wait (g, [&] { return looked >= mine || ! holding; });
    };
    rig.start();

    for (bool sent = false; ! sent;)
    {
        int seen = 0;
        {
            std::unique_lock<std::mutex> g (lock);
            ASSERT_TRUE (changed.wait_for (g, std::chrono::seconds (10), [&] { return posted > looked; }));
            seen = posted;
        }
        rig.deliver();
        if (! rig.views.empty() && rig.views.back().ready)
        {
            EXPECT_TRUE (rig.views.back().connecting); // still inside the connect
            rig.session->generate ("a kick", 1.0, 1, {});
            sent = true;
        }
        std::lock_guard<std::mutex> g (lock);
        looked = seen;
        holding = ! sent;
        changed.notify_all();
    }
    EXPECT_TRUE (qvtest::waitUntil ([&] { return rig.engine.count ("POST /v1/jobs") == 1; }, std::chrono::seconds (10)));
    EXPECT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.jobActive; }));
}

TEST (SessionConcurrency, ConcurrentConnectsStartOneConnect)
{
    // While the threads send, the session thread waits after each view it posts, so that the first
    // connect is still running when the last one arrives: a connect sent after the engine is ready
    // may rightly start another.
    std::mutex lock;
    std::condition_variable opened;
    bool held = false;
    Rig rig;
    rig.afterPost = [&] {
        std::unique_lock<std::mutex> g (lock);
        opened.wait (g, [&] { return ! held; });
    };
    rig.start (false);
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.sessionRestored && ! v.verifying; }));
    {
        std::lock_guard<std::mutex> g (lock);
        held = true;
    }
    onThreadsAtOnce (4, [&] (int) {
        for (int i = 0; i < 5; ++i)
            rig.session->connect();
    });
    {
        std::lock_guard<std::mutex> g (lock);
        held = false;
    }
    opened.notify_all();
    ASSERT_TRUE (rig.waitConnected());
    ASSERT_TRUE (rig.waitUntilIdle());
    EXPECT_EQ (rig.setup->launches.load(), 1);
    EXPECT_EQ (rig.engine.count ("POST /v1/clients/leases"), 1);
}

TEST (SessionConcurrency, ConcurrentCancelsOfARunningJobSendOneCancel)
{
    Rig rig;
    rig.useSavedSessionFile();
    rig.start();
    ASSERT_TRUE (rig.waitConnected());
    rig.engine.scriptJob ({ FakeEngine::jobBody ("running", {}, 0, 1), FakeEngine::jobBody ("cancelled", {}, 0, 1) });
    rig.session->generate ("a kick", 1.0, 1, {});
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.jobState == "running"; }));

    onThreadsAtOnce (4, [&] (int) {
        for (int i = 0; i < 5; ++i)
            rig.session->cancelJob();
    });
    ASSERT_TRUE (rig.waitForView ([] (const SessionView& v) { return v.jobState == "cancelled" && ! v.jobActive; }));
    ASSERT_TRUE (rig.waitUntilIdle());
    EXPECT_EQ (rig.engine.count ("POST /v1/jobs/job_1/cancel"), 1);

    // The job's end lifted the in-flight mark: the next generation goes out.
    rig.engine.scriptJob ({ FakeEngine::jobBody ("running", {}, 0, 1) });
    rig.session->generate ("another kick", 1.0, 1, {});
    ASSERT_TRUE (qvtest::waitUntil ([&] { return rig.engine.count ("POST /v1/jobs") == 2; }, std::chrono::seconds (10)));
}

// The controller ends on a thread of its own, at each stage of its connect, right after other
// threads stopped sending it commands: it ends in order, releases the lease it holds and delivers
// nothing afterwards.
TEST (SessionConcurrency, ConcurrentCommandsThenTheEndOnAnotherThreadAtEveryStage)
{
    enum Stage { justMade, leaseAsked, connected, stalledHealthCheck };
    for (const auto stage : { justMade, leaseAsked, connected, stalledHealthCheck })
    {
        Rig rig;
        rig.start();
        std::atomic<bool> sending { true };
        std::vector<std::thread> senders;
        for (int t = 0; t < 3; ++t)
            senders.emplace_back ([&, t] {
                for (int r = 0; sending.load(); ++r)
                {
                    rig.session->setPromptDraft (promptOf (t, r), 2.0, 2);
                    rig.session->cancelJob();
                    rig.session->requestLibrary();
                    rig.session->selectResult ({});
                    std::this_thread::yield();
                }
            });

        if (stage >= leaseAsked)
        {
            ASSERT_TRUE (qvtest::waitUntil ([&] { return rig.engine.count ("POST /v1/clients/leases") >= 1; },
                                            std::chrono::seconds (10))) << stage;
        }
        if (stage >= connected)
        {
            ASSERT_TRUE (rig.waitConnected()) << stage;
        }
        if (stage == stalledHealthCheck)
        {
            const int checks = rig.engine.count ("GET /v1/health");
            {
                std::lock_guard<std::mutex> g (rig.engine.lock);
                rig.engine.healthDelayMs = 60000;
            }
            rig.advance (1001);
            ASSERT_TRUE (qvtest::waitUntil ([&] { return rig.engine.count ("GET /v1/health") > checks; },
                                            std::chrono::seconds (10))) << stage;
        }

        sending = false;
        for (auto& s : senders)
            s.join();
        std::thread ([&] { rig.session.reset(); }).join();

        const int leases = rig.engine.count ("POST /v1/clients/leases");
        const int releases = rig.engine.count ("DELETE /v1/clients/leases/" + leaseId.toStdString());
        EXPECT_LE (releases, leases) << stage;
        if (stage >= connected)
        {
            EXPECT_EQ (leases, 1) << stage;
            EXPECT_EQ (releases, 1) << stage;
        }
        const auto delivered = rig.views.size();
        rig.deliver();
        EXPECT_EQ (rig.views.size(), delivered) << stage;
    }
}
