// After every channel step the refresh rules and the engine's mix agree with what a freshly built
// mix says: the render rule with a dry mix built only to inspect, the engine's mix with a full build
// of the same project and media.
#include "LabEditFixture.h"

#include "lab/ChannelEdits.h"
#include "lab/ClipCommands.h"
#include "lab/ControlState.h"
#include "model/PitchTimeEdits.h"

#include <algorithm>
#include <functional>

using namespace labtest;
namespace commands = marrowick::lab::commands;

namespace
{
// How the standard project is changed before the steps run.
enum class Start
{
    completeMedia,
    secondTrackLacksAudio,     // clip c's asset is listed but not decoded
    pitchTimeRenderMissing,    // clip b is pitch-shifted and its render is not there yet
    graphMix,                  // an active EQ on the first track: the engine's mix has strips
    graphAndSecondTrackLacks,  // both
    monoVoices,                // the second track mono, the first mono and stereo
    monoVoicesGraph,           // the same with strips
};

// The track ids are passed in when a step runs, not stored in it, because the table is built
// before any project exists. The name appears only in failure messages.
struct Step
{
    const char* name;
    std::function<void (LabEditCycle&, const juce::String& first, const juce::String& second)> apply;
};

// The order matters, since each step works on what the earlier ones left. toggleTrack flips solo
// with true and mute with false, so every switch turned on is turned off again further down.
// Between "mute the second" and "unmute the first" both tracks are silent, which gives the case
// where nothing is audible. The last argument of the gain and pan setters is false for a live
// change and true for a final one, while setSelectedTrackPan takes true during the drag.
const Step steps[] = {
    { "live track gain", [] (LabEditCycle& c, auto& first, auto&) { commands::setChannelGain (c, first, -6.5, false); } },
    { "final track gain", [] (LabEditCycle& c, auto& first, auto&) { commands::setChannelGain (c, first, -3.0, true); } },
    { "live track gain to silence", [] (LabEditCycle& c, auto&, auto& second) { commands::setTrackGain (c, second, -120.0, false); } },
    { "live header gain", [] (LabEditCycle& c, auto&, auto& second) { commands::setTrackGainFromHeader (c, second, 2.0, false); } },
    { "live pan", [] (LabEditCycle& c, auto& first, auto&) { commands::setTrackPan (c, first, -0.5, false); } },
    { "final pan", [] (LabEditCycle& c, auto&, auto& second) { commands::setTrackPan (c, second, 0.75, true); } },
    { "live master gain", [] (LabEditCycle& c, auto&, auto&) { commands::setChannelGain (c, masterChannelId, -10.0, false); } },
    { "final master gain", [] (LabEditCycle& c, auto&, auto&) { commands::setChannelGain (c, masterChannelId, 1.5, true); } },
    { "selected clip's track pan while dragged", [] (LabEditCycle& c, auto&, auto&) { commands::setSelectedTrackPan (c, 0.3, true); } },
    { "end of the drag", [] (LabEditCycle& c, auto&, auto&) { commands::endSliderDrag (c); } },
    { "solo the first", [] (LabEditCycle& c, auto& first, auto&) { commands::toggleTrack (c, first, true); } },
    { "live gain of the unsoloed", [] (LabEditCycle& c, auto&, auto& second) { commands::setTrackGain (c, second, -1.0, false); } },
    { "solo the second too", [] (LabEditCycle& c, auto&, auto& second) { commands::toggleTrack (c, second, true); } },
    { "mute the first", [] (LabEditCycle& c, auto& first, auto&) { commands::toggleTrack (c, first, false); } },
    { "mute the second", [] (LabEditCycle& c, auto&, auto& second) { commands::toggleTrack (c, second, false); } },
    { "live gain of a muted track", [] (LabEditCycle& c, auto& first, auto&) { commands::setTrackGain (c, first, 4.0, false); } },
    { "unmute the first", [] (LabEditCycle& c, auto& first, auto&) { commands::toggleTrack (c, first, false); } },
    { "unsolo the first", [] (LabEditCycle& c, auto& first, auto&) { commands::toggleTrack (c, first, true); } },
    { "unsolo the second", [] (LabEditCycle& c, auto&, auto& second) { commands::toggleTrack (c, second, true); } },
    { "unmute the second", [] (LabEditCycle& c, auto&, auto& second) { commands::toggleTrack (c, second, false); } },
};

// Holds the two comparisons and the setup shared by the tests. Both comparisons build their
// expected values from the project and media at the moment of the call, so they can follow any
// step without a table of expected results.
class ChannelStepRefreshTest : public LabEditFixture
{
public:
    // Loads the standard project, changes it as asked and commits last. The changes write straight
    // to the project and the media rather than through the commands, so a change made after the
    // commit would not be covered by it.
    void start (Start how)
    {
        adoptStandardProject();
        commands::selectClip (cycle, a);
        // The conditions are independent, not a chain of else: graphAndSecondTrackLacks passes
        // through this block and through the one that switches the EQ on.
        if (how == Start::secondTrackLacksAudio || how == Start::graphAndSecondTrackLacks)
        {
            // The import lists the asset in the project, and only its decoded audio is erased
            // afterwards. The clip then points at a known hash without sound, which is different
            // from an unknown asset.
            auto other = importInto (cycle.project(), folder, writeTone ("other.wav", 48000, 48000, 660.0), cycle.media);
            cycle.media.erase (other.sha256);
            cycle.project().tracks[1].clips[0].assetSha256 = other.sha256;
        }
        if (how == Start::pitchTimeRenderMissing)
        {
            PitchTimeSettings shifted;
            shifted.pitchSemitones = 3.0;
            // A failed ASSERT leaves only this function, before the commit, and the calling test
            // goes on.
            ASSERT_TRUE (setPitchTime (cycle.project(), b, shifted).wasOk());
        }
        if (how == Start::monoVoices || how == Start::monoVoicesGraph)
        {
            const auto mono = importInto (cycle.project(), folder, writeTone ("mono.wav", 48000, 48000, 330.0, 1), cycle.media);
            cycle.project().tracks[1].clips[0].assetSha256 = mono.sha256;
            place (cycle.project(), 0, mono, 96000, 0, 12000);
            auto& firstClips = cycle.project().tracks[0].clips;  // the mono voice first
            // Moves the last clip to the front and keeps the order of the rest: [a, b, m] becomes
            // [m, a, b]. The list can't be empty here, as a clip was placed just before; on an
            // empty one, end() - 1 would be invalid.
            std::rotate (firstClips.begin(), firstClips.end() - 1, firstClips.end());
        }
        if (how == Start::graphMix || how == Start::graphAndSecondTrackLacks || how == Start::monoVoicesGraph)
            cycle.project().tracks[0].channelEq.on = true;
        // Without this commit the comparisons before the first step would look at a mix from
        // before the changes above.
        cycle.commitEdit (true);
    }

