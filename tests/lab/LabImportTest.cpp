/*
 * Drives sound imports on a LAB page from the outside and checks what reaches the project, the
 * disk, the status line and the undo history. Most tests hand paths or items to the workspace or
 * its controller, call settle() so that queued work and its messages are done, and then read the
 * project through the fixture's helpers. What is checked before settle() is the immediate answer,
 * such as "Adding 1 sound...". A few tests go around the queue: one imports at once, one reads
 * sidecars directly and one passes hand-made outcomes to completeImport.
 */
#include "WorkspaceFixture.h"

#include "audio/RenderProvenance.h"
#include "lab/LabImport.h"
#include "lab/WorkspaceRender.h"
#include "model/ProjectQueries.h"
#include "model/TempoEdits.h"

using namespace labtest;

namespace
{
// The page with an empty untitled project and the LAB root in the test's folder.
class LabImport : public WorkspaceFixture
{
protected:
    // GoogleTest builds a new fixture object for every test, so each one starts with its own page
    // and sees nothing of another test's project.
    LabImport() { makeWorkspace (1920, 1080, false); }

    // Looks the project up through the workspace on every call, so after resetToNewProject it
    // gives the new one. It must not be called once destroyWorkspace has run.
    const Project& project() const { return workspace->editCycle().project(); }
    StatusKind statusKind() const { return workspace->editCycle().status.kind(); }

    // Clips in track order, and within a track in the order stored there. The pointers lead into
    // the project's own vectors, so an import, an undo or a project change can leave them
    // dangling; the tests call this again after such a step.
    std::vector<const Clip*> clips() const
    {
        std::vector<const Clip*> all;
        for (const auto& t : project().tracks)
            for (const auto& c : t.clips)
                all.push_back (&c);
        return all;
    }

    // A render of the page's project into its "renders" folder, its sidecar recording the loop
    // range's start when the loop is on.
    juce::File renderOfProject (const juce::String& name, std::optional<RenderRange> loop)
    {
        auto& cycle = workspace->editCycle();
        // Range and loop are written straight into the project and not through an edit. The
        // sidecar test compares the recorded revision with one read before this call, so these
        // writes must not advance it. With no range given, the old range is cleared and the loop
        // is switched off.
        cycle.project().renderRange = loop;
        setLoopEnabled (cycle.project(), loop.has_value());
        // The project needs its folder by now, so a caller imports a sound first. A project that
        // has had no import has an empty folder path, as the last test shows.
        const auto target = cycle.projectFolder().getChildFile ("renders").getChildFile (name);
        const auto rendered = bounceWorkspaceProject (cycle, target);
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot stand in a function that returns a file. The target is returned even when the
        // render failed.
        EXPECT_TRUE (rendered.ok) << rendered.error;
        return target;
    }

    // Describes a list entry without touching the disk. The file may be missing, which is how the
    // tests stand for a sound that has not been fetched yet.
    SourceItem librarySound (const juce::String& id, const juce::String& title, const juce::File& file,
                             int32_t kind = SourceItem::librarySound)
    {
        SourceItem item;
        item.kind = kind;
        item.id = id;
        item.title = title;
        item.file = file;
        return item;
    }
};
} // namespace

