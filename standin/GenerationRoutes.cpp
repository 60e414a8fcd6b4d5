/*
 * Answers the HTTP calls about jobs, sounds and the Library by translating between requests and
 * two objects held in the context, the job queue and the artifact store. A handler typically takes
 * an id from the path, calls the queue or the store, and sends the result as JSON or audio. Fault
 * switches are applied to the reply after that call, so the client sees a broken answer while the
 * stored state stays as it was. A client submits a job, polls it until it ends, then fetches the
 * listed sounds and keeps the ones it wants.
 */
#include "standin/GenerationRoutes.h"

#include "standin/ArtifactStore.h"
#include "standin/JobQueue.h"
#include "standin/WavCodec.h"

#include <thread>

namespace marrowick::standin
{
namespace
{
using Access = RouteTable::Access;

// Copying a juce::var shares the object behind it, so a property set through the copy would show
// up in each other holder too. Writing the value as JSON and parsing it again gives a separate
// object that can be changed freely.
juce::var copyOf (const juce::var& value)
{
    return juce::JSON::parse (juce::JSON::toString (value, true));
}

void submitJob (EngineContext& context, const httplib::Request& request, httplib::Response& response)
{
    const auto body = parseBody (request);
    if (! body.isObject())
        return replyError (response, 400, "INVALID_REQUEST", "the request is not a JSON object");
    auto reply = context.jobs->submit (body);
    if (reply.status == 202 && context.switches.has ("submitNoJobId"))
        reply.body.getDynamicObject()->removeProperty ("jobId");
    // The job is already queued at this point, so a client that gives up waiting and sends the
    // same requestId again is answered with this job instead of starting a second one.
    if (reply.status == 202 && context.switches.has ("submitReplyDelayMs"))
        context.waitWhileRunning (std::chrono::milliseconds (context.switches.number ("submitReplyDelayMs", 0)));
    replyJson (response, reply.status, reply.body);
}

// JobQueue::describe() builds a new object for each call, so the switches below can overwrite its
// properties without touching the job itself.
void describeJob (EngineContext& context, const httplib::Request& request, httplib::Response& response)
{
    auto reply = context.jobs->describe (request.matches[1].str());
    auto& switches = context.switches;
    if (reply.status == 200)
    {
        auto* job = reply.body.getDynamicObject();
        if (switches.has ("jobState"))
            job->setProperty ("state", juce::String (switches.text ("jobState")));
        if (switches.has ("jobRequestId"))
            job->setProperty ("requestId", juce::String (switches.text ("jobRequestId")));
        // The var taken from the property shares its array with the reply, so appending here is
        // enough and nothing has to be set back. A list of A and B is sent as A, B, A,
        // NOT-A-CONTENT-ID; an empty list gets just the malformed id.
        if (switches.has ("jobArtifactNoise"))
        {
            auto list = job->getProperty ("artifacts");
            if (auto* items = list.getArray(); items != nullptr && ! items->isEmpty())
                items->add (items->getFirst());
            list.append ("NOT-A-CONTENT-ID");
        }
    }
    replyJson (response, reply.status, reply.body);
}

void cancelJob (EngineContext& context, const httplib::Request& request, httplib::Response& response)
{
    const auto reply = context.jobs->cancel (request.matches[1].str());
    replyJson (response, reply.status, reply.body);
}

void describeArtifact (EngineContext& context, const httplib::Request& request, httplib::Response& response)
{
    juce::var record;
    if (! context.artifacts->find (request.matches[1].str(), record))
        return replyError (response, 404, "NOT_FOUND", "no such sound");
    if (context.switches.has ("artifactShaCase") || context.switches.has ("artifactDurationZero"))
    {
        // Changed in a copy, so that the faults do not stay in the store's record after the switch
        // is cleared.
        record = copyOf (record);
        if (context.switches.has ("artifactShaCase"))
            record["files"]["final"].getDynamicObject()->setProperty ("sha256", record["artifactId"].toString().toUpperCase());
        if (context.switches.has ("artifactDurationZero"))
            record["audio"].getDynamicObject()->setProperty ("durationSec", 0.0);
    }
    replyJson (response, 200, record);
}

void sendAudio (EngineContext& context, const httplib::Request& request, httplib::Response& response)
{
    const auto file = context.artifacts->audioFile (request.matches[1].str());
    juce::MemoryBlock block;
    if (file == juce::File() || ! file.loadFileAsData (block))
        return replyError (response, 404, "NOT_FOUND", "the sound's audio is not available");
    // Shared ownership, because httplib calls the content providers below after this handler has
    // returned; their lambdas keep the bytes alive until the transfer ends.
    auto bytes = std::make_shared<std::string> ((const char*) block.getData(), block.getSize());
    auto& switches = context.switches;
    // Flips bits of the last byte in memory, so the length still fits but the SHA-256 no longer
    // does. This combines with either of the transfer faults below.
    if (switches.has ("audioWrongBytes") && bytes->size() > 100)
        (*bytes)[bytes->size() - 1] ^= 0x5a;
    response.status = 200;
    if (switches.has ("audioNoLength"))
    {
        response.set_chunked_content_provider ("audio/wav", [bytes] (size_t offset, httplib::DataSink& sink)
        {
            // A body of 150000 bytes goes out as 65536, 65536 and 18928; done() after the last
            // piece ends the chunked reply.
            const auto chunk = std::min<size_t> (65536, bytes->size() - offset);
            sink.write (bytes->data() + offset, chunk);
            if (offset + chunk >= bytes->size())
                sink.done();
            return true;
        });
        return;
    }
    if (switches.has ("audioShort"))
    {
        // The full length is announced, half is sent, then the connection ends.
        response.set_content_provider (bytes->size(), "audio/wav", [bytes] (size_t offset, size_t, httplib::DataSink& sink)
        {
            // httplib calls again with the offset moved on by what was written, and false aborts
            // the transfer. Of 1000 bytes the first call sends 500, and the second, at offset 500,
            // stops here.
            if (offset >= bytes->size() / 2)
                return false;
            sink.write (bytes->data() + offset, bytes->size() / 2 - offset);
            return true;
        });
        return;
    }
    response.set_content (*bytes, "audio/wav");
}

void keepArtifact (EngineContext& context, const httplib::Request& request, httplib::Response& response)
{
    const auto body = parseBody (request);
    // A body that is no JSON object has no decision either and is refused by this same test.
    if (body["decision"].toString() != "keep")
        return replyError (response, 400, "INVALID_FEEDBACK", "only the decision keep is known");
    switch (context.artifacts->keep (request.matches[1].str()))
    {
        case ArtifactStore::KeepResult::kept: response.status = 204; return;
        case ArtifactStore::KeepResult::alreadyKept: return replyError (response, 409, "ARTIFACT_RETAINED", "the sound is already kept");
        case ArtifactStore::KeepResult::unknown: return replyError (response, 404, "NOT_FOUND", "no such sound");
        case ArtifactStore::KeepResult::failed: return replyError (response, 500, "LIBRARY_WRITE_FAILED", "the Library could not be written");
    }
}

void listLibrary (EngineContext& context, httplib::Response& response)
{
    auto items = context.artifacts->library();
    if (context.switches.has ("libraryExtras"))
    {
        // A Library of A and B is listed as A, B, the invalid item, A; an empty one as the invalid
        // item twice.
        items.add (jsonObject ({ { "artifactId", "not-a-content-id" } }));
        if (! items.isEmpty())
            items.add (items.getFirst());
    }
    if (context.switches.text ("libraryItems") == "object")
        return replyJson (response, 200, jsonObject ({ { "items", jsonObject ({}) } }));
    replyJson (response, 200, jsonObject ({ { "items", items } }));
}

// A LAB render taken into the Library: its bytes unchanged, so its id is the file's own SHA-256.
void bounce (EngineContext& context, const httplib::Request& request, httplib::Response& response)
{
    const auto body = parseBody (request);
    const auto path = body["path"].toString();
    if (! body.isObject() || body["schema"].toString() != "marrowick.bounce_request.v1")
        return replyError (response, 400, "INVALID_REQUEST", "schema must be marrowick.bounce_request.v1");
    // Checked before the juce::File is made, since its constructor expects an absolute path.
    if (! juce::File::isAbsolutePath (path))
        return replyError (response, 400, "INVALID_REQUEST", "path must be an absolute path");
    const juce::File file (path);
    if (! file.existsAsFile())
        return replyError (response, 404, "NOT_FOUND", "the rendered file does not exist");
    // Must come before loading, so that an oversized file is refused without being read into
    // memory.
    if (file.getSize() > 256ll * 1024 * 1024)
        return replyError (response, 400, "INVALID_REQUEST", "the rendered file is larger than 256 MiB");
    juce::MemoryBlock bytes;
    WavFacts facts;
    if (! file.loadFileAsData (bytes) || ! inspectWav (bytes, facts))
        return replyError (response, 400, "INVALID_REQUEST", "the rendered file is not a mono or stereo WAV");

    const auto name = body["name"].toString();
    const auto lineage = body["lineage"];
    const auto sources = lineage["sources"];
    // Fields the client left out become null, and a missing source list counts as 0. A name of
    // "riser" gives riser.wav; 96000 frames at 48000 Hz give 2.0 seconds.
    auto record = jsonObject ({
        { "createdAt", juce::String (utcTimestamp()) },
        { "sampleClass", juce::var() },
        { "audio", jsonObject ({ { "durationSec", (double) facts.frames / facts.sampleRate },
                             { "sampleRate", facts.sampleRate },
                             { "channels", facts.channels } }) },
        { "naming", jsonObject ({ { "suggestedName", name.isNotEmpty() ? name + ".wav" : juce::String ("lab_bounce.wav") } }) },
        { "generation", jsonObject ({ { "backend", "lab-bounce" }, { "operation", "bounce" }, { "requestId", body["requestId"] } }) },
        // Only a summary of the lineage: clients store records in small session files.
        { "lineage", jsonObject ({ { "kind", lineage["kind"] },
                               { "projectId", lineage["projectId"] },
                               { "projectRevision", lineage["projectRevision"] },
                               { "sourceCount", sources.isArray() ? sources.size() : 0 } }) },
        { "qc", jsonObject ({ { "flags", juce::Array<juce::var>() } }) },
    });
    bool known = false;
    const auto id = context.artifacts->add (std::string ((const char*) bytes.getData(), bytes.getSize()), record, true, known);
    if (id.empty())
        return replyError (response, 500, "LIBRARY_WRITE_FAILED", "the Library could not be written");
    // 201 for a new sound, 200 when the store already had it, so repeating a bounce is not an
    // error.
    replyJson (response, known ? 200 : 201, jsonObject ({ { "artifactId", juce::String (id) } }));
}
} // namespace

void addGenerationRoutes (RouteTable& routes, EngineContext& context)
{
    // The lambdas hold this pointer, so the context must outlive the route table.
    auto* c = &context;
    routes.post ("jobs", "/v1/jobs", Access::bearerAndLease, [c] (const auto& q, auto& r) { submitJob (*c, q, r); });
    // The pattern takes a single path segment and httplib matches the whole path, so a longer path
    // such as the cancel one is not caught here.
    routes.get ("job", R"(/v1/jobs/([^/]+))", Access::bearerAndLease, [c] (const auto& q, auto& r) { describeJob (*c, q, r); });
    routes.post ("cancel", R"(/v1/jobs/([^/]+)/cancel)", Access::bearerAndLease, [c] (const auto& q, auto& r) { cancelJob (*c, q, r); });
    routes.get ("artifact", R"(/v1/artifacts/([^/]+))", Access::bearerAndLease,
                [c] (const auto& q, auto& r) { describeArtifact (*c, q, r); });
    routes.get ("audio", R"(/v1/artifacts/([^/]+)/audio)", Access::bearerAndLease, [c] (const auto& q, auto& r) { sendAudio (*c, q, r); });
    routes.post ("feedback", R"(/v1/artifacts/([^/]+)/feedback)", Access::bearerAndLease,
                 [c] (const auto& q, auto& r) { keepArtifact (*c, q, r); });
    routes.get ("library", "/v1/library", Access::bearerAndLease, [c] (const auto&, auto& r) { listLibrary (*c, r); });
    routes.post ("bounce", "/v1/library/bounce", Access::bearerAndLease, [c] (const auto& q, auto& r) { bounce (*c, q, r); });
}
} // namespace marrowick::standin
