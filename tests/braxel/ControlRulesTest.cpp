/*
 * Checks the pure rules that turn a SessionView and a WorkbenchState into the visibility, enabled
 * state, text, tooltip, toggle and range of the workbench controls. Many tests are tables: a row
 * starts from a fresh ready view and a loaded state, changes the few fields it is about, and
 * compares what refreshControls returns. An unchanged baseline is expected to work, so a row that
 * differs can be blamed on its own edit. The remaining tests walk one view through a series of
 * changes, and there a value set earlier stays in force until it is reset.
 */
#include "braxel/workbench/ControlRules.h"
#include "braxel/workbench/StatusTexts.h"

#include "WorkbenchFixtures.h"

#include <functional>
#include <gtest/gtest.h>

using namespace marrowick;
using qvtest::loadedState;
using qvtest::readyView;
using C = WorkbenchControl;

namespace
{
using Edit = std::function<void (SessionView&, WorkbenchState&)>;

// One row of the GENERATE table: the mode and operation to start from, one edit, and whether the
// button must then be usable.
struct GenerateCase
{
    const char* name;
    WorkbenchMode mode;
    const char* operation;
    // Applied to a ready view and a loaded state, so it needs to name only what differs from a
    // session that can generate.
    Edit edit;
    bool enabled;
};

// A view with a 10 s source and an inpaint region inside it.
void withSource (SessionView& v, WorkbenchState& s)
{
    // The region from 1.0 to 3.0 s fits an inpaint as it stands. A continue needs an end beyond
    // the 10 s source, so those rows set endSec after calling this.
    v.source = qvtest::sourceOf (10.0);
    s.options.startSec = 1.0;
    s.options.endSec = 3.0;
}
} // namespace

TEST (ControlRules, GenerateEnabledPerOperation)
{
    const auto P = WorkbenchMode::play, B = WorkbenchMode::braxel;
    // An edit that changes nothing, for rows that test the baseline itself.
    const Edit none = [] (SessionView&, WorkbenchState&) {};
    // The rows come in pairs around each limit. A prompt of 1000 characters passes and 1001 fails;
    // an amount of 0.01 or 1.0 passes and 0.0 or 1.01 fails. An inpaint may end at 10.0 on a 10 s
    // source but not at 10.01, and its region may not be empty or start below 0. A continue must
    // end after the source and no later than 120. A pending operation holds the button in BRAXEL
    // but not in PLAY.
    const GenerateCase cases[] = {
        { "text in PLAY", P, "text", none, true },
        { "text in BRAXEL", B, "text", none, true },
        { "recipe objects", P, "text", [] (SessionView&, WorkbenchState& s) { s.recipeMessage = "Choose a tempo."; }, false },
        { "verifying", P, "text", [] (SessionView& v, WorkbenchState&) { v.verifying = true; }, false },
        { "drafts not loaded", P, "text", [] (SessionView&, WorkbenchState& s) { s.draftsLoaded = false; }, false },
        { "storage blocked", P, "text", [] (SessionView& v, WorkbenchState&) { v.connection.engineVerified = false; }, false },
        { "LIBRARY", WorkbenchMode::library, "text", none, false },
        { "engine not ready", P, "text", [] (SessionView& v, WorkbenchState&) { v.ready = false; }, false },
        { "job active", P, "text", [] (SessionView& v, WorkbenchState&) { v.jobActive = true; }, false },
        { "results recovery", P, "text", [] (SessionView& v, WorkbenchState&) { v.resultsRecoveryPending = true; }, false },
        { "blank prompt", P, "text", [] (SessionView&, WorkbenchState& s) { s.prompt = "  \t "; }, false },
        { "1000 characters", P, "text",
          [] (SessionView&, WorkbenchState& s) { s.prompt = juce::String::repeatedString ("x", 1000); }, true },
        { "1001 characters", P, "text",
          [] (SessionView&, WorkbenchState& s) { s.prompt = juce::String::repeatedString ("x", 1001); }, false },
        { "pending in BRAXEL", B, "text", [] (SessionView&, WorkbenchState& s) { s.pendingOperation = "text"; }, false },
        { "pending does not hold PLAY", P, "text", [] (SessionView&, WorkbenchState& s) { s.pendingOperation = "variation"; }, true },

        { "variation without source", B, "variation", none, false },
        { "variation", B, "variation", withSource, true },
        { "variation amount 0.01", B, "variation", [] (SessionView& v, WorkbenchState& s) { withSource (v, s); s.options.amount = 0.01; }, true },
        { "variation amount 1", B, "variation", [] (SessionView& v, WorkbenchState& s) { withSource (v, s); s.options.amount = 1.0; }, true },
        { "variation amount too small", B, "variation", [] (SessionView& v, WorkbenchState& s) { withSource (v, s); s.options.amount = 0.0; }, false },
        { "variation amount too large", B, "variation", [] (SessionView& v, WorkbenchState& s) { withSource (v, s); s.options.amount = 1.01; }, false },
        { "source not verified", B, "variation", [] (SessionView& v, WorkbenchState& s) { withSource (v, s); v.source.valid = false; }, false },

        { "inpaint", B, "inpaint", withSource, true },
        { "inpaint to the source end", B, "inpaint", [] (SessionView& v, WorkbenchState& s) { withSource (v, s); s.options.endSec = 10.0; }, true },
        { "inpaint beyond the source", B, "inpaint", [] (SessionView& v, WorkbenchState& s) { withSource (v, s); s.options.endSec = 10.01; }, false },
        { "inpaint empty region", B, "inpaint", [] (SessionView& v, WorkbenchState& s) { withSource (v, s); s.options.endSec = 1.0; }, false },
        { "inpaint negative start", B, "inpaint", [] (SessionView& v, WorkbenchState& s) { withSource (v, s); s.options.startSec = -0.5; }, false },
        { "inpaint pending", B, "inpaint", [] (SessionView& v, WorkbenchState& s) { withSource (v, s); s.pendingOperation = "inpaint"; }, false },

        { "continue", B, "continue", [] (SessionView& v, WorkbenchState& s) { withSource (v, s); s.options.endSec = 14.0; }, true },
        { "continue to 120", B, "continue", [] (SessionView& v, WorkbenchState& s) { withSource (v, s); s.options.endSec = 120.0; }, true },
        { "continue beyond 120", B, "continue", [] (SessionView& v, WorkbenchState& s) { withSource (v, s); s.options.endSec = 120.5; }, false },
        { "continue adds nothing", B, "continue", [] (SessionView& v, WorkbenchState& s) { withSource (v, s); s.options.endSec = 10.0; }, false },
        { "continue of a 120 s source", B, "continue", [] (SessionView& v, WorkbenchState& s) {
              // Must run first because it replaces the whole source, and the duration set on the
              // next line would otherwise be overwritten.
              withSource (v, s);
              v.source.duration = 120.0;
              // The end is within the 120 s limit but equals the source length, so 120 - 120 = 0 s
              // would be added and there is nothing to generate.
              s.options.endSec = 120.0;
          },
          false },
    };
    for (const auto& c : cases)
    {
        // New for each row, so an edit cannot leak into the rows after it.
        auto view = readyView();
        auto state = loadedState (c.mode, c.operation);
        c.edit (view, state);
        // The rule is checked twice, once directly and once through the button, so that the two
        // cannot drift apart.
        EXPECT_EQ (generateEnabled (view, state), c.enabled) << c.name;
        EXPECT_EQ (refreshControls (view, state)[C::generate].enabled, c.enabled) << c.name;
    }
}

