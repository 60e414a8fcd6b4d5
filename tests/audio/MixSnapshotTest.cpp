/*
 * Builds mix snapshots from small in-memory projects and checks what playback would receive: which
 * clips and strips remain, their gains, source offsets, tail, length and missing media. MixFixture
 * holds the project plus decoded media keyed by content hash; build turns both into a snapshot,
 * optionally through a NodeCache that carries effect objects from one build to the next. Without
 * inserts or channel EQ the track gain is folded into the clips; with them, graph is set and
 * strips carry gain, inserts and state. Table-driven tests make a fresh fixture for each row, so
 * no state leaks between cases.
 */
#include "MixFixtures.h"

#include "audio/effects/NodeCache.h"
#include "model/PitchTimeEdits.h"

#include <gtest/gtest.h>

using namespace mixtest;

// Both tracks play the same asset, so only the flags can explain a difference. In the fourth row
// the muted solo is silent itself and still silences the other track.
TEST (MixSnapshotBuild, SoloAndMuteDecideWhichTracksSound)
{
    struct Case { bool muteA, soloA, muteB, soloB; bool aSounds, bSounds; };
    const Case cases[] = {
        { false, false, false, false, true, true },
        { true, false, false, false, false, true },
        { false, true, false, false, true, false },
        { true, true, false, false, false, false },  // mute wins over solo
        { false, true, false, true, true, true },
    };
    for (const auto& c : cases)
    {
        MixFixture f;
        f.addAsset (decoded (1, 1, 1000, 48000));
        auto& a = f.addTrack();
        a.mute = c.muteA;
        a.solo = c.soloA;
        a.clips.push_back (MixFixture::clip (1, shaOf (1), 0, 1000));
        auto& b = f.addTrack();
        b.mute = c.muteB;
        b.solo = c.soloB;
        b.clips.push_back (MixFixture::clip (2, shaOf (1), 0, 1000));
        auto s = f.build();
        EXPECT_FALSE (s->graph);
        // Without a graph, a silent track shows up as clips left out of the snapshot, so counting
        // clips per stripIndex tells which tracks sound.
        int a0 = 0, b1 = 0;
        for (const auto& v : s->clips)
            (v.stripIndex == 0 ? a0 : b1)++;
        EXPECT_EQ (a0, c.aSounds ? 1 : 0);
        EXPECT_EQ (b1, c.bSounds ? 1 : 0);
    }
}

TEST (MixSnapshotBuild, GraphKeepsSilentStripsWithZeroGain)
{
    MixFixture f;
    f.addAsset (decoded (1, 2, 1000, 48000));
    auto& t = f.addTrack();
    t.mute = true;
    t.inserts.push_back (MixFixture::insert ("chorus", 1));
    t.clips.push_back (MixFixture::clip (1, shaOf (1), 0, 1000));
    t.clips.push_back (MixFixture::clip (2, shaOf (99), 2000, 1000));  // media missing
    auto s = f.build();
    ASSERT_TRUE (s->graph);
    ASSERT_EQ (s->strips.size(), 1u);
    EXPECT_EQ (s->strips[0].gainLeft, 0.0f);
    EXPECT_EQ (s->strips[0].inserts.size(), 1u);
    EXPECT_NE (s->strips[0].state, nullptr);
    EXPECT_TRUE (s->missingClipIds.empty());  // not listed for a silent track
    EXPECT_EQ (s->tailFrames, 480000);        // an active chorus on a muted track sets the tail
    // Length comes from the arrangement, not from loaded media: the clip without media starts at
    // 2000 and runs for 1000 frames, which gives 3000.
    EXPECT_EQ (s->lengthFrames, 3000);
    EXPECT_NE (s->masterState, nullptr);
}

