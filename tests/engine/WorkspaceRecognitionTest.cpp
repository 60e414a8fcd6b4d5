/*
 * Checks on real folders how a library, a standalone workspace and a selected sound are
 * recognised, and that the write probe leaves no trace. The first three tests are tables: a fresh
 * temp folder gets a base layout, the row's arrange function changes it, and the verdict is
 * compared. Many rows put a symbolic link where a real file or folder is expected, because content
 * that is only reachable through a link must not count.
 */
#include "engine/WorkspaceRecognition.h"

#include "ConnectionRepairScene.h"
#include "core/Sha256.h"
#include "platform/FileFaults.h"
#include "support/FolderSnapshot.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

using namespace marrowick;
using enginetest::RepairScene;

TEST (WorkspaceRecognition, ALibraryIsRecognisedByOneOfItsOwnRealSubfolders)
{
    struct Case
    {
        const char* name;
        // Receives the temp folder as well, so that a row can put the target of a link outside the
        // library.
        std::function<void (const juce::File& library, const qvtest::TempDir&)> arrange;
        bool recognised;
    };
    const Case cases[] {
        { "an empty folder", [] (const auto&, const auto&) {}, false },
        { "only an empty sessions folder", [] (const auto& l, const auto&) { l.getChildFile ("sessions").createDirectory(); }, true },
        { "an ORVEX folder", [] (const auto& l, const auto&) { l.getChildFile ("ORVEX").createDirectory(); }, true },
        { "a file named kept", [] (const auto& l, const auto&) { l.getChildFile ("kept").replaceWithText ("x"); }, false },
        { "kept as a link to a folder",
          [] (const auto& l, const auto& t) {
              (t / "elsewhere").createDirectory();
              (t / "elsewhere").createSymbolicLink (l.getChildFile ("kept"), true);
          },
          false },
        { "kept as a link beside a real QUORVANE folder",
          [] (const auto& l, const auto& t) {
              (t / "elsewhere").createDirectory();
              (t / "elsewhere").createSymbolicLink (l.getChildFile ("kept"), true);
              // The link named kept does not spoil the library: one real subfolder with a known
              // name is enough.
              l.getChildFile ("QUORVANE").createDirectory();
          },
          true },
    };
    for (const auto& c : cases)
    {
        // Adds the row's name to a failure message, which would otherwise show only the shared
        // line below.
        SCOPED_TRACE (c.name);
        qvtest::TempDir temp;
        const auto library = temp / "Library";
        library.createDirectory();
        c.arrange (library, temp);
        EXPECT_EQ (isRecognisedLibrary (library), c.recognised);
    }

    // Here the library itself is the link. Its target holds a real kept folder, so only the link
    // can be the reason for the refusal.
    qvtest::TempDir temp;
    (temp / "real/kept").createDirectory();
    (temp / "real").createSymbolicLink (temp / "Library", true);
    EXPECT_FALSE (isRecognisedLibrary (temp / "Library"));
    EXPECT_FALSE (isRecognisedLibrary (temp / "missing"));
}

