#pragma once

#include "braxel/HostedLab.h"
#include "braxel/LabHost.h"
#include "braxel/PreviewPlayer.h"
#include "braxel/WaveformSource.h"
#include "braxel/WorkbenchControllerServices.h"
#include "braxel/recovery/SetupCommand.h"
#include "braxel/workbench/GenerationFlow.h"
#include "braxel/workbench/LibraryListing.h"
#include "braxel/workbench/StatusTexts.h"
#include "braxel/workbench/ThumbnailRequests.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace marrowick
{
// What the controller asks of the component that shows it. The component binds every hook before
// the controller starts; each runs on the message thread.
struct WorkbenchHooks
{
    // The controls show the controller's state again; the workspace draws again.
    std::function<void()> refreshControls, repaint;
    // The layout follows the mode and the operation: it is made again.
    std::function<void()> relayout;
    // The composer's fields show the flow's composer (prompt, length, candidates, class and
    // recipe), only its options (the recipe and the audio fields), or only its prompt.
    std::function<void()> loadComposer, syncRecipe, showPrompt;
    // The Library's listing or page changed: the list reads its rows again.
    std::function<void()> libraryListed;
    // Thumbnails became ready: the tiles show them.
    std::function<void()> thumbnailsReady;
    // Each session view as it is taken (the connection recovery follows it).
    std::function<void (const SessionView&)> viewTaken;
    std::function<void()> openConnectionRecovery;
    // The workspace mode changed; the keyboard focus leaves the workspace when asked.
    std::function<void (bool dropFocus)> modeChanged;

    // The names of the hooks that are not bound, in the order above.
    juce::StringArray unbound() const;
};

// The generation workspace without its window: the session and its latest view, the generation
// flow, the workspace mode, the preview and what it holds, the thumbnails the tiles and the LAB
// ask for, the Library as filtered, sorted and paged, the start-up facts and quick start, the
// notices, and the LAB's requests (it is the LAB's host). The workbench component shows it,
// forwards the user's gestures to it and binds its hooks.
class WorkbenchController : private LabHost
{
public:
    WorkbenchController (WorkbenchControllerServices services, std::unique_ptr<PreviewPlayer> preview,
                         std::unique_ptr<WaveformSource> waveforms);
    ~WorkbenchController() override;

    // Every hook must be bound; then start reads the start-up facts (in the background when it
    // can) and starts the session once they are known.
    void bind (WorkbenchHooks hooks);
    juce::StringArray unboundHooks() const { return hooks.unbound(); }
    void start();
    // The LAB page is built on this host; the controller reaches it (until it is detached with
    // nullptr, before it goes) for the session views, stopping and its undo position.
    LabHost& labHost() { return *this; }
    void attachLab (HostedLab* lab);
    // The session thread ends, applying queued drafts, saving and releasing its lease.
    void endSession();

    const WorkbenchControllerServices& services() const { return services_; }
    double now() const;

    // The session.
    const SessionView& view() const { return view_; }
    bool hasSession() const { return session != nullptr; }
    // Takes one session view, as the session's listener does (also for tests).
    void applySessionView (const SessionView& newView);
    void send (const WorkbenchCommands& commands);
    void sendSetupCommand (const SetupCommand& command);
    // The engine button and the quick start's Reconnect.
    void connectEngine();
    void reconnectFromQuickStart();
    void keepSelected();

    // The generation flow and the workspace mode.
    WorkbenchMode mode() const { return mode_; }
    GenerationFlow& flow() { return flow_; }
    const GenerationFlow& flow() const { return flow_; }
    FlowContext flowContext() const;
    // Sends the outcome's commands and asks the component for what the outcome needs.
    void apply (const FlowOutcome& outcome);
    void setWorkspaceMode (WorkbenchMode newMode);
    // canGenerate: whether a source may be chosen now (a text generation moves to AUDIO TO AUDIO).
    bool sourceMayBeChosen();
    bool switchToAudioOperation();
    // The sound becomes the source of AUDIO TO AUDIO in BRAXEL.
    void openInBraxel (const juce::String& soundId);
    void setMusicModel (bool on);
    // The source menu's "remove": the source only, and the preview lets it go.
    void removeSource (const WorkbenchCommands& commands);
    // The region editor's new region of INPAINT or CONTINUE.
    void setRegion (double startSec, double endSec);

    // The controller's share of the state the control rules read (the component adds its own).
    WorkbenchState state() const;
    const QuickStartFlags& quickStartFlags() const { return quickStart; }
    void markQuickStartCompleted();
    void requestQuickStart();
    const StatusNotices& notices() const { return notices_; }
    void showNotice (const juce::String& text, double durationMs = StatusNotices::noticeMs);
    // The line at the bottom and the engine button's tooltip, from the stored view and the clock.
    StatusLine statusLine() const;
    juce::String engineStatusText() const;

    // The preview and what it holds.
    PreviewPlayer& preview() { return *player; }
    const PreviewPlayer& preview() const { return *player; }
    PreviewStatus previewStatus() const;
    bool previewShowsSource() const { return showsSource; }
    bool previewSourceFromRecord() const { return sourceFromRecord; }
    void selectSound (const juce::String& soundId);
    // Loads the selected result (false) or its source (true), resuming at the same time and playing state.
    void previewSelection (bool fromSource);
    void previewSource();
    // REVIEW: back to the mode the results were made in, with the first result selected.
    void reviewResults();
    // The time axis of the stage's waveform.
    double effectiveDuration() const;

    // Thumbnails: asks the waveform cache, and when needed the session, for a sound's thumbnail.
    void ensureWaveform (const SoundItem& sound);
    const std::vector<float>* peaksOf (const juce::String& soundId) const;
    // The four result tiles' sounds from the stored view, their thumbnails asked for.
    const std::vector<SoundItem>& takeResultTileSounds();
    void chooseResultTile (size_t slot);

    // The Library as filtered, sorted and paged, and the filter it was made with.
    const std::vector<SoundItem>& libraryListing() const { return filteredLibrary; }
    LibraryFilter libraryFilter() const;
    const LibraryViewState& libraryState() const { return library; }
    void setLibrarySearch (const juce::String& text);
    void setRecentFilter (bool recentOnly);
    void setListView (bool list);
    LibrarySortMode sortMode() const { return sort; }
    void setSortMode (LibrarySortMode mode);
    const juce::String& classFilter() const { return soundClass; }
    void setClassFilter (const juce::String& soundClassName);
    void showLibraryPage (int page);
    // A gallery tile or a list row on the current page chooses its sound.
    void chooseLibraryItem (int slotOnPage);

    std::optional<SoundItem> selectedSoundItem() const;
    std::optional<SoundItem> findSound (const juce::String& id) const;

    // For the verification runs, which set these directly and put them back: the mode without the
    // switch's side effects, the workspace's copy of the session's source, and the SOURCE view.
    struct SourceViewState
    {
        bool shown = false;       // SOURCE shown instead of RESULT
        bool fromRecord = false;  // showing a result's own recorded source
        GenerationSource source;  // the source the SOURCE view shows

        bool operator== (const SourceViewState&) const = default;
    };
    void setModeDirectly (WorkbenchMode newMode) { mode_ = newMode; }
    GenerationSource& sessionSourceCopy() { return view_.source; }
    SessionView& sessionViewCopy() { return view_; }
    SourceViewState sourceViewState() const { return { showsSource, sourceFromRecord, previewSourceView }; }
    void setSourceViewState (const SourceViewState& state);

private:
    // LabHost (WorkbenchControllerLab.cpp).
    const SessionView& labSessionView() const override { return view_; }
    void connectForLab() override;
    void selectSoundForPlay (const juce::String& soundId) override;
    void bounceToLibrary (const juce::File& file, const juce::String& name, const juce::var& lineage,
                          const juce::String& requestId) override;
    void useAsBraxelSource (const juce::File& file) override;
    void generateForLab (const juce::String& prompt, double durationSec, int variants, const GenerationOptions& options) override;
    void cancelLabJob() override;
    void showEngineSetup() override;
    void previewLabFile (const juce::String& path) override;
    void previewLabFileFrom (const juce::String& path, double startSec) override;
    void stopPreview() override;
    bool isPreviewPlaying() const override;
    std::optional<double> labPreviewPosition (const juce::String& path) const override;
    std::vector<float> waveformFor (const juce::String& soundId) override;

    void takeStartupFacts (const WorkbenchStartupFacts& facts);
    void startSession();
    void writeMarker (const juce::String& word);
    void previewSound (const SoundItem& sound, bool autoplay);
    void takePreviewReport();
    void refreshFilteredLibrary();
    void libraryChanged (bool firstPage);
    void refreshAndRepaint();

    WorkbenchControllerServices services_;
    WorkbenchHooks hooks;

    // Start-up facts, the quick start and the notices.
    juce::File markerFile;
    QuickStartFlags quickStart;
    bool startupFactsKnown = false;
    StatusNotices notices_;

    // The session's state and the workspace's own.
    WorkbenchMode mode_ = WorkbenchMode::braxel;
    GenerationFlow flow_;
    SessionView view_;
    juce::String pendingSelection;
    // The source each job was made from, the source last seen and whether it was previewed once.
    std::map<juce::String, GenerationSource> jobSources;
    juce::String lastSourceId;
    bool sourcePreviewedOnce = false;
    juce::uint64 seenPlayFailureCounter = 0;

    // What the preview holds: a source (from the session's source or a job's record) or a sound,
    // and where a SOURCE / RESULT switch resumes.
    bool showsSource = false, sourceFromRecord = false;
    GenerationSource previewSourceView;
    double resumePosition = -1.0;
    bool resumePlaying = false;
    // Where the LAB's latest preview was asked to start.
    double labPreviewStart = 0.0;

    // The sounds whose audio the session was asked to fetch for their thumbnails, and the tiles' sounds.
    ThumbnailRequests thumbnails;
    std::vector<SoundItem> resultTileSounds;

    // The Library's listing and how it is made.
    std::vector<SoundItem> filteredLibrary;
    LibraryViewState library;
    juce::String search, soundClass;
    LibrarySortMode sort = LibrarySortMode::recent;

    // Created in this order and destroyed in the reverse order; the session goes first
    // (endSession), then the LAB, which plays through the preview's device.
    std::unique_ptr<WaveformSource> waveforms;
    std::unique_ptr<PreviewPlayer> player;
    HostedLab* lab = nullptr;
    std::unique_ptr<SessionController> session;

    JUCE_DECLARE_WEAK_REFERENCEABLE (WorkbenchController)
};
} // namespace marrowick
