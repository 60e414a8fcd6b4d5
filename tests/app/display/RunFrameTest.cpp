// The run frame on the workbench with the program's LAB page: the timer dispatches the run table
// on the workbench's run state, the frame's helpers lay the workspace out and capture it.
#include "WorkbenchLabFixture.h"

#include "../../braxel/WorkbenchFixtures.h"

#include "proof/CallbackSweep.h"
#include "proof/RunSnapshots.h"
#include "proof/VerificationRuns.h"
#include "visual/VisualTestSupport.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
// Drives the workbench's timer step by hand with every run replaced by a recorder, so the tests
// see which run was dispatched, on which page and state, without doing its work. The fixture hands
// the workbench a run table, a quiet ending and a fixed clock; each dispatched run appends to a
// list that the tests read between steps. The remaining tests call the layout, snapshot and sweep
// helpers directly on the same workbench and check sizes, files and records.
struct QuietEnding final : RunEnding
{
    void setReturnValue (int value) override { values.push_back (value); }
    void requestQuit() override { ++quits; }
    std::vector<int> values;
    int quits = 0;
};

// The pointers are kept to compare identity with the fixture's own page and state; they hold only
// while that workbench is open.
struct Started
{
    juce::String run;
    lab::LabWorkspace* lab = nullptr;
    RunState* state = nullptr;
};

class RunFrame : public apptest::WorkbenchLabFixture
{
protected:
    // Must come first in each test, and be wrapped in ASSERT_NO_FATAL_FAILURE there too, since a
    // failed start returns only from this helper.
    void openWithRuns (visual::Theme theme)
    {
        RunTable table;
        const auto note = [this] (const char* name) {
            return [this, name] (RunContext& run) { started.push_back ({ name, &run.lab, &run.state }); };
        };
        table.labRender = note ("labRender");
        // Clearing the stage ends the request. Left at 1 it would still be pending on the next
        // timer step, and the test counts a single engine start over four steps.
        table.engineStep = [this] (RunContext& run) {
            started.push_back ({ "engineStep", &run.lab, &run.state });
            run.state.engineRunStage = 0;
        };
        table.deviceRun = note ("deviceRun");
        table.dropCheck = note ("dropCheck");
        table.labProof = note ("labProof");
        table.preview = note ("preview");
        WorkbenchServices services;
        // The ending is shared so the test can still read it after handing it over, and the clock
        // lambda reads runNow at each call rather than a copy taken here.
        services.runs = std::make_shared<VerificationRuns> (std::move (table), ending, [this] { return runNow; });
        open (theme, std::move (services));
        ASSERT_NO_FATAL_FAILURE (start (qvtest::readyView()));
        // Drops whatever was recorded while the window came up, so the tests count from zero.
        started.clear();
    }

    std::shared_ptr<QuietEnding> ending = std::make_shared<QuietEnding>();
    std::vector<Started> started;
    double runNow = 1000.0;
};
} // namespace

TEST_F (RunFrame, TheWorkbenchTimerDispatchesTheRunsOnItsRunState)
{
    ASSERT_NO_FATAL_FAILURE (openWithRuns (visual::Theme::light));
    EXPECT_EQ (bench().runState().summary(), RunState().summary()) << "the workbench starts with no request";
    EXPECT_EQ (bench().runState().labRunReport, nullptr);
    for (int i = 0; i < 40; ++i)
        bench().runTimerStep();
    EXPECT_TRUE (started.empty()) << "no request, no run";

    bench().runState().labRunFolder = dir / "out";
    bench().runState().labRunTicks = 5;
    bench().runState().engineRunStage = 1;
    // Four steps take the lab countdown from 5 to 1, so only the engine step has started; the
    // fifth step brings it to 0 and starts labRender.
    for (int i = 0; i < 4; ++i)
        bench().runTimerStep();
    ASSERT_EQ (started.size(), 1u);
    EXPECT_EQ (started[0].run, "engineStep");
    bench().runTimerStep();
    ASSERT_EQ (started.size(), 2u);
    EXPECT_EQ (started[1].run, "labRender");
    // The runs work on the workbench's LAB page and its run state.
    EXPECT_EQ (started[1].lab, &lab());
    EXPECT_EQ (started[1].state, &bench().runState());

    bench().runState().previewRunTicks = 30;
    for (int i = 0; i < 30; ++i)
        bench().runTimerStep();
    // Exactly one more entry: the preview starts within its 30 steps, and the finished lab and
    // engine requests do not start again.
    ASSERT_EQ (started.size(), 3u);
    EXPECT_EQ (started[2].run, "preview");
    EXPECT_TRUE (ending->values.empty());
}

