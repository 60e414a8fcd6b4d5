/*
 * Checks the path of a sound out of the workbench: a drag's text is looked up in the session view,
 * then either a copy is staged and dropped or the answer carries a fetch command and a notice. The
 * drag tests share a fixture whose temporary folder holds both the cached sounds and the staged
 * copies, so the real copying runs on disk. Tests of export names, the sound menu and the
 * thumbnail requests call their functions directly and compare whole answers, commands included.
 */
#include "braxel/workbench/LibraryListing.h"
#include "braxel/workbench/SoundExport.h"
#include "braxel/workbench/SoundMenu.h"
#include "braxel/workbench/ThumbnailRequests.h"
#include "model/DragOut.h"

#include "WorkbenchFixtures.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
// Each test gets its own folder, LAB root and view. Staged copies turn up in "Drag Out" beside the
// "LAB" folder, which is why the tests look for them under temp.
class SoundDragTest : public ::testing::Test
{
protected:
    // Writes the content to cache/<id>.wav under the temporary folder and points the sound at it.
    // The sound is not added to the view: a test must list it itself, or the drag finds no such
    // sound.
    SoundItem cachedSound (const juce::String& id, const juce::String& title, const juce::String& content)
    {
        auto s = qvtest::sound (id);
        s.title = title;
        s.file = temp / ("cache/" + s.artifactId + ".wav");
        s.file.getParentDirectory().createDirectory();
        s.file.replaceWithText (content);
        return s;
    }

    // Runs a whole drag in one call with the real disk check and the real staging function; tests
    // that need another stager or another drag text call dragOutFor themselves.
    DragOutResult dragOut (const SessionView& v, const SoundItem& s)
    {
        return dragOutFor (v, soundDragDescription (s.artifactId), exists, lab::stageDragOut);
    }

    // Must stay declared before root, whose initialiser reads it; members are built in the order
    // of their declaration.
    qvtest::TempDir temp;
    qvtest::ScopedEnvironment root { "MW_LAB_ROOT", (temp / "LAB").getFullPathName().toRawUTF8() };
    SessionView view = qvtest::readyView();
    std::function<bool (const juce::File&)> exists = [] (const juce::File& f) { return f.existsAsFile(); };
};
} // namespace

TEST_F (SoundDragTest, ASoundNotOnDiskOffersNothingAndIsFetched)
{
    // The two sounds cover both ways to be absent: one was never fetched, the other claims to be
    // cached although no file exists. Both must lead to the same answer.
    auto notFetched = qvtest::sound ("n", false);
    notFetched.title = "rain_a1b2c3.wav";
    auto gone = qvtest::sound ("g", true);   // cached, but its file is not there
    view.libraryItems = { notFetched, gone };

    for (const auto& s : { notFetched, gone })
    {
        const auto result = dragOut (view, s);
        EXPECT_FALSE (result.dropsFile);
        EXPECT_EQ (result.file, juce::File());
        // The sound is asked for with the same command whether the drag is just starting or
        // already leaves the window, as the next check confirms.
        EXPECT_EQ (result.commands, WorkbenchCommands { WorkbenchCommand::selectForPlay (s.artifactId, false) });
        EXPECT_EQ (dragStartCommands (view, soundDragDescription (s.artifactId), exists), result.commands);
    }
    // The notice uses a readable name: "rain_a1b2c3.wav" loses its extension and its six-digit
    // suffix and gains a capital, giving "Rain".
    EXPECT_EQ (dragOut (view, notFetched).notice, "Fetching Rain from the engine... drag it again in a moment.");
    EXPECT_FALSE ((temp / "Drag Out").exists());

    // This sound is never put into the view, so the lookup by id fails. The user is told, but
    // nothing is fetched.
    const auto unlisted = dragOut (view, qvtest::sound ("u"));
    EXPECT_FALSE (unlisted.dropsFile);
    EXPECT_EQ (unlisted.notice, "That sound is no longer listed.");
    EXPECT_TRUE (unlisted.commands.empty());

    // A text with another prefix is not a sound of the workbench at all, so even the "no longer
    // listed" notice would be wrong here.
    const auto other = dragOutFor (view, "lab-clip:x", exists, lab::stageDragOut);
    EXPECT_FALSE (other.dropsFile);
    EXPECT_EQ (other.notice, "");
}

