#pragma once

#include "audio/BounceResult.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace marrowick
{
// What the dropped sound's ghost showed, and the Library artifact id expected on the dropped clip.
struct ExpectedDrop
{
    int lane = -1;
    int64_t startFrame = 0;
    juce::String label;
    juce::String artifactId;
};

// The verification runs' requests, countdowns, deadlines, failure lists and reports. The workbench
// owns one, empty after construction; only the runs and the timer's run dispatch read or write it,
// and nothing in the program places a request, so in normal operation it stays empty.
//
// A request sets exactly:
// - LAB run request: labRunFolder = the output folder, labRunTicks = 5;
// - engine run request: engineRunFolder = the output folder, engineRunStage = 1,
//   engineRunStart = Time::getMillisecondCounterHiRes() now;
// - preview run request: previewRunFolder = the output folder, previewRunTicks = 30.
//
// Times are values of the high-resolution millisecond counter; a time counts as set when it is
// above 0, and clearing it sets it to 0.
struct RunState
{
    // The LAB run chain: render run, device run, Library drop check, sourcing run, proof run.
    juce::File labRunFolder;
    int labRunTicks = 0;                // ticks before the LAB render run
    int labRunChecks = 0;               // checks the chain has made so far
    juce::StringArray labRunFailures;   // check sentences of the chain's failed checks
    juce::DynamicObject::Ptr labRunReport;
    juce::File labRunProjectFolder;     // the five-lane project the render run saved
    lab::BounceResult fiveLaneBounce;
    int64_t callbackBaseline = 0;
    double deviceRunAt = 0.0;           // start of the timed five-lane playback
    ExpectedDrop expectedDrop;
    juce::StringArray fetchRequests;    // artifact ids the fetch recorder saw
    double dropCheckAt = 0.0;
    int64_t sourcingTrackCount = 0;
    int64_t sourcingDropFrame = 0;
    double labProofAt = 0.0;

    // The LAB engine run, a state machine across ticks: 0 idle, 1 waiting for the engine,
    // 2 waiting for the LAB generation, 3 waiting for ADD AS TRACK.
    juce::File engineRunFolder;
    int engineRunStage = 0;
    double engineRunStart = 0.0;
    juce::DynamicObject::Ptr engineRunReport;
    juce::StringArray engineRunFailures;
    juce::StringArray braxelResultsBefore;
    juce::String braxelSelectionBefore, braxelPromptBefore;
    int libraryCountBefore = 0;
    int64_t tracksBeforeAdd = 0;
    double addClickedAt = 0.0;

    // The preview run.
    juce::File previewRunFolder;
    int previewRunTicks = 0;            // engine-ready ticks before the preview run
    int previewRunTickCount = 0;        // ticks since the preview request

    // One line of the requests and countdowns, for a host that reports a run that never ended.
    juce::String summary() const
    {
        return "labRunTicks=" + juce::String (labRunTicks) + " deviceRunAt=" + juce::String (deviceRunAt, 0)
               + " dropCheckAt=" + juce::String (dropCheckAt, 0) + " labProofAt=" + juce::String (labProofAt, 0)
               + " labRunChecks=" + juce::String (labRunChecks) + " labRunFailures=" + juce::String (labRunFailures.size())
               + " engineRunStage=" + juce::String (engineRunStage) + " previewRunTicks=" + juce::String (previewRunTicks)
               + " previewRunTickCount=" + juce::String (previewRunTickCount);
    }
};
} // namespace marrowick
