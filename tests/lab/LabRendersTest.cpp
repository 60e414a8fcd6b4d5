// The page's renders, exports, bounces in place, stems and drags out of the window, on the real
// model, engine and job thread; desktop services answered by the test.
#include "WorkspaceFixture.h"

#include "audio/RenderProvenance.h"
#include "lab/ClipCommands.h"
#include "lab/RenderNames.h"
#include "model/ProjectQueries.h"

using namespace labtest;

namespace
{
juce::Array<juce::File> wavsIn (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFiles, false, "*.wav");
}
} // namespace

class LabRenders : public WorkspaceFixture
{
public:
    // The standard project (clips a, b on Drums, c on Keys) as the page's project.
    LabWorkspace& pageWithStandardProject (const std::function<void (Project&)>& change = {})
    {
        auto& w = makeWorkspace (1920, 1080, false);
        adoptStandardProject();
        auto project = cycle.project();
        if (change)
            change (project);
        w.editCycle().adoptProject (project, folder, cycle.media);
        w.editCycle().refreshControls();
        return w;
    }

    juce::File renders() const { return folder.getChildFile ("renders"); }
    juce::File dragOut() const { return dir / "Drag Out"; }

    DragOutFiles::Answer drop (const juce::String& description, bool* canMove = nullptr)
    {
        juce::StringArray files;
        bool move = true;
        const juce::DragAndDropTarget::SourceDetails details (description, nullptr, {});
        DragOutFiles::Answer answer;
        answer.drop = workspace->shouldDropFilesWhenDraggedExternally (details, files, move);
        answer.files = files;
        if (canMove != nullptr)
            *canMove = move;
        return answer;
    }

    // The page as the drag container of a drag that begins.
    void startDrag (const juce::String& description)
    {
        workspace->dragOperationStarted (juce::DragAndDropTarget::SourceDetails (description, nullptr, {}));
    }

    // A Library sound listed among the page's sources, with its file where the item says.
    SourceItem listSound (const juce::String& id, const juce::String& title, const juce::File& file)
    {
        SourceItem item;
        item.kind = SourceItem::librarySound;
        item.id = id;
        item.title = title;
        item.file = file;
        workspace->setSourceEntries ({ item }, {});
        return item;
    }

    bool isProblem() const { return workspace->editCycle().status.isProblem(); }
    const Project& project() const { return workspace->editCycle().project(); }
};

// RENDER NEW renders on the job thread into "renders" with its sidecar, shows the card and says what
// it wrote; a second press while it runs queues nothing.
TEST_F (LabRenders, RenderNewRendersOnceAndShowsTheCard)
{
    auto& w = pageWithStandardProject();
    auto& renderNew = w.button (LabWorkspace::Button::renderNew);
    ASSERT_TRUE (renderNew.isEnabled()) << renderNew.getTooltip();
    {
        JobGate gate (w);
        const auto before = w.pendingJobs();
        renderNew.triggerClick();
        renderNew.triggerClick();
        qvtest::pumpMessagesFor (std::chrono::milliseconds (30));
        w.button (LabWorkspace::Button::renderNew).onClick();
        EXPECT_EQ (w.pendingJobs(), before + 1) << "one render queued";
        EXPECT_EQ (status(), "Rendering revision " + juce::String ((juce::int64) project().revision) + " offline...");
        EXPECT_FALSE (renderNew.isEnabled()) << "RENDER NEW waits for the render";
    }
    settle();
    const auto files = wavsIn (renders());
    ASSERT_EQ (files.size(), 1);
    EXPECT_TRUE (provenanceFileFor (files[0]).existsAsFile());
    EXPECT_TRUE (status().startsWith ("Rendered " + files[0].getFileName() + "  /  0:01.500  /  peak ")) << status();
    EXPECT_FALSE (isProblem());
    auto& card = w.renderCardView();
    EXPECT_TRUE (card.isVisible());
    EXPECT_EQ (card.renderFile, files[0]);
    EXPECT_EQ (card.name, "Edits  /  render r" + juce::String ((juce::int64) project().revision));
    EXPECT_EQ (card.lengthFrames, 72000);
    EXPECT_EQ (card.peaks.size(), 40u);
    EXPECT_TRUE (renderNew.isEnabled());
}

