/*
 * Checks the edits on an in-memory project: adding tracks, clips and inserts, copying clips, and
 * keeping pitch and time processing in step with a changed source range. Fixture helpers set up
 * the project, one operation runs, and the result is read back from the project or from the
 * operation's output. Refused edits are checked by comparing the project's whole text before and
 * after, so even a partial change fails the test. The processing tests also depend on JUCE's var
 * sharing its objects between copies, which the operations have to undo.
 */
#include "EditFixtures.h"

#include "model/EffectCatalogue.h"
#include "model/PitchTimeEdits.h"
#include "model/ProjectOperations.h"
#include "model/ProjectQueries.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

using namespace marrowick::lab;
using namespace marrowick::lab::fixtures;

TEST (ProjectOperations, NewTracksTakeTheColourOfTheirPositionAndAUniqueName)
{
    Project project;
    // Five colours repeat by track position: the sixth track, at index 5, is orange again.
    const char* expected[] = { "orange", "cyan", "yellow", "neutral", "aqua", "orange", "cyan", "yellow" };
    for (const auto* colour : expected)
    {
        const auto& track = addTrack (project, "  Kick ");
        EXPECT_EQ (track.colorToken, colour);
        EXPECT_TRUE (isUuidText (track.trackId));
    }
    // The spaces around the name are trimmed before it is compared with the names in use; the
    // first track keeps the bare name and numbering starts at 2.
    EXPECT_EQ (project.tracks[0].name, "Kick");
    EXPECT_EQ (project.tracks[1].name, "Kick 2");
    EXPECT_EQ (project.tracks[2].name, "Kick 3");
}

TEST (ProjectOperations, ClipFromAssetCoversTheWholeAssetAtTheProjectRate)
{
    auto project = makeProject (48000);
    const auto asset = addAsset (project, 'a', 44100, 44100);
    Clip added;
    ASSERT_TRUE (addClipFromAsset (project, asset, project.tracks[0].trackId, 1000, &added));

    const auto& clip = clipAt (project, 0, 0);
    EXPECT_EQ (clip.clipId, added.clipId);
    EXPECT_TRUE (isUuidText (clip.clipId));
    EXPECT_EQ (clip.timelineStartFrame, 1000);
    // 44100 frames at 44100 Hz become 44100 * 48000 / 44100 = 48000 frames on the timeline, while
    // the source range stays in the asset's own frames.
    EXPECT_EQ (clip.timelineDurationFrames, 48000);
    EXPECT_EQ (clip.sourceInFrame, 0);
    EXPECT_EQ (clip.sourceOutFrame, 44100);
    EXPECT_EQ (clip.fadeCurve, "linear");
    EXPECT_TRUE (clip.processors.isArray());
    EXPECT_EQ (clip.processors.size(), 0);

    // Touching the end is free; one frame earlier would overlap, and this never crossfades.
    EXPECT_TRUE (addClipFromAsset (project, asset, project.tracks[0].trackId, 49000));
    // The clips now cover 1000 to 49000 and 49000 to 97000, so a start at 96999 falls one frame
    // inside the second.
    const auto before = projectText (project);
    EXPECT_FALSE (addClipFromAsset (project, asset, project.tracks[0].trackId, 96999));
    EXPECT_EQ (projectText (project), before);
}

TEST (ProjectOperations, ClipFromAssetRefusals)
{
    auto project = makeProject (48000);
    const auto asset = addAsset (project, 'a', 48000, 1000);
    const auto empty = addAsset (project, 'b', 48000, 0);
    // Differs from the good asset in its id alone, so the refusal can only come from looking that
    // id up in the project.
    Asset stranger = asset;
    stranger.sha256 = assetId ('c');

    struct Case
    {
        const char* name;
        Asset asset;
        juce::String trackId;
        int64_t start;
    } cases[] = {
        { "empty asset", empty, project.tracks[0].trackId, 0 },
        { "negative start", asset, project.tracks[0].trackId, -1 },
        { "missing track", asset, newId(), 0 },
        { "asset not in project", stranger, project.tracks[0].trackId, 0 },
    };
    // One snapshot serves the whole loop, because no case may change the project.
    const auto before = projectText (project);
    for (const auto& c : cases)
    {
        EXPECT_FALSE (addClipFromAsset (project, c.asset, c.trackId, c.start)) << c.name;
        EXPECT_EQ (projectText (project), before) << c.name;
    }
}