TEST (ControlRules, EngineButtonPerView)
{
    // The text, the title and the enabled state are listed separately because they follow
    // different rules and do not always change together.
    struct Case
    {
        const char* name;
        std::function<void (SessionView&)> edit;
        bool enabled;
        const char* text;
        const char* title;
    };
    // The rows fix which condition wins. Connecting or verifying comes before blocked storage, so
    // the button waits. Blocked storage comes before a running job, which makes the button usable
    // during a generation when it would otherwise be off. The title follows readiness instead:
    // storage can be blocked while the title still says that the engine is ready.
    const Case cases[] = {
        { "ready", [] (SessionView&) {}, true, "ENGINE READY", "Sound engine ready" },
        { "verifying", [] (SessionView& v) { v.ready = false; v.verifying = true; }, false, "ENGINE", "Sound engine preparing" },
        { "connecting while blocked", [] (SessionView& v) { v.connecting = true; v.connection.valid = false; }, false, "ENGINE",
          "Sound engine preparing" },
        { "blocked storage", [] (SessionView& v) { v.ready = false; v.connection.engineVerified = false; }, true, "CHECK SETUP",
          "Sound engine setup" },
        { "restart pending", [] (SessionView& v) { v.connection.restartRequired = true; }, true, "CHECK SETUP", "Sound engine ready" },
        { "generating", [] (SessionView& v) { v.jobActive = true; }, false, "ENGINE READY", "Sound engine ready" },
        { "generating with blocked storage", [] (SessionView& v) { v.jobActive = true; v.connection.stateFound = false; }, true,
          "CHECK SETUP", "Sound engine ready" },
        { "failure code", [] (SessionView& v) { v.ready = false; v.failureCode = "GPU_OUT_OF_MEMORY"; }, true, "CHECK ENGINE",
          "Sound engine setup" },
        { "not connected", [] (SessionView& v) { v.ready = v.connected = false; }, true, "CHECK ENGINE", "Sound engine setup" },
        { "loading", [] (SessionView& v) { v.ready = false; }, true, "ENGINE", "Sound engine setup" },
    };
    for (const auto& c : cases)
    {
        auto view = readyView();
        c.edit (view);
        const auto engine = refreshControls (view, loadedState (WorkbenchMode::braxel))[C::engine];
        EXPECT_EQ (engine.enabled, c.enabled) << c.name;
        EXPECT_EQ (engine.text, c.text) << c.name;
        EXPECT_EQ (engine.title, c.title) << c.name;
        // Compared with the result of engineStatusText for the same view. This ties the two
        // together but does not fix the wording.
        EXPECT_EQ (engine.tooltip, engineStatusText (view)) << c.name;
    }
}

