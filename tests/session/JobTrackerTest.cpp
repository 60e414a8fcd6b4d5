/*
 * Drives a job tracker against a scripted HTTP server, covering a job from submission through
 * polling to giving up on its results. A test queues a reply, makes one call and then looks at
 * both the outcome and the request that was sent. The tracker keeps a record of request, instance
 * and result ids, plus per-job state that a newly accepted job resets. Time comes from a number
 * the test moves itself, so nothing waits.
 */
#include "session/JobTracker.h"

#include "session/SoundCache.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempDir.h"
#include "support/WavBytes.h"

#include <gtest/gtest.h>

using qvtest::ScriptedHttpServer;
using marrowick::JobTracker;

namespace
{
// A job tracker on a scripted engine and a clock moved by hand.
struct TrackerRig
{
    ScriptedHttpServer server;
    marrowick::EngineHttpClient http;
    double clock = 1000;
    // The tracker holds the client and reads the clock at each call, so both must be declared
    // above it. Adding to the clock moves the tracker's time at once.
    JobTracker jobs { http, [this] { return clock; } };

    TrackerRig() { http.setEndpoint (server.baseUrl(), "bearer-1"); }
};

const juce::String idA = juce::String::repeatedString ("a", 64);
const juce::String idB = juce::String::repeatedString ("b", 64);

// The extra text goes in just before the closing brace, so it must begin with its own comma.
std::string status (const std::string& jobId, const std::string& requestId, const std::string& state, const std::string& more = {})
{
    return "{\"jobId\":\"" + jobId + "\",\"requestId\":\"" + requestId + "\",\"state\":\"" + state + "\"" + more + "}";
}
} // namespace

TEST (JobTracker, ASubmissionCountsOnlyWhenAcceptedUnderAUsableId)
{
    struct Case
    {
        int status;
        std::string body;
        const char* jobId;
    };
    // Only 202 counts, so a 201 with a good id still gives none. The id becomes part of the
    // polling path, where a slash would name another resource; an empty id or a number is refused
    // as well.
    const Case cases[] = {
        { 202, "{\"jobId\":\"job_1-A\",\"state\":\"queued\"}", "job_1-A" },
        { 201, "{\"jobId\":\"job_1\"}", "" },
        { 202, "{\"jobId\":\"job/1\"}", "" },
        { 202, "{\"jobId\":\"\"}", "" },
        { 202, "{\"jobId\":7}", "" },
        { 202, "not json", "" },
        { 429, "{\"error\":{\"code\":\"QUEUE_FULL\"}}", "" },
    };
    for (const auto& c : cases)
    {
        TrackerRig rig;
        rig.server.enqueue (ScriptedHttpServer::Reply::json (c.status, c.body));
        juce::DynamicObject::Ptr request = new juce::DynamicObject();
        request->setProperty ("prompt", "a kick");
        const auto submission = rig.jobs.submit (juce::var (request.get()));
        EXPECT_EQ (submission.jobId, c.jobId) << c.body;
        // The reply is handed back even when no id was taken, so the caller can tell a full queue
        // from an unreadable answer.
        EXPECT_EQ (submission.reply.status, c.status) << c.body;
        const auto sent = rig.server.requests();
        ASSERT_EQ (sent.size(), 1u);
        EXPECT_EQ (sent[0].method + " " + sent[0].path, "POST /v1/jobs");
        EXPECT_EQ (juce::JSON::parse (juce::String (sent[0].body)).getProperty ("prompt", {}).toString(), "a kick");
    }
}

TEST (JobTracker, AStatusReplyMustBeThisJobsAndNameAKnownState)
{
    struct Case
    {
        std::string body;
        const char* failure;   // empty: the reply is taken
    };
    const char* identity = "Job identity could not be verified. No generation was resubmitted.";
    // Identity is checked before state: text that is not JSON has no ids and fails as an identity
    // error, while an unknown state is reported only once both ids match. A missing request id
    // counts as a mismatch here, because begin has set one.
    const Case cases[] = {
        { status ("job_1", "req-1", "running"), "" },
        { status ("job_2", "req-1", "running"), identity },
        { status ("job_1", "req-2", "running"), identity },
        { "{\"jobId\":\"job_1\",\"state\":\"running\"}", identity },
        { status ("job_1", "req-1", "paused"), "Invalid job status reply." },
        { "not json", identity },
    };
    for (const auto& c : cases)
    {
        TrackerRig rig;
        rig.jobs.begin ("req-1", "instance-1");
        rig.server.enqueue (ScriptedHttpServer::Reply::json (200, c.body));
        const auto s = rig.jobs.poll ("job_1");
        EXPECT_EQ (s.check.getErrorMessage(), juce::String (c.failure)) << c.body;
        EXPECT_EQ (rig.server.requests()[0].path, "/v1/jobs/job_1");
    }

    // A job restored without its request id is taken by its job id alone.
    TrackerRig restored;
    restored.server.enqueue (ScriptedHttpServer::Reply::json (200, status ("job_1", "other", "succeeded")));
    const auto s = restored.jobs.poll ("job_1");
    EXPECT_TRUE (s.check.wasOk());
    EXPECT_TRUE (s.ended());
}

