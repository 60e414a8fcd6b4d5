// The proof run's stretch and crossfade stages on the project the tempo checks before them leave:
// 128 BPM in 4/4, a loop range that is off, the project saved. The stages' captures go to
// build/screenshots/lab-proof/stretch/.
#include "ProofStageFixture.h"
#include "RunCaptures.h"

#include "model/ProjectQueries.h"
#include "model/TempoGrid.h"
#include "proof/ProofStages.h"

#include <gtest/gtest.h>

#include <functional>

using namespace marrowick;

namespace
{
const juce::String crossfadeCurveSentence = "X1: the crossfade curve changes on both sides";

class ProofStretch : public apptest::ProofStageFixture
{
protected:
    // "First" alone on track 0 at frame 0 and, unless left out, "Second" alone on track 1 at
    // 22050; then the tempo, the loop range and the save of the tempo checks.
    void openAsTempoChecksLeave (visual::Theme theme, bool withSecond)
    {
        ASSERT_NO_FATAL_FAILURE (openAtChainEnd (true, theme));
        if (withSecond)
        {
            juce::String error;
            const auto file = chainInputs (bench().runState()).getChildFile (candidateFileName (1));
            ASSERT_TRUE (importAudioFile (lab(), file, "Second", 22050, error)) << error;
        }
        lab().transport().setTempoBoxes (128.0, 4, 4);
        const auto& project = lab().editCycle().project();
        const auto grid = *lab::tempoGrid (project);
        const auto bar = [&] (double n) { return lab::wholeNotesToFrames (grid, project.projectSampleRate, n); };
        ASSERT_TRUE (lab().transport().setLoopRange (bar (1.0), bar (2.0), false, "Loop range").wasOk());
        saveAndWait (lab());
        ASSERT_EQ (lab().editCycle().project().tempoBpm, std::optional<double> (128.0));
    }

};

class ProofStretchThemes : public ProofStretch, public ::testing::WithParamInterface<visual::Theme>
{
};
} // namespace

TEST_P (ProofStretchThemes, StretchFitFollowAndCrossfadesPassOnTheProjectTheTempoChecksLeave)
{
    const auto theme = GetParam();
    ASSERT_NO_FATAL_FAILURE (openAsTempoChecksLeave (theme, true));
    const auto& tally = runStage (stretchStage());
    EXPECT_EQ (tally.failures.joinIntoString ("; "), "");
    EXPECT_EQ (tally.checks, 12);
    // Undo took back the tempo change only: the fitted clip still follows the tempo.
    const auto& project = lab().editCycle().project();
    EXPECT_EQ (project.tempoBpm, std::optional<double> (128.0));
    const auto fitted = lab::pitchTimeSettings (project.tracks[0].clips.front());
    ASSERT_TRUE (fitted.has_value());
    EXPECT_TRUE (fitted->followTempo);
    EXPECT_EQ (lab().lowerTab(), lab::LowerTab::clip);

    runStage (crossfadeStage());
    EXPECT_EQ (tally.failures.joinIntoString ("; "), "");
    EXPECT_EQ (tally.checks, 12 + 11);
    // The second track now holds the trimmed clip and its copy, crossfaded again by the last undo.
    const auto& after = lab().editCycle().project();
    ASSERT_EQ (after.tracks[1].clips.size(), 2u);
    EXPECT_EQ (lab::trackCrossfades (after.tracks[1]).size(), 1u);

    const auto renders = lab().editCycle().projectFolder().getChildFile ("renders");
    for (const auto* name : { "w1-stretch.wav", "w1-follow.wav", "x1-apart.wav", "x1-crossfade.wav" })
        EXPECT_TRUE (renders.getChildFile (name).existsAsFile()) << name;
    juce::StringArray captures;
    for (const auto* name : { "lab-w1-fit", "lab-w1-follow", "lab-x1-crossfade" })
        for (const auto& [w, h] : { std::pair { 1920, 1080 }, std::pair { 1440, 900 }, std::pair { 1280, 800 } })
            captures.add (juce::String (name) + "-" + juce::String (w) + "x" + juce::String (h) + ".png");
    apptest::expectCaptures (output(), captures);
    keepCaptures (theme == visual::Theme::light ? "stretch/light" : "stretch/dark");
}

INSTANTIATE_TEST_SUITE_P (BothThemes, ProofStretchThemes, ::testing::Values (visual::Theme::light, visual::Theme::dark),
                          [] (const ::testing::TestParamInfo<visual::Theme>& info) {
                              return std::string (info.param == visual::Theme::light ? "Light" : "Dark");
                          });

// Fixtures that lack what a step needs, and a product that changes only one side of the crossfade
// curve: the checks that fail, and those skipped after them.
namespace
{
struct FailingCase
{
    const char* name;
    bool withSecond;   // "Second" on its own track
    bool withStretch;  // the stretch stage runs first
    std::function<void (lab::LabWorkspace&)> arrange;
    int checks;
    juce::StringArray failures;
};

void PrintTo (const FailingCase& c, std::ostream* os) { *os << c.name; }

class ProofStretchFailures : public ProofStretch, public ::testing::WithParamInterface<FailingCase>
{
};
} // namespace

TEST_P (ProofStretchFailures, FailTheirCheckAndSkipWhatDependsOnIt)
{
    const auto& c = GetParam();
    ASSERT_NO_FATAL_FAILURE (openAsTempoChecksLeave (visual::Theme::light, c.withSecond));
    if (c.arrange)
        c.arrange (lab());
    if (c.withStretch)
        runStage (stretchStage());
    const auto& tally = runStage (crossfadeStage());
    EXPECT_EQ (tally.failures.joinIntoString ("; "), c.failures.joinIntoString ("; "));
    EXPECT_EQ (tally.checks, c.checks);
}

INSTANTIATE_TEST_SUITE_P (
    Cases, ProofStretchFailures,
    ::testing::Values (
        // No other clip: the frames check passes; nothing is left for the crossfades.
        FailingCase { "OnlyTheFirstClip", false, true, {}, 12 + 1, { "X1: a plain clip alone on its track exists" } },
        // A drag that places nothing makes no crossfade: the checks of the crossfade are skipped.
        FailingCase { "TheDragPlacesNothing", true, false,
                      [] (lab::LabWorkspace& lab) { lab.timeline().onMoveClip = [] (const juce::String&, const juce::String&, int64_t) {}; },
                      4,
                      { "X1: dragging a clip over another's tail on the same lane makes a crossfade of the overlap, announced",
                        "X1: the crossfaded project renders" } },
        // The curve reaches the outgoing clip only: the incoming one is put back after the edit.
        FailingCase { "TheCurveReachesOneSide", true, false,
                      [] (lab::LabWorkspace& lab) {
                          auto& cycle = lab.editCycle();
                          auto shown = cycle.hooks.refreshControls;
                          cycle.hooks.refreshControls = [&cycle, shown] {
                              if (shown)
                                  shown();
                              for (auto& track : cycle.project().tracks)
                                  if (track.clips.size() == 2 && lab::trackCrossfades (track).size() == 1
                                      && track.clips[0].fadeCurve == "linear" && track.clips[1].fadeCurve == "linear")
                                      track.clips[1].fadeCurve = "equal-power";
                          };
                      },
                      11, { crossfadeCurveSentence } }),
    [] (const ::testing::TestParamInfo<FailingCase>& info) { return std::string (info.param.name); });
