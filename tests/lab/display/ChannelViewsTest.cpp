// The channel views on a project of their own, their gestures reported through a recording
// bundle: the insert list, the value field, the channel EQ editor and the process shelf; then
// pictures of them in both themes.

#include "../../visual/display/ShellDisplay.h"
#include "../SyntheticMouse.h"
#include "EditedChannelEq.h"
#include "visual/VisualTestSupport.h"

#include "lab/channel/ChannelDrawings.h"
#include "lab/channel/LabEqEditor.h"
#include "lab/channel/LabInsertList.h"
#include "lab/channel/LabProcessShelf.h"
#include "lab/channel/LabValueField.h"
#include "model/EffectCatalogue.h"
#include "model/InsertEdits.h"
#include "model/ProjectOperations.h"
#include "model/ProjectQueries.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace marrowick;
using namespace marrowick::lab;
using visual::Role;
using Mouse = qvtest::timeline::SyntheticMouse;

namespace
{
// One reported EQ edit. The time of arrival is kept so that a test can measure how long the editor
// waited between the last wheel step and the final edit.
struct EqCall
{
    juce::String channel;
    ChannelEq eq;
    bool final;
    double atMs;
};

// A project and a bundle that records what the views ask for.
struct ChannelBench
{
    // The callbacks capture this, so a bench has to stay where it was made and must outlive the
    // view that uses its bundle. They record and change nothing in the project: a view shows the
    // result of a request after the test has edited the project itself and synced the view.
    ChannelBench()
    {
        for (const char* name : { "Kick", "Pad" })
            addTrack (project, name);
        a.getProject = [this]() -> const Project& { return project; };
        a.moveInsert = [this] (const juce::String& id, int index) { moves.emplace_back (id, index); };
        a.removeInsert = [this] (const juce::String& id) { removals.add (id); };
        a.setInsertBypassed = [this] (const juce::String& id, bool b) { bypasses.emplace_back (id, b); };
        a.showInsertMenu = [this] (const juce::String& id, juce::Point<int>) { menus.add (id); };
        a.openEffectEditor = [this] (const juce::String& id) { editors.add (id); };
        // The second argument is dropped, so a test sees which channel was asked for but not
        // whether an effect was named with it.
        a.openChannelSettings = [this] (const juce::String& id, const juce::String&) { settings.add (id); };
        a.showAddEffect = [this] (const juce::String& id) { adds.add (id); };
        // The EQ is copied at the call, so each record keeps the state of its own step even when
        // the editor goes on changing the bands.
        a.setChannelEq = [this] (const juce::String& channel, const ChannelEq& eq, bool final) {
            eqCalls.push_back ({ channel, eq, final, juce::Time::getMillisecondCounterHiRes() });
        };
    }

    juce::String track (int i) const { return project.tracks[(size_t) i].trackId; }
    // Returns the new ids in the order they were added, and the tests take ids[i] for row or card
    // i. The types repeat after six: eight inserts end with a second "osken" and a second
    // "stereo-filter".
    juce::StringArray addInserts (int track, int count)
    {
        static const char* const types[] = { "osken", "stereo-filter", "distortion", "chorus", "delay", "reverb" };
        juce::StringArray ids;
        for (int i = 0; i < count; ++i)
        {
            InsertSlot slot;
            // An ASSERT would not compile here, because it returns without a value from a function
            // that has one to return. After a refused insert the loop therefore goes on and the
            // test is marked as failed.
            EXPECT_TRUE (addInsert (project, this->track (track), types[i % 6], -1, &slot).wasOk());
            ids.add (slot.instanceId);
        }
        return ids;
    }
    // Counts the edits marked as final; a finished gesture is expected to add exactly one, however
    // many steps it had.
    int finals() const
    {
        return (int) std::count_if (eqCalls.begin(), eqCalls.end(), [] (const EqCall& c) { return c.final; });
    }

    Project project;
    ChannelActions a;
    std::vector<std::pair<juce::String, int>> moves;
    std::vector<std::pair<juce::String, bool>> bypasses;
    // All but the last of these are filled by the bundle. "opened" is filled by the onOpen
    // callback that ListBench sets on its list.
    juce::StringArray removals, menus, editors, settings, adds, opened;
    std::vector<EqCall> eqCalls;
};

// Rows lie 44 px apart and are 38 px high, so row 1 has its centre at y = 44 + 19 = 63. At x = 60
// the point is well to the left of the cross and the power symbol, which sit near the right edge.
juce::Point<float> rowCentre (int row) { return { 60.0f, 44.0f * (float) row + 19.0f }; }
const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };

// The base is built before the list and destroyed after it, so the bundle handed to the list
// exists for the whole life of the view.
struct ListBench : ChannelBench
{
    explicit ListBench (int inserts, bool dark = false) : list (a, dark)
    {
        ids = addInserts (0, inserts);
        list.channelId = track (0);
        list.onOpen = [this] (const juce::String& id) { opened.add (id); };
        list.sync();
        // The gap of 6 px after the last row is left out: three inserts give 3 * 44 - 6 = 126 px.
        // An empty list still gets the height of one row, 38 px, so it has an area to press on.
        list.setSize (220, std::max (inserts, 1) * 44 - 6);
    }
    LabInsertList list;
    juce::StringArray ids;
};
} // namespace

// The reported index is the one the row has after the move, counted with the row taken out of its
// old place. Row 1 dropped at y = 132, below the last of three rows, therefore goes to 2 and not
// to 3.
TEST (InsertListView, DragsReorderByTheMoveTable)
{
    qvtest::useShellDisplay();
    struct
    {
        int from;
        float toY;
        // Without a value the drop leaves the row where it was, and then no move at all may be
        // reported, not even one to the same index.
        std::optional<int> moved;
    } cases[] = { { 0, 3 * 44.0f + 10.0f, 2 }, { 0, -10.0f, std::nullopt }, { 2, 0.0f, 0 }, { 1, 3 * 44.0f, 2 } };
    for (const auto& c : cases)
    {
        ListBench b (3);
        Mouse mouse (b.list);
        mouse.stroke (rowCentre (c.from), { 60.0f, c.toY });
        if (c.moved)
        {
            ASSERT_EQ (b.moves.size(), 1u) << c.from << " to " << c.toY;
            EXPECT_EQ (b.moves[0], std::make_pair (b.ids[c.from], *c.moved));
        }
        else
        {
            EXPECT_TRUE (b.moves.empty()) << c.from << " to " << c.toY;
        }
        EXPECT_TRUE (b.opened.isEmpty()) << "a drag opens nothing";
        // -1 stands for no drop position; a value left over after the release would mean that the
        // list still believes a drag is going on.
        EXPECT_EQ (b.list.dropIndex(), -1);
    }
}

// A press becomes a drag when the mouse has gone far enough and there is another row to change
// places with. Otherwise the release opens the pressed row.
TEST (InsertListView, ClicksOpenAndSmallMovesAndSingleRowsStayClicks)
{
    qvtest::useShellDisplay();
    {
        ListBench b (1);
        Mouse mouse (b.list);
        // The release comes 80 px further down, far outside the single row, and still counts as a
        // click on it.
        mouse.stroke (rowCentre (0), rowCentre (0) + juce::Point<float> (0.0f, 80.0f));
        EXPECT_TRUE (b.moves.empty()) << "one row never drags";
        EXPECT_EQ (b.opened, juce::StringArray (b.ids[0]));
    }
    {
        ListBench b (3);
        Mouse mouse (b.list);
        // The distance is the straight line, the root of 3.3 * 3.3 + 3.3 * 3.3. Adding the two
        // axes would give 6.6 and wrongly turn this into a drag.
        mouse.stroke (rowCentre (1), rowCentre (1) + juce::Point<float> (3.3f, 3.3f));  // 4.67 px
        EXPECT_TRUE (b.moves.empty()) << "under 5 px is a click";
        EXPECT_EQ (b.opened, juce::StringArray (b.ids[1]));
    }
    {
        ListBench b (0);
        Mouse mouse (b.list);
        mouse.stroke (rowCentre (0), rowCentre (0));
        // With no rows the press lands on nothing, so neither a row lookup nor a button may answer
        // for an index that does not exist.
        EXPECT_TRUE (b.opened.isEmpty() && b.menus.isEmpty() && b.removals.isEmpty());
    }
}

// The two buttons are found by their distance from the right edge, 44 px for the cross and 17 px
// for the power symbol, so the points follow the width of the list.
TEST (InsertListView, ButtonsAndTheMenuActAtThePress)
{
    qvtest::useShellDisplay();
    ListBench b (3);
    Mouse mouse (b.list);
    const float W = (float) b.list.getWidth();

    // The cross removes at once, before any release; the release then does nothing.
    mouse.press ({ W - 44.0f, 44.0f + 19.0f });
    EXPECT_EQ (b.removals, juce::StringArray (b.ids[1]));
    mouse.release ({ W - 44.0f, 44.0f + 19.0f }, {}, false);
    EXPECT_TRUE (b.opened.isEmpty());

    // The power symbol asks to bypass, and after the refresh to turn back on.
    mouse.press ({ W - 17.0f, 19.0f });
    mouse.release ({ W - 17.0f, 19.0f }, {}, false);
    ASSERT_EQ (b.bypasses.size(), 1u);
    EXPECT_EQ (b.bypasses[0], std::make_pair (b.ids[0], true));
    // The bundle has just recorded the request, so the test makes the edit in its place. Without
    // the edit and the sync the list would go on showing the insert as active and ask for true
    // again.
    ASSERT_TRUE (setInsertBypass (b.project, b.ids[0], true).wasOk());
    b.list.sync();
    mouse.press ({ W - 17.0f, 19.0f });
    ASSERT_EQ (b.bypasses.size(), 2u);
    EXPECT_EQ (b.bypasses[1], std::make_pair (b.ids[0], false));

    // A right-click asks for the menu and neither opens nor drags.
    mouse.press (rowCentre (2), rightButton);
    // The right button travels over two rows here, far beyond the 5 px that start a drag with the
    // left one, and still must not move anything.
    mouse.drag (rowCentre (0), rightButton);
    mouse.release (rowCentre (0), rightButton);
    EXPECT_EQ (b.menus, juce::StringArray (b.ids[2]));
    EXPECT_TRUE (b.opened.isEmpty());
    EXPECT_TRUE (b.moves.empty());

    // The remove-row operation takes valid rows only.
    for (int row : { -1, 3, 2 })
        b.list.removeRow (row);
    // The first id comes from the press on the cross, the second from row 2; rows -1 and 3 lie
    // just outside 0 to 2. Row 2 is still the third insert because the earlier removal was
    // recorded but not carried out.
    EXPECT_EQ (b.removals, juce::StringArray (b.ids[1], b.ids[2]));
}

