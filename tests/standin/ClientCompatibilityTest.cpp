// The client's own HTTP transport (libcurl) against the stand-in engine: every endpoint a session uses,
// as the application sends them.
#include "StandinFixture.h"

#include "session/EngineHttpClient.h"

#include <gtest/gtest.h>

namespace
{
using namespace std::chrono_literals;
using marrowick::EngineHttpClient;

// A body that is not JSON gives a void value, whose members read as void too, so a bad reply shows
// up as a failed comparison.
juce::var parse (const marrowick::EngineReply& reply)
{
    return juce::JSON::parse (reply.body);
}

// One session from lease to release. The steps build on each other: the lease gives the headers,
// the job gives the artifact id, and the downloaded file is what the bounce sends back.
TEST (StandinClientCompatibility, ASessionsRequestsThroughTheClientTransport)
{
    qvtest::LaunchableInstallation e;
    e.faults = "variantMs=20";
    ASSERT_EQ (e.launch().exitCode, 0);
    const auto record = e.record();

    EngineHttpClient http;
    http.setEndpoint ("http://127.0.0.1:" + record["port"].toString(), record["token"].toString());
    // The lease is requested with the bearer token alone. Its id and session token must be set on
    // the client before the next request, because health answers 401 without a live lease.
    const auto lease = http.sendPost ("/v1/clients/leases",
                                      juce::JSON::parse (R"({"clientId":"0123456789abcdef0123456789abcdef","client":"marrowick"})"), 3000);
    ASSERT_EQ (lease.status, 201) << lease.body;
    http.setLeaseCredentials (parse (lease)["leaseId"].toString(), parse (lease)["sessionToken"].toString(), {});
    ASSERT_TRUE (http.hasLeaseHeaders());

    const auto health = http.sendGet ("/v1/health", 3000);
    EXPECT_EQ (health.status, 200);
    EXPECT_EQ (parse (health)["status"].toString(), "ok");
    EXPECT_EQ (http.sendGet ("/v1/models", 3000).status, 200);
    EXPECT_EQ (http.sendPost ("/v1/clients/leases/" + parse (lease)["leaseId"].toString() + "/heartbeat",
                              juce::JSON::parse (R"({"clientId":"0123456789abcdef0123456789abcdef","client":"marrowick"})"), 3000).status, 200);

    // Two variants are requested, which is why two artifacts are expected below. The same value is
    // compared with the logged body at the end, so it must stay unchanged.
    const auto request = juce::JSON::parse (R"({"schema":"marrowick.generation_request.v1","requestId":"0123456789abcdef0123456789abcdef",)"
                                            R"("prompt":"short pluck","sampleClass":null,"variants":2,"seed":null,"root":{"midi":60,"toleranceCents":25},)"
                                            R"("tempo":null,"loop":false,"route":"neural","model":{"adapterId":null,"strength":0},)"
                                            R"("output":{"sampleRate":44100,"bitDepth":"f32","channels":2},)"
                                            R"("postprocess":{"trim":true,"fade":true,"normalize":"peak","pitchCorrect":true,"loopRepair":false},)"
                                            R"("durationSec":2.0})");
    const auto submitted = http.sendPost ("/v1/jobs", request, 3000);
    ASSERT_EQ (submitted.status, 202) << submitted.body;
    const auto jobId = parse (submitted)["jobId"].toString();
    juce::var job;
    // Each poll stores its reply in job, so the artifacts can be read from the last one. A job
    // that ends in another state is noticed only when the ten seconds run out.
    ASSERT_TRUE (qvtest::waitUntil ([&]
    {
        job = parse (http.sendGet ("/v1/jobs/" + jobId, 3000));
        return job["state"].toString() == "succeeded";
    }, 10000ms));
    ASSERT_EQ (job["artifacts"].size(), 2);

    const auto id = job["artifacts"][0].toString();
    const auto metadata = http.sendGet ("/v1/artifacts/" + id, 3000);
    // The artifact id is the SHA-256 of the final file, so the same string serves as the file name
    // and as the hash given to the download.
    EXPECT_EQ (parse (metadata)["files"]["final"]["sha256"].toString(), id);
    const auto target = (e.temp / "cache").getChildFile (id + ".wav");
    target.getParentDirectory().createDirectory();
    const auto download = http.downloadAudio ("/v1/artifacts/" + id + "/audio", target, id);
    EXPECT_TRUE (download.wasOk()) << download.getErrorMessage();
    EXPECT_EQ (download.status, 200);
    EXPECT_TRUE (target.existsAsFile());

    const auto keep = http.sendPost ("/v1/artifacts/" + id + "/feedback", juce::JSON::parse (R"({"decision":"keep"})"), 3000);
    EXPECT_EQ (keep.status, 204);
    // The job made two artifacts but only one was kept, so the library lists one.
    EXPECT_EQ (parse (http.sendGet ("/v1/library", 3000))["items"].size(), 1);
    // Cancelling a job that has already succeeded is answered with 200, not with an error.
    EXPECT_EQ (http.sendPost ("/v1/jobs/" + jobId + "/cancel", juce::JSON::parse ("{}"), 3000).status, 200);

    auto bounce = juce::JSON::parse (R"({"schema":"marrowick.bounce_request.v1","requestId":"lab-0123456789ab-bounce","keep":true,)"
                                     R"("lineage":{"kind":"lab_bounce","projectId":"p","projectRevision":1,"sources":[]}})");
    // The path is set as a property and not pasted into the text above, so the JSON writer takes
    // care of escaping it.
    bounce.getDynamicObject()->setProperty ("path", target.getFullPathName());
    const auto bounced = http.sendPost ("/v1/library/bounce", bounce, 120000);
    EXPECT_EQ (bounced.status, 200) << "the kept sound's own bytes are already in the Library: " << bounced.body;
    // The bounced file has the bytes of the kept artifact, and as ids come from content the reply
    // names the same id again.
    EXPECT_EQ (parse (bounced)["artifactId"].toString(), id);

    // The release comes last because the requests before it use this lease.
    EXPECT_EQ (http.sendDelete ("/v1/clients/leases/" + parse (lease)["leaseId"].toString(), 1000).status, 204);

    // What arrived: the client's headers, and the body exactly as sent.
    const auto log = parse ({ 200, (e.runFolder.getChildFile ("requests.jsonl").loadFileAsString()
                                        .fromLastOccurrenceOf ("{\"method\": \"POST\", \"path\": \"/v1/jobs\"", true, false)
                                        .upToFirstOccurrenceOf ("\n", false, false)) });
    // The log holds markers in place of the secrets. The text searched for above ends with the
    // quote after /v1/jobs, so the later cancel request, whose path goes on, is not picked.
    EXPECT_EQ (log["headers"]["Authorization"].toString(), "Bearer <valid>");
    EXPECT_EQ (log["headers"]["Content-Type"].toString(), "application/json");
    EXPECT_EQ (log["headers"]["X-MW-Session-Token"].toString(), "<valid>");
    // The log keeps the body as a string inside its own JSON, so it is parsed a second time.
    // Writing both sides out the same way makes spacing irrelevant.
    EXPECT_EQ (juce::JSON::toString (juce::JSON::parse (log["body"].toString()), true), juce::JSON::toString (request, true));
}
} // namespace
