// The interaction run on the real region editor, advanced panel and recipe row, and on components
// made to fail one of its checks.
#include "braxel/RecipeControls.h"
#include "proof/InteractionRun.h"
#include "support/TempDir.h"
#include "visual/Style.h"
#include "visual/display/ShellDisplay.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
class InteractionRun : public ::testing::Test
{
protected:
    void SetUp() override { qvtest::useShellDisplay(); }
    qvtest::TempDir temp;
};

// A region editor that takes presses and releases but never reports a drag.
struct SilentEditor final : BraxelWaveEditor
{
    void mouseDrag (const juce::MouseEvent&) override {}
};

// A recipe row with a loop toggle, a tempo field and a musical length box but no root note box.
struct RootlessRow final : juce::Component
{
    RootlessRow()
    {
        tempo.setTitle ("Fixed loop tempo in BPM");
        length.setTitle ("Musical length");
        length.addItem ("8 beats", 8);
        for (juce::Component* c : std::initializer_list<juce::Component*> { &loop, &tempo, &length })
            addAndMakeVisible (c);
        setBounds (0, 0, 860, 90);
        loop.setBounds (0, 0, 80, 30);
        tempo.setBounds (100, 0, 80, 30);
        length.setBounds (200, 0, 80, 30);
    }
    juce::ToggleButton loop { "Loop" };
    juce::TextEditor tempo;
    juce::ComboBox length;
};
} // namespace

TEST_F (InteractionRun, TheRealComponentsPassAndTheReportSaysSo)
{
    visual::Style look;
    EXPECT_TRUE (runInteraction (temp.path(), look));
    const auto text = (temp / "interaction-proof.json").loadFileAsString();
    const auto report = juce::JSON::parse (text);
    EXPECT_EQ (report["passed"], juce::var (true)) << text;
    EXPECT_EQ (report["failures"].toString(), "");
    // 4 region rows + the panel's 8 children + 3 + 1 + the loop row's 8 visible children + 2.
    EXPECT_EQ ((int) report["checks"], 4 + 8 + 3 + 1 + 8 + 2);
    EXPECT_TRUE (text.contains ("\r\n")) << "the report's line ends";
    EXPECT_EQ (report.getDynamicObject()->getProperties().getName (0).toString(), "passed");
}

TEST_F (InteractionRun, AnEditorThatNeverReportsFailsTheOrdinaryDrag)
{
    SilentEditor editor;
    editor.setBounds (0, 0, 600, 160);
    InteractionTally tally;
    checkRegionEditor (editor, tally);
    EXPECT_EQ (tally.checks, 4);
    ASSERT_FALSE (tally.failures.isEmpty());
    EXPECT_EQ (tally.failures[0], "ordinary drag selects region without modifier");
}

TEST_F (InteractionRun, TheRegionGesturesOnTheRealEditor)
{
    BraxelWaveEditor editor;
    editor.setBounds (0, 0, 600, 160);
    InteractionTally tally;
    checkRegionEditor (editor, tally);
    EXPECT_TRUE (tally.failures.isEmpty()) << tally.failures.joinIntoString ("; ");
    // After the continuation row the editor holds the fixed source end and the dragged extension.
    RegionRecord seen;
    editor.onRegionChanged = regionRecorder (seen);
    editor.setRegionState ("inpaint", 8.0, 1.0, 3.0, {});
    regionGesture (editor, 4.0, 6.0, 8.0);
    EXPECT_GE (seen.calls, 1);
    EXPECT_NEAR (seen.start, 4.0, 0.001);
    EXPECT_NEAR (seen.end, 6.0, 0.001);
}

TEST_F (InteractionRun, EveryPanelChildOutsideTheSmallestWindowIsReported)
{
    AdvancedPanel panel;
    juce::Label strayA, strayB;
    panel.addAndMakeVisible (strayA);
    panel.addAndMakeVisible (strayB);
    InteractionTally tally;
    // The panel lays its own children out when it is sized; the strays keep where they are put.
    panel.setBounds (0, 0, 1280, 800);
    strayA.setBounds (1200, 10, 200, 20);
    strayB.setBounds (-5, 700, 40, 20);
    checkAdvancedPanel (panel, tally);
    EXPECT_EQ (tally.checks, 10);
    const juce::String sentence ("Advanced child remains inside smallest supported window");
    EXPECT_EQ (tally.failures, juce::StringArray (sentence, sentence));
}

TEST_F (InteractionRun, ARowWithoutARootBoxIsReportedAndStillDriven)
{
    RootlessRow row;
    RecipeRecord record;
    bool looped = false;
    row.loop.onClick = [&] { looped = row.loop.getToggleState(); };
    InteractionTally tally;
    checkRecipeRow (row, record, tally);
    EXPECT_TRUE (tally.failures.contains ("musical controls live on the visible recipe with note names"));
    // Steps 8 to 12 went on: the loop was switched (last on), the three children counted.
    EXPECT_TRUE (looped);
    EXPECT_EQ (tally.checks, 3 + 1 + 3 + 2);
}

TEST_F (InteractionRun, ARowMissingItsTempoFieldStopsAfterItsSentence)
{
    RecipeControls recipe;
    recipe.removeChildComponent (&recipe.tempoField);
    RecipeRecord record;
    recipe.onChange = recipeRecorder (record);
    InteractionTally tally;
    checkRecipeRow (recipe, record, tally);
    EXPECT_EQ (tally.checks, 3);
    EXPECT_EQ (tally.failures, juce::StringArray ("musical controls live on the visible recipe with note names"));
    EXPECT_FALSE (record.called) << "nothing was driven";
}
