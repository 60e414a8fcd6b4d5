/*
 * Covers the session file from raw bytes to restored state. readSavedSession checks the document
 * and moves a corrupt one aside, writeSavedSession refuses bad settings and unusable targets, and
 * restoreSavedSession builds on the read by settling interrupted jobs, checking sources against
 * the disk and rebuilding the selected item. The tests share a pattern: write session.json by hand
 * or through the writer, read it back from the same temporary folder, then check the values, the
 * message and the files left there.
 */
#include "SessionFixtures.h"
#include "session/GenerationSourceAnalysis.h"
#include "session/SavedSessionRestore.h"
#include "session/SoundCache.h"
#include "support/TempDir.h"
#include "support/WavCases.h"
#include "support/WavFixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace marrowick;
using namespace qvtest;

namespace
{
// 64 lower-case hex digits, the form of a SHA-256 id. The same digits in upper case are refused
// further down.
const juce::String kA = juce::String::repeatedString ("a", 64);
const juce::String kB = juce::String::repeatedString ("b", 64);

// Builds the smallest document these tests treat as good. The extra text lands before the closing
// brace, so it must begin with a comma.
juce::String validText (const juce::String& extra = {})
{
    return R"({"schemaVersion":1,"prompt":"kick","durationSec":2.5,"variants":2,"selectedId":"","jobId":"job_1-a")"
           + extra + "}";
}

juce::Array<juce::File> corruptFiles (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFiles, false, "session.corrupt-*.json");
}

// The session read; `message` is the read's sentence (empty when the file read cleanly) and
// `unreadable` whether a corrupt file stayed where it is.
SavedSession read (const juce::File& folder, juce::String& message, bool unsafe, bool& unreadable)
{
    auto r = readSavedSession (folder, unsafe);
    message = r.message;
    unreadable = r.unreadable;
    // A plain return would copy the session, since a member of a local variable is not moved
    // automatically.
    return std::move (r.session);
}

// For tests that do not look at the unreadable flag, which is dropped here.
SavedSession read (const juce::File& folder, juce::String& message, bool unsafe = false)
{
    bool unreadable = true;
    return read (folder, message, unsafe, unreadable);
}
} // namespace

TEST (SavedSession, ValidFileIsRead)
{
    TempDir dir;
    (dir / "session.json")
        .replaceWithText (validText (R"(,"jobState":"succeeded","requestId":"r1","instanceId":"i1","submissionUnknown":false,)"
                                     R"("resultsRecoveryPending":true,"resultIds":[")" + kA + R"(",")" + kA + R"(","bad",")" + kB
                                     + R"(","1","2",")" + juce::String::repeatedString ("c", 64) + R"(",")"
                                     + juce::String::repeatedString ("d", 64) + R"(",")" + juce::String::repeatedString ("e", 64)
                                     + R"("],"unavailableResultIds":[")" + kB + R"(",")" + juce::String::repeatedString ("f", 64)
                                     + R"("],"options":{"operation":"variation","amount":0.3},"modeDrafts":{"inpaint":{}},)"
                                     + R"("playRecipe":{"prompt":"p","durationSec":3,"variants":5})"));
    // Message and flag start with wrong values, so the read has to reset both to pass.
    juce::String message { "stale" };
    bool unreadable = true;
    const auto s = read (dir.file(), message, false, unreadable);
    EXPECT_TRUE (message.isEmpty());
    EXPECT_FALSE (unreadable);
    EXPECT_EQ (s.prompt, "kick");
    EXPECT_EQ (s.durationSec, 2.5);
    EXPECT_EQ (s.variants, 2);
    EXPECT_EQ (s.jobId, "job_1-a");
    EXPECT_EQ (s.jobState, "succeeded");
    EXPECT_EQ (s.requestId, "r1");
    EXPECT_EQ (s.instanceId, "i1");
    EXPECT_TRUE (s.resultsRecoveryPending);
    // The second "a" id is a duplicate, and "bad", "1" and "2" are not ids, so they go. Of the
    // five ids left, the list takes four, and the "e" id is cut.
    EXPECT_EQ (s.resultIds.joinIntoString (","),
               kA + "," + kB + "," + juce::String::repeatedString ("c", 64) + "," + juce::String::repeatedString ("d", 64));
    // An unavailable id counts only if it is also among the results: "b" is, "f" is not.
    EXPECT_EQ (s.unavailableResultIds.joinIntoString (","), kB);
    EXPECT_EQ (s.options.operation, "variation");
    EXPECT_TRUE (s.modeDrafts.hasProperty ("inpaint"));
    // The invalid PLAY recipe gives way to the BRAXEL draft made text-only.
    EXPECT_EQ (s.playRecipe.prompt, "kick");
    // The stored recipe asks for 5 variants, above the limit of 4, so it is refused whole. Its
    // prompt "p" goes too, and the 2 here is the count of the main draft.
    EXPECT_EQ (s.playRecipe.variants, 2);
    EXPECT_EQ (s.playRecipe.options.operation, "text");
    // The file names no surface, so this is the default.
    EXPECT_EQ (s.jobSurface, "braxel");
    EXPECT_TRUE (corruptFiles (dir.file()).isEmpty());
}