TEST_F (LabImport, TheSameWavTwiceIsStoredOnceAndTheOriginalStaysAsItWas)
{
    // 22050 samples at 44100 per second are half a second of sound, so a clip at frame 0 ends at
    // 22050 and the second one, placed at 44100, fits behind it on the same track.
    const auto wav = writeTone ("deep_kick.wav", 44100, 22050, 110.0);
    const auto original = wav.loadFileAsString();

    // The empty track id asks for a new track. It is named after the file without its extension
    // and with the underscore turned into a space: deep_kick.wav becomes "deep kick".
    workspace->addSoundPaths ({ wav.getFullPathName() }, {}, 0);
    EXPECT_EQ (status(), "Adding 1 sound...");
    settle();
    EXPECT_EQ (status(), "Added deep_kick.wav. The source was not changed.");
    ASSERT_EQ (project().tracks.size(), 1u);
    EXPECT_EQ (project().tracks[0].name, "deep kick");

    workspace->addSoundPaths ({ wav.getFullPathName() }, project().tracks[0].trackId, 44100);
    settle();
    EXPECT_EQ (status(), "Added deep_kick.wav (same audio already in the project; stored once). The source was not changed.");
    EXPECT_EQ (statusKind(), StatusKind::information);

    const auto all = clips();
    ASSERT_EQ (all.size(), 2u);
    // Both clips point to one asset by the hash of its content. That is why one entry in the asset
    // list and one file in the assets folder serve the two of them.
    EXPECT_EQ (all[0]->assetSha256, all[1]->assetSha256);
    EXPECT_EQ (all[1]->timelineStartFrame, 44100);
    EXPECT_EQ (project().tracks.size(), 1u) << "the second lands on its target track where there is room";
    ASSERT_EQ (project().assets.size(), 1u);
    // Kept as a copy, so the search for left-over stage folders below can start from its parent
    // directory.
    const auto folder = workspace->editCycle().projectFolder();
    EXPECT_TRUE (folder.getChildFile (project().assets[0].path).existsAsFile());
    EXPECT_EQ (folder.getChildFile ("assets").getNumberOfChildFiles (juce::File::findFiles), 1);
    // The selection is replaced and not extended: after the second import only the new clip is
    // selected.
    EXPECT_EQ (project().uiState.selectedClipIds, std::vector<juce::String> { all[1]->clipId });
    EXPECT_EQ (wav.loadFileAsString(), original);
    EXPECT_EQ (workspace->editCycle().media.count (all[0]->assetSha256), 1u) << "its audio is ready to play";

    // Each import is its own undo step.
    workspace->editCycle().undo();
    EXPECT_EQ (clips().size(), 1u);
    // No stage is left beside the project folder.
    for (const auto& f : folder.getParentDirectory().findChildFiles (juce::File::findDirectories, false))
        EXPECT_FALSE (f.getFileName().startsWith (".mw-stage-")) << f.getFullPathName();
}

TEST_F (LabImport, ARefusedFileSaysWhyAndLeavesTheProjectUnchanged)
{
    const auto bad = (dir / "sources").getChildFile ("noise.wav");
    bad.getParentDirectory().createDirectory();
    // The name ends in .wav but the content is 640 bytes of text, so the refusal has to come from
    // reading the file and not from its name.
    ASSERT_TRUE (bad.replaceWithText (juce::String::repeatedString ("not a wave file ", 40)));
    // The project's whole text and the history position are both taken, because a refusal that
    // left the tracks alone could still add an asset or an empty undo step.
    const auto before = projectText (project());
    const auto undoAt = workspace->editCycle().history.cursorIndex();

    workspace->addSoundPaths ({ bad.getFullPathName() }, {}, 0);
    settle();
    EXPECT_TRUE (status().startsWith ("noise.wav: ")) << status();
    // The status must have something after the file name. The wording of the reason is left open,
    // so a change to the decoder's text does not break this test.
    EXPECT_GT (status().length(), juce::String ("noise.wav: ").length());
    EXPECT_EQ (statusKind(), StatusKind::error);
    EXPECT_EQ (projectText (project()), before);
    EXPECT_EQ (workspace->editCycle().history.cursorIndex(), undoAt);
}

TEST_F (LabImport, AnImportForAProjectReplacedMeanwhilePlacesNothing)
{
    const auto wav = writeTone ("pad.wav", 44100, 22050, 220.0);
    workspace->addSoundPaths ({ wav.getFullPathName() }, {}, 0);
    // The project is replaced before settle(), while the import is still under way, so its result
    // arrives at a project it was not meant for. Even "Adding 1 sound..." must be gone from the
    // status line afterwards.
    workspace->resetToNewProject ("Other");
    settle();
    EXPECT_EQ (project().title, "Other");
    EXPECT_TRUE (project().tracks.empty());
    EXPECT_TRUE (project().assets.empty());
    EXPECT_TRUE (status().isEmpty()) << status();
}

