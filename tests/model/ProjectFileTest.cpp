/*
 * Pins down the JSON form of a project: what the writer puts in the text, what the reader accepts,
 * refuses or repairs, and how the JSON layer below treats numbers, strings, limits and raw bytes.
 * Many project tests write fullProject() to text, replace a piece of it and pass the result
 * through read(), which parses it, runs the validating reader and returns one string. Parser
 * refusals carry a prefix there, which separates text that is not JSON from a document that is not
 * a valid project. The JsonText tests call the parser and writer directly.
 */
#include "model/EffectCatalogue.h"
#include "core/JsonText.h"
#include "model/ProjectFile.h"

#include "ProjectFixtures.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace marrowick;
using namespace marrowick::lab;
using modeltest::fullProject;
using modeltest::object;
using modeltest::slotOf;
using modeltest::uuid;

namespace
{

// out is written only when both stages succeed, so a caller's project keeps its old content after
// a refusal.
juce::String read (const juce::String& text, Project* out = nullptr)
{
    juce::var doc;
    juce::String error;
    if (! qvtest::succeeded (parseJsonText (text), doc, error))
        return "parse: " + error;
    Project p;
    if (! qvtest::succeeded (readProject (doc), p, error))
        return error;
    if (out != nullptr)
        *out = p;
    return "ok";
}
} // namespace

TEST (ProjectFile, WriteReadWriteGivesTheSameText)
{
    const auto original = fullProject();
    const auto text = writeProjectText (original, JsonLayout::multiLineLf);
    EXPECT_FALSE (text.containsChar ('\r'));

    Project readBack;
    ASSERT_EQ (read (text, &readBack), "ok");
    // Equal text shows that nothing the writer puts out was lost in reading. It cannot show a
    // field that the writer itself leaves out, hence the field-by-field checks below.
    EXPECT_EQ (writeProjectText (readBack, JsonLayout::multiLineLf), text);
    EXPECT_EQ (writeProjectText (readBack, JsonLayout::singleLine), writeProjectText (original, JsonLayout::singleLine));

    EXPECT_EQ (readBack.title, original.title);
    EXPECT_EQ (readBack.minimumReaderVersion, 4);
    EXPECT_EQ (readBack.tracks[0].inserts[1].parameters, original.tracks[0].inserts[1].parameters);
    // A parameter that the effect does not know is kept apart in extraParameters, so it survives a
    // save.
    EXPECT_EQ (readBack.tracks[0].inserts[1].extraParameters["legacyKnob"], juce::var ("soft"));
    EXPECT_EQ (readBack.masterEq, original.masterEq);
    EXPECT_EQ (readBack.masterGainDb, -3.5);
    EXPECT_EQ (readBack.renderRange, original.renderRange);
    EXPECT_EQ (readBack.uiState.selectedClipIds, original.uiState.selectedClipIds);
    EXPECT_TRUE (readBack.tracks[0].clips[1].locked);
    // The writer stores an empty source name as null, and reading turns null back into an empty
    // string.
    EXPECT_EQ (readBack.assets[1].sourceName, "");
}

TEST (ProjectFile, KeyOrderNumberFormsAndKeptKeys)
{
    const auto text = writeProjectText (fullProject(), JsonLayout::singleLine);
    // Kept keys come first, in their order, then the known ones.
    EXPECT_TRUE (text.contains ("\"uiState\": {\"zoomLock\": true, \"loopEnabled\": true, \"mode\": \"mix\""));
    // Parameters are written as doubles, so whole values end in .0. The feedback is the float
    // nearest 0.1 widened to double, which shows as 0.100000001490116.
    EXPECT_TRUE (text.contains ("\"parameters\": {\"legacyKnob\": \"soft\", \"sync\": 1.0, \"division\": 6.0, \"timeMs\": 375.0, \"feedback\": 0.100000001490116,"));
    EXPECT_TRUE (text.contains ("\"provenance\": {\"kept\": true, \"kind\": \"marrowick-artifact\", \"sourceName\": \"Kick\""));
    EXPECT_TRUE (text.contains ("\"kind\": \"local\", \"sourceName\": null, \"artifactId\": null}"));
    // Unknown keys are kept at both levels: futureThing beside labMixer, and meterMode inside it.
    EXPECT_TRUE (text.contains ("\"extensions\": {\"futureThing\": {\"a\": 1}, \"labMixer\": {\"meterMode\": \"rms\", \"masterGainDb\": -3.5, \"masterInserts\": ["));
    EXPECT_TRUE (text.contains ("\"tempoBpm\": 123.456, \"timeSignature\": {\"numerator\": 7, \"denominator\": 8}, \"assets\": ["));
    EXPECT_TRUE (text.contains ("\"renderRange\": {\"startFrame\": 480, \"endFrame\": 96000}"));
    EXPECT_TRUE (text.startsWith ("{\"schema\": \"marrowick.lab_project.v1\", \"schemaVersion\": 1, \"minimumReaderVersion\": 4, \"projectId\": "));
    // Characters outside ASCII are escaped, and a code point above U+FFFF takes a surrogate pair:
    // U+1F3B5 becomes d83c dfb5.
    EXPECT_TRUE (text.contains ("\"title\": \"Caf\\u00e9 \\\"night\\\" \\ud83c\\udfb5\""));
}

