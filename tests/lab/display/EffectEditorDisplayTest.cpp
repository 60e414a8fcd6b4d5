/*
 * Tests of the effect editor, its parameter tiles, the effect browser and the level meters, driven
 * by made-up mouse events and checked by reported values, control states and pixels of rendered
 * images. EditorBench stands in for the workspace: an edit made in the editor goes through
 * ChannelActions into a Project, and the editor is then refreshed from that project. Sound takes a
 * separate path, from play into an insert's EffectNode, whose levels reach the picture when
 * meterStep runs. Clicks sent with triggerClick, text changes and closing entry boxes arrive as
 * messages, so those tests must pump messages before checking the result.
 */
#include "../../visual/display/ShellDisplay.h"
#include "support/MessagePump.h"
#include "visual/VisualTestSupport.h"

#include "lab/LabJobPool.h"
#include "lab/effects/LabEffectEditor.h"
#include "lab/effects/LabFxBrowser.h"
#include "model/EffectCatalogue.h"
#include "model/InsertEdits.h"
#include "model/ProjectOperations.h"
#include "model/ProjectQueries.h"
#include "visual/Palette.h"
#include "visual/Style.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace std::chrono_literals;
using namespace marrowick;
using namespace marrowick::lab;
using visual::Role;
using visual::Theme;

namespace
{
const char* themeName (Theme t)
{
    return t == Theme::dark ? "dark" : "light";
}

// The position is given both as the current and as the mouse-down position, so the event itself
// shows no drag distance. A dragged control has to remember its own press, which is why the tests
// send mouseDown before mouseDrag.
juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods, int clicks = 1)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    return { source, at, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), clicks,
             false };
}

const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);

// A project of one track whose inserts the editor shows, and channel actions that apply what the
// editor reports the way the workspace would (without an engine): each insert has a live node of
// its own that the test plays a signal through.
struct EditorBench
{
    EditorBench()
    {
        qvtest::useShellDisplay();
        // The rate matches the one the nodes are made with in add, and 120 BPM makes a beat 500
        // ms, which the delay's synced time is checked against.
        project.projectSampleRate = 48000;
        project.tempoBpm = 120.0;
        Track t;
        t.trackId = "t1";
        t.name = "DRUMS";
        project.tracks.push_back (t);
        // The callbacks capture this, so the bench must stay where it was constructed. They are
        // filled in after the editor member has been constructed with actions.
        actions.getProject = [this]() -> const Project& { return project; };
        actions.getEffectNode = [this] (const juce::String& id) -> std::shared_ptr<EffectNode> {
            const auto found = nodes.find (id);
            return found != nodes.end() ? found->second : nullptr;
        };
        // Each report is recorded before it is applied, and it is applied whether or not it is
        // final, so a drag changes the project at every step. The refresh runs inside the call, so
        // tiles can be checked straight after a mouse event.
        actions.setEffectParam = [this] (const juce::String& id, const juce::String& param, double value, bool final) {
            edits.push_back ({ id, param, value, final });
            (void) setInsertParameter (project, id, param, value);
            editor.refresh();
        };
        actions.setInsertBypassed = [this] (const juce::String& id, bool bypassed) {
            if (auto* slot = findInsert (project, id))
                slot->bypass = bypassed;
            editor.refresh();
        };
        // Removal is only recorded; the insert stays in the project.
        actions.removeInsert = [this] (const juce::String& id) { removed.add (id); };
    }

    // Adds an insert to the track and makes its node from the slot's parameters as they are at
    // that moment. The returned id is the key for set, play and showInsert.
    juce::String add (const juce::String& type)
    {
        InsertSlot slot;
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE (addInsert (project, "t1", type, -1, &slot).wasOk());
        nodes[slot.instanceId] = std::make_shared<EffectNode> (slot.instanceId, type, slot.parameters, false, 48000.0, false);
        return slot.instanceId;
    }

