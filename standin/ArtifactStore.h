#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <mutex>
#include <string>

namespace marrowick::standin
{
// Every sound the engine made or took in, named by the SHA-256 of its WAV bytes. Unkept sounds live in
// the engine cache (LOCALAPPDATA/Marrowick/engine-cache/artifacts), kept ones in the shared Library
// ("kept/<id>.wav" with the record "kept/<id>.wav.json"), so every client sees the same Library.
class ArtifactStore
{
public:
    // With `rememberEarlierRuns` false, sounds an earlier engine run left in the cache are unknown.
    ArtifactStore (juce::File cacheFolder, juce::File libraryRoot, bool rememberEarlierRuns);

    // Stores the bytes and the record (artifactId and files.final are filled in); returns the id, or
    // empty when the files could not be written. `kept` stores it straight into the Library.
    std::string add (const std::string& wavBytes, juce::var record, bool kept, bool& alreadyKnown);

    bool find (const std::string& id, juce::var& record) const;
    juce::File audioFile (const std::string& id) const;

    enum class KeepResult
    {
        kept,
        alreadyKept,
        unknown,
        failed
    };
    KeepResult keep (const std::string& id);

    // The kept sounds' records, oldest first.
    juce::Array<juce::var> library() const;

    // Removes a stored sound's audio (a fault switch: a record whose audio is gone).
    void dropAudio (const std::string& id);

private:
    struct Entry
    {
        juce::var record;
        juce::File wav;
    };
    bool lookUp (const std::string& id, Entry& entry) const;
    juce::File keptFolder() const { return libraryRoot.getChildFile ("kept"); }

    juce::File cacheFolder, libraryRoot;
    bool rememberEarlierRuns;
    mutable std::mutex lock;
    std::map<std::string, Entry> entries;
};

// The current time as ISO 8601 in UTC with milliseconds, e.g. "2026-01-02T03:04:05.678Z".
std::string utcTimestamp();
} // namespace marrowick::standin
