/*
 * Checks how an engine's artifact record becomes a playable sound: JSON is read into a SoundItem,
 * the audio is downloaded or found under cache/, and the file is accepted only if its SHA-256 and
 * its WAV format are right. The artifact id is also the hash of the audio, so one string names the
 * record, the cache file and the expected content. Tests that need an engine use
 * FakeGenerationHost, changing its records, audio and flags directly and reading its counters
 * afterwards. SoundItemLists refers to the test's own lists, so updates made through it show up in
 * those variables.
 */
#include "SessionFixtures.h"
#include "support/TempDir.h"
#include "session/MissingArtifactCounter.h"
#include "session/SoundCache.h"
#include "session/SoundCacheFetch.h"
#include "core/ContentId.h"
#include "core/JsonText.h"
#include "support/WavCases.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

using namespace marrowick;
using namespace qvtest;

namespace
{
// Two characters 32 times give 64, the length of a SHA-256 in hex. It contains letters, so
// upper-casing it yields an id that differs only by case.
const juce::String kId = juce::String::repeatedString ("ab", 32);
} // namespace

// A record is valid only with a lower-case id, a final hash equal to it and a duration that is a
// positive JSON number.
TEST (SoundCache, ArtifactRecordsToItems)
{
    struct Case
    {
        const char* name;
        juce::String json;
        bool valid;
    };
    // The id is fixed to kId, so a case built here varies only the hash or the duration. The
    // duration comes in as a whole key and value, which lets a case leave the key out by passing
    // an empty string.
    const auto base = [] (const juce::String& hash, const juce::String& duration) {
        return R"({"artifactId":")" + kId + R"(","files":{"final":{"sha256":")" + hash + R"("}},"audio":{)"
               + duration + "}}";
    };
    // In the upper-case id case the id and the hash still match each other, so the refusal comes
    // from the case of the letters and not from a mismatch.
    const Case cases[] = {
        { "valid", base (kId, R"("durationSec":1.5)"), true },
        { "integer duration", base (kId, R"("durationSec":2)"), true },
        { "hash differs by case", base (kId.toUpperCase(), R"("durationSec":1.5)"), false },
        { "hash differs", base (juce::String::repeatedString ("cd", 32), R"("durationSec":1.5)"), false },
        { "zero duration", base (kId, R"("durationSec":0)"), false },
        { "missing duration", base (kId, ""), false },
        { "text duration", base (kId, R"("durationSec":"1.5")"), false },
        { "upper-case id", R"({"artifactId":")" + kId.toUpperCase() + R"(","files":{"final":{"sha256":")"
                               + kId.toUpperCase() + R"("}},"audio":{"durationSec":1}})",
          false },
        { "not an object", "[]", false },
    };
    for (const auto& c : cases)
    {
        SoundItem item;
        EXPECT_EQ (readArtifact (juce::JSON::parse (c.json), item), c.valid) << c.name;
    }
}

// Reads a full record. An empty suggested name, three bpm entries and a number among the flags
// each exercise a choice the reader has to make.
TEST (SoundCache, ArtifactFieldsTitleTempoAndFlags)
{
    const auto record = juce::JSON::parse (
        R"({"artifactId":")" + kId + R"(","files":{"final":{"sha256":")" + kId
        + R"("}},"audio":{"durationSec":2.5,"sampleRate":48000,"channels":1},"sampleClass":"pad",)"
          R"("createdAt":"2026-01-01T00:00:00Z","jobId":"j1","naming":{"suggestedName":""},)"
          R"("measured":{"tempo":{"bpm":121.5}},"postprocess":{"applied":[{"op":"prompt_tempo","params":{"bpm":120}},)"
          R"({"op":"fixed_loop_length","params":{"bpm":90}},{"op":"trim","params":{"bpm":10}}]},)"
          R"("feedback":{"decision":"keep"},"qc":{"flags":["clipping",3,"quiet"]}})");
    SoundItem item;
    // The record says nothing about local files, so these two are set beforehand to show that
    // reading a record over an existing item keeps its cache state.
    item.file = juce::File ("/kept.wav");
    item.cached = true;
    ASSERT_TRUE (readArtifact (record, item));
    EXPECT_EQ (item.artifactId, kId);
    // The suggested name is empty, so the title falls back to the first 12 characters of the id,
    // here "abababababab".
    EXPECT_EQ (item.title, kId.substring (0, 12));
    EXPECT_EQ (item.sampleClass, "pad");
    EXPECT_EQ (item.createdAt, "2026-01-01T00:00:00Z");
    EXPECT_EQ (item.jobId, "j1");
    EXPECT_EQ (item.duration, 2.5);
    // Of the applied steps, prompt_tempo gives 120, fixed_loop_length 90 and trim 10. The result
    // 90 shows that trim's bpm does not count and that the loop length prevails over the prompt's
    // tempo. The measured 121.5 stays in a field of its own.
    EXPECT_EQ (item.tempo, 90.0);
    EXPECT_EQ (item.measuredTempo, 121.5);
    EXPECT_EQ (item.sampleRate, 48000);
    EXPECT_EQ (item.channels, 1);
    EXPECT_TRUE (item.kept);
    // The 3 between the two strings is dropped without making the record invalid, and the order of
    // the rest is kept.
    EXPECT_EQ (item.qualityFlags.joinIntoString ("|"), "clipping|quiet");
    EXPECT_EQ (item.file, juce::File ("/kept.wav"));
    EXPECT_TRUE (item.cached);
}