    // Writes to the project alone: nothing goes into edits and the editor is not refreshed. Tests
    // therefore call it before showInsert. A failed ASSERT here leaves this function, not the test
    // that called it.
    void set (const juce::String& id, const char* param, double value) { ASSERT_TRUE (setInsertParameter (project, id, param, value).wasOk()); }

    // Half a second of a full-scale 220 Hz tone through the insert's node, as the audio thread would.
    void play (const juce::String& id, float amplitude = 1.0f)
    {
        auto& node = *nodes.at (id);
        std::vector<float> l (256), r (256);
        // 94 blocks of 256 are 24064 samples, just over 0.5 s at 48 kHz.
        for (int block = 0; block < 94; ++block)
        {
            // The phase counts from the first block, so the tone runs on without a jump between
            // blocks; it starts again from zero at each call to play. Both buffers are refilled
            // each time, so nothing process leaves in them is fed back.
            for (int i = 0; i < 256; ++i)
                l[(size_t) i] = r[(size_t) i] = amplitude * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 220.0 * (block * 256 + i) / 48000.0);
            node.process (l.data(), r.data(), 256);
        }
    }

    // One call of setEffectParam as the editor made it; final is false for the steps of a drag and
    // true for a completed choice.
    struct Edit
    {
        juce::String id, param;
        double value;
        bool final;
    };

    Project project;
    std::map<juce::String, std::shared_ptr<EffectNode>> nodes;
    ChannelActions actions;
    std::vector<Edit> edits;
    juce::StringArray removed;
    // Order matters from here on: runner refers to pool, and editor is built from actions and
    // runner. Being last, the editor is destroyed first, while the style, the runner and the pool
    // still exist.
    LabJobPool pool;
    struct Runner final : BackgroundRunner
    {
        explicit Runner (LabJobPool& p) : pool (p) {}
        void runInBackground (std::function<void()> job) override { pool.runInBackground (std::move (job)); }
        LabJobPool& pool;
    } runner { pool };
    visual::Style style;
    LabEffectEditor editor { actions, runner };
};

struct EffectEditorDisplay : ::testing::Test
{
    // The bench's editor is a member, so it is constructed before the body of the bench's own
    // constructor. Setting up the display here puts it ahead of every component a test makes.
    EffectEditorDisplay() { qvtest::useShellDisplay(); }
};
} // namespace

