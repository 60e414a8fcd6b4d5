#pragma once

#include "model/Project.h"

namespace marrowick::lab
{

// Mixer edits of insert chains and channel equalisers. They cannot break the clip rules and keep
// the chain rules by their own means (parameters normalised by the catalogue, equaliser values
// clamped), so they change the project in place. On failure nothing has changed.

// Moves the insert to the index (clamped into the chain); the others keep their order.
[[nodiscard]] juce::Result moveInsert (Project& project, const juce::String& instanceId, int newIndex);
[[nodiscard]] juce::Result removeInsert (Project& project, const juce::String& instanceId);
[[nodiscard]] juce::Result setInsertBypass (Project& project, const juce::String& instanceId, bool bypass);
// Stores the catalogue's normalised form of the value.
[[nodiscard]] juce::Result setInsertParameter (Project& project, const juce::String& instanceId, const juce::String& parameterId,
                                               double value);
// Takes the equaliser with every value clamped into its range.
[[nodiscard]] juce::Result setChannelEq (Project& project, const juce::String& channelId, const ChannelEq& eq);

} // namespace marrowick::lab
