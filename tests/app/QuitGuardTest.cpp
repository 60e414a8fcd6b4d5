/*
 * Walks the guard through its answers to a close request. Without unsaved changes it lets the
 * program quit; with them it asks once, reports further requests as already asking until
 * dialogClosed is called, and then either starts over or lets each later request through.
 */
#include "app/QuitGuard.h"

#include <gtest/gtest.h>

using marrowick::QuitGuard;

TEST (QuitGuard, WithoutUnsavedChangesQuitsAtOnce)
{
    QuitGuard guard;
    EXPECT_EQ (guard.requestQuit (false), QuitGuard::Answer::quitNow);
    EXPECT_EQ (guard.requestQuit (false), QuitGuard::Answer::quitNow);
}

TEST (QuitGuard, AsksOnceHoweverOftenCloseIsPressedAndAgainAfterStayingOpen)
{
    for (int keepOpen : { 1, 0 }) // "Stay open", "Cancel" (and Escape)
    {
        // A new guard for each result, so the second round does not start from what the first left
        // behind.
        QuitGuard guard;
        EXPECT_EQ (guard.requestQuit (true), QuitGuard::Answer::askUser);
        EXPECT_EQ (guard.requestQuit (true), QuitGuard::Answer::alreadyAsking);
        EXPECT_EQ (guard.requestQuit (true), QuitGuard::Answer::alreadyAsking);
        EXPECT_FALSE (guard.dialogClosed (keepOpen));
        EXPECT_EQ (guard.requestQuit (true), QuitGuard::Answer::askUser) << "a later close asks again";
    }
}

TEST (QuitGuard, CloseAnywayQuitsAndIsNeverAskedAgain)
{
    QuitGuard guard;
    ASSERT_EQ (guard.requestQuit (true), QuitGuard::Answer::askUser);
    EXPECT_TRUE (guard.dialogClosed (QuitGuard::closeAnywayResult));
    EXPECT_EQ (guard.requestQuit (true), QuitGuard::Answer::quitNow);
}
