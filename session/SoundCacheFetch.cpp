/*
 * Makes a sound's audio local, from the cache when its content verifies and otherwise by download,
 * and reads a sound's record from the engine. A play request takes only the audio path and then
 * writes the updated item back to the lists. Failures travel as a Verdict, which the caller tells
 * into the user's message.
 */
#include "session/SoundCacheFetch.h"

#include "session/SoundCache.h"
#include "core/ContentId.h"

namespace marrowick
{
namespace
{
void setStatus (int* httpStatus, int value)
{
    if (httpStatus != nullptr)
        *httpStatus = value;
}

void recordPlayFailure (juce::String& failureId, juce::uint64& failureCounter, const juce::String& artifactId)
{
    failureId = artifactId;
    ++failureCounter;
}
} // namespace

Verdict fetchArtifactAudio (GenerationHost& host, SoundItem& item, int* httpStatus)
{
    setStatus (httpStatus, 0);
    const auto cacheFile = soundCacheFile (host.clientStateFolder(), item.artifactId);
    if (verifyCachedAudio (cacheFile, item.artifactId).wasOk())
    {
        item.file = cacheFile;
        item.cached = true;
        return Verdict::ok();
    }
    // From here on the engine is needed. A verified cache file has already returned, so a cached
    // sound can be used without a connection.
    if (! host.savedStorageTrusted())
        return Verdict::fail ("Saved audio is not cached locally; restore the original connection to retrieve it.");
    if (! host.isConnected() || ! host.holdLease())
        return Verdict::fail ("Connect to retrieve this sound.");
    const auto download = host.downloadArtifactAudio (item.artifactId, cacheFile);
    setStatus (httpStatus, download.status);
    if (download.failed())
        return Verdict::fail (download.getErrorMessage());
    item.file = cacheFile;
    item.cached = true;
    return Verdict::ok();
}

Verdict fetchArtifact (GenerationHost& host,
                       ArtifactMetadata& metadata,
                       const juce::String& artifactId,
                       SoundItem& item,
                       bool withAudio,
                       int* httpStatus)
{
    setStatus (httpStatus, 0);
    if (! isContentId (artifactId))
        return Verdict::fail ("Invalid artifact identity.");
    if (! host.holdLease())
        return Verdict::fail();
    const auto reply = host.getArtifactRecord (artifactId);
    setStatus (httpStatus, reply.status);
    if (reply.status < 200 || reply.status > 299)
        return Verdict::fail (reply.failureMessage);
    auto read = item; // file and cached are kept as they were
    // The item and the metadata are written only after this test, so an invalid or mismatched
    // record leaves both as they were.
    if (! readArtifact (reply.record, read) || read.artifactId != artifactId)
        return Verdict::fail ("Engine returned invalid sound metadata.");
    item = read;
    metadata[artifactId] = reply.record;
    // The audio step starts the status over: a record read with 200 followed by a cache hit
    // reports 0, not 200.
    return withAudio ? fetchArtifactAudio (host, item, httpStatus) : Verdict::ok();
}

void ensurePlayable (GenerationHost& host,
                     SoundItemLists& lists,
                     const juce::String& artifactId,
                     bool quiet,
                     juce::String& userMessage,
                     juce::String& playFailureId,
                     juce::uint64& playFailureCounter)
{
    const auto found = findSoundItem (lists, artifactId);
    if (! found)
    {
        if (! quiet)
        {
            recordPlayFailure (playFailureId, playFailureCounter, artifactId);
            userMessage = "This sound is unavailable. Choose another sound.";
            host.publishView();
        }
        return;
    }
    auto copy = *found;
    // Existence is enough here; the hash is checked only when the item is not marked cached or its
    // file is gone. Nothing changed, so nothing is published.
    if (copy.cached && copy.file.existsAsFile())
        return;

    // A quiet failure puts this message back while the connection and workspace are usable;
    // otherwise the reason for the failure stays visible.
    const auto remembered = userMessage;
    if (fetchArtifactAudio (host, copy, nullptr).tellInto (userMessage))
        updateSoundItem (lists, copy);
    else if (! quiet)
        recordPlayFailure (playFailureId, playFailureCounter, artifactId);
    else if (host.isConnected() && ! host.workspaceUnavailable())
        userMessage = remembered;
    host.publishView();
}
} // namespace marrowick
