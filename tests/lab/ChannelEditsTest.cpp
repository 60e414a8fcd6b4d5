/*
 * Runs the channel and clip commands on a project held by an edit cycle and checks what each
 * leaves behind: the project's values, the number of history entries, the status line and the mix
 * being played. The commands change the project through the shared cycle, so a test notes the
 * history size first and counts entries from there. The closing flag differs between commands: for
 * the selected track's and clip's sliders true means a drag is still going on, while for EQ,
 * effect parameters and pan by track id true means record now.
 */
#include "LabEditFixture.h"

#include "audio/effects/ChannelEqDsp.h"
#include "lab/ChannelEdits.h"
#include "lab/ClipCommands.h"
#include "lab/TypedValues.h"
#include "model/EffectCatalogue.h"

using namespace labtest;
namespace commands = marrowick::lab::commands;

namespace
{
// Every test starts from the standard project, with a counter on the inspector hook that shows
// whether a command asked for a redraw.
class ChannelEditsTest : public LabEditFixture
{
public:
    void SetUp() override
    {
        // The project comes first, so a refresh made while it is adopted is not counted.
        adoptStandardProject();
        cycle.hooks.refreshInspector = [this] { ++inspectorRefreshes; };
    }

    // Looked up afresh on each call, so a test reads the track as it stands after an edit or an
    // undo. An index past the end throws.
    Track& track (size_t index) { return cycle.project().tracks.at (index); }

    int inspectorRefreshes = 0;
};
} // namespace

// Both kinds of channel stop at -120 dB below, but the master stops at +12 dB and a track at +48
// dB. Thus 50 typed on the master is kept as 12, and 100 on a track as 48. Values inside the range
// pass unchanged.
TEST_F (ChannelEditsTest, GainsAreKeptWithinTheirChannelsRange)
{
    const auto id = track (0).trackId;
    struct
    {
        juce::String channel;
        double typed;
        double kept;
    } cases[] = {
        { masterChannelId, 50.0, 12.0 }, { masterChannelId, -300.0, -120.0 }, { masterChannelId, -6.5, -6.5 },
        { id, 100.0, 48.0 }, { id, -130.0, -120.0 }, { id, 3.25, 3.25 },
    };
    for (const auto& c : cases)
    {
        commands::setChannelGain (cycle, c.channel, c.typed, true);
        // The master's gain is a field of the project and not of a track, so the value to compare
        // depends on the channel.
        EXPECT_DOUBLE_EQ (c.channel == masterChannelId ? cycle.project().masterGainDb : track (0).gainDb, c.kept) << c.typed;
    }
    // The other two ways to set a track's gain must end in the same field; 60 shows that the limit
    // of 48 holds here too.
    commands::setTrackGain (cycle, id, 60.0, true);
    EXPECT_DOUBLE_EQ (track (0).gainDb, 48.0);
    commands::setTrackGainFromHeader (cycle, id, 4.5, true);
    EXPECT_DOUBLE_EQ (track (0).gainDb, 4.5);

    // The whole project is compared as text, so an id that matches no track may neither add a
    // history entry nor alter any written value.
    const auto entries = cycle.history.size();
    const auto text = projectText (cycle.project());
    commands::setChannelGain (cycle, "no such track", 1.0, true);
    commands::toggleTrack (cycle, "no such track", true);
    commands::renameTrack (cycle, "no such track", "x");
    EXPECT_EQ (cycle.history.size(), entries);
    EXPECT_EQ (projectText (cycle.project()), text);
}

// Five commands give five entries. The flag of toggleTrack picks the switch: true turns solo,
// false mute, so the two calls on one track do not cancel each other.
TEST_F (ChannelEditsTest, MuteSoloNamesAndTypedPanAreEachOneStep)
{
    const auto id = track (1).trackId;
    const auto entries = cycle.history.size();
    commands::toggleTrack (cycle, id, true);
    commands::toggleTrack (cycle, id, false);
    commands::renameTrack (cycle, id, "Bells");
    commands::renameProject (cycle, "Renamed");
    commands::applyTypedPan (cycle, id, "l 30");
    EXPECT_EQ (cycle.history.size(), entries + 5);
    EXPECT_TRUE (track (1).solo);
    EXPECT_TRUE (track (1).mute);
    EXPECT_EQ (track (1).name, "Bells");
    EXPECT_EQ (cycle.project().title, "Renamed");
    EXPECT_DOUBLE_EQ (track (1).pan, -0.3);
    // Solo silences the other track in the mix the engine plays.
    EXPECT_TRUE (cycle.playingMix()->clips.empty());
}

