// The workbench as the host of the connection recovery: the services its dialogs, menus and
// choosers run on, and the commands and status message it asks for.
#include "braxel/Workbench.h"

namespace marrowick
{
RecoveryServices Workbench::recoveryServices()
{
    auto s = RecoveryServices::forComponent (
        *this, [this] { return &row[(size_t) WorkbenchControl::settings]; }, lookAndFeel, services.runInBackground);
    if (services.recoveryProbes)
        s.probes = *services.recoveryProbes;
    if (services.environment)
        s.environment = services.environment;
    // The choosers and the file browser are the workbench's own folder service, so that one chooser
    // is open at a time and tests answer them like the others.
    if (auto folders = services.folders)
    {
        s.chooseFolder = [folders] (const FolderChooserRequest& request, std::function<void (const juce::File&)> then) {
            folders->chooseFolder (request.title, request.initialFolder, std::move (then));
        };
        // Whether the folder still exists is looked at away from the message thread.
        s.openFolder = [folders, run = services.runInBackground] (const juce::File& folder) {
            if (run)
                run ([folders, folder] { (void) folders->openFolder (folder); });
        };
    }
    return s;
}

void Workbench::sendSetupCommand (const SetupCommand& command) { ctl->sendSetupCommand (command); }

void Workbench::showStatusMessage (const juce::String& text, int durationMs) { ctl->showNotice (text, durationMs); }
} // namespace marrowick
