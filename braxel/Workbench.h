#pragma once

#include "braxel/WorkbenchController.h"
#include "braxel/WorkbenchServices.h"
#include "braxel/PromptEditor.h"
#include "braxel/RunState.h"
#include "braxel/WorkbenchPainting.h"
#include "braxel/WorkbenchPaintedState.h"
#include "braxel/recovery/ConnectionRecovery.h"
#include "core/PostedWork.h"
#include "braxel/workbench/ControlRules.h"
#include "braxel/workbench/DragOutCopies.h"
#include "braxel/workbench/SoundExport.h"
#include "braxel/workbench/StartupOverlayTiming.h"
#include "braxel/workbench/WorkbenchLayout.h"
#include "visual/StartupSurface.h"
#include "visual/Style.h"

#include <array>
#include <memory>

namespace marrowick
{
// The main window's content and the generation workspace's component: the composer (prompt,
// operations, recipe, GENERATE), the result tiles and preview controls, the Library views, the LAB
// page and the start-up cover, their layout, painting, timer, keys, drops and menus. Its
// controller (WorkbenchController) holds the session and its latest view, the generation flow,
// the preview, the thumbnails, the Library listing and the LAB's requests; the workbench forwards
// the user's gestures to it, decides every control's state in refreshControls from the
// controller's state and its own, and refreshes what the controller's hooks ask for. It hosts the
// connection recovery, whose dialogs end in setup commands for the session.
class Workbench : public juce::Component,
                  public RecoveryHost,
                  public juce::FileDragAndDropTarget,
                  public juce::DragAndDropContainer,
                  private juce::Timer,
                  private juce::ListBoxModel
{
public:
    Workbench (visual::Theme initialTheme, WorkbenchServices services);
    ~Workbench() override;

    // The workspace without its window, which this component shows and forwards gestures to.
    WorkbenchController& controller() { return *ctl; }
    const SessionView& sessionView() const override { return ctl->view(); }
    StartupSurface& startupSurface() { return startup; }
    visual::Style& style() { return lookAndFeel; }
    WorkbenchMode workspaceMode() const { return ctl->mode(); }
    bool overlayActive() const { return overlay.active(); }
    const GenerationFlow& generationFlow() const { return ctl->flow(); }
    const WorkbenchLayout& currentLayout() const { return layout; }
    const QuickStartFlags& quickStartFlags() const { return ctl->quickStartFlags(); }
    const StatusNotices& statusNotices() const { return ctl->notices(); }
    bool hasSession() const override { return ctl->hasSession(); }
    ConnectionRecovery& connectionRecovery() { return *recovery; }

    // The children, for the window's tests and the parts that come later.
    juce::Component* control (WorkbenchControl c);
    juce::TextButton& button (WorkbenchControl c);
    juce::TextEditor& promptEditor() { return prompt; }
    SoundTileView& resultTile (int i) { return *resultTiles[(size_t) i]; }
    SoundTileView& libraryTile (int i) { return *libraryTiles[(size_t) i]; }
    juce::Label& statusLabel() { return status; }
    // The LAB page its parts' factory built.
    LabPane* labPane() { return lab.get(); }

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
    // The verification runs' requests and findings (read and written by the runs only).
    RunState& runState() { return runs; }
    // The services the workbench was given; the verification runs call the appearance's file work
    // through them directly (their tests answer for the program's).
    WorkbenchServices& runServices() { return services; }
    // For the verification runs: the recipe controls and audio fields show the composer's options;
    // the advanced card shows a copy of options (custom profiles when the engine lists some) or hides.
    void syncRecipeControls() { syncRecipe(); }
    void showAdvancedPanel (const GenerationOptions& options);
    void hideAdvancedPanel();
    bool advancedPanelShown() const { return advancedShown; }
    // One step of the 20 Hz timer, as the timer runs it; tests and benchmarks drive it directly.
    void runTimerStep();

    // The line at the bottom and the engine button's tooltip, from the stored view and the clock.
    StatusLine statusLine() const;
    juce::String engineStatusText() const;

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    // A click on the stage's waveform seeks the preview.
    void mouseDown (const juce::MouseEvent&) override;

    // The preview control: the preview and what it holds, for the parts that come later and tests.
    PreviewPlayer& previewPlayer() { return ctl->preview(); }
    PreviewStatus previewState() const { return ctl->previewStatus(); }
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
    // For the verification runs, which never return to the message loop while they drive the page:
    // waits until the dragged-out copies being staged are done and runs their completions. True
    // when none is left within the timeout.
    bool finishDragOutCopies (int timeoutMs);

    // The Library as filtered, sorted and paged, and the filter it was made with.
    const std::vector<SoundItem>& libraryListing() const { return ctl->libraryListing(); }
    LibraryFilter libraryFilter() const { return ctl->libraryFilter(); }
    const LibraryViewState& libraryState() const { return ctl->libraryState(); }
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
    void timerCallback() override;
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void returnKeyPressed (int row) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;

    void buildControls();
    void connectControls();
    void bindControllerHooks();
    void showDiagnosticsReport (const juce::String& report, bool showLocalPaths);
    RecoveryServices recoveryServices();

    WorkbenchState workbenchState() const;
    void loadComposerIntoControls();
    void syncRecipe();
    void connectPreviewControls();
    void confirmGeneration();
    void startGeneration();
    void applyControls (const WorkbenchControls& controls);
    void refreshTiles();
    void connectLibrary();
    void connectInput();
    void refreshCards();
    void showSourceMenu();
    void showSoundMenu();
    void showSortMenu();
    void showClassFilterMenu();
    void chooseSourceWav();
    ComposerScene composerScene() const;
    WorkbenchPaintedState paintedState() const;
    // Repaints the whole workspace and notes what that paints.
    void repaintWorkspace();
    void refreshLibraryRows();
    // Copies a dragged-out sound in the background; with `dragWhenStaged` the copy is then dragged
    // out of the window (a drop that came before the copy was ready).
    void stageDragOutCopy (const DragOutStaging& staging, bool dragWhenStaged);

    WorkbenchServices services;
    WorkbenchParts parts;

    // The setup button and the quick start.
    juce::TextButton setupButton { "Check setup" };
    std::unique_ptr<QuickStartView> quickStartCard;

    // The start-up cover and the look.
    StartupSurface startup;
    StartupOverlayClock overlay;
    bool overlayFocusAsked = false;
    visual::Style lookAndFeel;

    // The composer.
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

    // The session, the preview and the waveforms live in the controller; the LAB page, built on
    // the controller as its host, goes before it (after the session has ended).
    std::unique_ptr<WorkbenchController> ctl;
    std::unique_ptr<LabPane> lab;
    // The setup dialogs and choosers; it goes before everything else, so that no answer reaches a
    // workbench on its way out.
    std::unique_ptr<ConnectionRecovery> recovery;

    // The workspace's own state.
    juce::uint64 latestDragOut = 0;
    DragOutCopies dragOutCopies;
    // The staging jobs still running and their completions, in order.
    std::shared_ptr<std::atomic<int>> dragOutsStaging = std::make_shared<std::atomic<int>> (0);
    std::shared_ptr<PostedWork> dragOutPosts = std::make_shared<PostedWork>();
    bool chooserOpen = false;
    std::unique_ptr<juce::KeyListener> promptKeys;
    juce::Rectangle<float> stageWaveform;
    bool advancedShown = false, volumeShown = false, promptExpanded = false;

    WorkbenchLayout layout;
    RunState runs;
    // What was last handed to the painting, the quick start card and the list, so that a refresh
    // with nothing new touches none of them.
    std::optional<WorkbenchPaintedState> paintRequested;
    std::optional<std::pair<bool, bool>> quickStartEngineShown;
    std::optional<LibraryRowsShown> libraryRowsShown;
    juce::Label status, tileCaption;
};

inline constexpr const char* safeDiagnosticsTitle = "QUORVANE Diagnostics";
inline constexpr const char* privateDiagnosticsTitle = "Diagnostics - local paths (private)";
} // namespace marrowick