TEST (JobTracker, AStatusReplyListsEachResultOnceAndItsProgress)
{
    TrackerRig rig;
    rig.jobs.begin ("req-1", "instance-1");
    // The five entries reduce to two: the short text and the number are no valid ids, and the
    // second idB is a repeat. Order follows first appearance, so idB stays ahead of idA.
    rig.server.enqueue (ScriptedHttpServer::Reply::json (
        200, status ("job_1", "req-1", "running",
                     ",\"variantsDone\":1,\"variantsTotal\":4,\"stage\":\"decoding\",\"artifacts\":[\"" + idB.toStdString()
                         + "\",\"short\",7,\"" + idA.toStdString() + "\",\"" + idB.toStdString() + "\"]")));
    const auto s = rig.jobs.poll ("job_1");
    ASSERT_TRUE (s.check.wasOk());
    EXPECT_EQ (s.state, "running");
    EXPECT_FALSE (s.ended());
    EXPECT_EQ (s.artifacts, juce::StringArray (idB, idA));
    EXPECT_EQ (s.variantsDone, 1);
    EXPECT_EQ (s.variantsTotal, 4);
    EXPECT_EQ (s.stage, "decoding");

    // A reply that is not 2xx is passed on unread.
    rig.server.enqueue (ScriptedHttpServer::Reply::json (404, "{\"error\":{\"code\":\"NOT_FOUND\"}}"));
    const auto gone = rig.jobs.poll ("job_1");
    EXPECT_EQ (gone.reply.status, 404);
    // The check speaks only about the body of a successful reply. It is fine for a 404 too, so a
    // caller has to look at the status first.
    EXPECT_TRUE (gone.check.wasOk());
    EXPECT_TRUE (gone.artifacts.isEmpty());
}

TEST (JobTracker, AnAcceptedJobStartsAfreshAndIsPolledAtOnce)
{
    TrackerRig rig;
    rig.jobs.begin ("req-1", "instance-1");
    for (const auto& id : { idA, idB, idA })
        rig.jobs.noteResult (id);
    EXPECT_EQ (rig.jobs.record().resultIds, juce::StringArray (idA, idB));
    EXPECT_EQ (rig.jobs.record().requestId, "req-1");
    EXPECT_EQ (rig.jobs.record().instanceId, "instance-1");
    // The return value says whether this call was the first for the id, which lets a caller act on
    // a result once.
    EXPECT_TRUE (rig.jobs.markRetrieved (idA));
    EXPECT_FALSE (rig.jobs.markRetrieved (idA));
    EXPECT_TRUE (rig.jobs.takeFirstResult());
    EXPECT_FALSE (rig.jobs.takeFirstResult());
    rig.jobs.schedulePoll (250);
    EXPECT_FALSE (rig.jobs.isPollDue());

    // Acceptance forgets what was retrieved, allows a first result again and drops the poll delay
    // set just above.
    rig.jobs.accepted();
    EXPECT_TRUE (rig.jobs.isPollDue());
    EXPECT_FALSE (rig.jobs.wasRetrieved (idA));
    EXPECT_EQ (rig.jobs.retrievedCount(), 0);
    EXPECT_TRUE (rig.jobs.takeFirstResult());
    rig.jobs.schedulePoll (250);
    // The delay is set at 1000, so the poll falls due at 1250: not yet at 1249, and due on the
    // exact value.
    rig.clock += 249;
    EXPECT_FALSE (rig.jobs.isPollDue());
    rig.clock += 1;
    EXPECT_TRUE (rig.jobs.isPollDue());

    // A new request clears the results of the record; only the first four are kept.
    rig.jobs.begin ("req-2", "instance-2");
    EXPECT_TRUE (rig.jobs.record().resultIds.isEmpty());
    for (int i = 0; i < 6; ++i)
        rig.jobs.noteResult (juce::String::repeatedString (juce::String (i), 64));
    EXPECT_EQ (rig.jobs.record().resultIds.size(), 4);
}

TEST (JobTracker, AResultIsGivenUpOnlyWhenMarkedUnavailableAndItsCacheDoesNotVerify)
{
    qvtest::TempDir dir;
    const auto bytes = qvtest::wavBytes (2, 4410, 3);
    // The id is the hash of the bytes, so the cached file written below verifies against its own
    // name.
    const juce::String cachedId = qvtest::sha256Hex (bytes);
    const auto cacheFile = marrowick::soundCacheFile (dir.file(), cachedId);
    ASSERT_TRUE (cacheFile.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (cacheFile.replaceWithData (bytes.data(), bytes.size()));

    TrackerRig rig;
    rig.jobs.record().unavailableResultIds = { idA, cachedId };
    EXPECT_TRUE (rig.jobs.givenUpWithoutCache (idA, dir.file()));
    EXPECT_FALSE (rig.jobs.givenUpWithoutCache (cachedId, dir.file()));
    // This id has no cached file either, but it was never marked unavailable, so it is not given
    // up.
    EXPECT_FALSE (rig.jobs.givenUpWithoutCache (idB, dir.file()));
}

TEST (JobTracker, AResultIsGivenUpAfterThreeMissingRepliesOnceItsJobEnded)
{
    TrackerRig rig;
    EXPECT_FALSE (rig.jobs.countMissing (idA, true, 404));
    EXPECT_FALSE (rig.jobs.countMissing (idA, true, 404));
    // Forgetting sets the count back to zero, so it takes three more misses. Without this, the
    // very next call would already be the third and return true.
    rig.jobs.forgetMissing();
    EXPECT_FALSE (rig.jobs.countMissing (idA, true, 404));
    EXPECT_FALSE (rig.jobs.countMissing (idA, true, 404));
    EXPECT_TRUE (rig.jobs.countMissing (idA, true, 404));
}