TEST_F (SoundDragTest, ACachedSoundDropsAStagedCopyOnceForTheSameContent)
{
    const auto s = cachedSound ("c", "kick_punchy_0f0f0f.wav", "wave bytes");
    view.braxelResults = { s };
    // The file is on disk, so the start of the drag has nothing to fetch.
    EXPECT_TRUE (dragStartCommands (view, soundDragDescription (s.artifactId), exists).empty());

    const auto first = dragOut (view, s);
    ASSERT_TRUE (first.dropsFile) << first.notice;
    EXPECT_EQ (first.file, temp / "Drag Out/Kick punchy.wav");
    EXPECT_EQ (first.file.loadFileAsString(), "wave bytes");
    EXPECT_EQ (first.notice, "Dropped as Kick punchy.wav (a copy; your Library is unchanged).");
    // A second drag of the same bytes must return the first copy. The count of one file afterwards
    // shows that no numbered duplicate was written next to it.
    EXPECT_EQ (dragOut (view, s).file, first.file);
    EXPECT_EQ ((temp / "Drag Out").getNumberOfChildFiles (juce::File::findFiles), 1);

    // A stager that fails at once stands in for the real one; its message must reach the user
    // unchanged, and no file may be offered.
    const auto failing = dragOutFor (view, soundDragDescription (s.artifactId), exists, [] (const juce::File&, const juce::String&) {
        return Outcome<juce::File>::failure ("The Drag Out folder could not be created.");
    });
    EXPECT_FALSE (failing.dropsFile);
    EXPECT_EQ (failing.notice, "The Drag Out folder could not be created.");
}

TEST_F (SoundDragTest, ACopyStagedAfterTheDragEndedIsNotDroppedButKeptForTheNextDrag)
{
    const auto s = cachedSound ("c", "kick_punchy_0f0f0f.wav", "wave bytes");
    view.braxelResults = { s };
    // Planning only decides what to copy and under which name. The copying and the final answer
    // are separate steps, so a drag can end between them.
    const auto plan = planDragOut (view, soundDragDescription (s.artifactId), exists);
    ASSERT_TRUE (plan.staging.has_value());
    EXPECT_EQ (plan.staging->source, s.file);
    EXPECT_EQ (plan.staging->baseName, "Kick punchy");
    EXPECT_FALSE (plan.result.dropsFile);
    EXPECT_TRUE (plan.result.notice.isEmpty()) << "nothing to say until the copy is there";
    EXPECT_FALSE ((temp / "Drag Out").exists()) << "planning copies nothing";

    // Carries out the plan by hand; the false passed to stagedDragOut says that the drag is
    // already over when the copy arrives.
    const auto staged = lab::stageDragOut (plan.staging->source, plan.staging->baseName);
    const auto late = stagedDragOut (*plan.staging, staged, false);
    EXPECT_FALSE (late.dropsFile);
    EXPECT_EQ (late.notice, "The copy of Kick punchy was ready after the drag ended: drag it again to drop it.");
    // The late copy is not wasted: dragging the same sound again finds it and yields the same
    // path.
    EXPECT_EQ (dragOut (view, s).file, staged.value()) << "the next drag reuses the copy";
    // A failed copy reports its own reason even after the drag ended, not the text about a copy
    // that was ready too late.
    EXPECT_EQ (stagedDragOut (*plan.staging, Outcome<juce::File>::failure ("No room."), false).notice, "No room.");
}

TEST_F (SoundDragTest, ExportNamesAndDestinations)
{
    auto s = qvtest::sound ("0123456789");
    // The punctuation between the letters is dropped, not replaced, which leaves
    // "abcdefghijklmno". The name then gets its capital, an underscore and the first eight
    // characters of the id.
    s.title = "a\"b#c@d,e;f:g<h>i*j^k|l?m\\n/o";
    EXPECT_EQ (exportFileName (s), "Abcdefghijklmno_01234567.wav");
    s.title = juce::String::repeatedString ("x", 150);
    // The 150 letters are cut to 100, then come the underscore, eight characters of the id and
    // ".wav": 113 in all. The id part survives the cut, so long titles that begin alike still get
    // different names when their ids differ there.
    EXPECT_EQ (exportFileName (s).length(), 100 + 1 + 8 + 4);

    // Whatever extension is chosen, the copy is a ".wav"; the session refuses a name that exists,
    // so the chooser's own overwrite question never replaces a file.
    EXPECT_EQ (exportCommand (s.artifactId, juce::File ("/e/take")), WorkbenchCommand::exportResult (s.artifactId, juce::File ("/e/take.wav")));
    EXPECT_EQ (exportCommand (s.artifactId, juce::File ("/e/take.aif")).file, juce::File ("/e/take.wav"));
}

TEST (SoundMenu, EntriesAndResults)
{
    // Starts as a kept sound, so the entry for keeping must be disabled until kept is cleared
    // below.
    auto s = qvtest::sound ("k", true, true);
    s.title = "drum_loop_a1b2c3.wav";
    s.sampleClass = "drum";
    auto menu = soundMenu (s);
    ASSERT_EQ (menu.size(), 5u);
    // The heading leaves out the word that repeats the sample class: "drum_loop_a1b2c3.wav" of
    // class "drum" becomes "Loop".
    EXPECT_EQ (menu[0].text, "Loop");
    EXPECT_FALSE (menu[1].enabled);   // already kept
    EXPECT_EQ (menu[4].text, "Audio checks: no flags");
    s.kept = false;
    s.qualityFlags = { "clipping", "dc offset" };
    // The menu is built from the sound as it was at the call, so it has to be built again after
    // the edits.
    menu = soundMenu (s);
    EXPECT_TRUE (menu[1].enabled);
    EXPECT_EQ (menu[4].text, "Audio checks: clipping, dc offset");

    using K = SoundMenuAction::Kind;
    // The chosen number matches the entry's place in the menu: 1 keeps, 2 exports, 3 asks for
    // similar sounds. A JUCE popup menu returns 0 when it is dismissed, so 0 must do nothing.
    EXPECT_EQ (soundMenuAction (1, s), (SoundMenuAction { K::keep, { WorkbenchCommand::keepResult (s.artifactId) } }));
    EXPECT_EQ (soundMenuAction (2, s).kind, K::exportWav);
    EXPECT_EQ (soundMenuAction (3, s), (SoundMenuAction { K::moreLikeThis, { WorkbenchCommand::chooseSourceArtifact (s.artifactId) } }));
    EXPECT_EQ (soundMenuAction (0, s).kind, K::none);
}

