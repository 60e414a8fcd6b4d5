#pragma once

// The state the LAB chain leaves for its proof run, on the workbench with the program's LAB page:
// the report so far, the chain's tally of 35 checks, two candidate WAVs in "inputs", the five-lane
// bounce's figures and (when asked) a first clip. A test runs one stage of the proof run on it, or
// the whole run, and reads what the stage counted and wrote.
#include "RunHostFixture.h"
#include "WorkbenchLabFixture.h"

#include "../../proof/FakeRunEnding.h"

#include "../../braxel/WorkbenchFixtures.h"

#include "proof/AppearanceRun.h"
#include "proof/LabChainSteps.h"
#include "proof/LabProofRun.h"
#include "proof/LabRunFixtures.h"

#include <gtest/gtest.h>

#include <optional>

namespace apptest
{
class ProofStageFixture : public WorkbenchLabFixture
{
protected:
    // The workbench goes before the pool its background work runs on.
    ~ProofStageFixture() override { window.reset(); }

    void openAtChainEnd (bool withClip, marrowick::visual::Theme theme = marrowick::visual::Theme::light)
    {
        using namespace marrowick;
        // Background work runs on a pool, as in the program.
        WorkbenchServices services;
        services.runInBackground = [this] (std::function<void()> job) { pool.addJob (std::move (job)); };
        open (theme, std::move (services));
        ASSERT_NO_FATAL_FAILURE (start (qvtest::readyViewWithLibrary (3)));
        bench().setWorkspaceMode (WorkbenchMode::lab);
        auto& state = bench().runState();
        state.labRunFolder = dir / "out";
        const auto inputs = chainInputs (state);
        ASSERT_TRUE (writeCandidateWav (inputs, 0) && writeCandidateWav (inputs, 1));
        if (withClip)
        {
            juce::String error;
            ASSERT_TRUE (importAudioFile (lab(), inputs.getChildFile (candidateFileName (0)), "First", 0, error)) << error;
        }
        state.labRunReport = new juce::DynamicObject();
        state.labRunReport->setProperty ("sources", juce::Array<juce::var>());
        state.labRunReport->setProperty ("liveFiveLanePlayback", new juce::DynamicObject());
        state.labRunChecks = 35;
        state.fiveLaneBounce.ok = true;
        state.fiveLaneBounce.sha256 = "5ha";
        state.fiveLaneBounce.frames = 1234567;
        state.fiveLaneBounce.peak = 0.5f;
    }

    marrowick::RunContext context() { return { bench(), lab(), bench().runState(), ending }; }
    juce::File output() const { return dir / "out"; }
    juce::var report() const { return juce::JSON::parse (output().getChildFile ("lab-proof.json")); }

    // One stage's body over the tally and appearance context a proof run would hand it; the tally
    // starts empty so that the test reads only what this stage counted.
    marrowick::ProofTally& runStage (const marrowick::ProofStage& stage)
    {
        if (! runContext)
            runContext.emplace (context());
        if (! appearance)
            appearance.emplace (marrowick::AppearanceContext { bench(), lab(), output() });
        marrowick::ProofRun proof { *runContext, tally, *appearance };
        EXPECT_TRUE ((bool) stage.body) << stage.name;
        if (stage.body)
            stage.body (proof);
        return tally;
    }

    // The captures a run wrote, where the screenshots of the tests are kept.
    void keepCaptures (const juce::String& into) const
    {
        const auto folder = juce::File (QV_BINARY_DIR "/screenshots/lab-proof").getChildFile (into);
        (void) folder.createDirectory();
        for (const auto& png : output().findChildFiles (juce::File::findFiles, false, "*.png"))
            (void) png.copyFileTo (folder.getChildFile (png.getFileName()));
    }

    juce::ThreadPool pool { 1 };
    prooftest::FakeRunEnding ending;
    marrowick::ProofTally tally;
    std::optional<marrowick::RunContext> runContext;
    std::optional<marrowick::AppearanceContext> appearance;
};
} // namespace apptest
