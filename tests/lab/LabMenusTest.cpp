/*
 * Tests the LAB's popup menus in two halves: builders that turn project state into entries with a
 * text and enabled and ticked flags, and result handlers that act on a chosen id. A handler either
 * edits the project through the cycle or calls one of the callbacks it was given, so the numeric
 * ids are the contract between the halves. The tests look entries up by id, then feed ids to the
 * handlers and check the project, the undo history, the status text and the recorded callbacks. A
 * built menu is a snapshot and has to be built again after the project changes.
 */
#include "LabEditFixture.h"

#include "lab/ClipCommands.h"
#include "lab/LabMenuResults.h"
#include "lab/LabMenus.h"
#include "model/EffectCatalogue.h"
#include "model/TempoEdits.h"

using namespace labtest;
namespace commands = marrowick::lab::commands;

namespace
{
class LabMenusTest : public LabEditFixture
{
public:
    void SetUp() override { adoptStandardProject(); }

    // id -> (enabled, ticked) for every item of the menu, submenus included.
    static std::map<int, std::pair<bool, bool>> states (const MenuModel& menu)
    {
        // Calls itself on the submenus and merges everything into one flat map, so an id used on
        // two levels would keep just one of its states. The recursion ends where a submenu is
        // empty.
        std::map<int, std::pair<bool, bool>> found;
        for (const auto& item : menu)
        {
            // Headings, separators and submenu parents cannot be chosen, so they stay out and the
            // map's size counts the real items.
            if (! item.isSeparator() && ! item.isHeader() && ! item.isSubMenu())
                found[item.id] = { item.enabled, item.ticked };
            for (const auto& [id, state] : states (item.subMenu))
                found[id] = state;
        }
        return found;
    }

    // googletest builds a new fixture object for each test, so clips copied in one test do not
    // reach the next.
    LabClipboard clipboard;
};
} // namespace

TEST_F (LabMenusTest, ClipMenuItemsAreEnabledByTheSelectionTheClipboardAndRunningJobs)
{
    // Ids left out of enabled are not checked. The second and third rows select the same clip:
    // with an empty clipboard and a job running, 5, 40 and 42 turn off while 43 stays on.
    struct
    {
        std::vector<juce::String> selection;
        bool clipboardFilled;
        bool idle;
        const char* header;
        std::map<int, bool> enabled;
    } cases[] = {
        { {}, false, true, "CLIP", { { 1, false }, { 5, false }, { 6, false }, { 7, false }, { 31, false }, { 40, false }, { 43, false }, { 10, false }, { 11, false } } },
        { { a }, true, true, "CLIP", { { 1, true }, { 2, true }, { 5, true }, { 6, true }, { 45, true }, { 40, true }, { 42, true }, { 43, true }, { 44, true }, { 7, true }, { 10, true } } },
        { { a }, false, false, "CLIP", { { 5, false }, { 40, false }, { 41, false }, { 42, false }, { 43, true } } },
        { { a, c }, false, true, "2 CLIPS", { { 3, true }, { 4, true }, { 6, false }, { 45, false }, { 43, false }, { 44, false }, { 41, true }, { 9, true } } },
    };
    for (const auto& c : cases)
    {
        // clipMenu takes the selection from the project, whereas the clipboard and the job state
        // reach it as plain flags.
        cycle.project().uiState.selectedClipIds = c.selection;
        const auto menu = clipMenu (cycle.project(), { true, c.clipboardFilled, c.idle });
        EXPECT_EQ (menu.front().text, c.header);
        const auto found = states (menu);
        for (const auto& [id, enabled] : c.enabled)
        {
            // at() throws for an unknown id, so an absent item is reported here by its number
            // first.
            ASSERT_TRUE (found.count (id)) << id;
            EXPECT_EQ (found.at (id).first, enabled) << "item " << id << " with " << c.selection.size() << " selected";
        }
        // The fit-to-bars submenu and Follow tempo exist only for one clip.
        EXPECT_EQ (found.count (30), c.selection.size() == 1 ? 1u : 0u);
        // 21 sits inside the fit-to-bars submenu and is found through the recursion in states.
        EXPECT_EQ (found.count (21), c.selection.size() == 1 ? 1u : 0u);
    }
}