TEST (ProjectFile, DefaultProjectText)
{
    Project p;
    p.projectId = uuid (7);
    p.createdAt = "c";
    p.updatedAt = "u";
    const auto text = writeProjectText (p, JsonLayout::multiLineLf);
    // Literal text, so a change to key order, indentation or a default shows up here. An unset
    // tempo or render range is written as null, while an unset time signature has no key at all.
    // An empty array stays on one line, an empty object breaks over two, and no line break follows
    // the last brace.
    const juce::String expected =
        "{\n"
        "  \"schema\": \"marrowick.lab_project.v1\",\n"
        "  \"schemaVersion\": 1,\n"
        "  \"minimumReaderVersion\": 1,\n"
        "  \"projectId\": \"00000000-0000-4000-8000-000000000007\",\n"
        "  \"title\": \"Untitled\",\n"
        "  \"createdAt\": \"c\",\n"
        "  \"updatedAt\": \"u\",\n"
        "  \"revision\": 0,\n"
        "  \"projectSampleRate\": 44100,\n"
        "  \"tempoBpm\": null,\n"
        "  \"assets\": [],\n"
        "  \"tracks\": [],\n"
        "  \"renderRange\": null,\n"
        "  \"uiState\": {\n"
        "    \"mode\": \"edit\",\n"
        "    \"shelfTab\": \"clip\",\n"
        "    \"selectedClipIds\": [],\n"
        "    \"scrollTopTrackId\": null,\n"
        "    \"leftFrame\": 0,\n"
        "    \"pixelsPerSecond\": 100.0\n"
        "  },\n"
        "  \"extensions\": {\n"
        "  }\n"
        "}";
    EXPECT_EQ (text, expected);

    Project back;
    ASSERT_EQ (read (text, &back), "ok");
    // The empty object must come back as an object without members, not as a missing value. Fatal,
    // because the next line dereferences the pointer.
    ASSERT_NE (back.extensions.members(), nullptr);
    EXPECT_TRUE (back.extensions.members()->isEmpty());
}

TEST (ProjectFile, DefaultsAreLeftOut)
{
    auto p = fullProject();
    // With the master's gain, inserts and EQ all at their defaults, the writer drops labMixer as a
    // whole.
    p.masterGainDb = 0.0;
    p.masterInserts.clear();
    p.masterEq = ChannelEq {};
    p.tracks[0].inserts.clear();
    p.tracks[0].channelEq = ChannelEq {};
    const auto text = writeProjectText (p, JsonLayout::singleLine);
    EXPECT_FALSE (text.contains ("labMixer"));  // even though the read file had one with extra keys
    EXPECT_FALSE (text.contains ("\"inserts\""));
    EXPECT_FALSE (text.contains ("\"channelEq\""));
    EXPECT_EQ (computeMinimumReaderVersion (p), 3);  // the reversed clip

    Project back;
    ASSERT_EQ (read (text, &back), "ok");
    // A missing key reads as the default value, which is what lets the writer leave it out.
    EXPECT_TRUE (back.tracks[0].inserts.empty());
    EXPECT_TRUE (back.tracks[0].channelEq.isDefault());
}

TEST (ProjectFile, MinimumReaderVersionLevels)
{
    // The features are added in rising order and the highest level needed wins: 1 for a bare
    // project, 2 for a track EQ, 3 for a master EQ, 4 for a chorus insert. In another order a
    // higher level would hide a lower one.
    Project p;
    EXPECT_EQ (computeMinimumReaderVersion (p), 1);
    p.tracks.push_back (Track {});
    p.tracks[0].channelEq.on = true;
    EXPECT_EQ (computeMinimumReaderVersion (p), 2);
    p.masterEq.on = true;
    EXPECT_EQ (computeMinimumReaderVersion (p), 3);
    p.tracks[0].inserts.push_back (slotOf ("chorus", 1));
    EXPECT_EQ (computeMinimumReaderVersion (p), 4);
}

