/*
 * Follows one track from project to stem file: makeStemProject cuts the project down to the track,
 * stemCacheKey turns what the stem depends on into a name, planStem looks for a finished file of
 * that name or takes a snapshot to render from, and renderStem writes the WAV with its provenance
 * sidecar. Each test builds its own twoTracks() project, so nothing but the two track ids is
 * shared. The expected frames and samples below follow from that fixture's clip positions, so
 * moving a clip there means changing them too.
 */
#include "RenderFixtures.h"

#include "audio/RenderProvenance.h"
#include "audio/StemRender.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace rendertest;

namespace
{
// A short and a long track, an EQ on the long one, a master that a stem leaves out.
MixFixture twoTracks()
{
    auto f = titledFixture();
    f.addAsset (sine (1, 60000, 330.0));
    auto& bass = f.addTrack();
    bass.name = "Bass";
    // Starts at frame 1000 and lasts 8000, so the bass sounds in frames 1000 to 8999 and is silent
    // on both sides.
    bass.clips.push_back (MixFixture::clip (1, shaOf (1), 1000, 8000));
    auto& pad = f.addTrack();
    pad.name = "Pad";
    // Ends at frame 50000, well after the bass, and so sets the project end that both stems are
    // rendered to.
    pad.clips.push_back (MixFixture::clip (2, shaOf (1), 0, 50000));
    pad.channelEq.on = true;
    pad.channelEq.bands[2].gainDb = 5.0;
    // Gain and distortion on the master would both alter the samples, so a master that leaked into
    // a stem would show in the sample comparisons.
    f.project.masterGainDb = -6.0;
    f.project.masterInserts.push_back (MixFixture::insert ("distortion", 9));
    f.project.tempoBpm = 120.0;
    return f;
}

// addTrack numbers the tracks in the order they are added, so these ids hold only while
// twoTracks() adds the bass first.
const juce::String bassId = uuid (1);
const juce::String padId = uuid (2);
} // namespace

TEST (StemRender, StemProjectHoldsOnlyTheTrackWithANeutralMaster)
{
    auto f = twoTracks();
    // Mute, solo, master EQ and range are moved off their neutral values first; otherwise the
    // checks that the stem clears them would pass on an untouched copy.
    f.project.tracks[0].mute = true;
    f.project.tracks[0].solo = true;
    f.project.tracks[0].gainDb = -4.0;
    f.project.tracks[0].pan = 0.3;
    f.project.masterEq.on = true;
    f.project.renderRange = RenderRange { 0, 100 };

    const auto stem = makeStemProject (f.project, bassId);
    ASSERT_EQ (stem.tracks.size(), 1u);
    EXPECT_EQ (stem.tracks[0].trackId, bassId);
    EXPECT_FALSE (stem.tracks[0].mute);
    EXPECT_FALSE (stem.tracks[0].solo);
    // Gain and pan belong to the track's own sound and are carried over, unlike mute and solo,
    // which only say whether it is heard in the mix.
    EXPECT_EQ (stem.tracks[0].gainDb, -4.0);
    EXPECT_EQ (stem.tracks[0].pan, 0.3);
    EXPECT_EQ (stem.tracks[0].clips.size(), 1u);
    EXPECT_EQ (stem.masterGainDb, 0.0);
    EXPECT_TRUE (stem.masterInserts.empty());
    EXPECT_TRUE (stem.masterEq.isDefault());
    EXPECT_FALSE (stem.renderRange.has_value());
    EXPECT_EQ (stem.assets.size(), f.project.assets.size());
    // An unknown id gives a project without tracks rather than an error; planStem's callers meet
    // that case as an empty plan.
    EXPECT_TRUE (makeStemProject (f.project, uuid (77)).tracks.empty());
}

