/*
 * Two flags decide the answer to a quit request: one for an open question, one for consent already
 * given.
 */
#include "app/QuitGuard.h"

namespace marrowick
{
QuitGuard::Answer QuitGuard::requestQuit (bool unsavedSessionChanges)
{
    if (! unsavedSessionChanges || quitConfirmed)
        return Answer::quitNow;
    if (quitDialogOpen)
        return Answer::alreadyAsking;
    quitDialogOpen = true;
    return Answer::askUser;
}

bool QuitGuard::dialogClosed (int result)
{
    // Cleared whatever the result, so after staying open a later request can ask again.
    quitDialogOpen = false;
    if (result != closeAnywayResult)
        return false;
    quitConfirmed = true;
    return true;
}
} // namespace marrowick
