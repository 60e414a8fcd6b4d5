#pragma once

#include "lab/ChannelActions.h"
#include "lab/LabAddButton.h"
#include "lab/LabClipAiPanel.h"
#include "lab/LabController.h"
#include "lab/LabDragTile.h"
#include "lab/LabKeys.h"
#include "lab/LabMenus.h"
#include "lab/LabOutServices.h"
#include "lab/LabRenderCard.h"
#include "lab/LabReviewShelf.h"
#include "lab/LabSeek.h"
#include "lab/LabTimeline.h"
#include "lab/SoundFilesChooser.h"
#include "lab/TransportDisplay.h"
#include "lab/WorkspaceLayout.h"
#include "lab/WorkspacePanels.h"
#include "lab/channel/LabChannelWindow.h"
#include "lab/effects/LabEffectWindows.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace marrowick::lab
{
// The LAB page: the timeline, transport and clip controls around the project, and the panels that
// later work fills in. What it shows and edits lives in its LabController; the page lays out and
// paints its children, turns their gestures into the controller's operations, binds the hooks
// through which the controller asks for a refresh, and polls the engine 30 times a second. Its
// other public members forward to the controller. Everything here runs on the message thread.
class LabWorkspace : public juce::Component,
                     public juce::FileDragAndDropTarget,
                     public juce::DragAndDropContainer,
                     public juce::Timer,
                     private AlertPresenter,
                     private LabKeyActions
{
    // First: the public references below are bound to its members.
    AlertPresenter* alertPresenter = nullptr;
    LabController control;
    // The controller's parts the page drives most.
    LabEngine& engine { control.engine() };
    LabEditCycle& cycle { control.editCycle() };
    LabTransport& transportCommands { control.transport() };
    LabClipboard& clips { control.clipboard() };

public:
    // What a host or a test may hand in besides the audio device; every member has a default.
    struct Options
    {
        MillisecondClock clock;                // the system clock when empty
        LabPanelFactory panels;                // plain panels for the empty members
        AlertPresenter* alerts = nullptr;      // the styled alert when null
        bool reopenLastProject = true;         // false: start with an empty "Untitled" project
        std::shared_ptr<SoundFilesChooser> soundFiles;  // the desktop's "Add sounds to LAB" when null
        // The project commands' dialogs and desktop services; the desktop forms for the empty ones.
        std::shared_ptr<ProjectChooser> projectChooser;
        std::shared_ptr<TextEntryDialog> textEntry;
        std::shared_ptr<FolderReveal> folderReveal;
        std::shared_ptr<LabOutServices> outServices;  // export chooser, clipboard, drag out: the desktop's when null
    };

    explicit LabWorkspace (juce::AudioDeviceManager& devices);
    LabWorkspace (juce::AudioDeviceManager& devices, Options options);
    ~LabWorkspace() override;

    LabController& controller() { return control; }
    const LabController& controller() const { return control; }

    // Filled by the generation workspace that hosts the LAB; each is skipped when empty.
    LabHandOffCallbacks& handOff { control.handOff };
    // What the generation workspace hands over from each session view.
    void setGenerationStatus (const LabGenerationStatus& status) { control.setGenerationStatus (status); }
    const LabGenerationStatus& generationStatus() const { return control.generationStatus(); }
    void setSourceEntries (std::vector<SourceItem> library, std::vector<SourceItem> results)
    {
        control.setSourceEntries (std::move (library), std::move (results));
    }
    const std::vector<SourceItem>& librarySourceEntries() const { return control.librarySourceEntries(); }
    const std::vector<SourceItem>& resultSourceEntries() const { return control.resultSourceEntries(); }

    // Sounds into the project: paths or "artifact:" + id of a listed source, each a clip on the
    // track (empty: a new track) at the frame; see LabController.
    void addSoundPaths (const juce::StringArray& items, const juce::String& trackId, int64_t frame)
    {
        control.addSoundPaths (items, trackId, frame);
    }
    void addSourceItem (const SourceItem& item, const juce::String& trackId, int64_t frame)
    {
        control.addSourceItem (item, trackId, frame);
    }
    void importSources (const std::vector<SourceItem>& items, const juce::String& trackId, int64_t frame)
    {
        control.importSources (items, trackId, frame);
    }
    void retrievalFailed (const juce::String& artifactId) { control.retrievalFailed (artifactId); }
    bool isRetrievalPending (const juce::String& artifactId) const { return control.isRetrievalPending (artifactId); }
    // The ADD SOUND button: the panel opens on its first tab, in front (LabWorkspaceAddSound.cpp).
    void showSourcePanel();
    // The FILES tab: the chosen WAV files hide the panel and land at the playhead on new tracks;
    // nothing happens when none was chosen.
    void chooseSoundsToAdd();
    // A clip's AI panel in a call-out at the screen point (LabWorkspaceClipAi.cpp): nothing for a
    // clip that is gone, a problem in the status line without the engine session.
    void openClipAi (const juce::String& clipId, juce::Point<int> screenPos);
    // The panel for that clip, its settings, the name it shows and the project's beats per bar;
    // null for a clip that is gone.
    std::unique_ptr<LabClipAiPanel> createClipAiPanel (const juce::String& clipId, const LabClipAi& settings);
    // The settings an AI panel for that clip opens with.
    LabClipAi clipAiStartSettings (const juce::String& clipId) const;
    // The review shelf when it is the real one (the program's), else null.
    LabReviewShelf* candidateShelf();
    // The options named the chooser (the program's composition must; the desktop's is the fallback).
    bool soundFilesChooserHandedIn() const { return soundFilesHandedIn; }

    // Opening, saving and starting over, on the job thread; see LabController.
    void openProject (const juce::File& folder) { control.openProject (folder); }
    void saveProject() { control.saveProject(); }
    void resetToNewProject (const juce::String& name) { control.resetToNewProject (name); }
    // The PROJECT menu at its button, the open chooser (also the workbench's open icon and
    // Ctrl+O), a track's menu at its header button and the typed pan dialog.
    void showProjectMenu();
    void chooseProjectToOpen() { control.chooseProjectToOpen(); }
    void showTrackMenu (const juce::String& trackId, juce::Rectangle<int> screenArea);
    void showPanEntry (const juce::String& trackId) { control.showPanEntry (trackId); }
    // For the verification runs; see LabController.
    bool openAndVerifyProject (const juce::File& folder) { return control.openAndVerifyProject (folder); }
    bool waitForJobs (int timeoutMs) { return control.waitForJobs (timeoutMs); }
    bool finishJobs (int timeoutMs) { return control.finishJobs (timeoutMs); }

    // Renders and sounds leaving the page (LabWorkspaceRenders.cpp).
    void chooseExportTarget();
    void showRenderResult (const BounceResult& result, const std::vector<float>& peaks);
    void showRenderCircleMenu (juce::Point<int> screenPoint);
    void handleRenderCircleResult (int id);
    // Mode 0 floats the file on the drag tile, mode 1 copies it to the clipboard as a file.
    void offerFile (const juce::File& file, const juce::String& label, juce::Colour colour, int mode);
    void offerClip (const juce::String& clipId, int mode);
    void offerStem (const juce::String& trackId, int mode);
    void chooseStemExport (const juce::String& trackId);
    void startStemDrag (const juce::String& trackId);
    void libraryBounceFinished (const juce::String& requestId, bool success, const juce::String& name, const juce::String& message)
    {
        control.rendering().libraryBounceFinished (requestId, success, name, message);
    }
    LabRenderCard& renderCardView() { return *renderCard; }
    // Made on first use; null before.
    LabDragTile* dragTileWindow() { return dragTile.get(); }
    LabOutServices& outServices() { return *out; }
    // Whether the host handed its services in (the program's composition must).
    bool outServicesFromHost() const { return outFromHost; }
    // The clip circle on the design canvas (74, 897, 72, 72), scaled.
    juce::Rectangle<int> clipCircle() const;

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
    LabSoundPanel& sourcePanel() { return *sourcePanelView; }
    LabPanel& inspectorPanel() { return *inspectorView; }
    // The ADD EFFECT browser and the effect windows.
    LabPanel& effectsBrowserPanel() { return *effectsBrowser; }
    bool isEffectsBrowserShowing() const { return effectsBrowser->isVisible(); }
    const juce::String& effectsBrowserTrack() const { return browserTrack; }
    LabEffectWindows& effectWindows() { return *effectWindowSet; }
    // The Channel Settings view while its window is showing, else nullptr: the ADD EFFECT browser
    // then opens inside it. Bound by the Channel Settings window.
    std::function<juce::Component*()> getShownChannelSettings;
    // The Channel Settings view and its window (LabWorkspaceChannelSettings.cpp).
    LabChannelWindow& channelSettingsWindow() { return *channelWindowSet; }
    LabPanel& processShelfPanel() { return *processShelf; }

    LabEditCycle& editCycle() { return control.editCycle(); }
    const LabEditCycle& editCycle() const { return control.editCycle(); }
    WorkspacePitchTime& pitchTime() { return control.pitchTime(); }
    juce::ToggleButton& followButton() { return follow; }
    LabTransport& transport() { return control.transport(); }
    LabClipboard& clipboard() { return control.clipboard(); }
    ChannelActions& channelActions() { return actions; }
    const LabProjectOpening& opening() const { return control.opening(); }
    const WorkspaceLayout& layout() const { return placed; }
    LabViewMode viewMode() const { return mode; }
    LowerTab lowerTab() const { return tab; }
    bool isInspectorOn() const { return inspectorOn; }
    // Jobs queued or running on the job thread.
    size_t pendingJobs() const { return control.pendingJobs(); }
    // Queues a job on the job thread behind every job queued before it; its flag is set when the
    // page goes. A test holds the thread with one so that what the page queues next waits.
    LabJobPool::CancelFlag addJob (LabJobPool::Job job) { return control.addJob (std::move (job)); }

    // The view switches: each lays the page out again and sets the status line.
    void setViewMode (LabViewMode m);
    // CLIP, PITCH / TIME or PROCESS; the tab asked for is stored with the project.
    void setLowerTab (LowerTab t);
    void setInspectorVisible (bool visible);
    void toggleInspector();

    // The steps the owner's keys, the windows' key filter and the tests run.
    bool handleWorkspaceKey (const juce::KeyPress& key);

    // juce::Component
    void paint (juce::Graphics&) override;
    void resized() override;
    void parentHierarchyChanged() override;
    bool keyPressed (const juce::KeyPress&) override;
    // The clip circle's cursor and its drag out of the window.
    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

    // juce::DragAndDropContainer: a LAB drag leaving the window drops a file (a copy) or nothing;
    // what it would drop is prepared on the job thread as the drag starts.
    bool shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails& details, juce::StringArray& files,
                                               bool& canMoveFiles) override;
    // Every LAB drag starts and ends here (LabWorkspaceDrops.cpp): its drop-out copy starts staging,
    // and an ADD SOUND panel hidden for the drag comes back at its end, unless its sounds were
    // dropped on the timeline.
    void dragOperationStarted (const juce::DragAndDropTarget::SourceDetails& details) override;
    void dragOperationEnded (const juce::DragAndDropTarget::SourceDetails& details) override;
    // Hides the ADD SOUND panel for the length of the running drag (the timer does, once the
    // pointer of a drag has left the panel).
    void hideSourcePanelForDrag();
    bool isSourcePanelHiddenForDrag() const { return panelHiddenByDrag; }

    // juce::FileDragAndDropTarget: WAV files dropped outside the timeline land at the playhead on
    // new tracks; the timeline takes its own drops.
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int, int) override;

    // juce::Timer: the 30 Hz poll of the engine.
    void timerCallback() override;
    bool shownOnScreen();

    // The dim layer behind the effects browser (black at 30 %); a press on it fires the callback.
    class Shade final : public juce::Component
    {
    public:
        std::function<void()> onClick;
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black.withAlpha (0.3f)); }
        void mouseDown (const juce::MouseEvent&) override
        {
            if (onClick)
                onClick();
        }
    };
    Shade& shadeLayer() { return shade; }