TEST_F (LabRenders, APeakAboveFullScaleIsAProblemKeptInFloat)
{
    auto& w = pageWithStandardProject ([] (Project& p) { p.tracks[0].clips[0].gainDb = 12.0; });
    w.button (LabWorkspace::Button::renderNew).onClick();
    settle();
    EXPECT_TRUE (status().contains ("  /  ABOVE FULL SCALE: kept in 32-bit float, lower gain before integer export")) << status();
    EXPECT_TRUE (isProblem());
    EXPECT_TRUE (w.renderCardView().overFullScale);
    EXPECT_TRUE (w.renderCardView().detailsText().endsWith ("OVER 0 dBFS"));
}

// EXPORT asks for a file; an existing one is refused before anything renders, and one that appears
// while the render runs is refused at the copy and kept as it was.
TEST_F (LabRenders, ExportNeverReplacesAFile)
{
    auto& w = pageWithStandardProject();
    const auto taken = dir / "taken.wav";
    ASSERT_TRUE (taken.replaceWithText ("mine"));
    out->answer = dir / "taken";
    w.button (LabWorkspace::Button::exportButton).onClick();
    settle();
    ASSERT_EQ (out->chooserTitles, juce::StringArray ("Export LAB bounce"));
    EXPECT_TRUE (out->proposals[0].endsWith ("Edits_r" + juce::String ((juce::int64) project().revision) + ".wav")) << out->proposals[0];
    EXPECT_EQ (status(), "Choose a new file name; existing files are never replaced.");
    EXPECT_TRUE (isProblem());
    EXPECT_TRUE (wavsIn (renders()).isEmpty()) << "nothing rendered";

    const auto late = dir / "late.wav";
    out->answer = late;
    {
        JobGate gate (w);
        w.button (LabWorkspace::Button::exportButton).onClick();
        ASSERT_TRUE (late.replaceWithText ("appeared"));
    }
    settle();
    EXPECT_EQ (status(), "Choose a new file name; existing files are never replaced.");
    EXPECT_EQ (late.loadFileAsString(), "appeared");
    EXPECT_EQ (wavsIn (renders()).size(), 1) << "the render itself stays inside the project";

    const auto fresh = dir / "fresh";
    out->answer = fresh;
    w.button (LabWorkspace::Button::exportButton).onClick();
    settle();
    EXPECT_TRUE ((dir / "fresh.wav").existsAsFile());
    EXPECT_TRUE (status().startsWith ("Exported fresh.wav  /  ")) << status();
}

// Bounce in place: named after the one track, placed where the clips begin (12.5 s), the sources
// muted when the clip is placed, all one undo step.
TEST_F (LabRenders, BounceInPlacePlacesTheRenderWhereTheClipsBegin)
{
    auto& w = pageWithStandardProject ([] (Project& p) {
        for (auto& clip : p.tracks[0].clips)
            clip.timelineStartFrame += 600000;
    });
    auto& cycle = w.editCycle();
    commands::setSelection (cycle, { a, b });
    const auto drums = project().tracks[0].trackId;
    const auto tracksBefore = project().tracks.size();
    {
        JobGate gate (w);
        w.controller().rendering().bounceSelectionInPlace (true);
        EXPECT_EQ (status(), "Bouncing drums bounce in place...");
        EXPECT_FALSE (findTrack (project(), drums)->mute) << "not muted before it is placed";
    }
    settle();
    ASSERT_EQ (project().tracks.size(), tracksBefore + 1) << status();
    const auto& added = project().tracks.back();
    EXPECT_EQ (added.name, "Drums bounce");
    ASSERT_EQ (added.clips.size(), 1u);
    EXPECT_EQ (added.clips[0].timelineStartFrame, 600000);
    EXPECT_TRUE (findTrack (project(), drums)->mute);
    EXPECT_TRUE (status().startsWith ("Bounced in place as Drums bounce at ")) << status();
    const auto files = wavsIn (renders());
    ASSERT_EQ (files.size(), 1);
    EXPECT_TRUE (files[0].getFileName().startsWith ("Drums bounce_r"));
    EXPECT_TRUE (provenanceFileFor (files[0]).existsAsFile());

    cycle.undo();
    EXPECT_EQ (project().tracks.size(), tracksBefore);
    EXPECT_FALSE (findTrack (project(), drums)->mute) << "the mute goes with the same undo step";

    commands::setSelection (cycle, { a, c });
    w.controller().rendering().bounceSelectionInPlace (false);
    settle();
    EXPECT_EQ (project().tracks.back().name, "Selection bounce");
}

