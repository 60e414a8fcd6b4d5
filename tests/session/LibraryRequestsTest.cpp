/*
 * Tests the library calls of the engine: listing sounds, keeping one and bouncing a WAV into the
 * library. Each case queues one scripted reply, makes one call and compares the parsed outcome,
 * and where it matters also the request as sent. Failures must carry a sentence for the user,
 * mostly the one engineFailureMessage builds from the same status and body.
 */
#include "session/LibraryRequests.h"

#include "session/EngineFailure.h"
#include "support/ScriptedHttpServer.h"

#include <gtest/gtest.h>

using qvtest::ScriptedHttpServer;
using marrowick::LibraryRequests;

namespace
{
struct LibraryRig
{
    ScriptedHttpServer server;
    marrowick::EngineHttpClient http;
    // The library works through the client, so the client has to be declared, and thus built,
    // before it.
    LibraryRequests library { http };

    LibraryRig() { http.setEndpoint (server.baseUrl(), "bearer-1"); }

    // An EXPECT does not stop the test, so an empty list still needs the default request in place
    // of reading past its end.
    ScriptedHttpServer::Request onlyRequest() const
    {
        const auto all = server.requests();
        EXPECT_EQ (all.size(), 1u);
        return all.empty() ? ScriptedHttpServer::Request() : all[0];
    }
};

const std::string idA (64, 'a');
const std::string idB (64, 'b');

// The id also serves as the hash of the final file, so the two agree. The feedback argument is
// inserted as raw JSON, so text would need its own quotes.
std::string record (const std::string& id, const std::string& name, const std::string& feedback = "null")
{
    return "{\"artifactId\":\"" + id + "\",\"files\":{\"final\":{\"sha256\":\"" + id + "\"}},\"audio\":{\"durationSec\":0.5,"
           "\"sampleRate\":44100,\"channels\":2},\"naming\":{\"suggestedName\":\"" + name + "\"},\"feedback\":" + feedback + "}";
}
} // namespace

TEST (LibraryRequests, TheListingHoldsEachReadableSoundOnceAsKept)
{
    LibraryRig rig;
    // Five entries give two sounds: the repeated idB is dropped in favour of the first, as the
    // title b.wav shows, and the short id and the number are skipped without failing the listing.
    rig.server.enqueue (ScriptedHttpServer::Reply::json (
        200, "{\"items\":[" + record (idB, "b.wav") + "," + record (idA, "a.wav") + "," + record (idB, "again.wav")
                 + ",{\"artifactId\":\"short\"},7]}"));
    const auto listing = rig.library.list();
    ASSERT_TRUE (listing.result.wasOk());
    EXPECT_EQ (rig.onlyRequest().method + " " + rig.onlyRequest().path, "GET /v1/library");
    ASSERT_EQ (listing.items.size(), 2u);
    ASSERT_EQ (listing.records.size(), 2u);
    EXPECT_EQ (listing.items[0].artifactId, juce::String (idB));
    EXPECT_EQ (listing.items[0].title, "b.wav");
    EXPECT_EQ (listing.items[1].artifactId, juce::String (idA));
    for (size_t i = 0; i < listing.items.size(); ++i)
    {
        // The records have null feedback, so being in the library is enough to count as kept.
        EXPECT_TRUE (listing.items[i].kept);
        // Items and records run in parallel: skipping an entry in one list means skipping it in
        // the other, or the indexes drift apart.
        EXPECT_EQ (listing.records[i].getProperty ("artifactId", {}).toString(), listing.items[i].artifactId);
    }
}

TEST (LibraryRequests, AListingThatCannotBeReadFailsWithTheUsersSentence)
{
    struct Case
    {
        int status;
        std::string body;
        juce::String message;
    };
    const std::string refusal = "{\"error\":{\"code\":\"LEASE_REQUIRED\"}}";
    // A refused request uses the engine's failure text. A 200 still fails if the items are
    // missing, are an object instead of an array, or cannot be parsed.
    const Case cases[] = {
        { 503, refusal, marrowick::engineFailureMessage ({ 503, refusal }) },
        { 200, "{}", "Engine returned an invalid Library listing." },
        { 200, "{\"items\":{}}", "Engine returned an invalid Library listing." },
        { 200, "not json", "Engine returned an invalid Library listing." },
    };
    for (const auto& c : cases)
    {
        LibraryRig rig;
        rig.server.enqueue (ScriptedHttpServer::Reply::json (c.status, c.body));
        const auto listing = rig.library.list();
        EXPECT_EQ (listing.result.getErrorMessage(), c.message) << c.body;
        EXPECT_TRUE (listing.items.empty());
    }
}

