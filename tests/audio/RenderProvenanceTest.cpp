/*
 * Checks the provenance record of a render from its parts to the whole file. Small projects are
 * built in memory, changed by one case at a time and passed to the builders of the lineage, the
 * mix member and the sidecar, whose results are mostly compared as single-line JSON text. Other
 * tests go through the disk: a real bounce, a sidecar whose write fails, sidecars that cannot be
 * read, and imports that recognise a render by the sidecar beside it. Timestamps depend on the
 * process's time zone, so the tests that fix an offset hold a ScopedTimeZone while they run.
 */
#include "RenderFixtures.h"
#include "RenderSidecarGolden.h"

#include "audio/BounceLineage.h"
#include "audio/RenderProvenance.h"
#include "core/JsonText.h"
#include "model/PitchTimeEdits.h"
#include "support/FileFaultTest.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>
#include <string>

using namespace rendertest;
using marrowick::JsonLayout;
using marrowick::writeJsonText;
using marrowick::platform::FileFault;
using marrowick::platform::FileStep;

namespace
{
// A time zone for one scope; the C library reads TZ again only when asked.
struct ScopedTimeZone
{
    // The variable is set by the member initialiser before the body runs, so tzset already sees
    // the new zone.
    explicit ScopedTimeZone (const char* zone) : variable ("TZ", zone) { ::tzset(); }
    ScopedTimeZone (const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator= (const ScopedTimeZone&) = delete;

private:
    // Members are destroyed in reverse order of declaration, so this one has to stand above
    // `variable`. The other way round, tzset would run while TZ still held the test's zone, and
    // later tests would go on using it.
    struct Reread
    {
        ~Reread() { ::tzset(); }
    };
    Reread afterwards;  // destroyed after `variable` has put TZ back
    qvtest::ScopedEnvironment variable;
};

// Comparing the written text rather than the values also pins the order of the members and the way
// numbers are formatted, such as 2.0 against 2.
juce::String oneLine (const juce::var& v) { return writeJsonText (v, JsonLayout::singleLine); }

// Takes months from 1 to 12, where juce::Time counts from 0, so December goes in as 11. The last
// argument, false, has the fields read as UTC instead of local time, which keeps the instant the
// same in whatever zone is set.
juce::Time utc (int year, int month, int day, int hours, int minutes, int seconds, int ms)
{
    return juce::Time (year, month - 1, day, hours, minutes, seconds, ms, false);
}

// Two tracks of clips on assets at 44.1 kHz in a 48 kHz project, the second asset a kept sound.
MixFixture lineageFixture()
{
    // Revision 12 is what the lineage tests expect back as projectRevision.
    auto f = titledFixture ("Café Mix", 12);
    f.addAsset (decoded (1, 2, 96000, 48000), 44100);
    f.addAsset (decoded (2, 1, 96000, 48000), 44100);
    // Only the second asset gets an artifact id and a source name, so the tests see both a source
    // with them and one without.
    f.project.assets[1].artifactId = "art-2";
    f.project.assets[1].sourceName = "Rain";
    // Makes three tracks, t = 0, 1, 2. Track gains are 0, -1.5 and -3 dB, pans 0, 0.25 and 0.5,
    // clip starts 0, 4800 and 9600, and source offsets 0, 441 and 882 frames. The middle clip
    // plays the second asset, the outer two the first. Each value differs by track, so a mixed-up
    // lane shows in the expected text.
    for (int t = 0; t < 3; ++t)
    {
        auto& track = f.addTrack();
        track.gainDb = -1.5 * t;
        track.pan = 0.25 * t;
        auto c = MixFixture::clip (10 * t + 1, shaOf (t == 1 ? 2 : 1), 4800 * t, 9600, 441 * t);
        c.gainDb = 2.0;
        track.clips.push_back (c);
    }
    return f;
}
} // namespace

TEST (RenderProvenance, TimeStampIsLocalWithItsOffset)
{
    struct Case
    {
        const char* zone;
        juce::Time time;
        const char* text;
    };
    // POSIX zone strings count hours west of UTC, so the sign is the reverse of the one written:
    // IST-5:30 gives +05:30, and 09:15 UTC becomes 14:45. The two CET cases fall either side of
    // the summer time rule, and the last one crosses into the next year, 12:00 + 14 h = 02:00 on 1
    // January. The 7 ms case needs its zeros, .007.
    const Case cases[] = {
        { "UTC0", utc (2026, 12, 31, 9, 15, 2, 125), "2026-12-31T09:15:02.125Z" },
        { "IST-5:30", utc (2026, 12, 31, 9, 15, 2, 125), "2026-12-31T14:45:02.125+05:30" },
        { "NST3:30", utc (2026, 12, 31, 9, 15, 2, 125), "2026-12-31T05:45:02.125-03:30" },
        { "CET-1CEST,M3.5.0,M10.5.0/3", utc (2026, 12, 31, 9, 15, 2, 125), "2026-12-31T10:15:02.125+01:00" },
        { "CET-1CEST,M3.5.0,M10.5.0/3", utc (2026, 7, 1, 12, 0, 0, 7), "2026-07-01T14:00:00.007+02:00" },
        { "LINT-14", utc (2026, 12, 31, 12, 0, 0, 0), "2027-01-01T02:00:00.000+14:00" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.zone);
        // Must be alive when the stamp is made, and is gone before the next case sets its own
        // zone.
        ScopedTimeZone zone (c.zone);
        EXPECT_EQ (provenanceTimestamp (c.time), c.text);
    }
}

TEST (RenderProvenance, SidecarOfABounce)
{
    qvtest::TempDir temp;
    // An offset with half an hour in it, so that neither a UTC stamp nor one in whole hours could
    // pass the check of createdAt below.
    ScopedTimeZone zone ("IST-5:30");
    auto f = oneSineClip (0, 9000);
    // Gives the lineage a processing step, so the comparison at the end is not between empty lists
    // alone.
    f.project.tracks[0].clips[0].fadeInFrames = 480;
    const auto before = juce::Time::getCurrentTime();
    const auto r = bounce (f, temp / "mix.wav");
    ASSERT_TRUE (r.ok) << r.error;

    const auto text = r.provenanceFile.loadFileAsString();
    // With every CRLF pair taken out no LF may be left, so the two checks together rule out mixed
    // line ends.
    EXPECT_TRUE (text.contains ("\r\n"));
    EXPECT_FALSE (text.replace ("\r\n", "").contains ("\n"));
    const auto doc = readProvenanceSidecar (r.provenanceFile);
    ASSERT_TRUE (doc.isObject());

    juce::StringArray members;
    // Properties come back in the order they were set, so the joined names check the order in the
    // file as well as the set of members. There is no "mix", as this project has neither master
    // gain nor effects.
    for (const auto& m : doc.getDynamicObject()->getProperties())
        members.add (m.name.toString());
    EXPECT_EQ (members.joinIntoString (","), "schema,createdAt,mixer,output,project,policy,lineage");
    EXPECT_EQ (doc["schema"].toString(), "marrowick.lab_render_provenance.v1");
    EXPECT_EQ (doc["mixer"].toString(), "lab-mix-1");
    EXPECT_EQ (doc["policy"].toString(), "Offline render of a frozen project revision. Monitor volume excluded. No normalisation, "
                                         "limiting, dither or model call. Sources unchanged.");
    const auto createdAt = doc["createdAt"].toString();
    EXPECT_TRUE (createdAt.endsWith ("+05:30")) << createdAt;
    // Ten characters of date, the T, twelve of time with milliseconds and six of offset make 29.
    EXPECT_EQ (createdAt.length(), 29);
    // The first 16 characters reach to the minute. Both stamps are in the same zone and run from
    // year to minute at fixed widths, so comparing them as text compares them in time.
    EXPECT_GE (createdAt.substring (0, 16), provenanceTimestamp (before).substring (0, 16));

    // The hash and the peak are taken from the bounce's own result. The test thus ties the sidecar
    // to what the bounce reported without fixing the rendered audio.
    EXPECT_EQ (oneLine (doc["output"]),
               "{\"file\": \"mix.wav\", \"sha256\": \"" + r.sha256 + "\", \"format\": \"wav-float32\", \"sampleRate\": 48000, "
               "\"channels\": 2, \"frames\": 9000, \"startFrame\": 0, \"peak\": " + marrowick::formatJsonDouble ((double) r.peak)
               + ", \"oversAboveFullScale\": false}");
    EXPECT_EQ (oneLine (doc["project"]), "{\"projectId\": \"" + f.project.projectId + "\", \"title\": \"Demo\", \"revision\": 7}");
    EXPECT_EQ (oneLine (doc["lineage"]), oneLine (buildBounceLineage (f.project)));
}

TEST (RenderProvenance, MixMemberOnlyForGainOrEffects)
{
    struct Case
    {
        const char* what;
        std::function<void (Project&)> change;
        const char* mix;  // nullptr: no "mix" member
    };
    // An insert that is bypassed still counts as an effect and is named with a suffix. Tracks are
    // keyed by id, and those without inserts or EQ get no entry: in the last case only the second
    // track appears, beside the master's chain and EQ. The gain alone brings no "effectsPath".
    const Case cases[] = {
        { "no effects at 0 dB", [] (Project&) {}, nullptr },
        { "master at -3 dB", [] (Project& p) { p.masterGainDb = -3.0; }, "{\"masterGainDb\": -3.0}" },
        { "bypassed insert, EQ off",
          [] (Project& p) {
              p.tracks[0].inserts.push_back (MixFixture::insert ("delay", 1));
              p.tracks[0].inserts.back().bypass = true;
          },
          "{\"effects\": {\"00000000-0000-4000-8000-000000000001\": {\"inserts\": [\"delay (bypassed)\"], \"channelEq\": false}}, "
          "\"effectsPath\": \"lab-fx-1\"}" },
        { "EQ alone, master chain and EQ, gain",
          [] (Project& p) {
              p.tracks[1].channelEq.on = true;
              p.masterInserts = { MixFixture::insert ("distortion", 2), MixFixture::insert ("chorus", 3) };
              p.masterEq.on = true;
              p.masterGainDb = 1.5;
          },
          "{\"masterGainDb\": 1.5, \"effects\": {\"00000000-0000-4000-8000-000000000002\": {\"inserts\": [], \"channelEq\": true}, "
          "\"MASTER\": [\"distortion\", \"chorus\"], \"masterChannelEq\": true}, \"effectsPath\": \"lab-fx-1\"}" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto f = lineageFixture();
        c.change (f.project);
        BounceResult r;
        // Filled by hand, as only the "mix" member is looked at and nothing needs to be rendered.
        r.file = juce::File ("/renders/x.wav");
        // The snapshot is built after the case's change, so project and snapshot agree. It is a
        // temporary that lives until the end of this statement, long enough for the call.
        const auto doc = buildRenderProvenance (f.project, *f.build(), r, 0);
        if (c.mix == nullptr)
            EXPECT_FALSE (doc.hasProperty ("mix"));
        else
            EXPECT_EQ (oneLine (doc["mix"]), c.mix);
    }
}

TEST (RenderProvenance, LineageListsTheAudibleSources)
{
    struct Case
    {
        const char* what;
        std::function<void (Project&)> change;
    };
    // The source times count at the asset's rate: 9600 / 44100 = 0.217687 s. The clip gain of 2 dB
    // and the track's 0 dB add to 2. Without a source name of its own the sound is listed as
    // "Track 1", and without an artifact id as null.
    const char* lane0 = "{\"artifactId\": null, \"sha256\": \"" "0000000000000000000000000000000000000000000000000000000000000001"
                        "\", \"name\": \"Track 1\", \"lane\": 0, \"sourceStartSec\": 0.0, \"sourceEndSec\": 0.217687074829932, "
                        "\"timelineSec\": 0.0, \"gainDb\": 2.0, \"pan\": 0.0, \"processing\": []}";
    // Offset 441 / 44100 = 0.01 s, and the end lies 0.217687 s later. The position counts at the
    // project's rate, 4800 / 48000 = 0.1 s, and the gain is the clip's 2 dB plus the track's -1.5
    // dB.
    const char* lane1 = "{\"artifactId\": \"art-2\", \"sha256\": \"" "0000000000000000000000000000000000000000000000000000000000000002"
                        "\", \"name\": \"Rain\", \"lane\": 1, \"sourceStartSec\": 0.01, \"sourceEndSec\": 0.227687074829932, "
                        "\"timelineSec\": 0.1, \"gainDb\": 0.5, \"pan\": 0.25, \"processing\": []}";
    // Either way only the second track's clip is heard, and its lane stays 1.
    const Case cases[] = {
        { "second track soloed", [] (Project& p) { p.tracks[1].solo = true; } },
        { "first track muted, third without its asset record",
          [] (Project& p) {
              p.tracks[0].mute = true;
              // A hash that none of the fixture's assets has, so the clip points to no asset
              // record and is left out of the sources.
              p.tracks[2].clips[0].assetSha256 = shaOf (77);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto f = lineageFixture();
        c.change (f.project);
        const auto lineage = buildBounceLineage (f.project);
        EXPECT_EQ (lineage["kind"].toString(), "lab_bounce");
        EXPECT_EQ (lineage["projectId"].toString(), f.project.projectId);
        EXPECT_EQ ((int) lineage["projectRevision"], 12);
        EXPECT_EQ (oneLine (lineage["sources"]), juce::String ("[") + lane1 + "]");
    }

    auto f = lineageFixture();
    const auto all = oneLine (buildBounceLineage (f.project)["sources"]);
    // The comma after lane1 shows that a third source follows; its lane is checked on the next
    // line.
    EXPECT_TRUE (all.startsWith (juce::String ("[") + lane0 + ", " + lane1 + ", ")) << all;
    EXPECT_TRUE (all.contains ("\"lane\": 2")) << all;
}

// The id is held back only by an explicit "kept": false. With no provenance, or with an object
// that lacks "kept", it stays; an empty id is written as null whatever "kept" says.
TEST (RenderProvenance, ArtifactIdUnlessTheSoundWasNotKept)
{
    struct Case
    {
        const char* artifactId;
        juce::var provenance;
        juce::var expected;
    };
    const auto kept = [] (juce::var value) {
        // The var made from the object below shares ownership of it by reference count, so nothing
        // here deletes it.
        auto* o = new juce::DynamicObject();
        o->setProperty ("kept", value);
        return juce::var (o);
    };
    const Case cases[] = {
        { "", {}, {} },
        { "", kept (true), {} },
        { "art-9", {}, "art-9" },
        { "art-9", kept (true), "art-9" },
        { "art-9", kept (false), {} },
        { "art-9", juce::var (new juce::DynamicObject()), "art-9" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.artifactId) + " " + oneLine (c.provenance));
        auto f = lineageFixture();
        f.project.assets[0].artifactId = c.artifactId;
        f.project.assets[0].extraProvenance = c.provenance;
        // The first source is the first track's clip, which plays assets[0], the asset changed
        // above.
        const auto first = buildBounceLineage (f.project)["sources"][0];
        EXPECT_EQ (oneLine (first["artifactId"]), oneLine (c.expected));
    }
}

TEST (RenderProvenance, ProcessingOfAClip)
{
    // Base settings for the cases. They are captured by value, and a case that needs changes makes
    // its own copy, so no case sees another's edits.
    PitchTimeSettings pitched;
    pitched.pitchSemitones = 3.0;
    pitched.pitchCents = -20.0;
    pitched.timeRatio = 1.25;
    pitched.processedSha256 = shaOf (5);
    pitched.processorId = uuid (600);

    struct Case
    {
        const char* what;
        std::function<void (Clip&)> change;
        const char* processing;
    };
    // Fade lengths are given in milliseconds at the project's rate: 480 / 48 = 10 and 1000 / 48 =
    // 20.83. Bypassing drops the pitch/time step but not the reverse, which is a step of its own
    // and comes after it. Target length, tempo following and source tempo are listed only in the
    // case that sets them.
    const Case cases[] = {
        { "nothing", [] (Clip&) {}, "[]" },
        { "fades",
          [] (Clip& c) {
              c.fadeInFrames = 480;
              c.fadeOutFrames = 1000;
              c.fadeCurve = "s-curve";
          },
          "[{\"op\": \"fade_in\", \"params\": {\"ms\": 10.0, \"curve\": \"s-curve\"}}, "
          "{\"op\": \"fade_out\", \"params\": {\"ms\": 20.83333333333333, \"curve\": \"s-curve\"}}]" },
        { "bypassed pitch/time with reverse",
          [pitched] (Clip& c) {
              auto s = pitched;
              s.bypass = true;
              s.reverse = true;
              c.processors = pitchTimeDescriptor (s);
          },
          "[{\"op\": \"reverse\"}]" },
        { "pitch/time",
          [pitched] (Clip& c) { c.processors = pitchTimeDescriptor (pitched); },
          "[{\"op\": \"pitch_time\", \"params\": {\"semitones\": 3.0, \"cents\": -20.0, \"timeRatio\": 1.25, "
          "\"algorithm\": \"drovelin-pt-offline\", \"processedSha256\": \"0000000000000000000000000000000000000000000000000000000000000005\"}}]" },
        { "pitch/time to a length, following the tempo, reversed",
          [pitched] (Clip& c) {
              auto s = pitched;
              s.targetFrames = 12000;
              s.followTempo = true;
              s.sourceBpm = 96.5;
              s.reverse = true;
              c.processors = pitchTimeDescriptor (s);
          },
          "[{\"op\": \"pitch_time\", \"params\": {\"semitones\": 3.0, \"cents\": -20.0, \"timeRatio\": 1.25, \"targetFrames\": 12000, "
          "\"followTempo\": true, \"sourceBpm\": 96.5, \"algorithm\": \"drovelin-pt-offline\", "
          "\"processedSha256\": \"0000000000000000000000000000000000000000000000000000000000000005\"}}, {\"op\": \"reverse\"}]" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto f = lineageFixture();
        c.change (f.project.tracks[0].clips[0]);
        EXPECT_EQ (oneLine (buildBounceLineage (f.project)["sources"][0]["processing"]), juce::String (c.processing));
    }
}

// The names keep the order of the chain, and an empty chain gives an empty list rather than null.
TEST (RenderProvenance, InsertChainDescription)
{
    auto delay = MixFixture::insert ("delay", 1);
    auto osken = MixFixture::insert ("osken", 2);
    osken.bypass = true;
    EXPECT_EQ (oneLine (describeInsertChain ({})), "[]");
    EXPECT_EQ (oneLine (describeInsertChain ({ delay, osken })), "[\"delay\", \"osken (bypassed)\"]");
}

TEST (RenderProvenance, BounceNameForTheLibrary)
{
    // The accented letter and the space after it become one underscore, while hyphens are kept.
    // Underscores at either end are trimmed, which is why the name with two leading CJK characters
    // starts with its hyphen. When nothing is left the name falls back to lab_bounce, and 100
    // characters are cut to 80.
    const std::pair<juce::String, juce::String> cases[] = {
        { juce::CharPointer_UTF8 ("Caf\xc3\xa9 Mix_r12"), "Caf_Mix_r12" },
        { "?!. ,;", "lab_bounce" },
        { "", "lab_bounce" },
        { "__Drum -- Loop__", "Drum_--_Loop" },
        { juce::CharPointer_UTF8 ("\xe6\x97\xa5\xe6\x9c\xac-mix"), "-mix" },
        { juce::String::repeatedString ("ab", 50), juce::String::repeatedString ("ab", 40) },
    };
    for (const auto& [text, name] : cases)
        EXPECT_EQ (sanitiseBounceName (text), name) << text;
}

class RenderSidecarFaults : public qvtest::FileFaultTest
{
protected:
    qvtest::TempDir temp;
};

TEST_F (RenderSidecarFaults, AFailedSidecarWriteKeepsTheWav)
{
    // The render's own flush and move come first; the next one of each step is the sidecar's.
    for (const auto& [step, name] : { std::pair (FileStep::flush, "flush.wav"), std::pair (FileStep::move, "move.wav") })
    {
        // Drops the fault of the pass before, so that only the step under test can fail.
        marrowick::platform::clearFileFaults();
        // The final 1 lets one call of this step through, the WAV's own, and fails the one after
        // it.
        marrowick::platform::injectFileFault (step, FileFault::ioError, 1);
        const auto target = temp / name;
        const auto r = bounce (oneSineClip(), target);
        // The bounce counts as failed although its audio is complete, so the result must still
        // name the WAV, its frames and the sidecar path that was meant.
        EXPECT_FALSE (r.ok);
        EXPECT_EQ (r.error, "The bounce was written but its provenance record failed.");
        EXPECT_EQ (r.file, target);
        EXPECT_EQ (r.provenanceFile, target.getSiblingFile (target.getFileName() + ".provenance.json"));
        EXPECT_FALSE (r.provenanceFile.exists());
        EXPECT_EQ (readWav (target).frames(), 24000);
        EXPECT_EQ (r.frames, 24000);
    }
    EXPECT_EQ (folderNames (temp.file()).joinIntoString (" "), "flush.wav move.wav") << "no temporaries left";
}

TEST (RenderProvenance, UnreadableSidecarsReadAsAbsent)
{
    qvtest::TempDir temp;
    // A NUL would end the text early, so an object before it must not count; nor may a broken sequence.
    const std::pair<const char*, std::string> cases[] = {
        { "not json", "{ nope" }, { "array", "[1, 2]" }, { "text", "\"x\"" },
        { "NUL after an object", std::string ("{\"kind\": \"render\"}") + '\0' + "trailing" },
        { "NUL inside a string", std::string ("{\"kind\": \"ren") + '\0' + "der\"}" },
        { "broken UTF-8", "{\"kind\": \"\xc3\"}" },
    };
    for (const auto& [what, text] : cases)
    {
        // Written as bytes with an explicit size, since a text write could stop at the NUL or
        // alter the broken sequence.
        ASSERT_TRUE ((temp / "a.json").replaceWithData (text.data(), text.size()));
        // Void, not an empty object, is the answer for every unreadable file, the same as for a
        // missing one. The last case has a lead byte of a two-byte sequence followed by a quote.
        EXPECT_TRUE (readProvenanceSidecar (temp / "a.json").isVoid()) << what;
    }
    EXPECT_TRUE (readProvenanceSidecar (temp / "missing.json").isVoid());
}

TEST (RenderProvenance, ImportRecognisesEngineSoundsAndOwnRenders)
{
    qvtest::TempDir temp;
    const auto package = temp / "Song.kestrap";
    const auto renders = package.getChildFile ("renders");
    renders.getChildFile ("old").createDirectory();

    const auto sha = shaOf (42);
    // Writes a WAV with a sidecar naming the given hash. The file's content is only a placeholder:
    // the hash that has to match is the one on the asset, not one worked out from these bytes.
    const auto sidecarFor = [] (const juce::File& wav, const juce::String& sha256) {
        wav.replaceWithText ("wav");
        provenanceFileFor (wav).replaceWithText ("{\"mixer\": \"lab-mix-1\", \"output\": {\"sha256\": \"" + sha256
                                                 + "\"}, \"project\": {\"projectId\": \"p-1\", \"revision\": 9}}");
        return wav;
    };
    // The four files differ in one respect each: directly in renders, in a subfolder of it, in
    // renders but with another hash in the sidecar, and outside the package with the right hash.
    // Only the first two may count as the project's own renders.
    const auto ownRender = sidecarFor (renders.getChildFile ("mix.wav"), sha);
    const auto nestedRender = sidecarFor (renders.getChildFile ("old/mix.wav"), sha);
    const auto otherHash = sidecarFor (renders.getChildFile ("copied.wav"), shaOf (43));
    const auto outside = sidecarFor (temp / "mix.wav", sha);

    struct Case
    {
        const char* what;
        SourceItem source;
        const char* kind;
        const char* artifactId;
        const char* sourceName;
        const char* provenance;
    };
    const auto item = [] (int32_t kind, juce::File file, const char* id, const char* title) {
        SourceItem s;
        s.kind = kind;
        s.file = file;
        s.id = id;
        s.title = title;
        return s;
    };
    // An empty title leaves the asset's name "Imported" in place. Engine and Library sounds both
    // keep their artifact id on the asset and differ in the "kept" flag.
    const Case cases[] = {
        { "kept Library sound", item (SourceItem::librarySound, temp / "x.wav", "art-1", "Rain"), "marrowick-artifact", "art-1", "Rain", "{\"kept\": true}" },
        { "engine sound not kept", item (SourceItem::engineSound, temp / "x.wav", "art-2", ""), "marrowick-artifact", "art-2", "Imported", "{\"kept\": false}" },
        { "own render", item (SourceItem::plainFile, ownRender, "", ""), "render", "", "Imported",
          "{\"projectId\": \"p-1\", \"projectRevision\": 9, \"mixer\": \"lab-mix-1\"}" },
        { "own render in a subfolder", item (SourceItem::plainFile, nestedRender, "", ""), "render", "", "Imported",
          "{\"projectId\": \"p-1\", \"projectRevision\": 9, \"mixer\": \"lab-mix-1\"}" },
        { "render copied in by hand", item (SourceItem::plainFile, otherHash, "", ""), "local", "", "Imported", "{\"was\": 1}" },
        { "render outside the package", item (SourceItem::plainFile, outside, "", ""), "local", "", "Imported", "{\"was\": 1}" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Asset asset;
        asset.sha256 = sha;
        asset.kind = "local";
        asset.sourceName = "Imported";
        // A marker for the provenance from before the import. A recognised source replaces it
        // whole, and a plain file leaves it as it was.
        auto* was = new juce::DynamicObject();
        was->setProperty ("was", 1);
        asset.extraProvenance = juce::var (was);
        applyImportProvenance (asset, c.source, package);
        EXPECT_EQ (asset.kind, c.kind);
        EXPECT_EQ (asset.artifactId, c.artifactId);
        EXPECT_EQ (asset.sourceName, c.sourceName);
        EXPECT_EQ (oneLine (asset.extraProvenance.value()), c.provenance);
    }

    // A sound of the engine that was not kept has no artifact id in later lineages.
    auto f = lineageFixture();
    // Both passes use the same asset, so the second also shows that "kept": false overrides the
    // true left by the first.
    for (const auto kind : { SourceItem::librarySound, SourceItem::engineSound })
    {
        SourceItem sound;
        sound.kind = kind;
        sound.id = "art-5";
        applyImportProvenance (f.project.assets[0], sound, package);
        EXPECT_EQ (oneLine (buildBounceLineage (f.project)["sources"][0]["artifactId"]), kind == SourceItem::librarySound ? "\"art-5\"" : "null");
    }
}

// The whole sidecar of a render with a soloed track, fades and reverse on its clip and the master
// lowered, against the golden text: key order, CRLF line ends, only the heard clip in the lineage,
// processing in its order, and "mix" for the gain alone.
TEST (RenderProvenance, WholeSidecarMatchesTheGoldenText)
{
    qvtest::TempDir temp;
    auto f = lineageFixture();
    f.project.title = "Cafe Mix";
    f.project.tracks[1].solo = true;
    auto& clip = f.project.tracks[1].clips[0];
    clip.fadeInFrames = 480;
    clip.fadeOutFrames = 960;
    clip.fadeCurve = "equal-power";
    PitchTimeSettings reversed;
    // Bypassed, so that the reverse is the only step the pitch/time settings add to the golden
    // text.
    reversed.reverse = true;
    reversed.bypass = true;
    clip.processors = pitchTimeDescriptor (reversed);
    f.project.masterGainDb = -3.0;

    // Set by hand, so the hash, peak and length in the golden text do not depend on a render.
    BounceResult r;
    r.file = temp / "Cafe_r12.wav";
    r.sha256 = shaOf (9);
    r.sampleRate = 48000;
    r.frames = 14400;
    r.tailFrames = 0;
    r.peak = 0.5f;
    auto doc = buildRenderProvenance (f.project, *f.build(), r, 4800);
    // The creation time is the one value taken from the clock. Setting a property that exists
    // keeps its place, so the order of the members is still the builder's.
    doc.getDynamicObject()->setProperty ("createdAt", "2026-12-31T12:00:00.000+01:00");
    const auto sidecar = temp / "Cafe_r12.wav.provenance.json";
    ASSERT_TRUE (writeProvenanceSidecar (sidecar, doc).wasOk());
    const auto written = sidecar.loadFileAsString();
    // The golden text has LF line ends and the sidecar CRLF, hence the replacement before the two
    // are compared in full.
    EXPECT_EQ (written, juce::String (juce::CharPointer_UTF8 (goldenSidecar)).replace ("\n", "\r\n"));
}

TEST (RenderProvenance, StartFrameIsReadAsOutsideInput)
{
    const auto sidecarWith = [] (const juce::var& start) {
        auto* output = new juce::DynamicObject();
        // An undefined var stands for a sidecar without the member at all.
        if (! start.isUndefined())
            output->setProperty ("startFrame", start);
        auto* doc = new juce::DynamicObject();
        doc->setProperty ("output", juce::var (output));
        return juce::var (doc);
    };
    struct Case
    {
        juce::var start;
        int64_t expected;
    };
    // A value that is not a number, not finite or outside 0 to 96000 reads as 0 and is not
    // clamped: 96001 gives 0, not 96000. The length itself is still accepted, and so is a whole
    // number stored as a double.
    const Case cases[] = {
        { juce::var::undefined(), 0 }, { "4800", 0 }, { -1, 0 }, { std::numeric_limits<double>::infinity(), 0 },
        { std::numeric_limits<double>::quiet_NaN(), 0 }, { 96001, 0 }, { 4800, 4800 }, { (juce::int64) 96000, 96000 }, { 12.0, 12 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (renderStartFrame (sidecarWith (c.start), 96000), c.expected) << oneLine (c.start);
    EXPECT_EQ (renderStartFrame (juce::var(), 96000), 0);
}
