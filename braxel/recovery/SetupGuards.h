#pragma once

#include "session/SessionView.h"

namespace marrowick
{
// The two flags that keep setup steps from overlapping: a file or folder chooser is open; a setup
// dialog or menu is open, its file checks are running, or a confirmed repair waits for its result.
struct SetupInterlock
{
    bool chooserOpen = false;
    bool setupDialogOpen = false;

    bool operator== (const SetupInterlock&) const = default;
};

// What the setup rules look at, all read on the message thread from the workspace's own copies.
struct SetupContext
{
    const SessionView& view;
    bool sessionExists = false;
    SetupInterlock interlock;
    // MW_CLIENT_STATE_DIR and MW_LAUNCHER_PATH hold a value.
    bool stateFolderOverridden = false;
    bool launcherOverridden = false;
};

// A recovery step (menu, chooser, confirmation) may start now. Does not look at `connecting`.
bool canOfferConnectionRecovery (const SetupContext& context);

// What the guard before any change of engine or folder setup decides.
enum class SetupGuard
{
    refuse,          // silently: no session, or a chooser, dialog, verification or connection under way
    restartAlert,    // the "Restart QUORVANE" alert
    finishJobStatus, // the status message asking to finish the generation first
    allow
};

SetupGuard setupChangeGuard (const SetupContext& context);

// The "Recover saved connection" entry shows anything at all (the restart alert or the dialog).
bool mayShowConnectionRecovery (const SetupContext& context);

// A connect (Retry) or a locate command may be queued now.
bool mayConnectNow (const SetupContext& context);
bool mayLocateNow (const SetupContext& context);
} // namespace marrowick
