/*
 * Follows one generation job at the engine, from the request to its last result. begin labels the
 * record with the new request and has to come before submit and poll, because poll checks replies
 * against that request id. accepted then resets the retrieval state once the engine has taken the
 * job. submit and poll return what they read and leave the record to the caller.
 */
#include "session/JobTracker.h"

#include "core/ContentId.h"
#include "core/IdText.h"
#include "core/JsonValues.h"
#include "session/SavedSession.h"
#include "session/SessionReplies.h"
#include "session/SoundCache.h"

namespace marrowick
{
using namespace session_replies;

namespace
{
// Job ids go into request paths as they stand, so an empty id or one with other characters cannot
// be used.
bool isUsableJobId (const juce::String& id)
{
    return id.isNotEmpty() && holdsOnlyIdCharacters (id);
}

int intProperty (const juce::var& object, const char* name)
{
    return jsonInt32 (object.getProperty (name, {}), 0);
}
} // namespace

JobTracker::JobTracker (EngineHttpClient& client, std::function<double()> c) : http (client), clock (std::move (c)) {}

void JobTracker::begin (const juce::String& requestId, const juce::String& instanceId)
{
    // Only the record is reset here. The retrieved set and missing counts stay until accepted, so
    // a request the engine turns down does not lose them.
    job.resultIds.clear();
    job.unavailableResultIds.clear();
    job.instanceId = instanceId;
    job.requestId = requestId;
}

JobSubmission JobTracker::submit (const juce::var& request)
{
    JobSubmission out;
    out.reply = http.sendPost ("/v1/jobs", request, 3000);
    const auto jobId = stringProperty (parseReply (out.reply.body), "jobId");
    // A 202 whose id fails either check leaves jobId empty, just as a refusal does; the reply's
    // status tells the two apart.
    if (out.reply.status == 202 && isUsableJobId (jobId) && isSavableJobId (jobId))
        out.jobId = jobId;
    return out;
}

void JobTracker::accepted()
{
    retrieved.clear();
    missing = {};
    firstResultSeen = false;
    nextPoll = 0;
}

EngineReply JobTracker::cancel (const juce::String& jobId)
{
    return http.sendPost ("/v1/jobs/" + jobId + "/cancel", juce::var (new juce::DynamicObject()), 3000);
}

JobStatus JobTracker::poll (const juce::String& jobId)
{
    JobStatus out;
    out.reply = http.sendGet ("/v1/jobs/" + jobId, 3000);
    // check is still ok on this path, so a caller must look at the reply's status as well.
    if (! is2xx (out.reply.status))
        return out;

    const auto body = parseReply (out.reply.body);
    if (stringProperty (body, "jobId") != jobId
        || (job.requestId.isNotEmpty() && stringProperty (body, "requestId") != job.requestId))
    {
        out.check = juce::Result::fail ("Job identity could not be verified. No generation was resubmitted.");
        return out;
    }
    out.state = stringProperty (body, "state");
    static const juce::StringArray states { "queued", "running", "succeeded", "failed", "cancelled" };
    if (! states.contains (out.state))
    {
        out.check = juce::Result::fail ("Invalid job status reply.");
        return out;
    }

    if (const auto* artifacts = body.getProperty ("artifacts", {}).getArray())
        for (const auto& entry : *artifacts)
        {
            // An unusable entry is dropped without failing the whole reply.
            const auto id = entry.isString() ? entry.toString() : juce::String();
            if (isContentId (id))
                out.artifacts.addIfNotAlreadyThere (id);
        }
    out.variantsDone = intProperty (body, "variantsDone");
    out.variantsTotal = intProperty (body, "variantsTotal");
    out.stage = stringProperty (body, "stage");
    out.error = body.getProperty ("error", {});
    return out;
}

void JobTracker::noteResult (const juce::String& artifactId)
{
    if (job.resultIds.size() < 4)
        job.resultIds.addIfNotAlreadyThere (artifactId);
}

bool JobTracker::takeFirstResult()
{
    // The exchange sets the flag and returns its old value: the first call gives true, later ones
    // false until accepted resets it.
    return ! std::exchange (firstResultSeen, true);
}

bool JobTracker::countMissing (const juce::String& artifactId, bool jobEnded, int httpStatus)
{
    return missing.countMissingArtifact (artifactId, jobEnded, httpStatus);
}

bool JobTracker::givenUpWithoutCache (const juce::String& artifactId, const juce::File& clientStateFolder) const
{
    // The file is verified only for an id already given up on. A copy that does verify makes the
    // answer false, so the result counts as available again.
    return job.unavailableResultIds.contains (artifactId)
           && verifyCachedAudio (soundCacheFile (clientStateFolder, artifactId), artifactId).failed();
}
} // namespace marrowick