// A missing file is a normal first start, not corruption, so there is no message.
TEST (SavedSession, MissingFileGivesDefaults)
{
    TempDir dir;
    juce::String message;
    const auto s = read (dir.file(), message);
    EXPECT_TRUE (message.isEmpty());
    EXPECT_EQ (s.durationSec, 4.0);
    EXPECT_EQ (s.variants, 4);
    EXPECT_EQ (s.jobSurface, "braxel");
    EXPECT_EQ (s.playRecipe, ModeDraft());
}

TEST (SavedSession, InvalidFilesAreMovedAside)
{
    // Apart from the cases that break the document as a whole, each text spoils one rule: the
    // version and count must be integers, the length a number of sufficient size, the prompt
    // present, the sound id lower case, and the job id at most 128 characters without spaces. The
    // run of 200000 open brackets checks that deep nesting ends in a refusal and does not exhaust
    // the stack.
    const juce::String cases[] = {
        R"({"schemaVersion":2,"prompt":"","durationSec":4,"variants":4})",
        R"({"schemaVersion":1.0,"prompt":"","durationSec":4,"variants":4})",
        R"({"schemaVersion":1,"prompt":"","durationSec":4,"variants":4.0})",
        R"({"schemaVersion":1,"prompt":"","durationSec":4,"variants":0})",
        R"({"schemaVersion":1,"prompt":"","durationSec":0.09,"variants":4})",
        R"({"schemaVersion":1,"prompt":"","durationSec":"4","variants":4})",
        R"({"schemaVersion":1,"durationSec":4,"variants":4})",
        R"({"schemaVersion":1,"prompt":"","durationSec":4,"variants":4,"selectedId":")" + kA.toUpperCase() + R"("})",
        R"({"schemaVersion":1,"prompt":"","durationSec":4,"variants":4,"jobId":")" + juce::String::repeatedString ("j", 129) + R"("})",
        R"({"schemaVersion":1,"prompt":"","durationSec":4,"variants":4,"jobId":"job 1"})",
        R"({"schemaVersion":1,"prompt":"","durationSec":4,"variants":4)",
        R"([1,2])",
        "",
        validText() + " trailing",
        juce::String::repeatedString ("[", 200000),
    };
    for (const auto& text : cases)
    {
        // A new folder for each case, so the single file set aside is known to belong to it.
        TempDir dir;
        (dir / "session.json").replaceWithText (text);
        juce::String message;
        bool unreadable = true;
        const auto s = read (dir.file(), message, false, unreadable);
        EXPECT_EQ (message, "Corrupt session preserved; safe defaults restored.") << text;
        EXPECT_FALSE (unreadable);
        EXPECT_FALSE ((dir / "session.json").exists()) << text;
        const auto aside = corruptFiles (dir.file());
        ASSERT_EQ (aside.size(), 1) << text;
        const auto name = aside[0].getFileName();
        // The part between dash and dot is 32 hex digits, so files set aside at different times do
        // not take each other's name.
        EXPECT_EQ (name.length(), juce::String ("session.corrupt-.json").length() + 32);
        EXPECT_TRUE (name.fromFirstOccurrenceOf ("-", false, false).upToFirstOccurrenceOf (".", false, false).containsOnly ("0123456789abcdef"));
        // The content must be kept exactly, since this is the user's sole copy of the session.
        EXPECT_EQ (aside[0].loadFileAsString(), text);
        EXPECT_EQ (s.prompt, "");
        EXPECT_EQ (s.variants, 4);
    }
    // The accepted side of the limits: a length of 120 and a job id of exactly 128 characters.
    TempDir fine;
    (fine / "session.json").replaceWithText (R"({"schemaVersion":1,"prompt":"","durationSec":120,"variants":4,"jobId":")"
                                             + juce::String::repeatedString ("j", 128) + R"("})");
    juce::String message;
    EXPECT_EQ (read (fine.file(), message).jobId.length(), 128);
    EXPECT_TRUE (message.isEmpty());
}

