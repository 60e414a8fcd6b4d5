#pragma once

#include "braxel/LabHost.h"
#include "braxel/WorkbenchServices.h"
#include "braxel/PromptEditor.h"
#include "braxel/WorkbenchPainting.h"
#include "braxel/recovery/ConnectionRecovery.h"
#include "braxel/workbench/ThumbnailRequests.h"
#include "braxel/workbench/ControlRules.h"
#include "braxel/workbench/GenerationFlow.h"
#include "braxel/workbench/SoundExport.h"
#include "braxel/workbench/StartupOverlayTiming.h"
#include "braxel/workbench/StatusNotices.h"
#include "braxel/workbench/StatusTexts.h"
#include "braxel/workbench/WorkbenchLayout.h"
#include "visual/StartupSurface.h"
#include "visual/Style.h"

#include <array>
#include <memory>

namespace marrowick
{
// The main window's content and the generation workspace: the composer (prompt, operations,
// recipe, GENERATE), the result tiles and preview controls, the Library views, the LAB workspace,
// the start-up cover and the session that talks to the engine. It keeps the latest session view,
// decides every control's state in refreshControls from it and its own state, and sends what the
// user does to the session. It hosts the connection recovery, whose dialogs end in setup commands
// for the session.
class Workbench : public juce::Component,
                  public RecoveryHost,
                  public juce::FileDragAndDropTarget,
                  public juce::DragAndDropContainer,
                  private LabHost,
                  private juce::Timer,
                  private juce::ListBoxModel
{
public:
    Workbench (visual::Theme initialTheme, WorkbenchServices services);
    ~Workbench() override;

    const SessionView& sessionView() const override { return view; }
    StartupSurface& startupSurface() { return startup; }
    visual::Style& style() { return lookAndFeel; }
    WorkbenchMode workspaceMode() const { return mode; }
    bool overlayActive() const { return overlay.active(); }
    const GenerationFlow& generationFlow() const { return flow; }
    const WorkbenchLayout& currentLayout() const { return layout; }
    const QuickStartFlags& quickStartFlags() const { return quickStart; }
    const StatusNotices& statusNotices() const { return notices; }
    bool hasSession() const override { return session != nullptr; }
    ConnectionRecovery& connectionRecovery() { return *recovery; }

    // The children, for the window's tests and the parts that come later.
    juce::Component* control (WorkbenchControl c);
    juce::TextButton& button (WorkbenchControl c);
    juce::TextEditor& promptEditor() { return prompt; }
    SoundTileView& resultTile (int i) { return *resultTiles[(size_t) i]; }
    SoundTileView& libraryTile (int i) { return *libraryTiles[(size_t) i]; }
    juce::Label& statusLabel() { return status; }

    // Switches the running program to `theme` and, when asked, saves the choice in the background.
    void applyAppearance (visual::Theme theme, bool persist);

    // Builds the report away from the message thread and then shows it in a styled alert.
    void showDiagnostics (bool showLocalPaths) override;
    // The connection recovery's commands for the session and its status message.
    void sendSetupCommand (const SetupCommand& command) override;
    void showStatusMessage (const juce::String& text, int durationMs) override;

    // Takes one session view, as the session's listener does (also for tests).
    void applySessionView (const SessionView& newView);

    void setWorkspaceMode (WorkbenchMode newMode);
    void showSettingsMenu();
    // What a settings menu result does; the menu's asynchronous answer comes here.
    void settingsMenuAction (int result);

    void refreshControls();

    // The line at the bottom and the engine button's tooltip, from the stored view and the clock.
    StatusLine statusLine() const;
    juce::String engineStatusText() const;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    // A click on the stage's waveform seeks the preview.
    void mouseDown (const juce::MouseEvent&) override;

    // The preview control: the preview and what it holds, for the parts that come later and tests.
    PreviewPlayer& previewPlayer() { return *preview; }
    PreviewStatus previewState() const { return previewStatus(); }
    void selectSound (const juce::String& soundId);
    // Loads the selected result (false) or its source (true), resuming at the same time and playing state.
    void previewSelection (bool fromSource);
    // The time axis of the stage's waveform.
    double effectiveDuration() const;
    // Asks the waveform cache, and when needed the session, for a sound's thumbnail.
    void ensureWaveform (const SoundItem& sound);

    // Keys, WAV files dropped on the window and sounds dragged out of it.
    bool keyPressed (const juce::KeyPress&) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    bool shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails&, juce::StringArray& files,
                                               bool& canMoveFiles) override;
    void dragOperationStarted (const juce::DragAndDropTarget::SourceDetails&) override;

