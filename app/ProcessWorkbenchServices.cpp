#include "app/ProcessWorkbenchServices.h"

#include "BuildRevision.h"
#include "app/Diagnostics.h"
#include "app/UiPreferences.h"
#include "app/WorkbenchLab.h"
#include "lab/LabSourcePanel.h"
#include "braxel/WorkbenchComposerParts.h"
#include "braxel/WorkbenchRealParts.h"
#include "engine/ClientFolders.h"
#include "platform/Environment.h"
#include "proof/VerificationRuns.h"
#include "session/SavedSessionStorage.h"
#include "session/SessionEngineSetupServices.h"
#include "visual/DesktopAppearance.h"

namespace marrowick
{
lab::LabWorkspace::Options programLabOptions()
{
    lab::LabWorkspace::Options options;
    options.soundFiles = lab::makeDesktopSoundFilesChooser();
    options.projectChooser = lab::makeDesktopProjectChooser();
    options.textEntry = lab::makeDesktopTextEntryDialog();
    options.folderReveal = lab::makeDesktopFolderReveal();
    options.panels.sourcePanel = [] { return std::make_unique<lab::LabSourcePanel>(); };
    options.panels.reviewShelf = [] { return std::make_unique<lab::LabReviewShelf>(); };
    return options;
}

WorkbenchServices processWorkbenchServices()
{
    WorkbenchServices services;
    services.makeSession = [] (SessionController::Listener listener, bool firstRun) {
        auto environment = SessionEnvironment::fromProcess (makeSessionEngineSetup(), std::make_shared<SavedSessionStorage>());
        // Connects at once: the session queues the connect before its thread starts.
        return std::make_unique<SessionController> (std::move (listener), firstRun, true, std::move (environment));
    };
    // One thread, so background writes happen in the order they were asked for; the pool goes
    // with the last copy of this function, waiting for a job that is still running.
    auto pool = std::make_shared<juce::ThreadPool> (1);
    services.runInBackground = [pool] (std::function<void()> job) { pool->addJob (std::move (job)); };
    services.copyToClipboard = [] (const juce::String& text) { juce::SystemClipboard::copyTextToClipboard (text); };
    services.reducedMotion = [] { return marrowick::reducedMotion(); };
    services.clock = [] { return juce::Time::getMillisecondCounterHiRes(); };
    services.readStartupFacts = [] { return readWorkbenchStartupFacts(); };
    services.diagnosticsReport = [] (bool showLocalPaths, const SessionView& view) {
        return diagnosticsReport (showLocalPaths, view, buildRevision);
    };
    services.saveAppearance = [] (visual::Theme theme) { (void) writeUiPreferences (theme); };
    services.loadAppearance = [] { return readUiPreferences(); };
    services.appearanceFile = [] { return uiPreferencesFile(); };
    services.libraryFolder = [] { return libraryDirectory(); };
    services.folders = makeDesktopFolderService();
    // The connection recovery reads this machine's files and the process environment.
    services.recoveryProbes = RecoveryProbes::ofThisMachine();
    services.environment = [] (const char* name) { return platform::environmentValue (name); };
    // The preview plays on the default audio output; thumbnails come from the client state folder.
    useRealPreviewParts (services.parts, {});
    // The LAB page plays through the preview's device.
    useLabWorkspace (services.parts, programLabOptions);
    // The composer's recipe, advanced card and quick start.
    services.parts = withComposerParts (std::move (services.parts));
    services.wavFiles = makeDesktopWavChooser();
    // The verification runs, which start only from a run request (nothing in the program places one).
    services.runs = makeProgramRuns();
    return services;
}
} // namespace marrowick