// The field calls dragValue with the value at the press, the distance moved upwards and the fine
// flag, and reports what comes back when it differs from the present value. The final report at
// the release depends on whether any step was reported before it.
TEST (ValueFieldView, DragsReportStepsAndOneFinalOnlyWhenSomethingChanged)
{
    qvtest::useShellDisplay();
    LabValueField field;
    field.setSize (80, 28);
    std::vector<std::pair<double, bool>> reports;
    field.onChange = [&] (double v, bool final) { reports.emplace_back (v, final); };
    field.dragValue = [] (double start, float dy, bool fine) { return start + std::round (dy) * (fine ? 0.1 : 1.0); };
    field.value = 10.0;
    Mouse mouse (field);

    mouse.press ({ 20, 14 });
    mouse.release ({ 20, 14 }, {}, false);
    EXPECT_TRUE (reports.empty()) << "a press and release without movement";

    // A drag whose mapping keeps the value.
    field.dragValue = [] (double start, float, bool) { return start; };
    // The mouse moves 54 px, but the value never changes, so there is no step and no final either.
    // A final here would put an edit without effect in front of the host.
    mouse.stroke ({ 20, 14 }, { 20, -40 });
    EXPECT_TRUE (reports.empty());

    // There and back: every step not final, then one final even at the starting value.
    field.dragValue = [] (double start, float dy, bool fine) { return start + std::round (dy) * (fine ? 0.1 : 1.0); };
    mouse.press ({ 20, 14 });
    mouse.drag ({ 20, 4 });
    // The steps are worked out from the value at the press, not from the previous step. With Shift
    // held at the same spot the result is 10 + 10 * 0.1 = 11, where counting on from 20 would give
    // 21.
    mouse.drag ({ 20, 4 }, juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
    mouse.drag ({ 20, 14 });
    mouse.release ({ 20, 14 });
    // Ten pixels up give 10 + 10 = 20, Shift turns that into 11, and back at the start it is 10
    // again. The final is still due, since the host has already been sent live steps that have to
    // be closed.
    const std::vector<std::pair<double, bool>> expected { { 20.0, false }, { 11.0, false }, { 10.0, false }, { 10.0, true } };
    EXPECT_EQ (reports, expected);
    EXPECT_FALSE (field.isDragging());
}

TEST (ValueFieldView, TypingAcceptsReturnKeepsOnEscapeAndClosesLater)
{
    qvtest::useShellDisplay();
    // Held by pointer so that the test can destroy the field at the end while a close is still
    // waiting in the message queue.
    auto field = std::make_unique<LabValueField>();
    field->setSize (80, 28);
    std::vector<std::pair<double, bool>> reports;
    field->onChange = [&] (double v, bool final) { reports.emplace_back (v, final); };
    field->value = 2.5;
    Mouse mouse (*field);

    mouse.press ({ 20, 14 }, {}, 2);
    field->mouseDoubleClick (mouse.event ({ 20, 14 }, {}, false, 2));
    ASSERT_NE (field->textEditor(), nullptr);
    EXPECT_EQ (field->textEditor()->getText(), "2.5") << "the plain decimal text without a format";
    // The editor covers the field less 2 px on each side: 80 x 28 becomes 76 x 24.
    EXPECT_EQ (field->textEditor()->getBounds(), juce::Rectangle<int> (2, 2, 76, 24));

    // No parser: Return changes nothing and closes from the message loop, not at once.
    field->textEditor()->setText ("7");
    // Return is handled inside the editor's own keyPressed. Deleting the editor there would
    // destroy an object whose method is still running, which is why the close is posted and the
    // editor still exists on the next line.
    field->textEditor()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_NE (field->textEditor(), nullptr);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return field->textEditor() == nullptr; }, 10s));
    EXPECT_TRUE (reports.empty());

    field->parseText = [] (const juce::String& t) -> std::optional<double> {
        if (t.containsOnly ("0123456789."))
            return t.getDoubleValue();
        return std::nullopt;
    };
    field->formatValue = [] (double v) { return juce::String (v, 2) + " u"; };
    // The reports pile up over the three cases, so the accepted one has to stay last: the expected
    // counts are 0, 0 and then 1. "9" would pass the parser, which shows that Escape drops even
    // valid text.
    for (const auto& [typed, key, accepted] : { std::tuple<const char*, int, bool> { "x", juce::KeyPress::returnKey, false },
                                                { "9", juce::KeyPress::escapeKey, false },
                                                { "4", juce::KeyPress::returnKey, true } })
    {
        field->mouseDoubleClick (mouse.event ({ 20, 14 }, {}, false, 2));
        ASSERT_NE (field->textEditor(), nullptr);
        // The editor opens with the formatted text, unit included, and not with the bare number
        // used when there is no format.
        EXPECT_EQ (field->textEditor()->getText(), field->shownText());
        field->textEditor()->setText (typed);
        field->textEditor()->keyPressed (juce::KeyPress (key));
        ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return field->textEditor() == nullptr; }, 10s)) << typed;
        EXPECT_EQ (reports.size(), accepted ? 1u : 0u) << typed;
    }
    EXPECT_EQ (reports.back(), std::make_pair (4.0, true));
    EXPECT_EQ (field->shownText(), "4.00 u");

    // Losing the focus keeps the value; a second double-click replaces the open editor, and the
    // close posted for the first one leaves the second open.
    field->mouseDoubleClick (mouse.event ({ 20, 14 }, {}, false, 2));
    field->textEditor()->setText ("8");
    field->textEditor()->onFocusLost();
    // The close posted by the lost focus has not run yet. It must recognise that its editor has
    // been replaced, or it would take away the one the user has just opened.
    field->mouseDoubleClick (mouse.event ({ 20, 14 }, {}, false, 2));
    auto* second = field->textEditor();
    EXPECT_EQ (second->getText(), "4.00 u");
    EXPECT_TRUE (qvtest::pumpPostedMessages());
    EXPECT_EQ (field->textEditor(), second);
    // The "8" typed before the focus was lost is dropped; the value is still the 4 accepted by
    // Return.
    EXPECT_DOUBLE_EQ (field->value, 4.0);

    // The field goes before its posted close runs.
    second->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    field.reset();
    // The posted close now runs with its field gone. It must notice that and do nothing, or it
    // would reach into freed memory.
    EXPECT_TRUE (qvtest::pumpPostedMessages());
}