    // The Library as filtered, sorted and paged, and the filter it was made with.
    const std::vector<SoundItem>& libraryListing() const { return filteredLibrary; }
    LibraryFilter libraryFilter() const;
    const LibraryViewState& libraryState() const { return library; }
    juce::ListBox& libraryListBox() { return libraryList; }

    // What the source, sound, sort and class filter menus' results do; their asynchronous answers
    // come here.
    void sourceMenuAction (int result);
    void soundMenuAction (int result, const SoundItem& sound);
    void sortMenuAction (int result);
    void classFilterAction (int result, const juce::StringArray& classes);
    // The "Export final WAV" chooser for a copy of the sound.
    void exportSoundWav (const SoundItem& sound);

private:
    // LabHost (WorkbenchLabHandOff.cpp).
    const SessionView& labSessionView() const override { return view; }
    void connectForLab() override;
    void selectSoundForPlay (const juce::String& soundId) override;
    void bounceToLibrary (const juce::File& file, const juce::String& name, const juce::var& lineage,
                          const juce::String& requestId) override;
    void useAsBraxelSource (const juce::File& file) override;
    void generateForLab (const juce::String& prompt, double durationSec, int variants, const GenerationOptions& options) override;
    void cancelLabJob() override;
    void showEngineSetup() override;
    void previewLabFile (const juce::String& path) override;
    void stopPreview() override;
    bool isPreviewPlaying() const override;
    std::vector<float> waveformFor (const juce::String& soundId) override;

    void timerCallback() override;
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;

    void buildControls();
    void connectControls();
    void takeStartupFacts (const WorkbenchStartupFacts& facts);
    void startSession();
    void showDiagnosticsReport (const juce::String& report, bool showLocalPaths);
    RecoveryServices recoveryServices();

    double now() const;
    FlowContext flowContext() const;
    WorkbenchState workbenchState() const;
    PreviewStatus previewStatus() const;
    // Sends the outcome's commands and does what it asks of the workspace.
    void apply (const FlowOutcome& outcome);
    void send (const WorkbenchCommands& commands);
    void loadComposerIntoControls();
    void syncRecipe();
    void previewSource();
    void previewSound (const SoundItem& sound, bool autoplay);
    void connectPreviewControls();
    void takePreviewReport();
    void confirmGeneration();
    void startGeneration();
    void applyControls (const WorkbenchControls& controls);
    void refreshFilteredLibrary();
    void refreshTiles();
    void markQuickStartCompleted();
    void connectLibrary();
    void libraryChanged (bool firstPage);
    void pageChanged (int newPage);
    void connectInput();
    void refreshCards();
    void showSourceMenu();
    void showSoundMenu();
    void showSortMenu();
    void showClassFilterMenu();
    void chooseSourceWav();
    // canGenerate: whether a source may be chosen now (a text generation moves to AUDIO TO AUDIO).
    bool sourceMayBeChosen();
    void setMusicModel (bool on);
    void openInBraxel (const juce::String& soundId);
    bool switchToAudioOperation();
    std::optional<SoundItem> selectedSoundItem() const;
    std::optional<SoundItem> findSound (const juce::String& id) const;
    ComposerScene composerScene() const;
    void showNotice (const juce::String& text);
    // Copies a dragged-out sound in the background, then drags the copy out of the window.
    void stageDragOutCopy (const DragOutStaging& staging);
    void writeMarker (const juce::String& word);

