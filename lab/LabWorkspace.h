#pragma once

#include "audio/LabEngine.h"
#include "lab/ChannelActions.h"
#include "lab/ClipCommands.h"
#include "lab/LabAddButton.h"
#include "lab/LabClipboard.h"
#include "lab/LabClock.h"
#include "lab/LabEditCycle.h"
#include "lab/LabHandOff.h"
#include "lab/LabJobPool.h"
#include "lab/LabKeys.h"
#include "lab/LabMenus.h"
#include "lab/LabProjectOpening.h"
#include "lab/LabSeek.h"
#include "lab/LabTimeline.h"
#include "lab/LabTransport.h"
#include "lab/RecoveryCadence.h"
#include "lab/TransportDisplay.h"
#include "lab/WorkspaceLayout.h"
#include "lab/WorkspacePanels.h"
#include "lab/WorkspacePitchTime.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <map>
#include <memory>
#include <set>

namespace marrowick::lab
{
// The LAB page: the project with its undo history and engine, the timeline, transport and clip
// controls around it, and the panels that later work fills in. Its children report gestures; the
// workspace turns them into the edit cycle's operations, refreshes every child after each change
// and polls the engine 30 times a second. Everything here runs on the message thread; file work
// runs on the one job thread and posts back.
class LabWorkspace : public juce::Component,
                     public juce::FileDragAndDropTarget,
                     public juce::DragAndDropContainer,
                     public juce::Timer,
                     private LabWorkspaceServices,
                     private LabKeyActions,
                     private TimelineMediaSource
{
public:
    // What a host or a test may hand in besides the audio device; every member has a default.
    struct Options
    {
        MillisecondClock clock;                // the system clock when empty
        LabPanelFactory panels;                // plain panels for the empty members
        AlertPresenter* alerts = nullptr;      // the styled alert when null
        bool reopenLastProject = true;         // false: start with an empty "Untitled" project
    };

    explicit LabWorkspace (juce::AudioDeviceManager& devices);
    LabWorkspace (juce::AudioDeviceManager& devices, Options options);
    ~LabWorkspace() override;

    // Filled by the generation workspace that hosts the LAB; each is skipped when empty.
    LabHandOffCallbacks handOff;
    // What the generation workspace hands over from each session view.
    void setGenerationStatus (const LabGenerationStatus& status);
    const LabGenerationStatus& generationStatus() const { return generation; }
    void setSourceEntries (std::vector<SourceItem> library, std::vector<SourceItem> results);
    const std::vector<SourceItem>& librarySourceEntries() const { return librarySources; }
    const std::vector<SourceItem>& resultSourceEntries() const { return resultSources; }

    // Sounds into the project (LabWorkspaceImport.cpp). Each text is a path or "artifact:" + id of a
    // listed source; each becomes a clip on the track (empty: a new track) at the frame.
    void addSoundPaths (const juce::StringArray& items, const juce::String& trackId, int64_t frame);
    // A Library or generated sound whose file is not here yet is fetched first and placed when the
    // source lists bring its file; anything else is imported at once.
    void addSourceItem (const SourceItem& item, const juce::String& trackId, int64_t frame);
    // Queues one import job per item for the current project.
    void importSources (const std::vector<SourceItem>& items, const juce::String& trackId, int64_t frame);
    // The session could not fetch the sound with that artifact id.
    void retrievalFailed (const juce::String& artifactId);
    bool isRetrievalPending (const juce::String& artifactId) const;

    // Opens a package folder: "project.json" is read on the job thread, then each media file is
    // verified there; only the latest request is applied.
    void openProject (const juce::File& folder);
    // Saves the project into its package (making one in the LAB root the first time); the write
    // runs on the job thread and reports "Project saved." or why not.
    void saveProject();
    // Replaces the project by a new empty one with that name.
    void resetToNewProject (const juce::String& name);

    // The buttons of the page, in the order they are added.
    enum class Button
    {
        edit, mix, processMode, select, split, copy, cut, undo, fadeIn, fadeOut, trim, snap, grid, project,
        play, stop, clipTab, pitchTimeTab, processTab, analyzeTab, renderNew, exportButton,
        preview, ab, apply, bypass, revert, fit,
        fold, loop, inspector,
        count
    };
    enum class Slider
    {
        pitch, fine, length, zoom, speaker, clipGain, trackPan,
        count
    };
    enum class Box
    {
        sourceTempo, tempo, signature, fadeIn, fadeOut,
        count
    };

    juce::TextButton& button (Button b) { return buttons[(size_t) b]; }
    juce::Slider& slider (Slider s) { return sliders[(size_t) s]; }
    juce::ComboBox& box (Box b) { return boxes[(size_t) b]; }
    LabTimeline& timeline() { return timelineView; }
    LabSeek& seekBar() { return seek; }
    LabAddButton& addButton() { return add; }
    LabMixerPanel& mixer() { return *mixerPanel; }
    LabPanel& sourcePanel() { return *sourcePanelView; }
    LabPanel& inspectorPanel() { return *inspectorView; }

    LabEditCycle& editCycle() { return cycle; }
    const LabEditCycle& editCycle() const { return cycle; }
    LabTransport& transport() { return transportCommands; }
    LabClipboard& clipboard() { return clips; }
    ChannelActions& channelActions() { return actions; }
    const LabProjectOpening& opening() const { return opener; }
    const WorkspaceLayout& layout() const { return placed; }
    LabViewMode viewMode() const { return mode; }
    LowerTab lowerTab() const { return tab; }
    bool isInspectorOn() const { return inspectorOn; }
    // Jobs queued or running on the job thread.
    size_t pendingJobs() const { return pool.pendingJobs(); }
    // Queues a job on the job thread behind every job queued before it; its flag is set when the
    // page goes. A test holds the thread with one so that what the page queues next waits.
    LabJobPool::CancelFlag addJob (LabJobPool::Job job) { return pool.add (std::move (job)); }

    void setViewMode (LabViewMode m);
    void setLowerTab (LowerTab t);
    void toggleInspector();

    // The steps the owner's keys, the windows' key filter and the tests run.
    bool handleWorkspaceKey (const juce::KeyPress& key);

    // juce::Component
    void paint (juce::Graphics&) override;
    void resized() override;
    void parentHierarchyChanged() override;
    bool keyPressed (const juce::KeyPress&) override;

    // juce::FileDragAndDropTarget: WAV files dropped outside the timeline land at the playhead on
    // new tracks; the timeline takes its own drops.
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int, int) override;

