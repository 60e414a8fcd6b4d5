/*
 * Asks a project the questions the rest of the program needs answered: where a track, clip,
 * channel or insert sits, where the timeline ends, whether it loops, which track names are free,
 * where clips cross-fade, and what pitch and time settings a clip has. Each test builds its
 * records in memory and compares the answers with values worked out by hand. clipAt and pitchEntry
 * supply the two shapes used repeatedly, a clip with a timeline position and a processors array
 * with one entry.
 */
#include "model/EffectCatalogue.h"
#include "model/ProjectQueries.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace marrowick::lab;

namespace
{
Clip clipAt (const char* id, int64_t start, int64_t length)
{
    Clip c;
    c.clipId = id;
    c.timelineStartFrame = start;
    c.timelineDurationFrames = length;
    return c;
}

// Wraps one processor entry in the array form that Clip::processors holds. fill sets only the
// parameters a test cares about; the others stay absent. Each new object is handed to a juce::var,
// which counts references and frees it.
juce::var pitchEntry (std::function<void (juce::DynamicObject&)> fill, bool bypass = false)
{
    auto* params = new juce::DynamicObject();
    fill (*params);
    auto* entry = new juce::DynamicObject();
    entry->setProperty ("processorId", "6d2c11e8-30a3-4c5e-9ad1-2d3e44aa0b10");
    entry->setProperty ("algorithmId", "drovelin-pt-offline");
    entry->setProperty ("bypass", bypass);
    entry->setProperty ("parameters", juce::var (params));
    return juce::Array<juce::var> { juce::var (entry) };
}
} // namespace

TEST (ProjectLookups, TracksClipsChannelsAndInserts)
{
    Project p;
    Track a, b;
    a.trackId = "track-a";
    b.trackId = "track-b";
    b.clips.push_back (clipAt ("clip-1", 0, 10));
    InsertSlot masterSlot, trackSlot;
    masterSlot.instanceId = "ins-m";
    trackSlot.instanceId = "ins-t";
    trackSlot.kind = "delay";
    trackSlot.parameters = findEffectType ("delay")->defaultParameters();
    b.inserts.push_back (trackSlot);
    p.masterInserts.push_back (masterSlot);
    // The tracks are copied here, so they must be complete by now, and later pointer checks
    // compare with p.tracks rather than a and b.
    p.tracks = { a, b };

    EXPECT_EQ (trackIndex (p, "track-b"), 1);
    EXPECT_EQ (trackIndex (p, "TRACK-B"), -1);
    EXPECT_EQ (findTrack (p, "nope"), nullptr);

    const Track* holder = nullptr;
    ASSERT_NE (findClip (p, "clip-1", &holder), nullptr);
    EXPECT_EQ (holder, &p.tracks[1]);
    // holder still points at the second track from the call before, so this shows that a miss
    // clears it.
    EXPECT_EQ (findClip (p, "clip-2", &holder), nullptr);
    EXPECT_EQ (holder, nullptr);

    EXPECT_EQ (channelEq (p, "MASTER"), &p.masterEq);
    EXPECT_EQ (channelEq (p, "track-a"), &p.tracks[0].channelEq);
    EXPECT_EQ (insertChain (p, "master"), nullptr);

    // as_const picks the overload that returns channel id and index; the one further down, for a
    // mutable project, returns the slot itself and hands back its chain.
    auto found = findInsert (std::as_const (p), "ins-t");
    ASSERT_TRUE (found.has_value());
    EXPECT_EQ (found->channelId, "track-b");
    EXPECT_EQ (found->index, 0);
    EXPECT_EQ (findInsert (std::as_const (p), "ins-m")->channelId, "MASTER");
    std::vector<InsertSlot>* chain = nullptr;
    EXPECT_EQ (findInsert (p, "ins-t", &chain), &p.tracks[1].inserts[0]);
    EXPECT_EQ (chain, &p.tracks[1].inserts);

    EXPECT_EQ (parameterValue (trackSlot, "division"), 6.0f);
    EXPECT_EQ (parameterValue (trackSlot, "unknown"), 0.0f);
    // Values are found by their place in the catalogue's list, so cutting the vector to one entry
    // takes away division's 6 and 0 is returned.
    trackSlot.parameters.resize (1);
    EXPECT_EQ (parameterValue (trackSlot, "division"), 0.0f);
    EXPECT_EQ (parameterValue (masterSlot, "mix"), 0.0f);  // kind not in the catalogue
}

