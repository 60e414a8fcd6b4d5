/*
 * Switches the workspace's mode and returns, as a ModeSwitch, what remains to be done to the
 * preview, the focus, LAB playback and the session. The mode and the flow are changed here
 * directly. Both composer modes share one composer, so the old mode's draft is stored before the
 * new one's is loaded.
 */
#include "braxel/workbench/WorkspaceModes.h"

namespace marrowick
{
namespace
{
// The selected sound when it is a kept Library sound whose audio is local.
std::optional<SoundItem> selectedLibrarySound (const SessionView& view)
{
    for (const auto& item : view.libraryItems)
        if (view.selectedId.isNotEmpty() && item.artifactId == view.selectedId && isOnDisk (item))
            return item;
    return std::nullopt;
}

bool isComposerMode (WorkbenchMode m) { return m == WorkbenchMode::play || m == WorkbenchMode::braxel; }
} // namespace

ModeSwitch setWorkspaceMode (GenerationFlow& flow, WorkbenchMode& mode, WorkbenchMode to, const SessionView& view,
                           const PreviewStatus& preview, bool sessionExists)
{
    ModeSwitch s;
    if (to == mode)
        return s;
    s.changed = true;
    const auto from = mode;
    const auto librarySound = selectedLibrarySound (view);
    auto key = preview.key;

    if (to == WorkbenchMode::lab)
        s.stopPreview = s.dropFocus = true;
    if (from == WorkbenchMode::lab)
    {
        s.stopLabPlayback = s.dropFocus = true;
        if (key.startsWith ("lab:"))
        {
            s.unloadPreview = true;
            key.clear();
            // The LAB sound is unloaded in either case; a selected Library sound is also named for
            // loading.
            if (librarySound)
            {
                s.loadSoundId = key = librarySound->artifactId;
                s.loadSoundFile = librarySound->file;
            }
        }
    }

    // This has to run before loadDraftIntoControls below, or the old mode's edits would be lost.
    if (flow.draftsLoaded && isComposerMode (from))
        flow.draftOf (from) = draftFromComposer (flow.composer, from);

    flow.selectFirstNewResult = false;
    if (sessionExists)
        s.commands.push_back (WorkbenchCommand::setSelectFirstResult (false));

    // A source stays in the preview only when entering BRAXEL; otherwise the selected Library
    // sound replaces it, or the preview is unloaded.
    if (to != WorkbenchMode::braxel && key.startsWith ("source:"))
    {
        if (librarySound)
        {
            s.loadSoundId = librarySound->artifactId;
            s.loadSoundFile = librarySound->file;
        }
        else
            s.unloadPreview = true;
    }

    mode = to;
    if (flow.draftsLoaded && isComposerMode (to))
        loadDraftIntoControls (flow.composer, flow.draftOf (to), to);
    return s;
}

WorkbenchMode initialMode (const QuickStartFlags& flags)
{
    return flags.firstRun || flags.pending ? WorkbenchMode::play : WorkbenchMode::braxel;
}
} // namespace marrowick