// The file is read as bytes: a valid document followed by a NUL, or any byte that is not
// well-formed UTF-8, makes the whole file corrupt (engine set-up refuses the same files).
TEST (SavedSession, BytesThatAreNotUtf8TextAreCorrupt)
{
    const auto valid = validText().toStdString();
    const std::string withPrompt = R"({"schemaVersion":1,"prompt":"k)";
    const std::string promptEnd = R"(ick","durationSec":2.5,"variants":2})";
    // The NUL is added as a counted std::string because a plain literal would end at it. Of the
    // cases without a note, "\x80" is a continuation byte with no lead byte, and "\xc3" is a lead
    // byte with nothing after it.
    const std::string cases[] = {
        valid + std::string (1, '\0') + "garbage",
        valid + std::string (1, '\0'),
        std::string (1, '\0') + valid,
        withPrompt + std::string (1, '\0') + promptEnd,
        withPrompt + "\xc0\xaf" + promptEnd, // an overlong '/'
        withPrompt + "\xed\xa0\x80" + promptEnd, // an encoded surrogate
        withPrompt + "\x80" + promptEnd,
        valid + "\xc3",
    };
    for (const auto& bytes : cases)
    {
        TempDir dir;
        (dir / "session.json").replaceWithData (bytes.data(), bytes.size());
        juce::String message;
        const auto s = read (dir.file(), message);
        EXPECT_EQ (message, "Corrupt session preserved; safe defaults restored.") << bytes;
        EXPECT_EQ (s.prompt, "") << bytes;
        const auto aside = corruptFiles (dir.file());
        ASSERT_EQ (aside.size(), 1) << bytes;
        // Compared as bytes, because loading as text could stop at a NUL or alter malformed
        // characters.
        juce::MemoryBlock kept;
        ASSERT_TRUE (aside[0].loadFileAsData (kept));
        EXPECT_EQ (kept, juce::MemoryBlock (bytes.data(), bytes.size()));

        // Nor is such a file overwritten: the writer cannot read it either.
        aside[0].moveFileTo (dir / "session.json");
        EXPECT_FALSE (qvtest::succeeded (writeSavedSession (dir.file(), SavedSession(), true), message)) << bytes;
        EXPECT_EQ (message, "Existing session is unreadable or corrupt. Preserve it before saving.");
    }
}

TEST (SavedSession, SizeLimitAndUnsafeState)
{
    // The limit is inclusive: a file of exactly the maximum is read, and one byte more makes it
    // corrupt.
    for (const juce::int64 size : { maxSavedSessionBytes, maxSavedSessionBytes + 1 })
    {
        TempDir dir;
        auto text = validText();
        text = text.dropLastCharacters (1) + R"(,"pad":")";
        // The 2 leaves room for the closing quote and brace, so the total comes to the wanted
        // size. Counting characters works because the text is plain ASCII, and the next check
        // confirms it in bytes.
        text += juce::String::repeatedString ("x", (int) (size - text.length() - 2)) + "\"}";
        ASSERT_EQ ((juce::int64) text.getNumBytesAsUTF8(), size);
        (dir / "session.json").replaceWithText (text);
        juce::String message;
        const auto s = read (dir.file(), message);
        EXPECT_EQ (s.prompt, size == maxSavedSessionBytes ? "kick" : "") << size;
        EXPECT_EQ (corruptFiles (dir.file()).size(), size == maxSavedSessionBytes ? 0 : 1) << size;
    }

    TempDir dir;
    (dir / "session.json").replaceWithText ("garbage");
    juce::String message;
    bool unreadable = false;
    // With the unsafe argument set, the corrupt file may not be moved. It stays in place, is
    // reported as unreadable, and no copy is set aside.
    read (dir.file(), message, true, unreadable);
    EXPECT_TRUE (unreadable);
    EXPECT_EQ (message, "Session is corrupt; safe defaults restored. Original file retained.");
    EXPECT_EQ ((dir / "session.json").loadFileAsString(), "garbage");
    EXPECT_TRUE (corruptFiles (dir.file()).isEmpty());
}