TEST (ProjectLookups, EndFrameMixerProcessingAndLoop)
{
    Project p;
    EXPECT_EQ (projectEndFrame (p), 0);
    EXPECT_FALSE (hasMixerProcessing (p));
    Track t;
    // Clip a ends at 100 + 50 = 150 and b at 0 + 120 = 120; the latest end counts, not the last
    // clip in the list.
    t.clips = { clipAt ("a", 100, 50), clipAt ("b", 0, 120) };
    p.tracks.push_back (t);
    EXPECT_EQ (projectEndFrame (p), 150);

    p.tracks[0].channelEq.bands[1].gainDb = 1.0;
    EXPECT_TRUE (hasMixerProcessing (p));

    auto* kept = new juce::DynamicObject();
    kept->setProperty ("loopEnabled", true);
    p.uiState.keptKeys = juce::var (kept);
    EXPECT_FALSE (loopEnabled (p));  // no render range
    p.renderRange = RenderRange { 0, 10 };
    EXPECT_TRUE (loopEnabled (p));
    p.uiState.keptKeys = juce::var();
    EXPECT_FALSE (loopEnabled (p));
}

TEST (ProjectLookups, UniqueTrackNames)
{
    Project p;
    EXPECT_EQ (uniqueTrackName (p, "  Kick "), "Kick");
    Track t;
    t.name = "Kick";
    p.tracks.push_back (t);
    EXPECT_EQ (uniqueTrackName (p, "Kick"), "Kick 2");
    t.name = "Kick 2";
    p.tracks.push_back (t);
    // The blank is trimmed first; Kick and Kick 2 are both taken, so the count goes on to 3.
    EXPECT_EQ (uniqueTrackName (p, " Kick"), "Kick 3");
    EXPECT_EQ (uniqueTrackName (p, "   "), "Sound");
    t.name = "Sound";
    p.tracks.push_back (t);
    EXPECT_EQ (uniqueTrackName (p, ""), "Sound 2");
    EXPECT_EQ (uniqueTrackName (p, juce::String::repeatedString ("x", 200)).length(), 150);
}

TEST (ProjectLookups, CrossfadesOfATrack)
{
    // count is the number of crossfades expected; start and length are compared only when it is 1.
    // In the first case 0 to 1000 and 900 to 2000 share 900 to 1000, 100 frames. Equal starts, a
    // clip inside another and clips that only touch give none.
    struct Case { int64_t s1, l1, s2, l2; int count; int64_t start, length; };
    const Case cases[] = {
        { 0, 1000, 900, 1100, 1, 900, 100 },
        { 900, 1100, 0, 1000, 1, 900, 100 },  // list order does not matter
        { 0, 1000, 0, 500, 0, 0, 0 },
        { 0, 1000, 200, 600, 0, 0, 0 },
        { 0, 1000, 1000, 1000, 0, 0, 0 },
    };
    for (const auto& c : cases)
    {
        Track t;
        t.trackId = "t";
        t.clips = { clipAt ("one", c.s1, c.l1), clipAt ("two", c.s2, c.l2) };
        auto fades = trackCrossfades (t);
        ASSERT_EQ ((int) fades.size(), c.count) << c.s1 << " " << c.s2;
        if (c.count == 1)
        {
            EXPECT_EQ (fades[0].startFrame, c.start);
            EXPECT_EQ (fades[0].lengthFrames, c.length);
            EXPECT_EQ (fades[0].firstClipId, c.s1 < c.s2 ? "one" : "two");
            EXPECT_EQ (fades[0].trackId, "t");
        }
    }

    Track t;
    // Listed out of order: a ends at 1000, b runs from 900 to 2000 and c starts at 1900, so the
    // fades must come back in timeline order, 900 before 1900.
    t.clips = { clipAt ("c", 1900, 500), clipAt ("a", 0, 1000), clipAt ("b", 900, 1100) };
    auto fades = trackCrossfades (t);
    ASSERT_EQ (fades.size(), 2u);
    EXPECT_EQ (fades[0].startFrame, 900);
    EXPECT_EQ (fades[1].startFrame, 1900);
}

// Frame-rate conversion is core's and is tested with it (tests/core/FrameArithmeticTest.cpp).
TEST (ProjectConversions, Uuids)
{
    EXPECT_TRUE (isUuidText ("6D2C11E8-30A3-4C5E-9AD1-2D3E44AA0B10"));
    EXPECT_TRUE (isUuidText ("6d2c11e8-30a3-4c5e-9ad1-2d3e44aa0b10"));
    EXPECT_FALSE (isUuidText ("6d2c11e8-30a3-4c5e-9ad10-d3e44aa0b10"));   // no '-' at 23
    EXPECT_FALSE (isUuidText ("6d2c11e8-30a3-4c5e-9ad1-2d3e44aa0b1"));    // 35 characters
    EXPECT_FALSE (isUuidText ("6d2c11e8-30a3-4c5e-9ad1-2d3e44aa0b100"));  // 37 characters
    EXPECT_FALSE (isUuidText (""));
    EXPECT_FALSE (isUuidText ("6d2c11e8-30a3-4c5e-9ad1-2d3e44aa0b1g"));
    // 36 bytes but fewer characters, and 36 characters but more bytes.
    EXPECT_FALSE (isUuidText (juce::String::fromUTF8 ("6d2c11e8-30a3-4c5e-9ad1-2d3e44aa0\xc3\xa9")));
    EXPECT_FALSE (isUuidText (juce::String::fromUTF8 ("6d2c11e8-30a3-4c5e-9ad1-2d3e44aa0b1\xc3\xa9")));
}