// Sample rate and channels are taken only as JSON integers of 32 bits; anything else reads as 0
// and leaves the record valid, as a record without them is.
TEST (SoundCache, ArtifactIntegersOutsideTheirTypesReadAsZero)
{
    struct Case
    {
        const char* value;
        int expected;
    };
    // 4294967298 is 2^32 + 2, so cutting it to 32 bits would give 2 instead of 0. 44100.0 is a
    // whole number but is written as a floating-point value, so it is not taken either.
    const Case cases[] = {
        { "48000", 48000 }, { "-0", 0 },       { "4294967298", 0 }, { "-1e19", 0 },  { "1e300", 0 },
        { "2.5", 0 },       { "44100.0", 0 },  { "\"NaN\"", 0 },    { "\"2\"", 0 },  { "null", 0 },
    };
    for (const auto& c : cases)
    {
        const auto text = R"({"artifactId":")" + kId + R"(","files":{"final":{"sha256":")" + kId
                          + R"("}},"audio":{"durationSec":1.5,"sampleRate":)" + c.value + R"(,"channels":)" + c.value + "}}";
        juce::var record;
        juce::String error;
        ASSERT_TRUE (qvtest::succeeded (parseJsonText (text), record, error)) << text << ": " << error;
        SoundItem item;
        // Starting from 7 shows that a refused value is written as 0; a reader that merely skipped
        // the field would leave the 7.
        item.sampleRate = item.channels = 7;
        EXPECT_TRUE (readArtifact (record, item)) << c.value;
        EXPECT_EQ (item.sampleRate, c.expected) << c.value;
        EXPECT_EQ (item.channels, c.expected) << c.value;
    }
}

// The content hash and the WAV format are separate conditions with separate messages. A missing
// file gives the same message as a changed one.
TEST (SoundCache, VerifyCachedAudio)
{
    TempDir dir;
    const auto wav = toneWav (2, 44100, 100);
    const auto file = soundCacheFile (dir.file(), sha256Of (wav));
    EXPECT_EQ (file, dir.file().getChildFile ("cache/" + sha256Of (wav) + ".wav"));
    writeBytes (file, wav);
    const auto fine = verifyCachedAudio (file, sha256Of (wav));
    EXPECT_TRUE (fine.wasOk());
    EXPECT_TRUE (fine.getErrorMessage().isEmpty());
    juce::String message;

    const juce::String hashMessage = "Audio cache is missing or its content hash changed.";
    // The digest is the same and only its letters are upper case: the comparison is by exact text.
    EXPECT_FALSE (qvtest::succeeded (verifyCachedAudio (file, sha256Of (wav).toUpperCase()), message));
    EXPECT_EQ (message, hashMessage);
    EXPECT_FALSE (qvtest::succeeded (verifyCachedAudio (dir / "missing.wav", sha256Of (wav)), message));
    EXPECT_EQ (message, hashMessage);

    auto changed = wav;
    // Flipping one bit of the last byte keeps the size and the header, so only the hash can reveal
    // the change.
    static_cast<char*> (changed.getData())[changed.getSize() - 1] ^= 1;
    writeBytes (file, changed);
    EXPECT_FALSE (qvtest::succeeded (verifyCachedAudio (file, sha256Of (wav)), message));
    EXPECT_EQ (message, hashMessage);

    // Each block is checked against its own hash, so the refusal can only come from the format.
    // The FLAC literal contains zero bytes and therefore needs its length: 19 characters plus the
    // closing zero make 20.
    const struct
    {
        const char* name;
        juce::MemoryBlock bytes;
    } notWav[] = {
        { "three channels", toneWav (3, 44100, 10) },
        { "no frames", toneWav (1, 44100, 0) },
        { "flac", juce::MemoryBlock ("fLaC\0\0\0\x22 not really", 20) },
    };
    for (const auto& c : notWav)
    {
        writeBytes (file, c.bytes);
        EXPECT_FALSE (qvtest::succeeded (verifyCachedAudio (file, sha256Of (c.bytes)), message)) << c.name;
        EXPECT_EQ (message, "Audio is not a supported mono/stereo WAV.") << c.name;
    }
}