TEST (StemRender, KeyFollowsWhatTheStemSoundsLike)
{
    // The key drops the document's identity, time stamps, revision and view state ("uiState": a
    // stem has no render range, so even the loop switch cannot reach its sound).
    struct Case
    {
        const char* what;
        std::function<void (Project&)> change;
        // True when the change must leave the bass stem's key alone, false when it must give a new
        // one.
        bool sameKey;
    };
    const Case cases[] = {
        { "muted", [] (Project& p) { p.tracks[0].mute = true; }, true },
        { "soloed", [] (Project& p) { p.tracks[0].solo = true; }, true },
        { "another track soloed", [] (Project& p) { p.tracks[1].solo = true; }, true },
        { "title, revision, time stamps", [] (Project& p) { p.title = "Other"; p.revision = 99; p.updatedAt = "later"; p.createdAt = "x"; }, true },
        { "scrolled, zoomed, selected", [] (Project& p) {
              p.uiState.leftFrame = 48000;
              p.uiState.pixelsPerSecond = 400.0;
              p.uiState.selectedClipIds = { uuid (1001) };
              p.uiState.mode = "mix";
          }, true },
        { "loop switched on", [] (Project& p) {
              auto* kept = new juce::DynamicObject();
              kept->setProperty ("loopEnabled", true);
              p.uiState.keptKeys = juce::var (kept);
              p.renderRange = RenderRange { 0, 4000 };
          }, true },
        { "master changed", [] (Project& p) { p.masterGainDb = 3.0; p.masterInserts.clear(); }, true },
        { "other track's clip gain", [] (Project& p) { p.tracks[1].clips[0].gainDb = -3.0; }, true },
        { "clip gain", [] (Project& p) { p.tracks[0].clips[0].gainDb = -3.0; }, false },
        { "track gain", [] (Project& p) { p.tracks[0].gainDb = 1.0; }, false },
        { "insert parameter", [] (Project& p) {
              p.tracks[0].inserts.push_back (MixFixture::insert ("chorus", 1));
          }, false },
        { "tempo", [] (Project& p) { p.tempoBpm = 121.0; }, false },
        { "project end moved by another track", [] (Project& p) { p.tracks[1].clips[0].timelineDurationFrames = 51000; }, false },
    };
    const auto base = twoTracks();
    const auto key = stemCacheKey (base.project, bassId);
    // The key is also the stem's file name, so it keeps to a fixed length and lower-case hex
    // digits.
    EXPECT_EQ (key.length(), 32);
    EXPECT_TRUE (key.containsOnly ("0123456789abcdef"));
    EXPECT_NE (key, stemCacheKey (base.project, padId));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto f = twoTracks();
        c.change (f.project);
        EXPECT_EQ (stemCacheKey (f.project, bassId) == key, c.sameKey);
    }

    // An insert parameter alone changes the key.
    auto withChorus = twoTracks();
    // Both sides carry the chorus, so the keys can differ only through the parameter; against the
    // plain fixture the insert's presence alone would change the key.
    withChorus.project.tracks[0].inserts.push_back (MixFixture::insert ("chorus", 1));
    auto changed = withChorus;
    changed.project.tracks[0].inserts[0].parameters[0] += 0.1f;
    EXPECT_NE (stemCacheKey (changed.project, bassId), stemCacheKey (withChorus.project, bassId));
}

// Keys are stored beside rendered stems: the same project must keep giving the same key, so
// stems rendered earlier are found again.
TEST (StemRender, KeysStayThoseOfEarlierRenders)
{
    auto f = twoTracks();
    // Literal keys, not recomputed ones: if the project's serialised form or the hashing changes,
    // these fail, and stems already on disk would no longer be found.
    EXPECT_EQ (stemCacheKey (f.project, bassId), "36410d6b57deb46fa12c911b33644ba7");
    EXPECT_EQ (stemCacheKey (f.project, padId), "264f5e5c1e5e19bebc5cd1c4dbae6931");
    f.project.tracks[0].inserts.push_back (MixFixture::insert ("chorus", 1));
    f.project.hasTimeSignature = true;
    f.project.numerator = 7;
    f.project.denominator = 8;
    auto* kept = new juce::DynamicObject();
    kept->setProperty ("later", "kept");
    f.project.extensions = juce::var (kept);
    // The title is among the fields the key drops, so the new key below comes from the other
    // fields set here.
    f.project.title = "Title \"quoted\" \u00e9";
    EXPECT_EQ (stemCacheKey (f.project, bassId), "e02a04b3c12a940b33bdb35d68eec72c");
}

