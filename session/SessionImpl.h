#pragma once

#include "session/EngineHttpClient.h"
#include "session/EngineLease.h"
#include "session/GenerationSourceChoice.h"
#include "session/JobTracker.h"
#include "session/LibraryRequests.h"
#include "session/SessionController.h"
#include "session/SessionGenerationHost.h"
#include "session/SoundCacheFetch.h"
#include "session/SoundItemLists.h"

#include <atomic>
#include <deque>
#include <memory>
#include <optional>

namespace marrowick
{
// The session thread ("Marrowick session") and everything it owns. Only the thread touches the state;
// the UI side touches only the queue (under its lock), the wake-up, the two atomic flags and the
// alive flag. The thread orchestrates its collaborators: the lease and its health checks, the job
// it follows and the Library requests, all on the one HTTP client.
class SessionController::Impl : public juce::Thread
{
public:
    Impl (SessionController::Listener listener, bool firstRun, bool autoConnect, SessionEnvironment environment);
    ~Impl() override;

    void enqueueCommand (SessionCommand command);
    void run() override;

    // --- thread and queue
    bool cancelCheck() const { return threadShouldExit(); }
    double now() const { return env.clock(); }
    bool queueEmpty();
    void handleCommand (const SessionCommand& command);
    bool guardAllows (SessionCommandKind kind);
    bool lightCheck();
    void doIdleWork();
    int roundWaitMs();
    void runExitSteps();
    void applyPromptDraft (const session_command::SetPromptDraft& command);
    void applyPromptDraft (const juce::String& prompt, double durationSec, int variants);
    void applyPlayRecipe (const session_command::ApplyPlayRecipe& command);
    void markDirty (double delayMs);
    void cancelActiveJob();
    // The options draft takes the session source and is kept under its operation.
    void keepOptionsDraft();

    // --- the handlers of the commands, one per kind
    void handle (const session_command::Connect&);
    void handle (const session_command::LocateEngine&);
    void handle (const session_command::RepairConnection&);
    void handle (const session_command::SetPromptDraft&);
    void handle (const session_command::Generate&);
    void handle (const session_command::CancelJob&);
    void handle (const session_command::SelectResult&);
    void handle (const session_command::KeepResult&);
    void handle (const session_command::RequestLibrary&);
    void handle (const session_command::ExportResult&);
    void handle (const session_command::ChangeGenerationOptions&);
    void handle (const session_command::ChooseSourceFile&);
    void handle (const session_command::ChooseSourceArtifact&);
    void handle (const session_command::ClearGenerationSource&);
    void handle (const session_command::ApplyPlayRecipe&);
    void handle (const session_command::SetSelectFirstResult&);
    void handle (const session_command::SelectForPlay&);
    void handle (const session_command::BounceFileToLibrary&);

    // --- generation, results and sounds
    SourceDraft sourceDraft();
    void chooseSource (const std::function<bool (SourceDraft&)>& choose);
    SoundItemLists lists() { return { state.braxelResults, state.libraryItems, state.labResults, state.selectedItem }; }
    void pollJob (bool recovery);
    void recoverResultsFromOtherInstance();
    // Makes a result of the job local: its known item's audio, else its record and audio. After
    // a failure the user's message is put back as it was when `keepMessage` says so.
    bool fetchResult (const juce::String& id, SoundItem& item, int& status, const std::function<bool()>& keepMessage);
    // After a connect: the Library, the saved selection and the previous job.
    void reconnectResults();
    void selectSound (const juce::String& id, bool countFailures);
    void refreshLibrary();
    void keepSound (const juce::String& id);
    void exportWavCopy (const juce::File& target, const juce::String& id);
    std::optional<SoundItem> usableItem (const juce::String& id);

    // --- publication
    void publishView();
    void setUserMessage (const juce::String& text);
    void setFailure (const juce::String& code, const juce::String& message);

    // --- connection, lease and health
    void connectEngine (const SessionEngineSetup::EngineLocation* chosen);
    void releaseLease();
    void dropLease();
    bool holdLease();
    void checkHealth();
    void loseEngine (const juce::String& message, const juce::String& code);
    bool checkSavedState();
    bool savedConnectionUnchanged();
    void locateEngine (const juce::File& folder);
    void repairConnection (const session_command::RepairConnection& command);

    // --- start-up check and saved session
    void verifyEngineInstallation (const SessionEngineSetup::EngineLocation* given);
    void restoreSession (bool allowFirstRunRecipe);
    bool saveSession();

    // --- state
    SessionController::Listener listener;
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
    std::atomic<bool> generateInFlight { false };
    std::atomic<bool> connectPending { false };
    // Set before a view showing the engine ready goes out, cleared when a connect, locate or repair
    // is accepted: a generate sent once the running connect has shown the engine ready is taken
    // (it runs after the connect), where one sent earlier in the connect is dropped.
    std::atomic<bool> readyShownSinceConnect { false };
    juce::CriticalSection queueLock;
    std::deque<SessionCommand> queue;

    SessionEnvironment env;
    SessionView state;
    juce::String lastPublishedMessage;
    juce::File clientStateFolder, openedStateFolder, openedLibraryFolder;
    bool sessionUnreadable = false;
    EngineHttpClient http;
    SessionEngineSetup::EngineLocation engineLocation;
    bool selectFirstResult = true;
    bool dirty = false;
    bool saveFailed = false;
    double saveDue = 0;
    juce::String activity { "background" };
    bool autoConnect = false;
    bool firstRun = false;
    std::atomic<bool> verificationCancel { false };

    // the collaborators
    EngineLease lease { http, [this] { return now(); }, juce::Uuid().toString() };
    JobTracker jobs { http, [this] { return now(); } };
    LibraryRequests library { http };

    // sounds, sources and drafts
    int lastFetchStatus = 0;
    juce::var modeDrafts { new juce::DynamicObject() };
    ArtifactMetadata metadata;
    SessionGenerationHost generationHost { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Impl)
};
} // namespace marrowick