// In LAB only the LAB workspace, the engine button, the top icons and the navigation remain; the
// icons then act on the LAB project.
TEST (ControlRules, LabHidesEverythingButItsOwnControls)
{
    // Filled with a result, a selection, an unreviewed result and a running job, so that many
    // controls would have a reason to show outside LAB. An empty view would let the test pass too
    // easily.
    auto view = readyView();
    view.braxelResults = { qvtest::sound ("a") };
    view.selectedId = view.braxelResults[0].artifactId;
    view.firstResultNotSelected = true;
    view.jobActive = true;
    // The operation belongs to BRAXEL and must make no difference here.
    for (const char* op : { "text", "variation", "inpaint", "continue" })
    {
        auto state = loadedState (WorkbenchMode::lab, op);
        state.advancedVisible = state.volumeSliderShown = true;
        // A position above 0 means that there is a LAB edit to undo. Nothing sets labCanRedo in
        // this loop, so redo is shown but disabled.
        state.labUndoPosition = 2;
        const auto c = refreshControls (view, state);
        // Goes through the whole enum up to count and compares in both directions: a control that
        // is missing from LAB fails just like one too many.
        for (int i = 0; i < (int) C::count; ++i)
            EXPECT_EQ (c.controls[(size_t) i].visible, staysVisibleInLab ((C) i)) << op << " control " << i;
        // Tiles are held outside the controls array, so the loop above does not cover them.
        for (const auto& tile : c.resultTiles)
            EXPECT_FALSE (tile.visible);
        for (const auto& tile : c.libraryTiles)
            EXPECT_FALSE (tile.visible);
        EXPECT_TRUE (c[C::labWorkspace].visible);
        EXPECT_TRUE (c[C::navLab].toggled);
        EXPECT_TRUE (c[C::open].enabled);
        EXPECT_EQ (c[C::open].tooltip, "Open LAB project");
        EXPECT_TRUE (c[C::exportIcon].enabled);
        EXPECT_EQ (c[C::exportIcon].tooltip, "Save LAB project (Ctrl+S)");
        EXPECT_TRUE (c[C::undo].enabled);
        EXPECT_EQ (c[C::undo].tooltip, "Undo LAB edit (Ctrl+Z)");
        EXPECT_TRUE (c[C::redo].visible);
        EXPECT_FALSE (c[C::redo].enabled);
        EXPECT_EQ (c[C::redo].tooltip, "Redo LAB edit (Ctrl+Shift+Z)");
    }
    int kept = 0;
    for (int i = 0; i < (int) C::count; ++i)
        kept += staysVisibleInLab ((C) i) ? 1 : 0;
    // The loop above compares against staysVisibleInLab itself and would accept any change to it.
    // The fixed number makes adding or removing a LAB control a deliberate step that has to be
    // repeated here.
    EXPECT_EQ (kept, 11);

    auto state = loadedState (WorkbenchMode::lab);
    // The opposite case: no undo position is set but a redo is available, which shows that the two
    // icons read separate fields.
    state.labCanRedo = true;
    const auto c = refreshControls (view, state);
    EXPECT_FALSE (c[C::undo].enabled);
    EXPECT_TRUE (c[C::redo].enabled);

    // Same view, different mode. The shared icons must return to their usual meaning, and redo,
    // which exists only for LAB edits, must disappear.
    const auto outside = refreshControls (view, loadedState (WorkbenchMode::braxel));
    EXPECT_FALSE (outside[C::labWorkspace].visible);
    EXPECT_FALSE (outside[C::redo].visible);
    EXPECT_EQ (outside[C::open].tooltip, "Open source WAV");
    EXPECT_EQ (outside[C::exportIcon].tooltip, "Export selected WAV");
    EXPECT_EQ (outside[C::undo].tooltip, "Undo prompt edit");
}

TEST (ControlRules, OperationControlsShowByModeAndOperation)
{
    struct Case
    {
        WorkbenchMode mode;
        const char* op;
        // The lists name the controls that tell the cases apart and are not complete. A control in
        // neither list is not checked for that row.
        std::vector<C> shown, hidden;
    };
    const auto B = WorkbenchMode::braxel;
    // The edit operations share the source button but differ in their fields: variation uses an
    // amount, while inpaint and continue use a start and an end. In LIBRARY the operation has no
    // effect on what shows, although the state still holds one.
    const Case cases[] = {
        { WorkbenchMode::play, "text", { C::recipe, C::promptEditor, C::generate, C::advanced, C::promptCounter },
          { C::modeText, C::sourceButton, C::candidatesBox, C::durationField, C::sourceToggle, C::allSounds, C::soundButton, C::classBox } },
        { B, "text", { C::modeText, C::modeContinue, C::recipe },
          { C::sourceButton, C::sourceToggle, C::resultToggle, C::amountField, C::candidatesBox, C::editSource } },
        { B, "variation", { C::sourceButton, C::amountField, C::variationSlider, C::durationField, C::candidatesBox, C::sourceToggle, C::resultToggle },
          { C::recipe, C::startField, C::endField, C::editSource, C::continuationSlider } },
        { B, "inpaint", { C::sourceButton, C::startField, C::endField, C::editSource, C::candidatesBox },
          { C::amountField, C::durationField, C::variationSlider, C::continuationSlider, C::recipe } },
        { B, "continue", { C::startField, C::endField, C::continuationSlider, C::editSource },
          { C::amountField, C::variationSlider } },
        { WorkbenchMode::library, "variation",
          { C::allSounds, C::recent, C::favorites, C::collections, C::filters, C::sort, C::galleryView, C::listView,
            C::pagePrevious, C::pageNext, C::pageCurrent, C::openInBraxel, C::volume, C::searchEditor, C::emptyLabel },
          { C::promptEditor, C::generate, C::advanced, C::sourceButton, C::amountField, C::stop, C::keep, C::more,
            C::promptCounter, C::modeText, C::cancel, C::pageCount, C::libraryList } },
    };
    for (const auto& c : cases)
    {
        // The ready view has no source, yet the source controls must appear. Visibility follows
        // the mode and operation, and a missing source only keeps GENERATE disabled.
        const auto controls = refreshControls (readyView(), loadedState (c.mode, c.op));
        for (auto control : c.shown)
            EXPECT_TRUE (controls[control].visible) << c.op << " " << (int) control;
        for (auto control : c.hidden)
            EXPECT_FALSE (controls[control].visible) << c.op << " " << (int) control;
        // This array and the next are matched by index, so both must keep the same order.
        const C modes[] = { C::modeText, C::modeVariation, C::modeInpaint, C::modeContinue };
        const char* ops[] = { "text", "variation", "inpaint", "continue" };
        // Exactly one operation button is toggled, and this holds in PLAY and LIBRARY too, where
        // these buttons are not on screen.
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ (controls[modes[k]].toggled, juce::String (ops[k]) == c.op);
    }
}