// The bounce that cannot wait (the verification runs') is in the project when the call returns,
// its sources muted in the same undo step; nothing is left queued.
TEST_F (LabRenders, ASynchronousBounceInPlaceIsPlacedAtOnce)
{
    auto& w = pageWithStandardProject();
    auto& cycle = w.editCycle();
    const auto drums = project().tracks[0].trackId;
    const auto tracksBefore = project().tracks.size();
    commands::setSelection (cycle, { a });
    w.controller().rendering().bounceSelectionInPlace (true, true);
    EXPECT_EQ (w.pendingJobs(), 0u);
    ASSERT_EQ (project().tracks.size(), tracksBefore + 1) << status();
    const auto& added = project().tracks.back();
    EXPECT_EQ (added.name, "Drums bounce");
    ASSERT_EQ (added.clips.size(), 1u);
    EXPECT_EQ (added.clips[0].timelineStartFrame, findClip (project(), a)->timelineStartFrame);
    const auto* asset = findAsset (project(), added.clips[0].assetSha256);
    ASSERT_NE (asset, nullptr);
    EXPECT_EQ (asset->kind, "render");
    EXPECT_TRUE (findTrack (project(), drums)->mute);

    cycle.undo();
    EXPECT_EQ (project().tracks.size(), tracksBefore);
    EXPECT_FALSE (findTrack (project(), drums)->mute) << "the mute goes with the same undo step";

    commands::setSelection (cycle, { a });
    w.controller().rendering().bounceSelectionInPlace (false, true);
    EXPECT_EQ (project().tracks.size(), tracksBefore + 1) << status();
    EXPECT_FALSE (findTrack (project(), drums)->mute);
}

TEST_F (LabRenders, AnEditDuringTheBounceDropsItWithoutAWord)
{
    auto& w = pageWithStandardProject();
    auto& cycle = w.editCycle();
    commands::setSelection (cycle, { a });
    const auto tracksBefore = project().tracks.size();
    {
        JobGate gate (w);
        w.controller().rendering().bounceSelectionInPlace (false);
        commands::removeClips (cycle);
        cycle.setStatus ("edited", StatusKind::information);
    }
    settle();
    EXPECT_EQ (project().tracks.size(), tracksBefore);
    EXPECT_EQ (status(), "edited");
    EXPECT_TRUE (wavsIn (renders()).isEmpty());
    for (const auto& child : folder.getParentDirectory().findChildFiles (juce::File::findDirectories, false, ".mw-stage-*"))
        ADD_FAILURE() << "stage left: " << child.getFullPathName();
}

TEST_F (LabRenders, BounceRefusals)
{
    auto& w = pageWithStandardProject();
    auto& renders = w.controller().rendering();
    w.editCycle().focusedTrackId = {};
    commands::setSelection (w.editCycle(), {});
    renders.bounceSelectionInPlace (false);
    EXPECT_EQ (status(), "Select clips (or a track) to bounce in place.");
    renders.bounceTrackInPlace ("no such track", false);
    EXPECT_EQ (status(), "That track has no clips to bounce.");

    // Missing media is refused before anything is queued.
    w.editCycle().media.clear();
    commands::setSelection (w.editCycle(), { a });
    const auto jobs = w.pendingJobs();
    renders.bounceSelectionInPlace (false);
    EXPECT_EQ (status(), "Some selected clips have missing media. Locate or remove them first.");
    EXPECT_EQ (w.pendingJobs(), jobs);
}

