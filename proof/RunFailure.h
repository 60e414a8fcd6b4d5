#pragma once

#include "braxel/RunState.h"
#include "proof/RunEnding.h"
#include "session/SessionView.h"

namespace marrowick
{
// The whole text of lab-proof.json when the LAB chain cannot go on: {"passed":false,"error":...}
// with the message as a JSON string, one line, no spaces, no line end.
juce::String labRunFailureText (const juce::String& message);

// The failure record of the LAB chain: writes that text as lab-proof.json in labRunFolder (made
// when missing), sets the return value 1 and asks the application to quit.
void failLabRun (RunState& state, RunEnding& ending, const juce::String& message);

// The end of the LAB engine run: sets "passed" (the flag and no recorded failure), "message",
// "failures" (engineRunFailures joined with "; "), "engineStatus", "engineError" and "elapsedSec"
// (since engineRunStart) in engineRunReport (made when missing), writes it as
// lab-engine-proof.json in engineRunFolder (made when missing), sets engineRunStage to 0, the
// return value 1 when it did not pass, and asks the application to quit.
void finishEngineRun (RunState& state, RunEnding& ending, const SessionView& view, bool passed, const juce::String& message,
                      double now);
} // namespace marrowick
