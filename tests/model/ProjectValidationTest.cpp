/*
 * Checks which sentence project validation returns for a good, broken or borderline project. Each
 * test starts from a known project, usually a small valid one built in memory, changes a few
 * fields and compares the outcome, flattened to a single string, with the expected text. Because
 * the comparison is on the whole sentence, the tests also pin which rule is reported when an edit
 * breaks several at once. Edits therefore have to keep the earlier rules satisfied, which is why
 * some cases adjust a second field. Clip positions and ID numbers in the shared fixture matter to
 * most cases.
 */
#include "model/EffectCatalogue.h"
#include "model/ProjectValidation.h"

#include "ProjectFixtures.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace marrowick::lab;
using modeltest::slotOf;
using modeltest::uuid;

namespace
{

// 64 characters, the length of a SHA-256 written in hex. Clips and the fixture's asset use the
// same string, so the asset lookup succeeds until a case changes it.
const juce::String assetId = juce::String::repeatedString ("a", 64);

// Source length equals timeline length, so a clip without processors meets the duration rule as
// built. The caller must pick an n not used by another clip or track, since both draw on one set
// of IDs.
Clip clipOf (int n, int64_t start, int64_t length)
{
    Clip c;
    c.clipId = uuid (n);
    c.assetSha256 = assetId;
    c.timelineStartFrame = start;
    c.timelineDurationFrames = length;
    c.sourceInFrame = 0;
    c.sourceOutFrame = length;  // asset and project share 48 kHz
    return c;
}

// A valid project: one asset, two tracks, inserts on the master and a track.
Project validProject()
{
    Project p;
    p.projectSampleRate = 48000;
    Asset a;
    a.sha256 = assetId;
    a.path = "assets/" + assetId + ".wav";
    a.kind = "local";
    a.sampleRate = 48000;
    a.channels = 2;
    a.frames = 480000;
    p.assets.push_back (a);
    // Insert IDs must differ across the master and all tracks. The fixture takes 100 and 101;
    // cases that add inserts number them from 200 up, so they fail only for the reason they name.
    p.masterInserts.push_back (slotOf ("reverb", 100));
    // Yields track IDs 1 and 2, and clip IDs 10, 11, 20 and 21. On each track the clips cover
    // frames 0 to 1000 and 2000 to 3000, leaving a gap so that no crossfade is needed.
    for (int t = 0; t < 2; ++t)
    {
        Track track;
        track.trackId = uuid (t + 1);
        track.name = "Track " + juce::String (t + 1);
        track.clips.push_back (clipOf (10 + t * 10, 0, 1000));
        track.clips.push_back (clipOf (11 + t * 10, 2000, 1000));
        p.tracks.push_back (track);
    }
    // Only the second track gets an insert. Cases rely on the first track's chain being empty, for
    // example when they add one slot and then edit index 0.
    p.tracks[1].inserts.push_back (slotOf ("delay", 101));
    return p;
}

// Builds a processors value holding exactly one entry. The defaults describe a clip whose
// pitch/time result has not been rendered: an empty digest and zero frames.
juce::var pitchEntry (double semitones, double cents, double ratio, juce::var target, const char* processed = "",
                      int64_t processedFrames = 0)
{
    // DynamicObject is reference counted, so the var wrapped around it below takes ownership and
    // no delete is needed.
    auto* params = new juce::DynamicObject();
    params->setProperty ("pitchSemitones", semitones);
    params->setProperty ("pitchCents", cents);
    params->setProperty ("timeRatio", ratio);
    // A void target leaves the property out altogether, which is different from passing 0: the
    // "target zero" case expects 0 to be refused.
    if (! target.isVoid())
        params->setProperty ("targetFrames", target);
    params->setProperty ("processedSha256", processed);
    params->setProperty ("processedFrames", (juce::int64) processedFrames);
    auto* entry = new juce::DynamicObject();
    entry->setProperty ("processorId", uuid (999));
    entry->setProperty ("algorithmId", "drovelin-pt-offline");
    entry->setProperty ("bypass", false);
    entry->setProperty ("parameters", juce::var (params));
    return juce::Array<juce::var> { juce::var (entry) };
}

// Success becomes the word "valid", so passing and failing cases can share one table and one
// string comparison.
juce::String validate (const Project& p)
{
    juce::String error;
    return qvtest::succeeded (validateProject (p), error) ? juce::String ("valid") : error;
}

// Both helpers return references into p, so edits reach the project itself. They become dangling
// if the track or clip vectors reallocate.
Clip& clip0 (Project& p) { return p.tracks[0].clips[0]; }
Clip& clip1 (Project& p) { return p.tracks[0].clips[1]; }
} // namespace