TEST (ControlRules, SourceButtonNamesTheSourceAndItsModel)
{
    // sourceModel is recorded with the sound, while optionsModel is the user's choice. The rows
    // set them against each other to show which one counts.
    struct Case
    {
        const char* name;
        bool source;
        const char* sourceModel;
        const char* optionsModel;
        juce::String text, tooltip;
    };
    // The literals hold bytes outside ASCII, which the plain const char* constructor of
    // juce::String does not accept. CharPointer_UTF8 tells it how to read them.
    const juce::String dot (juce::CharPointer_UTF8 ("  \xc2\xb7  "));
    const juce::String arrow (juce::CharPointer_UTF8 (" \xe2\x96\xbe"));
    // A recorded model wins: the small-sfx source still reads Sound although small-music is chosen
    // in the options. The choice counts only when the source's model is unknown, and with no
    // choice either it falls back to Sound. The arrow appears only in the unknown cases, where the
    // menu can still change the model.
    const Case cases[] = {
        { "none", false, "", "", "CHOOSE SOURCE SOUND...", "Choose the sound to edit" },
        { "made with Music", true, "small-music", "", "kick.wav" + dot + "Music", "Made with Music: edits run on the model that made it" },
        { "made with Sound", true, "small-sfx", "small-music", "kick.wav" + dot + "Sound", "Made with Sound: edits run on the model that made it" },
        { "unknown, Music chosen", true, "", "small-music", "kick.wav" + dot + "Music" + arrow,
          "Unknown source model: choose Sound or Music in this menu" },
        { "unknown", true, "", "", "kick.wav" + dot + "Sound" + arrow, "Unknown source model: choose Sound or Music in this menu" },
    };
    for (const auto& c : cases)
    {
        auto view = readyView();
        if (c.source)
            view.source = qvtest::sourceOf (2.0, c.sourceModel);
        auto state = loadedState (WorkbenchMode::braxel, "variation");
        state.options.modelId = c.optionsModel;
        const auto button = refreshControls (view, state)[C::sourceButton];
        EXPECT_EQ (button.text, c.text) << c.name;
        EXPECT_EQ (button.tooltip, c.tooltip) << c.name;
        // True for the row without a source as well, since this button is how one is chosen.
        EXPECT_TRUE (button.enabled);
        // Changing the source under a pending operation would change what that operation works on,
        // so the button is locked in every row.
        state.pendingOperation = "variation";
        EXPECT_FALSE (refreshControls (view, state)[C::sourceButton].enabled) << c.name;
    }
}