namespace
{
// The editor gets its size before anything asks for a point, because the graph's geometry comes
// from it. Its edits end in eqCalls and never in the project, so a sync brings back the project's
// own EQ.
struct EqBench : ChannelBench
{
    EqBench() : editor (a)
    {
        editor.setSize (700, 400);
        editor.setChannel (track (0));
        editor.syncFromProject();
    }
    // The position is worked out anew from the EQ now shown, so it moves along with a dragged
    // band. A test that needs a fixed start has to keep the point before the drag.
    juce::Point<float> point (int band) { return editor.graphGeometry().pointOf (editor.shownEq().bands[(size_t) band]); }
    // The event goes straight to the editor, whatever child lies at that position, so the editor
    // itself has to decide what the place means. Everything but the vertical movement is zero.
    void wheel (juce::Point<float> at, float deltaY)
    {
        juce::MouseWheelDetails d {};
        d.deltaY = deltaY;
        Mouse mouse (editor);
        editor.mouseWheelMove (mouse.event (at, {}, false), d);
    }
    LabEqEditor editor;
};
} // namespace

TEST (EqEditorView, DragsSwitchTheEqOnAndEachGestureEndsOnce)
{
    qvtest::useShellDisplay();
    EqBench b;
    ASSERT_FALSE (b.editor.shownEq().on);
    EXPECT_EQ (b.editor.eqButton().getButtonText(), "EQ OFF");
    Mouse mouse (b.editor);
    const auto start = b.point (2);
    mouse.press (start);
    // To the right raises the frequency, and up, which is a smaller y, raises the gain. One drag
    // step therefore changes both values of the band.
    mouse.drag (start + juce::Point<float> (40.0f, -30.0f));
    ASSERT_EQ (b.eqCalls.size(), 1u);
    EXPECT_TRUE (b.eqCalls[0].eq.on) << "the first step switches it on";
    EXPECT_FALSE (b.eqCalls[0].final);
    EXPECT_EQ (b.editor.eqButton().getButtonText(), "EQ ON");
    EXPECT_TRUE (b.editor.eqButton().getToggleState());
    EXPECT_GT (b.editor.shownEq().bands[2].frequencyHz, 2500.0);
    EXPECT_GT (b.editor.shownEq().bands[2].gainDb, 0.0);

    // A refresh from the project during the drag leaves the dragged point alone.
    b.editor.syncFromProject();
    EXPECT_GT (b.editor.shownEq().bands[2].gainDb, 0.0);
    mouse.drag (start + juce::Point<float> (60.0f, -40.0f));
    mouse.release (start + juce::Point<float> (60.0f, -40.0f));
    // Two drag steps and the release make three edits, and only the release is final.
    EXPECT_EQ (b.eqCalls.size(), 3u);
    EXPECT_EQ (b.finals(), 1);
    EXPECT_EQ (b.eqCalls.back().channel, b.track (0));
    EXPECT_EQ (b.editor.field (2, eq::Field::frequency).value, b.editor.shownEq().bands[2].frequencyHz);

    // A double-click on a point brings its gain back to 0 dB as one final edit.
    b.editor.mouseDoubleClick (mouse.event (b.point (2), {}, false, 2));
    EXPECT_DOUBLE_EQ (b.eqCalls.back().eq.bands[2].gainDb, 0.0);
    EXPECT_TRUE (b.eqCalls.back().final);
}

