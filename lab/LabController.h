#pragma once

#include "audio/LabEngine.h"
#include "lab/ClipAiRules.h"
#include "lab/ClipCommands.h"
#include "lab/DragOutFiles.h"
#include "lab/LabClipboard.h"
#include "lab/LabClock.h"
#include "lab/LabEditCycle.h"
#include "lab/LabGeneration.h"
#include "lab/LabHandOff.h"
#include "lab/LabImport.h"
#include "lab/FolderReveal.h"
#include "lab/LabJobPool.h"
#include "lab/LabMenuResults.h"
#include "lab/LabMenus.h"
#include "lab/LabProjectOpening.h"
#include "lab/ProjectChooser.h"
#include "lab/TextEntryDialog.h"
#include "lab/LabTransport.h"
#include "core/PostedWork.h"
#include "lab/RecoveryCadence.h"
#include "lab/TimelineMedia.h"
#include "lab/WorkspacePitchTime.h"
#include "lab/WorkspaceRender.h"
#include "lab/WorkspaceStems.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace marrowick::lab
{
// What the LAB page does besides showing it: the project with its engine, undo history,
// transport, clipboard and job thread, opening, saving and importing, the pitch/time renders, the
// peak tables the timeline paints, the source lists with the sounds being fetched, the hand-off
// to the generation workspace and the status line. It knows no window: the page binds the hooks
// of its parts (and its own below) to its views, and it runs without them in tests. Everything
// here runs on the message thread; file work runs on the one job thread and posts back.
class LabController final : public LabWorkspaceServices, public TimelineMediaSource
{
public:
    // What the page does after a change the edit cycle's own hooks do not cover.
    struct Hooks
    {
        // The status line changed, or an import finished: the page redraws.
        std::function<void()> repaintPage;
        // A new project started: the lower tab follows it and the timeline fits it in view.
        std::function<void()> projectStarted;
        // A package was read and adopted: the lower tab and, on the next layout, the saved zoom and scroll.
        std::function<void()> projectOpened;
        // A sound was placed on an empty timeline: the timeline fits the project in view.
        std::function<void()> zoomToFit;
        // A peak table arrived from the job thread: the timeline redraws.
        std::function<void()> peaksArrived;
        // New generation status: the ADD SOUND panel and the review shelf redraw.
        std::function<void()> generationStatusChanged;
        // New source lists: the ADD SOUND panel re-reads them.
        std::function<void()> sourceEntriesChanged;
        // Before a save: the timeline's left frame and zoom go into the project's view state.
        std::function<void (UiState&)> storeViewPosition;
        // The review shelf's content changed; `show`: it is to be made visible.
        std::function<void (bool show)> reviewShelfChanged;
        // Peaks of a source list row or a candidate arrived from the job thread: the lists redraw.
        std::function<void()> sourcePeaksArrived;
        // The project's renders were listed: the RENDERS list re-reads them.
        std::function<void()> rendersListed;
    };

    // Alerts go to `alerts`, which outlives the controller; an empty clock is the system clock.
    LabController (juce::AudioDeviceManager& devices, AlertPresenter& alerts, MillisecondClock clock = {});
    ~LabController() override;

    // The first project once the hooks are bound: the remembered one (and the recovery prompt), or
    // an empty "Untitled" one.
    void start (bool reopenLastProject);
    // Keeps unsaved edits in the recovery journal and stops the job thread (a save still queued
    // runs first); nothing posted back runs afterwards. Called again, or by the destructor, it
    // does nothing.
    void close();

    // One tick of the page's timer: retired mixes go, the recovery journal is written when due.
    void tick (double nowMs);
    double now() const { return clock(); }

    LabEngine& engine() { return labEngine; }
    const LabEngine& engine() const { return labEngine; }
    LabEditCycle& editCycle() { return cycle; }
    const LabEditCycle& editCycle() const { return cycle; }
    LabTransport& transport() { return transportCommands; }
    LabClipboard& clipboard() { return clips; }
    const LabClipboard& clipboard() const { return clips; }
    LabProjectOpening& opening() { return opener; }
    const LabProjectOpening& opening() const { return opener; }
    WorkspacePitchTime& pitchTime() { return renders; }
    const WorkspacePitchTime& pitchTime() const { return renders; }
    // Renders, exports, bounces and what they are handed on to; stems; drags out of the window.
    WorkspaceRenders& rendering() { return projectRenders; }
    const WorkspaceRenders& rendering() const { return projectRenders; }
    WorkspaceStems& stems() { return stemRenders; }
    DragOutFiles& dragOut() { return dragOutFiles; }
    // The sentence, its kind and when it changed.
    const StatusLine& statusLine() const { return cycle.status; }

    // Jobs queued or running on the job thread.
    size_t pendingJobs() const { return pool.pendingJobs(); }
    // For the verification runs: sleeps in steps of 10 ms until no job is queued or running, or the
    // timeout has passed since the call. Posted completions run only when the message loop runs next.
    // True when the thread is idle.
    bool waitForJobs (int timeoutMs) const;
    // For the verification runs, which never return to the message loop while they drive the page:
    // waits as above and runs what the jobs posted for this page, until no job is left and nothing
    // waits to run, or the timeout has passed. True when both are done.
    bool finishJobs (int timeoutMs);
    // Queues a job behind every job queued before it; its flag is set when the controller closes.
    LabJobPool::CancelFlag addJob (LabJobPool::Job job) { return pool.add (std::move (job)); }

    // Filled by the generation workspace that hosts the LAB; each is skipped when empty.
    LabHandOffCallbacks handOff;
    void setGenerationStatus (const LabGenerationStatus& status);
    const LabGenerationStatus& generationStatus() const { return generation; }
    void setSourceEntries (std::vector<SourceItem> library, std::vector<SourceItem> results);
    const std::vector<SourceItem>& librarySourceEntries() const { return librarySources; }
    const std::vector<SourceItem>& resultSourceEntries() const { return resultSources; }
    // The Library or result entry with that artifact id; nullptr when neither list has it.
    const SourceItem* listedSource (const juce::String& artifactId) const;

    // Sounds into the project (LabControllerImport.cpp). Each text is a path or "artifact:" + id
    // of a listed source; each becomes a clip on the track (empty: a new track) at the frame.
    void addSoundPaths (const juce::StringArray& items, const juce::String& trackId, int64_t frame);
    // A Library or generated sound whose file is not here yet is fetched first and placed when the
    // source lists bring its file; anything else is imported at once.
    void addSourceItem (const SourceItem& item, const juce::String& trackId, int64_t frame);
    // Queues one import job per item for the current project.
    void importSources (const std::vector<SourceItem>& items, const juce::String& trackId, int64_t frame);
    // The ADD SOUND panel's add action: a render at the start its sidecar records, anything else
    // at the playhead, on a new track.
    void addSourceFromList (const SourceItem& item);
    // The render card's add action: the render at the start its sidecar records, on a new track.
    void addRenderAt (const juce::File& renderWav);
    // At once, without a stage (a bounce in place that cannot wait, the verification runs): the
    // file becomes an asset named `name`, is decoded and placed at the frame on a new track. False
    // with the reason in `message` when there is no project folder or the file was refused.
    bool importIntoProject (const juce::File& file, const juce::String& name, int64_t frame, juce::String& message);
    // The same for a listed item; a result that is to replace a clip takes its place.
    bool importItemNow (const SourceItem& item, int64_t frame, juce::String& message);
    // The LAB's own generation (LabControllerGeneration.cpp): the ADD SOUND form and a clip's AI
    // panel start it, the review shelf shows its candidates.
    bool startLabGeneration (const LabGenerationRequest& request);
    const LabGeneration& labGeneration() const { return labRun; }
    void dismissReviewShelf() { labRun.dismissShelf(); }
    // + ADD AS TRACK: a new track at the playhead of the request (a clip's start for its results).
    void addCandidateAsTrack (const SourceItem& item);
    // REPLACE: the candidate goes in place of the clip it was made from, once it is imported;
    // `synchronous` (the verification runs) imports and places it on this thread.
    void replaceWithCandidate (const SourceItem& item, bool synchronous = false);
    // The settings of the last clip AI run; each new panel starts from them.
    const LabClipAi& clipAiSettings() const { return lastClipAi; }
    // Checks the prompt and the engine's access, remembers the settings, renders the clip alone
    // on the job thread and then sends the request. True when the run was started.
    bool runClipAi (const juce::String& clipId, const LabClipAi& settings);
    // For the verification runs: the same run with the clip rendered at once on the calling
    // thread, so that the request has gone out when it returns.
    bool runClipAiNow (const juce::String& clipId, const LabClipAi& settings);
    // Plays a source (a Library sound is fetched first), or stops it when it is the one playing.
    void auditionSource (const SourceItem& item);
    bool isAuditioning (const SourceItem& item) const;
    // The peaks of a source: a Library sound's from the generation workspace's waveform cache,
    // else its file's, read on the job thread on first request; nullptr until then.
    const std::vector<float>* sourcePeaks (const SourceItem& item, int count);
    // The project's renders, listed on the job thread.
    void listProjectRenders();
    const std::vector<SourceItem>& projectRenderEntries() const { return renderItems; }

    // The session could not fetch the sound with that artifact id.
    void retrievalFailed (const juce::String& artifactId);
    bool isRetrievalPending (const juce::String& artifactId) const;

    // Opens a package folder: "project.json" is read on the job thread, then each media file is
    // verified there; only the latest request is applied.
    void openProject (const juce::File& folder);
    // Saves the project into its package (making one in the LAB root the first time); the write
    // runs on the job thread and reports "Project saved." or why not (LabControllerSave.cpp).
    void saveProject();
    // Replaces the project by a new empty one with that name.
    void resetToNewProject (const juce::String& name);

    // The project commands (LabControllerProject.cpp): the PROJECT menu and its results, the
    // confirmation before unsaved edits are dropped, the rename and pan dialogs, the track menu's
    // results and the synchronous open used by the verification runs.
    MenuModel projectMenuModel() const;
    void handleProjectMenuResult (int id);
    // A new "Untitled" project, after the confirmation when edits are unsaved.
    void newProjectCommand();
    // The open chooser in the LAB root; its choice opens after the confirmation.
    void chooseProjectToOpen();
    // What the chooser gave: "project.json" opens its folder, anything else is the folder itself.
    void openChosenProject (const juce::File& chosen);
    void renameProjectCommand();
    void revealProjectFolder();
    // Runs `action` at once without unsaved edits, else after "Discard" in the alert. The action
    // calls its argument once the project has been replaced (or not): then the dropped project's
    // recovery journal goes, or, with edits still unsaved, the autosave is due again.
    using DiscardAction = std::function<void (std::function<void()> replaced)>;
    void confirmDiscardUnsaved (DiscardAction action);
    // The rename dialog; `renamed` gets the cleaned text, never an empty one.
    void showRenameDialog (const juce::String& title, const juce::String& currentName, std::function<void (const juce::String&)> renamed);
    // The typed pan dialog for a track; nothing for an unknown one.
    void showPanEntry (const juce::String& trackId);
    // The track menu's choice; `actions` carry what other parts do, the rename dialog is added here.
    void handleTrackMenuResult (int id, const juce::String& trackId, TrackMenuActions actions);
    // Opens the package, verifies each medium and makes the missing pitch/time renders on this
    // thread; false when it could not be read.
    bool openAndVerifyProject (const juce::File& folder);

    // The dialogs and desktop services the project commands ask; the page hands them in.
    struct Services
    {
        std::shared_ptr<ProjectChooser> projectChooser;
        std::shared_ptr<TextEntryDialog> textEntry;
        std::shared_ptr<FolderReveal> folderReveal;
    };
    Services services;

    // Pastes the clipboard at the playhead on the focused track, else the topmost selected clip's
    // track; sounds from another project are carried over on the job thread (LabControllerPaste.cpp).
    void paste();
    void runPasteJob (commands::PasteJob job);

    // LabWorkspaceServices
    void setStatus (const juce::String& sentence, StatusKind kind) override;
    void showAlert (const AlertRequest& request, std::function<void (int)> onResult) override;
    void post (std::function<void()> work) override;
    void runInBackground (std::function<void()> job) override;
    void runFileKeepingInBackground (std::function<void()> job) override;
    const Project& project() const override { return cycle.project(); }
    juce::File packageFolder() const override { return cycle.projectFolder(); }
    void setPackageFolder (const juce::File& folder) override { cycle.setProjectFolder (folder); }
    bool openProjectFolder (const juce::File& folder) override;
    void startNewProject (const Project& project) override;
    void adoptUnsavedProject (const Project& project, const juce::File& folder) override;
    // A weak reference to these services: null once the controller is closed or gone.
    WorkspaceReference reference();

    // TimelineMediaSource (LabControllerMedia.cpp): painting asks for a table first; one the
    // decoder did not make is built on the job thread.
    TimelineMediaState mediaState (const juce::String& assetSha256) const override;
    const TimelinePeaks* peaks (const juce::String& audioSha256) const override;
    bool isPitchTimeRenderPending (const juce::String& clipId) const override { return renders.isPending (clipId); }

    Hooks hooks;

private:
    void bindOwnHooks();
    void importRetrievedSounds();
    void bindGenerationHooks();
    void startPendingAudition();
    bool startClipAi (const juce::String& clipId, const LabClipAi& settings, bool renderNow);
    void takeClipAiSource (const BounceResult& result, const juce::String& clipId, const LabClipAi& settings, double clipSec);
    void sendClipAi (const juce::String& clipId, const LabClipAi& settings, const juce::File& source, double clipSec);
    // A sound imported for a candidate that is to replace a clip: put in its place. False when it
    // is not such a sound (it is placed as usual).
    bool placeInsteadOfClip (const Asset& asset, const SourceItem& item);
    // Reads where the render starts on the job thread, then adds it to the same project.
    void addRenderFromSidecar (const SourceItem& render, bool checkExists);
    ImportCompletionHooks importHooks();
    void requestPeaks (const juce::String& sha256);
    static void call (const std::function<void()>& hook);

    // Owned in the order they are made; destroyed in reverse.
    MillisecondClock clock;
    AlertPresenter& alerts;
    LabEngine labEngine;
    LabEditCycle cycle;
    LabTransport transportCommands { cycle };
    LabClipboard clips;
    std::map<juce::String, std::shared_ptr<const TimelinePeaks>> peakTables;
    std::set<juce::String> peaksRequested;
    LabGenerationStatus generation;
    std::vector<SourceItem> librarySources, resultSources;
    // Sounds being fetched by the session, by artifact id: where each lands once its file is here.
    struct PendingRetrieval
    {
        juce::String trackId;
        int64_t frame = 0;
        int64_t generation = 0;  // an entry of a project replaced since is void
    };
    std::map<juce::String, PendingRetrieval> pendingRetrievals;
    LabGeneration labRun;
    LabClipAi lastClipAi;
    juce::String auditionPath, pendingAuditionId;
    std::map<juce::String, std::shared_ptr<const std::vector<float>>> sourcePeakTables;  // by path and count
    std::set<juce::String> sourcePeaksRequested;
    std::map<juce::String, std::vector<float>> libraryWaveforms;  // by artifact id
    std::vector<SourceItem> renderItems;
    LabJobPool pool;
    RecoveryCadence cadence { cycle, pool };
    LabProjectOpening opener { cycle, pool, *this };
    WorkspacePitchTime renders { cycle, pool, *this };
    WorkspaceRenders projectRenders { cycle, pool, *this, handOff };
    WorkspaceStems stemRenders { cycle, pool, *this };
    DragOutFiles dragOutFiles { cycle, pool, *this, stemRenders,
                                { [this] (const juce::String& id) { return listedSource (id); },
                                  [this] (const juce::String& id) {
                                      if (handOff.onSelectSoundForPlay)
                                          handOff.onSelectSoundForPlay (id);
                                  } } };
    bool closed = false;
    std::shared_ptr<LabController*> self;
    std::shared_ptr<PostedWork> posted = std::make_shared<PostedWork>();
};
} // namespace marrowick::lab
