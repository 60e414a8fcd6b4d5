#pragma once

#include "model/Project.h"

#include <string_view>
#include <unordered_set>

namespace marrowick::lab
{

// Whether the project is a state the LAB may hold, play and store. Changes nothing; a failed result
// holds the sentence of the first rule that fails.
[[nodiscard]] juce::Result validateProject (const Project& project);

// Ids seen so far, as views of the UTF-8 bytes of the checked project's own texts, which must
// outlive the set (the framework's own string hash and ordering decode every character, which
// made them most of the time a large project took).
using IdSet = std::unordered_set<std::string_view>;

inline std::string_view idBytes (const juce::String& id) { return id.toRawUTF8(); }

// At most eight known effects with fresh UUID instance ids (added to seenIds) and stored values
// that their descriptors would store unchanged.
bool isInsertChainValid (const std::vector<InsertSlot>& chain, IdSet& seenIds);

// Frequency 20..20000 Hz, gain -24..24 dB, Q 0.1..18 (bounds included; NaN fails).
bool isEqBandInRange (const EqBand& band);

} // namespace marrowick::lab