TEST_F (LabMenusTest, TempoReverseAndLoopStatesShowInTheClipMenu)
{
    cycle.project().uiState.selectedClipIds = { a };
    auto menu = clipMenu (cycle.project(), {});
    const auto fit = std::find_if (menu.begin(), menu.end(), [] (const marrowick::MenuEntry& i) { return i.isSubMenu(); });
    // fit is dereferenced next, so the test has to stop if there was no submenu.
    ASSERT_NE (fit, menu.end());
    EXPECT_EQ (fit->text, "Fit to bars");
    EXPECT_FALSE (fit->enabled);
    EXPECT_FALSE (findMenuEntry (menu, 30)->enabled);
    // The text names what choosing the item will do, so it reads "Loop on" while looping is off.
    EXPECT_EQ (findMenuEntry (menu, 10)->text, "Loop on");

    ASSERT_TRUE (setTempoAndTimeSignature (cycle.project(), 120.0, 4, 4).wasOk());
    ASSERT_TRUE (commands::setFollowTempo (cycle, a, true, 120.0).wasOk());
    ASSERT_TRUE (commands::reverseClips (cycle).wasOk());
    ASSERT_TRUE (setLoopRange (cycle.project(), RenderRange { 0, 24000 }).wasOk());
    setLoopEnabled (cycle.project(), true);
    // The earlier menu does not follow the edits, so it is built again before its states are read.
    menu = clipMenu (cycle.project(), {});
    EXPECT_TRUE (std::find_if (menu.begin(), menu.end(), [] (const marrowick::MenuEntry& i) { return i.isSubMenu(); })->enabled);
    EXPECT_TRUE (findMenuEntry (menu, 30)->ticked);
    EXPECT_TRUE (findMenuEntry (menu, 31)->ticked);
    EXPECT_EQ (findMenuEntry (menu, 10)->text, "Loop off");
    EXPECT_TRUE (findMenuEntry (menu, 11)->enabled);

    // The tick speaks for the whole selection, so one forward clip beside a reversed one clears
    // it.
    cycle.project().uiState.selectedClipIds = { a, b };  // b is forward
    EXPECT_FALSE (findMenuEntry (clipMenu (cycle.project(), {}), 31)->ticked);
}

TEST_F (LabMenusTest, OffTheClipsTheMenuIsTheTimelineMenu)
{
    // The clipboard flag is true although the fixture's clipboard is empty, so the flag alone
    // enables paste (5).
    const auto menu = clipMenu (cycle.project(), { false, true, true });
    EXPECT_EQ (menu.front().text, "TIMELINE");
    const auto found = states (menu);
    EXPECT_EQ (found.size(), 5u);
    EXPECT_TRUE (found.at (5).first);
    EXPECT_TRUE (found.at (8).first);
    EXPECT_FALSE (found.at (9).first);
    EXPECT_FALSE (found.at (10).first);
    EXPECT_FALSE (found.at (11).first);
}

TEST_F (LabMenusTest, FitToBarsItemsShowTheirRatiosAndDisableWhatIsOutOfRange)
{
    // The last argument is the id of the first choice and the others count up from it: "Nearest"
    // is 1, a quarter bar 2, half a bar 3.
    auto menu = fitToBarsItems (cycle.project(), &clip (a), 1);
    // Without a tempo an explanation leads the list, and the choices stay visible but disabled and
    // without ratios.
    EXPECT_EQ (menu[0].text, "SET A PROJECT TEMPO TO FIT TO BARS");
    EXPECT_EQ (findMenuEntry (menu, 1)->text, "Nearest bars");
    EXPECT_FALSE (findMenuEntry (menu, 1)->enabled);
    EXPECT_EQ (findMenuEntry (menu, 2)->text, "1/4 bar");
    EXPECT_FALSE (findMenuEntry (menu, 2)->enabled);

    ASSERT_TRUE (setTempoAndTimeSignature (cycle.project(), 120.0, 4, 4).wasOk());
    menu = fitToBarsItems (cycle.project(), &clip (a), 1);
    // With a tempo the explanation is gone and "Nearest" moves up to index 0, so looking the
    // choices up by id is steadier than by index.
    EXPECT_EQ (menu[0].text, "Nearest: 1/4 bar (100.0 %)");
    // At 120 BPM in 4/4 a bar lasts 2 s and the clip 0.5 s, so a quarter bar is 100 %, one bar 2 /
    // 0.5 = 400 % and 16 bars 32 / 0.5 = 6400 %.
    const std::pair<int, const char*> expected[] = { { 2, "1/4 bar  (100.0 %)" }, { 3, "1/2 bar  (200.0 %)" },
                                                     { 4, "1 bar  (400.0 %, out of range)" }, { 8, "16 bars  (6400.0 %, out of range)" } };
    for (const auto& [id, text] : expected)
    {
        EXPECT_EQ (findMenuEntry (menu, id)->text, text);
        EXPECT_EQ (findMenuEntry (menu, id)->enabled, id < 4) << id;
    }
}

