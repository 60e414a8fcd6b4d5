#include "engine/SessionImpl.h"

namespace marrowick
{
// Submission, polling and the sound requests join the session here once the generation values'
// cache and saved-session code is in place; until then a generate is refused without reaching the
// engine, so no submission is ever left unknown.
void SessionController::Impl::handleGeneration (const SessionCommand&)
{
    generateInFlight = false;
    setUserMessage ("Connect and wait for the engine to become ready.");
}

void SessionController::Impl::handleSoundCommand (const SessionCommand&)
{
}

void SessionController::Impl::pollJob (bool)
{
    nextPoll = now() + 250;
}

void SessionController::Impl::reconnectResults()
{
}
} // namespace marrowick
