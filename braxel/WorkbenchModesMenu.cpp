// Switching the workspace mode and the settings menu of the workbench.
#include "braxel/Workbench.h"

#include "braxel/workbench/SettingsMenu.h"
#include "braxel/workbench/WorkspaceModes.h"
#include "visual/MenuPopup.h"
#include "visual/Palette.h"

namespace marrowick
{
void Workbench::setWorkspaceMode (WorkbenchMode newMode)
{
    const auto s = marrowick::setWorkspaceMode (flow, mode, newMode, view, previewStatus(), session != nullptr);
    if (! s.changed)
        return;
    if (s.stopPreview)
        preview->stop();
    if (s.stopLabPlayback)
        lab->stopPlayback();
    if (s.dropFocus)
        if (auto* focused = juce::Component::getCurrentlyFocusedComponent(); focused != nullptr && isParentOf (focused))
            focused->giveAwayKeyboardFocus();
    if (s.unloadPreview)
    {
        preview->unload();
        previewShowsSource = previewSourceFromRecord = false;
    }
    if (s.loadSoundId.isNotEmpty())
    {
        double length = 0.0;
        for (const auto& item : view.libraryItems)
            if (item.artifactId == s.loadSoundId)
                length = item.duration;
        preview->load (s.loadSoundId, s.loadSoundFile, length, false);
        previewShowsSource = previewSourceFromRecord = false;
    }
    send (s.commands);
    if (flow.draftsLoaded && (mode == WorkbenchMode::play || mode == WorkbenchMode::braxel))
        loadComposerIntoControls();
    volumeShown = false;
    refreshControls();
    resized();
    repaint();
}

void Workbench::showSettingsMenu()
{
    auto menu = buildPopupMenu (settingsMenu (view, visual::currentTheme() == visual::Theme::dark, recovery->connectionVariables()));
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
    juce::Component::SafePointer<Workbench> weak (this);
    if (settingsEntryReadsFolders (result))
    {
        // Which folder exists is file work: decided in the background, opened back here.
        if (! services.runInBackground || ! services.libraryFolder)
            return;
        services.runInBackground ([weak, result, snapshot = view, exists = session != nullptr, folderOf = services.libraryFolder] {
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
    const auto action = marrowick::settingsMenuAction (result, { view, session != nullptr, true, {}, nullptr });
    switch (action.kind)
    {
        case K::none:
        case K::openFolder: break;
        case K::connect:
        case K::openConnectionRecovery:
        case K::chooseEngineFolder:
        case K::changeLibrary:
        case K::showDiagnostics:
        case K::showRecoveryMenu: recovery->handleSettingsAction (action); break;
        case K::applyAppearance:
            juce::MessageManager::callAsync ([weak, dark = action.darkTheme] {
                if (weak != nullptr)
                    weak->applyAppearance (dark ? visual::Theme::dark : visual::Theme::light, true);
            });
            break;
        case K::showQuickStart:
            requestQuickStart (quickStart);
            setWorkspaceMode (WorkbenchMode::play);
            refreshControls();
            break;
    }
}
} // namespace marrowick