TEST_F (LabImport, ALibrarySoundNotYetHereIsFetchedAndLandsAtItsDropFrame)
{
    juce::StringArray asked;
    // Stands in for the host that fetches sounds. It notes the id and delivers nothing, so the
    // test decides when the file appears.
    workspace->handOff.onSelectSoundForPlay = [&asked] (const juce::String& id) { asked.add (id); };
    const auto later = (dir / "cache").getChildFile ("warm.wav");
    workspace->setSourceEntries ({ librarySound ("abc", "Warm Pad", later) }, {});

    // A path of the form "artifact:" plus an id names a listed sound and not a file. Since its
    // file is not there yet, the page asks the host and remembers the drop frame, 88200.
    workspace->addSoundPaths ({ "artifact:abc" }, {}, 88200);
    EXPECT_EQ (status(), "Retrieving Warm Pad...");
    EXPECT_EQ (asked, juce::StringArray { "abc" });
    EXPECT_TRUE (workspace->isRetrievalPending ("abc"));
    // Moves the playhead away from the drop. If the import used the playhead on arrival, the clip
    // would start at 10 and not at 88200.
    workspace->transport().seekTo (10);

    // A list without the file changes nothing; the one that brings it imports at the drop frame.
    workspace->setSourceEntries ({ librarySound ("abc", "Warm Pad", later) }, {});
    settle();
    EXPECT_TRUE (clips().empty());
    // The tone is written elsewhere and then copied to the listed path. The copy alone starts
    // nothing; the import begins when the next source list comes in and the file is found.
    const auto tone = writeTone ("warm.wav", 44100, 22050, 330.0);
    later.getParentDirectory().createDirectory();
    ASSERT_TRUE (tone.copyFileTo (later));
    workspace->setSourceEntries ({ librarySound ("abc", "Warm Pad", later) }, {});
    settle();
    EXPECT_FALSE (workspace->isRetrievalPending ("abc"));
    ASSERT_EQ (clips().size(), 1u);
    EXPECT_EQ (clips()[0]->timelineStartFrame, 88200);
    EXPECT_EQ (project().tracks[0].name, "Warm Pad");
    EXPECT_EQ (status(), "Added Warm Pad. The source was not changed.");
    ASSERT_EQ (project().assets.size(), 1u);
    // A library sound is stored with its kind and its id, so the project can tell later which
    // sound the audio came from.
    EXPECT_EQ (project().assets[0].kind, "marrowick-artifact");
    EXPECT_EQ (project().assets[0].artifactId, "abc");
}

TEST_F (LabImport, AGeneratedSoundSaysItWasNotKept)
{
    const auto tone = writeTone ("gen.wav", 44100, 22050, 330.0);
    // Generated sounds go in the second list. The file already exists, so nothing has to be
    // fetched and the test needs no hand-off callback.
    workspace->setSourceEntries ({}, { librarySound ("r1", "Soft Hit", tone, SourceItem::engineSound) });
    workspace->addSoundPaths ({ "artifact:r1" }, {}, 88200);
    settle();
    // Frame 88200 at 44100 per second is two seconds, shown as 0:02.000.
    EXPECT_EQ (status(), "Added the generated sound Soft Hit as a track at 0:02.000. It was not kept to the Library.");
    ASSERT_EQ (clips().size(), 1u);
}