// Both groups pass the hash of the very bytes written, which leaves the WAV parsing to decide. The
// file name is not a hash here, as the expected hash is an argument of its own.
TEST (SoundCache, HostileCachedAudioIsRefusedAndValidEdgesKept)
{
    TempDir dir;
    const auto file = dir / "cache/audio.wav";
    for (const auto& c : hostileWavCases())
    {
        writeBytes (file, c.bytes);
        juce::String message;
        EXPECT_FALSE (qvtest::succeeded (verifyCachedAudio (file, sha256Of (c.bytes)), message)) << c.name;
        EXPECT_EQ (message, "Audio is not a supported mono/stereo WAV.") << c.name;
    }
    for (const auto& c : validEdgeWavCases())
    {
        writeBytes (file, c.bytes);
        juce::String message;
        EXPECT_TRUE (qvtest::succeeded (verifyCachedAudio (file, sha256Of (c.bytes)), message)) << c.name << ": " << message;
    }
}

// The limit is inclusive: exactly maxSoundFileBytes passes and one byte more fails. An oversized
// file is reported with the hash message, not the format message.
TEST (SoundCache, VerifyCachedAudioSizeLimit)
{
    TempDir dir;
    auto wav = toneWav (1, 44100, 10);
    // A WAV padded with a trailing chunk up to the limit, then one byte more.
    for (const juce::int64 size : { maxSoundFileBytes, maxSoundFileBytes + 1 })
    {
        juce::MemoryBlock bytes (wav);
        // The second argument fills the added bytes with zeros, so the content and its hash are
        // defined.
        bytes.setSize ((size_t) size, true);
        const auto file = dir / "big.wav";
        writeBytes (file, bytes);
        juce::String message;
        // The hash is taken from the file itself and is right in both rounds, so the size alone
        // makes the difference.
        const bool ok = qvtest::succeeded (verifyCachedAudio (file, sha256OfFile (file)), message);
        EXPECT_EQ (ok, size == maxSoundFileBytes) << size;
        EXPECT_EQ (message, ok ? "" : "Audio cache is missing or its content hash changed.");
        file.deleteFile();
    }
}

// A lookup returns the first match in list order, while an update replaces the item wherever its
// id occurs.
TEST (SoundCache, FindAndUpdateAcrossLists)
{
    std::vector<SoundItem> braxel (2), library (1), lab (1);
    SoundItem selected;
    braxel[0].artifactId = "a";
    braxel[1].artifactId = "b";
    braxel[1].title = "braxel";
    library[0].artifactId = "b";
    library[0].title = "library";
    lab[0].artifactId = "c";
    selected.artifactId = "d";
    SoundItemLists lists { braxel, library, lab, selected };

    // Both braxel and library hold "b"; the title shows which of them was found.
    EXPECT_EQ (findSoundItem (lists, "b")->title, "braxel");
    EXPECT_TRUE (findSoundItem (lists, "c").has_value());
    EXPECT_TRUE (findSoundItem (lists, "d").has_value());
    EXPECT_FALSE (findSoundItem (lists, "B").has_value());
    EXPECT_FALSE (findSoundItem (lists, "").has_value());

    SoundItem updated;
    updated.artifactId = "b";
    updated.title = "new";
    updated.cached = true;
    // Changed after lists was built, and still reached by the update because lists refers to this
    // variable.
    selected.artifactId = "b";
    updateSoundItem (lists, updated);
    EXPECT_EQ (braxel[1], updated);
    EXPECT_EQ (library[0], updated);
    EXPECT_EQ (selected, updated);
    EXPECT_EQ (braxel[0].artifactId, "a");
}

