/*
 * Answers small questions about a session view, a sound or a prompt by reading the arguments
 * alone.
 */
#include "braxel/workbench/WorkbenchMode.h"

namespace marrowick
{
bool isJobSurfaceOf (const SessionView& view, WorkbenchMode mode)
{
    return (mode == WorkbenchMode::braxel && view.jobSurface == "braxel")
           || (mode == WorkbenchMode::play && view.jobSurface == "play");
}

std::optional<SoundItem> selectedSound (const SessionView& view)
{
    // An empty id means no selection and must not match an item whose own id is empty.
    if (view.selectedId.isEmpty())
        return std::nullopt;
    // An id found in both lists yields the BRAXEL result.
    for (const auto* list : { &view.braxelResults, &view.libraryItems })
        for (const auto& item : *list)
            if (item.artifactId == view.selectedId)
                return item;
    return std::nullopt;
}

bool isOnDisk (const SoundItem& sound) { return sound.cached && sound.file != juce::File(); }

bool isSendablePrompt (const juce::String& prompt)
{
    const auto length = prompt.trim().length();
    return length >= 1 && length <= 1000;
}
} // namespace marrowick