    // The render rule as it reads from a dry mix of the project and media as they are now.
    void expectRenderRuleOfADryMix (const std::string& where, bool renderJobRunning)
    {
        TransportFacts transport;
        transport.renderJobRunning = renderJobRunning;
        // Goes through the rule the controls use, with default values for the argument in the
        // middle, so only the project, the media and the running job can change the result.
        const auto state = computeControlState (cycle, {}, transport);
        // The last argument asks for the dry mix; the engine comparison passes false for the full
        // one. Nothing here hands this mix to the engine, so inspecting it leaves the playing one
        // alone.
        const auto inspection = buildMixSnapshot (cycle.project(), cycle.media, nullptr, true);
        const bool missing = ! inspection->missingClipIds.empty();
        EXPECT_EQ (state.missingMedia, missing) << where;
        // Three things must hold together: something is audible, no render is running and no
        // audible clip lacks its media. A running job disables the button but leaves the tooltip
        // as it is.
        EXPECT_EQ (state.renderEnabled, ! inspection->clips.empty() && ! renderJobRunning && ! missing) << where;
        EXPECT_EQ (state.renderTooltip, missing ? "Some audible clips have missing media; locate or remove them first"
                                                : "Render the project offline to a new WAV inside the project (renders/), with provenance")
            << where;
        // The flags collect over all calls in a test and are never cleared. An empty mix counts as
        // nothing audible only when no clip is missing, because missing audio can also leave it
        // empty.
        seenMissing = seenMissing || missing;
        seenRenderable = seenRenderable || state.renderEnabled;
        seenNothingAudible = seenNothingAudible || (! missing && inspection->clips.empty());
    }