// The answer turns true at the third 404 in a row for the same id while the second argument is
// true, and stays true after that. Another status, or false as the second argument, starts the
// count again.
TEST (SoundCache, MissingArtifactCounter)
{
    MissingArtifactCounter counter;
    // Not counted. Otherwise the second of the next two calls would already be the third and
    // return true.
    EXPECT_FALSE (counter.countMissingArtifact ("x", false, 404));
    EXPECT_FALSE (counter.countMissingArtifact ("x", true, 404));
    EXPECT_FALSE (counter.countMissingArtifact ("x", true, 404));
    EXPECT_FALSE (counter.countMissingArtifact ("x", true, 500)); // resets
    EXPECT_FALSE (counter.countMissingArtifact ("x", true, 404));
    EXPECT_FALSE (counter.countMissingArtifact ("x", false, 404)); // still running: resets
    EXPECT_FALSE (counter.countMissingArtifact ("x", true, 404));
    EXPECT_FALSE (counter.countMissingArtifact ("x", true, 404));
    EXPECT_TRUE (counter.countMissingArtifact ("x", true, 404));
    EXPECT_TRUE (counter.countMissingArtifact ("x", true, 404));
    // The four misses of "x" do not carry over to "y", whose count starts at one.
    EXPECT_FALSE (counter.countMissingArtifact ("y", true, 404));
}

TEST (SoundCache, FetchArtifactStoresMetadataAndAudio)
{
    TempDir dir;
    FakeGenerationHost host (dir.file());
    const auto id = host.addArtifact (toneWav (2, 44100, 441));
    ArtifactMetadata metadata;
    SoundItem item;
    // A value that is no HTTP status, so the 200 below must have been written by the fetch.
    int status = -1;
    juce::String message;
    ASSERT_TRUE (qvtest::succeeded (fetchArtifact (host, metadata, id, item, true, &status), message)) << message;
    EXPECT_EQ (status, 200);
    EXPECT_EQ (item.title, "kick_deep_a1b2c3.wav");
    EXPECT_EQ (item.file, soundCacheFile (dir.file(), id));
    EXPECT_TRUE (item.cached);
    EXPECT_EQ (metadata.count (id), 1u);

    // A verified cache file is used without downloading again; a changed one is fetched again.
    SoundItem again = item;
    // With the flag cleared, the file on disk has to be verified again. The download count staying
    // at 1 shows that the file was enough.
    again.cached = false;
    ASSERT_TRUE (qvtest::succeeded (fetchArtifactAudio (host, again, nullptr), message));
    EXPECT_EQ (host.downloads, 1);
    // One frame more gives a valid WAV whose hash is no longer the id, so the file has to be
    // replaced.
    writeBytes (item.file, toneWav (2, 44100, 442));
    ASSERT_TRUE (qvtest::succeeded (fetchArtifactAudio (host, again, nullptr), message));
    EXPECT_EQ (host.downloads, 2);
    EXPECT_EQ (sha256Of ([&] { juce::MemoryBlock b; item.file.loadFileAsData (b); return b; }()), id);
}

