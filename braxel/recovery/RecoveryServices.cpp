#include "braxel/recovery/RecoveryServices.h"

#include "visual/MenuPopup.h"

#include "engine/ConnectionFingerprint.h"
#include "engine/EngineLocator.h"
#include "engine/RepairCandidates.h"
#include "platform/Environment.h"
#include "platform/FileBrowser.h"
#include "visual/StyledAlert.h"

namespace marrowick
{
RecoveryProbes RecoveryProbes::ofThisMachine()
{
    RecoveryProbes p;
    p.fingerprint = [] { return connectionFingerprint (runtimeConnectionFile()); };
    p.candidates = [] {
        return buildRepairCandidates (runtimeConnectionFile(), installedConnectionFiles(), standaloneWorkspaceFolders());
    };
    p.savedConnection = [] { return readSavedConnection (runtimeConnectionFile()); };
    p.engineFolders = [] (const juce::File& hint) { return engineFolderCandidates (hint); };
    p.isFolder = [] (const juce::File& f) { return f.isDirectory(); };
    p.documents = [] { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory); };
    p.freeWorkspaceFolder = [] (const juce::File& parent) { return firstFreeWorkspaceFolder (parent); };
    return p;
}

namespace
{
// A pop-up menu closes at once when none of the program's windows has the focus, as happens for a
// moment after an alert closed and before the desktop gives the focus back. The menu checks the
// framework's own record of it (the process is in front once the framework has handled the
// window's focus event, which comes after the X server already reports the focus) and closes if
// it is missing for 10 ms. So the menu opens once the owner's window has the focus and the
// framework knows it, on two checks 20 ms apart, as the desktop may still move the focus once more
// right after an alert closed (or after three seconds in any case). A menu whose owner is gone
// answers 0, as a dismissed one.
void showOnceFocused (juce::Component::SafePointer<juce::Component> owner, std::function<void()> show, int triesLeft,
                      bool focusedBefore = false)
{
    auto* peer = owner != nullptr ? owner->getPeer() : nullptr;
    const bool focused = peer != nullptr && peer->isFocused() && juce::Process::isForegroundProcess();
    if (peer == nullptr || (focused && focusedBefore) || triesLeft <= 0)
    {
        show();
        return;
    }
    juce::Timer::callAfterDelay (20, [owner, show = std::move (show), triesLeft, focused]() mutable {
        showOnceFocused (owner, std::move (show), triesLeft - 1, focused);
    });
}
} // namespace

RecoveryServices RecoveryServices::forComponent (juce::Component& owner, std::function<juce::Component*()> menuAnchor,
                                                 juce::LookAndFeel& style, std::function<void (Job)> runInBackground)
{
    RecoveryServices s;
    juce::Component::SafePointer<juce::Component> weakOwner (&owner);
    juce::WeakReference<juce::LookAndFeel> weakStyle (&style);
    s.showAlert = [weakOwner] (const AlertSpec& spec, std::function<void (int)> then) {
        visual::showStyledAlert (spec.options (weakOwner.getComponent()), std::move (then));
    };
    s.showMenu = [weakOwner, weakStyle, menuAnchor] (const std::vector<MenuEntry>& entries, std::function<void (int)> then) {
        auto show = [weakOwner, weakStyle, menuAnchor, menu = buildPopupMenu (entries), then = std::move (then)]() mutable {
            if (weakOwner == nullptr)
            {
                then (0);
                return;
            }
            auto* anchor = menuAnchor ? menuAnchor() : nullptr;
            if (anchor == nullptr)
                anchor = weakOwner.getComponent();
            menu.setLookAndFeel (weakStyle.get());
            menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (anchor), std::move (then));
        };
        showOnceFocused (weakOwner, std::move (show), 150);
    };
    // The one chooser lives as long as these services (so as long as their workspace); opening
    // another deletes the earlier one.
    auto active = std::make_shared<std::unique_ptr<juce::FileChooser>>();
    s.chooseFolder = [active] (const FolderChooserRequest& request, std::function<void (const juce::File&)> then) {
        *active = std::make_unique<juce::FileChooser> (request.title, request.initialFolder, juce::String(), true);
        (*active)->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                                [then = std::move (then)] (const juce::FileChooser& chooser) { then (chooser.getResult()); });
    };
    s.runInBackground = std::move (runInBackground);
    // Starting the file browser is left to the background thread too, through the one safe path.
    s.openFolder = [run = s.runInBackground] (const juce::File& folder) {
        if (run)
            run ([folder] { (void) platform::openFolderInFileBrowser (folder); });
    };
    s.post = [] (Job job) { juce::MessageManager::callAsync (std::move (job)); };
    s.environment = [] (const char* name) { return platform::environmentValue (name); };
    s.probes = RecoveryProbes::ofThisMachine();
    return s;
}
} // namespace marrowick
