#pragma once

#include "session/EngineHttpClient.h"
#include "session/MissingArtifactCounter.h"
#include "session/SessionStorage.h"

#include <functional>
#include <set>

namespace marrowick
{
// The engine's answer to a job request.
struct JobSubmission
{
    EngineReply reply;
    juce::String jobId;   // set only when the engine accepted the job under an id the session can use and save
};

// One status reply of the job, checked against the job the session follows.
struct JobStatus
{
    EngineReply reply;
    // Fails with the user's sentence when a 2xx reply is not this job's or names no known state.
    juce::Result check = juce::Result::ok();
    juce::String state;              // "queued", "running", "succeeded", "failed" or "cancelled"
    juce::StringArray artifacts;     // the content ids listed, each once, in order
    int variantsDone = 0, variantsTotal = 0;
    juce::String stage;
    juce::var error;

    bool ended() const { return state == "succeeded" || state == "failed" || state == "cancelled"; }
};

// The generation job the session follows: its record (saved with the session), the results already
// made local, the count of replies about missing ones and when the job is polled next.
class JobTracker
{
public:
    JobTracker (EngineHttpClient& http, std::function<double()> clock);

    SessionJobRecord& record() { return job; }
    const SessionJobRecord& record() const { return job; }

    // A new request about to be sent, to the engine instance given.
    void begin (const juce::String& requestId, const juce::String& instanceId);
    [[nodiscard]] JobSubmission submit (const juce::var& request);
    // The engine took the job: nothing of an earlier one counts any more, and it is polled at once.
    void accepted();
    [[nodiscard]] EngineReply cancel (const juce::String& jobId);
    [[nodiscard]] JobStatus poll (const juce::String& jobId);

    bool isPollDue() const { return clock() >= nextPoll; }
    double nextPollDue() const { return nextPoll; }
    void schedulePoll (double afterMs) { nextPoll = clock() + afterMs; }

    // The job's record keeps its first four results.
    void noteResult (const juce::String& artifactId);
    bool wasRetrieved (const juce::String& artifactId) const { return retrieved.count (artifactId) != 0; }
    // True when the result was not retrieved before.
    bool markRetrieved (const juce::String& artifactId) { return retrieved.insert (artifactId).second; }
    int retrievedCount() const { return (int) retrieved.size(); }
    // True once: for the first result made local since the job was accepted.
    bool takeFirstResult();
    // A reply about a result that could not be made local; true means give up on it.
    bool countMissing (const juce::String& artifactId, bool jobEnded, int httpStatus);
    void forgetMissing() { missing = {}; }
    // Given up earlier, and its cache file in the state folder does not verify.
    bool givenUpWithoutCache (const juce::String& artifactId, const juce::File& clientStateFolder) const;

private:
    EngineHttpClient& http;
    std::function<double()> clock;
    SessionJobRecord job;
    std::set<juce::String> retrieved;
    bool firstResultSeen = false;
    MissingArtifactCounter missing;
    double nextPoll = 0;

    JUCE_DECLARE_NON_COPYABLE (JobTracker)
};
} // namespace marrowick
