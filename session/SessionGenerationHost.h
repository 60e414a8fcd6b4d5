#pragma once

#include "session/GenerationHost.h"
#include "session/SessionController.h"

namespace marrowick
{
// The session thread as the sound, source and draft handlers see it.
class SessionGenerationHost : public GenerationHost
{
public:
    explicit SessionGenerationHost (SessionController::Impl& session) : session (session) {}

    juce::File clientStateFolder() override;
    bool isConnected() override;
    bool holdLease() override;
    bool savedStorageTrusted() override;
    bool workspaceUnavailable() override;
    ArtifactReply getArtifactRecord (const juce::String& artifactId) override;
    AudioDownload downloadArtifactAudio (const juce::String& artifactId, const juce::File& target) override;
    void markDirty (int saveDelayMs) override;
    void publishView() override;

private:
    SessionController::Impl& session;
};
} // namespace marrowick
