/*
 * Plays drags that leave the window, looks at the files they would drop, and then checks which
 * sounds the result slots show when there are no results. A drag is started on the workspace, the
 * work it began is waited for, and only then is the workspace asked for its files. The LAB part
 * runs first because the Library file it finds becomes the sound of the later bubble drag. The
 * parts share one workbench, so a session view changed for a check is put back before the next
 * part.
 */
#include "core/ContentId.h"
#include "model/DragOut.h"
#include "model/ProjectFile.h"
#include "model/ProjectQueries.h"
#include "proof/ProofOperations.h"
#include "proof/ProofStages.h"


namespace marrowick
{
namespace
{
// A drag of the description that starts on the page and leaves the window once the work its start
// began (a copy staged, a clip rendered) is done, as a user's drag does a moment later.
struct DroppedFiles
{
    bool offered = false;
    juce::StringArray files;
    // Starts true so that a check on ! canMove passes only when the target itself has set it to
    // false; a target that leaves it alone fails the check.
    bool canMove = true;
};

DroppedFiles dragOutOfLab (lab::LabWorkspace& lab, const juce::String& description)
{
    // There is no source component behind this drag: the description string is all that tells the
    // workspace what is dragged.
    const juce::DragAndDropTarget::SourceDetails details (description, nullptr, {});
    lab.dragOperationStarted (details);
    (void) lab.finishJobs (30000);
    DroppedFiles dropped;
    dropped.offered = lab.shouldDropFilesWhenDraggedExternally (details, dropped.files, dropped.canMove);
    return dropped;
}

DroppedFiles dragOutOfWorkbench (Workbench& workbench, const juce::String& description)
{
    const juce::DragAndDropTarget::SourceDetails details (description, nullptr, {});
    workbench.dragOperationStarted (details);
    (void) workbench.finishDragOutCopies (30000);
    DroppedFiles dropped;
    dropped.offered = workbench.shouldDropFilesWhenDraggedExternally (details, dropped.files, dropped.canMove);
    return dropped;
}

// Looks at the direct parent only, so a file in a subfolder of the folder does not count. An empty
// folder matches nothing, which keeps an unset Drag Out folder from passing a check.
bool liesIn (const juce::String& path, const juce::File& folder)
{
    return folder != juce::File() && juce::File (path).getParentDirectory() == folder;
}

juce::String statusOf (lab::LabWorkspace& lab)
{
    return lab.controller().statusLine().text();
}

// Returns the file of the local Library sound it used (none without one).
juce::File labDragOut (ProofRun& proof)
{
    auto& lab = proof.run.lab;
    auto& check = proof.tally;
    const auto dragOutFolder = lab::dragOutFolder();

    auto library = lab.librarySourceEntries();
    // This entry has no file, so it counts as not downloaded. It is added last and is therefore
    // the fallback: an earlier Library item without a file is picked as the missing one first.
    lab::SourceItem remote;
    remote.kind = lab::SourceItem::librarySound;
    remote.id = "dragout-proof-remote";
    remote.title = "Remote Proof Sound";
    library.push_back (remote);
    lab.setSourceEntries (library, lab.resultSourceEntries());

    std::optional<lab::SourceItem> local, missing;
    for (const auto& item : lab.librarySourceEntries())
    {
        if (! local && item.file.existsAsFile())
            local = item;
        else if (! missing && ! item.file.existsAsFile())
            missing = item;
    }
    check.recordCheck (local.has_value() && missing.has_value(),
                       "DRAG-OUT: the proof Library has a local and a not-yet-downloaded sound");

    if (local)
    {
        // The hash is taken before the drag, so it proves two things afterwards: the copy has the
        // same bytes, and the source was left as it was.
        const auto before = sha256OfFile (local->file);
        const auto first = dragOutOfLab (lab, "lab-artifact:" + local->id);
        // Guards the reads of files[0] below; with no file or several, the copy is an empty File
        // and the check fails on this flag.
        const bool one = first.offered && first.files.size() == 1;
        const juce::File copy (one ? first.files[0] : juce::String());
        check.recordCheck (
            one && ! first.canMove && liesIn (first.files[0], dragOutFolder) &&
                copy.getFileName() == lab::safeSoundName (local->title) + ".wav" && copy != local->file &&
                sha256OfFile (copy) == before && sha256OfFile (local->file) == before,
            "DRAG-OUT: a LAB Library bubble drops as a readable-named copy in Drag Out; the source is unchanged and never moved");
        const auto again = dragOutOfLab (lab, "lab-artifact:" + local->id);
        check.recordCheck (one && again.offered && again.files == first.files,
                           "DRAG-OUT: dragging the same sound again reuses the identical copy");
    }
    if (missing)
    {
        const auto dropped = dragOutOfLab (lab, "lab-artifact:" + missing->id);
        check.recordCheck (! dropped.offered && dropped.files.isEmpty() && proof.run.state.fetchRequests.contains (missing->id) &&
                               statusOf (lab).startsWith ("Fetching"),
                           "DRAG-OUT: a sound not on this computer yet is fetched and announced, never dropped as nothing");
    }

    const auto& project = lab.editCycle().project();
    const lab::Clip* clip = nullptr;
    // Only the first clip of each track is considered, and one that has pitch and time settings is
    // passed over. The first match ends the search; with none the pointer stays null and the check
    // below fails.
    for (const auto& track : project.tracks)
        if (! track.clips.empty() && ! lab::pitchTimeSettings (track.clips.front()).has_value())
        {
            clip = &track.clips.front();
            break;
        }
    const auto before = lab::writeProjectText (project, JsonLayout::singleLine);
    // The id and length are copied out before the drag, so afterwards the clip pointer is only
    // tested for null and not read through. A length of -1 stands for no clip.
    const auto clipId = clip != nullptr ? clip->clipId : juce::String();
    const auto clipFrames = clip != nullptr ? clip->timelineDurationFrames : (int64_t) -1;
    const auto first = dragOutOfLab (lab, "lab-clip:" + clipId);
    check.recordCheck (clip != nullptr && first.offered && ! first.files.isEmpty() && liesIn (first.files[0], dragOutFolder) &&
                           readAudioFacts (juce::File (first.files[0])).frames == clipFrames &&
                           lab::writeProjectText (lab.editCycle().project(), JsonLayout::singleLine) == before,
                       "DRAG-OUT: the shelf's clip circle drops a WAV of exactly the clip (frames as on the timeline); the "
                       "project is unchanged");
    const auto again = dragOutOfLab (lab, "lab-clip:" + clipId);
    check.recordCheck (first.offered && again.offered && again.files.size() == 1 && again.files[0] == first.files[0],
                       "DRAG-OUT: the same clip dragged again reuses its file");
    return local ? local->file : juce::File();
}

SoundItem fixtureSound (const juce::String& id, const juce::String& name, const juce::String& createdAt)
{
    SoundItem sound;
    sound.artifactId = id;
    sound.title = name;
    sound.createdAt = createdAt;
    return sound;
}

// Applies the view and takes the ids of the sounds the result tiles then show. The view stays
// applied, so the caller has to put the earlier one back.
juce::StringArray shownSlots (Workbench& workbench, const SessionView& view)
{
    workbench.applySessionView (view);
    juce::StringArray ids;
    for (const auto& sound : workbench.controller().takeResultTileSounds())
        ids.add (sound.artifactId);
    return ids;
}

void startupSlots (ProofRun& proof)
{
    auto& workbench = proof.run.workbench;
    auto& check = proof.tally;
    const auto saved = workbench.sessionView();

    auto view = saved;
    view.braxelResults.clear();
    view.jobActive = false;
    view.libraryItems.clear();
    // The day is (4 * i) % 6 + 1, which gives 1, 5, 3, 1, 5, 3 for i = 0 to 5. Newest first that
    // is recent-1 and recent-4 (day 5), then recent-2 and recent-5 (day 3); the two of day 1 find
    // no slot. Each date occurs twice, so the order among equals is tested too.
    for (int i = 0; i < 6; ++i)
        view.libraryItems.push_back (fixtureSound ("recent-" + juce::String (i), "Recent " + juce::String (i),
                                                   "2026-11-0" + juce::String ((4 * i) % 6 + 1) + "T10:00:00Z"));
    // The newest first; sounds of the same time keep their Library order.
    check.recordCheck (
        shownSlots (workbench, view) == juce::StringArray ("recent-1", "recent-4", "recent-2", "recent-5") &&
            workbench.sessionView().selectedId == saved.selectedId,
        "STARTUP: with no results, A-D show the four newest Library sounds, newest first, without selecting anything");

    // One result is enough to take over: the other three slots are not filled up from the Library,
    // so the list holds this id alone.
    view.braxelResults = {fixtureSound ("fresh-result", "Fresh result", "2026-11-09T10:00:00Z")};
    check.recordCheck (shownSlots (workbench, view) == juce::StringArray ("fresh-result"),
                       "STARTUP: new results replace the Library sounds in A-D");

    view.braxelResults.clear();
    view.jobActive = true;
    check.recordCheck (shownSlots (workbench, view).isEmpty(), "STARTUP: while generating, A-D show the pending circles");
    view.jobActive = false;

    view.libraryItems.resize (2);
    check.recordCheck (shownSlots (workbench, view).size() == 2,
                       "STARTUP: with fewer than four Library sounds, only those fill A-D");

    // Puts back the view noted at the start, then asks for the waveforms of the listed Library
    // sounds, as the made-up items stood in their place until here.
    workbench.applySessionView (saved);
    for (const auto& sound : workbench.libraryListing())
        workbench.ensureWaveform (sound);
}

void bubbleDragOut (ProofRun& proof, const juce::File& localFile)
{
    auto& workbench = proof.run.workbench;
    const auto saved = workbench.sessionView();
    auto view = saved;
    SoundItem candidate = fixtureSound ("dragout-proof-candidate", "Proof Candidate", "2026-11-09T10:00:00Z");
    candidate.file = localFile;
    candidate.cached = localFile != juce::File();
    view.braxelResults.push_back (candidate);
    workbench.applySessionView (view);

    const auto dropped = dragOutOfWorkbench (workbench, "mw-artifact:" + candidate.artifactId);
    proof.tally.recordCheck (dropped.offered && dropped.files.size() == 1 && liesIn (dropped.files[0], lab::dragOutFolder()) &&
                                 juce::File (dropped.files[0]).getFileNameWithoutExtension().isNotEmpty() && ! dropped.canMove,
                             "DRAG-OUT: a PLAY / BRAXEL / LIBRARY bubble drops its WAV as a readable copy");

    // The candidate was added last, so taking off the last result leaves the results as they were.
    view.braxelResults.pop_back();
    workbench.applySessionView (view);
}

void dragOutAndStartup (ProofRun& proof)
{
    proofStageSetup (proof.run);
    const auto localFile = labDragOut (proof);
    startupSlots (proof);
    bubbleDragOut (proof, localFile);
}
} // namespace

ProofStage dragOutStage()
{
    return {"DRAG-OUT and STARTUP", dragOutAndStartup, true};
}
} // namespace marrowick
