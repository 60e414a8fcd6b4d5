// A long random sequence of edits of every kind: after each one the project must still validate,
// and every refused edit must leave it exactly as it was.

#include "EditFixtures.h"

#include "model/ClipEdits.h"
#include "model/ClipPlacement.h"
#include "model/InsertEdits.h"
#include "model/PitchTimeEdits.h"
#include "model/ProjectOperations.h"
#include "model/ProjectQueries.h"
#include "model/ProjectValidation.h"
#include "model/TempoEdits.h"
#include "support/ResultCheck.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <random>

using namespace marrowick::lab;
using namespace marrowick::lab::fixtures;

namespace
{
// Owns a project and the generator that drives its edits. The any... helpers choose targets from
// the project as it stands now, and step combines them into one edit. The seed fixes the draws for
// a given build, but ids come from newId and are not seeded, so targets are picked by position in
// the project, not by id.
class RandomEdits
{
public:
    RandomEdits (uint32_t seed, int32_t sampleRate, std::optional<double> tempo) : random (seed)
    {
        // The assets use the same three rates as the test settings, so in each setting one asset
        // matches the project rate and the other two need their lengths converted.
        project = makeProject (sampleRate, 3);
        project.tempoBpm = tempo;
        addAsset (project, 'a', 48000, 200000);
        addAsset (project, 'b', 44100, 100000);
        addAsset (project, 'c', 96000, 50000);
    }

    Project project;
    std::mt19937 random;

    // Both ends are included and low must not exceed high. Callers that pass size - 1 therefore
    // have to rule out an empty list first.
    int64_t between (int64_t low, int64_t high) { return std::uniform_int_distribution<int64_t> (low, high) (random); }
    double real (double low, double high) { return std::uniform_real_distribution<double> (low, high) (random); }
    // real stays below its upper end, so chance (0) is never true.
    bool chance (double p) { return real (0.0, 1.0) < p; }

    std::vector<juce::String> clipIds() const
    {
        std::vector<juce::String> ids;
        for (const auto& track : project.tracks)
            for (const auto& clip : track.clips)
                ids.push_back (clip.clipId);
        return ids;
    }

    // An existing clip most of the time, now and then an id that is no clip's.
    juce::String anyClip()
    {
        // The empty check comes first because the index draw below needs at least one entry. The
        // project starts without clips, so clip edits get an unknown id until one has been added.
        const auto ids = clipIds();
        if (ids.empty() || chance (0.03))
            return newId();
        return ids[(size_t) between (0, (int64_t) ids.size() - 1)];
    }

    juce::String anyTrack()
    {
        // An unknown track id lets the edits meet a missing track, which deleting alone would not
        // do, since this function otherwise reads the current list.
        if (project.tracks.empty() || chance (0.03))
            return newId();
        return project.tracks[(size_t) between (0, (int64_t) project.tracks.size() - 1)].trackId;
    }

    // "MASTER" stands in the place of a track id for the insert and equaliser edits.
    juce::String anyChannel() { return chance (0.3) ? juce::String ("MASTER") : anyTrack(); }

    juce::String anyInsert()
    {
        // Gathers the master's inserts first and then those of each track, so one draw covers both
        // kinds of chain.
        std::vector<juce::String> ids;
        for (const auto& slot : project.masterInserts)
            ids.push_back (slot.instanceId);
        for (const auto& track : project.tracks)
            for (const auto& slot : track.inserts)
                ids.push_back (slot.instanceId);
        if (ids.empty() || chance (0.05))
            return newId();
        return ids[(size_t) between (0, (int64_t) ids.size() - 1)];
    }

    // Looks the clip up afresh on each call. The pointer leads into the project, so do not keep it
    // across an edit that may move or remove clips.
    const Clip* clip (const juce::String& id) const { return findClip (project, id); }
    // An unknown id counts as frame 0 here and in endOf, so frameNear still gives a usable number
    // and the edit itself has to refuse the id.
    int64_t startOf (const juce::String& id) const { return clip (id) ? clip (id)->timelineStartFrame : 0; }
    int64_t endOf (const juce::String& id) const { return clip (id) ? clipEndFrame (*clip (id)) : 0; }

    // A frame near something interesting: a clip edge, or anywhere on the first minute.
    int64_t frameNear (const juce::String& id)
    {
        // The four choices are equally likely. For a clip from 1000 to 9000, the third gives 4900
        // to 5100, well inside it, which suits a split. The edge choices may fall outside the clip
        // or below zero.
        switch (between (0, 3))
        {
            case 0: return startOf (id) + between (-3000, 3000);
            case 1: return endOf (id) + between (-3000, 3000);
            case 2: return (startOf (id) + endOf (id)) / 2 + between (-100, 100);
            default: return between (-100, 48000 * 60);
        }
    }