TEST (ProjectFile, ReaderRefusals)
{
    // Single-line text, because the pieces to replace below match its exact spacing.
    const auto valid = writeProjectText (fullProject(), JsonLayout::singleLine);
    // Must outlive cases: two rows keep the raw pointer from toRawUTF8().
    const juce::String eqBand = "{\"frequencyHz\": 10000.0, \"gainDb\": 0.0, \"q\": 2.0}";
    struct Case { const char* from; juce::String to; juce::String sentence; };
    // Rows that rename a key, such as tracks to unused, keep the JSON well formed so that the
    // reader and not the parser refuses. Whole-number fields insist on an integer: 48000.0 is
    // refused as a sample rate and 12.0 as a start frame. A missing or quoted schemaVersion counts
    // as 0. A minimum reader version of 5 is refused although the schema is still 1, while schema
    // 2 with minimum 1 gets a sentence of its own. A render range from 96000 to 96000 is empty and
    // therefore refused.
    const Case cases[] = {
        { "\"schema\": \"marrowick.lab_project.v1\"", "\"schema\": \"marrowick.lab_project.v2\"", "Not a Marrowick LAB project." },
        { "\"schemaVersion\": 1, ", "", "This project needs a newer Marrowick (schema 0). It was not opened or changed." },
        { "\"schemaVersion\": 1, \"minimumReaderVersion\": 4", "\"schemaVersion\": 2, \"minimumReaderVersion\": 1",
          "Unsupported LAB project schema version 2." },
        { "\"minimumReaderVersion\": 4", "\"minimumReaderVersion\": 5", "This project needs a newer Marrowick (schema 1). It was not opened or changed." },
        { "\"schemaVersion\": 1", "\"schemaVersion\": \"1\"", "This project needs a newer Marrowick (schema 0). It was not opened or changed." },
        { "\"projectId\": \"00000000", "\"projectId\": \"0000000", "Project ID is not a UUID." },
        { "\"title\": \"Caf\\u00e9 \\\"night\\\" \\ud83c\\udfb5\"", "\"title\": \"\"", "Project title must be 1 to 160 characters." },
        { "\"title\": \"Caf\\u00e9 \\\"night\\\" \\ud83c\\udfb5\"", "\"title\": 5", "Project title must be 1 to 160 characters." },
        { "\"title\": \"Caf\\u00e9 \\\"night\\\" \\ud83c\\udfb5\"", "\"title\": \"" + juce::String::repeatedString ("t", 161) + "\"",
          "Project title must be 1 to 160 characters." },
        { "\"createdAt\": \"2026-12-30T10:00:00.000+01:00\"", "\"createdAt\": \"\"", "Project timestamps are missing." },
        { "\"revision\": 42", "\"revision\": -1", "Project revision is invalid." },
        { "\"revision\": 42", "\"revision\": 42.5", "Project revision is invalid." },
        { "\"revision\": 42", "\"revision\": 99999999999999999999999", "Project revision is invalid." },
        { "\"projectSampleRate\": 48000", "\"projectSampleRate\": 22050", "Project sample rate must be 44100, 48000 or 96000." },
        { "\"projectSampleRate\": 48000", "\"projectSampleRate\": 48000.0", "Project sample rate must be 44100, 48000 or 96000." },
        { "\"tempoBpm\": 123.456, ", "", "tempoBpm is required (null when not set)." },
        { "\"tempoBpm\": 123.456", "\"tempoBpm\": 0", "Tempo is invalid." },
        { "\"tempoBpm\": 123.456", "\"tempoBpm\": 400.5", "Tempo is invalid." },
        { "\"tempoBpm\": 123.456", "\"tempoBpm\": 1e999", "Tempo is invalid." },
        { "\"tempoBpm\": 123.456", "\"tempoBpm\": \"120\"", "Tempo is invalid." },
        { "\"denominator\": 8", "\"denominator\": 12", "Time signature is invalid." },
        { "\"denominator\": 8", "\"denominator\": 64", "Time signature is invalid." },
        { "\"denominator\": 8", "\"denominator\": -4", "Time signature is invalid." },
        { "\"numerator\": 7", "\"numerator\": 33", "Time signature is invalid." },
        { "\"timeSignature\": {\"numerator\": 7, \"denominator\": 8}", "\"timeSignature\": null", "Time signature is invalid." },
        { "\"tracks\": [", "\"tracks\": {\"x\": 1}, \"unused\": [", "Project assets and tracks are required." },
        { "\"path\": \"assets/aaaa", "\"path\": \"assets/Aaaa", "Asset entry is invalid." },
        { ".wav\", \"format\"", ".WAV\", \"format\"", "Asset entry is invalid." },
        { "\"format\": \"wav\"", "\"format\": \"flac\"", "Asset entry is invalid." },
        { "\"sampleRate\": 44100", "\"sampleRate\": 400000", "Asset audio description is invalid." },
        { "\"channels\": 2", "\"channels\": 3", "Asset audio description is invalid." },
        { "\"frames\": 441000", "\"frames\": -1", "Asset audio description is invalid." },
        { "\"kind\": \"marrowick-artifact\"", "\"kind\": \"web\"", "Asset provenance is invalid." },
        { "\"pan\": -0.25", "\"pan\": -1.5", "Track mix values are invalid." },
        { "\"mute\": true", "\"mute\": 1", "Track mix values are invalid." },
        { "\"gainDb\": 1.5", "\"gainDb\": \"loud\"", "Track mix values are invalid." },
        { "\"clips\": [{\"clipId\": \"00000000-0000-4000-8000-000000000011\"", "\"clips\": null, \"x\": [{\"clipId\": \"00000000-0000-4000-8000-000000000011\"",
          "Track clips are required." },
        { "\"timelineStartFrame\": 0", "\"timelineStartFrame\": 12.0", "Clip frame values are invalid." },
        { "\"fadeInFrames\": 0", "\"fadeInFrames\": -5", "Clip frame values are invalid." },
        { "\"gainDb\": -6.0", "\"gainDb\": 49", "Clip gain is invalid." },
        { "\"processors\": []", "\"processors\": {}", "Clip processors are required." },
        { "\"startFrame\": 480", "\"startFrame\": 96000", "Render range is invalid." },
        { "\"masterGainDb\": -3.5", "\"masterGainDb\": 12.5", "Master gain is invalid." },
        { "\"masterGainDb\": -3.5", "\"masterGainDb\": null", "Master gain is invalid." },
        { "\"kind\": \"osken\"", "\"kind\": \"flanger\"",
          "This project uses an effect this build does not have (flanger); it was not opened to avoid dropping it." },
        { "\"kind\": \"delay\", \"version\": 1", "\"kind\": \"delay\", \"version\": 2", "This project uses a newer Delay (version 2); it was not opened." },
        { "\"kind\": \"delay\", \"version\": 1", "\"kind\": \"delay\", \"version\": 0", "An effect entry is invalid." },
        { "\"bypass\": true, \"parameters\"", "\"bypass\": \"yes\", \"parameters\"", "An effect entry is invalid." },
        { "\"division\": 6.0", "\"division\": 1e10", "An effect parameter is not a number." },
        { "\"division\": 6.0", "\"division\": \"6\"", "An effect parameter is not a number." },
        { "\"inserts\": [", "\"inserts\": 3, \"x\": [", "An insert chain is invalid." },
        { "\"on\": false", "\"on\": 0", "The channel EQ is invalid." },
        { eqBand.toRawUTF8(), "{\"frequencyHz\": 20001, \"gainDb\": 0.0, \"q\": 2.0}", "A channel EQ band is out of range." },
        { eqBand.toRawUTF8(), "{\"frequencyHz\": 10000.0, \"gainDb\": 0.0}", "A channel EQ band is out of range." },
        { "\"clipId\": \"00000000-0000-4000-8000-000000000012\"", "\"clipId\": \"00000000-0000-4000-8000-000000000011\"",
          "Clip ID is missing or duplicated." },
    };
    for (const auto& c : cases)
    {
        // Without a match the text would stay valid and read as ok, so a row that no longer fits
        // fullProject() stops the test here.
        ASSERT_TRUE (valid.contains (c.from)) << c.from;
        EXPECT_EQ (read (valid.replaceFirstOccurrenceOf (c.from, c.to)), c.sentence) << c.from << " -> " << c.to;
    }

    // An asset listed twice.
    auto twice = fullProject();
    // The writer puts out the duplicate without complaint; it is the reading side that refuses it.
    twice.assets.push_back (twice.assets[0]);
    EXPECT_EQ (read (writeProjectText (twice, JsonLayout::singleLine)), "Asset is listed twice.");
    // Both texts are proper JSON with the wrong kind of root, so the refusal has no parse prefix.
    EXPECT_EQ (read ("[1, 2]"), "Project file is not a JSON object.");
    EXPECT_EQ (read ("\"text\""), "Project file is not a JSON object.");
}