TEST (StemRender, PlanTitleAndEmptyPlans)
{
    qvtest::TempDir temp;
    auto f = twoTracks();
    auto plan = planStem (f.project, bassId, f.media, temp.file());
    EXPECT_EQ (plan.title, "Demo - Bass stem");
    EXPECT_EQ (plan.cacheKey, stemCacheKey (f.project, bassId));
    EXPECT_EQ (plan.file, temp / (plan.cacheKey + ".wav"));
    EXPECT_FALSE (plan.alreadyRendered);
    ASSERT_NE (plan.snapshot, nullptr);
    // The snapshot runs to the project end, not to the bass clip's end at 9000.
    EXPECT_EQ (plan.snapshot->lengthFrames, 50000);

    f.project.title = "";
    EXPECT_EQ (planStem (f.project, bassId, f.media, temp.file()).title, "Bass stem");

    // An unknown track and an empty folder both give a plan without file or snapshot, and
    // renderStem refuses the two with the same message.
    for (const auto& empty : { planStem (f.project, uuid (77), f.media, temp.file()), planStem (f.project, bassId, f.media, juce::File()) })
    {
        EXPECT_EQ (empty.file, juce::File());
        EXPECT_EQ (empty.snapshot, nullptr);
        const auto r = renderStem (empty, nullptr);
        EXPECT_FALSE (r.ok);
        EXPECT_EQ (r.error, "That track no longer exists.");
    }
}

TEST (StemRender, StemsLineUpToTheProjectEndAndIgnoreMuteAndMaster)
{
    qvtest::TempDir temp;
    auto f = twoTracks();
    f.project.tracks[0].mute = true;
    const auto bass = renderStem (planStem (f.project, bassId, f.media, temp.file()), nullptr);
    const auto pad = renderStem (planStem (f.project, padId, f.media, temp.file()), nullptr);
    ASSERT_TRUE (bass.ok) << bass.error;
    ASSERT_TRUE (pad.ok) << pad.error;
    EXPECT_EQ (bass.frames, 50000);
    EXPECT_EQ (pad.frames, 50000);

    // The bass stem is the bass clip alone at unity master: as the track sounds unmuted.
    const auto w = readWav (bass.file);
    ASSERT_EQ (w.frames(), 50000);
    const auto& clip = f.media.at (shaOf (1))->audio;
    // The clip's first sample lands on frame 1000, so frame 5000 holds clip sample 4000, and 999
    // and 9000 are the silent frames next to it. The comparison is exact: at unity gain the
    // samples must reach the file unscaled.
    EXPECT_EQ (w.samples[0][999], 0.0f);
    EXPECT_EQ (w.samples[0][1000], clip.getSample (0, 0));
    EXPECT_EQ (w.samples[1][5000], clip.getSample (1, 4000));
    EXPECT_EQ (w.samples[0][9000], 0.0f);

    const auto sidecar = readProvenanceSidecar (bass.provenanceFile);
    const auto stem = sidecar["stem"];
    EXPECT_EQ (stem["trackId"].toString(), bassId);
    EXPECT_EQ (stem["trackName"].toString(), "Bass");
    EXPECT_EQ (stem["cacheKey"].toString(), stemCacheKey (f.project, bassId));
    EXPECT_EQ (stem["policy"].toString(), "One track as it sounds in the mix (inserts, channel EQ, gain, pan); other tracks and MASTER "
                                          "excluded; mute/solo ignored; time zero aligned.");
    // The bass has no inserts or EQ and its sidecar leaves "mix" out; the pad's EQ is listed there
    // under its track id.
    EXPECT_FALSE (sidecar.hasProperty ("mix"));
    EXPECT_TRUE (bass.provenanceFile.loadFileAsString().contains ("\r\n"));
    EXPECT_EQ ((int) readProvenanceSidecar (pad.provenanceFile)["mix"]["effects"][juce::Identifier (padId)]["channelEq"], 1);
}

