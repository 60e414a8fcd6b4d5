#pragma once

#include "braxel/FolderService.h"
#include "braxel/WavFileChooser.h"
#include "braxel/WorkbenchParts.h"
#include "braxel/recovery/RecoveryServices.h"
#include "braxel/workbench/WorkbenchState.h"
#include "session/SessionController.h"
#include "visual/Theme.h"

#include <functional>
#include <memory>
#include <optional>

namespace marrowick
{
// What the workbench learns from the disk before its session starts: the folders, whether this
// is a new installation and the quick-start marker.
struct WorkbenchStartupFacts
{
    juce::File stateFolder, labRoot;
    QuickStartFlags quickStart;
};

// Reads the facts from this machine's state folder and LAB root. File work: never on the message
// thread.
WorkbenchStartupFacts readWorkbenchStartupFacts();

// What the workbench takes from outside, so tests can answer for the session, the disk, the
// clipboard, the background thread, the desktop and the parts still to come.
struct WorkbenchServices
{
    // The session, created last with the first-run flag.
    std::function<std::unique_ptr<SessionController> (SessionController::Listener, bool firstRun)> makeSession;
    // Runs file work away from the message thread; results come back through the message queue.
    std::function<void (std::function<void()>)> runInBackground;
    std::function<void (const juce::String&)> copyToClipboard;
    std::function<bool()> reducedMotion;
    // Milliseconds of a monotonic clock.
    std::function<double()> clock;
    // File work, run through runInBackground. Without it nothing is read: no folder is known.
    std::function<WorkbenchStartupFacts()> readStartupFacts;
    // The Diagnostics report (file work).
    std::function<juce::String (bool showLocalPaths, const SessionView&)> diagnosticsReport;
    // Saves the chosen appearance (file work).
    std::function<void (visual::Theme)> saveAppearance;
    // The Library folder as the saved connection names it (file work).
    std::function<juce::File()> libraryFolder;
    // The native folder choosers (the connection recovery's too) and the file browser.
    std::shared_ptr<FolderService> folders;
    // The connection recovery's file work and the environment it reads; when not set, this
    // machine's (the runtime connection file beside the program, the process environment).
    std::optional<RecoveryProbes> recoveryProbes;
    std::function<juce::String (const char* name)> environment;
    // The "Choose source WAV" and "Export final WAV" choosers; without it neither opens.
    std::shared_ptr<WavFileChooser> wavFiles;
    WorkbenchParts parts;
};
} // namespace marrowick