TEST (EqEditorView, ResetKeepsTheSwitchAndADragOnAnAreaWithoutRoomIsIgnored)
{
    qvtest::useShellDisplay();
    EqBench b;
    auto edited = b.project.tracks[0].channelEq;
    edited.bands[0] = { 120.0, 6.0, 2.0 };
    edited.bands[3].q = 4.0;
    ASSERT_TRUE (setChannelEq (b.project, b.track (0), edited).wasOk());
    b.editor.syncFromProject();
    // triggerClick posts the click instead of making it at once, so the test has to run the
    // message loop until the edit arrives.
    b.editor.resetButton().triggerClick();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! b.eqCalls.empty(); }, 10s));
    // The bands were edited while the EQ was off. Reset brings the bands back but, unlike an edit
    // of a band, does not switch the EQ on.
    EXPECT_FALSE (b.eqCalls.back().eq.on);
    EXPECT_TRUE (b.eqCalls.back().eq.isDefault());
    EXPECT_TRUE (b.eqCalls.back().final);

    // The press found a point; then the editor shrank to nothing before the drag.
    const auto calls = b.eqCalls.size();
    Mouse mouse (b.editor);
    mouse.press (b.point (1));
    // Without width and height no pixel can be turned into a frequency or a gain. The drag that
    // already holds band 1 must then report nothing, and as there was no step, the release sends
    // no final.
    b.editor.setSize (0, 0);
    mouse.drag ({ 5.0f, 5.0f });
    mouse.release ({ 5.0f, 5.0f });
    EXPECT_EQ (b.eqCalls.size(), calls);
}

TEST (EqEditorView, TypedFieldsAndTheirRefusals)
{
    qvtest::useShellDisplay();
    EqBench b;
    auto& freq = b.editor.field (1, eq::Field::frequency);
    ASSERT_TRUE (freq.parseText && freq.onChange);
    // Does what an accepted Return does, without opening a text editor: parse, then report as
    // final. Refused text never gets as far as onChange.
    const auto typed = [&] (LabValueField& f, const char* text) {
        if (const auto v = f.parseText (text))
            f.onChange (*v, true);
    };
    typed (freq, "2.5k");
    EXPECT_DOUBLE_EQ (b.eqCalls.back().eq.bands[1].frequencyHz, 2500.0);
    EXPECT_TRUE (b.eqCalls.back().eq.on) << "a band edit switches the EQ on";
    typed (b.editor.field (3, eq::Field::q), "q 2");
    EXPECT_DOUBLE_EQ (b.eqCalls.back().eq.bands[3].q, 2.0);
    // Typing into a card also selects its band, just as working on the point would.
    EXPECT_EQ (b.editor.selectedBand(), 3);
    const auto calls = b.eqCalls.size();
    // "0" is a number but no usable frequency, and "loud" is no number; the parser refuses both,
    // so the count of edits stays as it was.
    typed (freq, "0");
    typed (b.editor.field (0, eq::Field::gain), "loud");
    EXPECT_EQ (b.eqCalls.size(), calls);
    // The frequency is dragged by ratio: 60 px up double it, while the fine drag needs 400 px for
    // the same step. Both calls only ask the mapping and leave the field's value alone.
    EXPECT_EQ (freq.dragValue (1000.0, 60.0f, false), 2000.0);
    EXPECT_EQ (freq.dragValue (1000.0, 400.0f, true), 2000.0);
    EXPECT_EQ (freq.shownText(), "2.50k");
}