TEST (StemRender, CachedStemIsReusedOnlyWithItsSidecar)
{
    qvtest::TempDir temp;
    const auto f = twoTracks();
    const auto first = renderStem (planStem (f.project, bassId, f.media, temp.file()), nullptr);
    ASSERT_TRUE (first.ok) << first.error;
    const auto modified = first.file.getLastModificationTime();

    const auto plan = planStem (f.project, bassId, f.media, temp.file());
    EXPECT_TRUE (plan.alreadyRendered);
    // A cached plan has no snapshot to render from, so renderStem hands back the existing files
    // with zero frames and an empty hash; callers can't take the length or checksum from such a
    // result.
    EXPECT_EQ (plan.snapshot, nullptr);
    const auto again = renderStem (plan, nullptr);
    EXPECT_TRUE (again.ok);
    EXPECT_EQ (again.file, first.file);
    EXPECT_EQ (again.provenanceFile, first.provenanceFile);
    EXPECT_EQ (again.frames, 0);
    EXPECT_EQ (again.sha256, "");
    EXPECT_EQ (first.file.getLastModificationTime(), modified);

    // A stem whose sidecar is missing, or is not a stem's, is rendered again.
    for (const char* sidecar : { "", "{\"schema\": \"marrowick.lab_render_provenance.v1\"}" })
    {
        SCOPED_TRACE (sidecar);
        // The first pass deletes the sidecar, the second replaces it with valid JSON that has no
        // "stem" entry.
        if (juce::String (sidecar).isEmpty())
            first.provenanceFile.deleteFile();
        else
            first.provenanceFile.replaceWithText (sidecar);
        // With the audio spoilt, the right length and the first render's hash can come only from a
        // new render, which must also be repeatable bit for bit.
        first.file.replaceWithText ("cut short");
        const auto replan = planStem (f.project, bassId, f.media, temp.file());
        EXPECT_FALSE (replan.alreadyRendered);
        const auto rerendered = renderStem (replan, nullptr);
        ASSERT_TRUE (rerendered.ok) << rerendered.error;
        EXPECT_EQ (rerendered.frames, 50000);
        EXPECT_EQ (rerendered.sha256, first.sha256);
        // The new render restores a valid pair of files, which is what the next pass starts from.
        EXPECT_TRUE (isCachedStem (first.file, plan.cacheKey));
    }
}

TEST (StemRender, Refusals)
{
    qvtest::TempDir temp;
    auto f = twoTracks();
    f.project.tracks[0].clips.clear();
    const auto noClips = renderStem (planStem (f.project, bassId, f.media, temp.file()), nullptr);
    EXPECT_EQ (noClips.error, "That track has no clips: there is no stem to render.");

    // Planned as already rendered, but gone by the time the job runs.
    const auto g = twoTracks();
    // Nothing has been rendered into this folder, so without its snapshot the plan names a file
    // that neither exists nor can be made.
    auto plan = planStem (g.project, bassId, g.media, temp.file());
    plan.snapshot = nullptr;
    EXPECT_EQ (renderStem (plan, nullptr).error, "The stem could not be prepared.");

    std::atomic<bool> cancel { true };
    const auto cancelled = renderStem (planStem (g.project, bassId, g.media, temp.file()), &cancel);
    EXPECT_EQ (cancelled.error, "Bounce cancelled. Nothing was written.");
    // The folder served all three refusals, so this shows that none of them left a file behind,
    // partial or temporary.
    EXPECT_EQ (folderNames (temp.file()), juce::StringArray());
}
