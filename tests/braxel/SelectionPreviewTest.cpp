/*
 * Checks when a selected sound is loaded into the preview, whether it starts playing, and which
 * pending marks are then cleared. Selection takes two stages: a click is pending until the session
 * reports the same id, and keepsSelection tells which of the two ids to show. The test repeats
 * what a workspace does with that answer before it asks previewForSelection for the next step.
 * Each row changes one starting situation, so a row shows what its change alone brings about.
 */
#include "braxel/workbench/SelectionPreview.h"

#include "WorkbenchFixtures.h"

#include <functional>
#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
// The defaults stand for a restored selection: nothing pending, an empty preview status and no
// wait for a first result. The row that edits nothing therefore expects a load without autoplay.
struct Inputs
{
    SessionView view = qvtest::readyView();
    WorkbenchMode mode = WorkbenchMode::braxel;
    juce::String pending;
    PreviewStatus preview;
    bool selectFirst = false;
    juce::StringArray earlier;
};
} // namespace

TEST (SelectionPreview, KeepSelectionWhenNothingIsPendingOrTheSessionConfirmedIt)
{
    SessionView view;
    view.selectedId = "a";
    EXPECT_TRUE (keepsSelection ("", view));
    EXPECT_TRUE (keepsSelection ("a", view));
    EXPECT_FALSE (keepsSelection ("b", view));
}

TEST (SelectionPreview, WhichSelectionReachesThePreview)
{
    const auto result = qvtest::sound ("r");
    const auto older = qvtest::sound ("o");
    struct Case
    {
        const char* name;
        std::function<void (Inputs&)> edit;
        // The expected values in each row follow this order. The last two say which marks the
        // caller must drop, even if nothing is loaded.
        bool load, autoplay, clearPending, clearSelectFirst;
    };
    const Case cases[] = {
        { "a confirmed choice plays at once", [&] (Inputs& in) { in.pending = result.artifactId; }, true, true, true, true },
        { "a new first result plays at once", [&] (Inputs& in) { in.selectFirst = true; in.earlier = { older.artifactId }; }, true, true,
          false, true },
        { "a result GENERATE already saw loads paused over a source", [&] (Inputs& in) {
              in.selectFirst = true;
              in.earlier = { result.artifactId };
              in.preview.showsSource = true;
          },
          false, false, false, false },
        { "a restored selection loads paused", [] (Inputs&) {}, true, false, false, false },
        { "the preview already holds it", [&] (Inputs& in) { in.preview.key = result.artifactId; }, false, false, false, false },
        { "a confirmed choice the preview already holds is no longer pending", [&] (Inputs& in) {
              // The session has confirmed the choice and the preview already has its key, so a
              // second load is not wanted. The pending mark must still go, or the choice would go
              // on counting as pending.
              in.pending = result.artifactId;
              in.preview.key = result.artifactId;
          },
          false, false, true, false },
        { "the preview shows a source", [] (Inputs& in) { in.preview.showsSource = true; }, false, false, false, false },
        { "an unconfirmed choice waits", [&] (Inputs& in) { in.pending = older.artifactId; }, false, false, false, false },
        { "in LAB the confirmed choice only ends the pending one", [&] (Inputs& in) {
              // The mode prevents the load, not the confirmation: the id matches, so the pending
              // mark is cleared as it would be elsewhere.
              in.mode = WorkbenchMode::lab;
              in.pending = result.artifactId;
          },
          false, false, true, false },
        { "a sound without local audio only ends the pending one", [&] (Inputs& in) {
              in.view.braxelResults[0].cached = false;
              in.pending = result.artifactId;
          },
          false, false, true, false },
    };
    for (const auto& c : cases)
    {
        Inputs in;
        in.view.braxelResults = { result, older };
        in.view.selectedId = result.artifactId;
        // The edit comes after the results are filled in because one row changes braxelResults[0],
        // which has to be the selected sound by then.
        c.edit (in);
        // The workspace keeps showing an unconfirmed choice in place of the session's.
        const auto keep = keepsSelection (in.pending, in.view);
        // A copy is changed so that the session's view keeps its own id. In the unconfirmed row
        // the copy selects "o" while the session still has "r", and with keep false the expected
        // step does nothing.
        auto stored = in.view;
        if (! keep)
            stored.selectedId = in.pending;
        const auto step = previewForSelection (stored, in.mode, keep, in.pending, in.preview, in.selectFirst, in.earlier);
        EXPECT_EQ (step.load, c.load) << c.name;
        EXPECT_EQ (step.autoplay, c.autoplay) << c.name;
        EXPECT_EQ (step.clearPending, c.clearPending) << c.name;
        EXPECT_EQ (step.clearSelectFirstNewResult, c.clearSelectFirst) << c.name;
        // The sound is compared only for a load, as the other steps make no use of it.
        if (step.load)
        {
            EXPECT_EQ (step.sound, result) << c.name;
        }
    }
}