TEST (EqEditorView, WheelStepsThenOneFinalAndTheFinalStaysOnItsChannel)
{
    qvtest::useShellDisplay();
    EqBench b;
    const double q = b.editor.shownEq().bands[1].q;

    // Over an empty spot of the graph the selected band (the second) takes the wheel.
    const auto empty = juce::Point<float> (b.editor.graphGeometry().left + 5.0f, b.editor.graphGeometry().top + 5.0f);
    ASSERT_EQ (b.editor.bandAt (empty), -1);
    b.wheel (empty, 0.25f);
    b.wheel (b.point (1), 0.25f);
    ASSERT_EQ (b.eqCalls.size(), 2u);
    EXPECT_FALSE (b.eqCalls[0].final || b.eqCalls[1].final);
    // Both wheel steps reach band 1, first as the selected band and then as the one under the
    // mouse. The second must build on the result of the first, hence the nested call.
    EXPECT_DOUBLE_EQ (b.eqCalls[1].eq.bands[1].q, eq::wheelQ (eq::wheelQ (q, 0.25f), 0.25f));
    const double lastStep = b.eqCalls[1].atMs;
    ASSERT_TRUE (b.editor.isWheelPending());
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return b.finals() > 0; }, 10s));
    ASSERT_EQ (b.eqCalls.size(), 3u);
    // The rest is measured from the last step and not from the first, so a further turn of the
    // wheel puts the final off again.
    EXPECT_GE (b.eqCalls[2].atMs - lastStep, 440.0) << "final only after the wheel rests";
    EXPECT_FALSE (b.editor.isWheelPending());

    // Over a card: nothing.
    b.wheel (b.editor.field (0, eq::Field::q).getBounds().getCentre().toFloat(), 0.25f);
    EXPECT_EQ (b.eqCalls.size(), 3u);

    // A channel change while the wheel rests finishes the gesture on the first channel at once.
    b.wheel (b.point (2), -0.25f);
    b.editor.setChannel (b.track (1));
    // Two steps and their final made three edits; the new step is the fourth, and the change of
    // channel adds its final as the fifth. Sent later, that final would carry the second track's
    // id and write the first track's bands there.
    ASSERT_EQ (b.eqCalls.size(), 5u);
    EXPECT_TRUE (b.eqCalls[4].final);
    EXPECT_EQ (b.eqCalls[4].channel, b.track (0));
    EXPECT_FALSE (b.editor.isWheelPending()) << "nothing left to land on the new channel";
    b.editor.syncFromProject();
    EXPECT_FALSE (b.editor.shownEq().on) << "the second track's own EQ";
}

TEST (ProcessShelfView, FollowsTheSelectedClipsTrackAndActsOnItsCards)
{
    qvtest::useShellDisplay();
    ChannelBench b;
    const auto ids = b.addInserts (0, 7);
    LabProcessShelf shelfView (b.a);
    shelfView.setSize (1441, 108);
    EXPECT_FALSE (shelfView.addEffectButton().isEnabled());
    EXPECT_FALSE (shelfView.settingsButton().isEnabled());

    Clip clip;
    // The shelf goes from the selected clip id to the track that holds the clip, so the clip needs
    // nothing but its id.
    clip.clipId = "c1";
    b.project.tracks[0].clips.push_back (clip);
    b.project.uiState.selectedClipIds = { "c1" };
    shelfView.syncFromProject (b.project);
    EXPECT_EQ (shelfView.trackId(), b.track (0));
    EXPECT_TRUE (shelfView.addEffectButton().isEnabled()) << "7 inserts";
    ASSERT_EQ (shelfView.layout().cards.size(), 7u);
    b.addInserts (0, 1);
    shelfView.sync (b.track (0));
    // Eight inserts is where the shelf stops offering another one; the settings button does not
    // depend on the count.
    EXPECT_FALSE (shelfView.addEffectButton().isEnabled()) << "8 inserts";
    EXPECT_TRUE (shelfView.settingsButton().isEnabled());

    Mouse mouse (shelfView);
    // A copy of the second card's rectangle. It stays right through all the presses below, since
    // the removal is recorded and no card moves up.
    const auto card = shelfView.layout().cards[1];
    mouse.press (card.getCentre());
    mouse.press ({ card.getRight() - 13.0f, card.getY() + 13.0f }, rightButton);
    EXPECT_TRUE (b.removals.isEmpty()) << "a right-click on the cross asks for the menu";
    mouse.press ({ card.getRight() - 13.0f, card.getY() + 13.0f });
    mouse.press (shelfView.layout().eqCard.getCentre());
    // The corner of the shelf belongs to no card, so this press must add nothing to the lists
    // checked next.
    mouse.press ({ 5.0f, 5.0f });
    EXPECT_EQ (b.editors, juce::StringArray (ids[1]));
    EXPECT_EQ (b.menus, juce::StringArray (ids[1]));
    EXPECT_EQ (b.removals, juce::StringArray (ids[1]));
    EXPECT_EQ (b.settings, juce::StringArray (b.track (0)));
    shelfView.settingsButton().triggerClick();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return b.settings.size() == 2; }, 10s));

    // With no clip selected the shelf has no track to follow and must let the old one go, or its
    // buttons would still act on that track.
    b.project.uiState.selectedClipIds.clear();
    shelfView.syncFromProject (b.project);
    EXPECT_TRUE (shelfView.trackId().isEmpty());
    EXPECT_TRUE (shelfView.layout().cards.empty());
}