    // The engine plays what a full build of the project and media gives now.
    void expectEngineMixOfAFullBuild (const std::string& where)
    {
        const auto& playing = cycle.playingMix();
        // This has to be an ASSERT: the lines below dereference the pointer.
        ASSERT_NE (playing, nullptr) << where;
        const auto fresh = buildMixSnapshot (cycle.project(), cycle.media, nullptr, false);
        EXPECT_EQ (playing->revision, fresh->revision) << where;
        EXPECT_EQ (playing->lengthFrames, fresh->lengthFrames) << where;
        // Gains are compared for exact equality, without a tolerance. A live update must therefore
        // compute them in the same way as a full build; a different order of the same
        // multiplications could already fail here.
        EXPECT_EQ (playing->masterGain, fresh->masterGain) << where;
        EXPECT_EQ (playing->graph, fresh->graph) << where;
        EXPECT_EQ (playing->missingClipIds, fresh->missingClipIds) << where;
        EXPECT_EQ (playing->tailFrames, fresh->tailFrames) << where;
        // Inserts are compared by number and the EQs by whether they exist, so their settings are
        // not covered by this check.
        EXPECT_EQ (playing->masterInserts.size(), fresh->masterInserts.size()) << where;
        EXPECT_EQ (playing->masterEq != nullptr, fresh->masterEq != nullptr) << where;
        // The sizes are asserted first because the loop reads both lists with one index. A shorter
        // playing list would otherwise be read past its end.
        ASSERT_EQ (playing->clips.size(), fresh->clips.size()) << where;
        for (size_t i = 0; i < fresh->clips.size(); ++i)
        {
            const auto& p = playing->clips[i];
            const auto& f = fresh->clips[i];
            EXPECT_EQ (p.asset, f.asset) << where << ", voice " << i;
            EXPECT_EQ (p.startFrame, f.startFrame) << where << ", voice " << i;
            EXPECT_EQ (p.stripIndex, f.stripIndex) << where << ", voice " << i;
            EXPECT_EQ (p.lengthFrames, f.lengthFrames) << where << ", voice " << i;
            EXPECT_EQ (p.sourceOffset, f.sourceOffset) << where << ", voice " << i;
            EXPECT_EQ (p.fadeInFrames, f.fadeInFrames) << where << ", voice " << i;
            EXPECT_EQ (p.fadeOutFrames, f.fadeOutFrames) << where << ", voice " << i;
            EXPECT_EQ (p.curve, f.curve) << where << ", voice " << i;
            EXPECT_EQ (p.fadeInCentred, f.fadeInCentred) << where << ", voice " << i;
            EXPECT_EQ (p.fadeOutCentred, f.fadeOutCentred) << where << ", voice " << i;
            EXPECT_EQ (p.gain, f.gain) << where << ", voice " << i;
            EXPECT_EQ (p.gainLeft, f.gainLeft) << where << ", voice " << i;
            EXPECT_EQ (p.gainRight, f.gainRight) << where << ", voice " << i;
        }
        ASSERT_EQ (playing->strips.size(), fresh->strips.size()) << where;
        for (size_t i = 0; i < fresh->strips.size(); ++i)
        {
            const auto& p = playing->strips[i];
            const auto& f = fresh->strips[i];
            EXPECT_EQ (p.firstClip, f.firstClip) << where << ", strip " << i;
            EXPECT_EQ (p.endClip, f.endClip) << where << ", strip " << i;
            EXPECT_EQ (p.gainLeft, f.gainLeft) << where << ", strip " << i;
            EXPECT_EQ (p.gainRight, f.gainRight) << where << ", strip " << i;
            EXPECT_EQ (p.allMono, f.allMono) << where << ", strip " << i;
            EXPECT_EQ (p.inserts.size(), f.inserts.size()) << where << ", strip " << i;
            EXPECT_EQ (p.eq != nullptr, f.eq != nullptr) << where << ", strip " << i;
            // The state only has to exist and is not compared with the fresh one, since a mix that
            // is playing has its own.
            EXPECT_NE (p.state, nullptr) << where << ", strip " << i;
        }
    }