TEST (LibraryRequests, KeepingASoundSucceedsOnlyOnA204)
{
    struct Case
    {
        int status;
        std::string body;
    };
    // Even a 200 is a failure here, since only 204 confirms the decision.
    for (const auto& c : { Case { 204, "" }, Case { 200, "{}" }, Case { 409, "{\"error\":{\"code\":\"ARTIFACT_RETAINED\"}}" },
                           Case { 404, "{\"error\":{\"code\":\"NOT_FOUND\"}}" } })
    {
        LibraryRig rig;
        // A 204 has no body, so it is queued as a plain reply and not as JSON.
        rig.server.enqueue (c.status == 204 ? ScriptedHttpServer::Reply::http (204, "")
                                            : ScriptedHttpServer::Reply::json (c.status, c.body));
        const auto kept = rig.library.keep (idA);
        const auto sent = rig.onlyRequest();
        EXPECT_EQ (sent.method + " " + sent.path, "POST /v1/artifacts/" + idA + "/feedback");
        EXPECT_EQ (juce::JSON::parse (juce::String (sent.body)).getProperty ("decision", {}).toString(), "keep");
        if (c.status == 204)
            EXPECT_TRUE (kept.wasOk());
        else
            EXPECT_EQ (kept.getErrorMessage(), marrowick::engineFailureMessage ({ c.status, c.body })) << c.status;
    }
}

TEST (LibraryRequests, ABounceSendsTheRequestAsItIsAndReadsTheOutcome)
{
    LibraryRig rig;
    rig.server.enqueue (ScriptedHttpServer::Reply::json (201, "{\"artifactId\":\"" + idA + "\"}"));
    juce::DynamicObject::Ptr lineage = new juce::DynamicObject();
    lineage->setProperty ("project", "p-1");
    const juce::File wav ("/tmp/render one.wav");
    // The fields are the file, the name, the lineage and the request id, in that order. The caller
    // picks the request id, and the outcome returns it unchanged.
    const auto outcome = rig.library.bounce ({ wav, "my_bounce", juce::var (lineage.get()), "lab-0123456789ab-bounce" });
    EXPECT_TRUE (outcome.succeeded);
    EXPECT_EQ (outcome.artifactId, juce::String (idA));
    EXPECT_EQ (outcome.requestId, "lab-0123456789ab-bounce");
    EXPECT_EQ (outcome.name, "my_bounce");
    EXPECT_TRUE (outcome.error.isEmpty());
    const auto sent = rig.onlyRequest();
    EXPECT_EQ (sent.method + " " + sent.path, "POST /v1/library/bounce");
    // The body is compared as text, so key order counts. The name comes last because it is added
    // only if there is one, and the space in the path is sent as it is.
    EXPECT_EQ (sent.body, "{\"schema\": \"marrowick.bounce_request.v1\", \"requestId\": \"lab-0123456789ab-bounce\", "
                          "\"path\": \"/tmp/render one.wav\", \"keep\": true, \"lineage\": {\"project\": \"p-1\"}, \"name\": \"my_bounce\"}");

    // Without a name the request names none.
    LibraryRig unnamed;
    // A successful status decides the outcome: 200 counts as well as 201, and an id that is not
    // text is left empty without turning success into failure.
    unnamed.server.enqueue (ScriptedHttpServer::Reply::json (200, "{\"artifactId\":7}"));
    const auto plain = unnamed.library.bounce ({ wav, {}, juce::var(), "r-2" });
    EXPECT_TRUE (plain.succeeded);
    EXPECT_TRUE (plain.artifactId.isEmpty());
    EXPECT_EQ (unnamed.onlyRequest().body.find ("\"name\""), std::string::npos);
}

TEST (LibraryRequests, ARefusedBounceSaysWhy)
{
    struct Case
    {
        int status;
        std::string body;
        juce::String error;
    };
    const std::string notFound = "{\"error\":{\"code\":\"NOT_FOUND\"}}";
    const std::string plain500 = "{\"error\":{\"code\":\"INTERNAL\"}}";
    // A 404 with an empty body means the engine does not know the route, so the advice is to
    // install another build; a 404 with an error code is an ordinary failure. A 422 quotes the
    // engine's message, and falls back to the general text if that message is empty.
    const Case cases[] = {
        { 404, "", "This sound engine has no Bounce to Library yet. Install the engine and QUORVANE from a build that has the bounce." },
        { 404, notFound, marrowick::engineFailureMessage ({ 404, notFound }) },
        { 422, "{\"error\":{\"code\":\"BAD_WAV\",\"message\":\"not a WAV\"}}", "Bounce to Library refused: not a WAV" },
        { 422, "{\"error\":{\"code\":\"BAD_WAV\",\"message\":\"\"}}",
          marrowick::engineFailureMessage ({ 422, "{\"error\":{\"code\":\"BAD_WAV\",\"message\":\"\"}}" }) },
        { 500, plain500, marrowick::engineFailureMessage ({ 500, plain500 }) },
    };
    for (const auto& c : cases)
    {
        LibraryRig rig;
        rig.server.enqueue (ScriptedHttpServer::Reply::json (c.status, c.body));
        const auto outcome = rig.library.bounce ({ juce::File ("/tmp/x.wav"), "n", juce::var(), "r-1" });
        EXPECT_FALSE (outcome.succeeded) << c.body;
        EXPECT_EQ (outcome.error, c.error) << c.body;
        // The request id is returned after a refusal too, so the caller can match the failure to
        // its request.
        EXPECT_EQ (outcome.requestId, "r-1");
    }
}