TEST_F (EffectEditorDisplay, TilesReportPressesDragsResetsAndTypedValues)
{
    const auto* delay = findEffectType ("delay");
    LabParamControl division (delay->params[(size_t) delay->paramIndex ("division")]);
    division.setSize (400, 66);
    std::vector<std::pair<float, bool>> reports;
    division.onChange = [&] (float v, bool final) { reports.push_back ({ v, final }); };
    division.setValue (2.0f);
    // A press on the segment already chosen still reports.
    const float u = (400.0f - 16.0f) / 12.0f;
    // The 384 px inside the 8 px margins hold twelve segments of 32 px, so x is 8 + 80 = 88, the
    // middle of the third segment, value 2.
    division.mouseDown (mouseAt (division, { 8.0f + u * 2.5f, 50.0f }, left));
    // A count of one also shows that the setValue call above did not report.
    ASSERT_EQ (reports.size(), 1u);
    EXPECT_EQ (reports.back(), std::make_pair (2.0f, true));
    division.mouseDown (mouseAt (division, { 8.0f + u * 2.5f, 50.0f }, right));
    division.mouseDoubleClick (mouseAt (division, { 8.0f + u * 2.5f, 50.0f }, left, 2));
    EXPECT_EQ (reports.size(), 1u);  // right presses and double clicks do nothing on segments

    const auto* filter = findEffectType ("stereo-filter");
    LabParamControl cutoff (filter->params[(size_t) filter->paramIndex ("cutoffHz")]);
    cutoff.setSize (88, 66);
    reports.clear();
    cutoff.onChange = [&] (float v, bool final) { reports.push_back ({ v, final }); };
    cutoff.mouseDown (mouseAt (cutoff, { 20.0f, 50.0f }, left));
    // The drag is relative to the press. 2000 Hz lies 2/3 along the logarithmic range from 20 to
    // 20000 Hz, and 10 px add 1/6, giving 5/6, or about 6325 Hz.
    cutoff.mouseDrag (mouseAt (cutoff, { 30.0f, 50.0f }, left));
    cutoff.setValue (100.0f);  // the workspace's refresh does not overwrite a dragged tile
    // Another 50 px are worth 5/6 of the range, which runs past the end, so the value stops at
    // 20000 Hz.
    cutoff.mouseDrag (mouseAt (cutoff, { 80.0f, 50.0f }, left));
    cutoff.mouseUp (mouseAt (cutoff, { 80.0f, 50.0f }, left));
    // Two drag steps and the release; the press itself reports nothing. The release repeats the
    // last value, marked final.
    ASSERT_EQ (reports.size(), 3u);
    EXPECT_FALSE (reports[0].second);
    EXPECT_NEAR (reports[0].first, 20.0f * std::pow (1000.0f, 2.0f / 3.0f + 1.0f / 6.0f), 1.0f);  // 10 of 60 px
    EXPECT_FLOAT_EQ (reports[1].first, 20000.0f);
    EXPECT_EQ (reports[2], std::make_pair (20000.0f, true));
    // A press without a move reports nothing on release.
    cutoff.mouseDown (mouseAt (cutoff, { 20.0f, 50.0f }, left));
    cutoff.mouseUp (mouseAt (cutoff, { 20.0f, 50.0f }, left));
    EXPECT_EQ (reports.size(), 3u);
    cutoff.mouseDoubleClick (mouseAt (cutoff, { 20.0f, 50.0f }, right, 2));
    EXPECT_EQ (reports.size(), 3u);
    // A left double click goes back to the default of 2000 Hz and reports it as final.
    cutoff.mouseDoubleClick (mouseAt (cutoff, { 20.0f, 50.0f }, left, 2));
    EXPECT_EQ (reports.back(), std::make_pair (2000.0f, true));

    // Typed entry: a right press opens the box with the value; Return applies, and the box closes
    // by a posted message.
    cutoff.mouseDown (mouseAt (cutoff, { 20.0f, 50.0f }, right));
    ASSERT_TRUE (cutoff.isTypeInOpen());
    EXPECT_EQ (cutoff.typeInBox()->getText(), "2000");
    EXPECT_EQ (cutoff.typeInBox()->getBounds(), juce::Rectangle<int> (10, 26, 68, 20));
    // The k suffix multiplies by a thousand, so this is read as 2500.
    cutoff.typeInBox()->setText ("2.5k");
    cutoff.typeInBox()->onReturnKey();
    EXPECT_EQ (reports.back(), std::make_pair (2500.0f, true));
    // Waiting here keeps the posted close from arriving after the box has been opened again below.
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! cutoff.isTypeInOpen(); }, 10s));
    cutoff.openTypeIn();
    // Text that is not a number closes the box without a report.
    cutoff.typeInBox()->setText ("abc");
    const auto count = reports.size();
    cutoff.typeInBox()->onReturnKey();
    EXPECT_EQ (reports.size(), count);
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! cutoff.isTypeInOpen(); }, 10s));
    cutoff.openTypeIn();
    // Escape closes the box the same way, again leaving the report count unchanged.
    cutoff.typeInBox()->onEscapeKey();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! cutoff.isTypeInOpen(); }, 10s));
    EXPECT_EQ (reports.size(), count);

    cutoff.setDimmed (true, "note");
    EXPECT_EQ (cutoff.getTooltip(), "note");
    cutoff.setDimmed (false, {});
    EXPECT_EQ (cutoff.getTooltip(), "");
}

