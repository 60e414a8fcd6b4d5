#include "session/SessionGenerationHost.h"

#include "session/EngineFailure.h"
#include "session/SessionImpl.h"
#include "session/SessionReplies.h"

namespace marrowick
{
juce::File SessionGenerationHost::clientStateFolder()
{
    return session.clientStateFolder;
}

bool SessionGenerationHost::isConnected()
{
    return session.state.connected;
}

bool SessionGenerationHost::holdLease()
{
    return session.holdLease();
}

bool SessionGenerationHost::savedStorageTrusted()
{
    return session.savedConnectionUnchanged()
           && (session.env.stateFolderOverride.isNotEmpty() || session.checkSavedState());
}

bool SessionGenerationHost::workspaceUnavailable()
{
    return marrowick::workspaceUnavailable (session.state.connection);
}

ArtifactReply SessionGenerationHost::getArtifactRecord (const juce::String& artifactId)
{
    const auto reply = session.http.sendGet ("/v1/artifacts/" + artifactId, 3000);
    ArtifactReply result;
    result.status = reply.status;
    if (session_replies::is2xx (reply.status))
    {
        // A reply that is not JSON leaves the record void, which no artifact check accepts.
        result.record = session_replies::parseReply (reply.body);
    }
    else
        result.failureMessage = engineFailureMessage (reply);
    return result;
}

AudioDownload SessionGenerationHost::downloadArtifactAudio (const juce::String& artifactId, const juce::File& target)
{
    return session.http.downloadAudio ("/v1/artifacts/" + artifactId + "/audio", target, artifactId);
}

void SessionGenerationHost::markDirty (int saveDelayMs)
{
    session.markDirty (saveDelayMs);
}

void SessionGenerationHost::publishView()
{
    session.publishView();
}
} // namespace marrowick
