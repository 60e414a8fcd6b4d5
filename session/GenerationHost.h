#pragma once

#include "session/AudioDownload.h"

#include <juce_core/juce_core.h>

#include <map>

namespace marrowick
{
// Artifact id -> the engine's artifact record exactly as received.
using ArtifactMetadata = std::map<juce::String, juce::var>;

// The engine's answer to an artifact metadata request: HTTP status (0 when none arrived), the
// parsed record, and for a status outside 200-299 the sentence the user sees.
struct ArtifactReply
{
    int status = 0;
    juce::var record;
    juce::String failureMessage;
};

// What the sound, source and draft handlers need of the session that runs them: its engine
// connection, its saved-state checks and its publication. The session controller implements it
// on the session thread.
class GenerationHost
{
public:
    virtual ~GenerationHost() = default;

    virtual juce::File clientStateFolder() = 0;
    virtual bool isConnected() = 0;
    virtual bool holdLease() = 0;
    // The saved connection is unchanged and either the state folder override is in force or the
    // saved state checks out: only then may audio be fetched into the state folder.
    virtual bool savedStorageTrusted() = 0;
    virtual bool workspaceUnavailable() = 0;
    // GET "/v1/artifacts/" + id with a 3000 ms time-out.
    virtual ArtifactReply getArtifactRecord (const juce::String& artifactId) = 0;
    // Downloads "/v1/artifacts/" + id + "/audio" into target, expecting the id as its SHA-256.
    virtual AudioDownload downloadArtifactAudio (const juce::String& artifactId, const juce::File& target) = 0;
    virtual void markDirty (int saveDelayMs) = 0;
    virtual void publishView() = 0;
};
} // namespace marrowick
