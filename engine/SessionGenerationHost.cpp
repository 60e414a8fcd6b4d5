/*
 * Forwards the requests of the generation code to the session: state and saving go to the session
 * itself, artifact requests to its HTTP client. It holds no results of its own, so each answer
 * reflects the session at the time of the call.
 */
#include "engine/SessionGenerationHost.h"

#include "engine/EngineFailure.h"
#include "engine/SessionImpl.h"
#include "model/JsonText.h"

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
    // The connection is tested first, and a state folder override then skips checkSavedState.
    return session.savedConnectionUnchanged()
           && (session.env.stateFolderOverride.isNotEmpty() || session.checkSavedState());
}

bool SessionGenerationHost::workspaceUnavailable()
{
    // The namespace is spelled out because the plain name would find this member, which takes no
    // argument.
    return marrowick::workspaceUnavailable (session.state.connection);
}

ArtifactReply SessionGenerationHost::getArtifactRecord (const juce::String& artifactId)
{
    const auto reply = session.http.sendGet ("/v1/artifacts/" + artifactId, 3000);
    ArtifactReply result;
    result.status = reply.status;
    // Only a status outside 200 to 299 sets failureMessage. A 200 with an unreadable body gives
    // status 200, a void record and no message, so callers must check the record too.
    if (reply.status >= 200 && reply.status < 300)
    {
        // A reply that is not JSON leaves the record void, which no artifact check accepts.
        juce::String error;
        if (! parseJsonText (reply.body, result.record, error))
            result.record = juce::var();
    }
    else
        result.failureMessage = engineFailureMessage (reply);
    return result;
}

bool SessionGenerationHost::downloadArtifactAudio (const juce::String& artifactId,
                                                   const juce::File& target,
                                                   int& httpStatus,
                                                   juce::String& message)
{
    return session.http.downloadAudio ("/v1/artifacts/" + artifactId + "/audio", target, artifactId, message, &httpStatus);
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