TEST (ProjectFile, AcceptedVariants)
{
    const auto valid = writeProjectText (fullProject(), JsonLayout::singleLine);
    struct Case { const char* from; const char* to; };
    // Limits are inclusive: a tempo of 400 and denominators of 1 and 32 pass, while 400.5 and 64
    // are refused above. A gain may be written as the integer 3, because gain is a real number. A
    // view setting out of range, or a render range or extensions value that is not an object, does
    // not stop the project from opening.
    const Case cases[] = {
        { "\"tempoBpm\": 123.456", "\"tempoBpm\": null" },
        { "\"tempoBpm\": 123.456", "\"tempoBpm\": 400" },
        { "\"gainDb\": -6.0", "\"gainDb\": 3" },
        { "\"renderRange\": {\"startFrame\": 480, \"endFrame\": 96000}", "\"renderRange\": 5" },
        { "\"pixelsPerSecond\": 87.5", "\"pixelsPerSecond\": 0" },      // out of range: default kept silently
        { "\"leftFrame\": 1234", "\"leftFrame\": -4" },
        { "\"extensions\": {", "\"extensions\": 7, \"x\": {" },
        { "\"denominator\": 8", "\"denominator\": 32" },
        { "\"denominator\": 8", "\"denominator\": 1" },
        { "\"division\": 6.0", "\"division\": 99" },                   // normalised to the last choice
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (valid.contains (c.from)) << c.from;
        Project p;
        EXPECT_EQ (read (valid.replaceFirstOccurrenceOf (c.from, c.to), &p), "ok") << c.to;
    }

    Project p;
    ASSERT_EQ (read (valid.replaceFirstOccurrenceOf ("\"division\": 6.0", "\"division\": 99"), &p), "ok");
    // Index 1 is division, after sync; the unknown legacyKnob is not counted. 99 is brought down
    // to the last choice, 11, whereas the 1e10 in the refusal table is rejected outright.
    EXPECT_EQ (p.tracks[0].inserts[1].parameters[1], 11.0f);
    ASSERT_EQ (read (valid.replaceFirstOccurrenceOf ("\"pixelsPerSecond\": 87.5", "\"pixelsPerSecond\": 0"), &p), "ok");
    // 0 falls back to 100, the value a new project has.
    EXPECT_EQ (p.uiState.pixelsPerSecond, 100.0);
}