    std::pair<juce::String, juce::String> anyCrossfade()
    {
        std::vector<Crossfade> all;
        for (const auto& track : project.tracks)
            for (const auto& crossfade : trackCrossfades (track))
                all.push_back (crossfade);
        // With no crossfade in the project, two clips are drawn instead. They may be the same clip
        // or not touch at all, so the crossfade edits also see pairs that do not form one.
        if (all.empty())
            return { anyClip(), anyClip() };
        const auto& chosen = all[(size_t) between (0, (int64_t) all.size() - 1)];
        return { chosen.firstClipId, chosen.secondClipId };
    }

    PitchTimeSettings anySettings()
    {
        // Each field is drawn on its own, so a request can hold both a time ratio and a target
        // length, or neither. The target length can also be -1 or 0.
        PitchTimeSettings settings;
        if (chance (0.5))
            settings.pitchSemitones = (double) between (-26, 26);
        if (chance (0.3))
            settings.pitchCents = (double) between (-120, 120);
        if (chance (0.4))
            settings.timeRatio = real (0.4, 2.2);
        if (chance (0.3))
            settings.targetFrames = between (-1, 200000);
        settings.reverse = chance (0.3);
        settings.bypass = chance (0.1);
        if (chance (0.3))
            settings.sourceBpm = real (60, 180);
        return settings;
    }

    const char* anyCurve()
    {
        static const char* curves[] = { "linear", "equal-power", "s-curve", "Linear", "" };
        // The upper bound is the last index of the list, so it must change along with the number
        // of names.
        return curves[between (0, 4)];
    }