// Numbers are percentages, with L negative: "L 30" gives -0.3 and "12.345" counts as 12 percent.
// Too large a number stops at the side, so "L 250" gives -1. Text with no number, or one too large
// for a double such as 1e400, gives the centre.
TEST (TypedPan, ReadsSidesCentreAndPlainNumbers)
{
    const std::pair<const char*, double> cases[] = {
        { "L 30", -0.3 }, { "r100", 1.0 }, { " C ", 0.0 }, { "-25", -0.25 }, { "L 250", -1.0 },
        { "12.345", 0.12 }, { "abc", 0.0 }, { "R 1e400", 0.0 },
    };
    for (const auto& [text, pan] : cases)
        EXPECT_DOUBLE_EQ (marrowick::lab::typedPan (text), pan) << text;
}

// Pan and clip gain move together during one drag, and the end of the drag records both in a
// single entry.
TEST_F (ChannelEditsTest, SlidersRecordOnlyAtTheEndOfTheirDrag)
{
    const auto entries = cycle.history.size();
    commands::setSelectedTrackPan (cycle, 0.5, true);  // nothing selected: nothing
    EXPECT_DOUBLE_EQ (track (0).pan, 0.0);

    commands::selectClip (cycle, a);
    for (int step = 1; step <= 10; ++step)
    {
        // The tenth step leaves pan at 10 / 10 = 1.0 and clip gain at -10 dB, both already visible
        // in the project although the history has not grown.
        commands::setSelectedTrackPan (cycle, step / 10.0, true);
        commands::setSelectedClipGain (cycle, -step, true);
    }
    EXPECT_EQ (cycle.history.size(), entries);
    EXPECT_DOUBLE_EQ (track (0).pan, 1.0);
    EXPECT_DOUBLE_EQ (clip (a).gainDb, -10.0);
    commands::endSliderDrag (cycle);
    EXPECT_EQ (cycle.history.size(), entries + 1);
    commands::setSelectedTrackPan (cycle, -0.5, false);  // a key step: recorded at once
    EXPECT_EQ (cycle.history.size(), entries + 2);
    // The first undo takes back the key step, the second the whole drag, so pan and gain return to
    // 0 together and not to the value of step nine.
    cycle.undo();
    cycle.undo();
    EXPECT_DOUBLE_EQ (track (0).pan, 0.0);
    EXPECT_DOUBLE_EQ (clip (a).gainDb, 0.0);
}

// A change of band values is written into the processor that is already playing, whereas switching
// the EQ on or off needs another mix. Neither is recorded until a call passes true.
TEST_F (ChannelEditsTest, LiveEqStepsReachTheRunningProcessorWithoutANewMix)
{
    const auto id = track (0).trackId;
    auto eq = track (0).channelEq;
    eq.on = true;
    commands::setChannelEq (cycle, id, eq, true);
    const auto entries = cycle.history.size();
    // Only the address is kept, to tell whether a later step put another mix in its place.
    const auto* mix = cycle.playingMix().get();
    // A channel's EQ has its processor in the cache under "eq:" and the track id, while an
    // insert's is found by its instance id alone.
    auto node = cycle.nodeCache.findNode ("eq:" + id);
    ASSERT_NE (node, nullptr);

    eq.bands[1].gainDb = 9.0;
    commands::setChannelEq (cycle, id, eq, false);
    EXPECT_EQ (cycle.playingMix().get(), mix);
    EXPECT_EQ (inspectorRefreshes, 1);
    // The expected values come in the order of the processor's parameters, so they can be compared
    // index by index.
    const auto expected = channelEqParameters (eq);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ (node->params[i].load(), expected[i]) << i;
    EXPECT_DOUBLE_EQ (track (0).channelEq.bands[1].gainDb, 9.0);

    eq.on = false;  // switching it rebuilds, still without recording
    commands::setChannelEq (cycle, id, eq, false);
    EXPECT_NE (cycle.playingMix().get(), mix);
    EXPECT_EQ (cycle.history.size(), entries);
    commands::setChannelEq (cycle, id, eq, true);
    EXPECT_EQ (cycle.history.size(), entries + 1);
    // The undo goes back to the last recorded state, EQ on and band gain 0. The live 9 dB and the
    // switching off were never entries of their own.
    cycle.undo();
    EXPECT_TRUE (track (0).channelEq.on);
    EXPECT_DOUBLE_EQ (track (0).channelEq.bands[1].gainDb, 0.0);
}

// Bypass and removal are separate entries, so undoing the removal must bring the effect back still
// bypassed.
TEST_F (ChannelEditsTest, EffectsAreBypassedAndRemovedAsEdits)
{
    InsertSlot slot;
    // The slot receives the new insert's instance id, by which the commands find it. The edit is
    // made on the project directly, so it is committed before any command follows.
    ASSERT_TRUE (addInsert (cycle.project(), track (0).trackId, "delay", -1, &slot).wasOk());
    cycle.commitEdit (true);
    ASSERT_TRUE (commands::setEffectBypassed (cycle, slot.instanceId, true).wasOk());
    EXPECT_TRUE (track (0).inserts.at (0).bypass);

    const auto entries = cycle.history.size();
    EXPECT_TRUE (commands::setEffectBypassed (cycle, "gone", true).failed());
    EXPECT_TRUE (cycle.status.isProblem());
    EXPECT_EQ (cycle.history.size(), entries);

    ASSERT_TRUE (commands::removeEffect (cycle, slot.instanceId).wasOk());
    EXPECT_EQ (cycle.status.text(),
               "Removed " + findEffectType ("delay")->name + ". Ctrl+Z brings it back with its settings.");
    EXPECT_TRUE (track (0).inserts.empty());
    cycle.undo();
    ASSERT_EQ (track (0).inserts.size(), 1u);
    EXPECT_TRUE (track (0).inserts[0].bypass);
}

