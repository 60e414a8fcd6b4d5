/*
 * Checks the small marker file that remembers whether the quick start is pending or completed, and
 * the rules around it. isFirstRun looks for traces of earlier work in the state and lab folders.
 * readQuickStartMarker and writeQuickStartMarker turn the file into flags and back, and
 * takeFirstRestoredView and markQuickStartCompleted change those flags. Each file test works in a
 * fresh temporary folder.
 */
#include "braxel/workbench/QuickStartMarker.h"

#include "WorkbenchFixtures.h"
#include "support/FileFaultTest.h"
#include "support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>

using namespace marrowick;

namespace
{
// The null line ending keeps the text's own breaks, which the cases with "\r\n" and "\n" rely on.
// A failed assertion leaves only this helper, not the test that called it.
void write (const juce::File& file, const juce::String& text = "{}")
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
}
} // namespace

TEST (QuickStartMarker, FirstRunOnlyWithoutEarlierWork)
{
    struct Case
    {
        const char* name;
        std::function<void (const juce::File& state, const juce::File& lab)> prepare;
        bool firstRun;
    };
    // Earlier work is a session.json, a lab-state.json, a .json directly inside recovery, or a
    // folder named *.kestrap directly inside the lab folder. The rows that expect true are near
    // misses: one level too deep, another extension, a file where a folder is meant, or
    // preferences alone.
    const Case cases[] = {
        { "empty folders", [] (const juce::File&, const juce::File&) {}, true },
        { "folders that do not exist", [] (const juce::File& s, const juce::File& l) { s.deleteRecursively(); l.deleteRecursively(); }, true },
        { "saved session", [] (const juce::File& s, const juce::File&) { write (s.getChildFile ("session.json")); }, false },
        { "LAB state", [] (const juce::File&, const juce::File& l) { write (l.getChildFile ("lab-state.json")); }, false },
        { "recovery journal", [] (const juce::File&, const juce::File& l) { write (l.getChildFile ("recovery/a.json")); }, false },
        { "journal in a subfolder", [] (const juce::File&, const juce::File& l) { write (l.getChildFile ("recovery/old/a.json")); }, true },
        { "other recovery file", [] (const juce::File&, const juce::File& l) { write (l.getChildFile ("recovery/a.txt")); }, true },
        { "project folder", [] (const juce::File&, const juce::File& l) { l.getChildFile ("Song.kestrap").createDirectory(); }, false },
        { "nested project folder", [] (const juce::File&, const juce::File& l) { l.getChildFile ("x/Song.kestrap").createDirectory(); }, true },
        { "a file named like a project", [] (const juce::File&, const juce::File& l) { write (l.getChildFile ("Song.kestrap")); }, true },
        { "other state files", [] (const juce::File& s, const juce::File&) { write (s.getChildFile ("ui-preferences.json")); }, true },
    };
    for (const auto& c : cases)
    {
        qvtest::TempDir dir;
        const auto state = dir / "state", lab = dir / "lab";
        ASSERT_TRUE (state.createDirectory() && lab.createDirectory());
        // Runs after both folders were made, so a case can also delete them; missing folders count
        // as empty ones.
        c.prepare (state, lab);
        EXPECT_EQ (isFirstRun (state, lab), c.firstRun) << c.name;
    }
    qvtest::TempDir dir;
    // An unset folder on either side means earlier work cannot be ruled out, so the answer is no
    // first run, although the other folder is empty.
    EXPECT_FALSE (isFirstRun ({}, dir.file()));
    EXPECT_FALSE (isFirstRun (dir.file(), {}));
}

TEST (QuickStartMarker, ReadsOnlyItsTwoExactWords)
{
    struct Case
    {
        const char* text;
        bool pending, completed;
    };
    // Blanks and line breaks around the word are dropped, but letter case counts and the word must
    // stand alone: "pending completed" sets neither flag.
    const Case cases[] = {
        { "pending", true, false },        { "completed", false, true }, { "  completed \r\n", false, true },
        { "\tpending\n", true, false },    { "Completed", false, false }, { "PENDING", false, false },
        { "pending completed", false, false }, { "", false, false },      { "  \r\n", false, false },
    };
    for (const auto& c : cases)
    {
        qvtest::TempDir dir;
        const auto marker = quickStartMarkerFile (dir.file());
        EXPECT_EQ (marker, dir / "quick-start-v1.txt");
        write (marker, c.text);
        // Fresh flags for each text, so a flag set by one case cannot pass for the answer of the
        // next.
        QuickStartFlags flags;
        readQuickStartMarker (marker, flags);
        EXPECT_EQ (flags.pending, c.pending) << c.text;
        EXPECT_EQ (flags.completed, c.completed) << c.text;
    }
    // The same flags go through an empty path and then a missing file; neither may set one.
    QuickStartFlags flags;
    readQuickStartMarker (quickStartMarkerFile ({}), flags);
    qvtest::TempDir dir;
    readQuickStartMarker (dir / "missing.txt", flags);
    EXPECT_FALSE (flags.pending || flags.completed);
    EXPECT_EQ (quickStartMarkerFile ({}), juce::File());
}