TEST_F (LabImport, RetrievalsThatCannotHappenOrFailSaySo)
{
    workspace->setSourceEntries ({ librarySound ("abc", "Warm Pad", dir / "missing.wav") }, {});

    // Unknown ids and texts that are no full path are skipped without a word.
    workspace->addSoundPaths ({ "artifact:nobody", "ARTIFACT:abc", "sources/a.wav", "" }, {}, 0);
    settle();
    EXPECT_TRUE (status().isEmpty()) << status();
    // Skipping happens before anything is queued: no job is pending and the status line stays
    // empty.
    EXPECT_EQ (workspace->pendingJobs(), 0u);
    EXPECT_TRUE (project().tracks.empty());

    workspace->addSoundPaths ({ "artifact:abc" }, {}, 0);
    // The file is missing and onSelectSoundForPlay has not been set, so there is nobody to ask.
    // The page says so at once and does not leave the sound waiting.
    EXPECT_EQ (status(), "Connect the engine to add Library sounds.");
    EXPECT_EQ (statusKind(), StatusKind::error);

    // A host that accepts the request and stays silent, which keeps the sound pending until the
    // test reports a failure.
    workspace->handOff.onSelectSoundForPlay = [] (const juce::String&) {};
    workspace->addSoundPaths ({ "artifact:abc" }, {}, 0);
    // A failure counts only for an id that is waiting. One for another sound leaves both the
    // status line and the waiting sound as they were.
    workspace->retrievalFailed ("other");
    EXPECT_EQ (status(), "Retrieving Warm Pad...");
    workspace->retrievalFailed ("abc");
    EXPECT_EQ (status(), "This recording could not be retrieved. Choose another recording or check the connection.");
    EXPECT_EQ (statusKind(), StatusKind::error);
    EXPECT_FALSE (workspace->isRetrievalPending ("abc"));

    // Adopting another project drops what was waiting.
    workspace->addSoundPaths ({ "artifact:abc" }, {}, 0);
    workspace->resetToNewProject ("Other");
    EXPECT_FALSE (workspace->isRetrievalPending ("abc"));
    // The failure comes after the project was replaced. Nobody is waiting for "abc" any more, so
    // the new project must not show an error about it.
    workspace->retrievalFailed ("abc");
    EXPECT_TRUE (status().isEmpty()) << status();
}

TEST_F (LabImport, DropsOnTheTimelineAndOnThePageBecomeClips)
{
    const auto a = writeTone ("a.wav", 44100, 22050, 110.0);
    const auto b = writeTone ("b.WAV", 44100, 22050, 220.0);
    // The extension is matched without regard to case, so b.WAV is accepted. One unsuitable file
    // turns down the whole drag, and so does an empty list.
    EXPECT_TRUE (workspace->isInterestedInFileDrag ({ a.getFullPathName(), b.getFullPathName() }));
    EXPECT_FALSE (workspace->isInterestedInFileDrag ({ a.getFullPathName(), (dir / "notes.txt").getFullPathName() }));
    EXPECT_FALSE (workspace->isInterestedInFileDrag ({}));

    // The files are dropped at 0, 0 but the clips start at 4410, so a drop on the page goes by the
    // playhead and not by the pointer.
    workspace->transport().seekTo (4410);
    workspace->filesDropped ({ a.getFullPathName(), b.getFullPathName() }, 0, 0);
    settle();
    ASSERT_EQ (clips().size(), 2u);
    EXPECT_EQ (project().tracks.size(), 2u) << "dropped on the page, each lands on a new track";
    for (const auto* c : clips())
        EXPECT_EQ (c->timelineStartFrame, 4410);

    // The timeline's own drop below the last track goes to a new track at the pointer's frame.
    auto& t = workspace->timeline();
    // 20 pixels from the right edge and 10 from the bottom, which is below the two tracks made
    // above. The audio is that of a.wav again, yet it gets a third clip and a third track: storing
    // a sound once does not limit how often it is used.
    t.dropItems ({ a.getFullPathName() }, { (float) t.getWidth() - 20.0f, (float) t.getHeight() - 10.0f });
    settle();
    EXPECT_EQ (clips().size(), 3u);
    EXPECT_EQ (project().tracks.size(), 3u);
}

