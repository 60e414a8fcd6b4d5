#pragma once

namespace marrowick
{
// The rule for quitting while session changes could not be saved: ask once, however often quit is
// requested while the question is open; after "Close anyway" never ask again.
class QuitGuard
{
public:
    enum class Answer
    {
        quitNow,
        askUser,
        alreadyAsking
    };

    // A quit request; with askUser the caller shows the dialog and reports its result below.
    Answer requestQuit (bool unsavedSessionChanges);

    // The dialog's result (2 is "Close anyway"); true when the program should now quit.
    bool dialogClosed (int result);

    inline static constexpr int closeAnywayResult = 2;

private:
    bool quitConfirmed = false;
    bool quitDialogOpen = false;
};
} // namespace marrowick
