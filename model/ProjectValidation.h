#pragma once

#include "model/Project.h"

#include <set>

namespace marrowick::lab
{

// Whether the project is a state the LAB may hold, play and store. Changes nothing; on false the
// error text holds the sentence of the first rule that fails.
bool validateProject (const Project& project, juce::String& error);

// At most eight known effects with fresh UUID instance ids (added to seenIds) and stored values
// that their descriptors would store unchanged.
bool isInsertChainValid (const std::vector<InsertSlot>& chain, std::set<juce::String>& seenIds);

// Frequency 20..20000 Hz, gain -24..24 dB, Q 0.1..18 (bounds included; NaN fails).
bool isEqBandInRange (const EqBand& band);

} // namespace marrowick::lab