TEST (SavedSession, UnansweredSubmissionIsUnknown)
{
    TempDir dir;
    (dir / "session.json").replaceWithText (
        R"({"schemaVersion":1,"prompt":"","durationSec":4,"variants":4,"jobId":"","jobState":"submitting","requestId":"r"})");
    juce::String message;
    // The file has no submissionUnknown entry. The flag follows from a state of "submitting" with
    // no job id: the request may have gone out, but no answer was recorded.
    EXPECT_TRUE (read (dir.file(), message).submissionUnknown);
}

TEST (SavedSession, NoRecoveryWithoutAJob)
{
    TempDir dir;
    (dir / "session.json").replaceWithText (
        R"({"schemaVersion":1,"prompt":"","durationSec":4,"variants":4,"jobId":"","jobState":"lost","resultsRecoveryPending":true})");
    juce::String message;
    // The file says that recovery is pending, but without a job id there is nothing to ask about,
    // so the flag is dropped.
    EXPECT_FALSE (read (dir.file(), message).resultsRecoveryPending);
}

TEST (SavedSession, WriteThenReadRoundTrips)
{
    TempDir dir;
    SavedSession s;
    // The quotes and the line break have to be escaped in the file and restored by the read.
    s.prompt = "bright \"pluck\"\nline two";
    s.durationSec = 1.5;
    s.variants = 3;
    s.selectedId = kA;
    s.jobId = "job-42";
    s.jobState = "succeeded";
    s.requestId = "0123456789abcdef0123456789abcdef";
    // The malformed id here, and below it the unavailable "c" id that is not among the results,
    // are there to be dropped on the way through the file.
    s.resultIds = { kA, kB, "not-an-id" };
    s.unavailableResultIds = { kB, juce::String::repeatedString ("c", 64) };
    s.instanceId = "engine-1";
    s.selectedMetadata = artifactRecord (kA);
    s.options.operation = "inpaint";
    s.options.startSec = 1.0;
    s.source.title = "take.wav";
    // A plain read returns the source as stored. Checking it against the disk is left to
    // restoreSavedSession.
    s.source.file = juce::File ("/home/u/take.wav");
    s.jobOptions.seed = 12;
    s.jobSource.artifactId = kB;
    saveModeDraft (s.modeDrafts, s.options, s.source);
    s.playRecipe.prompt = "play";
    s.jobSurface = "play";

    juce::String message;
    ASSERT_TRUE (qvtest::succeeded (writeSavedSession (dir.file(), s, true), message)) << message;
    EXPECT_TRUE (message.isEmpty());
    const auto text = (dir / "session.json").loadFileAsString();
    // Pins the layout of the file: two-space indents, bare line feeds, and the version first.
    EXPECT_TRUE (text.startsWith ("{\n  \"schemaVersion\": 1,\n  \"prompt\": "));
    EXPECT_FALSE (text.containsChar ('\r'));
    EXPECT_EQ (dir.file().getNumberOfChildFiles (juce::File::findFiles), 1); // no temporary file left
    juce::StringArray keys;
    const auto parsed = juce::JSON::parse (text);
    for (const auto& p : parsed.getDynamicObject()->getProperties())
        keys.add (p.name.toString());
    EXPECT_EQ (keys.joinIntoString (","),
               "schemaVersion,prompt,durationSec,variants,selectedId,jobId,jobState,submissionUnknown,requestId,"
               "resultsRecoveryPending,unavailableResultIds,resultIds,instanceId,selectedMetadata,options,source,"
               "jobOptions,jobSource,modeDrafts,playRecipe,jobSurface");

    const auto back = read (dir.file(), message);
    EXPECT_TRUE (message.isEmpty());
    EXPECT_EQ (back.prompt, s.prompt);
    EXPECT_EQ (back.durationSec, 1.5);
    EXPECT_EQ (back.variants, 3);
    EXPECT_EQ (back.selectedId, kA);
    EXPECT_EQ (back.jobId, "job-42");
    EXPECT_EQ (back.requestId, s.requestId);
    EXPECT_EQ (back.resultIds, juce::StringArray (kA, kB));
    EXPECT_EQ (back.unavailableResultIds, juce::StringArray (kB));
    // JUCE compares two vars holding objects by identity, so separately built records are compared
    // as JSON text.
    EXPECT_EQ (juce::JSON::toString (back.selectedMetadata), juce::JSON::toString (s.selectedMetadata));
    EXPECT_EQ (back.options, s.options);
    EXPECT_EQ (back.source, s.source);
    EXPECT_EQ (back.jobOptions.seed, 12);
    EXPECT_EQ (back.jobSource.artifactId, kB);
    // The text "1.0" shows that the value is still a real number; an integer would read "1".
    EXPECT_EQ (back.modeDrafts["inpaint"]["options"]["startSec"].toString(), "1.0");
    EXPECT_EQ (back.playRecipe.prompt, "play");
    EXPECT_EQ (back.jobSurface, "play");

    // A second write replaces the first.
    s.prompt = "second";
    ASSERT_TRUE (qvtest::succeeded (writeSavedSession (dir.file(), s, true), message));
    EXPECT_EQ (read (dir.file(), message).prompt, "second");
}

