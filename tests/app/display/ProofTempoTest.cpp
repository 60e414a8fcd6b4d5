// The proof run's tempo, grid and loop stage on the state the LAB chain leaves: every check passes
// over a project without a tempo, it leaves 128 BPM with the loop range kept and the loop off, and
// a project it cannot aim its snap checks at, or one that has a tempo already, fails the check
// that says so. Its captures go to build/screenshots/lab-proof/tempo/.
#include "ProofStageFixture.h"

#include "lab/LabSourcePanel.h"
#include "model/ProjectQueries.h"
#include "proof/ProofStages.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace marrowick;

namespace
{
class ProofTempo : public apptest::ProofStageFixture
{
public:
    lab::LabWorkspace& page() { return lab(); }
    const lab::Project& project() { return lab().editCycle().project(); }

    // Bar n at 128 BPM in 4/4, as the stage counts it.
    int64_t barFrame (int n) { return (int64_t) std::floor (n * 240.0 * project().projectSampleRate / 128.0 + 0.5); }

    void addClipAt (int64_t frame)
    {
        juce::String error;
        const auto inputs = chainInputs (bench().runState());
        ASSERT_TRUE (importAudioFile (lab(), inputs.getChildFile (candidateFileName (1)), "Second", frame, error)) << error;
    }

    // The program's ADD SOUND panel, whose CREATE tempo field a check reads.
    ProofTempo() { panels.sourcePanel = [] { return std::make_unique<lab::LabSourcePanel>(); }; }

    // Twenty checks when every step has its fixture.
    static constexpr int allChecks = 20;
};
} // namespace

TEST_F (ProofTempo, PassesOnAProjectWithoutATempoAndLeavesTheLoopRangeWithTheLoopOff)
{
    ASSERT_NO_FATAL_FAILURE (openAtChainEnd (true));
    ASSERT_NO_FATAL_FAILURE (addClipAt (22050));
    const auto& tally = runStage (tempoStage());

    EXPECT_EQ (tally.failures.joinIntoString ("; "), "");
    EXPECT_EQ (tally.checks, allChecks);
    ASSERT_TRUE (project().tempoBpm.has_value());
    EXPECT_EQ (*project().tempoBpm, 128.0);
    EXPECT_EQ (project().numerator, 4);
    ASSERT_TRUE (project().renderRange.has_value());
    EXPECT_FALSE (lab::loopEnabled (project()));
    // One bar, from a bar line the snap checks could use.
    bool onABar = false;
    for (int n = 1; n <= 7; ++n)
        onABar = onABar || (project().renderRange->startFrame == barFrame (n) && project().renderRange->endFrame == barFrame (n + 1));
    EXPECT_TRUE (onABar);

    const auto renders = lab().editCycle().projectFolder().getChildFile ("renders");
    for (const auto* name : { "t1-a.wav", "t1-b.wav", "t1-loop.wav", "t1-whole.wav" })
        EXPECT_TRUE (renders.getChildFile (name).existsAsFile()) << name;
    for (const auto* name : { "lab-t1-bars-1920x1080.png", "lab-t1-loop-1920x1080.png", "lab-t1-loop-1280x800.png" })
        EXPECT_TRUE (output().getChildFile (name).existsAsFile()) << name;
    keepCaptures ("tempo");
}

TEST_F (ProofTempo, TheDarkThemePassesAlike)
{
    ASSERT_NO_FATAL_FAILURE (openAtChainEnd (true, visual::Theme::dark));
    const auto& tally = runStage (tempoStage());
    EXPECT_EQ (tally.failures.joinIntoString ("; "), "");
    EXPECT_EQ (tally.checks, allChecks);
    keepCaptures ("tempo-dark");
}

// A fixture the stage cannot use fails the check that says so: with a clip edge on every bar it
// looks at the snap checks are skipped and the loop drag falls back to bars 1 and 2; a tempo an
// earlier stage left is reported first.
struct UnfitProject
{
    const char* name;
    void (*prepare) (ProofTempo&);
    const char* failure;
    bool onlyFailure;
    int checks;
    int loopBar;  // the bar the loop range starts on; 0: not asked
};

void PrintTo (const UnfitProject& c, std::ostream* out) { *out << c.name; }

class ProofTempoUnfit : public ProofTempo, public ::testing::WithParamInterface<UnfitProject>
{
};

TEST_P (ProofTempoUnfit, FailsTheCheckThatSaysSo)
{
    const auto& c = GetParam();
    ASSERT_NO_FATAL_FAILURE (openAtChainEnd (true));
    ASSERT_NO_FATAL_FAILURE (c.prepare (*this));
    const auto& tally = runStage (tempoStage());
    if (c.onlyFailure)
        EXPECT_EQ (tally.failures.joinIntoString ("; "), c.failure);
    else
        EXPECT_TRUE (tally.failures.contains (c.failure)) << tally.failures.joinIntoString ("; ");
    EXPECT_EQ (tally.checks, c.checks);
    if (c.loopBar > 0)
    {
        ASSERT_TRUE (project().renderRange.has_value());
        EXPECT_EQ (project().renderRange->startFrame, barFrame (c.loopBar));
        EXPECT_EQ (project().renderRange->endFrame, barFrame (c.loopBar + 1));
    }
}

INSTANTIATE_TEST_SUITE_P (
    Cases, ProofTempoUnfit,
    ::testing::Values (
        UnfitProject { "EveryBarUnderAClipEdge",
                       [] (ProofTempo& t) {
                           for (int n = 1; n <= 8; ++n)
                               t.addClipAt (t.barFrame (n));
                       },
                       "T1: two bar lines away from clip edges are visible", true, ProofTempo::allChecks - 2, 1 },
        UnfitProject { "ATempoAlreadySet", [] (ProofTempo& t) { t.page().transport().setTempoBoxes (90.0, 4, 4); },
                       "T1: an existing project shows tempo Not set and the time ruler (no 120 is invented)", false,
                       ProofTempo::allChecks, 0 }),
    [] (const ::testing::TestParamInfo<UnfitProject>& info) { return std::string (info.param.name); });