// A stem dragged out before it is cached drops nothing and says so; once ready, the next drag drops
// the staged copy, and an unchanged track's stem is not rendered again.
TEST_F (LabRenders, StemDragRendersFirstThenDropsTheFile)
{
    pageWithStandardProject();
    const auto drums = project().tracks[0].trackId;
    const auto first = drop ("lab-stem:" + drums);
    EXPECT_FALSE (first.drop);
    EXPECT_TRUE (first.files.isEmpty());
    EXPECT_EQ (status(), "Rendering the Drums stem... drag the track circle out again when it is ready (Esc cancels).");
    EXPECT_TRUE (wavsIn (dragOut()).isEmpty());
    settle();
    EXPECT_EQ (status(), "The Drums stem is ready: drag its track circle (EDIT or MIX) out to a DAW or a folder.");

    bool canMove = true;
    const auto second = drop ("lab-stem:" + drums, &canMove);
    ASSERT_TRUE (second.drop) << status();
    EXPECT_FALSE (canMove);
    const juce::File staged (second.files[0]);
    EXPECT_EQ (staged.getFileName(), "Edits - Drums stem.wav");
    EXPECT_TRUE (staged.existsAsFile());
    EXPECT_TRUE (status().startsWith ("Dropped the stem as Edits - Drums stem.wav: the whole track")) << status();

    // Cached: a new request finishes without a render (the cache file is the same file).
    const auto cached = workspace->controller().stems().lastStemFile();
    const auto written = cached.getLastModificationTime();
    workspace->controller().stems().renderStem (drums);
    settle();
    EXPECT_EQ (workspace->controller().stems().lastStemFile(), cached);
    EXPECT_EQ (cached.getLastModificationTime(), written);

    EXPECT_FALSE (drop ("lab-stem:gone").drop);
    EXPECT_EQ (status(), "That track no longer exists.");
}

// A stem rendered on the caller's thread is staged there too: the next drag of its track drops it
// without waiting for the job thread. A plan whose stem is not rendered stages nothing.
TEST_F (LabRenders, AStemRenderedOnTheCallersThreadIsStagedForTheNextDrag)
{
    auto& w = pageWithStandardProject();
    auto& stems = w.controller().stems();
    const auto drums = project().tracks[0].trackId;
    const auto plan = planStem (project(), drums, w.editCycle().media, stems.stemCacheFolder());
    ASSERT_FALSE (plan.alreadyRendered);
    const auto early = stems.resolveStemFile (plan);
    EXPECT_TRUE (early.failed);
    EXPECT_EQ (early.file, juce::File());

    ASSERT_TRUE (renderStem (plan, nullptr).ok);
    const auto staged = stems.resolveStemFile (plan);
    ASSERT_FALSE (staged.failed) << staged.message;
    EXPECT_EQ (staged.file.getFileName(), "Edits - Drums stem.wav");
    EXPECT_EQ (stems.resolveStemDrag (drums).file, staged.file);
    EXPECT_FALSE (stems.isRendering());
    const auto answer = drop ("lab-stem:" + drums);
    ASSERT_TRUE (answer.drop);
    EXPECT_EQ (juce::File (answer.files[0]), staged.file);
}

