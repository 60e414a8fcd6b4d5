#pragma once

#include "session/GenerationHost.h"
#include "session/SessionView.h"

namespace marrowick
{
// The job record beyond what the view shows: persisted with the saved session.
struct SessionJobRecord
{
    juce::String requestId;
    juce::String instanceId;
    juce::StringArray resultIds;
    juce::StringArray unavailableResultIds;
};

// What a restore tells the session beyond the state it applied: the reader's sentence (empty when the
// file read cleanly or is absent), and `unreadable` when a corrupt file stays where it is.
struct [[nodiscard]] RestoreNotice
{
    juce::String message;
    bool unreadable = false;
};

// Reading and writing the saved session ("session.json" in the client state folder) on the session
// thread. Both act only on the folder they are given.
class SessionStorage
{
public:
    virtual ~SessionStorage() = default;

    virtual bool sessionFileExists (const juce::File& stateFolder) = 0;
    // Writes the whole saved session; fails with a message when nothing was written.
    [[nodiscard]] virtual juce::Result save (const juce::File& stateFolder, const SessionView& state, const SessionJobRecord& job,
                                             const juce::var& modeDrafts) = 0;
    // Applies the saved session to the state. `unsafe`: never move a corrupt file aside.
    virtual RestoreNotice restore (const juce::File& stateFolder, bool unsafe, SessionView& state, SessionJobRecord& job,
                                   juce::var& modeDrafts) = 0;
    // The session's artifact metadata, from which the selected sound's record is saved and into
    // which a restored one goes.
    virtual void useArtifactMetadata (ArtifactMetadata*) {}
};
} // namespace marrowick