TEST_F (LabImport, AFileFromTheProjectsRendersFolderIsAddedAsARender)
{
    const auto wav = writeTone ("first.wav", 44100, 22050, 110.0);
    // This first import gives the project its folder, which the renders directory is then created
    // in.
    workspace->addSoundPaths ({ wav.getFullPathName() }, {}, 0);
    settle();
    const auto renders = workspace->editCycle().projectFolder().getChildFile ("renders");
    ASSERT_TRUE (renders.createDirectory());
    const auto render = renders.getChildFile ("Untitled_r1.wav");
    // Only the audio is copied and no sidecar, so no start is recorded and the drop frame decides:
    // 44100, shown as 0:01.000. The name "Untitled r1" comes from the copy and not from mix.wav.
    ASSERT_TRUE (writeTone ("mix.wav", 44100, 22050, 440.0).copyFileTo (render));

    workspace->addSoundPaths ({ render.getFullPathName() }, {}, 44100);
    settle();
    EXPECT_EQ (status(), "Render added as a track at 0:01.000. Mute the source tracks to hear it alone.");
    ASSERT_EQ (project().tracks.size(), 2u);
    EXPECT_EQ (project().tracks[1].name, "Untitled r1");
}

TEST_F (LabImport, ARenderWithItsSidecarIsAddedAtItsRangeStartAndRemembersItsRevision)
{
    workspace->addSoundPaths ({ writeTone ("first.wav", 44100, 44100, 110.0).getFullPathName() }, {}, 0);
    settle();
    // Read before the render and kept as a value, because adding the render is itself an edit. The
    // sidecar must hold the revision that was rendered.
    const auto revision = project().revision;
    // The clip is 44100 frames long and the range covers 11025 to 33075, so the sidecar records
    // 11025 as the start. That is a quarter of a second, shown as 0:00.250.
    const auto render = renderOfProject ("Untitled_r1.wav", RenderRange { 11025, 33075 });
    // A playhead at 30000 keeps the two possible places apart: the render has to land at 11025,
    // the ordinary sound further down at 30000.
    workspace->transport().seekTo (30000);

    workspace->controller().addRenderAt (render);
    settle();
    EXPECT_EQ (status(), "Render added as a track at 0:00.250. Mute the source tracks to hear it alone.");
    ASSERT_EQ (project().tracks.size(), 2u);
    ASSERT_EQ (project().tracks[1].clips.size(), 1u);
    EXPECT_EQ (project().tracks[1].clips[0].timelineStartFrame, 11025) << "where the rendered range began, not the playhead";
    // A new asset is added at the end of the list, so the last one belongs to the render. The
    // reference is used up before the next import, which may move the list's storage.
    const auto& asset = project().assets.back();
    EXPECT_EQ (asset.kind, "render");
    // The default of -1 makes a missing property fail the comparison and not pass for a real
    // revision.
    EXPECT_EQ ((juce::int64) asset.extraProvenance.value().getProperty ("projectRevision", -1), (juce::int64) revision);
    EXPECT_EQ (asset.extraProvenance.value().getProperty ("projectId", {}).toString(), project().projectId);

    // The ADD SOUND list's add action reads the same sidecar; other items land at the playhead.
    SourceItem listed;
    // The kind decides how the item is placed. The plain item below leaves it at its default and
    // therefore goes to the playhead.
    listed.kind = SourceItem::projectRender;
    listed.file = render;
    workspace->controller().addSourceFromList (listed);
    settle();
    ASSERT_EQ (project().tracks.size(), 3u);
    EXPECT_EQ (project().tracks[2].clips[0].timelineStartFrame, 11025);
    SourceItem plain;
    plain.file = writeTone ("second.wav", 44100, 22050, 220.0);
    workspace->controller().addSourceFromList (plain);
    settle();
    ASSERT_EQ (project().tracks.size(), 4u);
    EXPECT_EQ (project().tracks[3].clips[0].timelineStartFrame, 30000);
}