TEST (ControlRules, FieldsSlidersAndToggles)
{
    auto view = readyView();
    view.source = qvtest::sourceOf (6.0);
    // One peak that is not 0 makes sure the comparison below can tell the source's own peaks from
    // a silent default.
    view.source.peaks[10] = 0.5f;
    view.braxelResults = { qvtest::sound ("r") };
    view.selectedId = view.braxelResults[0].artifactId;

    auto state = loadedState (WorkbenchMode::braxel, "continue");
    // With a 6 s source and an end at 9.0 the slider stands at 9 - 6 = 3.0 added seconds, and its
    // maximum is 120 - 6 = 114.0.
    state.options.endSec = 9.0;
    state.preview.showsSource = true;
    auto c = refreshControls (view, state);
    // A continuation always starts where the source ends, so the field shows the source length and
    // cannot be edited.
    EXPECT_EQ (c[C::startField].text, "6.00");
    EXPECT_FALSE (c[C::startField].enabled);
    EXPECT_TRUE (c[C::endField].enabled);
    EXPECT_EQ (c.continuationSlider, (SliderRange { 0.01, 114.0, 3.0 }));
    EXPECT_TRUE (c[C::continuationSlider].enabled);
    EXPECT_TRUE (c[C::editSource].toggled);
    EXPECT_FALSE (c[C::sourceToggle].toggled) << "the draft source in CONTINUE toggles EDIT SOURCE";
    EXPECT_FALSE (c[C::resultToggle].toggled);
    EXPECT_TRUE (c[C::regionEditor].visible);
    const std::vector<float> sourcePeaks (view.source.peaks.begin(), view.source.peaks.end());
    // The region editor receives the absolute end of 9.0, while the slider above carries only the
    // 3.0 added seconds. Mixing up the two would draw the region in the wrong place.
    EXPECT_EQ (c.region, (RegionEditorInput { "continue", 6.0, 0.0, 9.0, sourcePeaks })) << "the editor draws the source";
    EXPECT_EQ (c[C::sourceToggle].text, "DRAFT SOURCE");
    EXPECT_TRUE (c[C::sourceToggle].enabled);
    EXPECT_TRUE (c[C::resultToggle].enabled);
    EXPECT_FALSE (c[C::keep].enabled) << "not while the preview shows a source";

    // The preview still shows a source, but now the one recorded with the selected sound and not
    // the draft. The toggle moves from EDIT SOURCE to SOURCE, and the region editor goes away
    // because that source is not being edited.
    state.preview.sourceFromRecord = true;
    state.selectedSourceKnown = true;
    c = refreshControls (view, state);
    EXPECT_TRUE (c[C::sourceToggle].toggled);
    EXPECT_FALSE (c[C::editSource].toggled);
    EXPECT_FALSE (c[C::regionEditor].visible);
    EXPECT_EQ (c[C::sourceToggle].text, "SOURCE");

    // A pending operation has already taken its values, so the fields are locked until it is
    // settled.
    state.pendingOperation = "continue";
    c = refreshControls (view, state);
    EXPECT_FALSE (c[C::amountField].enabled);
    EXPECT_FALSE (c[C::startField].enabled);
    EXPECT_FALSE (c[C::endField].enabled);

    state = loadedState (WorkbenchMode::braxel, "variation");
    // Out of range on purpose. The slider must be held at its maximum of 1.0 and not passed 3.0.
    state.options.amount = 3.0;
    c = refreshControls (view, state);
    EXPECT_EQ (c.variationSlider.value, 1.0);
    // A variation is as long as its source, so the duration field repeats the 6 s and takes no
    // input.
    EXPECT_EQ (c[C::durationField].text, "6.00");
    EXPECT_FALSE (c[C::durationField].enabled);

    // Only 120 - 119.995 = 0.005 s could be added, which is less than the slider's minimum of
    // 0.01. The maximum is therefore held just above the minimum at 0.011, so the range never
    // collapses, and the value rises to 0.01.
    view.source.duration = 119.995;
    state = loadedState (WorkbenchMode::braxel, "continue");
    state.options.endSec = 120.0;
    c = refreshControls (view, state);
    EXPECT_NEAR (c.continuationSlider.maximum, 0.011, 1e-9);
    EXPECT_EQ (c.continuationSlider.value, 0.01);
    // At exactly 120 s there is nothing left to add, so the slider is disabled and not just
    // narrowed.
    view.source.duration = 120.0;
    EXPECT_FALSE (refreshControls (view, state)[C::continuationSlider].enabled);
}

TEST (ControlRules, PreviewAndSelectionButtons)
{
    auto view = readyView();
    const auto selected = qvtest::sound ("s");
    view.libraryItems = { selected };
    view.selectedId = selected.artifactId;
    auto state = loadedState (WorkbenchMode::braxel);
    // The preview must hold the selected sound, not merely any sound, for the buttons that act on
    // the selection to be usable.
    state.preview.key = selected.artifactId;
    state.preview.lengthSec = 2.0;
    auto c = refreshControls (view, state);
    for (auto control : { C::transport, C::stop, C::seekBar, C::keep, C::exportButton, C::exportIcon, C::openInBraxel, C::more })
        EXPECT_TRUE (c[control].enabled) << (int) control;
    EXPECT_EQ (c[C::transport].text, "Play");
    // Component ids depend on the mode. LIBRARY, further down, uses transport-circle and
    // icon:export for the same two buttons.
    EXPECT_EQ (c[C::transport].componentId, "transport");
    EXPECT_EQ (c[C::transport].tooltip, "Play / pause selected sound");
    EXPECT_EQ (c[C::exportButton].componentId, "dark:export");

    // Without an output device only the transport waits, and says why.
    state.preview.outputDevice = false;
    // Keeping and exporting work on the file and need no audio output, so those buttons stay
    // usable.
    c = refreshControls (view, state);
    EXPECT_FALSE (c[C::transport].enabled);
    EXPECT_EQ (c[C::transport].tooltip, "No audio output device: sounds cannot be played.");
    for (auto control : { C::stop, C::seekBar, C::keep, C::exportButton })
        EXPECT_TRUE (c[control].enabled) << (int) control;
    // Restored before the next step, so that the disabled transport below is due to the failed
    // preview and not to the missing device.
    state.preview.outputDevice = true;

    // Failed and playing are set together: the label follows playing and reads Pause, while the
    // enabled state follows the failure.
    state.preview.failed = true;
    state.preview.playing = true;
    view.keeping = view.exporting = true;
    c = refreshControls (view, state);
    for (auto control : { C::transport, C::stop, C::seekBar, C::keep, C::exportButton })
        EXPECT_FALSE (c[control].enabled) << (int) control;
    EXPECT_EQ (c[C::transport].text, "Pause");

    view.libraryItems[0].kept = true;
    // The save and the failure are both cleared, so the sound being kept already is the only
    // reason left for KEEP to be disabled. It is toggled to show that state.
    view.keeping = false;
    state.preview.failed = false;
    state.mode = WorkbenchMode::library;
    c = refreshControls (view, state);
    EXPECT_FALSE (c[C::keep].enabled);
    EXPECT_TRUE (c[C::keep].toggled);
    EXPECT_EQ (c[C::transport].componentId, "transport-circle");
    EXPECT_EQ (c[C::exportButton].componentId, "icon:export");

    // Opening the sound in BRAXEL and the MORE menu need the cached file, even though the library
    // entry itself is still there.
    view.libraryItems[0].cached = false;
    c = refreshControls (view, state);
    EXPECT_FALSE (c[C::openInBraxel].enabled);
    EXPECT_FALSE (c[C::more].enabled);
}

