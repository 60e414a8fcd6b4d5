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

bool fetchArtifactAudio (GenerationHost& host, SoundItem& item, int* httpStatus, juce::String& userMessage)
{
    setStatus (httpStatus, 0);
    const auto cacheFile = soundCacheFile (host.clientStateFolder(), item.artifactId);
    juce::String verifyMessage;
    if (verifyCachedAudio (cacheFile, item.artifactId, verifyMessage))
    {
        item.file = cacheFile;
        item.cached = true;
        return true;
    }
    if (! host.savedStorageTrusted())
    {
        userMessage = "Saved audio is not cached locally; restore the original connection to retrieve it.";
        return false;
    }
    if (! host.isConnected() || ! host.holdLease())
    {
        userMessage = "Connect to retrieve this sound.";
        return false;
    }
    int status = 0;
    juce::String message;
    const bool downloaded = host.downloadArtifactAudio (item.artifactId, cacheFile, status, message);
    setStatus (httpStatus, status);
    if (! downloaded)
    {
        userMessage = message;
        return false;
    }
    item.file = cacheFile;
    item.cached = true;
    return true;
}

bool fetchArtifact (GenerationHost& host,
                    ArtifactMetadata& metadata,
                    const juce::String& artifactId,
                    SoundItem& item,
                    bool withAudio,
                    int* httpStatus,
                    juce::String& userMessage)
{
    setStatus (httpStatus, 0);
    if (! isContentId (artifactId))
    {
        userMessage = "Invalid artifact identity.";
        return false;
    }
    if (! host.holdLease())
        return false;
    const auto reply = host.getArtifactRecord (artifactId);
    setStatus (httpStatus, reply.status);
    if (reply.status < 200 || reply.status > 299)
    {
        userMessage = reply.failureMessage;
        return false;
    }
    auto read = item; // file and cached are kept as they were
    if (! readArtifact (reply.record, read) || read.artifactId != artifactId)
    {
        userMessage = "Engine returned invalid sound metadata.";
        return false;
    }
    item = read;
    metadata[artifactId] = reply.record;
    return ! withAudio || fetchArtifactAudio (host, item, httpStatus, userMessage);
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
    if (copy.cached && copy.file.existsAsFile())
        return;

    const auto remembered = userMessage;
    if (fetchArtifactAudio (host, copy, nullptr, userMessage))
        updateSoundItem (lists, copy);
    else if (! quiet)
        recordPlayFailure (playFailureId, playFailureCounter, artifactId);
    else if (host.isConnected() && ! host.workspaceUnavailable())
        userMessage = remembered;
    host.publishView();
}
} // namespace marrowick