TEST_F (LabImport, ARendersRecordedStartIsOutsideInputAndOnlyASensibleFrameCounts)
{
    const auto wav = dir / "render.wav";
    // The file holds no audio at all. recordedRenderStart gets the length as its second argument
    // and reads the start from the sidecar, so nothing here has to be decoded.
    ASSERT_TRUE (wav.replaceWithText ("samples"));
    const auto sidecar = provenanceFileFor (wav);
    struct Case
    {
        const char* name;
        const char* text;  // nullptr: no sidecar
        int64_t start;
    };
    // With a length of 88200, the end itself is still a valid start, while 88201 gives 0 and is
    // not pulled back to the end. 4410.75 is cut to 4410. The text "4410" and the value true would
    // convert to numbers in a juce::var, so the type has to be checked first. 1e300 does not fit
    // an int64_t, and converting it is undefined in C++, so the range has to be checked before the
    // conversion.
    const Case cases[] = {
        { "no sidecar", nullptr, 0 },
        { "not JSON", "{ output: ", 0 },
        { "not an object", "[1, 2]", 0 },
        { "no output", R"({"project": {}})", 0 },
        { "no startFrame", R"({"output": {"sha256": "x"}})", 0 },
        { "text", R"({"output": {"startFrame": "4410"}})", 0 },
        { "boolean", R"({"output": {"startFrame": true}})", 0 },
        { "negative", R"({"output": {"startFrame": -4410}})", 0 },
        { "past the end", R"({"output": {"startFrame": 88201}})", 0 },
        { "huge", R"({"output": {"startFrame": 1e300}})", 0 },
        { "at the end", R"({"output": {"startFrame": 88200}})", 88200 },
        { "fraction", R"({"output": {"startFrame": 4410.75}})", 4410 },
        { "a frame", R"({"output": {"startFrame": 4410}})", 4410 },
    };
    for (const auto& c : cases)
    {
        // Removed before each case, so the one without text really has no sidecar and none reads
        // what an earlier case wrote.
        sidecar.deleteFile();
        if (c.text != nullptr)
            ASSERT_TRUE (sidecar.replaceWithText (c.text));
        EXPECT_EQ (recordedRenderStart (wav, 88200), c.start) << c.name;
    }
}

TEST_F (LabImport, AMissingRenderSaysSoAndAddsNothing)
{
    // Neither the file nor its folder exists, and the project is still empty. The request has to
    // end in an error with no track made for it.
    workspace->controller().addRenderAt ((dir / "renders").getChildFile ("gone.wav"));
    settle();
    EXPECT_EQ (status(), "This rendered audio is unavailable. Locate the original file.");
    EXPECT_EQ (statusKind(), StatusKind::error);
    EXPECT_TRUE (project().tracks.empty());
}

TEST_F (LabImport, ASoundImportedAtOnceIsPlacedDecodedAndOneUndoStep)
{
    auto& controller = workspace->controller();
    juce::String message;
    const auto bounce = writeTone ("Drums bounce.wav", 44100, 22050, 110.0);
    // Does the whole import before it returns, so there is no settle() in this test. The result
    // says whether it worked, and message receives the reason when it did not.
    ASSERT_TRUE (controller.importIntoProject (bounce, "Drums bounce", 22050, message)) << message;
    ASSERT_EQ (clips().size(), 1u);
    EXPECT_EQ (clips()[0]->timelineStartFrame, 22050);
    EXPECT_EQ (project().tracks[0].name, "Drums bounce");
    ASSERT_EQ (project().assets.size(), 1u);
    const auto& asset = project().assets[0];
    EXPECT_TRUE (workspace->editCycle().projectFolder().getChildFile (asset.path).existsAsFile());
    // The decoded audio has to be there already, filed under the asset's hash, or the new clip
    // could not be played straight away.
    EXPECT_EQ (workspace->editCycle().media.count (asset.sha256), 1u);
    EXPECT_EQ (workspace->pendingJobs(), 0u) << "nothing waits on the job thread";

    const auto bad = (dir / "sources").getChildFile ("broken.wav");
    ASSERT_TRUE (bad.replaceWithText (juce::String::repeatedString ("not a wave file ", 40)));
    // Emptied so that the text checked below can only have come from the second call.
    message.clear();
    EXPECT_FALSE (controller.importIntoProject (bad, "Broken", 0, message));
    EXPECT_TRUE (message.isNotEmpty());
    EXPECT_EQ (clips().size(), 1u);

    // One undo takes the project back to no clips, so placing the sound was a single step and the
    // failed import added none.
    workspace->editCycle().undo();
    EXPECT_TRUE (clips().empty());
}