TEST (QuickStartMarker, WritesTheWholeFileWithCrLfAndItsFolder)
{
    qvtest::TempDir dir;
    // Neither "new" nor "state" exists yet, so the first write has to create both.
    const auto marker = quickStartMarkerFile (dir / "new/state");
    // Reads the file again from disk at each call, so each write is judged by what it left there.
    const auto bytesOf = [&marker] {
        juce::MemoryBlock bytes;
        EXPECT_TRUE (marker.loadFileAsData (bytes));
        return bytes.toString();
    };
    ASSERT_TRUE (writeQuickStartMarker (marker, "pending"));
    EXPECT_EQ (bytesOf(), "pending\r\n");
    // The second word must replace the first, not follow it in the file.
    ASSERT_TRUE (writeQuickStartMarker (marker, "completed"));
    EXPECT_EQ (bytesOf(), "completed\r\n");
    EXPECT_FALSE (writeQuickStartMarker ({}, "pending"));
}

// The marker is written beside itself, flushed and moved over: a write or flush that fails leaves the
// earlier marker whole and no temporary behind.
TEST (QuickStartMarker, AFailedWriteKeepsTheEarlierMarker)
{
    using marrowick::platform::FileStep;
    qvtest::ScopedFileFaults faults;
    qvtest::TempDir dir;
    const auto marker = quickStartMarkerFile (dir.file());
    ASSERT_TRUE (writeQuickStartMarker (marker, "pending"));
    for (const auto step : { FileStep::write, FileStep::flush, FileStep::move })
    {
        // One step fails at a time. The move is the last chance to fail, when the new text is
        // already written but not yet under the marker's name.
        marrowick::platform::injectFileFault (step, marrowick::platform::FileFault::diskFull);
        EXPECT_FALSE (writeQuickStartMarker (marker, "completed")) << (int) step;
        EXPECT_EQ (marker.loadFileAsString(), "pending\r\n") << (int) step;
        // The folder was empty at the start, so a count of 1 is the marker alone; a temporary left
        // behind would make it 2.
        EXPECT_EQ (dir.file().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << (int) step;
        // Without this the fault of an earlier step would stay set, and a later round could fail
        // there before it reached its own step.
        marrowick::platform::clearFileFaults();
    }
}

// takeFirstRestoredView gets no path and so writes nothing itself: true tells the caller to write
// the marker. markQuickStartCompleted does get the path, and its answer depends on having one.
TEST (QuickStartMarker, PendingAndCompletedRules)
{
    auto view = qvtest::readyView();
    view.firstRunRecipeApplied = true;
    auto blocked = view;
    blocked.connection.engineVerified = false;
    auto noRecipe = view;
    noRecipe.firstRunRecipeApplied = false;
    struct Case
    {
        const char* name;
        // Refers to one of the three views above, which outlive the table.
        const SessionView& view;
        QuickStartFlags before;
        bool session, write;
        QuickStartFlags after;
    };
    // The braces start with firstRun, pending and completed, in that order. firstRun ends up true
    // when the recipe was applied or the marker was already pending, and false otherwise, even if
    // it was true before. pending is newly set, and a write asked for, only when the recipe was
    // applied, there is a session, the engine is verified and the quick start is not completed.
    const Case cases[] = {
        { "first-run recipe", view, {}, true, true, { true, true, false, false } },
        { "no session", view, {}, false, false, { true, false, false, false } },
        { "already completed", view, { false, false, true, false }, true, false, { true, false, true, false } },
        { "blocked storage", blocked, {}, true, false, { true, false, false, false } },
        { "marker pending without the recipe", noRecipe, { false, true, false, false }, true, false, { true, true, false, false } },
        { "neither", noRecipe, { true, false, false, false }, true, false, { false, false, false, false } },
    };
    for (const auto& c : cases)
    {
        auto flags = c.before;
        EXPECT_EQ (takeFirstRestoredView (flags, c.view, c.session), c.write) << c.name;
        EXPECT_EQ (flags.firstRun, c.after.firstRun) << c.name;
        EXPECT_EQ (flags.pending, c.after.pending) << c.name;
        EXPECT_EQ (flags.completed, c.after.completed) << c.name;
    }

    QuickStartFlags flags;
    // Starts with pending and requested both set, so the checks below show that completing clears
    // them.
    flags = { true, true, false, true };
    EXPECT_TRUE (markQuickStartCompleted (flags, view, true, juce::File ("/state/quick-start-v1.txt")));
    EXPECT_TRUE (flags.completed);
    EXPECT_FALSE (flags.pending || flags.requested);
    flags = {};
    EXPECT_FALSE (markQuickStartCompleted (flags, view, true, {}));
    EXPECT_TRUE (flags.completed) << "the flag is set even when nothing is written";
    EXPECT_FALSE (markQuickStartCompleted (flags, blocked, true, juce::File ("/state/q.txt")));
    EXPECT_FALSE (markQuickStartCompleted (flags, view, false, juce::File ("/state/q.txt")));
}
