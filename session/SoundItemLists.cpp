/*
 * Finds and replaces sounds by artifact id across three lists and the selection. SoundItemLists
 * holds references, so a replacement changes the owner's state directly, while a lookup returns a
 * copy.
 */
#include "session/SoundItemLists.h"

namespace marrowick
{
std::optional<SoundItem> findSoundItem (const SoundItemLists& lists, const juce::String& artifactId)
{
    // An empty id names no sound, not the empty selection.
    if (artifactId.isEmpty())
        return std::nullopt;
    for (const auto* list : { &lists.braxelResults, &lists.libraryItems, &lists.labResults })
        for (const auto& item : *list)
            if (item.artifactId == artifactId)
                return item;
    if (lists.selectedItem.artifactId == artifactId)
        return lists.selectedItem;
    return std::nullopt;
}

void updateSoundItem (SoundItemLists& lists, const SoundItem& item)
{
    // A default-constructed selection has an empty id, so without this return an item with no id
    // would overwrite it.
    if (item.artifactId.isEmpty())
        return;
    if (lists.selectedItem.artifactId == item.artifactId)
        lists.selectedItem = item;
    for (auto* list : { &lists.braxelResults, &lists.libraryItems, &lists.labResults })
        for (auto& entry : *list)
            if (entry.artifactId == item.artifactId)
                entry = item;
}
} // namespace marrowick