TEST (ControlRules, LibraryPagerAndEmptyLabel)
{
    struct Case
    {
        // The page counts from 0, while the text of the current page counts from 1.
        int items, page;
        bool previous, next, countShown;
        const char* current;
        const char* count;
    };
    // A page holds 18 sounds. 37 sounds need three pages (18 + 18 + 1), 36 need two and 19 need
    // two, while an empty library still has one page. The separate page count appears only with
    // three or more pages and only before the last: with 36 sounds the next button already says
    // enough.
    const Case cases[] = {
        { 37, 0, false, true, true, "1", "3" },   { 37, 1, true, true, true, "2", "3" }, { 37, 2, true, false, false, "3", "3" },
        { 36, 0, false, true, false, "1", "2" },  { 36, 1, true, false, false, "2", "2" }, { 0, 0, false, false, false, "1", "1" },
        { 18, 0, false, false, false, "1", "1" }, { 19, 0, false, true, false, "1", "2" },
    };
    for (const auto& c : cases)
    {
        auto state = loadedState (WorkbenchMode::library);
        state.library.filteredCount = c.items;
        state.library.page = c.page;
        const auto controls = refreshControls (readyView(), state);
        SCOPED_TRACE (juce::String (c.items) + " items, page " + juce::String (c.page));
        EXPECT_EQ (controls[C::pagePrevious].enabled, c.previous);
        EXPECT_EQ (controls[C::pageNext].enabled, c.next);
        EXPECT_EQ (controls[C::pageCount].visible, c.countShown);
        EXPECT_EQ (controls[C::pageCurrent].text, c.current);
        EXPECT_TRUE (controls[C::pageCurrent].toggled);
        EXPECT_EQ (controls[C::pageCount].text, c.count);
        EXPECT_EQ (controls[C::emptyLabel].visible, c.items == 0);
        int visibleTiles = 0;
        for (const auto& tile : controls.libraryTiles)
            visibleTiles += tile.visible ? 1 : 0;
        // The tiles shown are what is left after the earlier pages, limited to 18. For 37 sounds
        // on page 2 that is 37 - 36 = 1, and an empty library gives 0.
        EXPECT_EQ (visibleTiles, std::max (0, std::min (18, c.items - 18 * c.page)));
    }

    // No filter and no sounds: the text invites the user to start a collection instead of blaming
    // a search.
    auto state = loadedState (WorkbenchMode::library);
    EXPECT_EQ (refreshControls (readyView(), state)[C::emptyLabel].text, "Keep a sound to begin your collection.");
    // The label's text follows the narrowed flag and not the count, so it changes here although
    // five sounds match.
    state.library.narrowed = true;
    state.library.listView = true;
    state.library.recentFilter = true;
    state.library.filteredCount = 5;
    const auto c = refreshControls (readyView(), state);
    EXPECT_EQ (c[C::emptyLabel].text, "No matching sounds. Clear search or filters to show everything.");
    EXPECT_TRUE (c[C::libraryList].visible);
    // The list and the tiles are two views of the same sounds and must not show at the same time.
    EXPECT_FALSE (c.libraryTiles[0].visible);
    EXPECT_TRUE (c[C::recent].toggled);
    EXPECT_FALSE (c[C::allSounds].toggled);
    EXPECT_TRUE (c[C::listView].toggled);
    EXPECT_FALSE (c[C::galleryView].toggled);
    // Both buttons are visible in LIBRARY but cannot be used in this state.
    EXPECT_FALSE (c[C::favorites].enabled);
    EXPECT_FALSE (c[C::collections].enabled);
}

