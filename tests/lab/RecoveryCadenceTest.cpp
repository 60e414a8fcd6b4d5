#include "LabEditFixture.h"

#include "lab/RecoveryCadence.h"
#include "model/RecoveryJournal.h"

using namespace labtest;

using RecoveryCadenceTest = LabEditFixture;

TEST_F (RecoveryCadenceTest, JournalIsWrittenAfterTheDeadlineAndRetriedEveryThreeSeconds)
{
    adoptStandardProject();
    auto root = dir / "root";
    ASSERT_TRUE (root.replaceWithText ("a file where the LAB root should be"));
    RecoveryCadence cadence;

    EXPECT_FALSE (cadence.tick (cycle, root, now));  // nothing unsaved, no deadline
    cycle.project().title = "Changed";
    cycle.commitEdit (true);
    EXPECT_FALSE (cadence.tick (cycle, root, now + 1499.0));
    EXPECT_FALSE (cadence.tick (cycle, root, now + 1500.0));  // due, but the write fails
    EXPECT_TRUE (cycle.status.isProblem());
    EXPECT_TRUE (cycle.status.text().endsWith (" Unsaved edits are still in memory; retrying.")) << cycle.status.text();
    EXPECT_DOUBLE_EQ (cadence.retryDeadline(), now + 4500.0);

    cycle.status.clear();
    EXPECT_FALSE (cadence.tick (cycle, root, now + 4499.0));
    EXPECT_EQ (cycle.status.text(), "");
    EXPECT_FALSE (cadence.tick (cycle, root, now + 4500.0));  // the retry fails again
    EXPECT_TRUE (cycle.status.isProblem());

    ASSERT_TRUE (root.deleteFile());
    ASSERT_TRUE (root.createDirectory());
    EXPECT_TRUE (cadence.tick (cycle, root, now + 7500.0));
    EXPECT_EQ (scanRecoveryJournals (root).size(), 1u);
    EXPECT_FALSE (cadence.tick (cycle, root, now + 20000.0));  // written: nothing due until the next edit
    EXPECT_TRUE (cycle.history.hasUnsavedChanges());
}