TEST_F (LabRenders, AnotherStemOrEscCancelsTheRunningOne)
{
    auto& w = pageWithStandardProject();
    auto& stems = w.controller().stems();
    const auto drums = project().tracks[0].trackId, keys = project().tracks[1].trackId;
    const auto drumsKey = stems.stemKey (drums);
    {
        JobGate gate (w);
        stems.renderStem (drums);
        stems.renderStem (keys);
    }
    settle();
    EXPECT_EQ (status(), "The Keys stem is ready: drag its track circle (EDIT or MIX) out to a DAW or a folder.");
    EXPECT_FALSE (stems.stemCacheFolder().getChildFile (drumsKey + ".wav").existsAsFile()) << "A was cancelled";

    {
        JobGate gate (w);
        stems.renderStem (drums);
        EXPECT_TRUE (w.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_EQ (status(), "Stem render cancelled. Nothing was kept.");
    }
    settle();
    EXPECT_EQ (status(), "Stem render cancelled. Nothing was kept.") << "no ready message follows";
    EXPECT_FALSE (stems.stemCacheFolder().getChildFile (drumsKey + ".wav").existsAsFile());
}

// A clip dragged out renders on the job thread; the same clip twice leaves one file.
TEST_F (LabRenders, ClipDragOutGivesOneFilePerSound)
{
    pageWithStandardProject();
    EXPECT_FALSE (drop ("lab-clip:" + a).drop);
    EXPECT_EQ (status(), "Rendering the Drums clip... drag it out again when it is ready.");
    settle();
    const auto first = drop ("lab-clip:" + a);
    ASSERT_TRUE (first.drop) << status();
    EXPECT_EQ (juce::File (first.files[0]).getFileName(), "Drums clip.wav");
    EXPECT_TRUE (status().startsWith ("Dropped the clip as Drums clip.wav (rendered as it sounds")) << status();
    const auto again = drop ("lab-clip:" + a);
    ASSERT_TRUE (again.drop);
    EXPECT_EQ (again.files, first.files);

    // Clip b sounds the same as a (the same tone from its start): its render gives a's file.
    EXPECT_FALSE (drop ("lab-clip:" + b).drop);
    settle();
    EXPECT_EQ (drop ("lab-clip:" + b).files, first.files);
    EXPECT_EQ (wavsIn (dragOut()).size(), 1);

    // A drag of the clip circle renders as it starts: once that is done the first drop carries it.
    startDrag ("lab-clip:" + c);
    ASSERT_TRUE (workspace->finishJobs (30000));
    const auto started = drop ("lab-clip:" + c);
    ASSERT_TRUE (started.drop) << status();
    EXPECT_EQ (juce::File (started.files[0]).getFileName(), "Keys clip.wav");

    EXPECT_FALSE (drop ("lab-clip:nothing").drop);
    EXPECT_EQ (status(), "That clip no longer exists.");
}

TEST_F (LabRenders, FilesAndListedSoundsDropAsCopies)
{
    pageWithStandardProject();
    bool canMove = true;
    const auto path = (dir / "any.wav").getFullPathName();
    const auto file = drop ("lab-file:" + path, &canMove);
    EXPECT_TRUE (file.drop);
    EXPECT_EQ (file.files, juce::StringArray (path));
    EXPECT_FALSE (canMove);

    EXPECT_FALSE (drop ("lab-artifact:unknown").drop);
    EXPECT_EQ (status(), "That sound is no longer listed.");
    EXPECT_TRUE (isProblem());
    EXPECT_FALSE (drop ("something else").drop);
}

// The Drag Out folder is made on the job thread: when it cannot be (a file holds its name), every
// kind of drag out says so once its job has tried.
TEST_F (LabRenders, ADragOutFolderThatCannotBeMadeIsToldFromTheJobThread)
{
    pageWithStandardProject();
    listSound ("id-Kick", "Kick", writeTone ("kick.wav", 48000, 4800, 90.0));
    ASSERT_TRUE (dragOut().replaceWithText ("not a folder"));
    for (const auto& description : { "lab-clip:" + a, "lab-stem:" + project().tracks[0].trackId, juce::String ("lab-artifact:id-Kick") })
    {
        EXPECT_FALSE (drop (description).drop) << description;
        settle();
        EXPECT_EQ (status(), "The Drag Out folder could not be created.") << description;
        EXPECT_TRUE (isProblem()) << description;
    }
    EXPECT_TRUE (dragOut().existsAsFile());
}

// A listed sound's copy is staged on the job thread as its drag starts; the framework's question,
// asked on the message thread, only offers a copy already there and otherwise says to drag again.
TEST_F (LabRenders, AListedSoundIsStagedAsItsDragStartsAndDroppedOnlyOnceStaged)
{
    auto& w = pageWithStandardProject();
    const auto kick = writeTone ("kick.wav", 48000, 4800, 90.0);
    listSound ("id-Kick", "Kick punchy", kick);
    const auto staged = dragOut().getChildFile ("Kick punchy.wav");
    const juce::String waiting = "Still preparing Kick punchy for dragging out; drag it again in a moment.";
    {
        JobGate gate (w);
        startDrag ("lab-artifact:id-Kick");
        const auto early = drop ("lab-artifact:id-Kick");
        EXPECT_FALSE (early.drop);
        EXPECT_TRUE (early.files.isEmpty());
        EXPECT_EQ (status(), waiting);
        EXPECT_FALSE (isProblem());
        EXPECT_FALSE (staged.exists()) << "no copy on the message thread";
    }
    settle();
    EXPECT_EQ (status(), waiting) << "a copy made for a drag that has gone says nothing";
    ASSERT_TRUE (staged.existsAsFile());

    // The next drag finds its copy staged before the window is left.
    startDrag ("lab-artifact:id-Kick");
    settle();
    bool canMove = true;
    const auto dropped = drop ("lab-artifact:id-Kick", &canMove);
    ASSERT_TRUE (dropped.drop) << status();
    EXPECT_FALSE (canMove);
    EXPECT_EQ (dropped.files, juce::StringArray (staged.getFullPathName()));
    EXPECT_EQ (status(), "Dropped as Kick punchy.wav (a copy; the Library is unchanged).");
    EXPECT_FALSE (isProblem());
    juce::MemoryBlock source, copy;
    ASSERT_TRUE (kick.loadFileAsData (source));
    ASSERT_TRUE (staged.loadFileAsData (copy));
    EXPECT_EQ (copy, source);

    // Another drag reuses the identical copy; one that was deleted since is staged again.
    startDrag ("lab-artifact:id-Kick");
    settle();
    EXPECT_EQ (drop ("lab-artifact:id-Kick").files, dropped.files);
    EXPECT_EQ (wavsIn (dragOut()).size(), 1);
    ASSERT_TRUE (staged.deleteFile());
    startDrag ("lab-artifact:id-Kick");
    settle();
    EXPECT_EQ (drop ("lab-artifact:id-Kick").files, dropped.files);
    EXPECT_TRUE (staged.existsAsFile());

    // Asked without a drag start (as the verification runs do), the copy is staged for the next ask.
    listSound ("id-Snare", "Snare", writeTone ("snare.wav", 48000, 4800, 180.0));
    EXPECT_FALSE (drop ("lab-artifact:id-Snare").drop);
    EXPECT_EQ (status(), "Still preparing Snare for dragging out; drag it again in a moment.");
    settle();
    EXPECT_TRUE (drop ("lab-artifact:id-Snare").drop) << status();
}

// A listed sound whose file is not on this computer is asked of the engine when its drag leaves the
// window, also when the look at its file was still waiting on the job thread then.
TEST_F (LabRenders, AListedSoundNotHereYetIsFetchedWhenItsDragLeavesTheWindow)
{
    auto& w = pageWithStandardProject();
    juce::StringArray fetched;
    w.handOff.onSelectSoundForPlay = [&fetched] (const juce::String& id) { fetched.add (id); };
    listSound ("id-Rain", "Rain", (dir / "cache").getChildFile ("rain.wav"));
    const juce::String fetching = "Fetching Rain from the engine... drag it again in a moment.";

    startDrag ("lab-artifact:id-Rain");
    settle();
    EXPECT_TRUE (fetched.isEmpty()) << "a drag inside the LAB fetches nothing";
    EXPECT_FALSE (drop ("lab-artifact:id-Rain").drop);
    EXPECT_EQ (status(), fetching);
    EXPECT_TRUE (isProblem());
    EXPECT_EQ (fetched, juce::StringArray ("id-Rain"));

    {
        JobGate gate (w);
        startDrag ("lab-artifact:id-Rain");
        EXPECT_FALSE (drop ("lab-artifact:id-Rain").drop);
        EXPECT_EQ (status(), "Still preparing Rain for dragging out; drag it again in a moment.");
        EXPECT_EQ (fetched.size(), 1);
    }
    settle();
    EXPECT_EQ (status(), fetching);
    EXPECT_TRUE (isProblem());
    EXPECT_EQ (fetched, juce::StringArray ({ "id-Rain", "id-Rain" }));
    EXPECT_FALSE (dragOut().exists());

    // Once the engine has delivered the file, the next drag drops its copy.
    ASSERT_TRUE ((dir / "cache").createDirectory());
    ASSERT_TRUE (writeTone ("rain.wav", 48000, 4800, 60.0).moveFileTo ((dir / "cache").getChildFile ("rain.wav")));
    startDrag ("lab-artifact:id-Rain");
    settle();
    EXPECT_TRUE (drop ("lab-artifact:id-Rain").drop) << status();
    EXPECT_EQ (fetched.size(), 2);
}

// Copy as file puts the file on the clipboard; a file that is gone is not offered.
TEST_F (LabRenders, CopyAsFileAndTheDragTile)
{
    auto& w = pageWithStandardProject();
    w.button (LabWorkspace::Button::renderNew).onClick();
    settle();
    const auto render = w.renderCardView().renderFile;
    w.handleRenderCircleResult (2);
    EXPECT_EQ (out->clipboard, juce::StringArray (render.getFullPathName()));
    EXPECT_EQ (status(), "Copied " + render.getFileName() + " as a file: paste it into your file manager or any app that takes pasted files.");

    w.handleRenderCircleResult (1);
    ASSERT_NE (w.dragTileWindow(), nullptr);
    EXPECT_TRUE (w.dragTileWindow()->isVisible());
    EXPECT_EQ (w.dragTileWindow()->body.file, render);
    EXPECT_EQ (w.dragTileWindow()->body.title, render.getFileNameWithoutExtension());
    w.dragTileWindow()->setVisible (false);

    ASSERT_TRUE (render.deleteFile());
    out->clipboard.clear();
    w.handleRenderCircleResult (2);
    EXPECT_EQ (status(), "That sound's file is not ready yet.");
    EXPECT_TRUE (out->clipboard.isEmpty());

    // Float stem for dragging: the tile shows the stem as rendering at once, then the file.
    const auto keys = project().tracks[1].trackId;
    w.offerStem (keys, 0);
    auto& body = w.dragTileWindow()->body;
    EXPECT_TRUE (body.rendering);
    EXPECT_EQ (body.title, "Keys stem");
    settle();
    EXPECT_FALSE (body.rendering);
    EXPECT_EQ (body.file.getFileName(), "Edits - Keys stem.wav");
    w.dragTileWindow()->setVisible (false);
}

// The render goes on to the Library as a 44.1 kHz copy with its lineage; only the answer to the
// request sent is taken.
TEST_F (LabRenders, BounceToTheLibrary)
{
    auto& w = pageWithStandardProject();
    struct Sent
    {
        juce::File file;
        juce::String name, id;
        juce::var lineage;
    };
    std::vector<Sent> sent;
    w.handOff.onRequestBounceToLibrary = [&] (const juce::File& f, const juce::String& n, const juce::var& l, const juce::String& id) {
        sent.push_back ({ f, n, id, l });
    };
    w.button (LabWorkspace::Button::renderNew).onClick();
    settle();
    const auto render = w.renderCardView().renderFile;
    w.renderCardView().onBounceToLibrary();
    settle();
    ASSERT_EQ (sent.size(), 1u) << status();
    EXPECT_EQ (sent[0].file.getFileName(), render.getFileNameWithoutExtension() + "_44k1.wav");
    EXPECT_TRUE (sent[0].file.existsAsFile());
    EXPECT_EQ (sent[0].name, "Edits_r" + juce::String ((juce::int64) project().revision));
    EXPECT_TRUE (sent[0].id.startsWith ("lab-") && sent[0].id.endsWith ("-bounce") && sent[0].id.length() == 23) << sent[0].id;
    EXPECT_EQ (sent[0].lineage["kind"].toString(), "lab_bounce");
    EXPECT_EQ (status(), "Sending " + sent[0].name + " to the Library...");

    w.libraryBounceFinished ("lab-other-bounce", true, "x", {});
    EXPECT_EQ (status(), "Sending " + sent[0].name + " to the Library...");
    w.libraryBounceFinished (sent[0].id, true, "Edits r3", {});
    EXPECT_EQ (status(), "In the Library as Edits r3: PLAY, BRAXEL and the Library can use it now.");

    const auto noSidecar = dir / "plain.wav";
    ASSERT_TRUE (render.copyFileTo (noSidecar));
    w.controller().rendering().bounceRenderToLibrary (noSidecar);
    settle();
    EXPECT_EQ (status(), "This render has no LAB provenance, so it cannot be bounced to the Library.");
    EXPECT_EQ (sent.size(), 1u);
}