// The message thread's half: a file the decoder refused says what the decoder said; only a
// commit that failed keeps the commit's own sentence.
TEST_F (LabImport, ADecodeFailureShowsTheDecodersMessageAndACommitFailureItsOwn)
{
    // Gives the project a folder and one clip. That clip is what must remain, alone, after both
    // failures.
    workspace->addSoundPaths ({ writeTone ("first.wav", 44100, 22050, 110.0).getFullPathName() }, {}, 0);
    settle();
    auto& cycle = workspace->editCycle();
    ImportRequest request;
    // Generation and folder are those of the open project, so the request counts as current. With
    // an older generation the test would not be about the failure messages.
    request.generation = cycle.generation();
    request.projectFolder = cycle.projectFolder();
    request.item.file = (dir / "sources").getChildFile ("odd.wav");

    struct Case
    {
        const char* name;
        int32_t decodeStatus;
        bool committed;
        const char* status;
    };
    // The decoder's message is filled in for both cases. The second must still show the commit's
    // sentence, which proves that the choice depends on the decode status and not on whether a
    // message is there. The first puts the file's name in front.
    const Case cases[] = {
        { "decoder refused", DecodeResult::failed, false, "odd.wav: Media could not be decoded: odd.wav" },
        { "commit failed", DecodeResult::loaded, false, "Sound import could not be committed safely." },
    };
    for (const auto& c : cases)
    {
        ImportOutcome outcome;
        outcome.imported.ok = true;
        // "ab" repeated 32 times gives 64 characters, the length of a SHA-256 written in
        // hexadecimal. The asset is described as a real one would be, though no such file exists.
        outcome.asset.sha256 = juce::String::repeatedString ("ab", 32);
        outcome.asset.path = "assets/" + outcome.asset.sha256 + ".wav";
        outcome.decoded.status = c.decodeStatus;
        outcome.decoded.message = "Media could not be decoded: odd.wav";
        outcome.committed = c.committed;
        EXPECT_FALSE (completeImport (cycle, request, outcome, {})) << c.name;
        EXPECT_EQ (status(), c.status) << c.name;
        EXPECT_EQ (statusKind(), StatusKind::error) << c.name;
        EXPECT_EQ (clips().size(), 1u) << c.name;
    }
}

TEST_F (LabImport, TheFilesTabChoosesSoundsThatLandAtThePlayheadOnNewTracks)
{
    auto& w = *workspace;
    EXPECT_FALSE (w.sourcePanel().isVisible());
    // Calls the handler directly, so the panel is open when the call returns. The triggerClick
    // further down is delivered as a message instead, which is why the test has to pump before it
    // looks.
    w.addButton().onClick();
    EXPECT_TRUE (w.sourcePanel().isVisible());
    // The fixture's page has a placeholder in place of the real panel. The cast gives access to
    // its files button, and the ASSERT stops the test before a null pointer is used.
    auto* panel = dynamic_cast<PlaceholderSoundPanel*> (&w.sourcePanel());
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->files.getToggleState()) << "it opens on its first tab";

    panel->files.triggerClick();
    // Waits for the chooser to have been opened, ten seconds at most. The count goes to 1 here and
    // 2 below, so the second wait cannot be satisfied by the first opening.
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([this] { return soundFiles->opened == 1; }, std::chrono::seconds (10)));
    // Dismissed: nothing happens, the panel stays.
    soundFiles->answer ({});
    settle();
    EXPECT_TRUE (w.sourcePanel().isVisible());
    EXPECT_TRUE (status().isEmpty()) << status();

    w.transport().seekTo (4410);
    panel->files.triggerClick();
    ASSERT_TRUE (qvtest::pumpMessagesUntil ([this] { return soundFiles->opened == 2; }, std::chrono::seconds (10)));
    // The answer closes the panel and starts the imports before it returns. Two files still give
    // "Adding 1 sound...", because they are passed on one by one; three items in a single
    // importSources call give "Adding 3 sounds..." in the last test.
    soundFiles->answer ({ writeTone ("kick.wav", 44100, 22050, 110.0), writeTone ("snare.wav", 44100, 22050, 220.0) });
    EXPECT_FALSE (w.sourcePanel().isVisible());
    EXPECT_EQ (status(), "Adding 1 sound...") << "each file is its own import";
    settle();
    ASSERT_EQ (project().tracks.size(), 2u);
    EXPECT_EQ (project().tracks[0].name, "kick");
    EXPECT_EQ (project().tracks[1].name, "snare");
    for (const auto* c : clips())
        EXPECT_EQ (c->timelineStartFrame, 4410);
}

