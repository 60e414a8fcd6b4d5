/*
 * Runs the user's work on finished sounds: selecting, keeping, exporting and bouncing them, and
 * relisting the Library. Commands arrive through the handlers at the end. Selecting, keeping and
 * exporting look the sound up in the session's lists; keeping and exporting can also rebuild it
 * from its record in `metadata`, and both refuse a sound whose audio is not cached. A successful
 * keep or bounce asks for a fresh listing, which replaces the whole Library list.
 */
#include "session/SessionImpl.h"

#include "session/SoundCache.h"
#include "core/ContentId.h"
#include "core/FileHelpers.h"

namespace marrowick
{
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
[[nodiscard]] juce::Result copyVerifiedWav (const juce::File& cached, const juce::File& target, const juce::String& expectedSha256)
{
    if (target == cached || target.exists())
        return juce::Result::fail ("Choose a new export filename; existing files are preserved.");
    // The cached file is checked before the directory is made, so a damaged cache entry fails with
    // its own message and creates nothing.
    if (const auto verified = verifyCachedAudio (cached, expectedSha256); verified.failed())
        return verified;
    if (! target.getParentDirectory().createDirectory().wasOk())
        return juce::Result::fail ("Cannot create export directory.");
    switch (copyVerified (cached, target, expectedSha256))
    {
        case VerifiedCopy::placed: return juce::Result::ok();
        case VerifiedCopy::hashDiffers: return juce::Result::fail ("Export copy failed integrity verification.");
        case VerifiedCopy::notCopied:
        case VerifiedCopy::notPlaced: break;
    }
    return juce::Result::fail ("Export could not be completed; choose another filename.");
}

// Tries the sound as the lists know it first, which needs no new record and, with a verified cache
// file, no connection. If that fails, or the id is in no list, a connected session reads the
// record anew and then the audio.
void SessionController::Impl::selectSound (const juce::String& id, bool countFailures)
{
    state.selectFailureId.clear();
    state.selectFailureMessage.clear();
    const auto remembered = state.userMessage;

    SoundItem item;
    if (const auto known = findSoundItem (lists(), id))
        item = *known;
    // Both fetches below can be skipped, for an id in no list and without a connection; without
    // this reset a 404 from an earlier selection would then choose the failure text.
    lastFetchStatus = 0;
    bool ok = item.artifactId.isNotEmpty() && fetchArtifactAudio (generationHost, item, &lastFetchStatus).tellInto (state.userMessage);
    if (! ok && state.connected && savedConnectionUnchanged())
        ok = fetchArtifact (generationHost, metadata, id, item, true, &lastFetchStatus).tellInto (state.userMessage);

    if (ok)
    {
        auto l = lists();
        updateSoundItem (l, item);
        // A sound read from the engine may be in no list yet; it joins the Library if kept, else
        // the other results, so later lookups find it.
        if (! holds (state.braxelResults, id) && ! holds (state.libraryItems, id) && ! holds (state.labResults, id))
            (item.kept ? state.libraryItems : state.braxelResults).push_back (item);
        state.selectedItem = item;
        state.selectedId = id;
        if (jobs.wasRetrieved (id))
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
        // The failure has its own field, so with a usable workspace the user's earlier message is
        // put back. Without a connection, or when the check found the workspace unusable, the
        // message from the fetch stays.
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
    auto listing = library.list();
    if (listing.result.failed())
        return setUserMessage (listing.result.getErrorMessage());

    for (size_t i = 0; i < listing.items.size(); ++i)
    {
        auto& item = listing.items[i];
        metadata[item.artifactId] = listing.records[i];
        // records[i] belongs to items[i]. Whether the audio is local is carried over from the
        // lists held so far, so the old Library list may be replaced only after this loop.
        if (const auto known = findSoundItem (lists(), item.artifactId); known.has_value() && known->cached)
        {
            item.cached = true;
            item.file = known->file;
        }
    }
    state.libraryItems = std::move (listing.items);
    publishView();
}

// Resolves an empty id to the selected sound. An item from the lists is returned without fetching,
// so callers must test `cached`; one rebuilt from `metadata` is returned only once its audio is
// local.
std::optional<SoundItem> SessionController::Impl::usableItem (const juce::String& given)
{
    const auto id = given.isNotEmpty() ? given : state.selectedId;
    if (auto known = findSoundItem (lists(), id))
        return known;
    const auto record = metadata.find (id);
    SoundItem item;
    if (isContentId (id) && record != metadata.end() && readArtifact (record->second, item)
        && fetchArtifactAudio (generationHost, item, nullptr).tellInto (state.userMessage))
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

    // Published before the engine call so that the view can show the keep in progress; the flag
    // drops before the result is examined, so both outcomes publish it cleared.
    state.keeping = true;
    state.userMessage.clear();
    publishView();
    const auto kept = library.keep (item.artifactId);
    state.keeping = false;

    if (kept.failed())
        return setUserMessage (kept.getErrorMessage());

    item.kept = true;
    auto l = lists();
    updateSoundItem (l, item);
    // readArtifact takes `kept` from feedback.decision, so the stored record is changed too;
    // otherwise a sound rebuilt from it would count as not kept.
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
    if (fetchArtifact (generationHost, metadata, item.artifactId, refreshed, true, nullptr).tellInto (state.userMessage))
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
    // The artifact id is also the SHA-256 of the audio, so it serves as the expected hash of the
    // copy.
    const auto copied = copyVerifiedWav (found->file, target, found->artifactId);
    state.exporting = false;
    if (copied.wasOk())
    {
        state.lastExport = target.getFullPathName();
        state.statusLine = "Exported WAV";
        publishView();
    }
    else
    {
        setUserMessage (copied.getErrorMessage());
    }
}

void SessionController::Impl::handle (const session_command::SelectResult& c) { selectSound (c.resultId, true); }
void SessionController::Impl::handle (const session_command::KeepResult& c) { keepSound (c.artifactId); }
void SessionController::Impl::handle (const session_command::RequestLibrary&) { refreshLibrary(); }
void SessionController::Impl::handle (const session_command::ExportResult& c) { exportWavCopy (c.destination, c.artifactId); }

void SessionController::Impl::handle (const session_command::BounceFileToLibrary& c)
{
    // Starts from a blank result so that nothing of the previous bounce remains; the request id
    // ties an early failure to its command.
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

    state.bounce = library.bounce (c);
    publishView();
    if (state.bounce.succeeded)
        refreshLibrary();
}
} // namespace marrowick
