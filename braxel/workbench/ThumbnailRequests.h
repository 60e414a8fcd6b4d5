#pragma once

#include "session/SoundItem.h"

#include <set>

namespace marrowick
{
// What a tile asks for a sound whose thumbnail the waveform cache does not hold yet.
struct ThumbnailAsk
{
    // Drop the request made while the file was missing, so that the new one is not ignored.
    bool forgetEarlierRequest = false;
    // Mark the sound wanted in the cache: its file is there now.
    bool markWanted = false;
    bool requestThumbnail = false;
    // Fetch the sound's audio without reporting a failure (the session's quiet select-for-play).
    bool fetchQuietly = false;

    bool operator== (const ThumbnailAsk&) const = default;
};

// The ids the tiles have asked for, so that each sound is marked wanted once after its file
// appeared and fetched at most once.
class ThumbnailRequests
{
public:
    ThumbnailAsk askFor (const SoundItem& sound, bool fileExists, bool engineConnected);
    // The sound was marked wanted: its file need not be looked at again.
    bool wasMarked (const juce::String& id) const { return marked.count (id) != 0; }

private:
    std::set<juce::String> marked, fetched, requestedWithoutFile;
};
} // namespace marrowick