TEST (SavedSession, WriteRefusals)
{
    TempDir dir;
    SavedSession s;
    juce::String message;
    // Just below and above the ranges, then NaN. Every ordered comparison with NaN is false, so a
    // check that asks only whether a value is too small or too large would let it through.
    for (const auto& [duration, variants] : { std::pair { 0.0, 4 }, std::pair { 121.0, 4 }, std::pair { 4.0, 5 }, std::pair { std::nan (""), 1 } })
    {
        s.durationSec = duration;
        s.variants = variants;
        EXPECT_FALSE (qvtest::succeeded (writeSavedSession (dir.file(), s, true), message));
        EXPECT_EQ (message, "Draft settings are invalid.");
    }
    // The loop leaves invalid settings behind, and they would hide the folder errors tested next
    // behind the settings message.
    s = SavedSession();

    // With true as the last argument the folder must already exist, and it is not created on the
    // way to the refusal.
    EXPECT_FALSE (qvtest::succeeded (writeSavedSession (dir / "absent", s, true), message));
    EXPECT_EQ (message, "Cannot create session state directory.");
    EXPECT_FALSE ((dir / "absent").exists());
    EXPECT_FALSE (qvtest::succeeded (writeSavedSession (juce::File(), s, false), message));
    EXPECT_EQ (message, "Cannot create session state directory.");
    (dir / "plain").replaceWithText ("x");
    // A plain file stands where the folder should be, so it cannot be created even when creation
    // is allowed.
    EXPECT_FALSE (qvtest::succeeded (writeSavedSession (dir / "plain", s, false), message));
    EXPECT_EQ (message, "Cannot create session state directory.");
    // With false the writer creates missing folders, here two levels at once.
    ASSERT_TRUE (qvtest::succeeded (writeSavedSession (dir / "made/here", s, false), message)) << message;

    (dir / "blocked/session.json").createDirectory();
    // A folder sits at the path of session.json, so the target cannot be replaced.
    EXPECT_FALSE (qvtest::succeeded (writeSavedSession (dir / "blocked", s, true), message));
    EXPECT_EQ (message, "Session target is not writable. Nothing was written.");

    (dir / "session.json").replaceWithText ("{broken");
    EXPECT_FALSE (qvtest::succeeded (writeSavedSession (dir.file(), s, true), message));
    EXPECT_EQ (message, "Existing session is unreadable or corrupt. Preserve it before saving.");
    // The refusal leaves the broken text as it was, so nothing the user might still recover is
    // lost.
    EXPECT_EQ ((dir / "session.json").loadFileAsString(), "{broken");
    EXPECT_EQ (dir.file().getNumberOfChildFiles (juce::File::findFiles), 2); // session.json and "plain"
}