// The read-back after a save reads the document without validating the project again: what the
// reader itself checks still refuses, only the validation's rules are left out.
TEST (ProjectFile, UnvalidatedReadLeavesOutOnlyTheValidation)
{
    const auto valid = writeProjectText (fullProject(), JsonLayout::singleLine);
    struct Case { const char* from; const char* to; const char* validated; const char* unvalidated; };
    // The gain limit is checked while reading, so both readers refuse. The unknown asset and the
    // empty track name are found only by validation.
    const Case cases[] = {
        { "\"gainDb\": -6.0", "\"gainDb\": 49", "Clip gain is invalid.", "Clip gain is invalid." },
        { "\"assetSha256\": \"aaaa", "\"assetSha256\": \"cccc", "Clip refers to an asset that is not in the project.", "ok" },
        { "\"name\": \"Drums\"", "\"name\": \"\"", "Track name must be 1 to 160 characters.", "ok" },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (valid.contains (c.from)) << c.from;
        // Parsed here instead of through read(), because both readers have to get the same
        // document.
        juce::var doc;
        juce::String error;
        ASSERT_TRUE (qvtest::succeeded (parseJsonText (valid.replaceFirstOccurrenceOf (c.from, c.to)), doc, error)) << error;
        Project p;
        EXPECT_FALSE (qvtest::succeeded (readProject (doc), p, error)) << c.to;
        EXPECT_EQ (error, c.validated);
        // Cleared so that the second reader cannot appear to give the sentence left by the first.
        error.clear();
        // This bool hides the helper read() until the end of the loop body.
        const bool read = qvtest::succeeded (readProjectUnvalidated (doc), p, error);
        EXPECT_EQ (read ? juce::String ("ok") : error, c.unvalidated) << c.to;
    }
}

