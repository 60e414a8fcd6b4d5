/*
 * Converts between SavedSession and the JSON text of the session file, with checks on both sides.
 * Reading parses the file, tests its shape and then fills the struct field by field; a file that
 * fails yields the defaults and is either moved aside or reported as unreadable. Writing checks
 * the drafts, builds the object, measures its text and inspects the file already there before
 * replacing it. The id list filter serves both directions, so ids are written and read back under
 * the same rule.
 */
#include "session/SavedSession.h"

#include "engine/DraftBounds.h"
#include "core/ContentId.h"
#include "core/AtomicWrite.h"
#include "core/FileHelpers.h"
#include "core/JsonText.h"
#include "core/JsonValues.h"
#include "core/Utf8Text.h"
#include "platform/DurableFiles.h"

namespace marrowick
{
namespace
{
juce::File sessionFile (const juce::File& folder)
{
    return folder.getChildFile ("session.json");
}

// Up to four distinct content ids, in order; with `within`, only ids that list holds.
juce::StringArray resultIdList (const juce::var& value, const juce::StringArray* within)
{
    // Repeated entries do not use up a place: the valid ids A, B, A, C, D, E give A, B, C, D.
    juce::StringArray ids;
    if (const auto* array = value.getArray())
        for (const auto& entry : *array)
        {
            if (ids.size() >= 4)
                break;
            const auto id = entry.isString() ? entry.toString() : juce::String();
            if (isContentId (id) && ! ids.contains (id) && (within == nullptr || within->contains (id)))
                ids.add (id);
        }
    return ids;
}

juce::var idArray (const juce::StringArray& ids)
{
    juce::Array<juce::var> array;
    for (const auto& id : ids)
        array.add (id);
    return juce::var (array);
}

// The parsed file, or void when it is missing, too large, not a regular file (a pipe would hold up
// the session thread), unreadable, not UTF-8 text without NUL bytes or not JSON.
juce::var parseSessionFile (const juce::File& file, bool& tooLargeOrBroken)
{
    // Starts as true so that each early return reports a failure; it is cleared once the text has
    // parsed.
    tooLargeOrBroken = true;
    juce::MemoryBlock bytes;
    if (! platform::readWholeFile (file, bytes, maxSavedSessionBytes))
        return {};
    juce::String text;
    if (! decodeUtf8Text (bytes.getData(), bytes.getSize(), text))
        return {};
    auto parsed = parseJsonText (text);
    if (parsed.failed())
        return {};
    tooLargeOrBroken = false;
    return std::move (parsed).value();
}

juce::var sessionObject (const SavedSession& s, const juce::StringArray& resultIds, bool withMetadata)
{
    auto* o = new juce::DynamicObject();
    // The var holds a counted reference, so the object is freed with the last var that refers to
    // it.
    juce::var result (o);
    o->setProperty ("schemaVersion", 1);
    o->setProperty ("prompt", s.prompt);
    o->setProperty ("durationSec", s.durationSec);
    o->setProperty ("variants", s.variants);
    o->setProperty ("selectedId", isContentId (s.selectedId) ? s.selectedId : juce::String());
    o->setProperty ("jobId", isSavableJobId (s.jobId) ? s.jobId : juce::String());
    o->setProperty ("jobState", s.jobState);
    // A job whose id cannot be saved cannot be looked up after a restart: its outcome is unknown.
    o->setProperty ("submissionUnknown", s.submissionUnknown || ! isSavableJobId (s.jobId));
    o->setProperty ("requestId", s.requestId);
    o->setProperty ("resultsRecoveryPending", s.resultsRecoveryPending);
    // The filter reads a var, hence the conversion there and back. With results A and B,
    // unavailable ids B and C are written as B alone.
    o->setProperty ("unavailableResultIds", idArray (resultIdList (idArray (s.unavailableResultIds), &resultIds)));
    o->setProperty ("resultIds", idArray (resultIds));
    o->setProperty ("instanceId", s.instanceId);
    o->setProperty ("selectedMetadata", withMetadata ? s.selectedMetadata : juce::var());
    o->setProperty ("options", writeGenerationOptions (s.options));
    o->setProperty ("source", writeGenerationSource (s.source));
    o->setProperty ("jobOptions", writeGenerationOptions (s.jobOptions));
    o->setProperty ("jobSource", writeGenerationSource (s.jobSource));
    o->setProperty ("modeDrafts", s.modeDrafts.isObject() ? s.modeDrafts : juce::var (new juce::DynamicObject()));
    o->setProperty ("playRecipe", writeModeDraft (s.playRecipe));
    o->setProperty ("jobSurface", s.jobSurface);
    return result;
}

juce::MemoryBlock sessionText (const juce::var& object)
{
    const auto text = writeJsonText (object, JsonLayout::multiLineLf);
    // Counted in UTF-8 bytes without the closing null, since the file limit is in bytes. The block
    // copies them before text goes away.
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}
} // namespace

// Asks the file check itself, by way of a small session in which the id is the one value that
// varies. The other values must stay acceptable to that check, or no id would pass.
bool isSavableJobId (const juce::String& jobId)
{
    auto* probe = new juce::DynamicObject();
    juce::var value (probe);
    probe->setProperty ("schemaVersion", 1);
    probe->setProperty ("prompt", "");
    probe->setProperty ("durationSec", 4.0);
    probe->setProperty ("variants", 4);
    probe->setProperty ("jobId", jobId);
    return isValidSavedSession (value);
}

SavedSessionRead readSavedSession (const juce::File& folder, bool unsafe)
{
    SavedSessionRead read;
    const auto file = sessionFile (folder);
    // A missing file is no error: the defaults come back with no message and unreadable stays
    // false.
    if (! file.existsAsFile())
        return read;

    bool broken = false;
    const auto v = parseSessionFile (file, broken);
    if (broken || ! isValidSavedSession (v))
    {
        // A fresh Uuid in the name keeps an earlier preserved file from being overwritten.
        const auto aside = folder.getChildFile ("session.corrupt-" + juce::Uuid().toString() + ".json");
        // With unsafe set the move is not even tried, so the file stays and unreadable becomes
        // true, as after a failed move.
        const bool moved = ! unsafe && replaceFile (file, aside, false);
        read.unreadable = ! moved;
        read.message = moved ? "Corrupt session preserved; safe defaults restored."
                             : "Session is corrupt; safe defaults restored. Original file retained.";
        return read;
    }

    auto& s = read.session;
    s.prompt = v["prompt"].toString();
    s.durationSec = static_cast<double> (v["durationSec"]);
    s.variants = jsonInt32 (v["variants"], s.variants); // an integer of 1 to 4 in a valid file
    s.selectedId = v["selectedId"].toString();
    s.jobId = v["jobId"].toString();
    s.jobState = v["jobState"].toString();
    s.submissionUnknown = static_cast<bool> (v["submissionUnknown"]);
    s.instanceId = v["instanceId"].toString();
    s.requestId = v["requestId"].toString();
    // Without an id there is nothing to look the job up by, so a submission cut off at this point
    // counts as unknown.
    if (s.jobState == "submitting" && s.jobId.isEmpty())
        s.submissionUnknown = true;
    s.selectedMetadata = v["selectedMetadata"];
    // Recovery needs a job to ask about: without one it could never end and would block every generation.
    s.resultsRecoveryPending = static_cast<bool> (v["resultsRecoveryPending"]) && s.jobId.isNotEmpty();
    s.resultIds = resultIdList (v["resultIds"], nullptr);
    // Needs resultIds from the line before, since ids outside that list are dropped.
    s.unavailableResultIds = resultIdList (v["unavailableResultIds"], &s.resultIds);
    s.options = readGenerationOptions (v["options"]);
    s.jobOptions = readGenerationOptions (v["jobOptions"]);
    s.source = readGenerationSource (v["source"]);
    s.jobSource = readGenerationSource (v["jobSource"]);
    s.modeDrafts = v["modeDrafts"];
    // Built from the values read above, so the recipe can fall back on the saved prompt, length,
    // count and options.
    ModeDraft fallback;
    fallback.prompt = s.prompt;
    fallback.durationSec = s.durationSec;
    fallback.variants = s.variants;
    fallback.options = textOnlyOptions (s.options);
    s.playRecipe = readModeDraft (v["playRecipe"], fallback);
    // An absent property would turn into empty text and wipe out the default, hence the test.
    s.jobSurface = v.hasProperty ("jobSurface") ? v["jobSurface"].toString() : juce::String ("braxel");
    return read;
}

juce::Result writeSavedSession (const juce::File& folder, const SavedSession& session, bool folderMustExist)
{
    if (! isDraftLength (session.durationSec) || ! isDraftCount (session.variants))
        return juce::Result::fail ("Draft settings are invalid.");
    // With folderMustExist nothing is created here; without it, createDirectory also succeeds for
    // a folder that already exists.
    if (folder == juce::File() || (folderMustExist ? ! folder.isDirectory() : ! folder.createDirectory().wasOk()))
        return juce::Result::fail ("Cannot create session state directory.");

    const auto resultIds = resultIdList (idArray (session.resultIds), nullptr);
    auto text = sessionText (sessionObject (session, resultIds, true));
    // An engine record too large for the file is left out rather than making the file unreadable:
    // the selection is found again by its id.
    if ((juce::int64) text.getSize() > maxSavedSessionBytes)
        text = sessionText (sessionObject (session, resultIds, false));
    // The limit is 1048576 bytes: a text of exactly that size is written, while one byte more,
    // even without the record, is refused.
    if ((juce::int64) text.getSize() > maxSavedSessionBytes)
        return juce::Result::fail ("Draft settings are invalid.");

    const auto target = sessionFile (folder);
    if (target.exists() && (! target.existsAsFile() || ! target.hasWriteAccess()))
        return juce::Result::fail ("Session target is not writable. Nothing was written.");
    if (target.exists())
    {
        // The parse runs inside the left operand, so broken is set by the time the right side of
        // the || reads it.
        bool broken = false;
        if (! isValidSavedSession (parseSessionFile (target, broken)) || broken)
            return juce::Result::fail ("Existing session is unreadable or corrupt. Preserve it before saving.");
    }

    // The new bytes are complete before the move, so a failed write leaves the former session file
    // as it was.
    AtomicWrite write (target);
    if (write.write (text.getData(), text.getSize()).failed())
        return juce::Result::fail (write.failedStage() == platform::WriteStage::flush ? "Session draft could not be flushed."
                                                                                      : "Session draft could not be written.");
    if (! write.moveOverTarget (true))
        return juce::Result::fail ("Session draft could not be saved.");
    return juce::Result::ok();
}
} // namespace marrowick
