#pragma once

#include "session/GenerationHost.h"
#include "session/SessionStorage.h"

namespace marrowick
{
// The session's saved-session file: "session.json" read, verified and written whole.
class SavedSessionStorage : public SessionStorage
{
public:
    // The session's artifact metadata: the selected sound's record is saved from it and a restored
    // one goes back into it. Without it the record is neither saved nor kept.
    explicit SavedSessionStorage (ArtifactMetadata* metadata = nullptr) : metadata (metadata) {}

    bool sessionFileExists (const juce::File& stateFolder) override;
    [[nodiscard]] juce::Result save (const juce::File& stateFolder,
                                     const SessionView& state,
                                     const SessionJobRecord& job,
                                     const juce::var& modeDrafts) override;
    RestoreNotice restore (const juce::File& stateFolder,
                           bool unsafe,
                           SessionView& state,
                           SessionJobRecord& job,
                           juce::var& modeDrafts) override;
    void useArtifactMetadata (ArtifactMetadata* map) override { metadata = map; }

private:
    ArtifactMetadata* metadata;
};
} // namespace marrowick
