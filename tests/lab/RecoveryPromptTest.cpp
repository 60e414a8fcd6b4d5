/*
 * Checks the offer to restore journalled edits, from its wording to what each answer does, on a
 * fake workspace that records alerts and statuses and holds back queued work. Both tests change
 * the tempo of a saved project and journal the changed copy, so that there is something to offer.
 * offerRecovery leaves one alert with a callback, which the tests call by hand with the number of
 * the chosen button. Job thread work waits for runBackground and posted messages for runPosted, so
 * the state between the two can be looked at.
 */
#include "FakeLabWorkspace.h"
#include "lab/RecoveryPrompt.h"
#include "model/RecoveryJournalFixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace marrowick;
using namespace marrowick::lab;

namespace
{
using RecoveryPromptTest = modeltest::RecoveryJournalFixture;

TEST_F (RecoveryPromptTest, PromptTextAndAnswers)
{
    auto project = savedProject ("Song");
    project.tempoBpm = 123.0;
    journal (project, packageOf (project));

    RecoveryEntry fixed;
    fixed.project = project;
    // Months count from 0 here, so 2 is March; a fixed time keeps the date in the message
    // predictable.
    fixed.journalTime = juce::Time (2026, 2, 5, 9, 7); // 5 March 2026, 09:07 local
    const auto prompt = recoveryPromptFor (fixed);
    EXPECT_EQ (prompt.title, "Restore unsaved LAB changes?");
    EXPECT_EQ (prompt.message, "\"Song\" has changes from 05 Mar 2026, 09:07 that were never saved (LAB closed or stopped first).\n\n"
                               "Restore opens the project with those changes, unsaved. Discard keeps the last saved version.");
    EXPECT_EQ (prompt.buttons, juce::StringArray ({ "Restore", "Discard", "Later" }));
    EXPECT_EQ (prompt.icon, AlertRequest::Icon::information);

    qvtest::FakeLabWorkspace workspace;
    offerRecovery (workspace, workspace.reference());
    ASSERT_EQ (workspace.alerts.size(), 1u);

    workspace.alertCallbacks[0] (0); // Later: nothing happens, the journal stays
    EXPECT_TRUE (workspace.statuses.empty());
    EXPECT_TRUE (journalOf (project).existsAsFile());

    // The fake keeps the callback, so one alert can be answered again with another button.
    workspace.alertCallbacks[0] (1); // Restore
    EXPECT_TRUE (workspace.unsaved);
    EXPECT_EQ (workspace.folder, packageOf (project));
    EXPECT_EQ (workspace.current.tempoBpm, std::optional<double> (123.0));
    ASSERT_EQ (workspace.statuses.size(), 1u);
    EXPECT_EQ (workspace.statuses[0].sentence, "Restored the unsaved changes of Song. Save (Ctrl+S) to keep them.");
    EXPECT_TRUE (journalOf (project).existsAsFile()); // kept until the next save

    workspace.alertCallbacks[0] (2); // Discard: the journal goes on the job thread, then the sentence
    EXPECT_TRUE (journalOf (project).existsAsFile()) << "nothing deleted on the message thread";
    ASSERT_EQ (workspace.background.size(), 1u);
    workspace.runBackground();
    EXPECT_FALSE (journalOf (project).exists());
    // The one status is still the Restore sentence: the file is already gone, but the Discard
    // sentence waits for the message thread.
    EXPECT_EQ (workspace.statuses.size(), 1u) << "said from the message thread";
    workspace.runPosted();
    EXPECT_EQ (workspace.statuses.back().sentence, "Unsaved changes discarded. The saved project is unchanged.");
    EXPECT_EQ (workspace.statuses.back().kind, StatusKind::information);
}

TEST_F (RecoveryPromptTest, AnswersAfterTheWorkspaceOrPackageIsGone)
{
    auto project = savedProject ("Song");
    project.tempoBpm = 123.0;
    journal (project, packageOf (project));
    auto workspace = std::make_unique<qvtest::FakeLabWorkspace>();
    offerRecovery (*workspace, workspace->reference());
    ASSERT_EQ (workspace->alerts.size(), 1u);
    // Copied out, because the list that holds the callback is destroyed with the workspace further
    // down.
    auto answer = workspace->alertCallbacks[0];

    packageOf (project).deleteRecursively();
    answer (1);
    ASSERT_EQ (workspace->statuses.size(), 1u);
    EXPECT_EQ (workspace->statuses[0].sentence, "The project folder of the unsaved changes is gone; nothing was restored.");
    EXPECT_EQ (workspace->statuses[0].kind, StatusKind::error);
    EXPECT_FALSE (workspace->unsaved);

    workspace.reset(); // the alert outlives its workspace
    // Discard would delete the journal, but without a workspace the answer must do nothing at all.
    answer (2);
    EXPECT_TRUE (journalOf (project).existsAsFile());
}
} // namespace
