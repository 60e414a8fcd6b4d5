/*
 * Derives two verdicts from the last saved-state check; before a check has run, only a pending
 * restart can block.
 */
#include "session/SessionView.h"

namespace marrowick
{
bool workspaceUnavailable (const ConnectionStatus& s)
{
    return s.checked && ! (s.valid && s.stateFound && s.stateWritable && s.libraryFound && s.libraryWritable);
}

bool savedStateBlocked (const ConnectionStatus& s)
{
    return s.restartRequired || workspaceUnavailable (s) || (s.checked && ! s.engineVerified);
}
} // namespace marrowick