TEST_F (EffectEditorDisplay, TheEditorBuildsTilesNotesAndSectionsPerType)
{
    EditorBench b;
    b.editor.setSize (1000, 680);
    const auto osken = b.add ("osken");
    b.set (osken, "mode", 4.0);
    b.editor.showInsert (osken);
    EXPECT_EQ (b.editor.shownType(), "osken");
    EXPECT_EQ (b.editor.tile (0), nullptr);  // mode has buttons
    ASSERT_NE (b.editor.modeButton (4), nullptr);
    EXPECT_TRUE (b.editor.modeButton (4)->getToggleState());
    EXPECT_FALSE (b.editor.modeButton (0)->getToggleState());
    auto* balance = b.editor.tileFor ("upDownBalance");
    EXPECT_TRUE (balance->isDimmed());
    EXPECT_EQ (balance->note(), "LIMIT is full-band");
    // One section shows at a time.
    EXPECT_TRUE (b.editor.tileFor ("thresholdDb")->isVisible());
    EXPECT_FALSE (b.editor.tileFor ("detector")->isVisible());
    b.editor.sectionTab (1)->triggerClick();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return b.editor.section() == 1; }, 10s));
    // tile returns null for a parameter shown as buttons, such as mode, so the count has to skip
    // those.
    int shown = 0;
    for (size_t i = 0; i < b.editor.tileCount(); ++i)
        if (auto* t = b.editor.tile (i); t != nullptr && t->isVisible())
            ++shown;
    EXPECT_EQ (shown, 4);
    // Another insert of the same type keeps the tab; its meters start empty.
    b.play (osken);
    b.editor.meterStep (100.0);
    EXPECT_GT (b.editor.meterHold().inDb, -20.0f);
    // The second insert has a node of its own that has played nothing, so any level left in the
    // meters would have come from the first.
    const auto second = b.add ("osken");
    b.editor.showInsert (second);
    EXPECT_EQ (b.editor.section(), 1);
    EXPECT_EQ (b.editor.meterHold().inDb, -120.0f);
    // Mode buttons report the choice as final.
    b.editor.modeButton (2)->triggerClick();
    // edits is still empty up to here because set does not record, so the first entry must come
    // from the button.
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] { return ! b.edits.empty(); }, 10s));
    EXPECT_EQ (b.edits.back().param, "mode");
    EXPECT_EQ (b.edits.back().value, 2.0);
    EXPECT_TRUE (b.edits.back().final);

    // A delay: its own type, sections reset; the synced time greys out Time.
    const auto delay = b.add ("delay");
    b.editor.showInsert (delay);
    EXPECT_EQ (b.editor.section(), 0);
    EXPECT_EQ (b.editor.modeButton (0), nullptr);
    // 375 ms is three quarters of the 500 ms beat at 120 BPM.
    EXPECT_EQ (b.editor.tileFor ("timeMs")->note(), "synced: 375 ms at 120 BPM");
    EXPECT_FALSE (b.editor.tileFor ("division")->isDimmed());
    // The tempo is changed directly in the project, which tells nobody, so the editor has to be
    // refreshed by hand.
    b.project.tempoBpm = 128.5;
    b.editor.refresh();
    EXPECT_TRUE (b.editor.tileFor ("timeMs")->note().endsWith ("at 128.5 BPM"));
    // Pressing the tile switches sync off through setEffectParam, and the dimming moves from Time
    // to Division before mouseDown returns.
    b.editor.tileFor ("sync")->mouseDown (mouseAt (*b.editor.tileFor ("sync"), { 10.0f, 50.0f }, left));
    EXPECT_TRUE (b.editor.tileFor ("division")->isDimmed());
    EXPECT_FALSE (b.editor.tileFor ("timeMs")->isDimmed());
    EXPECT_EQ (b.editor.tileFor ("timeMs")->note(), "");

    // The insert is gone: the editor keeps its controls and its buttons stay silent.
    b.project.tracks[0].inserts.clear();
    // The id is no longer found in the project, so the editor shows no insert, although the node
    // is still in the bench's map.
    b.editor.showInsert (delay);
    EXPECT_EQ (b.editor.shownInsertId(), "");
    b.editor.remove().triggerClick();
    b.editor.bypassButton().triggerClick();
    // triggerClick only posts the click; without this pump the check below would pass before
    // either button had acted.
    EXPECT_TRUE (qvtest::pumpPostedMessages());
    EXPECT_TRUE (b.removed.isEmpty());
    EXPECT_NE (b.editor.tileFor ("timeMs"), nullptr);
}