    // GoogleTest makes a new fixture object for each test, so the flags start as false there and
    // then gather over every start within that test.
    bool seenMissing = false;
    bool seenRenderable = false;
    bool seenNothingAudible = false;
};
} // namespace

TEST_F (ChannelStepRefreshTest, AfterEveryStepTheRenderRuleAndTheEngineMixMatchFreshBuilds)
{
    // Every way to start is combined with all the steps, so the live updates are tried with and
    // without strips, with and without missing audio, and with mono voices.
    const std::pair<Start, const char*> starts[] = {
        { Start::completeMedia, "complete media" },
        { Start::secondTrackLacksAudio, "the second track lacks its audio" },
        { Start::pitchTimeRenderMissing, "a pitch/time render is missing" },
        { Start::graphMix, "a mix with strips" },
        { Start::graphAndSecondTrackLacks, "a mix with strips, the second track lacking its audio" },
        { Start::monoVoices, "mono voices" },
        { Start::monoVoicesGraph, "mono voices in a mix with strips" },
    };
    for (const auto& [how, startName] : starts)
    {
        // All starts share one fixture object, so this relies on adoptStandardProject replacing
        // the gains, pans and media the previous round left.
        start (how);
        // Plain auto copies the id, so it stays valid while the steps edit the project it came
        // from.
        const auto first = cycle.project().tracks[0].trackId;
        const auto second = cycle.project().tracks[1].trackId;
        expectRenderRuleOfADryMix (std::string (startName) + ", before any step", false);
        for (const auto& step : steps)
        {
            const auto where = std::string (startName) + ", after " + step.name;
            step.apply (cycle, first, second);
            // Reading the rule changes nothing in the cycle, so the same state can be checked with
            // and without a running render before the next step.
            for (bool renderJobRunning : { false, true })
                expectRenderRuleOfADryMix (where + (renderJobRunning ? ", a render running" : ""), renderJobRunning);
            expectEngineMixOfAFullBuild (where);
        }
    }
    // The table reaches every outcome of the rule.
    EXPECT_TRUE (seenMissing);
    EXPECT_TRUE (seenRenderable);
    // Without these checks the loop could pass while never reaching one of the outcomes, for
    // example if the mute steps stopped silencing both tracks.
    EXPECT_TRUE (seenNothingAudible);
}

// The rule reads the media as they are now, not as the engine's last mix saw them; and a live step
// after the media changed gives the engine the mix the media give now, on its other tracks as well.
TEST_F (ChannelStepRefreshTest, RuleAndLiveStepsFollowMediaThatChangedSinceTheLastMix)
{
    start (Start::completeMedia);
    // A copy, not a reference: the next line empties the original, and the copy is what brings the
    // audio back later. No commit follows either change, so the rule can't lean on a newer mix.
    const auto decoded = cycle.media;
    cycle.media.clear();
    expectRenderRuleOfADryMix ("media dropped after the mix", false);
    // The helper compares two computed answers, which could be wrong in the same way. This line
    // pins the value itself.
    EXPECT_TRUE (computeControlState (cycle, {}, {}).missingMedia);
    cycle.media = decoded;
    expectRenderRuleOfADryMix ("media back", false);
    EXPECT_FALSE (computeControlState (cycle, {}, {}).missingMedia);

    start (Start::monoVoices);  // the second track plays only the mono file, the first the tone too
    const auto second = cycle.project().tracks[1].trackId;
    // Keeps the tone's audio beyond the erase below. at() throws if the tone is not loaded, where
    // operator[] would quietly insert an empty entry.
    const auto toneAudio = cycle.media.at (tone.sha256);
    cycle.media.erase (tone.sha256);
    // The step touches only the second track, while the audio that went belongs to the first. An
    // update that refreshed just the changed track would leave the tone in the playing mix and
    // fail the comparison.
    commands::setTrackGain (cycle, second, -4.0, false);
    expectEngineMixOfAFullBuild ("a live step after the tone's audio went");
    cycle.media[tone.sha256] = toneAudio;
    // The reverse case: the tone must return to the first track's voices although this step only
    // pans the second.
    commands::setTrackPan (cycle, second, 0.4, false);
    expectEngineMixOfAFullBuild ("a live step after the tone's audio came back");
}