TEST (ControlRules, SetupButtonTakesGeneratesPlaceForActionableProblems)
{
    struct Case
    {
        const char* name;
        Edit edit;
        bool visible;
        // Listed for hidden rows too, because the text is set whether or not the button shows.
        // Results recovery during a job, for example, gives the text Check results on a hidden
        // button.
        const char* text;
    };
    // The button is for problems that the user can act on. Models that are still loading need only
    // time, so the button stays hidden until a failure code arrives. An empty prompt also blocks
    // GENERATE but is not a setup problem. An overlay, a connection attempt, a running job or
    // LIBRARY hides the button even when there is a problem.
    const Case cases[] = {
        { "ready", [] (SessionView&, WorkbenchState&) {}, false, "Engine setup" },
        { "not connected", [] (SessionView& v, WorkbenchState&) { v.ready = v.connected = false; }, true, "Engine setup" },
        { "models loading", [] (SessionView& v, WorkbenchState&) { v.ready = false; }, false, "Engine setup" },
        { "models failed", [] (SessionView& v, WorkbenchState&) { v.ready = false; v.failureCode = "GPU_OUT_OF_MEMORY"; }, true,
          "Engine setup" },
        { "blocked", [] (SessionView& v, WorkbenchState&) { v.ready = v.connected = false; v.connection.valid = false; }, true,
          "Check setup" },
        { "results recovery", [] (SessionView& v, WorkbenchState&) { v.resultsRecoveryPending = true; }, true, "Check results" },
        { "still covered", [] (SessionView& v, WorkbenchState& s) { v.ready = v.connected = false; s.overlayEnded = false; }, false,
          "Engine setup" },
        { "connecting", [] (SessionView& v, WorkbenchState&) { v.ready = v.connected = false; v.connecting = true; }, false,
          "Engine setup" },
        { "job active", [] (SessionView& v, WorkbenchState&) { v.resultsRecoveryPending = v.jobActive = true; }, false,
          "Check results" },
        { "ready but the prompt is empty", [] (SessionView&, WorkbenchState& s) { s.prompt.clear(); }, false, "Engine setup" },
        { "not in LIBRARY", [] (SessionView& v, WorkbenchState& s) { v.ready = v.connected = false; s.mode = WorkbenchMode::library; },
          false, "Engine setup" },
    };
    for (const auto& c : cases)
    {
        auto view = readyView();
        auto state = loadedState (WorkbenchMode::play);
        c.edit (view, state);
        const auto setup = refreshControls (view, state)[C::setupButton];
        EXPECT_EQ (setup.visible, c.visible) << c.name;
        EXPECT_EQ (setup.text, c.text) << c.name;
        // Works out the expected tooltip from the edited view. There are only two tooltips for
        // three texts: blocked storage changes the text to Check setup but keeps the engine
        // tooltip.
        EXPECT_EQ (setup.tooltip, view.resultsRecoveryPending
                                      ? "Retrieve existing generation results; no new generation is submitted."
                                      : "Sound engine not ready. Open setup and reconnect.")
            << c.name;
    }
}

TEST (ControlRules, QuickStartCardOnAnEmptyFirstRun)
{
    struct Case
    {
        const char* name;
        Edit edit;
        bool visible;
    };
    // The first row meets all the conditions and each later row breaks one. The exception is a
    // card that was asked for again: it shows without a first run and although a result already
    // exists.
    const Case cases[] = {
        { "first run", [] (SessionView&, WorkbenchState&) {}, true },
        { "not a first run", [] (SessionView&, WorkbenchState& s) { s.quickStart.firstRun = false; }, false },
        { "asked for again", [] (SessionView& v, WorkbenchState& s) {
              s.quickStart.firstRun = false;
              s.quickStart.requested = true;
              v.braxelResults = { qvtest::sound ("a") };
          },
          true },
        { "completed", [] (SessionView&, WorkbenchState& s) { s.quickStart.completed = true; }, false },
        { "a result exists", [] (SessionView& v, WorkbenchState&) { v.braxelResults = { qvtest::sound ("a") }; }, false },
        { "the preview holds a sound", [] (SessionView&, WorkbenchState& s) { s.preview.key = "x"; }, false },
        { "a source exists", [] (SessionView& v, WorkbenchState&) { v.source = qvtest::sourceOf (1.0); }, false },
        { "in BRAXEL", [] (SessionView&, WorkbenchState& s) { s.mode = WorkbenchMode::braxel; }, false },
        { "advanced open", [] (SessionView&, WorkbenchState& s) { s.advancedVisible = true; }, false },
        { "playing", [] (SessionView&, WorkbenchState& s) { s.preview.playing = true; }, false },
        { "generating", [] (SessionView& v, WorkbenchState&) { v.jobActive = true; }, false },
        { "storage blocked", [] (SessionView& v, WorkbenchState&) { v.connection.engineVerified = false; }, false },
        { "overlay showing", [] (SessionView&, WorkbenchState& s) { s.overlayEnded = false; }, false },
        { "drafts not loaded", [] (SessionView&, WorkbenchState& s) { s.draftsLoaded = false; }, false },
    };
    for (const auto& c : cases)
    {
        auto view = readyView();
        auto state = loadedState (WorkbenchMode::play);
        // Set before the edit runs, because two rows turn it off again and would otherwise be
        // overruled.
        state.quickStart.firstRun = true;
        c.edit (view, state);
        EXPECT_EQ (refreshControls (view, state)[C::quickStart].visible, c.visible) << c.name;
    }
}

