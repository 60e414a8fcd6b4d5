/*
 * Works out the start-up cover's stage and text from the session view and the elapsed time alone,
 * keeping no state between calls.
 */
#include "app/StartupOverlay.h"

namespace marrowick
{
namespace
{
// A check that has not run yet is no failure.
bool storageCheckFailed (const ConnectionStatus& c)
{
    return c.checked && ! (c.valid && c.stateFound && c.stateWritable && c.libraryFound && c.libraryWritable);
}
} // namespace

StartupOverlayStep startupOverlayStep (const SessionView& view, double elapsedMs)
{
    const bool storageBlocked = view.connection.restartRequired || savedStateBlocked (view.connection);
    const bool settled = ! view.verifying && ! view.connecting
                         && (view.ready || view.failureCode.isNotEmpty() || storageBlocked);
    const bool storageKnown = view.sessionRestored || view.connection.restartRequired || storageCheckFailed (view.connection);
    // A settled engine with a restored session at 900 ms still gives stage 1; stage 0 comes from
    // 1200 ms. From 60000 ms an unsettled engine no longer holds the cover, but unknown storage
    // still does.
    const bool mayEnd = storageKnown && (settled || elapsedMs >= 60000.0) && elapsedMs >= 1200.0;

    StartupOverlayStep step;
    if (view.verifying)
        step.text = "Verifying the sound engine";
    else if (view.connecting)
        step.text = "Connecting to the sound engine";
    else if (view.connected && ! settled)
        step.text = "Loading sound models";
    else
        step.text = "Preparing your workspace";
    step.stage = mayEnd ? 0 : elapsedMs >= 20000.0 ? 3 : elapsedMs >= 8000.0 ? 2 : 1;
    return step;
}
} // namespace marrowick