TEST (ProjectFile, RefusalLeavesTargetUntouched)
{
    // The target begins as a full project, so a reader that filled it before finding the bad
    // channel count would change the text compared below.
    auto target = fullProject();
    const auto before = writeProjectText (target, JsonLayout::singleLine);
    juce::var doc;
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (parseJsonText (before.replace ("\"channels\": 2", "\"channels\": 9")), doc, error));
    EXPECT_FALSE (qvtest::succeeded (readProject (doc), target, error));
    EXPECT_EQ (writeProjectText (target, JsonLayout::singleLine), before);
}

TEST (ProjectFile, HostileTextNeverCrashes)
{
    const auto valid = writeProjectText (fullProject(), JsonLayout::singleLine);
    struct Case { juce::String text; const char* expected; };
    // The deep nesting rows must end in a refusal, not in a stack overflow, while 200 closed
    // levels inside an unknown extension still read. NaN, Infinity, single quotes and leading
    // zeros are not JSON and stop in the parser. Well-formed numbers that are too large or too
    // small pass the parser and fail in the reader: 1e-99999999999999999999 is too small for a
    // double to tell from zero, which is no valid tempo. A zero character and a lone surrogate are
    // refused even when escaped.
    const Case cases[] = {
        { juce::String::repeatedString ("[", 200000), "parse" },
        { "{\"a\": " + juce::String::repeatedString ("{\"a\": ", 100000) + "1", "parse" },
        { valid.substring (0, valid.length() / 2), "parse" },
        { valid.replace ("\"tempoBpm\": 123.456", "\"tempoBpm\": NaN"), "parse" },
        { valid.replace ("\"tempoBpm\": 123.456", "\"tempoBpm\": Infinity"), "parse" },
        { valid.replace ("\"tempoBpm\": 123.456", "\"tempoBpm\": -Infinity"), "parse" },
        { valid.replace ("\"tempoBpm\": 123.456", "\"tempoBpm\": 'x'"), "parse" },
        { valid.replace ("\"tempoBpm\": 123.456", "\"tempoBpm\": 0123"), "parse" },
        { valid.replace ("\"title\": \"Caf", "\"title\": \"\\u0000Caf"), "parse" },
        { valid.replace ("\"title\": \"Caf", "\"title\": \"\\ud800Caf"), "parse" },
        { valid + " {}", "parse" },
        { "", "parse" },
        { valid.replace ("\"frames\": 441000", "\"frames\": 1" + juce::String::repeatedString ("0", 5000)), "Asset audio description is invalid." },
        { valid.replace ("\"tempoBpm\": 123.456", "\"tempoBpm\": 1" + juce::String::repeatedString ("0", 400) + ".5"), "Tempo is invalid." },
        { valid.replace ("\"tempoBpm\": 123.456", "\"tempoBpm\": 1e-99999999999999999999"), "Tempo is invalid." },
        { valid.replace ("\"name\": \"Drums\"", "\"name\": \"" + juce::String::repeatedString ("d", 1 << 20) + "\""),
          "Track name must be 1 to 160 characters." },
        { valid.replace ("\"futureThing\": {\"a\": 1}", "\"futureThing\": " + juce::String::repeatedString ("[", 200) + juce::String::repeatedString ("]", 200)),
          "ok" },
    };
    for (const auto& c : cases)
    {
        const auto result = read (c.text);
        // Parser messages carry a position and differ from row to row, so just the prefix is
        // compared; the reader's sentences are compared in full.
        if (juce::String (c.expected) == "parse")
            EXPECT_TRUE (result.startsWith ("parse: ")) << result << " for " << c.text.substring (0, 80);
        else
            EXPECT_EQ (result, c.expected) << c.text.substring (0, 80);
    }
}