// Each step breaks one condition and restores the one before it, so every message belongs to a
// single cause.
TEST (SoundCache, FetchFailures)
{
    TempDir dir;
    FakeGenerationHost host (dir.file());
    const auto id = host.addArtifact (toneWav (1, 44100, 441));
    ArtifactMetadata metadata;
    SoundItem item;
    juce::String message;
    int status = -1;

    // An upper-case id is refused as malformed, and the status is set to 0 instead of keeping the
    // earlier -1.
    EXPECT_FALSE (qvtest::succeeded (fetchArtifact (host, metadata, id.toUpperCase(), item, false, &status), message));
    EXPECT_EQ (message, "Invalid artifact identity.");
    EXPECT_EQ (status, 0);

    EXPECT_FALSE (qvtest::succeeded (fetchArtifact (host, metadata, juce::String::repeatedString ("0", 64), item, false, &status), message));
    EXPECT_EQ (status, 404);
    EXPECT_EQ (message, "NOT FOUND");

    // The record stays filed under the requested id but names another one. It must be refused and
    // must not enter the metadata, which the empty map confirms.
    host.records[id].getDynamicObject()->setProperty ("artifactId", juce::String::repeatedString ("1", 64));
    EXPECT_FALSE (qvtest::succeeded (fetchArtifact (host, metadata, id, item, false, &status), message));
    EXPECT_EQ (message, "Engine returned invalid sound metadata.");
    EXPECT_TRUE (metadata.empty());

    // The fetches above failed, so the item gets its id by hand before its audio is requested.
    item.artifactId = id;
    host.trusted = false;
    EXPECT_FALSE (qvtest::succeeded (fetchArtifactAudio (host, item, nullptr), message));
    EXPECT_EQ (message, "Saved audio is not cached locally; restore the original connection to retrieve it.");
    host.trusted = true;
    host.connected = false;
    EXPECT_FALSE (qvtest::succeeded (fetchArtifactAudio (host, item, nullptr), message));
    EXPECT_EQ (message, "Connect to retrieve this sound.");
    host.connected = true;
    // The record remains and only the audio is gone, so the failure is that of the download
    // itself.
    host.audio.clear();
    EXPECT_FALSE (qvtest::succeeded (fetchArtifactAudio (host, item, &status), message));
    EXPECT_EQ (message, "DOWNLOAD FAILED");
    EXPECT_EQ (status, 404);
    EXPECT_FALSE (item.cached);
}

// The fourth argument makes a call quiet. A loud failure sets the message, names the id and raises
// the count, so a repeated failure of the same sound can still be noticed by the count.
TEST (SoundCache, EnsurePlayable)
{
    TempDir dir;
    FakeGenerationHost host (dir.file());
    const auto id = host.addArtifact (toneWav (2, 44100, 441));
    std::vector<SoundItem> braxel (1), library, lab;
    SoundItem selected;
    braxel[0].artifactId = id;
    SoundItemLists lists { braxel, library, lab, selected };
    juce::String message { "earlier" };
    juce::String failureId;
    juce::uint64 failureCount = 0;

    // The id is in none of the lists. The quiet call leaves message, count and publications alone;
    // the loud one below reports it.
    ensurePlayable (host, lists, juce::String::repeatedString ("9", 64), true, message, failureId, failureCount);
    EXPECT_EQ (host.publications, 0);
    EXPECT_EQ (failureCount, 0u);
    EXPECT_EQ (message, "earlier");

    ensurePlayable (host, lists, juce::String::repeatedString ("9", 64), false, message, failureId, failureCount);
    EXPECT_EQ (message, "This sound is unavailable. Choose another sound.");
    EXPECT_EQ (failureCount, 1u);
    EXPECT_EQ (failureId, juce::String::repeatedString ("9", 64));

    message = "earlier";
    ensurePlayable (host, lists, id, false, message, failureId, failureCount);
    // The result is written back into the list entry, not just into a copy that the lookup
    // returned.
    EXPECT_TRUE (braxel[0].cached);
    EXPECT_EQ (braxel[0].file, soundCacheFile (dir.file(), id));
    const int published = host.publications;
    ensurePlayable (host, lists, id, false, message, failureId, failureCount);
    EXPECT_EQ (host.publications, published); // already playable: nothing published

    // A quiet failure while connected keeps the earlier message; a loud one counts.
    braxel[0].cached = false;
    // Clearing the flag is not enough, since an intact cache file would be accepted without a
    // download. With the file gone and the host's audio cleared, the fetch must fail.
    braxel[0].file.deleteFile();
    host.audio.clear();
    ensurePlayable (host, lists, id, true, message, failureId, failureCount);
    EXPECT_EQ (message, "earlier");
    EXPECT_EQ (failureCount, 1u);
    ensurePlayable (host, lists, id, false, message, failureId, failureCount);
    EXPECT_EQ (message, "DOWNLOAD FAILED");
    EXPECT_EQ (failureCount, 2u);
}
