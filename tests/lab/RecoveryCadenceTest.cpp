#include "LabEditFixture.h"

#include "lab/RecoveryCadence.h"
#include "model/RecoveryJournal.h"
#include "support/MessagePump.h"

#include <chrono>

using namespace labtest;

namespace
{
// The cadence on the fixture's cycle with a job thread of its own and a LAB root the test moves.
class RecoveryCadenceTest : public LabEditFixture
{
protected:
    RecoveryCadenceTest() { root.createDirectory(); }

    void edit (const juce::String& title)
    {
        cycle.project().title = title;
        cycle.commitEdit (true);
    }

    // Lets the job thread finish and the message loop hand back what it posted.
    void settle()
    {
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([this] { return pool.pendingJobs() == 0; }, std::chrono::seconds (20)));
        qvtest::pumpMessagesFor (std::chrono::milliseconds (20));
    }

    juce::String journalledTitle() const
    {
        const auto entries = scanRecoveryJournals (root);
        return entries.size() == 1 ? entries[0].project.title : juce::String ("<" + juce::String ((int) entries.size()) + " journals>");
    }

    // Holds the job thread until released, so what is queued behind it waits.
    void blockJobs()
    {
        pool.add ([this] (const std::atomic<bool>& cancelled) {
            blocked = true;
            while (! released.load() && ! cancelled.load())
                juce::Thread::sleep (1);
        });
        while (! blocked.load())
            juce::Thread::sleep (1);
    }

    juce::File root = dir / "root";
    std::atomic<bool> blocked { false }, released { false };
    LabJobPool pool;
    RecoveryCadence cadence { cycle, pool, [this] { return root; } };
};
} // namespace

TEST_F (RecoveryCadenceTest, JournalIsWrittenAfterTheDeadlineAndRetriedEveryThreeSeconds)
{
    adoptStandardProject();
    ASSERT_TRUE (root.deleteFile());
    ASSERT_TRUE (root.replaceWithText ("a file where the LAB root should be"));

    EXPECT_FALSE (cadence.tick (now));  // nothing unsaved, no deadline
    edit ("Changed");
    EXPECT_FALSE (cadence.tick (now + 1499.0));
    EXPECT_TRUE (cadence.tick (now + 1500.0));  // due; the write fails on the job thread
    settle();
    EXPECT_TRUE (cycle.status.isProblem());
    EXPECT_EQ (cycle.status.text(), "The recovery folder could not be created. Unsaved edits are still in memory; retrying.");
    EXPECT_DOUBLE_EQ (cadence.retryDeadline(), now + 4500.0);

    cycle.status.clear();
    EXPECT_FALSE (cadence.tick (now + 4499.0));
    EXPECT_EQ (cycle.status.text(), "");
    EXPECT_TRUE (cadence.tick (now + 4500.0));  // the retry fails again
    settle();
    EXPECT_TRUE (cycle.status.isProblem());
    EXPECT_DOUBLE_EQ (cadence.retryDeadline(), now + 7500.0);

    ASSERT_TRUE (root.deleteFile());
    ASSERT_TRUE (root.createDirectory());
    cycle.status.clear();
    EXPECT_TRUE (cadence.tick (now + 7500.0));
    settle();
    EXPECT_EQ (journalledTitle(), "Changed");
    EXPECT_EQ (cycle.status.text(), "");
    EXPECT_EQ (cadence.retryDeadline(), 0.0);
    EXPECT_FALSE (cadence.tick (now + 20000.0));  // written: nothing due until the next edit
    EXPECT_TRUE (cycle.history.hasUnsavedChanges());
}

TEST_F (RecoveryCadenceTest, ASteadyStreamOfEditsIsJournalledOnceTheFirstEditIsDue)
{
    // Edits less than 1.5 s apart move the history's deadline each time; the journal still comes 1.5 s
    // after the first edit since the last journal.
    adoptStandardProject();
    const double start = now;
    const double editTimes[] = { 0.0, 500.0, 1000.0, 1400.0 };
    for (int n = 0; n < 4; ++n)
    {
        now = start + editTimes[n];
        edit ("v" + juce::String (n + 1));
        EXPECT_FALSE (cadence.tick (now)) << n;
    }
    EXPECT_FALSE (cadence.tick (start + 1499.0));
    EXPECT_TRUE (cadence.tick (start + 1500.0));
    settle();
    EXPECT_EQ (journalledTitle(), "v4");

    // The next one is due 1.5 s after the first edit that follows.
    now = start + 3200.0;
    edit ("v5");
    EXPECT_FALSE (cadence.tick (start + 3300.0));
    now = start + 4000.0;
    edit ("v6");
    EXPECT_FALSE (cadence.tick (start + 4699.0));
    EXPECT_TRUE (cadence.tick (start + 4700.0));
    settle();
    EXPECT_EQ (journalledTitle(), "v6");
}

TEST_F (RecoveryCadenceTest, TheJournalIsWrittenOnTheJobThreadAheadOfWaitingJobs)
{
    adoptStandardProject();
    blockJobs();
    std::atomic<bool> journalBeforeCheck { false };
    const auto journal = root.getChildFile ("recovery/" + cycle.project().projectId + ".json");
    pool.add ([&] (const std::atomic<bool>&) { journalBeforeCheck = journal.existsAsFile(); });  // a media check, say

    edit ("Changed");
    now += 1500.0;
    EXPECT_TRUE (cadence.tick (now));
    EXPECT_FALSE (journal.existsAsFile());  // the message thread only queued it
    released = true;
    settle();
    EXPECT_TRUE (journalBeforeCheck.load());
    EXPECT_EQ (journalledTitle(), "Changed");
}

TEST_F (RecoveryCadenceTest, OnClosingUnsavedEditsAreJournalledUnlessASaveBeforeHoldsThem)
{
    struct Case
    {
        const char* what;
        bool saveQueued;
        bool saveSucceeds;
        bool editAfterSave;
        bool journalled;
    };
    const Case cases[] = {
        { "no save queued", false, false, false, true },
        { "the queued save holds every edit", true, true, false, false },
        { "the queued save fails", true, false, false, true },
        { "an edit after the queued save", true, true, true, true },
    };
    adoptStandardProject();
    for (const auto& c : cases)
    {
        deleteRecoveryJournal (root, cycle.project().projectId);
        edit (c.what);
        if (c.saveQueued)
        {
            const auto saved = cadence.saveQueued();
            pool.addUrgent ([saved, succeeds = c.saveSucceeds] (const std::atomic<bool>&) { saved->store (succeeds); });
        }
        if (c.editAfterSave)
            edit (juce::String (c.what) + ", later");
        cadence.keepUnsavedEdits();
        settle();
        EXPECT_EQ (! scanRecoveryJournals (root).empty(), c.journalled) << c.what;
    }

    // Nothing unsaved, or no package folder: no journal.
    deleteRecoveryJournal (root, cycle.project().projectId);
    cycle.history.markSaved();
    cadence.keepUnsavedEdits();
    edit ("No folder");
    cycle.setProjectFolder ({});
    cadence.keepUnsavedEdits();
    settle();
    EXPECT_TRUE (root.getChildFile ("recovery").findChildFiles (juce::File::findFiles, false).isEmpty());
}