TEST (ProjectConversions, TempoFromNames)
{
    // A bpm of 0 marks a name without a usable tempo, which is clear because accepted values run
    // from 40 to 300 inclusive. In "20bpm 140bpm" the first number is too low, so the search goes
    // on to 140; a letter right before the digits, as in x120bpm, rules them out.
    struct Case { const char* name; double bpm; };
    const Case cases[] = {
        { "Loop_120_BPM.wav", 120 }, { "loop-96bpm", 96 }, { "x120bpm", 0 }, { "bpm", 0 },
        { "20bpm 140bpm", 140 }, { "300bpm", 300 }, { "301bpm", 0 }, { "120 - bpm", 120 },
        { "1.2.3bpm", 0 }, { "92.5bpm", 92.5 }, { ".bpm", 0 }, { "40bpm", 40 }, { "39.9bpm", 0 },
    };
    for (const auto& c : cases)
    {
        const auto found = bpmFromName (c.name);
        if (c.bpm == 0)
            EXPECT_FALSE (found.has_value()) << c.name;
        else
            EXPECT_EQ (found.value_or (-1), c.bpm) << c.name;
    }
}

TEST (ClipProcessing, PitchTimeSettingsAndActivity)
{
    Project p;
    p.projectSampleRate = 48000;
    Asset a;
    a.sha256 = "asset";
    a.sampleRate = 44100;
    p.assets.push_back (a);
    Clip c;
    c.assetSha256 = "asset";
    c.sourceInFrame = 0;
    // One second of audio at 44100 Hz, which is 48000 project frames; the ratio of 1.5 below makes
    // that 72000.
    c.sourceOutFrame = 44100;

    EXPECT_FALSE (pitchTimeSettings (c).has_value());
    EXPECT_FALSE (isPitchTimeActive (c));
    EXPECT_EQ (clipAudioSha256 (c), "asset");

    c.processors = pitchEntry ([] (juce::DynamicObject& o) { o.setProperty ("timeRatio", 1.5); });
    auto s = pitchTimeSettings (c);
    ASSERT_TRUE (s.has_value());
    EXPECT_EQ (s->targetFrames, -1);
    EXPECT_EQ (s->processorId, "6d2c11e8-30a3-4c5e-9ad1-2d3e44aa0b10");
    EXPECT_TRUE (isPitchTimeActive (c));
    EXPECT_EQ (clipAudioSha256 (c), "");  // active, not rendered yet
    EXPECT_EQ (processedLengthFrames (p, c, *s), 72000);
    // A target length, once set, wins over the ratio; -1 means none was given.
    s->targetFrames = 1234;
    EXPECT_EQ (processedLengthFrames (p, c, *s), 1234);

    c.processors = pitchEntry ([] (juce::DynamicObject& o) { o.setProperty ("pitchSemitones", 3); }, true);
    EXPECT_FALSE (isPitchTimeActive (c));  // bypassed
    c.processors = pitchEntry ([] (juce::DynamicObject& o) { o.setProperty ("reverse", true); });
    EXPECT_TRUE (isReversed (c));
    c.processors = pitchEntry ([] (juce::DynamicObject& o) { o.setProperty ("targetFrames", 0); });
    EXPECT_TRUE (isPitchTimeActive (c));  // a target, even an invalid one, is not the identity

    // Two entries, or another algorithm, are not settings this build reads.
    auto two = pitchEntry ([] (juce::DynamicObject&) {});
    two.append (two[0]);
    c.processors = two;
    EXPECT_FALSE (pitchTimeSettings (c).has_value());
    auto other = pitchEntry ([] (juce::DynamicObject&) {});
    other[0].getDynamicObject()->setProperty ("algorithmId", "other");
    c.processors = other;
    EXPECT_FALSE (pitchTimeSettings (c).has_value());

    // Without the asset there is no source rate to convert from, so both lengths come out as 0.
    c.assetSha256 = "missing";
    EXPECT_EQ (processedLengthFrames (p, c, PitchTimeSettings {}), 0);
    EXPECT_EQ (clipSourceLengthInProjectFrames (p, c), 0);
}
