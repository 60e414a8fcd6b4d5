/*
 * Checks the free functions that turn key presses, dropped files and source menu choices into
 * actions, with no component or session involved. Keys and drops run through tables in which each
 * row gives the full input and the expected answer. Menus are flattened to text first, so one
 * string comparison covers ids, wording, enabled state, ticks and order.
 */
#include "braxel/workbench/WorkbenchInput.h"

#include <gtest/gtest.h>

using namespace marrowick;
using M = WorkbenchMode;

namespace
{
const juce::KeyPress space { juce::KeyPress::spaceKey };
const juce::KeyPress escape { juce::KeyPress::escapeKey };
const juce::KeyPress ctrlReturn { juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0 };
const juce::KeyPress plainReturn { juce::KeyPress::returnKey };
const juce::KeyPress ctrlZ { 'Z', juce::ModifierKeys::ctrlModifier, 0 };

// A disabled, ticked entry reads "12 Made with Music: edits run on it (off) *". A separator
// returns early as "---", so its id and text are not compared.
juce::String line (const MenuEntry& e)
{
    if (e.isSeparator())
        return "---";
    return juce::String (e.id) + " " + e.text + (e.enabled ? "" : " (off)") + (e.ticked ? " *" : "");
}

juce::String lines (const std::vector<MenuEntry>& entries)
{
    juce::StringArray out;
    for (const auto& e : entries)
        out.add (line (e));
    return out.joinIntoString ("|");
}
} // namespace

TEST (WorkbenchInput, Keys)
{
    struct Case
    {
        const char* what;
        juce::KeyPress key;
        // Filled by position below: the mode, then flags for the advanced panel being open, typing
        // in the prompt, the setup button, being able to generate, and having a preview. The flags
        // are all bools, so swapping two still compiles and quietly tests another situation.
        KeyContext context;
        KeyAction action;
    };
    // Several rows set more than one flag to pin which rule wins. With the advanced panel open,
    // space is not consumed although a preview could play, and in LAB ctrl+return is passed on
    // although both setup and generate are available.
    const Case cases[] {
        { "space while typing in the prompt types a blank", space, { M::braxel, false, true, false, true, true }, KeyAction::notConsumed },
        { "space elsewhere plays", space, { M::braxel, false, false, false, true, true }, KeyAction::clickTransport },
        { "space with no preview is taken", space, { M::library, false, false, false, false, false }, KeyAction::consumed },
        { "ctrl+return with an empty prompt does nothing", ctrlReturn, { M::braxel, false, true, false, false, true }, KeyAction::consumed },
        { "ctrl+return generates", ctrlReturn, { M::play, false, true, false, true, true }, KeyAction::clickGenerate },
        { "ctrl+return prefers the setup button", ctrlReturn, { M::play, false, false, true, true, true }, KeyAction::clickSetup },
        { "a plain return is left alone", plainReturn, { M::braxel, false, false, false, true, true }, KeyAction::notConsumed },
        { "escape closes the advanced panel", escape, { M::braxel, true, false, false, true, true }, KeyAction::closeAdvanced },
        { "other keys pass the advanced panel", space, { M::braxel, true, false, false, true, true }, KeyAction::notConsumed },
        { "escape without the panel is left alone", escape, { M::braxel, false, false, false, true, true }, KeyAction::notConsumed },
        { "LAB takes every key", ctrlReturn, { M::lab, false, false, true, true, true }, KeyAction::passToLab },
    };
    for (const auto& c : cases)
        EXPECT_EQ (workspaceKeyAction (c.key, c.context), c.action) << c.what;

    // The prompt handles only undo itself and hands ctrl+return to the workspace keys. A plain z
    // or a space must stay unconsumed, or it could not be typed.
    EXPECT_EQ (promptKeyAction (ctrlZ), PromptKeyAction::undoPrompt);
    EXPECT_EQ (promptKeyAction (ctrlReturn), PromptKeyAction::workspaceKey);
    EXPECT_EQ (promptKeyAction (space), PromptKeyAction::notConsumed);
    EXPECT_EQ (promptKeyAction (juce::KeyPress ('z')), PromptKeyAction::notConsumed);
}

