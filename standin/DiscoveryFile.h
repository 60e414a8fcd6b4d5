#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <sys/types.h>

namespace marrowick::standin
{
// The record a running engine publishes for its clients: LOCALAPPDATA/Marrowick/run/discovery.json.
struct DiscoveryRecord
{
    int port = 0;
    std::string token;
    std::string instanceId;
    pid_t pid = 0;
    std::string codeHash;

    std::string toJson() const;
    // False when the file is missing, of a wrong size or lacks a member a client requires.
    static bool read (const juce::File& file, DiscoveryRecord& record);
};

juce::File discoveryFileIn (const juce::File& localAppData);

// Written beside the target and moved over it, so a reader never sees a partial record.
bool publishDiscovery (const juce::File& file, const DiscoveryRecord& record);
// The "pid" of whatever record is there (0 when none can be read), valid or not.
pid_t publisherOf (const juce::File& file);
// Removes the record only while it still names this engine process (a newer engine's record stays).
void withdrawDiscovery (const juce::File& file, pid_t publisher);
} // namespace marrowick::standin
