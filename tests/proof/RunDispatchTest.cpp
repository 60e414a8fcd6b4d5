// The timer's run dispatch with fake runs: which tick or deadline starts each run, and that each
// request starts its run once.
#include "proof/RunDispatch.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
struct FakeRuns
{
    int labRender = 0, engineStep = 0, deviceRun = 0, dropCheck = 0, labProof = 0, preview = 0;
    // What a step of the engine run does to the stage (the real run ends by setting it to 0).
    std::function<void()> onEngineStep;

    RunStarts starts()
    {
        return { [this] { ++labRender; },
                 [this] {
                     ++engineStep;
                     if (onEngineStep)
                         onEngineStep();
                 },
                 [this] { ++deviceRun; },
                 [this] { ++dropCheck; },
                 [this] { ++labProof; },
                 [this] { ++preview; } };
    }
    int total() const { return labRender + engineStep + deviceRun + dropCheck + labProof + preview; }
};

struct Ticks
{
    RunState state;
    FakeRuns runs;
    RunFacts facts { 1000.0 };

    // One timer tick: the steps before the transport step, then the preview step after it.
    void tick (double advanceMs = 50.0)
    {
        facts.now += advanceMs;
        dispatchBeforeTransport (state, facts, runs.starts());
        dispatchAfterRefresh (state, facts.engineReady, runs.starts());
    }
};
} // namespace

TEST (RunDispatch, WithoutARequestNothingRunsAndNothingChanges)
{
    Ticks t;
    t.facts.engineReady = true;
    t.facts.trackCount = 5;
    t.facts.firstTrackClips = 2;
    t.facts.labStatus = "Added Atmospheric texture";
    for (int i = 0; i < 2000; ++i)
        t.tick (1000.0);
    EXPECT_EQ (t.runs.total(), 0);
    EXPECT_EQ (t.state.summary(), RunState().summary());
}

TEST (RunDispatch, TheLabRequestStartsTheRenderRunOnItsFifthTickOnce)
{
    Ticks t;
    t.state.labRunFolder = juce::File ("/tmp/out");
    t.state.labRunTicks = 5;
    for (int i = 1; i <= 4; ++i)
    {
        t.tick();
        EXPECT_EQ (t.runs.labRender, 0) << "tick " << i;
    }
    t.tick();
    EXPECT_EQ (t.runs.labRender, 1);
    for (int i = 0; i < 50; ++i)
        t.tick();
    EXPECT_EQ (t.runs.labRender, 1);
    EXPECT_EQ (t.runs.total(), 1);
}

TEST (RunDispatch, TheEngineRunStepsOnEveryTickUntilItEnds)
{
    Ticks t;
    t.state.engineRunStage = 1;
    t.runs.onEngineStep = [&t] {
        if (t.runs.engineStep == 7)
            t.state.engineRunStage = 0;
    };
    for (int i = 0; i < 30; ++i)
        t.tick();
    EXPECT_EQ (t.runs.engineStep, 7);
    EXPECT_EQ (t.runs.total(), 7);
}

TEST (RunDispatch, TheDeviceRunStartsOnceMoreThanThreeSecondsAfterPlaybackStarted)
{
    Ticks t;
    t.state.deviceRunAt = t.facts.now;
    t.tick (3000.0); // exactly 3000 ms: not yet
    EXPECT_EQ (t.runs.deviceRun, 0);
    t.tick (1.0);
    EXPECT_EQ (t.runs.deviceRun, 1);
    EXPECT_EQ (t.state.deviceRunAt, 0.0);
    t.tick (5000.0);
    EXPECT_EQ (t.runs.deviceRun, 1);
}

TEST (RunDispatch, TheDropCheckStartsWhenTheDropLandedOrAtItsDeadline)
{
    struct Case
    {
        int tracks, firstClips;
        double afterMs;
        bool starts;
    };
    const Case cases[] = {
        { 5, 2, 10.0, true },     // landed: at once
        { 5, 1, 10.0, false },    // one clip on the first track
        { 4, 2, 10.0, false },    // a track short
        { 6, 2, 10.0, false },    // a track too many
        { 0, 0, 5001.0, true },   // past the deadline whatever the project holds
        { 0, 0, 5000.0, false },  // at the deadline: not yet
    };
    for (const auto& c : cases)
    {
        Ticks t;
        t.state.dropCheckAt = t.facts.now + 5000.0;
        t.facts.trackCount = c.tracks;
        t.facts.firstTrackClips = c.firstClips;
        t.tick (c.afterMs);
        EXPECT_EQ (t.runs.dropCheck, c.starts ? 1 : 0) << c.tracks << " tracks, " << c.firstClips << " clips, " << c.afterMs << " ms";
        EXPECT_EQ (t.state.dropCheckAt > 0.0, ! c.starts);
        t.tick (10.0);
        EXPECT_LE (t.runs.dropCheck, 1);
    }
}