// The live steps pass false and add nothing to the history; the closing call of each control
// passes true and adds one entry.
TEST_F (ChannelEditsTest, EffectParameterAndPanDragsAreOneUndoStep)
{
    InsertSlot slot;
    ASSERT_TRUE (addInsert (cycle.project(), track (0).trackId, "delay", -1, &slot).wasOk());
    cycle.commitEdit (true);
    const auto entries = cycle.history.size();
    const auto before = parameterValue (track (0).inserts[0], "mix");
    for (int step = 1; step <= 20; ++step)
    {
        // The last step sets mix to 20 / 40 = 0.5, while pan asks for -20 / 10 = -2 and is held at
        // -1.
        ASSERT_TRUE (commands::setEffectParameter (cycle, slot.instanceId, "mix", step / 40.0, false).wasOk());
        commands::setTrackPan (cycle, track (0).trackId, -step / 10.0, false);
    }
    EXPECT_EQ (cycle.history.size(), entries);
    EXPECT_DOUBLE_EQ (track (0).pan, -1.0);  // kept within -1 to 1
    EXPECT_NE (parameterValue (track (0).inserts[0], "mix"), before);
    // The running processor is the same one throughout, with the new values.
    const auto node = cycle.nodeCache.findNode (slot.instanceId);
    ASSERT_NE (node, nullptr);
    // The live steps already reached 0.5, yet this call must still record: the entry is measured
    // against the value before the drag, not the last live one.
    ASSERT_TRUE (commands::setEffectParameter (cycle, slot.instanceId, "mix", 0.5, true).wasOk());
    commands::setTrackPan (cycle, track (0).trackId, 0.25, true);
    EXPECT_EQ (cycle.nodeCache.findNode (slot.instanceId), node);
    EXPECT_EQ (cycle.history.size(), entries + 2);
    cycle.undo();
    cycle.undo();
    EXPECT_FLOAT_EQ (parameterValue (track (0).inserts[0], "mix"), before);
    EXPECT_DOUBLE_EQ (track (0).pan, 0.0);

    EXPECT_TRUE (commands::setEffectParameter (cycle, "gone", "mix", 0.5, true).failed());
    EXPECT_TRUE (cycle.status.isProblem());
}

TEST_F (ChannelEditsTest, AddingAnEffectSaysWhatAndWhereRemovingSaysWhatAndEachUndoesAsOneStep)
{
    struct
    {
        // The name the status line is expected to use; the master has no track name and appears as
        // MASTER.
        juce::String channel;
        juce::String named;
    } cases[] = { { track (0).trackId, track (0).name }, { masterChannelId, "MASTER" } };
    for (const auto& c : cases)
    {
        juce::String added;
        ASSERT_TRUE (commands::addEffect (cycle, c.channel, "reverb", &added).wasOk()) << c.channel;
        const auto reverb = findEffectType ("reverb")->name;
        EXPECT_EQ (cycle.status.text(), "Added " + reverb + " to " + c.named + ". Ctrl+Z takes it out again.");
        EXPECT_FALSE (cycle.status.isProblem());
        ASSERT_TRUE (findInsert (std::as_const (cycle.project()), added).has_value());

        // The removal and the two undos leave the project as the case found it, so the next
        // channel starts clean of this effect.
        ASSERT_TRUE (commands::removeEffect (cycle, added).wasOk());
        EXPECT_EQ (cycle.status.text(), "Removed " + reverb + ". Ctrl+Z brings it back with its settings.");
        cycle.undo();
        EXPECT_TRUE (findInsert (std::as_const (cycle.project()), added).has_value()) << "the undo brings it back";
        cycle.undo();
        EXPECT_FALSE (findInsert (std::as_const (cycle.project()), added).has_value()) << "the next takes the addition out";
    }

    // A refused addition says why as a problem and records nothing.
    const auto entries = cycle.history.size();
    // An unknown channel and an unknown effect type are both refused before anything reaches the
    // history.
    EXPECT_TRUE (commands::addEffect (cycle, "no such track", "reverb").failed());
    EXPECT_TRUE (cycle.status.isProblem());
    EXPECT_TRUE (commands::addEffect (cycle, track (0).trackId, "no-such-effect").failed());
    EXPECT_EQ (cycle.history.size(), entries);
}
