#include "session/SessionImpl.h"

#include "session/SessionReplies.h"
#include "session/EngineFailure.h"
#include "session/SoundCache.h"
#include "core/ContentId.h"
#include "core/FileHelpers.h"

namespace marrowick
{
using namespace session_replies;

namespace
{
const char* const selectReadySound = "Select a ready sound first.";

bool holds (const std::vector<SoundItem>& list, const juce::String& id)
{
    return std::any_of (list.begin(), list.end(), [&] (const SoundItem& s) { return s.artifactId == id; });
}
} // namespace

// Copies a cached sound to a new file the user chose; the copy appears under its name only after its
// bytes hashed to the sound's identity, and an existing file is never replaced.
bool copyVerifiedWav (const juce::File& cached, const juce::File& target, const juce::String& expectedSha256, juce::String& message)
{
    if (target == cached || target.exists())
    {
        message = "Choose a new export filename; existing files are preserved.";
        return false;
    }
    if (! verifyCachedAudio (cached, expectedSha256, message))
        return false;
    if (! target.getParentDirectory().createDirectory().wasOk())
    {
        message = "Cannot create export directory.";
        return false;
    }
    const auto temporary = target.getSiblingFile ("." + target.getFileName() + "." + juce::Uuid().toString() + ".tmp");
    bool ok = cached.copyFileTo (temporary);
    if (ok && sha256OfFile (temporary) != expectedSha256)
    {
        temporary.deleteFile();
        message = "Export copy failed integrity verification.";
        return false;
    }
    ok = ok && replaceFile (temporary, target, false);
    if (temporary.exists())
        temporary.deleteFile();
    if (! ok)
        message = "Export could not be completed; choose another filename.";
    return ok;
}

void SessionController::Impl::selectSound (const juce::String& id, bool countFailures)
{
    state.selectFailureId.clear();
    state.selectFailureMessage.clear();
    const auto remembered = state.userMessage;

    SoundItem item;
    if (const auto known = findSoundItem (lists(), id))
        item = *known;
    lastFetchStatus = 0;
    bool ok = item.artifactId.isNotEmpty() && fetchArtifactAudio (generationHost, item, &lastFetchStatus, state.userMessage);
    if (! ok && state.connected && savedConnectionUnchanged())
        ok = fetchArtifact (generationHost, metadata, id, item, true, &lastFetchStatus, state.userMessage);

    if (ok)
    {
        auto l = lists();
        updateSoundItem (l, item);
        if (! holds (state.braxelResults, id) && ! holds (state.libraryItems, id) && ! holds (state.labResults, id))
            (item.kept ? state.libraryItems : state.braxelResults).push_back (item);
        state.selectedItem = item;
        state.selectedId = id;
        if (retrieved.count (id) != 0)
            state.firstResultNotSelected = false;
        state.userMessage.clear();
        markDirty (500);
    }
    else
    {
        state.selectFailureId = id;
        if (countFailures)
            ++state.selectFailureCounter;
        state.selectFailureMessage = lastFetchStatus == 404 ? "This result is unavailable. Choose another sound."
                                                            : "This sound could not be retrieved. Check the connection and retry.";
        const auto& cs = state.connection;
        if (state.connected && (! cs.checked || (cs.valid && cs.stateFound && cs.stateWritable && cs.libraryFound && cs.libraryWritable)))
            state.userMessage = remembered;
    }
    publishView();
}

void SessionController::Impl::refreshLibrary()
{
    if (! state.connected)
        return setUserMessage ("Connect to refresh retained sounds.");
    if (! holdLease())
        return;
    const auto reply = http.sendGet ("/v1/library", 3000);
    if (! is2xx (reply.status))
        return setUserMessage (engineFailureMessage (reply));
    const auto listing = parseReply (reply.body);
    const auto* items = listing.getProperty ("items", {}).getArray();
    if (items == nullptr)
        return setUserMessage ("Engine returned an invalid Library listing.");

    std::vector<SoundItem> fresh;
    juce::StringArray taken;
    for (const auto& record : *items)
    {
        SoundItem item;
        if (! readArtifact (record, item) || taken.contains (item.artifactId))
            continue;
        taken.add (item.artifactId);
        item.kept = true;
        metadata[item.artifactId] = record;
        if (const auto known = findSoundItem (lists(), item.artifactId); known.has_value() && known->cached)
        {
            item.cached = true;
            item.file = known->file;
        }
        fresh.push_back (item);
    }
    state.libraryItems = std::move (fresh);
    publishView();
}

std::optional<SoundItem> SessionController::Impl::usableItem (const juce::String& given)
{
    const auto id = given.isNotEmpty() ? given : state.selectedId;
    if (auto known = findSoundItem (lists(), id))
        return known;
    const auto record = metadata.find (id);
    SoundItem item;
    if (isContentId (id) && record != metadata.end() && readArtifact (record->second, item)
        && fetchArtifactAudio (generationHost, item, nullptr, state.userMessage))
        return item;
    return std::nullopt;
}

void SessionController::Impl::keepSound (const juce::String& given)
{
    auto found = usableItem (given);
    if (! found.has_value() || ! found->cached)
        return setUserMessage (selectReadySound);
    auto item = *found;
    if (item.kept)
        return;
    if (! state.connected)
        return setUserMessage ("Connect to retain this sound.");

    state.keeping = true;
    state.userMessage.clear();
    publishView();
    juce::DynamicObject::Ptr body = new juce::DynamicObject();
    body->setProperty ("decision", "keep");
    const auto reply = http.sendPost ("/v1/artifacts/" + item.artifactId + "/feedback", juce::var (body.get()), 3000);
    state.keeping = false;

    if (reply.status != 204)
        return setUserMessage (engineFailureMessage (reply));

    item.kept = true;
    auto l = lists();
    updateSoundItem (l, item);
    if (auto record = metadata.find (item.artifactId); record != metadata.end())
        if (auto* object = record->second.getDynamicObject())
        {
            juce::DynamicObject::Ptr feedback = new juce::DynamicObject();
            feedback->setProperty ("decision", "keep");
            object->setProperty ("feedback", juce::var (feedback.get()));
        }
    if (! holds (state.libraryItems, item.artifactId))
        state.libraryItems.push_back (item);
    SoundItem refreshed;
    if (fetchArtifact (generationHost, metadata, item.artifactId, refreshed, true, nullptr, state.userMessage))
    {
        auto again = lists();
        updateSoundItem (again, refreshed);
    }
    state.statusLine = "Kept";
    markDirty (500);
    saveSession();
    refreshLibrary();
    publishView();
}

void SessionController::Impl::exportWavCopy (const juce::File& target, const juce::String& given)
{
    const auto found = usableItem (given);
    if (! found.has_value() || ! found->cached)
        return setUserMessage (selectReadySound);

    state.exporting = true;
    state.userMessage.clear();
    publishView();
    juce::String message;
    const bool ok = copyVerifiedWav (found->file, target, found->artifactId, message);
    state.exporting = false;
    if (ok)
    {
        state.lastExport = target.getFullPathName();
        state.statusLine = "Exported WAV";
        publishView();
    }
    else
    {
        setUserMessage (message);
    }
}

void SessionController::Impl::handle (const session_command::SelectResult& c) { selectSound (c.resultId, true); }
void SessionController::Impl::handle (const session_command::KeepResult& c) { keepSound (c.artifactId); }
void SessionController::Impl::handle (const session_command::RequestLibrary&) { refreshLibrary(); }
void SessionController::Impl::handle (const session_command::ExportResult& c) { exportWavCopy (c.destination, c.artifactId); }

void SessionController::Impl::handle (const session_command::BounceFileToLibrary& c)
{
    state.bounce = {};
    state.bounce.requestId = c.requestId;
    state.bounce.name = c.name;
    if (! state.connected || ! state.ready)
    {
        state.bounce.error = "Connect the sound engine first.";
        return publishView();
    }
    if (! holdLease())
    {
        state.bounce.error = "The sound engine session is not available. Reconnect and try again.";
        return publishView();
    }

    juce::DynamicObject::Ptr body = new juce::DynamicObject();
    body->setProperty ("schema", "marrowick.bounce_request.v1");
    body->setProperty ("requestId", c.requestId);
    body->setProperty ("path", c.wavFile.getFullPathName());
    body->setProperty ("keep", true);
    body->setProperty ("lineage", c.lineage);
    if (c.name.isNotEmpty())
        body->setProperty ("name", c.name);
    const auto reply = http.sendPost ("/v1/library/bounce", juce::var (body.get()), 120000);

    const auto parsed = parseReply (reply.body);
    const auto error = parsed.getProperty ("error", {});
    const auto code = error.getProperty ("code", {});
    const auto message = error.getProperty ("message", {});
    if (reply.status == 404 && ! code.isString())
    {
        state.bounce.error = "This sound engine has no Bounce to Library yet. Install the engine and QUORVANE from a build that has the bounce.";
    }
    else if (reply.status == 200 || reply.status == 201)
    {
        state.bounce.succeeded = true;
        const auto id = parsed.getProperty ("artifactId", {});
        state.bounce.artifactId = id.isString() ? id.toString() : juce::String();
    }
    else
    {
        state.bounce.error = message.isString() && message.toString().isNotEmpty()
                                 ? "Bounce to Library refused: " + message.toString()
                                 : engineFailureMessage (reply);
    }
    publishView();
    if (state.bounce.succeeded)
        refreshLibrary();
}
} // namespace marrowick