TEST (ProjectOperations, InsertPositionsAndChainLimit)
{
    auto project = makeProject();
    const auto trackId = project.tracks[0].trackId;
    juce::String error;
    InsertSlot first;
    ASSERT_TRUE (qvtest::succeeded (addInsert (project, trackId, "delay", 0, &first), error));
    EXPECT_EQ (first.kind, "delay");
    EXPECT_EQ (first.version, findEffectType ("delay")->version);
    EXPECT_EQ (first.parameters, findEffectType ("delay")->defaultParameters());
    EXPECT_FALSE (first.bypass);

    struct Case
    {
        // The chain holds one delay at first. Position 0 puts a chorus before it, 2 is the end of
        // the two now there, 99 is past the end and is brought back to index 3, and -1 appends at
        // index 4.
        int position;
        size_t expectedIndex;
    } cases[] = { { 0, 0 }, { 2, 2 }, { 99, 3 }, { -1, 4 } };
    for (const auto& c : cases)
    {
        InsertSlot slot;
        ASSERT_TRUE (qvtest::succeeded (addInsert (project, trackId, "chorus", c.position, &slot), error));
        EXPECT_EQ (project.tracks[0].inserts[c.expectedIndex].instanceId, slot.instanceId) << c.position;
    }
    // Five inserts are in place by now; three more fill the channel for the first refusal below.
    while (project.tracks[0].inserts.size() < 8)
        ASSERT_TRUE (qvtest::succeeded (addInsert (project, trackId, "reverb", -1, nullptr), error));

    InsertSlot master;
    ASSERT_TRUE (qvtest::succeeded (addInsert (project, "MASTER", "osken", 0, &master), error));
    ASSERT_EQ (project.masterInserts.size(), 1u);
    EXPECT_EQ (project.masterInserts[0].instanceId, master.instanceId);

    // The track is full but the master chain holds one insert, so the two MASTER cases are refused
    // for their kind and not for lack of room. "Reverb" shows that kinds are matched with their
    // case, and "channel-eq" that it cannot be added as an insert.
    struct Refusal
    {
        juce::String channel;
        juce::String kind;
        const char* sentence;
    } refusals[] = {
        { trackId, "reverb", "A channel holds at most 8 effects." },
        { newId(), "reverb", "That channel no longer exists." },
        { "MASTER", "channel-eq", "Unknown effect." },
        { "MASTER", "Reverb", "Unknown effect." },
    };
    const auto before = projectText (project);
    for (const auto& r : refusals)
    {
        EXPECT_FALSE (qvtest::succeeded (addInsert (project, r.channel, r.kind, 0, nullptr), error));
        EXPECT_EQ (error, r.sentence);
        EXPECT_EQ (projectText (project), before);
    }
}

TEST (ProjectOperations, ClipboardCopiesCarryOffsetsInListOrder)
{
    auto project = makeProject (48000, 5);
    addAsset (project, 'a', 48000, 10000);
    // placeClip counts tracks from zero, so index 4 is the track named "Track 5".
    const auto onFourth = placeClip (project, 4, 'a', 500, 0, 1000);
    const auto onSecond = placeClip (project, 2, 'a', 1000, 0, 1000);

    // The unknown id is skipped and the repeated one is copied twice, in the order of the list.
    const auto copies = copyClips (project, { onFourth, newId(), onSecond, onFourth });
    ASSERT_EQ (copies.size(), 3u);
    EXPECT_EQ (copies[0].clip.clipId, onFourth);
    // Offsets count from the lowest track and the earliest start among the copied clips, here
    // track 2 and frame 500: the first clip gets 4 - 2 = 2 and 0, the second 0 and 1000 - 500 =
    // 500. The two minimums come from different clips.
    EXPECT_EQ (copies[0].trackOffset, 2);
    EXPECT_EQ (copies[0].startOffset, 0);
    EXPECT_EQ (copies[0].sourceTrackName, "Track 5");
    EXPECT_EQ (copies[1].trackOffset, 0);
    EXPECT_EQ (copies[1].startOffset, 500);
    EXPECT_EQ (copies[2].clip.clipId, onFourth);
}

TEST (ProjectOperations, CopiedProcessingIsUnshared)
{
    auto project = makeProject (48000);
    addAsset (project, 'a', 48000, 48000);
    const auto id = placeClip (project, 0, 'a', 0, 0, 48000);
    PitchTimeSettings settings;
    settings.pitchSemitones = 3;
    juce::String error;
    ASSERT_TRUE (qvtest::succeeded (setPitchTime (project, id, settings), error)) << error;
    const auto& original = clipAt (project, 0, 0);

    // Copying a Clip copies the array in processors, but its elements still point to the same
    // DynamicObjects. Until copyProcessing has run, a change made through the copy would also
    // change the original.
    auto copy = original;
    copyProcessing (copy, true);
    EXPECT_NE (copy.processors[0]["processorId"].toString(), original.processors[0]["processorId"].toString());
    EXPECT_TRUE (isUuidText (copy.processors[0]["processorId"].toString()));
    // The nested parameters object has to be cloned as well; a copy of the outer entry alone would
    // turn the original's 3 into 7.
    copy.processors[0]["parameters"].getDynamicObject()->setProperty ("pitchSemitones", 7.0);
    EXPECT_EQ ((double) original.processors[0]["parameters"]["pitchSemitones"], 3.0);

    auto sameId = original;
    // With false the id is kept, yet the entry still becomes an object of its own.
    copyProcessing (sameId, false);
    EXPECT_EQ (sameId.processors[0]["processorId"].toString(), original.processors[0]["processorId"].toString());
    EXPECT_NE (sameId.processors[0].getDynamicObject(), original.processors[0].getDynamicObject());

    Clip plain;
    copyProcessing (plain, true);
    EXPECT_EQ (plain.processors.size(), 0);
}