TEST (ProjectValidation, ValidProjectPasses)
{
    EXPECT_EQ (validate (validProject()), "valid");
    // A project with no assets, tracks or clips is accepted, so the default field values must
    // themselves be in range.
    EXPECT_EQ (validate (Project {}), "valid");
}

TEST (ProjectValidation, BrokenProjectsGiveTheirSentence)
{
    // NaN compares false with everything, so a check written as "below minimum or above maximum"
    // would let it through. The case makes sure it is refused.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The sentence may also be "valid", for edits that must be tolerated. std::function is needed
    // because one lambda captures a value.
    struct Case { const char* what; std::function<void (Project&)> breakIt; const char* sentence; };
    // Many values sit one step past a limit: fades of 600 and 401 total 1001 on a 1000-frame clip,
    // and 24 semitones plus 1 cent passes a total of 24. For overlaps, a clip starting at 900
    // shares 100 frames with one ending at 1000, so both fades must be 100; starting at 1000
    // shares none, so touching clips need no fade.
    const Case cases[] = {
        { "master gain", [] (Project& p) { p.masterGainDb = 12.5; }, "Master gain is out of range." },
        { "master gain NaN", [nan] (Project& p) { p.masterGainDb = nan; }, "Master gain is out of range." },
        { "master twice", [] (Project& p) { p.masterInserts.push_back (p.masterInserts[0]); }, "The master insert chain is invalid." },
        { "master eq", [] (Project& p) { p.masterEq.bands[2].q = 18.01; }, "A channel EQ band is out of range." },
        { "track id", [] (Project& p) { p.tracks[1].trackId = p.tracks[0].trackId; }, "Track ID is missing or duplicated." },
        { "track id text", [] (Project& p) { p.tracks[0].trackId = "track"; }, "Track ID is missing or duplicated." },
        { "shared insert id", [] (Project& p) { p.tracks[0].inserts.push_back (p.tracks[1].inserts[0]); },
          "A track insert chain is invalid (at most 8 effects, each with a unique ID)." },
        { "insert id of master", [] (Project& p) { p.tracks[1].inserts[0].instanceId = p.masterInserts[0].instanceId; },
          "A track insert chain is invalid (at most 8 effects, each with a unique ID)." },
        { "nine inserts", [] (Project& p) { for (int i = 0; i < 9; ++i) p.tracks[0].inserts.push_back (slotOf ("chorus", 200 + i)); },
          "A track insert chain is invalid (at most 8 effects, each with a unique ID)." },
        { "unknown kind", [] (Project& p) { p.tracks[0].inserts.push_back (slotOf ("chorus", 300)); p.tracks[0].inserts[0].kind = "channel-eq"; },
          "A track insert chain is invalid (at most 8 effects, each with a unique ID)." },
        { "parameter count", [] (Project& p) { p.tracks[1].inserts[0].parameters.pop_back(); },
          "A track insert chain is invalid (at most 8 effects, each with a unique ID)." },
        { "unnormalised", [] (Project& p) { p.tracks[1].inserts[0].parameters[6] = 2.0f; },
          "A track insert chain is invalid (at most 8 effects, each with a unique ID)." },
        { "choice fraction", [] (Project& p) { p.tracks[1].inserts[0].parameters[1] = 2.5f; },
          "A track insert chain is invalid (at most 8 effects, each with a unique ID)." },
        { "track eq", [] (Project& p) { p.tracks[0].channelEq.bands[0].frequencyHz = 19.0; }, "A channel EQ band is out of range." },
        { "empty name", [] (Project& p) { p.tracks[0].name = ""; }, "Track name must be 1 to 160 characters." },
        { "long name", [] (Project& p) { p.tracks[0].name = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 161); },
          "Track name must be 1 to 160 characters." },
        { "colour", [] (Project& p) { p.tracks[0].colorToken = "Orange"; }, "Track colour token is invalid." },
        { "pan", [] (Project& p) { p.tracks[0].pan = -1.01; }, "Track mix values are out of range." },
        { "track gain", [] (Project& p) { p.tracks[0].gainDb = 48.5; }, "Track mix values are out of range." },
        { "clip id is a track id", [] (Project& p) { p.tracks[1].clips[0].clipId = p.tracks[0].trackId; }, "Clip ID is missing or duplicated." },
        { "clip id twice", [] (Project& p) { p.tracks[1].clips[0].clipId = clip0 (p).clipId; }, "Clip ID is missing or duplicated." },
        { "asset", [] (Project& p) { clip0 (p).assetSha256 = juce::String::repeatedString ("b", 64); },
          "Clip refers to an asset that is not in the project." },
        { "source past asset", [] (Project& p) { clip0 (p).sourceOutFrame = 480001; }, "Clip source range is outside its asset." },
        { "empty source", [] (Project& p) { clip0 (p).sourceInFrame = 1000; }, "Clip source range is outside its asset." },
        { "two processors", [] (Project& p) { auto e = pitchEntry (1, 0, 1, {}); e.append (e[0]); clip0 (p).processors = e; },
          "This clip uses a processor this build does not support; the project was not opened to avoid dropping it." },
        { "processors not array", [] (Project& p) { clip0 (p).processors = juce::var ("x"); }, "valid" },
        { "cents", [] (Project& p) { clip0 (p).processors = pitchEntry (0, 101, 1, {}); }, "Clip pitch/time settings are out of range." },
        { "total shift", [] (Project& p) { clip0 (p).processors = pitchEntry (24, 1, 1, {}); }, "Clip pitch/time settings are out of range." },
        { "target zero", [] (Project& p) { clip0 (p).processors = pitchEntry (0, 0, 1, 0); }, "Clip pitch/time settings are out of range." },
        { "ratio", [] (Project& p) { clip0 (p).processors = pitchEntry (0, 0, 2.01, {}); }, "Clip pitch/time settings are out of range." },
        { "processed digest", [] (Project& p) { clip0 (p).processors = pitchEntry (1, 0, 1, {}, "ABC"); },
          "Clip pitch/time settings are out of range." },
        { "duration", [] (Project& p) { clip0 (p).timelineDurationFrames = 999; }, "Clip timeline duration does not match its source range." },
        { "negative start", [] (Project& p) { clip0 (p).timelineStartFrame = -1; }, "Clip timeline duration does not match its source range." },
        { "stretched length", [] (Project& p) { clip0 (p).processors = pitchEntry (0, 0, 1.5, {}); },
          "Clip timeline duration does not match its source range." },
        { "processed length", [] (Project& p) {
              // 1000 source frames at ratio 1.5 make 1500, so 1499 processed frames are one short.
              // The 64-character digest marks the audio as rendered, which is what brings the
              // processed length into play.
              clip0 (p).processors = pitchEntry (0, 0, 1.5, {}, "cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc", 1499);
              // Without this the duration rule would fail first, as in the "stretched length"
              // case. Ending at 1500 still stays clear of the next clip at 2000.
              clip0 (p).timelineDurationFrames = 1500; },
          "Processed pitch/time audio does not match the clip length." },
        { "fades", [] (Project& p) { clip0 (p).fadeInFrames = 600; clip0 (p).fadeOutFrames = 401; }, "Clip fades exceed the clip." },
        { "negative fade", [] (Project& p) { clip0 (p).fadeInFrames = -1; }, "Clip fades exceed the clip." },
        { "clip gain", [] (Project& p) { clip0 (p).gainDb = -120.5; }, "Clip gain is out of range." },
        { "fade curve", [] (Project& p) { clip0 (p).fadeCurve = "Linear"; }, "Clip fade curve is invalid." },
        { "same start", [] (Project& p) { clip1 (p) = clipOf (90, 0, 500); }, "A clip lies completely over another clip on one track." },
        { "inside", [] (Project& p) { clip1 (p) = clipOf (90, 200, 600); }, "A clip lies completely over another clip on one track." },
        { "overlap without fades", [] (Project& p) { clip1 (p) = clipOf (90, 900, 1100); },
          "Overlapping clips on one track must crossfade over exactly their overlap." },
        { "crossfade", [] (Project& p) { clip1 (p) = clipOf (90, 900, 1100); clip1 (p).fadeInFrames = 100; clip0 (p).fadeOutFrames = 100; },
          "valid" },
        { "touching", [] (Project& p) { clip1 (p) = clipOf (90, 1000, 1000); }, "valid" },
    };
    for (const auto& c : cases)
    {
        // A fresh project per case keeps one edit from leaking into the next.
        auto p = validProject();
        c.breakIt (p);
        EXPECT_EQ (validate (p), c.sentence) << c.what;
    }
}