TEST (JsonText, DoubleFormsAndLayouts)
{
    struct Case { double v; const char* text; };
    // These rows use fixed notation from just above 1.0e-5 to just below 1.0e6, and an exponent
    // outside that. The double next above 1.0e-5 must also print as 1.0e-5: as 0.00001 it would
    // read back as 1.0e-5 and then be written differently. The largest double ends in 315 and is
    // not rounded up to 316, because 1.797693134862316e308 is beyond the range of a double.
    const Case cases[] = {
        { 0.0, "0.0" }, { 3.0, "3.0" }, { -10.0, "-10.0" }, { 1.5, "1.5" }, { 0.1, "0.1" }, { 1e7, "1.0e7" },
        { 12345678901.0, "1.2345678901e10" }, { 0.000001234, "1.234e-6" }, { 123.45678901234567, "123.4567890123457" },
        { (double) 0.1f, "0.100000001490116" }, { 0.012345678901234567, "0.012345678901235" }, { -0.25, "-0.25" },
        { 1.0e-5, "1.0e-5" }, { std::nextafter (1.0e-5, 1.0), "1.0e-5" }, { -std::nextafter (1.0e-5, 1.0), "-1.0e-5" },
        { 1.000000002e-5, "0.00001000000002" }, { std::nextafter (1.0e6, 0.0), "999999.9999999999" },
        { std::numeric_limits<double>::max(), "1.797693134862315e308" }, { -std::numeric_limits<double>::max(), "-1.797693134862315e308" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (formatJsonDouble (c.v), c.text) << c.v;
        // What a reader gets back from the text is written as the same text.
        juce::var back;
        juce::String error;
        ASSERT_TRUE (qvtest::succeeded (parseJsonText (c.text), back, error)) << c.text;
        // The value itself may shift in the first round, as 123.45678901234567 does, but the text
        // has to settle so that saving again does not alter the file.
        EXPECT_EQ (formatJsonDouble ((double) back), c.text);
    }
    // JSON has no infinity. This case stays out of the table because null reads back as 0, which
    // is written as 0.0.
    EXPECT_EQ (formatJsonDouble (std::numeric_limits<double>::infinity()), "null");

    const auto value = object ({ { "a", juce::Array<juce::var> { 1, juce::var ("x\n\x01") } }, { "b", object ({}) } });
    EXPECT_EQ (writeJsonText (value, JsonLayout::singleLine), "{\"a\": [1, \"x\\n\\u0001\"], \"b\": {}}");
    EXPECT_EQ (writeJsonText (value, JsonLayout::multiLineCrLf), "{\r\n  \"a\": [\r\n    1,\r\n    \"x\\n\\u0001\"\r\n  ],\r\n  \"b\": {\r\n  }\r\n}");

    juce::var back;
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (parseJsonText (writeJsonText (value, JsonLayout::multiLineLf)), back, error)) << error;
    // Compared as text, because two vars that hold objects are equal only if they share the same
    // object.
    EXPECT_EQ (writeJsonText (back, JsonLayout::singleLine), writeJsonText (value, JsonLayout::singleLine));
    EXPECT_FALSE (qvtest::succeeded (parseJsonText ("{\"a\": 1,}"), back, error));
    // Line and column count from 1: the closing brace after the trailing comma is the ninth
    // character.
    EXPECT_EQ (error, "1:9: error: Expected a property name in double quotes");
}

TEST (JsonText, MemberAndNameLimits)
{
    // Objects of `members` members each, named from `names` different names in turn.
    auto objects = [] (int count, int members, int names)
    {
        // n runs on from one object to the next, so objects (2, 2, 3) gives
        // [{"k0":0,"k1":0},{"k2":0,"k0":0}].
        juce::MemoryOutputStream out;
        out << "[";
        for (int o = 0, n = 0; o < count; ++o)
        {
            out << (o > 0 ? ",{" : "{");
            for (int m = 0; m < members; ++m, n = (n + 1) % names)
                out << (m > 0 ? "," : "") << "\"k" << n << "\":0";
            out << "}";
        }
        out << "]";
        return out.toString();
    };
    struct Case { juce::String text; const char* refusal; };
    // The first row sits exactly on the member limit. The second uses 5 names over and over and is
    // still one member too long. The third spreads its names over ten objects, which shows that
    // they are counted across the document: for a limit of 10q + r, with r below 10, ten objects
    // of q + 1 members hold at least one name too many.
    const Case cases[] = {
        { objects (1, maxJsonObjectMembers, maxJsonObjectMembers), nullptr },
        { objects (1, maxJsonObjectMembers + 1, 5), "Too many members in an object" },  // repeated names count too
        { objects (10, maxJsonPropertyNames / 10 + 1, maxJsonPropertyNames + 1), "Too many different property names" },
    };
    for (const auto& c : cases)
    {
        juce::var value;
        juce::String error;
        const bool parsed = qvtest::succeeded (parseJsonText (c.text), value, error);
        EXPECT_EQ (parsed, c.refusal == nullptr) << error;
        if (c.refusal != nullptr)
        {
            // endsWith skips the line and column in front of the sentence.
            EXPECT_TRUE (error.endsWith (juce::String ("error: ") + c.refusal)) << error;
        }
    }
}