TEST_F (EffectEditorDisplay, TheFilterHandleDragsCutoffAndResonanceAndIgnoresATinyPlot)
{
    EditorBench b;
    b.editor.setSize (900, 600);
    const auto filter = b.add ("stereo-filter");
    b.editor.showInsert (filter);
    auto& plot = b.editor.effectPlot();
    const auto area = plotArea ((float) plot.getWidth(), (float) plot.getHeight());
    // The top right corner is the highest cutoff and the highest resonance at once.
    plot.mouseDown (mouseAt (plot, area.getTopRight(), left));
    plot.mouseUp (mouseAt (plot, area.getTopRight(), left));
    // The press reports cutoff and resonance, then the release reports both again as final;
    // entries 2 and 3 are the release.
    ASSERT_EQ (b.edits.size(), 4u);
    EXPECT_EQ (b.edits[2].param, "cutoffHz");
    EXPECT_FLOAT_EQ ((float) b.edits[2].value, 20000.0f);
    EXPECT_EQ (b.edits[3].param, "resonance");
    EXPECT_TRUE (b.edits[3].final);
    EXPECT_FLOAT_EQ (parameterValue (*findInsert (b.project, filter), "resonance"), 1.0f);
    plot.mouseDoubleClick (mouseAt (plot, area.getCentre(), left, 2));
    EXPECT_FLOAT_EQ (parameterValue (*findInsert (b.project, filter), "cutoffHz"), 2000.0f);

    // Drops the edits of the drag and the double click, so that any entry found at the end came
    // from the tiny or empty plot.
    b.edits.clear();
    plot.setSize (300, 40);
    plot.dragFilterHandle ({ 10.0f, 10.0f }, true);
    plot.setSize (0, 0);
    plot.mouseDown (mouseAt (plot, { 0.0f, 0.0f }, left));
    plot.mouseUp (mouseAt (plot, { 0.0f, 0.0f }, left));
    EXPECT_TRUE (b.edits.empty());
}

TEST_F (EffectEditorDisplay, EachEffectWithASignalPlayingThroughItInBothThemes)
{
    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        for (const auto* type : { "osken", "stereo-filter", "distortion", "chorus", "reverb", "delay" })
        {
            // A new bench for each effect and theme, so no levels, nodes or open section carry
            // over from the last picture.
            EditorBench b;
            b.editor.setLookAndFeel (&b.style);
            const auto size = juce::String (type) == "osken" ? juce::Point<int> (1000, 680) : juce::Point<int> (900, 600);
            b.editor.setSize (size.x, size.y);
            const auto id = b.add (type);
            if (juce::String (type) == "osken")
                b.set (id, "thresholdDb", -24.0);
            if (juce::String (type) == "stereo-filter")
            {
                b.set (id, "resonance", 0.4);
                b.set (id, "character", 1.0);
            }
            if (juce::String (type) == "delay")
                b.set (id, "pingPong", 1.0);
            b.editor.showInsert (id);
            b.play (id);
            // Each step advances the meters by 1/30 s and is followed by more signal, so the next
            // step has new levels to read.
            for (int tick = 0; tick < 3; ++tick)
            {
                b.editor.meterStep (10.0 + tick / 30.0);
                b.play (id);
            }
            // The reverb's decay comes from the job thread; the picture waits for it.
            ASSERT_TRUE (qvtest::pumpMessagesUntil ([&] {
                (void) qvtest::renderComponent (b.editor);
                // Each poll paints the editor again. For types other than the reverb the first
                // poll ends the wait.
                return juce::String (type) != "reverb" || b.editor.effectPlot().decayCache().isCurrent();
            }, 60s)) << type;
            const auto image = qvtest::renderComponent (b.editor);
            const auto name = "effect-editor-" + juce::String (type) + "-" + themeName (theme);
            qvtest::saveScreenshot (image, name);

            // The panel, the plot's dark ground, the accent curve and a lit input meter.
            EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (6, size.y / 2), visual::colour (Role::surface), 3)) << name;
            const auto plot = b.editor.effectPlot().getBounds();
            // The plot's ground is a fixed colour, the same in both themes, unlike the panel,
            // whose colour comes from the palette.
            EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (plot.getX() + 12, plot.getBottom() - 6), juce::Colour (0xFF141617), 3)) << name;
            EXPECT_GT (qvtest::countPixels (image, plot, visual::colour (Role::orange), 30), 200) << name;
            const auto meters = b.editor.effectMeters().getBounds();
            EXPECT_GT (b.editor.effectMeters().inDb, -12.0f) << name;
            EXPECT_GT (qvtest::countPixels (image, meters, visual::colour (Role::orange), 30), 300) << name;
            // The name in the header.
            EXPECT_GT (qvtest::countPixels (image, { 56, 14, 120, 32 }, visual::colour (Role::ink), 60), 30) << name;
            if (juce::String (type) == "osken")
                EXPECT_LT (b.editor.effectMeters().grDb, -1.0f) << name;
            b.editor.setLookAndFeel (nullptr);
        }
    }
}