TEST_F (LabMenusTest, TrackMenuItemsFollowTheTrackItsClipsAndJobs)
{
    auto& project = cycle.project();
    // The new track lands at index 2 without clips. The one at index 1 gets as many inserts as a
    // chain may hold, so adding an effect (6) has to be off there.
    addTrack (project, "Empty");
    for (int i = 0; i < maxInsertChainLength; ++i)
        ASSERT_TRUE (addInsert (project, project.tracks[1].trackId, "delay", -1, nullptr).wasOk());

    // The first track cannot move up (2) but can move down (3). The last argument says whether a
    // job is running, which turns off bouncing (9).
    auto first = states (trackMenu (project, project.tracks[0].trackId, false));
    EXPECT_EQ (trackMenu (project, project.tracks[0].trackId, false).front().text, "DRUMS");
    EXPECT_FALSE (first.at (2).first);
    EXPECT_TRUE (first.at (3).first);
    EXPECT_TRUE (first.at (6).first);
    EXPECT_TRUE (first.at (9).first);
    EXPECT_FALSE (states (trackMenu (project, project.tracks[0].trackId, true)).at (9).first);

    const auto full = states (trackMenu (project, project.tracks[1].trackId, false));
    EXPECT_FALSE (full.at (6).first);

    const auto empty = states (trackMenu (project, project.tracks[2].trackId, false));
    // 7 to 11 work on the track's sound and are off without clips; 3 is off for another reason,
    // because this track is the last one.
    for (const int id : { 7, 10, 11, 8, 9, 3 })
        EXPECT_FALSE (empty.at (id).first) << id;
    for (const int id : { 1, 2, 4, 5, 6 })
        EXPECT_TRUE (empty.at (id).first) << id;
    // An id that matches no track gives an empty menu.
    EXPECT_TRUE (trackMenu (project, "gone", false).empty());
}

TEST_F (LabMenusTest, ClipMenuResultsRunTheirCommandsOrHandTheRestOn)
{
    juce::StringArray asked;
    // The callbacks write to one list, which shows the ids handed on, their order and their
    // arguments.
    ClipMenuActions actions;
    actions.showPitchTime = [&] { asked.add ("pitch/time"); };
    actions.bounceInPlace = [&] (bool mute) { asked.add (mute ? "bounce muting" : "bounce"); };
    actions.renderSelection = [&] { asked.add ("render"); };
    actions.openClipAi = [&] (const juce::String& id) { asked.add ("ai " + id); };

    const auto entries = cycle.history.size();
    handleClipMenuResult (8, cycle, clipboard, {}, actions);
    EXPECT_EQ (cycle.project().uiState.selectedClipIds.size(), 3u);
    EXPECT_EQ (cycle.history.size(), entries);  // select all records nothing

    handleClipMenuResult (3, cycle, clipboard, {}, actions);
    EXPECT_EQ (clipboard.size(), 3u);
    // Frame 96000 is 2 s at 48000 frames per second, the position the status text reports.
    handleClipMenuResult (5, cycle, clipboard, { 1, 96000 }, actions);
    EXPECT_EQ (cycle.status.text(), "Pasted 3 clip(s) at 0:02.000. Partial overlaps crossfade; covered spots went to new tracks.");

    // One selected clip again, as 45 hands over a single clip id. 40 and 41 share a callback and
    // differ in the mute flag.
    commands::selectClip (cycle, a);
    for (const int id : { 6, 40, 41, 42, 45 })
        handleClipMenuResult (id, cycle, clipboard, {}, actions);
    EXPECT_EQ (asked, (juce::StringArray { "pitch/time", "bounce", "bounce muting", "render", "ai " + a }));

    // An empty id clears the selection. The render then ends in a problem message before its
    // callback, so asked stays at five entries.
    commands::selectClip (cycle, {});
    handleClipMenuResult (42, cycle, clipboard, {}, actions);
    EXPECT_EQ (cycle.status.text(), "Select the clips to render.");
    EXPECT_TRUE (cycle.status.isProblem());
    EXPECT_EQ (asked.size(), 5);

    commands::selectClip (cycle, b);
    cycle.playheadFrame = 60000;
    handleTrimMenuResult (2, cycle);
    EXPECT_EQ (clipEndFrame (clip (b)), 60000);
    EXPECT_EQ (trimMenu().size(), 2u);
}