TEST (ControlRules, ReviewRecipeAndPromptRules)
{
    auto view = readyView();
    // Three results, so that the number in the review text can be told from a fixed or singular
    // form.
    view.braxelResults = { qvtest::sound ("a"), qvtest::sound ("b"), qvtest::sound ("c") };
    view.firstResultNotSelected = true;
    auto state = loadedState (WorkbenchMode::braxel);
    auto c = refreshControls (view, state);
    EXPECT_TRUE (c[C::review].visible);
    EXPECT_EQ (c[C::review].text, "REVIEW 3 NEW SOUNDS");
    EXPECT_EQ (c[C::advanced].text, "ADVANCED +");
    EXPECT_FALSE (c.promptReadOnly);
    // Nothing has set promptUndoAvailable yet. The second half of the test turns it on.
    EXPECT_FALSE (c[C::undo].enabled);

    state.advancedVisible = true;
    state.promptUndoAvailable = true;
    state.options.modelId = "small-music";
    // One character over the limit of 1000. The text is kept and flagged as too long, not cut.
    state.prompt = juce::String::repeatedString ("y", 1001);
    // Without a writable state folder an edited prompt could not be stored, so the editor becomes
    // read only and the recipe, which would change the prompt, is disabled.
    view.connection.stateWritable = false;
    c = refreshControls (view, state);
    EXPECT_EQ (c[C::advanced].text, "ADVANCED -");
    EXPECT_TRUE (c[C::advancedPanel].visible);
    EXPECT_TRUE (c.promptReadOnly);
    EXPECT_TRUE (c.promptTooLong);
    EXPECT_FALSE (c[C::recipe].enabled);
    EXPECT_TRUE (c[C::undo].enabled);
    // The Music model is chosen but not available in this view, so a recipe has to fall back to
    // Sound. Two lines below, making Music available ends the fallback without any change to the
    // choice.
    EXPECT_TRUE (c.recipeFallsBackToSound);
    view.musicAvailable = true;
    c = refreshControls (view, state);
    EXPECT_FALSE (c.recipeFallsBackToSound);
    EXPECT_TRUE (c.musicModelEnabled);

    // The three results are still there. The review button depends on the flag and not on the
    // number of results.
    view.firstResultNotSelected = false;
    EXPECT_FALSE (refreshControls (view, state)[C::review].visible);
}

TEST (ControlRules, RunningTwiceGivesTheSameControls)
{
    auto view = readyView();
    view.source = qvtest::sourceOf (3.0);
    view.jobActive = true;
    auto state = loadedState (WorkbenchMode::braxel, "inpaint");
    // The function is called again on each refresh, so it must not keep anything between calls. A
    // rule that toggled or counted would make the second result differ.
    const auto first = refreshControls (view, state);
    const auto second = refreshControls (view, state);
    EXPECT_EQ (first.controls, second.controls);
    EXPECT_TRUE (first[C::cancel].visible);
    EXPECT_TRUE (first[C::cancel].enabled);
}

// The numeric fields show what the next request sends, whatever was typed or echoed before: the
// region the editor draws, the amount the slider stands at.
TEST (ControlRules, NumericFieldsShowTheOptionsTheNextRequestSends)
{
    // The inputs are option values and the expected texts are what the fields show. They are kept
    // apart because for a continue the two are not the same numbers.
    struct Case
    {
        const char* operation;
        double amount, start, end;
        const char* amountText;
        const char* startText;
        const char* endText;
    };
    const Case cases[] = {
        { "inpaint", 0.5, 0.5, 2.5, "0.50", "0.50", "2.50" },
        { "variation", 0.8, 0.0, 4.0, "0.80", "0.00", "4.00" },
        // CONTINUE: the start field holds the 6 s source's length, the end field the added length.
        { "continue", 0.5, 0.0, 8.5, "0.50", "6.00", "2.50" },
    };
    auto view = readyView();
    // A source length of 6.0 matters only to the continue row, where 8.5 - 6.0 gives the 2.50 in
    // its end field and the stored start of 0.0 is shown as 6.00.
    view.source = qvtest::sourceOf (6.0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.operation);
        auto state = loadedState (WorkbenchMode::braxel, c.operation);
        state.options.amount = c.amount;
        state.options.startSec = c.start;
        state.options.endSec = c.end;
        const auto controls = refreshControls (view, state);
        EXPECT_EQ (controls[C::amountField].text, c.amountText);
        EXPECT_EQ (controls[C::startField].text, c.startText);
        EXPECT_EQ (controls[C::endField].text, c.endText);
        // Reads the amount back from the text and compares it with the slider, held to the same
        // 0.01 to 1.0 range. This guards against the field and the slider taking their values from
        // different places.
        EXPECT_EQ (controls[C::amountField].text.getDoubleValue(), juce::jlimit (0.01, 1.0, controls.variationSlider.value))
            << "field and slider agree";
    }

    // What the user types stays while it means the number shown; a field left alone shows it.
    EXPECT_FALSE (fieldTakesText ("0.8", "0.80", true));
    // The third argument tells whether the user is typing in the field. 2. and 2.00 are the same
    // number, so the half-typed text is left alone and the cursor is not disturbed. 0.50 against
    // 0.80 is a different number and is replaced even while typing. A field that is not in use
    // takes the full form, unless it already shows exactly that text.
    EXPECT_FALSE (fieldTakesText ("2.", "2.00", true));
    EXPECT_TRUE (fieldTakesText ("0.50", "0.80", true));
    EXPECT_TRUE (fieldTakesText ("0.8", "0.80", false));
    EXPECT_FALSE (fieldTakesText ("0.80", "0.80", false));
}