namespace
{
// The channel views side by side as they will stand in their hosts.
struct Gallery final : juce::Component
{
    explicit Gallery (ChannelBench& bench)
        : none (bench.a, false), three (bench.a, false), eight (bench.a, false), threeDark (bench.a, true), editor (bench.a)
    {
        for (auto* l : { &none, &three, &eight, &threeDark })
            addAndMakeVisible (*l);
        addAndMakeVisible (editor);
        setSize (1180, 780);
    }
    void paint (juce::Graphics& g) override
    {
        g.fillAll (visual::colour (Role::paper));
        g.setColour (juce::Colour (0xFF17191A));
        // A dark plate 10 px wider than the dark list on each side, in both themes, because that
        // list uses fixed colours and not those of the theme.
        g.fillRect (threeDark.getBounds().expanded (10));
        g.fillRect (drawings);
        // The shared drawings on the LAB's dark panel: FX badges (none, three, three with one
        // bypassed, hovered), a track glyph in its colour dot, the six effect icons and a compact
        // EQ response.
        const auto d = drawings.toFloat();
        drawFxBadge (g, { d.getX() + 10, d.getY() + 10, 54, 22 }, 0, false, false);
        drawFxBadge (g, { d.getX() + 74, d.getY() + 10, 54, 22 }, 3, false, false);
        drawFxBadge (g, { d.getX() + 138, d.getY() + 10, 54, 22 }, 3, true, true);
        g.setColour (juce::Colour (0xFF3FDBE6));
        g.fillEllipse (d.getX() + 210, d.getY() + 4, 34, 34);
        drawTrackGlyph (g, { d.getX() + 210, d.getY() + 4, 34, 34 }, juce::Colour (0xFF1B1C1C).withAlpha (0.85f));
        const char* const types[] = { "osken", "stereo-filter", "distortion", "chorus", "delay", "reverb" };
        for (int i = 0; i < 6; ++i)
            drawEffectIcon (g, types[i], { d.getX() + 260 + 34.0f * (float) i, d.getY() + 4, 30, 34 }, visual::colour (Role::orange));
        EqPlotStyle compact;
        compact.selectedBand = 1;
        drawEqResponse (g, { d.getX() + 480, d.getY() + 4, 300, 104 }, plotted, 44100, compact);
    }
    // Both paint and the pixel checks of the test count from this rectangle, so it can be moved as
    // a whole. An offset changed in one of the two places has to be changed in the other.
    juce::Rectangle<int> drawings { 250, 600, 910, 112 };
    ChannelEq plotted;
    LabInsertList none, three, eight, threeDark;
    LabEqEditor editor;
};
} // namespace