TEST (RunDispatch, TheProofRunStartsWhenBothInsertionsLandedOrAtItsDeadline)
{
    struct Case
    {
        int tracks;
        const char* status;
        double afterMs;
        bool starts;
    };
    const Case cases[] = {
        { 5, "Added Atmospheric texture", 10.0, true },
        { 6, "Added Atmospheric texture", 10.0, true },
        { 4, "Added Atmospheric texture", 10.0, false }, // one insertion still missing
        { 5, "Added B", 10.0, false },                   // the texture not reported yet
        { 5, "added atmospheric texture", 10.0, false }, // the status is compared as it is
        { 3, "", 6001.0, true },                         // past the deadline
    };
    for (const auto& c : cases)
    {
        Ticks t;
        t.state.sourcingTrackCount = 3;
        t.state.labProofAt = t.facts.now + 6000.0;
        t.facts.trackCount = c.tracks;
        t.facts.labStatus = c.status;
        t.tick (c.afterMs);
        EXPECT_EQ (t.runs.labProof, c.starts ? 1 : 0) << c.tracks << " tracks, \"" << c.status << "\"";
        t.tick (10000.0);
        EXPECT_EQ (t.runs.labProof, 1) << "the deadline starts it at the latest, once";
    }
}

TEST (RunDispatch, ThePreviewRunStartsAfterThirtyReadyTicksOnceAndClearsItsRequest)
{
    Ticks t;
    t.facts.engineReady = true;
    t.state.previewRunTicks = 30;
    for (int i = 1; i < 30; ++i)
        t.tick();
    EXPECT_EQ (t.runs.preview, 0);
    t.tick();
    EXPECT_EQ (t.runs.preview, 1);
    EXPECT_EQ (t.state.previewRunTicks, 0);
    EXPECT_EQ (t.state.previewRunTickCount, 0);
    for (int i = 0; i < 1500; ++i)
        t.tick();
    EXPECT_EQ (t.runs.preview, 1);
}

TEST (RunDispatch, ThePreviewRunFallsBackToTheTwelveHundredthTickWhenTheEngineNeverComes)
{
    Ticks t;
    t.state.previewRunTicks = 30;
    for (int i = 1; i < 1200; ++i)
        t.tick();
    EXPECT_EQ (t.runs.preview, 0);
    EXPECT_EQ (t.state.previewRunTickCount, 1199);
    t.tick();
    EXPECT_EQ (t.runs.preview, 1);
    // Without the request cleared the fallback would hold on every later tick.
    for (int i = 0; i < 100; ++i)
        t.tick();
    EXPECT_EQ (t.runs.preview, 1);
}

TEST (RunDispatch, ReadyTicksCountOnlyWhileTheEngineIsReady)
{
    Ticks t;
    t.state.previewRunTicks = 30;
    for (int i = 0; i < 100; ++i)
    {
        t.facts.engineReady = i % 2 == 0;
        t.tick();
    }
    // 50 ticks were ready: the 30th of them was tick 59.
    EXPECT_EQ (t.runs.preview, 1);
}

TEST (RunDispatch, ASecondRequestWhileOneRunsGoesOnBesideIt)
{
    Ticks t;
    t.state.engineRunStage = 1;
    t.state.previewRunTicks = 30;
    t.facts.engineReady = true;
    for (int i = 0; i < 3; ++i)
        t.tick();
    // A LAB request while the engine run waits and the preview counts down.
    t.state.labRunTicks = 5;
    for (int i = 0; i < 5; ++i)
        t.tick();
    EXPECT_EQ (t.runs.labRender, 1);
    EXPECT_EQ (t.runs.engineStep, 8);
    EXPECT_EQ (t.runs.preview, 0);
    // The same request again while the chain's later steps are pending starts the render run again,
    // five ticks later, and leaves the pending deadline alone.
    t.state.deviceRunAt = t.facts.now;
    t.state.labRunTicks = 5;
    for (int i = 0; i < 5; ++i)
        t.tick();
    EXPECT_EQ (t.runs.labRender, 2);
    EXPECT_EQ (t.runs.deviceRun, 0);
    t.tick (3001.0);
    EXPECT_EQ (t.runs.deviceRun, 1);
    for (int i = 0; i < 20; ++i)
        t.tick();
    EXPECT_EQ (t.runs.preview, 1);
    EXPECT_EQ (t.runs.labRender, 2);
}
