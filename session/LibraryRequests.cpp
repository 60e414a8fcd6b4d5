/*
 * Makes the Library calls to the engine and turns each reply into a result the session can apply
 * without reading HTTP itself. list gathers the sounds it can read, keep counts only a 204 as
 * success, and bounce sorts its reply into success or a sentence for the user. The class holds
 * nothing but the client, so no call depends on an earlier one.
 */
#include "session/LibraryRequests.h"

#include "session/EngineFailure.h"
#include "session/SessionReplies.h"

namespace marrowick
{
using namespace session_replies;

LibraryListing LibraryRequests::list()
{
    LibraryListing out;
    const auto reply = http.sendGet ("/v1/library", 3000);
    if (! is2xx (reply.status))
    {
        out.result = juce::Result::fail (engineFailureMessage (reply));
        return out;
    }
    const auto listing = parseReply (reply.body);
    const auto* items = listing.getProperty ("items", {}).getArray();
    // A missing array is an error, but an empty one is a valid Library with no sounds.
    if (items == nullptr)
    {
        out.result = juce::Result::fail ("Engine returned an invalid Library listing.");
        return out;
    }

    juce::StringArray taken;
    for (const auto& record : *items)
    {
        SoundItem item;
        // An unreadable or repeated record is skipped without failing the listing, and the first
        // record of an id wins: A, B, A gives two items.
        if (! readArtifact (record, item) || taken.contains (item.artifactId))
            continue;
        taken.add (item.artifactId);
        item.kept = true;
        // Both lists grow together, so records[i] is the record items[i] was read from.
        out.items.push_back (item);
        out.records.push_back (record);
    }
    return out;
}

juce::Result LibraryRequests::keep (const juce::String& artifactId)
{
    juce::DynamicObject::Ptr body = new juce::DynamicObject();
    body->setProperty ("decision", "keep");
    const auto reply = http.sendPost ("/v1/artifacts/" + artifactId + "/feedback", juce::var (body.get()), 3000);
    return reply.status == 204 ? juce::Result::ok() : juce::Result::fail (engineFailureMessage (reply));
}

BounceResult LibraryRequests::bounce (const session_command::BounceFileToLibrary& request)
{
    BounceResult out;
    out.requestId = request.requestId;
    out.name = request.name;

    juce::DynamicObject::Ptr body = new juce::DynamicObject();
    body->setProperty ("schema", "marrowick.bounce_request.v1");
    body->setProperty ("requestId", request.requestId);
    // The path is sent, not the audio, so the file has to stay in place while the call runs.
    body->setProperty ("path", request.wavFile.getFullPathName());
    body->setProperty ("keep", true);
    body->setProperty ("lineage", request.lineage);
    if (request.name.isNotEmpty())
        body->setProperty ("name", request.name);
    const auto reply = http.sendPost ("/v1/library/bounce", juce::var (body.get()), 120000);

    const auto parsed = parseReply (reply.body);
    const auto error = parsed.getProperty ("error", {});
    const auto code = error.getProperty ("code", {});
    const auto message = error.getProperty ("message", {});
    // A 404 without an error code is taken to mean that the engine does not have this route. A 404
    // that carries a code is a refusal and falls to the last branch.
    if (reply.status == 404 && ! code.isString())
    {
        out.error = "This sound engine has no Bounce to Library yet. Install the engine and QUORVANE from a build that has the bounce.";
    }
    else if (reply.status == 200 || reply.status == 201)
    {
        out.succeeded = true;
        // Success does not depend on the id: without a string here artifactId is empty, and the
        // caller has to allow for that.
        const auto id = parsed.getProperty ("artifactId", {});
        out.artifactId = id.isString() ? id.toString() : juce::String();
    }
    else
    {
        // The engine's own words are preferred; a missing or empty message falls back to the
        // general sentence.
        out.error = message.isString() && message.toString().isNotEmpty()
                        ? "Bounce to Library refused: " + message.toString()
                        : engineFailureMessage (reply);
    }
    return out;
}
} // namespace marrowick