TEST (JsonText, StringsMustBeWellFormedUtf8)
{
    // Text as a file read gives it, bytes unchecked.
    auto fileText = [] (const char* bytes) { return juce::MemoryBlock (bytes, strlen (bytes)).toString(); };
    struct Case { const char* bytes; const char* written; };
    // Written as ASCII escapes, the decoded code points can be read off. The bytes f0 9f 8e b5 are
    // U+1F3B5; less 10000 hex that is f3b5, whose upper ten bits give d83c and lower ten dfb5.
    const Case accepted[] = {
        { "[\"caf\xc3\xa9\"]", "[\"caf\\u00e9\"]" },
        { "[\"\xe2\x82\xac \xf0\x9f\x8e\xb5\"]", "[\"\\u20ac \\ud83c\\udfb5\"]" },
        { "[\"\xf4\x8f\xbf\xbf\"]", "[\"\\udbff\\udfff\"]" },  // U+10FFFF, the last code point
    };
    for (const auto& c : accepted)
    {
        juce::var value;
        juce::String error;
        ASSERT_TRUE (qvtest::succeeded (parseJsonText (fileText (c.bytes)), value, error)) << c.bytes << ": " << error;
        EXPECT_EQ (writeJsonText (value, JsonLayout::singleLine), c.written);
    }

    // A hex escape in C++ takes in all hex digits that follow, so the letter after the bad bytes
    // is z, which is not one. In the row cut short by the quote, the quote must not be swallowed
    // as the third byte.
    const char* refused[] = {
        "[\"a\xffz\"]",              // no lead byte
        "[\"a\x80z\"]",              // lone continuation byte
        "[\"a\xc0\xafz\"]",          // overlong '/'
        "[\"a\xe0\x80\xafz\"]",      // overlong '/' in three bytes
        "[\"a\xed\xa0\x80z\"]",      // an encoded surrogate
        "[\"a\xf4\x90\x80\x80z\"]",  // above U+10FFFF
        "[\"a\xe2\x82\"]",           // sequence cut short by the closing quote
        "[\"a\xe2",                 // and by the end of the text
    };
    for (const auto* bytes : refused)
    {
        juce::var value;
        juce::String error;
        EXPECT_FALSE (qvtest::succeeded (parseJsonText (fileText (bytes)), value, error)) << bytes;
        EXPECT_TRUE (error.endsWith ("error: Invalid UTF-8 in a string")) << bytes << ": " << error;
    }
}

// Bytes given with their count are read up to there and no further, whatever follows them in
// memory: every cut of a document reads exactly as the text of the same bytes does.
TEST (JsonText, BytesAreReadUpToTheirCountOnly)
{
    // The text mixes forms that a cut can split: a number, a keyword, a two-byte character, an
    // escape and a surrogate pair. The last number is beyond int64, and the trailing spaces give
    // several cuts at which the document is complete.
    const std::string document = "{\"a\": [1, -2.5e-3, true, false, null], \"caf\xc3\xa9\": \"x\\n\\u00e9\\ud83c\\udfb5\", "
                                 "\"b\": {\"c\": \"plain\"}, \"d\": 12345678901234567890}   ";
    // These bytes could close an open string, array or object, so a parser that read past its
    // count would get a different result from the text version.
    const std::string memory = document + "\"]} 9"; // what a cut-off buffer may be followed by
    for (size_t size = 0; size <= document.size(); ++size)
    {
        const auto fromBytes = parseJsonText (memory.data(), size);
        const auto fromText = parseJsonText (juce::String::fromUTF8 (memory.data(), (int) size));
        ASSERT_EQ (fromBytes.wasOk(), fromText.wasOk()) << size;
        if (fromText.wasOk())
        {
            EXPECT_EQ (writeJsonText (fromBytes.value(), JsonLayout::singleLine), writeJsonText (fromText.value(), JsonLayout::singleLine)) << size;
        }
        else
        {
            // The message holds the position, so both forms must also stop at the same place.
            EXPECT_EQ (fromBytes.getErrorMessage(), fromText.getErrorMessage()) << size;
        }
    }
    // The loop would pass as well if both forms refused all cuts; this makes sure that the whole
    // document does parse.
    EXPECT_TRUE (parseJsonText (memory.data(), document.size()).wasOk());
}