TEST_F (LabMenusTest, TheProjectMenuNamesTheFolderAndTheAudioDevice)
{
    const auto device = juce::String ("No audio output device: LAB edits, saves and bounces, but cannot monitor.");
    const auto unsaved = projectMenu ({}, device);
    // Two headings, one separator and six items make nine; stopping here on another size protects
    // the fixed index 6 below.
    ASSERT_EQ (unsaved.size(), 9u);
    EXPECT_TRUE (unsaved.front().isHeader());
    EXPECT_EQ (unsaved.front().text, "UNSAVED PROJECT");
    EXPECT_TRUE (unsaved.back().isHeader());
    EXPECT_EQ (unsaved.back().text, "AUDIO: " + device);
    EXPECT_TRUE (unsaved[6].isSeparator());
    const std::pair<int, const char*> items[] = { { 1, "New project" },      { 2, "Open project..." },
                                                  { 3, "Save project" },     { 4, "Rename project..." },
                                                  { 5, "Reveal project folder" }, { 6, "Fit project in view" } };
    for (const auto& [id, text] : items)
    {
        const auto* item = marrowick::findMenuEntry (unsaved, id);
        ASSERT_NE (item, nullptr) << id;
        EXPECT_EQ (item->text, text);
        EXPECT_EQ (item->enabled, id != 5) << "only Reveal needs a folder: " << text;
    }

    // getChildFile just builds a path; the heading shows the file name without its folder.
    const auto saved = projectMenu ((dir / "LAB").getChildFile ("Song.kestrap"), "Dummy / 48000 Hz / 256 frames");
    EXPECT_EQ (saved.front().text, "Song.kestrap");
    EXPECT_EQ (saved.back().text, "AUDIO: Dummy / 48000 Hz / 256 frames");
    EXPECT_TRUE (marrowick::findMenuEntry (saved, 5)->enabled);
}

TEST_F (LabMenusTest, ProjectMenuResultsRunTheirOwnActionOnly)
{
    juce::StringArray ran;
    ProjectMenuActions actions;
    actions.newProject = [&] { ran.add ("new"); };
    actions.openProject = [&] { ran.add ("open"); };
    actions.saveProject = [&] { ran.add ("save"); };
    actions.renameProject = [&] { ran.add ("rename"); };
    actions.revealFolder = [&] { ran.add ("reveal"); };
    actions.fitInView = [&] { ran.add ("fit"); };
    // Goes past both ends: 0 is what a dismissed popup menu returns and 7 lies beyond the last
    // item, and neither may call anything.
    for (int id = 0; id <= 7; ++id)
        handleProjectMenuResult (id, actions);
    EXPECT_EQ (ran, juce::StringArray ({ "new", "open", "save", "rename", "reveal", "fit" }));
    handleProjectMenuResult (1, {});  // nothing bound: nothing happens
}

