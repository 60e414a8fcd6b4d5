#pragma once

#include "session/SoundItem.h"

#include <optional>
#include <vector>

namespace marrowick
{
// The session's lists of known sounds, as its published state holds them.
struct SoundItemLists
{
    std::vector<SoundItem>& braxelResults;
    std::vector<SoundItem>& libraryItems;
    std::vector<SoundItem>& labResults;
    SoundItem& selectedItem;
};

// The first item with exactly this id: BRAXEL results, Library items, LAB results, then the selection.
std::optional<SoundItem> findSoundItem (const SoundItemLists& lists, const juce::String& artifactId);

// Replaces the selection and every list entry that carry the item's id.
void updateSoundItem (SoundItemLists& lists, const SoundItem& item);
} // namespace marrowick