TEST_F (EffectEditorDisplay, TheBrowserFiltersChoosesByKeysAndClicksInBothThemes)
{
    visual::Style style;
    LabFxBrowser browser;
    browser.setLookAndFeel (&style);
    // Six cards of 64 px starting at y 128, with 20 px left below them.
    browser.setSize (640, 148 + 64 * 6);
    std::vector<juce::String> chosen;
    browser.onChoose = [&] (const juce::String& t) { chosen.push_back (t); };
    browser.openWithTitle (juce::String::fromUTF8 ("ADD EFFECT \xc2\xb7 DRUMS"));
    EXPECT_EQ (browser.rows().size(), 6u);
    EXPECT_EQ (browser.selected(), 0);
    // Five presses reach the last row; the sixth leaves the selection there but still counts as
    // handled.
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE (browser.keyPressed (juce::KeyPress (juce::KeyPress::downKey), &browser.searchBox));
    EXPECT_EQ (browser.selected(), 5);
    // Letters are passed on, so that typing still reaches the search box.
    EXPECT_FALSE (browser.keyPressed (juce::KeyPress ('a'), &browser.searchBox));
    browser.searchBox.onReturnKey();
    EXPECT_EQ (chosen, std::vector<juce::String> { "delay" });
    // A click on the second card chooses it whatever the selection.
    browser.mouseDown (mouseAt (browser, { 100.0f, 128.0f + 64.0f + 10.0f }, left));
    EXPECT_EQ (chosen.back(), "stereo-filter");
    // y 186 is 58 px into the first card's 64 px slot, in the gap before the second card, so
    // nothing is chosen.
    browser.mouseDown (mouseAt (browser, { 100.0f, 186.0f }, left));
    EXPECT_EQ (chosen.size(), 2u);

    for (auto theme : { Theme::light, Theme::dark })
    {
        qvtest::ScopedTheme scoped (theme);
        browser.searchBox.setText ("stereo", true);
        ASSERT_TRUE (qvtest::pumpPostedMessages());  // the box reports its change by a message
        // Chorus and delay do not have the word in their type, so the search also looks at other
        // text. The rows keep the order of the full list.
        EXPECT_EQ (browser.rows(), (std::vector<juce::String> { "stereo-filter", "chorus", "delay" }));
        auto image = qvtest::renderComponent (browser);
        qvtest::saveScreenshot (image, juce::String ("effects-browser-query-") + themeName (theme));
        EXPECT_GT (qvtest::countPixels (image, { 72, 128, 300, 30 }, visual::colour (Role::ink), 60), 30) << themeName (theme);
        // The selected first row is outlined in the accent colour.
        EXPECT_GT (qvtest::countPixels (image, { 20, 128, 600, 3 }, visual::colour (Role::orange), 40), 100) << themeName (theme);

        browser.searchBox.setText ("zzz", true);
        ASSERT_TRUE (qvtest::pumpPostedMessages());
        EXPECT_TRUE (browser.rows().empty());
        EXPECT_EQ (browser.selected(), -1);
        // With no rows the key is still handled, and the selection stays at -1, so neither Return
        // nor a click has anything to choose.
        EXPECT_TRUE (browser.keyPressed (juce::KeyPress (juce::KeyPress::downKey), &browser.searchBox));
        EXPECT_EQ (browser.selected(), -1);
        const auto before = chosen.size();
        browser.searchBox.onReturnKey();
        browser.mouseDown (mouseAt (browser, { 100.0f, 140.0f }, left));
        EXPECT_EQ (chosen.size(), before);
        image = qvtest::renderComponent (browser);
        qvtest::saveScreenshot (image, juce::String ("effects-browser-no-match-") + themeName (theme));
        EXPECT_GT (qvtest::countPixels (image, { 220, 140, 200, 30 }, visual::colour (Role::muted), 40), 20) << themeName (theme);
        // This point would lie within the third card's slot; with no matches it shows the bare
        // popup ground.
        EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (320, 300), visual::colour (Role::popup), 3)) << themeName (theme);
    }
    browser.setLookAndFeel (nullptr);
}