    // One random edit; gives whether it was accepted and writes its sentence when not.
    std::pair<const char*, bool> step (juce::String& error)
    {
        // Above 30 clips the adding case removes one instead, which holds back the growth of the
        // project and of the text compared after each refusal.
        const bool crowded = clipIds().size() > 30;
        // 26 equally likely outcomes, with 25 falling to default. A new edit needs its own case
        // and a higher upper bound, or it will never be drawn.
        switch (between (0, 25))
        {
            case 0:
            {
                // The edit runs first, then "|| true" counts it as accepted whatever it returned.
                // No sentence is written here, so reporting a refusal would trip the test's check
                // for an empty error. The project is still validated afterwards.
                if (crowded)
                    return { "removeClip", removeClip (project, anyClip()) || true };
                // Picks by index, so the constructor has to add at least three assets.
                const auto& asset = project.assets[(size_t) between (0, 2)];
                return { "addClipFromAsset", addClipFromAsset (project, asset, anyTrack(), between (-10, 48000 * 40)) || true };
            }
            case 1:
            {
                // Drawn before the call because the new start depends on it: 70% of moves stay
                // within 5000 frames of the clip's present start, the others go anywhere from
                // frame -10 to 1,920,000.
                const auto id = anyClip();
                return { "moveClip", qvtest::succeeded (moveClip (project, id, anyTrack(), chance (0.7) ? startOf (id) + between (-5000, 5000) : between (-10, 48000 * 40)), error) };
            }
            case 2:
            {
                // Usually one or two ids, sometimes more. The same clip may appear twice, and an
                // unknown id may stand among real ones.
                std::vector<juce::String> ids { anyClip() };
                while (chance (0.4))
                    ids.push_back (anyClip());
                return { "moveClips", qvtest::succeeded (moveClips (project, ids, between (-5000, 5000), (int) between (-1, 1)), error) };
            }
            case 3:
            {
                // The id is kept so that the trim point is chosen near the very clip being
                // trimmed; the start trim and the split do the same.
                const auto id = anyClip();
                return { "trimClipEnd", qvtest::succeeded (trimClipEnd (project, id, frameNear (id)), error) };
            }
            case 4:
            {
                const auto id = anyClip();
                return { "trimClipStart", qvtest::succeeded (trimClipStart (project, id, frameNear (id)), error) };
            }
            case 5:
            {
                const auto id = anyClip();
                // Receives the value of a successful split; the sequence only needs to know
                // whether it succeeded.
                juce::String right;
                return { "splitClip", qvtest::succeeded (splitClip (project, id, frameNear (id)), right, error) };
            }
            case 6:
            {
                const auto id = anyClip();
                // Each fade may reach half the length plus 10. For a clip of 1000 frames that is
                // 510 each, together 1020 and so longer than the clip, while -1 tries a negative
                // fade.
                const auto length = clip (id) ? clip (id)->timelineDurationFrames : 100;
                return { "setClipFades", qvtest::succeeded (setClipFades (project, id, between (-1, length / 2 + 10), between (-1, length / 2 + 10)), error) };
            }
            case 7: return { "setClipGain", qvtest::succeeded (setClipGain (project, anyClip(), real (-130.0, 60.0)), error) };
            case 8:
            {
                const auto [first, second] = anyCrossfade();
                return { "setCrossfadeCurve", qvtest::succeeded (setCrossfadeCurve (project, first, second, anyCurve()), error) };
            }
            case 9:
            {
                const auto [first, second] = anyCrossfade();
                return { "moveCrossfade", qvtest::succeeded (moveCrossfade (project, first, second, between (-3000, 3000)), error) };
            }
            case 10:
            {
                const auto id = anyClip();
                // The frame is taken near a second clip, so the piece often lands at a time where
                // something already lies, though the track is drawn separately.
                const auto target = anyClip();
                return { "replaceUnder", qvtest::succeeded (replaceUnder (project, id, anyTrack(), frameNear (target)), error) };
            }
            case 11:
            {
                std::vector<juce::String> ids { anyClip() };
                if (chance (0.5))
                    ids.push_back (anyClip());
                // Unknown ids may leave little or nothing to copy. The paste row can be one past
                // the last track and the start can be negative. The outcome is not read, so only
                // validation judges this edit.
                const auto copies = copyClips (project, ids);
                pasteClips (project, copies, (int) between (0, (int64_t) project.tracks.size()), between (-1000, 48000 * 40));
                return { "pasteClips", true };
            }
            case 12: return { "removeClip", removeClip (project, anyClip()) || true };
            case 13: return { "setPitchTime", qvtest::succeeded (setPitchTime (project, anyClip(), anySettings()), error) };
            case 14: return { "clearPitchTime", qvtest::succeeded (clearPitchTime (project, anyClip()), error) };
            case 15: return { "setClipReverse", qvtest::succeeded (setClipReverse (project, anyClip(), chance (0.5)), error) };
            case 16:
            {
                const auto id = anyClip();
                // An unknown clip counts as 1000 frames, which asks for a length from 400 to about
                // 2200.
                const auto length = clip (id) ? clip (id)->timelineDurationFrames : 1000;
                return { "stretchClipToLength", qvtest::succeeded (stretchClipToLength (project, id, (int64_t) (length * real (0.4, 2.2))), error) };
            }
            case 17:
            {
                // One time in ten the tempo stays empty, so the call is also made without one.
                std::optional<double> bpm;
                if (chance (0.9))
                    bpm = real (15, 410);
                return { "setFollowTempo", qvtest::succeeded (setFollowTempo (project, anyClip(), bpm, chance (0.7)), error) };
            }
            // Asks for 0, 0.5, 1, 1.5 or 2 bars.
            case 18: return { "fitClipToBars", qvtest::succeeded (fitClipToBars (project, anyClip(), (double) between (0, 4) * 0.5), error) };
            case 19:
            {
                std::optional<double> tempo;
                // Half of the tempos come from a wide range and half lie near the present one, so
                // small changes are tried as well. From 120 the near range is 96 to 150, and 120
                // also stands in when the project has no tempo.
                if (chance (0.9))
                    tempo = chance (0.5) ? real (5, 420) : project.tempoBpm.value_or (120.0) * real (0.8, 1.25);
                // The last entry, 3, is not a power of two, and the numerator drawn below runs
                // from 0 to 33.
                static const int denominators[] = { 1, 2, 4, 8, 16, 32, 3 };
                return { "setTempoAndTimeSignature",
                         qvtest::succeeded (setTempoAndTimeSignature (project, tempo, (int) between (0, 33), denominators[between (0, 6)]), error) };
            }
            case 20:
            {
                if (chance (0.2))
                {
                    setLoopEnabled (project, chance (0.5));
                    return { "setLoopEnabled", true };
                }
                const auto start = between (-10, 48000 * 30);
                std::optional<RenderRange> range;
                // The length can be 0, which makes an empty range, and the start can lie before
                // frame 0. One time in ten the range is left out.
                if (chance (0.9))
                    range = RenderRange { start, start + between (0, 48000 * 10) };
                return { "setLoopRange", qvtest::succeeded (setLoopRange (project, range), error) };
            }
            case 21:
            {
                // Keeps the number of tracks between two and six. With two tracks and no addition
                // drawn, nothing is edited and the step still counts as an accepted deleteTrack.
                if (project.tracks.size() < 6 && chance (0.5))
                {
                    addTrack (project, "Track");
                    return { "addTrack", true };
                }
                if (project.tracks.size() > 2)
                    return { "deleteTrack", deleteTrack (project, anyTrack()) || true };
                return { "deleteTrack", true };
            }
            case 22:
            {
                // "channel-eq" is not in the effect catalogue, so about one request in seven names
                // an effect that cannot be looked up.
                static const char* kinds[] = { "osken", "stereo-filter", "distortion", "chorus", "reverb", "delay", "channel-eq" };
                return { "addInsert", qvtest::succeeded (addInsert (project, anyChannel(), kinds[between (0, 6)], (int) between (-2, 9), nullptr), error) };
            }
            case 23:
                if (chance (0.5))
                    return { "moveInsert", qvtest::succeeded (moveInsert (project, anyInsert(), (int) between (-2, 9)), error) };
                return { "removeInsert", qvtest::succeeded (removeInsert (project, anyInsert()), error) };
            case 24:
            {
                // Shared by both edits below. Parameter names are matched with their case, so
                // "Mix" is not "mix", and values far outside a parameter's range are brought into
                // it, not refused.
                const auto id = anyInsert();
                if (chance (0.3))
                    return { "setInsertBypass", qvtest::succeeded (setInsertBypass (project, id, chance (0.5)), error) };
                static const char* parameters[] = { "mix", "mode", "ratio", "driveDb", "feedback", "type", "Mix" };
                return { "setInsertParameter", qvtest::succeeded (setInsertParameter (project, id, parameters[between (0, 6)], real (-1000, 1000)), error) };
            }
            default:
            {
                // Values beyond the equaliser's limits are clamped when stored, so frequencies
                // below 20 or above 20000 are no ground for refusal.
                ChannelEq eq;
                eq.on = chance (0.5);
                for (auto& band : eq.bands)
                    band = { real (0, 30000), real (-40, 40), real (0, 25) };
                return { "setChannelEq", qvtest::succeeded (setChannelEq (project, anyChannel(), eq), error) };
            }
        }
    }
};
} // namespace