TEST_F (LabMenusTest, TrackMenuResultsMoveRemoveOrHandTheTrackOn)
{
    auto& project = cycle.project();
    addTrack (project, "Bass");
    // Adding the track is setup. After the reset the history holds one entry, the starting state,
    // and the counts below build on it.
    cycle.resetUndoHistory();
    // Copies of the ids, because a track's index changes when tracks move while its id stays.
    const auto drums = project.tracks[0].trackId;
    const auto second = project.tracks[1].trackId;
    const auto bass = project.tracks[2].trackId;
    using Ids = std::vector<juce::String>;
    // Reads the project at each call, so it shows the order after a move, a removal or an undo.
    const auto order = [&] {
        Ids ids;
        for (const auto& t : cycle.project().tracks)
            ids.push_back (t.trackId);
        return ids;
    };

    juce::StringArray asked;
    TrackMenuActions actions;
    // The label is captured by value because the outer call is over when the callback runs; asked
    // is shared by reference.
    const auto record = [&] (const char* what) { return [&asked, what] (const juce::String& id) { asked.add (juce::String (what) + " " + id); }; };
    actions.renameTrack = record ("rename");
    actions.channelSettings = record ("channel");
    actions.addEffect = record ("effect");
    actions.renderStem = record ("stem");
    actions.exportStem = record ("export");
    actions.bounceTrack = record ("bounce");
    actions.floatStem = record ("float");
    actions.copyStemAsFile = record ("copy");
    // Entry id - 1 belongs to that id. The nullptr entries are 2, 3 and 4, which edit the project
    // themselves and are tried further down.
    const char* handedOn[] = { "rename", nullptr, nullptr, nullptr, "channel", "effect", "stem", "export", "bounce", "float", "copy" };
    for (int id = 1; id <= 11; ++id)
        if (handedOn[id - 1] != nullptr)
            handleTrackMenuResult (id, cycle, second, actions);
    juce::StringArray expected;
    for (const auto* what : handedOn)
        if (what != nullptr)
            expected.add (juce::String (what) + " " + second);
    EXPECT_EQ (asked, expected);
    EXPECT_EQ (cycle.history.size(), 1u) << "handing on is no edit";

    // Moves at either end do nothing; each move that happens is one undo step.
    handleTrackMenuResult (2, cycle, drums, actions);
    handleTrackMenuResult (3, cycle, bass, actions);
    EXPECT_EQ (order(), (Ids { drums, second, bass }));
    EXPECT_EQ (cycle.history.size(), 1u);
    // Each move starts from the order the last one left: drums swaps with second, then bass with
    // drums. That adds two entries to the first, three in all.
    handleTrackMenuResult (3, cycle, drums, actions);
    EXPECT_EQ (order(), (Ids { second, drums, bass }));
    handleTrackMenuResult (2, cycle, bass, actions);
    EXPECT_EQ (order(), (Ids { second, bass, drums }));
    EXPECT_EQ (cycle.history.size(), 3u);
    cycle.undo();
    EXPECT_EQ (order(), (Ids { second, drums, bass }));

    // Removing takes the track's clips out of the selection; the media stay in the project.
    commands::selectClip (cycle, a);
    // Removing a track drops its clips but not the assets they used, so this count has to stay the
    // same.
    const auto assets = cycle.project().assets.size();
    handleTrackMenuResult (4, cycle, drums, actions);
    EXPECT_EQ (order(), (Ids { second, bass }));
    EXPECT_TRUE (cycle.project().uiState.selectedClipIds.empty());
    EXPECT_EQ (cycle.project().assets.size(), assets);
    EXPECT_EQ (cycle.status.text(), "Track removed from the project (media stays in the project folder)");
    EXPECT_FALSE (cycle.status.isProblem());
    cycle.undo();
    EXPECT_EQ (order(), (Ids { second, drums, bass }));

    // A track gone by the time its item is chosen: nothing at all.
    asked.clear();
    const auto steps = cycle.history.size();
    for (int id = 1; id <= 11; ++id)
        handleTrackMenuResult (id, cycle, "gone", actions);
    EXPECT_TRUE (asked.isEmpty());
    EXPECT_EQ (cycle.history.size(), steps);
}

// The FIT button's menu heads the items with its title; its ids are one above the choices that
// commands::fitToBars takes, so "Nearest" (1) fits to the nearest choice and 3 to half a bar.
TEST_F (LabMenusTest, TheFitButtonsMenuIsHeadedAndItsIdsAreTheFitChoicesPlusOne)
{
    ASSERT_TRUE (setTempoAndTimeSignature (cycle.project(), 120.0, 4, 4).wasOk());
    // Records the tempo as its own step, so the undo below takes back the fit alone and the second
    // fit still has a tempo to work with.
    cycle.commitEdit (true);
    const auto menu = fitToBarsMenu (cycle.project(), clip (a));
    ASSERT_GE (menu.size(), 2u);
    EXPECT_TRUE (menu[0].isHeader());
    EXPECT_EQ (menu[0].text, "FIT TO BARS (PITCH KEPT)");
    const auto items = fitToBarsItems (cycle.project(), &clip (a), 1);
    // Past the title, the menu has to equal the plain items numbered from 1, entry by entry.
    EXPECT_EQ (MenuModel (menu.begin() + 1, menu.end()), items);

    const auto length = clip (a).timelineDurationFrames;
    // Menu id 3 is choice 2, half a bar, so the clip grows from 0.5 s to 1 s.
    ASSERT_TRUE (commands::fitToBars (cycle, a, 3 - 1).wasOk());
    EXPECT_EQ (clip (a).timelineDurationFrames, 2 * length) << "half a bar at 120 BPM is 1 s, twice the clip";
    cycle.undo();
    ASSERT_TRUE (commands::fitToBars (cycle, a, 1 - 1).wasOk());
    EXPECT_EQ (clip (a).timelineDurationFrames, length) << "the nearest choice is a quarter bar, its own length";

    // Without a tempo the title stays above the explanation and nothing can be chosen.
    cycle.project().tempoBpm.reset();
    const auto noTempo = fitToBarsMenu (cycle.project(), clip (a));
    EXPECT_EQ (noTempo[0].text, "FIT TO BARS (PITCH KEPT)");
    EXPECT_EQ (noTempo[1].text, "SET A PROJECT TEMPO TO FIT TO BARS");
    for (int id = 1; id <= 8; ++id)
        EXPECT_FALSE (findMenuEntry (noTempo, id)->enabled) << id;
}