TEST (ThumbnailRequests, AFileThatAppearsLaterIsAskedForAgainOnce)
{
    ThumbnailRequests requests;
    auto s = qvtest::sound ("t", false);
    using Ask = ThumbnailAsk;

    // The last flag of the answer is the fetch. It is set on the first ask only, because a tile
    // may ask again while the file is still on its way.
    EXPECT_EQ (requests.askFor (s, false, true), (Ask { false, false, true, true }));
    EXPECT_EQ (requests.askFor (s, false, true), (Ask { false, false, true, false })); // fetched once only

    // The same id is now on disk. The earlier asks left no mark, so the thumbnail can still be
    // requested.
    s = qvtest::sound ("t", true);
    EXPECT_FALSE (requests.wasMarked (s.artifactId));
    // The first two flags tell the caller to forget the earlier request and to mark a new one. The
    // ask after it gets neither, or the thumbnail would be requested over and over.
    EXPECT_EQ (requests.askFor (s, true, true), (Ask { true, true, true, false }));
    EXPECT_TRUE (requests.wasMarked (s.artifactId));
    EXPECT_EQ (requests.askFor (s, true, true), (Ask { false, false, true, false }));

    // A sound on disk from the start is marked once, with nothing to forget.
    EXPECT_EQ (requests.askFor (qvtest::sound ("d"), true, true), (Ask { false, true, true, false }));
    // Without the engine nothing is fetched, and fetching waits for a connection.
    auto offline = qvtest::sound ("o", false);
    // An ask without a connection must not use up the single fetch: the same sound gets it on the
    // next ask, once the engine is there.
    EXPECT_EQ (requests.askFor (offline, false, false), (Ask { false, false, true, false }));
    EXPECT_EQ (requests.askFor (offline, false, true), (Ask { false, false, true, true }));
}

// The workbench's drags carry "mw-artifact:" + the sound's id, from its tiles and its Library list;
// only that text names a sound when a drag starts or leaves the window. The LAB's own texts, other
// letter cases and bare ids name nothing: no fetch, no file, no notice.
TEST_F (SoundDragTest, OnlyTheWorkbenchsOwnDragTextNamesASound)
{
    // A sound that is not on disk makes a match visible, since a recognised text then gives both a
    // fetch and a notice.
    auto notFetched = qvtest::sound ("n", false);
    notFetched.title = "rain_a1b2c3.wav";
    view.libraryItems = { notFetched };
    const auto id = notFetched.artifactId;
    EXPECT_EQ (soundDragDescription (id), "mw-artifact:" + id);
    // The range is half-open, so { 0, 1 } selects row 0 alone.
    juce::SparseSet<int> firstRow;
    firstRow.addRange ({ 0, 1 });
    EXPECT_EQ (listDragDescription (view.libraryItems, 0, firstRow), "mw-artifact:" + id);

    struct Row
    {
        juce::String description;
        bool namesTheSound;
    };
    // The last row has the right prefix but no id after it, and must name nothing either.
    const Row rows[] = {
        { "mw-artifact:" + id, true },
        { "lab-artifact:" + id, false },
        { "lab-file:" + (temp / "rain.wav").getFullPathName(), false },
        { "lab-clip:" + id, false },
        { "lab-stem:" + id, false },
        { "MW-ARTIFACT:" + id, false },
        { "artifact:" + id, false },
        { id, false },
        { "mw-artifact:", false },
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ (draggedSoundId (row.description), row.namesTheSound ? id : juce::String()) << row.description;
        EXPECT_EQ (findDraggedSound (view, row.description).has_value(), row.namesTheSound) << row.description;
        const auto fetch = WorkbenchCommands { WorkbenchCommand::selectForPlay (id, false) };
        EXPECT_EQ (dragStartCommands (view, row.description, exists), row.namesTheSound ? fetch : WorkbenchCommands {}) << row.description;
        const auto plan = planDragOut (view, row.description, exists);
        // No file is offered even for the matching row, because the sound is not on disk; only its
        // notice and its command set it apart from the others.
        EXPECT_FALSE (plan.result.dropsFile) << row.description;
        EXPECT_FALSE (plan.staging.has_value()) << row.description;
        EXPECT_EQ (plan.result.notice.isNotEmpty(), row.namesTheSound) << row.description;
        EXPECT_EQ (plan.result.commands, row.namesTheSound ? fetch : WorkbenchCommands {}) << row.description;
    }
}