TEST (WorkspaceRecognition, AStandaloneWorkspaceIsASessionWithItsOwnLibrary)
{
    struct Case
    {
        const char* name;
        std::function<void (const juce::File& state)> arrange;
        // Name of the folder below the state folder that is passed as the library. It differs from
        // "Library" only in the row that tests the name.
        juce::String libraryName;
        bool standalone;
    };
    // The first row leaves the workspace whole, which shows that the base layout is accepted. Each
    // later row then breaks one condition. The Sounds folder gets a kept subfolder, so it would
    // pass as a library and is refused for its name.
    const Case cases[] {
        { "a session and its Library", [] (const auto&) {}, "Library", true },
        { "a Library of another name", [] (const auto& s) { s.getChildFile ("Sounds/kept").createDirectory(); }, "Sounds", false },
        { "a session that is not one", [] (const auto& s) { s.getChildFile ("session.json").replaceWithText ("{\"schemaVersion\": 2}"); }, "Library", false },
        { "no session", [] (const auto& s) { s.getChildFile ("session.json").deleteFile(); }, "Library", false },
        { "a Library that is not recognised", [] (const auto& s) { s.getChildFile ("Library/kept").deleteRecursively(); }, "Library", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        qvtest::TempDir temp;
        const auto state = temp / "Standalone";
        // The library lies inside the state folder, as a standalone workspace needs. This must run
        // before arrange, which edits or deletes what is made here.
        RepairScene::makeWorkspace (state, state.getChildFile ("Library"));
        c.arrange (state);
        EXPECT_EQ (isStandaloneWorkspace (state, state.getChildFile (c.libraryName)), c.standalone);
    }
}

TEST (WorkspaceRecognition, TheSelectedSoundNeedsItsSidecarAndItsOwnBytes)
{
    const juce::String sound = "the selected sound";
    // The id of the selected sound is the SHA-256 of its bytes in lower-case hex, so a row can
    // keep the id and change the bytes, or the other way round.
    const auto selected = juce::String (sha256Hex (sound.toRawUTF8(), sound.getNumBytesAsUTF8()));
    struct Case
    {
        const char* name;
        std::function<void (const juce::File& kept)> arrange;
        bool holds;
    };
    // The lambdas capture the sound and its id by reference. Both outlive the table, and the rows
    // run inside this test.
    const Case cases[] {
        { "a sidecar and its sound", [&] (const auto& k) { RepairScene::keepSound (k, "rain", sound); }, true },
        { "deep below kept", [&] (const auto& k) { RepairScene::keepSound (k.getChildFile ("a/b/c"), "rain", sound); }, true },
        { "a sound with other bytes", [&] (const auto& k) { RepairScene::keepSound (k, "rain", "other", selected); }, false },
        { "a sidecar that names another artifact",
          [&] (const auto& k) {
              RepairScene::keepSound (k, "rain", sound);
              // The file hash still matches the sound and only artifactId is changed, to upper
              // case. The id therefore has to match exactly, even beside the right bytes.
              k.getChildFile ("rain.wav.json")
                  .replaceWithText ("{\"artifactId\": \"" + selected.toUpperCase() + "\", \"files\": {\"final\": {\"sha256\": \"" + selected + "\"}}}");
          },
          false },
        { "no sound beside the sidecar",
          [&] (const auto& k) {
              RepairScene::keepSound (k, "rain", sound);
              k.getChildFile ("rain.wav").deleteFile();
          },
          false },
        { "a sound through a link",
          [&] (const auto& k) {
              RepairScene::keepSound (k, "rain", sound);
              // Moves the sound out of kept and leaves a link under its old name. The bytes read
              // through the link are still the right ones, so the refusal can only come from the
              // link.
              k.getChildFile ("rain.wav").moveFileTo (k.getSiblingFile ("rain.wav"));
              k.getSiblingFile ("rain.wav").createSymbolicLink (k.getChildFile ("rain.wav"), true);
          },
          false },
        { "a sidecar in a linked folder",
          [&] (const auto& k) {
              // A complete pair of sidecar and sound, stored beside kept and reachable only
              // through a linked folder. A search that followed folder links would find it.
              RepairScene::keepSound (k.getSiblingFile ("outside"), "rain", sound);
              k.getSiblingFile ("outside").createSymbolicLink (k.getChildFile ("linked"), true);
          },
          false },
        { "a sidecar above 64 KiB",
          [&] (const auto& k) {
              RepairScene::keepSound (k, "rain", sound);
              const auto sidecar = k.getChildFile ("rain.wav.json");
              // Reopens the JSON object by dropping its closing brace and adds a padding field.
              // The padding alone is 65536 characters, or 64 KiB, so the file exceeds the limit
              // whatever the other fields take, while those fields stay as they were.
              sidecar.replaceWithText (sidecar.loadFileAsString().dropLastCharacters (1) + ", \"pad\": \""
                                       + juce::String::repeatedString ("p", 65536) + "\"}");
          },
          false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        qvtest::TempDir temp;
        const auto state = temp / "State";
        const auto library = temp / "Library";
        RepairScene::makeWorkspace (state, library, selected);
        c.arrange (library.getChildFile ("kept"));
        EXPECT_EQ (libraryHoldsSelectedSound (state, library), c.holds);
    }

    // Without a selected sound in the session nothing is looked for.
    qvtest::TempDir temp;
    // Leaves out the third argument, the selected id that the rows above pass. The sound is then
    // kept as in the first row, so the missing selection alone decides the verdict.
    RepairScene::makeWorkspace (temp / "State", temp / "Library");
    RepairScene::keepSound (temp / "Library/kept", "rain", sound);
    EXPECT_FALSE (libraryHoldsSelectedSound (temp / "State", temp / "Library"));
}

TEST (WorkspaceRecognition, TheWriteProbeNeverStaysBehind)
{
    qvtest::TempDir temp;
    const auto folder = temp / "Folder";
    folder.createDirectory();
    (temp / "real").createDirectory();
    (temp / "real").createSymbolicLink (temp / "linked", true);
    // Taken after the folders and the link are made and before the first probe, so any difference
    // later comes from a probe.
    const auto before = qvtest::snapshotFolder (temp.file());

    EXPECT_TRUE (probeFolderWritable (folder));
    EXPECT_FALSE (probeFolderWritable (temp / "linked"));
    EXPECT_FALSE (probeFolderWritable (temp / "missing"));
    // The same folder passed the probe above, so the refusal here comes from the injected fault.
    platform::injectFileFault (platform::FileStep::writeAccess, platform::FileFault::accessDenied);
    EXPECT_FALSE (probeFolderWritable (folder));
    // The check above is an EXPECT, which lets the test go on after a failure, so the fault is
    // cleared either way and does not reach later tests.
    platform::clearFileFaults();

    // Both snapshots start at the temp folder and not at Folder, so a probe file written through
    // the link into real would count as well.
    EXPECT_EQ (qvtest::snapshotChanges (before, qvtest::snapshotFolder (temp.file())), std::set<std::string>());
}
