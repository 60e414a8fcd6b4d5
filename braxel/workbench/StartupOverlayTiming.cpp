/*
 * Works out the start-up cover's stage and text from the session view and the time waited.
 * overlayStepAt keeps no state; the clock gives it the time since its own first tick and switches
 * itself off at stage 0.
 */
#include "braxel/workbench/StartupOverlayTiming.h"

namespace marrowick
{
namespace
{
constexpr double minimumMs = 1200.0;
constexpr double capMs = 60000.0;
constexpr double stageTwoMs = 8000.0;
constexpr double stageThreeMs = 20000.0;
} // namespace

OverlayStep overlayStepAt (const SessionView& view, double elapsedMs)
{
    // While verifying or connecting, an earlier failure code does not count as settled.
    const bool settled = ! view.verifying && ! view.connecting
                         && (view.ready || view.failureCode.isNotEmpty() || savedStateBlocked (view.connection));
    const bool stateKnown = view.sessionRestored || view.connection.restartRequired || workspaceUnavailable (view.connection);
    // The cap stands in for `settled` only: with the saved state still unknown, the cover stays
    // even after 60 s.
    const bool mayEnd = stateKnown && (settled || elapsedMs >= capMs) && elapsedMs >= minimumMs;

    OverlayStep step;
    step.elapsedMs = elapsedMs;
    // Longest wait first: 25000 ms gives 3, 9000 ms gives 2.
    step.stage = mayEnd ? 0 : elapsedMs >= stageThreeMs ? 3 : elapsedMs >= stageTwoMs ? 2 : 1;
    if (view.verifying)
        step.text = "Verifying the sound engine";
    else if (view.connecting)
        step.text = "Connecting to the sound engine";
    else if (view.connected && ! settled)
        step.text = "Loading sound models";
    else
        step.text = "Preparing your workspace";
    return step;
}

std::optional<OverlayStep> StartupOverlayClock::tick (const SessionView& view, double nowMs, bool showing)
{
    if (! isActive || ! showing)
        return std::nullopt;
    if (! startMs)
        startMs = nowMs;
    const auto step = overlayStepAt (view, nowMs - *startMs);
    // The stage 0 step is still returned below, so the caller sees the end once.
    if (step.stage == 0)
        isActive = false;
    return step;
}
} // namespace marrowick