TEST (WorkbenchInput, FileDrops)
{
    struct Case
    {
        M mode;
        juce::StringArray files;
        bool accepted;
    };
    // Outside LAB exactly one WAV is accepted, while LAB takes several as long as each one is a
    // WAV. Case does not matter, and only the last extension counts, so "a.wav.txt" is refused.
    const Case cases[] {
        { M::braxel, { "/s/TAKE.WAV" }, true },
        { M::play, { "/s/take.wav" }, true },
        { M::library, { "/s/take.wav" }, true },
        { M::braxel, { "/s/a.wav", "/s/b.wav" }, false },  // a second WAV spoils the whole drag
        { M::braxel, { "/s/notes.txt" }, false },
        { M::braxel, {}, false },
        { M::lab, { "/s/a.wav", "/s/B.Wav" }, true },
        { M::lab, { "/s/a.wav", "/s/notes.txt" }, false },
        { M::lab, { "/s/a.wav.txt" }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (acceptsFileDrop (c.mode, c.files), c.accepted) << c.files.joinIntoString (",");

    EXPECT_EQ (droppedSourceCommand ("/s/TAKE.WAV"), WorkbenchCommand::chooseSourceFile (juce::File ("/s/TAKE.WAV")));
}

TEST (WorkbenchInput, SourceMenu)
{
    // With nothing selected and no source, the three entries stay in place and two are disabled,
    // so the ids keep their meaning.
    EXPECT_EQ (lines (sourceMenu ({})), "1 Choose WAV...|2 Use selected sound (off)|3 Remove source (off)");

    // A known source model gives a single entry that is ticked but disabled: it states the model
    // and offers no choice.
    SourceMenuContext known { true, true, "small-music", true, {}, false };
    EXPECT_EQ (lines (sourceMenu (known)), "1 Choose WAV...|2 Use selected sound|3 Remove source|---|12 Made with Music: edits run on it (off) *");
    known.sourceModelId = "small-sfx";
    EXPECT_EQ (line (sourceMenu (known).back()), "12 Made with Sound: edits run on it (off) *");

    // Without a known model the menu offers both, under a disabled heading with id -1. The tick
    // follows optionsModelId even when Music is not available, so entry 11 is ticked and off at
    // once.
    SourceMenuContext unknown { false, true, {}, false, "small-music", false };
    EXPECT_EQ (lines (sourceMenu (unknown)),
               "1 Choose WAV...|2 Use selected sound (off)|3 Remove source|---|-1 MODEL (SOURCE MODEL UNKNOWN) (off)"
               "|10 Sound|11 Music - not on this engine (off) *");
    unknown.optionsModelId = {};
    unknown.musicAvailable = true;
    // An empty options model moves the tick to Sound. The text is compared from "|10" on, since
    // the entries before it are already checked above.
    EXPECT_EQ (lines (sourceMenu (unknown)).fromLastOccurrenceOf ("|10", true, false), "|10 Sound *|11 Music");
}

TEST (WorkbenchInput, SourceMenuResults)
{
    using K = SourceMenuAction::Kind;
    const juce::String id = "abc";
    EXPECT_EQ (sourceMenuAction (1, id).kind, K::chooseSourceWav);
    EXPECT_EQ (sourceMenuAction (2, id), (SourceMenuAction { K::useSelectedSound, false, { WorkbenchCommand::chooseSourceArtifact (id) } }));
    // Entry 2 needs an artifact id, so an empty one gives no action even if the id 2 arrives.
    EXPECT_EQ (sourceMenuAction (2, {}).kind, K::none);
    // "Remove source" sends the session's clear-source command.
    EXPECT_EQ (sourceMenuAction (3, id), (SourceMenuAction { K::removeSource, false, { WorkbenchCommand::clearSource() } }));
    // Both model entries give the same kind and differ only in the flag, true for Music. Their
    // command list is empty, unlike that of entries 2 and 3.
    EXPECT_EQ (sourceMenuAction (10, id), (SourceMenuAction { K::setMusicModel, false, {} }));
    EXPECT_EQ (sourceMenuAction (11, id), (SourceMenuAction { K::setMusicModel, true, {} }));
    // 0 is what a JUCE popup menu returns when it is dismissed, 12 and -1 are the disabled
    // entries, and 4 belongs to none.
    for (int other : { 0, 4, 12, -1 })
        EXPECT_EQ (sourceMenuAction (other, id).kind, K::none) << other;
}

// 37 sounds at 18 a page fill pages 0 and 1 and leave one sound on page 2, the last. Exactly 18
// fit on page 0, and an empty list stays there too.
TEST (WorkbenchInput, PageButtonsStayWithinTheList)
{
    EXPECT_EQ (previousLibraryPage (0), 0);
    EXPECT_EQ (previousLibraryPage (2), 1);
    EXPECT_EQ (nextLibraryPage (2, 37), 2);
    EXPECT_EQ (nextLibraryPage (0, 37), 1);
    EXPECT_EQ (nextLibraryPage (0, 18), 0);
    EXPECT_EQ (nextLibraryPage (0, 0), 0);
}