TEST_F (RunFrame, LayoutAtSizesTheWorkspaceItselfAndLaysItOut)
{
    ASSERT_NO_FATAL_FAILURE (openWithRuns (visual::Theme::light));
    layoutAt (bench(), 1280, 800);
    EXPECT_EQ (bench().getWidth(), 1280);
    EXPECT_EQ (bench().getHeight(), 800);
    layoutAt (bench(), 1920, 1080);
    EXPECT_EQ (bench().getWidth(), 1920);
    EXPECT_EQ (labWorkspaceOf (bench()), &lab());
}

TEST_F (RunFrame, WorkspaceSnapshotsComeAtThreeSizesInBothThemesAndReplaceTheirFiles)
{
    for (const auto theme : { visual::Theme::light, visual::Theme::dark })
    {
        ASSERT_NO_FATAL_FAILURE (openWithRuns (theme));
        const auto name = juce::String (theme == visual::Theme::light ? "light" : "dark");
        auto& state = bench().runState();
        state.labRunFolder = dir / ("snapshots-" + name);
        state.engineRunFolder = dir / ("engine-" + name);
        bench().setWorkspaceMode (WorkbenchMode::lab);
        captureWorkspaceSnapshots (bench(), "lab-empty", true, true);
        // The capture leaves the workspace at the full size, although it also laid it out at the
        // two smaller ones.
        EXPECT_EQ (bench().getWidth(), 1920);
        EXPECT_EQ (bench().getHeight(), 1080);
        for (const auto& [w, h] : { std::pair { 1920, 1080 }, std::pair { 1440, 900 }, std::pair { 1280, 800 } })
        {
            const auto file = state.labRunFolder.getChildFile (snapshotFileName ("lab-empty", w, h));
            const auto image = juce::ImageFileFormat::loadFrom (file);
            ASSERT_TRUE (image.isValid()) << file.getFullPathName();
            EXPECT_EQ (image.getWidth(), w);
            EXPECT_EQ (image.getHeight(), h);
            // The workspace's paper in a corner of the capture.
            EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (2, h - 2), visual::colour (visual::Role::paper), 24))
                << name << " " << image.getPixelAt (2, h - 2).toDisplayString (false);
            if (w == 1920)
                qvtest::saveScreenshot (image, "run-frame-lab-empty-" + name);
        }
        // A second capture into the folder replaces each file with a whole PNG.
        const auto first = state.labRunFolder.getChildFile ("lab-empty-1440x900.png");
        // Bytes appended to the old file would roughly double it and the first image could still
        // load, so the size is checked too: from 40000 bytes the limit is 60000, while appending
        // would give about 80000.
        const auto size = first.getSize();
        captureWorkspaceSnapshots (bench(), "lab-empty", false, false);
        EXPECT_LT (first.getSize(), size + size / 2);
        EXPECT_TRUE (juce::ImageFileFormat::loadFrom (first).isValid());

        captureEngineSnapshots (bench(), "lab-engine-create");
        EXPECT_TRUE (state.engineRunFolder.getChildFile ("lab-engine-create-1920x1080.png").existsAsFile());
        EXPECT_TRUE (state.engineRunFolder.getChildFile ("lab-engine-create-1280x800.png").existsAsFile());
        // Exactly two files shows that the engine captures skip 1440x900 and that the workspace
        // captures above did not land in this folder.
        EXPECT_EQ (state.engineRunFolder.getNumberOfChildFiles (juce::File::findFiles), 2);
        // Closes this theme's window before the next pass opens another in the same fixture.
        window.reset();
    }
}

TEST_F (RunFrame, TheSweepWithoutADeviceRecordsThatNothingRan)
{
    ASSERT_NO_FATAL_FAILURE (openWithRuns (visual::Theme::light));
    juce::Array<juce::var> records;
    sweepCallbackTiming (bench(), records);
    // The sweep still adds its three records without a device, so a reader finds entries with zero
    // counts rather than an empty list.
    ASSERT_EQ (records.size(), 3);
    for (const auto& r : records)
    {
        EXPECT_EQ ((int) r["deviceFrames"], 0);
        EXPECT_EQ ((juce::int64) r["callbacks"], 0);
        // With zero callbacks there is no maximum to exceed the budget, yet the record must say
        // false, so that an empty measurement does not read as a pass.
        EXPECT_FALSE ((bool) r["maxUnderBudget"]);
    }
}