    // juce::Timer: the 30 Hz poll of the engine.
    void timerCallback() override;

    // The dim layer behind the effects browser; its click fires the callback.
    class Shade final : public juce::Component
    {
    public:
        std::function<void()> onClick;
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black.withAlpha (0.35f)); }
        void mouseUp (const juce::MouseEvent&) override
        {
            if (onClick)
                onClick();
        }
    };

private:
    void build (Options& options);
    void addChildren();
    void settleControls();
    void wireControls();
    void wireTimeline();
    void wireChannelActions();
    void bindEditCycle();

    // The refresh of every control after a change, and the view settings' share.
    void refreshWorkspace();
    void syncViewState();
    void applyTransportView();
    void syncZoomSlider();
    void relayout();
    void restoreViewOnNextLayout();

    // Menus: the model shown as a popup at a screen point, its answer handed back later.
    void showMenu (const MenuModel& menu, juce::Rectangle<int> screenArea, std::function<void (int)> onChosen);
    void showClipMenu (const juce::String& clipId, juce::Point<int> screenPos);
    void paste();
    void runPasteJob (commands::PasteJob job);
    void fadeBoxesChanged();
    void requestPeaks (const juce::String& sha256);
    const SourceItem* listedSource (const juce::String& artifactId) const;
    void importRetrievedSounds();

    // Painting (LabWorkspaceView.cpp).
    void paintTopCard (juce::Graphics&) const;
    void paintTimelineArea (juce::Graphics&) const;
    void paintMasterMeter (juce::Graphics&) const;
    void paintBottomBar (juce::Graphics&) const;

    // LabWorkspaceServices
    void setStatus (const juce::String& sentence, StatusKind kind) override;
    void showAlert (const AlertRequest& request, std::function<void (int)> onResult) override;
    void post (std::function<void()> work) override;
    void runInBackground (std::function<void()> job) override;
    const Project& project() const override { return cycle.project(); }
    juce::File packageFolder() const override { return cycle.projectFolder(); }
    void setPackageFolder (const juce::File& folder) override { cycle.setProjectFolder (folder); }
    bool openProjectFolder (const juce::File& folder) override;
    void startNewProject (const Project& project) override;
    void adoptUnsavedProject (const Project& project, const juce::File& folder) override;
    WorkspaceReference reference();

    // LabKeyActions
    bool closeOverlay() override;
    bool hideSourcePanel() override;
    bool cancelStemRender() override { return false; }
    bool cancelTimelineGesture() override { return timelineView.cancelGesture(); }
    void run (LabCommand command) override;

    // TimelineMediaSource
    TimelineMediaState mediaState (const juce::String& assetSha256) const override;
    const TimelinePeaks* peaks (const juce::String& audioSha256) const override;
    bool isPitchTimeRenderPending (const juce::String& clipId) const override { return pitchTime.isPending (clipId); }

    // Owned model and machinery, in the order they are made; destroyed in reverse.
    MillisecondClock clock;
    LabEngine engine;
    LabEditCycle cycle;
    LabTransport transportCommands { cycle };
    LabClipboard clips;
    AlertPresenter* alertPresenter = nullptr;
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

    // The panels later work builds, and the page's own controls.
    std::unique_ptr<LabPanel> sourcePanelView, reviewShelf;
    std::array<juce::TextButton, (size_t) Button::count> buttons;
    std::array<juce::Slider, (size_t) Slider::count> sliders;
    std::array<juce::ComboBox, (size_t) Box::count> boxes;
    juce::ToggleButton follow { "FOLLOW" };
    LabJobPool pool;
    RecoveryCadence recovery { cycle, pool };
    LabProjectOpening opener { cycle, pool, *this };
    WorkspacePitchTime pitchTime { cycle, pool, *this };
    LabTimeline timelineView;
    LabAddButton add;
    LabSeek seek;
    std::unique_ptr<LabPanel> renderCard;
    std::unique_ptr<LabMixerPanel> mixerPanel;
    ChannelActions actions;
    std::unique_ptr<LabPanel> inspectorView, processShelf, effectsBrowser;
    Shade shade;

    // View state.
    LabViewMode mode = LabViewMode::edit;
    LowerTab tab = LowerTab::clip;
    bool inspectorOn = false;
    bool panelHiddenByDrag = false;
    bool viewRestored = false;
    bool syncingZoom = false;
    bool lastMetersActive = false;
    double shownStatusStamp = 0.0;
    bool statusWasShown = true;
    ShownTransport shownTransport;
    WorkspaceLayout placed;
    std::shared_ptr<LabWorkspace*> self;
};
} // namespace marrowick::lab
