#pragma once

#include "model/Project.h"

#include <string_view>
#include <unordered_set>

namespace marrowick::lab
{

// Whether the project is a state the LAB may hold, play and store. Changes nothing; a failed result
// holds the sentence of the first rule that fails.
[[nodiscard]] juce::Result validateProject (const Project& project);

// Ids seen so far, hashed and compared as their UTF-8 bytes (the framework's own string hash and
// ordering decode every character, which made them most of the time a large project took).
struct IdBytesHash
{
    size_t operator() (const juce::String& id) const noexcept { return std::hash<std::string_view>() (id.toRawUTF8()); }
};
struct IdBytesEqual
{
    bool operator() (const juce::String& a, const juce::String& b) const noexcept
    {
        return std::string_view (a.toRawUTF8()) == std::string_view (b.toRawUTF8());
    }
};
using IdSet = std::unordered_set<juce::String, IdBytesHash, IdBytesEqual>;

// At most eight known effects with fresh UUID instance ids (added to seenIds) and stored values
// that their descriptors would store unchanged.
bool isInsertChainValid (const std::vector<InsertSlot>& chain, IdSet& seenIds);

// Frequency 20..20000 Hz, gain -24..24 dB, Q 0.1..18 (bounds included; NaN fails).
bool isEqBandInRange (const EqBand& band);

} // namespace marrowick::lab