TEST (SavedSession, ValuesThatWouldSpoilTheFileAreLeftOut)
{
    TempDir dir;
    SavedSession s;
    s.prompt = "keep me";
    s.selectedId = kA;
    // One character over the limit. Stored as it is, it would make the next read treat the whole
    // file as corrupt.
    s.jobId = juce::String::repeatedString ("j", 129);
    s.jobState = "queued";
    auto record = artifactRecord (kA);
    // A record this large does not fit, so the writer must leave out the metadata and save the
    // rest, not fail.
    record.getDynamicObject()->setProperty ("lineage", juce::String::repeatedString ("z", 1100000));
    s.selectedMetadata = record;
    juce::String message;
    ASSERT_TRUE (qvtest::succeeded (writeSavedSession (dir.file(), s, true), message)) << message;
    EXPECT_LE ((dir / "session.json").getSize(), maxSavedSessionBytes);

    bool unreadable = false;
    const auto back = read (dir.file(), message, false, unreadable);
    EXPECT_TRUE (message.isEmpty()) << message;
    EXPECT_EQ (back.prompt, "keep me");
    EXPECT_EQ (back.selectedId, kA);
    EXPECT_TRUE (back.selectedMetadata.isVoid());
    EXPECT_EQ (back.jobId, "");
    // The job was queued but its id could not be stored. The session therefore returns with an
    // unknown submission, not as if nothing had been sent.
    EXPECT_TRUE (back.submissionUnknown);
    EXPECT_TRUE (isSavableJobId (juce::String::repeatedString ("j", 128)));
    EXPECT_FALSE (isSavableJobId ("a/b"));
}

TEST (SavedSession, RestoreMarksInterruptedJobsAndRebuildsTheSelection)
{
    TempDir dir;
    const auto wav = toneWav (2, 44100, 4410);
    const auto id = sha256Of (wav);
    writeBytes (soundCacheFile (dir.file(), id), wav);
    auto record = artifactRecord (id);
    // The "keep" decision in the record is what sets kept on the rebuilt item below.
    record.getDynamicObject()->setProperty ("feedback", juce::JSON::parse (R"({"decision":"keep"})"));

    SavedSession s;
    s.selectedId = id;
    s.selectedMetadata = record;
    s.jobId = "job-1";
    s.jobState = "running";
    juce::String message;
    ASSERT_TRUE (qvtest::succeeded (writeSavedSession (dir.file(), s, true), message));

    // Starts empty; restore adds the record of the selected sound from the file.
    ArtifactMetadata metadata;
    const auto r = restoreSavedSession (dir.file(), false, metadata);
    EXPECT_EQ (r.session.jobState, "lost");
    EXPECT_TRUE (r.session.resultsRecoveryPending);
    EXPECT_EQ (r.statusLine, "Previous job interrupted. Reconnect to check its results; no automatic resubmit.");
    ASSERT_TRUE (r.selectedItem.has_value());
    EXPECT_TRUE (r.selectedItem->kept);
    EXPECT_TRUE (r.selectedItem->cached);
    EXPECT_EQ (r.selectedItem->file, soundCacheFile (dir.file(), id));
    EXPECT_EQ (metadata.count (id), 1u);
    EXPECT_TRUE (r.session.modeDrafts.isObject());

    // These states are final, so restore leaves them alone and shows the ordinary status line.
    // Only a job that might still have been going is turned into "lost".
    for (const char* state : { "succeeded", "failed", "cancelled", "lost" })
    {
        s.jobState = state;
        ASSERT_TRUE (qvtest::succeeded (writeSavedSession (dir.file(), s, true), message));
        const auto done = restoreSavedSession (dir.file(), false, metadata);
        EXPECT_EQ (done.session.jobState, state);
        EXPECT_EQ (done.statusLine, "Ready to connect");
    }

    // No id and a state of "submitting" give the unknown-outcome line, which takes the place of
    // the interrupted-job one.
    s.jobId = "";
    s.jobState = "submitting";
    ASSERT_TRUE (qvtest::succeeded (writeSavedSession (dir.file(), s, true), message));
    const auto unknown = restoreSavedSession (dir.file(), false, metadata);
    EXPECT_TRUE (unknown.session.submissionUnknown);
    EXPECT_EQ (unknown.statusLine, "Previous submission outcome unknown. No automatic resubmit.");
}

