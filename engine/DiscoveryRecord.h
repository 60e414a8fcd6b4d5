#pragma once

#include "core/Outcome.h"

#include <juce_core/juce_core.h>

namespace marrowick
{
// Where and how to reach a running engine, taken from its discovery record.
struct DiscoveryRecord
{
    juce::String baseUrl; // "http://127.0.0.1:<port>", no trailing slash
    juce::String token;   // the bearer credential; never written to a log or a message
    juce::String instanceId;
};

namespace discovery_messages
{
inline constexpr const char* fileInvalid = "Discovery file missing or invalid.";
inline constexpr const char* rejected = "Discovery record rejected.";
} // namespace discovery_messages

// Reads a discovery record. "Discovery file missing or
// invalid." for a file that is missing, not a plain file, of a wrong size or reached through a link;
// "Discovery record rejected." for one whose content is not text, does not parse or fails a member check.
Outcome<DiscoveryRecord> readDiscoveryRecord (const juce::File& file);

// Reads the discovery file whole as a JSON object (1 to 16384 bytes, a regular file with no link on its path);
// void otherwise.
juce::var readDiscoveryObject (const juce::File& file);
} // namespace marrowick