// Mono sources use an equal-power law scaled to unity at the centre: pan -0.5 gives sqrt(2) *
// cos(pi/8) = 1.30656 on the left and sqrt(2) * sin(pi/8) = 0.54120 on the right. Stereo sources
// use a balance that only attenuates the far side, so the same pan gives 1.0 and 0.5.
TEST (MixSnapshotBuild, PanLawsAndGains)
{
    struct Case { int channels; double pan; double gainDb; float left, right; };
    const Case cases[] = {
        { 1, 0.0, 0.0, 1.0f, 1.0f },
        { 1, -0.5, 0.0, 1.3065630f, 0.5411961f },
        { 1, -1.0, 0.0, 1.4142135f, 0.0f },
        { 2, -0.5, 0.0, 1.0f, 0.5f },
        { 2, 1.0, 0.0, 0.0f, 1.0f },
        { 2, 0.0, -6.0, 0.5011872f, 0.5011872f },
        { 2, 0.0, -120.0, 0.0f, 0.0f },
        { 2, 3.0, 0.0, 0.0f, 1.0f },  // pan clamped
    };
    for (bool graph : { false, true })
        for (const auto& c : cases)
        {
            MixFixture f;
            f.addAsset (decoded (1, c.channels, 100, 48000));
            auto& t = f.addTrack();
            t.pan = c.pan;
            t.gainDb = c.gainDb;
            t.clips.push_back (MixFixture::clip (1, shaOf (1), 0, 100));
            // Switching the channel EQ on is enough to force a graph, so each row runs through
            // both places where the gain can live.
            t.channelEq.on = graph;
            auto s = f.build();
            ASSERT_EQ (s->graph, graph);
            const float left = graph ? s->strips[0].gainLeft : s->clips[0].gainLeft;
            const float right = graph ? s->strips[0].gainRight : s->clips[0].gainRight;
            EXPECT_NEAR (left, c.left, 1e-6f) << c.channels << " " << c.pan;
            EXPECT_NEAR (right, c.right, 1e-6f) << c.channels << " " << c.pan;
            if (graph)
            {
                // In a graph the strip applies the track gain. The clip has to stay at unity, or
                // the gain would count twice.
                EXPECT_EQ (s->clips[0].gainLeft, 1.0f);
            }
        }
}

// At -120 dB and below the gain is exactly zero, while -119.9 dB still gives about 1.01e-6. Exact
// comparison is meant for the zero and unity results.
TEST (MixSnapshotBuild, GainFromDb)
{
    EXPECT_EQ (gainFromDb (-120.0), 0.0f);
    EXPECT_EQ (gainFromDb (-500.0), 0.0f);
    EXPECT_NEAR (gainFromDb (-119.9), 1.0116e-6f, 1e-9f);
    EXPECT_EQ (gainFromDb (0.0), 1.0f);
    EXPECT_NEAR (gainFromDb (6.0), 1.9952623f, 1e-6f);
}

// A clip's in point counts frames at the asset's rate and is rounded to the nearest project frame:
// 100 * 48000 / 44100 = 108.84 becomes 109, and 100 * 44100 / 48000 = 91.875 becomes 92.
// Truncation would fail both rows.
TEST (MixSnapshotBuild, SourceOffsetsConvertToTheProjectRate)
{
    struct Case { int assetRate, projectRate; int64_t in, offset; };
    const Case cases[] = { { 44100, 48000, 1, 1 }, { 44100, 48000, 100, 109 }, { 44100, 48000, 44100, 48000 }, { 48000, 44100, 100, 92 } };
    for (const auto& c : cases)
    {
        MixFixture f;
        f.project.projectSampleRate = c.projectRate;
        f.addAsset (decoded (1, 1, 200000, c.projectRate), c.assetRate);
        f.project.assets[0].frames = 200000;
        auto& t = f.addTrack();
        t.clips.push_back (MixFixture::clip (1, shaOf (1), 0, 10, c.in));
        EXPECT_EQ (f.build()->clips[0].sourceOffset, c.offset) << c.in;
    }
}

// A beat lasts 60000 / bpm ms and the division picks a multiple of it. At 120 bpm a beat is 500
// ms, so division 5 (half a beat) gives 250; at 90 bpm it is 666.67 ms, and division 7 (two
// thirds) gives 444.44. A tempo of zero must still produce a finite time.
TEST (MixSnapshotBuild, TempoSyncedDelayTimes)
{
    struct Case { double bpm; float division; float sync; float timeMs; };
    const Case cases[] = {
        { 120, 0, 1, 62.5f }, { 120, 5, 1, 250.0f }, { 120, 6, 1, 375.0f }, { 90, 7, 1, 444.44446f },
        { 60, 11, 1, 4000.0f }, { 120, 6, 0.4f, 375.0f }, { 0, 8, 1, 500.0f },
    };
    for (const auto& c : cases)
    {
        MixFixture f;
        f.project.tempoBpm = c.bpm;
        auto& t = f.addTrack();
        auto d = MixFixture::insert ("delay", 1);
        d.parameters[0] = c.sync;
        d.parameters[1] = c.division;
        // Synced rows store 10 ms, a value no row expects, so a build that left the stored time in
        // place would fail.
        d.parameters[2] = c.sync < 0.5f ? 375.0f : 10.0f;
        t.inserts.push_back (d);
        auto s = f.build();
        ASSERT_EQ (s->strips.size(), 1u);
        EXPECT_NEAR (s->strips[0].inserts[0]->params[2].load(), c.timeMs, 1e-3f) << c.bpm << " " << c.division;
        // The computed time goes to the node's parameter only. Writing it back would replace the
        // time the user set by hand.
        EXPECT_EQ (f.project.tracks[0].inserts[0].parameters[2], d.parameters[2]);  // the project is untouched
    }
}