TEST (ProjectOperations, RederivedTargetScalesWithTheSource)
{
    struct Case
    {
        int64_t newSourceOut;
        int64_t expectedTarget;
    } cases[] = { { 22050, 24000 }, { 11025, 12000 }, { 10, 16 } };

    for (const auto& c : cases)
    {
        auto project = makeProject (44100);
        addAsset (project, 'a', 44100, 44100);
        const auto id = placeClip (project, 0, 'a', 0, 0, 44100);
        PitchTimeSettings settings;
        settings.targetFrames = 48000;
        settings.timeRatio = 1.0;
        settings.processedSha256 = assetId ('e');
        settings.processedFrames = 48000;
        settings.cacheKey = "key";
        juce::String error;
        ASSERT_TRUE (qvtest::succeeded (setPitchTime (project, id, settings), error)) << error;

        const auto before = clipAt (project, 0, 0);
        auto changed = before;
        changed.sourceOutFrame = c.newSourceOut;
        EXPECT_EQ (rederiveProcessing (project, changed, before), c.expectedTarget);
        const auto derived = *pitchTimeSettings (changed);
        EXPECT_EQ (derived.targetFrames, c.expectedTarget);
        // The stored render was made from the old source range, so everything that points to it is
        // cleared, while the entry keeps its identity and version.
        EXPECT_EQ (derived.processedSha256, "");
        EXPECT_EQ (derived.cacheKey, "");
        EXPECT_EQ (derived.processedFrames, 0);
        EXPECT_EQ (changed.processors[0]["processorId"].toString(), before.processors[0]["processorId"].toString());
        EXPECT_EQ (changed.processors[0]["version"].toString(), "0.1.0-p0");
    }
}

TEST (ProjectOperations, RederivedEntryAddsNoKeysTheOldOneLacked)
{
    auto project = makeProject (48000);
    addAsset (project, 'a', 48000, 48000);
    placeClip (project, 0, 'a', 0, 0, 48000);
    // Built by hand without processorId, version or targetFrames, as pitchTimeDescriptor is not
    // involved here.
    juce::DynamicObject::Ptr parameters = new juce::DynamicObject();
    parameters->setProperty ("pitchSemitones", 1.0);
    juce::DynamicObject::Ptr entry = new juce::DynamicObject();
    entry->setProperty ("algorithmId", "drovelin-pt-offline");
    entry->setProperty ("parameters", juce::var (parameters.get()));
    juce::Array<juce::var> entries;
    entries.add (juce::var (entry.get()));
    auto& stored = project.tracks[0].clips[0];
    stored.processors = entries;

    const auto before = stored;
    auto changed = before;
    changed.sourceOutFrame = 24000;
    // With no old target to scale, the length comes from the source range: 24000 frames at equal
    // rates stay 24000.
    EXPECT_EQ (rederiveProcessing (project, changed, before), 24000);
    EXPECT_FALSE (changed.processors[0].hasProperty ("processorId"));
    EXPECT_FALSE (changed.processors[0].hasProperty ("version"));
    EXPECT_EQ (changed.processors[0]["parameters"]["processedSha256"].toString(), "");
}

TEST (ProjectOperations, RederivingAPlainClipGivesItsConvertedLength)
{
    auto project = makeProject (48000);
    addAsset (project, 'a', 44100, 44100);
    placeClip (project, 0, 'a', 0, 0, 44100);
    const auto before = clipAt (project, 0, 0);
    auto changed = before;
    changed.sourceOutFrame = 22050;
    // 22050 frames at 44100 Hz last half a second, 24000 frames at 48000 Hz, and no processing
    // entry is added on the way.
    EXPECT_EQ (rederiveProcessing (project, changed, before), 24000);
    EXPECT_EQ (changed.processors.size(), 0);
}

TEST (ProjectOperations, EditBaseForgetsTheRender)
{
    Clip clip;
    PitchTimeSettings settings;
    settings.pitchCents = 20;
    settings.bypass = true;
    settings.cacheKey = "k";
    settings.processedSha256 = assetId ('f');
    settings.processedFrames = 100;
    settings.processedChannels = 2;
    settings.processorId = newId();
    clip.processors = pitchTimeDescriptor (settings);

    // The base for a new edit keeps the chosen pitch and the processor's id, but drops the
    // render's results and turns bypass off, so the next edit can be heard and cannot pass for the
    // old render.
    const auto base = pitchTimeEditBase (clip);
    EXPECT_EQ (base.pitchCents, 20);
    EXPECT_FALSE (base.bypass);
    EXPECT_EQ (base.cacheKey, "");
    EXPECT_EQ (base.processedSha256, "");
    EXPECT_EQ (base.processedFrames, 0);
    EXPECT_EQ (base.processedChannels, 0);
    EXPECT_EQ (base.processorId, settings.processorId);

    // A clip without processing still gives a usable base: unchanged speed and -1 for no explicit
    // target.
    const auto fresh = pitchTimeEditBase (Clip {});
    EXPECT_EQ (fresh.timeRatio, 1.0);
    EXPECT_EQ (fresh.targetFrames, -1);
}
