#pragma once

#include "session/EngineHttpClient.h"
#include "session/SessionCommand.h"
#include "session/SessionView.h"

namespace marrowick
{
// The kept sounds the engine lists, each once, with the records they were read from.
struct LibraryListing
{
    juce::Result result = juce::Result::ok();   // fails with the user's sentence
    std::vector<SoundItem> items;               // kept, in the engine's order
    std::vector<juce::var> records;             // the record of each item
};

// The session's requests about the engine's Library: the listing of the kept sounds, keeping a
// sound and bouncing a rendered file into it. The caller holds the lease and applies what comes back
// to the session's state; the requests go through the session's client on the session thread.
class LibraryRequests
{
public:
    explicit LibraryRequests (EngineHttpClient& http) : http (http) {}

    [[nodiscard]] LibraryListing list();
    [[nodiscard]] juce::Result keep (const juce::String& artifactId);
    // The outcome carries the request's id and name.
    [[nodiscard]] BounceResult bounce (const session_command::BounceFileToLibrary& request);

private:
    EngineHttpClient& http;

    JUCE_DECLARE_NON_COPYABLE (LibraryRequests)
};
} // namespace marrowick
