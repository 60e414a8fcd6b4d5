// Switching the workspace mode and the settings menu of the workbench.
#include "braxel/Workbench.h"

#include "braxel/workbench/SettingsMenu.h"
#include "visual/MenuPopup.h"
#include "visual/Palette.h"

namespace marrowick
{
void Workbench::setWorkspaceMode (WorkbenchMode newMode) { ctl->setWorkspaceMode (newMode); }

void Workbench::showSettingsMenu()
{
    // The entries are built from the state at the moment of opening; the result is judged later
    // against the state at that time.
    auto menu = buildPopupMenu (settingsMenu (ctl->view(), visual::currentTheme() == visual::Theme::dark, recovery->connectionVariables()));
    menu.setLookAndFeel (&lookAndFeel);
    juce::Component::SafePointer<Workbench> weak (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&row[(size_t) WorkbenchControl::settings]),
                        [weak] (int result) {
                            if (weak != nullptr)
                                weak->settingsMenuAction (result);
                        });
}

void Workbench::settingsMenuAction (int result)
{
    using K = SettingsAction::Kind;
    // Shared by the two deferred paths below, the folder job and the theme change, which can both
    // finish after the workbench is gone.
    juce::Component::SafePointer<Workbench> weak (this);
    if (settingsEntryReadsFolders (result))
    {
        // Which folder exists is file work: decided in the background, opened back here.
        if (! services.runInBackground || ! services.libraryFolder)
            return;
        // The view, the session flag and the folder function are copied before the job starts, so
        // the job itself reads no workbench member. The weak pointer is only carried along and is
        // tested in the callAsync callback, on the message thread. Any action other than
        // openFolder ends there without effect.
        services.runInBackground ([weak, result, snapshot = ctl->view(), exists = ctl->hasSession(), folderOf = services.libraryFolder] {
            const SettingsContext context { snapshot, exists, true, folderOf(), [] (const juce::File& f) { return f.isDirectory(); } };
            const auto action = marrowick::settingsMenuAction (result, context);
            juce::MessageManager::callAsync ([weak, action] {
                if (weak != nullptr && action.kind == K::openFolder && weak->services.folders)
                    weak->services.folders->openFolder (action.folder);
            });
        });
        return;
    }

    // Whether the engine setup may change now is the recovery's own guard.
    const auto action = marrowick::settingsMenuAction (result, { ctl->view(), ctl->hasSession(), true, {}, nullptr });
    switch (action.kind)
    {
        case K::none:
        // Opening a folder belongs to the background branch above, so here it does nothing.
        case K::openFolder: break;
        case K::connect:
        case K::openConnectionRecovery:
        case K::chooseEngineFolder:
        case K::changeLibrary:
        case K::showDiagnostics:
        case K::showRecoveryMenu: recovery->handleSettingsAction (action); break;
        // The theme changes in a later message, after this handler has returned. `dark` is copied
        // because `action` is local to this call.
        case K::applyAppearance:
            juce::MessageManager::callAsync ([weak, dark = action.darkTheme] {
                if (weak != nullptr)
                    weak->applyAppearance (dark ? visual::Theme::dark : visual::Theme::light, true);
            });
            break;
        case K::showQuickStart:
            // The refresh comes last, after both the quick start request and the mode change have
            // reached the controller.
            ctl->requestQuickStart();
            ctl->setWorkspaceMode (WorkbenchMode::play);
            refreshControls();
            break;
    }
}
} // namespace marrowick
