/*
 * Picks the caption for the result tiles, from playback failure down to the ordinary results
 * message, stopping at the first that applies.
 */
#include "braxel/workbench/TileCaption.h"

#include <optional>

namespace marrowick
{
juce::String tileCaption (const SessionView& view, const StatusNotices& notices, WorkbenchMode mode, bool previewFailed,
                          const juce::String& selectedId, double nowMs)
{
    if (mode != WorkbenchMode::play && mode != WorkbenchMode::braxel)
        return {};
    if (previewFailed)
        return "Could not play this recording.";
    const auto& failed = view.selectFailureMessage;
    if (notices.failedSelectionMode == mode && nowMs < notices.failedSelectionDeadline && failed.isNotEmpty())
        return failed;
    // Once the timed sentence has run out, a shorter one stays while the failed sound is still the
    // selected one.
    if (view.selectFailureId.isNotEmpty() && view.selectFailureId == selectedId && failed.isNotEmpty())
    {
        std::optional<SoundItem> selected;
        // The loops run on after a match; `! selected` keeps the first, so results go before
        // Library items.
        for (const auto* list : { &view.braxelResults, &view.libraryItems })
            for (const auto& s : *list)
                if (! selected && s.artifactId == selectedId)
                    selected = s;
        if (! selected && view.selectedItem.artifactId == selectedId && selectedId.isNotEmpty())
            selected = view.selectedItem;
        // A sound that is cached after all falls through to the results message.
        if (! selected || ! selected->cached)
            return "Selected sound unavailable.";
    }
    // The deadline is set by takeViewNotices when the message changes; the text comes from the
    // view.
    if (isJobSurfaceOf (view, mode) && ! view.resultsRecoveryPending && nowMs < notices.messageDeadline)
        return view.resultsNotice;
    return {};
}
} // namespace marrowick