TEST (SavedSession, RestoreReverifiesSources)
{
    TempDir dir;
    const auto take = dir / "take.wav";
    writeBytes (take, toneWav (1, 44100, 4410));
    SavedSession s;
    juce::String message;
    // The analysis fills in the real hash and length, which restore later compares with the file.
    ASSERT_TRUE (qvtest::succeeded (analyseSourceWav (take), s.source, message));
    s.options.operation = "variation";
    s.jobSource = s.source;
    ASSERT_TRUE (qvtest::succeeded (writeSavedSession (dir.file(), s, true), message));

    ArtifactMetadata metadata;
    auto r = restoreSavedSession (dir.file(), false, metadata);
    EXPECT_TRUE (r.message.isEmpty());
    EXPECT_TRUE (r.session.source.valid);
    EXPECT_TRUE (r.session.jobSource.valid);
    // The test never set this path; restore fills it in from the source it has just checked.
    EXPECT_EQ (r.session.options.sourcePath, take.getFullPathName());

    // One sample frame more is enough to change the hash, even though the path is the same.
    writeBytes (take, toneWav (1, 44100, 4411));
    // Cleared so that the message below can come from the main source alone.
    s.jobSource = {};
    ASSERT_TRUE (qvtest::succeeded (writeSavedSession (dir.file(), s, true), message));
    r = restoreSavedSession (dir.file(), false, metadata);
    EXPECT_FALSE (r.session.source.valid);
    EXPECT_EQ (r.message, "Saved source is unavailable or changed. Choose it again before generating.");
}

TEST (SavedSession, RestoreRefusesHostileSourceAndCachedAudio)
{
    // A valid file with a cue chunk after its data that claims 4 GiB; the saved hashes match it, as
    // they would when the file was changed outside the program after it was chosen.
    WavShape shape;
    shape.sampleRate = 8000;
    // The chunk holds 4 bytes, but its size field claims nearly 4 GiB, far past the end of the
    // file.
    shape.chunksAfter = { wavChunk ("cue ", 4, 0xfffffff0u) };
    const auto hostile = makeWav (shape);
    TempDir dir;
    const auto take = dir / "take.wav";
    writeBytes (take, hostile);
    // The hash is taken from the bytes actually written, so a hash comparison succeeds. The
    // refusal has to come from reading the WAV structure.
    const auto id = sha256Of (hostile);
    writeBytes (soundCacheFile (dir.file(), id), hostile);

    SavedSession s;
    s.selectedId = id;
    s.selectedMetadata = artifactRecord (id);
    s.source.title = "take.wav";
    s.source.sha256 = id;
    s.source.file = take;
    // These fields are set by hand so that the saved source looks complete without passing through
    // the analysis.
    s.source.duration = 0.125;
    s.options.operation = "variation";
    s.jobSource = s.source;
    juce::String message;
    ASSERT_TRUE (qvtest::succeeded (writeSavedSession (dir.file(), s, true), message));

    ArtifactMetadata metadata;
    const auto r = restoreSavedSession (dir.file(), false, metadata);
    EXPECT_FALSE (r.session.source.valid);
    EXPECT_FALSE (r.session.jobSource.valid);
    EXPECT_EQ (r.message, "The selected source changed or became unavailable. Choose it again.");
    // The selection itself survives, since its metadata is enough to show the item. Only the
    // cached audio is turned down.
    ASSERT_TRUE (r.selectedItem.has_value());
    EXPECT_FALSE (r.selectedItem->cached);
}