struct SequenceSetting
{
    // Seeds the choices, not the ids. Keep a seed when changing the sequence only if the order of
    // the draws stays the same, as one extra draw shifts all that follow.
    uint32_t seed;
    int32_t sampleRate;
    // Empty for a project without a tempo, which the tempo edits may then set.
    std::optional<double> tempo;
};

class EditSequence : public testing::TestWithParam<SequenceSetting>
{
};

// One setting for each asset rate, and one of them starts without a tempo.
INSTANTIATE_TEST_SUITE_P (Settings, EditSequence,
                          testing::Values (SequenceSetting { 20261231u, 48000, 120.0 },
                                           SequenceSetting { 7u, 44100, std::nullopt },
                                           SequenceSetting { 99u, 96000, 97.5 }));

TEST_P (EditSequence, EveryRandomEditLeavesAValidProject)
{
    RandomEdits edits (GetParam().seed, GetParam().sampleRate, GetParam().tempo);
    std::map<std::string, std::array<int, 2>> outcomes;  // per operation: refused, accepted
    for (int i = 0; i < 3000; ++i)
    {
        // Taken before the step, because the edit works on the project in place and the refused
        // state has to match this text exactly.
        const auto before = projectText (edits.project);
        // Fresh for every step, so a sentence from an earlier refusal cannot satisfy the check
        // below.
        juce::String error;
        const auto [operation, accepted] = edits.step (error);
        ++outcomes[operation][accepted ? 1 : 0];
        if (! accepted)
        {
            // The assertions stop at the first failure, since later edits would only build on a
            // project that is already wrong.
            ASSERT_FALSE (error.isEmpty()) << "step " << i << ": " << operation;
            ASSERT_EQ (projectText (edits.project), before) << "step " << i << ": " << operation << ": " << error;
        }
        juce::String validation;
        // Runs after accepted and refused edits alike.
        ASSERT_TRUE (qvtest::succeeded (validateProject (edits.project), validation)) << "step " << i << ": " << operation << ": " << validation;
    }

    // The sequence must really have exercised each edit both ways where it can fail.
    for (const auto& [operation, counts] : outcomes)
        EXPECT_GT (counts[1], 0) << operation << " never succeeded";
    // With 3000 steps over 26 outcomes, each case comes up about 115 times. Looking up a name that
    // was never recorded makes a zero entry, so a misspelt name fails here too.
    for (const char* refusable : { "moveClip", "trimClipEnd", "splitClip", "moveCrossfade", "replaceUnder", "setPitchTime",
                                   "setTempoAndTimeSignature", "fitClipToBars" })
        EXPECT_GT (outcomes[refusable][0], 0) << refusable << " was never refused";
}
