#pragma once

#include "session/OptionDrafts.h"
#include "session/SessionCommand.h"
#include "session/SessionEngineSetup.h"
#include "session/SessionStorage.h"
#include "session/SessionView.h"
#include "session/SessionWakeUp.h"

#include <functional>
#include <memory>

namespace marrowick
{
// What the session takes from its surroundings, so that tests can run it on a fake engine setup,
// a scripted clock and their own folders.
struct SessionEnvironment
{
    std::shared_ptr<SessionEngineSetup> setup;
    std::shared_ptr<SessionStorage> storage;
    // Milliseconds of a monotonic counter; the framework's high-resolution counter by default.
    std::function<double()> clock;
    // MW_CLIENT_STATE_DIR and MW_LAUNCHER_PATH as read at construction.
    juce::String stateFolderOverride;
    juce::String launcherPathOverride;
    // Hands a delivery to the message thread; the framework's message queue by default.
    std::function<void (std::function<void()>)> postToMessageThread;
    // Called on the session thread each time it found no command waiting and is about to wait for
    // one, so that a test can tell when everything it queued has been handled. None by default.
    std::function<void()> idle;
    // What the session thread sleeps on between rounds; a scripted clock signals it when it moves.
    // A wake-up of the session's own by default.
    std::shared_ptr<SessionWakeUp> wakeUp;

    // The environment variables of this process, the framework's clock.
    static SessionEnvironment fromProcess (std::shared_ptr<SessionEngineSetup> setup, std::shared_ptr<SessionStorage> storage);
};

// The UI's handle on the engine session: every operation queues a command for the session thread
// and returns at once; results arrive only as SessionView copies through the listener, on the
// message thread, and only while the controller exists.
class SessionController
{
public:
    using Listener = std::function<void (SessionView)>;

    SessionController (Listener listener, bool firstRun, bool autoConnect, SessionEnvironment environment);
    ~SessionController();

    void connect();
    void locateEngine (const juce::File& engineFolder);
    void repairConnection (const RepairChoice& choice, bool discardConfirmed);
    void setPromptDraft (const juce::String& prompt, double durationSec, int count);
    void generate (const juce::String& prompt, double durationSec, int count, const GenerationOptions& options);
    void generateForLab (const juce::String& prompt, double durationSec, int count, const GenerationOptions& options);
    void generatePlayRecipe (const ModeDraft& recipe);
    void cancelJob();
    void selectResult (const juce::String& resultId);
    void keepResult (const juce::String& artifactId);
    void requestLibrary();
    void exportResult (const juce::String& artifactId, const juce::File& destination);
    void changeGenerationOptions (const GenerationOptions& options, const juce::String& prompt);
    void chooseSourceFile (const juce::File& wavFile);
    void chooseSourceArtifact (const juce::String& artifactId);
    void clearGenerationSource();
    void applyPlayRecipe (const ModeDraft& recipe);
    void setSelectFirstResult (bool selectFirst);
    void selectForPlay (const juce::String& soundId, bool quiet);
    void bounceFileToLibrary (const juce::File& wavFile, const juce::String& name, const juce::var& lineage,
                              const juce::String& requestId);

    class Impl;

private:
    void enqueueCommand (SessionCommand command);

    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SessionController)
};
} // namespace marrowick
