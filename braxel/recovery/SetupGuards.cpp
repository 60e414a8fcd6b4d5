/*
 * Decides from a snapshot of session state whether a setup step may start, reading the context and
 * changing nothing.
 */
#include "braxel/recovery/SetupGuards.h"

namespace marrowick
{
namespace
{
bool anyConditionFails (const ConnectionStatus& s)
{
    return ! (s.valid && s.stateFound && s.stateWritable && s.libraryFound && s.libraryWritable && s.engineVerified);
}

bool setupBusy (const SetupContext& c)
{
    return c.interlock.chooserOpen || c.interlock.setupDialogOpen || c.view.verifying || c.view.connecting;
}
} // namespace

bool canOfferConnectionRecovery (const SetupContext& c)
{
    const auto& s = c.view.connection;
    // The condition flags count only once a check has run, and a required restart rules the offer
    // out whatever they say.
    return c.sessionExists && ! s.restartRequired && s.checked && anyConditionFails (s) && ! c.view.jobActive
           && ! c.view.verifying && ! c.interlock.setupDialogOpen && ! c.interlock.chooserOpen && ! c.stateFolderOverridden
           && ! c.launcherOverridden;
}

SetupGuard setupChangeGuard (const SetupContext& c)
{
    if (! c.sessionExists || setupBusy (c))
        return SetupGuard::refuse;
    // Order decides when several conditions hold: with a restart required and a job active, the
    // answer is the restart alert.
    if (c.view.connection.restartRequired)
        return SetupGuard::restartAlert;
    if (c.view.jobActive)
        return SetupGuard::finishJobStatus;
    return SetupGuard::allow;
}

bool mayShowConnectionRecovery (const SetupContext& c) { return c.sessionExists && ! setupBusy (c); }

bool mayConnectNow (const SetupContext& c)
{
    return c.sessionExists && ! c.view.jobActive && ! c.view.connecting && ! c.view.verifying;
}

// Unlike mayConnectNow, this lets a locate go ahead while a connection is being made.
bool mayLocateNow (const SetupContext& c) { return c.sessionExists && ! c.view.jobActive && ! c.view.verifying; }
} // namespace marrowick