private:
    void build (Options& options);
    void addChildren();
    void settleControls();
    void wireControls();
    void wireMixer();
    void wireTimeline();
    void wireChannelActions();
    // The effects browser, the effect windows and the live parameter path (LabWorkspaceEffects.cpp).
    void wireEffects();
    void showAddEffect (const juce::String& trackId);
    void closeEffectsBrowser();
    void addEffect (const juce::String& channelId, const juce::String& effectType);
    void wireChannelSettings();
    void openChannel (const juce::String& channelId, const juce::String& insertId);
    void closeChannelWindow();
    void wireRenders();
    LabDragTile& tile();
    void wireSources();
    void bindHooks();

    // The refresh of every control after a change, and the view settings' share.
    void refreshWorkspace();
    void syncViewState();
    void applyTransportView();
    void syncZoomSlider();
    void relayout();
    void restoreViewOnNextLayout();
    void followProjectTab();

    // Menus: the model shown as a popup at a screen point, its answer handed back later.
    void showMenu (const MenuModel& menu, juce::Rectangle<int> screenArea, std::function<void (int)> onChosen);
    void showClipMenu (const juce::String& clipId, juce::Point<int> screenPos);
    void fadeBoxesChanged();

    // Painting (LabWorkspaceView.cpp).
    void paintTopCard (juce::Graphics&) const;
    void paintTimelineArea (juce::Graphics&) const;
    void paintMasterMeter (juce::Graphics&) const;
    void paintBottomBar (juce::Graphics&) const;

    // The PITCH / TIME panel (LabWorkspacePitchTime.cpp): its controls' callbacks, their state
    // after each change of the panel, and its painting.
    void wirePitchTime();
    void updatePitchTimeControls();
    void paintPitchTimePanel (juce::Graphics&) const;

    // AlertPresenter: the host's presenter, else the styled alert on this page.
    void showAlert (const AlertRequest& request, std::function<void (int)> onResult) override;

    // LabKeyActions
    bool closeOverlay() override;
    bool hideSourcePanel() override;
    bool cancelStemRender() override;
    bool cancelTimelineGesture() override { return timelineView.cancelGesture(); }
    void run (LabCommand command) override;

    // The panels later work builds, and the page's own controls.
    std::unique_ptr<LabSoundPanel> sourcePanelView;
    std::unique_ptr<LabPanel> reviewShelf;
    std::array<juce::TextButton, (size_t) Button::count> buttons;
    std::array<juce::Slider, (size_t) Slider::count> sliders;
    std::array<juce::ComboBox, (size_t) Box::count> boxes;
    juce::ToggleButton follow { "FOLLOW" };
    LabTimeline timelineView;
    LabAddButton add;
    LabSeek seek;
    std::unique_ptr<LabRenderCard> renderCard;
    std::unique_ptr<LabDragTile> dragTile;
    std::shared_ptr<LabOutServices> out;
    bool outFromHost = false;
    bool clipCirclePressed = false;
    std::unique_ptr<LabMixerPanel> mixerPanel;
    ChannelActions actions;
    std::unique_ptr<LabPanel> inspectorView, processShelf, effectsBrowser;
    Shade shade;
    std::shared_ptr<SoundFilesChooser> soundFiles;
    bool soundFilesHandedIn = false;
    LabEffectsBrowserPanel* browserFace = nullptr;  // the browser when it is one
    juce::String browserTrack;
    std::unique_ptr<LabEffectWindows> effectWindowSet;
    std::unique_ptr<LabChannelWindow> channelWindowSet;

    // View state.
    LabViewMode mode = LabViewMode::edit;
    LowerTab tab = LowerTab::clip;
    bool inspectorOn = false;
    bool panelHiddenByDrag = false;
    bool keepPanelHidden = false;         // sounds were dropped on the timeline during this drag
    bool viewRestored = false;
    bool syncingZoom = false;
    bool pitchTimeMuted = false;          // the panel's controls are being set, not moved
    int64_t shownPitchTimeSliders = -1;   // the panel sync the sliders last showed
    bool lastMetersActive = false;
    double shownStatusStamp = 0.0;
    bool statusWasShown = true;
    int ticksSinceWindowAsked = 0;        // the timer's ticks since it asked the display about the window
    bool windowOpen = true;               // its window was not minimised when last asked
    ShownTransport shownTransport;
    WorkspaceLayout placed;
};
} // namespace marrowick::lab