TEST_F (LabImport, ClosingThePageWithImportsQueuedLeavesNothingInTheProject)
{
    workspace->addSoundPaths ({ writeTone ("first.wav", 44100, 22050, 110.0).getFullPathName() }, {}, 0);
    settle();
    // Folder and file count are taken now, because neither can be asked of the workspace once it
    // has been destroyed.
    const auto folder = workspace->editCycle().projectFolder();
    const auto assetsBefore = folder.getChildFile ("assets").getNumberOfChildFiles (juce::File::findFiles);

    // Holds up the job queue, so the import below cannot finish before the page goes away. It has
    // to be in place before the sound is added.
    JobGate gate (*workspace);
    workspace->addSoundPaths ({ writeTone ("late.wav", 44100, 22050, 330.0).getFullPathName() }, {}, 0);
    EXPECT_EQ (workspace->pendingJobs(), 2u);
    destroyWorkspace();
    // Gives messages that were already on their way a tenth of a second to arrive. Without this, a
    // late completion that touched the destroyed page would go unseen.
    qvtest::pumpMessagesFor (std::chrono::milliseconds (100));
    EXPECT_EQ (folder.getChildFile ("assets").getNumberOfChildFiles (juce::File::findFiles), assetsBefore);
    for (const auto& f : folder.getParentDirectory().findChildFiles (juce::File::findDirectories, false))
        EXPECT_FALSE (f.getFileName().startsWith (".mw-stage-")) << f.getFullPathName();
}

TEST_F (LabImport, SoundsQueuedTogetherSaySoAndLandInTheirOrderEachItsOwnUndoStep)
{
    std::vector<SourceItem> items;
    for (const auto* name : { "one.wav", "two.wav", "three.wav" })
    {
        SourceItem item;
        // The pitches are 110, 220 and 330, so the files differ in content and none is taken for
        // audio already stored.
        item.file = writeTone (name, 44100, 22050, 110.0 * (double) (items.size() + 1));
        items.push_back (item);
    }
    const auto undoAt = workspace->editCycle().history.cursorIndex();
    // All three start at frame 0 with no track named, so each gets a track of its own, in the
    // order of the list.
    workspace->importSources (items, {}, 0);
    EXPECT_EQ (status(), "Adding 3 sounds...");
    settle();
    ASSERT_EQ (project().tracks.size(), 3u);
    EXPECT_EQ (project().tracks[0].name, "one");
    EXPECT_EQ (project().tracks[1].name, "two");
    EXPECT_EQ (project().tracks[2].name, "three");
    EXPECT_EQ (status(), "Added three.wav. The source was not changed.");
    // Three steps for one call: each sound can be undone by itself. The status line is left with
    // the last one.
    EXPECT_EQ (workspace->editCycle().history.cursorIndex(), undoAt + 3);

    // Nothing to import: no word, no job, no folder made.
    workspace->resetToNewProject ("Empty");
    workspace->importSources ({}, {}, 0);
    EXPECT_TRUE (status().isEmpty()) << status();
    EXPECT_EQ (workspace->pendingJobs(), 0u);
    // The folder is made when the first import needs it, so a new project that imported nothing
    // still has an empty path.
    EXPECT_EQ (workspace->editCycle().projectFolder(), juce::File());
}