// The trim menu trims only with the playhead strictly inside the selected clip: on its first or
// last frame boundary, outside it or without a selection it asks for the playhead; a trim the
// model refuses shows the model's sentence. Neither changes anything.
TEST_F (LabMenusTest, TrimToThePlayheadOnlyStrictlyInsideTheSelectedClip)
{
    // The handler's own refusal. The model words its refusal differently, so a row can tell which
    // of the two turned the trim down.
    constexpr const char* outside = "Place the playhead inside the selected clip first (click the ruler or an empty spot on the track).";
    // Clip b covers frames 48000 to 72000.
    struct Case
    {
        const char* name;
        int id;
        int64_t playhead;
        bool selectB;
        const char* refusal;  // nullptr: trimmed
        // The clip's frames expected afterwards; after a refusal they are the untouched 48000 and
        // 72000.
        int64_t start, end;
    };
    // The rows sit on both sides of each edge: 48000 is refused and 48001 trimmed, 71999 trimmed
    // and 72000 refused. 71992 is inside as well but would leave 8 frames, so it passes the
    // playhead check and the model turns it down.
    const Case cases[] = {
        { "start on the clip's start", 1, 48000, true, outside, 48000, 72000 },
        { "end on the clip's start", 2, 48000, true, outside, 48000, 72000 },
        { "start inside", 1, 60000, true, nullptr, 60000, 72000 },
        { "end inside", 2, 60000, true, nullptr, 48000, 60000 },
        { "start one frame in", 1, 48001, true, nullptr, 48001, 72000 },
        { "end one frame before its end", 2, 71999, true, nullptr, 48000, 71999 },
        { "start on the clip's end", 1, 72000, true, outside, 48000, 72000 },
        { "end on the clip's end", 2, 72000, true, outside, 48000, 72000 },
        { "before the clip", 1, 30000, true, outside, 48000, 72000 },
        { "nothing selected", 1, 60000, false, outside, 48000, 72000 },
        { "start too close to the end for the model", 1, 71992, true, "Trim start is outside the source.", 48000, 72000 },
    };
    for (const auto& c : cases)
    {
        // A trim that works changes the clip, so each row needs the standard project back first.
        adoptStandardProject();
        commands::selectClip (cycle, c.selectB ? b : juce::String());
        // Emptied so that a message left from before cannot satisfy the checks below.
        cycle.setStatus ({}, StatusKind::information);
        cycle.playheadFrame = c.playhead;
        // Taken once selection and playhead are set, so the difference is the trim's own undo
        // step: one if it happened, none if it was refused.
        const auto entries = cycle.history.size();
        handleTrimMenuResult (c.id, cycle);
        EXPECT_EQ (clip (b).timelineStartFrame, c.start) << c.name;
        EXPECT_EQ (clipEndFrame (clip (b)), c.end) << c.name;
        EXPECT_EQ (cycle.history.size(), entries + (c.refusal == nullptr ? 1 : 0)) << c.name;
        EXPECT_EQ (cycle.status.isProblem(), c.refusal != nullptr) << c.name;
        if (c.refusal != nullptr)
            EXPECT_EQ (cycle.status.text(), c.refusal) << c.name;
    }

    // A dismissed menu does nothing at all.
    adoptStandardProject();
    commands::selectClip (cycle, b);
    cycle.setStatus ({}, StatusKind::information);
    // Ids 1 and 2 would both trim at this playhead, so an unchanged project is down to the id 0.
    cycle.playheadFrame = 60000;
    // Compares the project's text form, which covers more than the start and end of one clip.
    const auto text = projectText (cycle.project());
    handleTrimMenuResult (0, cycle);
    EXPECT_EQ (projectText (cycle.project()), text);
    EXPECT_TRUE (cycle.status.text().isEmpty());
}