TEST (ChannelViewsDisplay, InsertListsEqEditorAndProcessShelfInBothThemes)
{
    qvtest::useShellDisplay();
    for (auto theme : { visual::Theme::light, visual::Theme::dark })
    {
        // Made first in each pass and so destroyed last: the views and their windows are gone
        // before the theme changes back.
        qvtest::ScopedTheme scoped (theme);
        const juce::String name = theme == visual::Theme::dark ? "dark" : "light";
        ChannelBench b;
        const auto ids = b.addInserts (0, 3);
        b.addInserts (1, 8);
        ASSERT_TRUE (setInsertBypass (b.project, ids[1], true).wasOk());
        // The kind is written straight into the project, past the checks of addInsert, to see that
        // the list and the shelf can still draw an insert they have no entry for.
        b.project.tracks[0].inserts[2].kind = "tape-wobble";  // not in the catalogue
        addTrack (b.project, "Empty");
        const auto eq = labtest::editedChannelEq (b.project.tracks[0].channelEq);
        ASSERT_TRUE (setChannelEq (b.project, b.track (0), eq).wasOk());

        Gallery gallery (b);
        gallery.none.channelId = b.project.tracks[2].trackId;
        gallery.three.channelId = gallery.threeDark.channelId = b.track (0);
        gallery.three.selectedInsertId = ids[0];
        gallery.eight.channelId = b.track (1);
        for (auto* l : { &gallery.none, &gallery.three, &gallery.eight, &gallery.threeDark })
            l->sync();
        gallery.none.setBounds (20, 20, 200, inserts::listHeight (0));
        gallery.three.setBounds (20, 80, 200, inserts::listHeight (3));
        gallery.eight.setBounds (20, 230, 200, inserts::listHeight (8));
        gallery.threeDark.setBounds (20, 600, 200, inserts::listHeight (3));
        gallery.editor.setBounds (250, 20, 910, 560);
        gallery.plotted = eq;
        gallery.editor.setChannel (b.track (0));
        gallery.editor.syncFromProject();

        LabProcessShelf shelfView (b.a);
        juce::Component strip;
        // The shelf's 1441 x 108 with a margin of 10 px on each side.
        strip.setSize (1461, 128);
        strip.addAndMakeVisible (shelfView);
        shelfView.setBounds (10, 10, 1441, 108);
        shelfView.sync (b.track (0));

        qvtest::StyledWindow shownGallery (gallery);
        qvtest::StyledWindow shownShelf (strip);
        const auto image = qvtest::renderComponent (gallery);
        qvtest::saveScreenshot (image, "lab-channel-views-" + name);
        const auto shelfImage = qvtest::renderComponent (strip);
        qvtest::saveScreenshot (shelfImage, "lab-process-shelf-" + name);

        // Insert rows: the theme's field colour, the selected row's selected-field colour, the
        // dark list's fixed row colour; the empty list's text in the muted colour.
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (20 + 100, 80 + 44 + 3), visual::colour (Role::raised))) << name;
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (20 + 100, 80 + 3), visual::colour (Role::accentWash))) << name;
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (20 + 100, 600 + 3), juce::Colour (0xFF1D2021))) << name;
        EXPECT_GT (qvtest::countPixels (image, { 20, 20, 200, 38 }, visual::colour (Role::muted), 60), 20) << name;
        // The power symbols: accent when on, muted when bypassed.
        EXPECT_GT (qvtest::countPixels (image, { 20 + 200 - 24, 80 + 12, 14, 16 }, visual::colour (Role::orange), 40), 6) << name;
        EXPECT_EQ (qvtest::countPixels (image, { 20 + 200 - 24, 80 + 44 + 12, 14, 16 }, visual::colour (Role::orange), 40), 0) << name;

        // The EQ editor: its panel, the graph's own background and an accent curve in it.
        const auto graph = gallery.editor.graphArea().toNearestInt() + gallery.editor.getPosition();
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (250 + 300, 20 + 30), visual::colour (Role::surface))) << name;
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (graph.getX() + 20, graph.getY() + 6), juce::Colour (0xFF141617))) << name;
        // The rim of the graph is cut away, so that the count comes from the curve and the points
        // inside.
        EXPECT_GT (qvtest::countPixels (image, graph.reduced (40, 14), visual::colour (Role::orange), 40), 300) << name;

        // The shared drawings: the accent outline of a badge with inserts, the glyph's marks in
        // the dot, the icons' strokes and the compact plot's background and curve.
        const auto d = gallery.drawings;
        EXPECT_GT (qvtest::countPixels (image, { d.getX() + 74, d.getY() + 10, 54, 22 }, visual::colour (Role::orange), 40), 30) << name;
        EXPECT_EQ (qvtest::countPixels (image, { d.getX() + 10, d.getY() + 10, 54, 22 }, visual::colour (Role::orange), 40), 0) << name;
        EXPECT_GT (qvtest::countPixels (image, { d.getX() + 210, d.getY() + 4, 34, 34 }, juce::Colour (0xFF3FDBE6), 10), 400) << name;
        EXPECT_GT (qvtest::countPixels (image, { d.getX() + 210, d.getY() + 4, 34, 34 }, juce::Colour (0xFF3FDBE6), 10), 0) << name;
        // A plain dot of 34 px covers about 17 * 17 * 3.14 = 908 px. The upper limit of 867 lies
        // just below that, so the dot has to be visible but not untouched.
        EXPECT_LT (qvtest::countPixels (image, { d.getX() + 210, d.getY() + 4, 34, 34 }, juce::Colour (0xFF3FDBE6), 10), 34 * 34 * 3 / 4) << name;
        for (int i = 0; i < 6; ++i)
            EXPECT_GT (qvtest::countPixels (image, { d.getX() + 260 + 34 * i, d.getY() + 4, 30, 34 }, visual::colour (Role::orange), 60), 10) << name << i;
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (d.getX() + 484, d.getY() + 8), juce::Colour (0xFF141617))) << name;
        // The plot is 300 x 104; taking 8 px off each side leaves 284 x 88 and keeps the edge out
        // of the count.
        EXPECT_GT (qvtest::countPixels (image, { d.getX() + 488, d.getY() + 12, 284, 88 }, visual::colour (Role::orange), 40), 150) << name;

        // The shelf: three cards and the EQ card on the card colour.
        const auto card = shelfView.layout().cards[0].toNearestInt() + shelfView.getPosition();
        EXPECT_TRUE (qvtest::nearColour (shelfImage.getPixelAt (card.getX() + 60, card.getBottom() - 4), visual::colour (Role::card))) << name;
        // The list of cards holds the inserts alone, the one of unknown kind included; the EQ card
        // is kept apart in eqCard.
        EXPECT_EQ (shelfView.layout().cards.size(), 3u);
    }
}
