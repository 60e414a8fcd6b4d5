/*
 * Both endings write their JSON result before they ask to quit, and a failed write does not stop
 * the quit request.
 */
#include "proof/RunFailure.h"

#include "proof/RunFiles.h"

namespace marrowick
{
juce::String labRunFailureText (const juce::String& message)
{
    // The JSON writer adds the quotes and escapes the message, so quotes or line breaks in it keep
    // the text valid.
    return "{\"passed\":false,\"error\":" + juce::JSON::toString (juce::var (message), true) + "}";
}

void failLabRun (RunState& state, RunEnding& ending, const juce::String& message)
{
    (void) state.labRunFolder.createDirectory();
    (void) writeRunText (state.labRunFolder.getChildFile ("lab-proof.json"), labRunFailureText (message));
    ending.setReturnValue (1);
    ending.requestQuit();
}

void finishEngineRun (RunState& state, RunEnding& ending, const SessionView& view, bool passed, const juce::String& message,
                      double now)
{
    if (state.engineRunReport == nullptr)
        state.engineRunReport = new juce::DynamicObject();
    auto& report = *state.engineRunReport;
    // One recorded failure outweighs the flag: passed = true with a single entry still reports
    // false and returns 1.
    const bool clean = passed && state.engineRunFailures.isEmpty();
    report.setProperty ("passed", clean);
    report.setProperty ("message", message);
    report.setProperty ("failures", state.engineRunFailures.joinIntoString ("; "));
    report.setProperty ("engineStatus", view.statusLine);
    report.setProperty ("engineError", view.failureMessage);
    report.setProperty ("elapsedSec", (now - state.engineRunStart) / 1000.0);
    (void) state.engineRunFolder.createDirectory();
    (void) writeRunJson (state.engineRunFolder.getChildFile ("lab-engine-proof.json"), juce::var (state.engineRunReport.get()));
    // Quitting can take further ticks, and dispatchBeforeTransport would start another engine step
    // on each while the stage is above 0.
    state.engineRunStage = 0;
    if (! clean)
        ending.setReturnValue (1);
    ending.requestQuit();
}
} // namespace marrowick
