/*
 * Keeps WAV bytes and their JSON records on disk under the hash of the bytes, and remembers in a
 * map what this run has stored or kept. Lookups go to the map first, then the kept folder, then,
 * if earlier runs are remembered, the cache folder. Keeping a sound copies its WAV into the kept
 * folder, writes a changed record beside it and points the map entry there. One mutex guards the
 * map and the file work; lookUp does not take it, so its callers must already hold it.
 */
#include "standin/ArtifactStore.h"

#include "core/ContentId.h"
#include "core/Sha256.h"
#include "platform/DurableFiles.h"
#include "standin/ProcessSeam.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace marrowick::standin
{
namespace
{
juce::var readRecord (const juce::File& file)
{
    // A file over 1 MiB counts as no record, and its size is checked before loading so that it
    // never gets into memory.
    if (! file.existsAsFile() || file.getSize() > 1024 * 1024)
        return {};
    const auto record = juce::JSON::parse (file.loadFileAsString());
    return record.isObject() ? record : juce::var();
}

bool writeRecord (const juce::File& file, const juce::var& record)
{
    return replaceFileAtomically (file, juce::JSON::toString (record, true).toStdString() + "\n");
}

// The WAV goes into place in one move and never replaces a file already there (same id, same bytes).
bool writeAudio (const juce::File& file, const std::string& bytes)
{
    if (file.existsAsFile())
        return true;
    // The temporary file sits in the target's own folder, so the move stays within one directory.
    // A leftover from an interrupted write is removed first.
    const auto temp = file.getSiblingFile ("." + file.getFileName() + ".part");
    temp.deleteFile();
    if (! platform::writeFileFlushed (temp, bytes.data(), bytes.size(), true))
        return false;
    // A failed move still counts as success when the target exists by now, since a file of that
    // name holds the same bytes.
    const auto moved = platform::moveFileWriteThrough (temp, file, false) || file.existsAsFile();
    temp.deleteFile();
    return moved;
}

void setPath (juce::var& record, const char* outer, const char* inner, const juce::var& value)
{
    // A var that holds an object shares it when copied, so setting a property on child changes the
    // record itself. A missing or non-object outer value is replaced by a new object first.
    auto child = record[outer];
    if (! child.isObject())
    {
        child = juce::var (new juce::DynamicObject());
        record.getDynamicObject()->setProperty (outer, child);
    }
    child.getDynamicObject()->setProperty (inner, value);
}
} // namespace

std::string utcTimestamp()
{
    const auto now = std::chrono::system_clock::now();
    const auto seconds = std::chrono::system_clock::to_time_t (now);
    // The remainder within the second: 1500 ms after the epoch gives 500, printed as
    // "1970-01-01T00:00:01.500Z". The fixed width of the fields makes text order equal time order.
    const auto millis = (int) (std::chrono::duration_cast<std::chrono::milliseconds> (now.time_since_epoch()).count() % 1000);
    std::tm utc {};
    gmtime_r (&seconds, &utc);
    char text[64];
    std::snprintf (text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                   utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

ArtifactStore::ArtifactStore (juce::File cache, juce::File library, bool rememberEarlier)
    : cacheFolder (std::move (cache)), libraryRoot (std::move (library)), rememberEarlierRuns (rememberEarlier)
{
}

std::string ArtifactStore::add (const std::string& wavBytes, juce::var record, bool kept, bool& alreadyKnown)
{
    const auto id = sha256Hex (wavBytes.data(), wavBytes.size());
    std::scoped_lock guard (lock);
    Entry existing;
    alreadyKnown = lookUp (id, existing);
    // A known sound returns early unless it is to be kept and still lies in the cache. In that
    // case it is stored again in the Library with the new record, and alreadyKnown stays true.
    if (alreadyKnown && (! kept || existing.wav.isAChildOf (keptFolder())))
        return id;

    // The record must hold an object. It is passed by value but shares that object, so the caller
    // sees these properties too.
    record.getDynamicObject()->setProperty ("artifactId", juce::String (id));
    auto* final = new juce::DynamicObject();
    final->setProperty ("sha256", juce::String (id));
    final->setProperty ("bytes", (juce::int64) wavBytes.size());
    auto* files = new juce::DynamicObject();
    files->setProperty ("final", juce::var (final));
    record.getDynamicObject()->setProperty ("files", juce::var (files));
    if (kept)
        setPath (record, "feedback", "decision", "keep");

    const auto folder = kept ? keptFolder() : cacheFolder;
    const auto wav = folder.getChildFile (juce::String (id) + ".wav");
    // The WAV is written before the record because lookUp recognises a sound on disk by its
    // record. The map entry follows only when both writes succeeded.
    if (! folder.createDirectory() || ! writeAudio (wav, wavBytes)
        || ! writeRecord (kept ? folder.getChildFile (juce::String (id) + ".wav.json") : folder.getChildFile (juce::String (id) + ".json"), record))
        return {};
    entries[id] = { record, wav };
    return id;
}

bool ArtifactStore::lookUp (const std::string& id, Entry& entry) const
{
    if (! isContentId (juce::String (id)))
        return false;
    if (const auto found = entries.find (id); found != entries.end())
    {
        entry = found->second;
        return true;
    }
    // Looking on disk finds sounds that were kept by another process or an earlier run, even when
    // the cache of earlier runs is ignored.
    const auto keptRecord = readRecord (keptFolder().getChildFile (juce::String (id) + ".wav.json"));
    if (keptRecord.isObject())
    {
        entry = { keptRecord, keptFolder().getChildFile (juce::String (id) + ".wav") };
        return true;
    }
    if (! rememberEarlierRuns)
        return false;
    const auto cached = readRecord (cacheFolder.getChildFile (juce::String (id) + ".json"));
    if (! cached.isObject())
        return false;
    entry = { cached, cacheFolder.getChildFile (juce::String (id) + ".wav") };
    return true;
}

bool ArtifactStore::find (const std::string& id, juce::var& record) const
{
    std::scoped_lock guard (lock);
    Entry entry;
    if (! lookUp (id, entry))
        return false;
    record = entry.record;
    return true;
}

juce::File ArtifactStore::audioFile (const std::string& id) const
{
    std::scoped_lock guard (lock);
    Entry entry;
    // A record alone is not enough here: after dropAudio, find still succeeds while this returns
    // an empty File.
    return lookUp (id, entry) && entry.wav.existsAsFile() ? entry.wav : juce::File();
}

ArtifactStore::KeepResult ArtifactStore::keep (const std::string& id)
{
    std::scoped_lock guard (lock);
    Entry entry;
    if (! lookUp (id, entry))
        return KeepResult::unknown;
    if (entry.record["feedback"]["decision"].toString() == "keep")
        return KeepResult::alreadyKept;
    if (! keptFolder().createDirectory())
        return KeepResult::failed;
    const auto target = keptFolder().getChildFile (juce::String (id) + ".wav");
    // A WAV already in place is used as it is, so keep can be repeated after an attempt that
    // copied the audio but failed to write the record.
    if (! target.existsAsFile() && ! platform::copyToNewFile (entry.wav, target))
        return KeepResult::failed;
    // Without the round trip through JSON, setPath would mark the record shared with the map as
    // kept even if the write then failed, and the next call would answer alreadyKept.
    auto record = juce::JSON::parse (juce::JSON::toString (entry.record)); // a copy to change
    setPath (record, "feedback", "decision", "keep");
    if (! writeRecord (keptFolder().getChildFile (juce::String (id) + ".wav.json"), record))
        return KeepResult::failed;
    entries[id] = { record, target };
    return KeepResult::kept;
}

juce::Array<juce::var> ArtifactStore::library() const
{
    std::scoped_lock guard (lock);
    juce::Array<juce::var> items;
    for (const auto& entry : juce::RangedDirectoryIterator (keptFolder(), false, "*.wav.json", juce::File::findFiles))
        if (auto record = readRecord (entry.getFile()); record.isObject())
            items.add (record);
    // The creation time leads the joined key, and the id settles the order of sounds with equal
    // times.
    std::sort (items.begin(), items.end(), [] (const juce::var& a, const juce::var& b)
               { return a["createdAt"].toString() + a["artifactId"].toString() < b["createdAt"].toString() + b["artifactId"].toString(); });
    return items;
}

void ArtifactStore::dropAudio (const std::string& id)
{
    std::scoped_lock guard (lock);
    Entry entry;
    if (lookUp (id, entry))
        entry.wav.deleteFile();
}
} // namespace marrowick::standin