TEST (ProjectValidation, ChainLengthEightIsTheLimit)
{
    auto p = validProject();
    // The delay already on this track plus seven more makes eight, the largest chain accepted.
    for (int i = 0; i < 7; ++i)
        p.tracks[1].inserts.push_back (slotOf ("distortion", 400 + i));
    EXPECT_EQ (validate (p), "valid");
    p.masterInserts = p.tracks[1].inserts;
    // The copied slots carry the track's instance IDs, and an ID may not appear in both chains, so
    // they are rewritten before the project can pass.
    for (auto& s : p.masterInserts)
        s.instanceId = s.instanceId.replace ("00000000", "11111111");
    EXPECT_EQ (validate (p), "valid");
    p.masterInserts.push_back (slotOf ("distortion", 500));
    EXPECT_EQ (validate (p), "The master insert chain is invalid.");
}

TEST (ProjectValidation, ThreeClipsFailAtTheFirstPair)
{
    auto p = validProject();
    auto& clips = p.tracks[0].clips;
    // The ranges are 0 to 1000, 900 to 2000 and 950 to 1200. The first two share 100 frames
    // without fades, so that pair is reported before the third clip matters.
    clips = { clipOf (50, 0, 1000), clipOf (51, 900, 1100), clipOf (52, 950, 250) };
    EXPECT_EQ (validate (p), "Overlapping clips on one track must crossfade over exactly their overlap.");
    clips[0].fadeOutFrames = 100;
    clips[1].fadeInFrames = 100;
    // With the first pair crossfading properly, the third clip starts at 950, before the first
    // ends at 1000. It also lies wholly inside the second, yet the three-clip sentence takes
    // precedence.
    EXPECT_EQ (validate (p), "Three clips overlap at once on one track.");
}