TEST_F (EffectEditorDisplay, MetersFillToTheFaderScaleAndGainReductionFromTheTop)
{
    LabFxMeters meters;
    meters.setSize (116, 300);  // columns 32 px wide, wells 240 px high from y 30
    meters.inDb = 0.0f;
    meters.grDb = -6.0f;
    meters.outDb = -120.0f;
    const auto image = qvtest::renderComponent (meters);
    const auto accent = visual::colour (Role::orange);
    const juce::Colour well (0xFF222527);
    // The centres of the three columns, at x 26, 58 and 90, inside a 10 px margin.
    const int inX = 10 + 16, grX = 10 + 32 + 16, outX = 10 + 64 + 16;
    // 0 dB is 6/7 of the well: lit just below that line, unlit just above it.
    const int zeroDb = 30 + 240 - (int) std::round (240.0 * 6.0 / 7.0);
    // 240 * 6 / 7 rounds to 206, which puts the 0 dB line at y 64; the pixels tested are at 67 and
    // 61.
    EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (inX, zeroDb + 3), accent, 3));
    EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (inX, zeroDb - 3), well, 3));
    // 6 dB of reduction fills a quarter of the well from the top.
    EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (grX, 30 + 57), accent, 3));
    // A quarter of 240 px is 60, so the fill ends at y 90: the pixel at 87 is lit and the one at
    // 93 is not.
    EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (grX, 30 + 63), well, 3));
    EXPECT_TRUE (qvtest::nearColour (image.getPixelAt (outX, 260), well, 3));  // silence: empty
    // A non-dynamics effect has two columns, each half the inner width.
    meters.showGainReduction = false;
    const auto two = qvtest::renderComponent (meters);
    // The 96 px inside the margins now make two columns of 48 px, with centres at x 34 and 82.
    // Their border at x 58 was the middle of the reduction column before, so ground there shows
    // that the column is gone.
    EXPECT_TRUE (qvtest::nearColour (two.getPixelAt (10 + 24, zeroDb + 3), accent, 3));
    EXPECT_TRUE (qvtest::nearColour (two.getPixelAt (10 + 48, zeroDb + 3), juce::Colour (0xFF141617), 3));  // between the wells
    EXPECT_TRUE (qvtest::nearColour (two.getPixelAt (10 + 48 + 24, zeroDb + 3), well, 3));
}