TEST (MixSnapshotBuild, MissingMediaBypassedTailsAndSwitchingEffectsOff)
{
    MixFixture f;
    f.addAsset (decoded (1, 2, 100, 48000));
    auto& t = f.addTrack();
    t.clips.push_back (MixFixture::clip (1, shaOf (1), 0, 100));
    t.clips.push_back (MixFixture::clip (2, shaOf (2), 200, 100));
    auto reverb = MixFixture::insert ("reverb", 1);
    reverb.bypass = true;
    t.inserts.push_back (reverb);

    NodeCache cache (true);
    auto s = f.build (&cache);
    // A bypassed insert still calls for a graph, though it adds no tail.
    EXPECT_TRUE (s->graph);
    EXPECT_EQ (s->tailFrames, 0);  // bypassed reverb
    ASSERT_EQ (s->missingClipIds.size(), 1u);
    EXPECT_EQ (s->missingClipIds[0], uuid (1002));
    EXPECT_GT (cache.nodeCount(), 0u);

    // With the last insert gone the snapshot needs no graph, and the same build empties the cache,
    // even a live one.
    f.project.tracks[0].inserts.clear();
    auto simple = f.build (&cache);
    EXPECT_FALSE (simple->graph);
    EXPECT_EQ (cache.nodeCount(), 0u);
    EXPECT_EQ (cache.stripStateCount(), 0u);

    // An empty media map makes both clips missing, including the one that was found above.
    auto dry = buildMixSnapshot (f.project, {}, nullptr, true);
    EXPECT_EQ (dry->missingClipIds.size(), 2u);

    auto empty = buildMixSnapshot (Project {}, {}, nullptr, false);
    EXPECT_EQ (empty->lengthFrames, 0);
    EXPECT_FALSE (empty->graph);
}

// Nodes are matched by insert id, so a changed parameter keeps the node and its running state. The
// second insert is dropped at once because this cache is not live and runs no fade-out.
TEST (MixSnapshotBuild, RebuildKeepsStateOfUnchangedInsertsOnly)
{
    MixFixture f;
    auto& t = f.addTrack();
    t.inserts = { MixFixture::insert ("stereo-filter", 1), MixFixture::insert ("stereo-filter", 2) };
    NodeCache cache (false);
    auto first = f.build (&cache);
    f.project.tracks[0].inserts[0].parameters[1] = 900.0f;
    f.project.tracks[0].inserts.pop_back();
    auto second = f.build (&cache);
    ASSERT_EQ (second->strips[0].inserts.size(), 1u);
    EXPECT_EQ (second->strips[0].inserts[0], first->strips[0].inserts[0]);
    EXPECT_EQ (second->strips[0].state, first->strips[0].state);
    EXPECT_EQ (cache.findNode (uuid (5002)), nullptr);
}

// The clip starts 30 frames into its source, so the offset reveals which audio was bound: 0 for
// the processed render, 30 for the original. The constant 0.25 in the processed media confirms it
// by ear of the renderer.
TEST (MixSnapshotBuild, PitchTimeClipsPlayTheirProcessedAudio)
{
    struct Case { bool bypass; bool processedLoaded; bool binds; int64_t offset; float sample; };
    const Case cases[] = {
        { false, true, true, 0, 0.25f },     // the render starts at the clip's start
        { false, false, false, 0, 0.0f },    // original present, processed missing: missing
        { true, false, true, 30, 1.0f },     // bypassed: the original at its source offset
    };
    for (const auto& c : cases)
    {
        MixFixture f;
        f.addAsset (decoded (1, 2, 1000, 48000));
        auto& t = f.addTrack();
        auto clip = MixFixture::clip (1, shaOf (1), 0, 500, 30);
        PitchTimeSettings pt;
        pt.pitchSemitones = 3.0;
        pt.bypass = c.bypass;
        pt.processedSha256 = shaOf (2);
        clip.processors = pitchTimeDescriptor (pt);
        t.clips.push_back (clip);
        // The processed audio goes straight into the media map with no asset added to the project,
        // so it has to be found by its hash alone.
        if (c.processedLoaded)
            f.media[shaOf (2)] = decoded (2, 2, 500, 48000, [] (int, int64_t) { return 0.25f; });
        auto s = f.build();
        ASSERT_EQ (s->clips.size(), c.binds ? 1u : 0u) << c.bypass;
        EXPECT_EQ (s->missingClipIds.size(), c.binds ? 0u : 1u);
        if (! c.binds)
            continue;
        EXPECT_EQ (s->clips[0].sourceOffset, c.offset);
        EXPECT_EQ (render (*s, 0, 10).left[5], c.sample);
    }
}
