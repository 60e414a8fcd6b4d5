#pragma once

#include "model/Project.h"

namespace marrowick::lab
{

// Mixer edits of insert chains and channel equalisers. They cannot break the clip rules and keep
// the chain rules by their own means (parameters normalised by the catalogue, equaliser values
// clamped), so they change the project in place. On false nothing has changed.

// Moves the insert to the index (clamped into the chain); the others keep their order.
bool moveInsert (Project& project, const juce::String& instanceId, int newIndex, juce::String& error);
bool removeInsert (Project& project, const juce::String& instanceId, juce::String& error);
bool setInsertBypass (Project& project, const juce::String& instanceId, bool bypass, juce::String& error);
// Stores the catalogue's normalised form of the value.
bool setInsertParameter (Project& project, const juce::String& instanceId, const juce::String& parameterId,
                         double value, juce::String& error);
// Takes the equaliser with every value clamped into its range.
bool setChannelEq (Project& project, const juce::String& channelId, const ChannelEq& eq, juce::String& error);

} // namespace marrowick::lab