// The shift limit applies to the sum: -24.5 semitones with 50 cents gives -24 and passes. A
// positive target sets the required timeline length directly, whatever the 1000-frame source would
// give.
TEST (ProjectValidation, PitchTimeEdges)
{
    struct Case { double semitones, cents; juce::var target; int64_t duration; const char* sentence; };
    const Case cases[] = {
        { 24, 0, {}, 1000, "valid" },
        { -24.5, 50, {}, 1000, "valid" },
        { 0, 100, {}, 1000, "valid" },
        { 0, 0, -1, 1000, "valid" },  // -1 is no target; identity settings keep the source length
        { 0, 0, 16, 16, "valid" },
        { 0, 0, 48000, 48000, "valid" },  // active, unrendered: processedFrames does not matter
    };
    for (const auto& c : cases)
    {
        auto p = validProject();
        // The digest is empty, so the 777 processed frames, which match none of the durations,
        // must be ignored.
        clip0 (p).processors = pitchEntry (c.semitones, c.cents, 1.0, c.target, "", 777);
        clip0 (p).timelineDurationFrames = c.duration;
        // Moves the second clip out of the way; at 2000 it would lie inside the 48000-frame case.
        clip1 (p).timelineStartFrame = 100000;
        EXPECT_EQ (validate (p), c.sentence) << c.semitones << " " << c.cents << " " << c.duration;
    }
}

TEST (ProjectValidation, TrackNameCountsCharactersNotBytes)
{
    auto p = validProject();
    // This character takes two bytes in UTF-8, so the name is 320 bytes but 160 characters,
    // exactly the limit. The table above covers 161.
    p.tracks[0].name = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 160);
    EXPECT_EQ (validate (p), "valid");
}

TEST (ProjectValidation, HugeFrameValuesDoNotOverflow)
{
    auto p = validProject();
    // The asset and the clip's source and timeline lengths are raised together, so the range and
    // duration rules still hold and the fade rule is reached.
    p.assets[0].frames = std::numeric_limits<int64_t>::max();
    clip0 (p).sourceOutFrame = std::numeric_limits<int64_t>::max();
    clip0 (p).timelineDurationFrames = std::numeric_limits<int64_t>::max();
    clip0 (p).timelineStartFrame = std::numeric_limits<int64_t>::max() - 10;
    clip0 (p).fadeInFrames = std::numeric_limits<int64_t>::max();
    // Adding the two fades as int64_t would overflow, and a sum wrapped to -2 would look shorter
    // than the clip and pass. The check has to compare them without that addition. Start plus
    // duration would overflow in the same way.
    clip0 (p).fadeOutFrames = std::numeric_limits<int64_t>::max();
    EXPECT_EQ (validate (p), "Clip fades exceed the clip.");
}
