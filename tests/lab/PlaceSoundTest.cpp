/*
 * Checks where a new sound lands in a project, which name its track gets and when it is refused.
 * The placement cases start from a project whose Drums track already holds one clip, so the
 * outcome depends on how the incoming range meets that clip. The assets are bare records with
 * made-up hashes, and these tests write no audio. After a placement the project must still
 * validate; after a refusal its text must be unchanged.
 */
#include "LabEditFixture.h"

#include "lab/PlaceSound.h"
#include "model/ProjectValidation.h"

using namespace labtest;

namespace
{
Asset assetOf (char digit, int32_t rate, int64_t frames)
{
    Asset asset;
    // The repeated digit fills the 64 characters of a SHA-256 in hex. Different digits give
    // different assets, the same digit the same one.
    asset.sha256 = juce::String::repeatedString (juce::String::charToString (digit), 64);
    asset.path = "assets/" + asset.sha256 + ".wav";
    asset.kind = "local";
    asset.sourceName = "tone.wav";
    asset.sampleRate = rate;
    asset.channels = 2;
    asset.frames = frames;
    return asset;
}

// 48 kHz; "Drums" holds one half-second clip from 1 s.
Project drumsProject (const Asset& held)
{
    auto project = newProject ("Place", 48000);
    const auto trackId = addTrack (project, "Drums").trackId;
    project.assets.push_back (held);
    EXPECT_TRUE (addClipFromAsset (project, held, trackId, 48000));
    return project;
}
} // namespace

TEST (PlaceResult, LandsOnTheTrackWhenThereIsRoomElseOnANewTrack)
{
    struct Case
    {
        const char* what;
        bool onDrums;
        int64_t start;
        int32_t rate;
        int64_t frames;
        size_t tracks;            // tracks afterwards
        const char* landedTrack;  // the track name the clip lands on
        int64_t landedStart;
        int64_t landedLength;
        int64_t crossfade;        // frames of the crossfade with the Drums clip
    };
    // The Drums clip covers frames 48000 to 72000. A sound of 24000 frames at 36000 ends at 60000
    // and overlaps it by 12000, which becomes the crossfade. From 40000 to 88000 it would swallow
    // the clip, and from 50000 to 62000 it would lie inside it, so both go to a new track. In the
    // last case 12000 frames at 24 kHz last half a second, which is 24000 project frames.
    const Case cases[] = {
        { "free span before the clip", true, 0, 48000, 24000, 1, "Drums", 0, 24000, 0 },
        { "touching the clip's start", true, 24000, 48000, 24000, 1, "Drums", 24000, 24000, 0 },
        { "partial overlap becomes a crossfade", true, 36000, 48000, 24000, 1, "Drums", 36000, 24000, 12000 },
        { "covering the whole clip is refused", true, 40000, 48000, 48000, 2, "Kick", 40000, 48000, 0 },
        { "inside the clip is refused", true, 50000, 48000, 12000, 2, "Kick", 50000, 12000, 0 },
        { "a start before zero starts at zero", true, -5000, 48000, 24000, 1, "Drums", 0, 24000, 0 },
        { "no track id makes a new track", false, 0, 48000, 24000, 2, "Kick", 0, 24000, 0 },
        { "another rate is measured in project frames", true, 0, 24000, 12000, 1, "Drums", 0, 24000, 0 },
    };
    const auto held = assetOf ('a', 48000, 24000);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Placing changes the project, so each case starts from a new one.
        auto project = drumsProject (held);
        const auto drumsId = project.tracks[0].trackId;
        const auto drumsClip = project.tracks[0].clips[0].clipId;
        const auto incoming = assetOf ('b', c.rate, c.frames);

        const auto clipId = placeResult (project, incoming, c.onDrums ? drumsId : juce::String(), c.start, "Kick");
        ASSERT_TRUE (clipId.isNotEmpty());
        EXPECT_TRUE (validateProject (project).wasOk());
        EXPECT_EQ (project.tracks.size(), c.tracks);
        EXPECT_EQ (project.assets.size(), 2u);
        const Track* holder = nullptr;
        const auto* placed = findClip (project, clipId, &holder);
        ASSERT_NE (placed, nullptr);
        EXPECT_EQ (holder->name, c.landedTrack);
        EXPECT_EQ (placed->assetSha256, incoming.sha256);
        EXPECT_EQ (placed->timelineStartFrame, c.landedStart);
        EXPECT_EQ (placed->timelineDurationFrames, c.landedLength);
        EXPECT_EQ (placed->sourceInFrame, 0);
        // The source range counts the asset's own frames, while the timeline values above count
        // project frames. In the 24 kHz case they are 12000 and 24000.
        EXPECT_EQ (placed->sourceOutFrame, c.frames);
        // The incoming clip starts first, so the crossfade is its fade-out and the Drums clip's
        // fade-in, both of the same length.
        EXPECT_EQ (placed->fadeOutFrames, c.crossfade);
        EXPECT_EQ (findClip (project, drumsClip)->fadeInFrames, c.crossfade);
    }
}

TEST (PlaceResult, AnAssetAlreadyListedIsNotListedTwiceAndAnEmptyOneIsRefused)
{
    const auto held = assetOf ('a', 48000, 24000);
    auto project = drumsProject (held);
    // The empty track id asks for a new track; the hash is already listed, so the asset count
    // stays at one.
    EXPECT_TRUE (placeResult (project, held, {}, 0, "Again").isNotEmpty());
    EXPECT_EQ (project.assets.size(), 1u);

    const auto before = projectText (project);
    EXPECT_TRUE (placeResult (project, assetOf ('c', 48000, 0), project.tracks[0].trackId, 0, "Empty").isEmpty());
    EXPECT_EQ (projectText (project), before) << "a refusal leaves the project as it was";
}

TEST (PlaceResult, TheNewTrackIsNamedFromTheItem)
{
    struct Case
    {
        const char* title;
        const char* kind;
        int revision;  // recorded in the provenance when >= 0
        const char* file;
        const char* expected;
    };
    // A title wins over everything. Without one, a render with a recorded revision is named after
    // that revision; otherwise the file name is used without its extension, with underscores and
    // hyphens turned into spaces. The last case shows that a revision on a local file is ignored.
    const Case cases[] = {
        { "Warm Pad", "marrowick-artifact", -1, "/tmp/x.wav", "Warm Pad" },
        { "", "render", 7, "/tmp/Mix_r7.wav", "Bounce r7" },
        { "", "render", -1, "/tmp/Mix_r7-final.wav", "Mix r7 final" },
        { "", "local", 7, "/tmp/deep_kick-01.wav", "deep kick 01" },
    };
    for (const auto& c : cases)
    {
        auto asset = assetOf ('a', 48000, 100);
        asset.kind = c.kind;
        if (c.revision >= 0)
        {
            auto* provenance = new juce::DynamicObject();
            provenance->setProperty ("projectRevision", c.revision);
            // The var shares ownership of the reference-counted object, so nothing here deletes
            // it.
            asset.extraProvenance = juce::var (provenance);
        }
        SourceItem item;
        item.title = c.title;
        item.file = juce::File (c.file);
        EXPECT_EQ (placedSoundName (asset, item), c.expected) << c.file;
    }
}