    WorkbenchServices services;
    WorkbenchParts parts;

    // Notices, waveform bookkeeping, the setup button and the quick start.
    StatusNotices notices;
    juce::TextButton setupButton { "Check setup" };
    std::unique_ptr<QuickStartView> quickStartCard;
    juce::File markerFile;
    QuickStartFlags quickStart;
    bool startupFactsKnown = false;

    // The start-up cover and the look.
    StartupSurface startup;
    StartupOverlayClock overlay;
    bool overlayFocusAsked = false;
    visual::Style lookAndFeel;

    // The composer and its drafts.
    WorkbenchMode mode = WorkbenchMode::braxel;
    GenerationFlow flow;
    std::unique_ptr<RecipeView> recipe;
    juce::Slider variationSlider, continuationSlider;
    juce::TextButton review;
    std::unique_ptr<AdvancedView> advancedPanel;
    std::unique_ptr<RegionEditorView> regionEditor;
    juce::TextButton editSource { "EDIT SOURCE" }, sourceButton { "CHOOSE WAV..." }, sourceToggle { "SOURCE" },
        resultToggle { "RESULT" }, soundButton { "SOUND" };
    juce::ComboBox classBox;
    juce::TextEditor amountField, startField, endField;

    // The button row, in the order of WorkbenchControl.
    std::array<juce::TextButton, (size_t) WorkbenchControl::volume + 1> row;
    std::array<std::unique_ptr<SoundTileView>, resultTileCount> resultTiles;
    std::array<std::unique_ptr<SoundTileView>, libraryTileCount> libraryTiles;

    PromptEditor prompt;
    juce::TextEditor durationField;
    SearchEditor searchEditor;
    juce::ComboBox candidatesBox;
    juce::ListBox libraryList;
    juce::Label emptyLabel, promptCounter;
    juce::Slider volumeSlider;
    std::unique_ptr<SeekBarView> seekBar;

    // Owned by pointer, created in this order and destroyed in the reverse order but for the
    // session, which goes first.
    std::unique_ptr<WaveformSource> waveforms;
    std::unique_ptr<PreviewPlayer> preview;
    std::unique_ptr<LabPane> lab;
    std::unique_ptr<SessionController> session;
    // The setup dialogs and choosers; it goes before everything else, so that no answer reaches a
    // workbench on its way out.
    std::unique_ptr<ConnectionRecovery> recovery;

    // The session's state and the workspace's own.
    SessionView view;
    juce::String pendingSelection;
    bool previewShowsSource = false, previewSourceFromRecord = false;
    // The source the preview shows, where a SOURCE / RESULT switch resumes, and the sounds whose
    // audio the session was asked to fetch for their thumbnails.
    GenerationSource previewSourceView;
    double resumePosition = -1.0;
    bool resumePlaying = false;
    std::map<juce::String, GenerationSource> jobSources;
    juce::String lastSourceId;
    bool sourcePreviewedOnce = false;
    juce::uint64 seenPlayFailureCounter = 0;
    juce::uint64 latestDragOut = 0;
    std::vector<SoundItem> filteredLibrary, resultTileSounds;
    LibraryViewState library;
    juce::String classFilter;
    LibrarySortMode sortMode = LibrarySortMode::recent;
    ThumbnailRequests thumbnails;
    bool chooserOpen = false;
    std::unique_ptr<juce::KeyListener> promptKeys;
    juce::Rectangle<float> stageWaveform;
    bool advancedShown = false, volumeShown = false, promptExpanded = false;

    WorkbenchLayout layout;
    juce::Label status, tileCaption;
};

inline constexpr const char* safeDiagnosticsTitle = "QUORVANE Diagnostics";
inline constexpr const char* privateDiagnosticsTitle = "Diagnostics - local paths (private)";
} // namespace marrowick
