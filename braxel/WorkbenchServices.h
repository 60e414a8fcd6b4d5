#pragma once

#include "braxel/FolderService.h"
#include "braxel/WavFileChooser.h"
#include "braxel/WorkbenchControllerServices.h"
#include "braxel/WorkbenchParts.h"
#include "braxel/WorkbenchRuns.h"
#include "braxel/recovery/RecoveryServices.h"
#include "visual/Theme.h"

#include <functional>
#include <memory>
#include <optional>

namespace marrowick
{
// What the workbench takes from outside, so tests can answer for the session, the disk, the
// clipboard, the background thread, the desktop and the parts still to come. Its controller takes
// the share it needs (the session, the background thread, the clock and the start-up facts).
struct WorkbenchServices : WorkbenchControllerServices
{
    std::function<void (const juce::String&)> copyToClipboard;
    std::function<bool()> reducedMotion;
    // The Diagnostics report (file work).
    std::function<juce::String (bool showLocalPaths, const SessionView&)> diagnosticsReport;
    // Saves the chosen appearance (file work).
    std::function<void (visual::Theme)> saveAppearance;
    // The saved appearance as the program reads it at start, and the file it lives in (file work).
    std::function<visual::Theme()> loadAppearance;
    std::function<juce::File()> appearanceFile;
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
    // The verification runs the timer dispatches from the run state; without them nothing is run.
    std::shared_ptr<WorkbenchRuns> runs;
    WorkbenchParts parts;
};
} // namespace marrowick
