// The LAB page's bindings as tables. Each row is one report, made as the child (or the page's own
// control) makes it, and what the page then did: the values in the project, the status line and the
// undo steps it recorded.
#include "WorkspaceFixture.h"

#include "audio/RenderProvenance.h"
#include "audio/effects/ChannelEqDsp.h"
#include "lab/SourceRules.h"
#include "lab/TimelineDrops.h"
#include "lab/ViewSettings.h"
#include "lab/mixer/LabMixerView.h"
#include "model/EffectCatalogue.h"
#include "model/InsertEdits.h"

#include <cmath>
#include <functional>

using namespace labtest;

namespace
{
using Button = LabWorkspace::Button;
using Box = LabWorkspace::Box;
using Slider = LabWorkspace::Slider;

// A saved package at 48 kHz: a four-second clip on "Drums" from 0, a one-second clip on "Keys"
// from half a second; the page opens it.
class LabWiringTables : public WorkspaceFixture
{
protected:
    void SetUp() override
    {
        auto project = newProject ("Wiring", 48000);
        addTrack (project, "Drums");
        addTrack (project, "Keys");
        const auto package = packageFolder ("Wiring");
        DecodedAssetMap media;
        const auto longTone = importInto (project, package, writeTone ("long.wav", 48000, 192000, 220.0), media);
        const auto shortTone = importInto (project, package, writeTone ("short.wav", 48000, 48000, 440.0), media);
        longClip = place (project, 0, longTone, 0, 0, 192000);
        shortClip = place (project, 1, shortTone, 24000, 0, 48000);
        ASSERT_TRUE (saveToPackage (project, package).wasOk());
        drums = project.tracks[0].trackId;
        keys = project.tracks[1].trackId;
        makeWorkspace();
        openAndSettle (package);
        ASSERT_EQ (edits().project().title, "Wiring");
    }

    LabEditCycle& edits() { return workspace->editCycle(); }
    Project& project() { return edits().project(); }
    Track& track (const juce::String& id) { return *findTrack (project(), id); }
    size_t steps() { return edits().history.size(); }
    bool isProblem() { return edits().status.isProblem(); }

    // An insert of the type on the track, added and recorded the way the page records it.
    juce::String insertOn (const juce::String& trackId, const juce::String& type)
    {
        InsertSlot slot;
        EXPECT_TRUE (addInsert (project(), trackId, type, -1, &slot).wasOk());
        edits().commitEdit (true);
        return slot.instanceId;
    }

    // A report, whether the change it makes is there, what the status line then says (nullptr: not
    // looked at), whether it was refused (the project then unchanged) and the undo steps it took.
    struct EditRow
    {
        const char* event;
        std::function<void()> report;
        std::function<bool()> done;
        const char* status;
        bool problem;
        size_t steps;
    };

    void runEditRows (const std::vector<EditRow>& rows)
    {
        for (const auto& row : rows)
        {
            edits().setStatus ({}, StatusKind::information);
            const auto before = steps();
            const auto unchanged = projectText (project());
            row.report();
            EXPECT_TRUE (row.done()) << row.event;
            EXPECT_EQ (steps() - before, row.steps) << row.event;
            if (row.status != nullptr)
            {
                EXPECT_EQ (edits().status.text(), row.status) << row.event;
            }
            EXPECT_EQ (isProblem(), row.problem) << row.event << ": " << edits().status.text();
            if (row.problem)
            {
                EXPECT_EQ (projectText (project()), unchanged) << row.event;
            }
        }
    }

    juce::String longClip, shortClip, drums, keys;
};

// What a report did to one number of the project, and the undo steps it took.
struct ValueRow
{
    const char* event;
    std::function<void()> report;
    std::function<double()> observed;
    double expected;
    size_t steps;
};

void runValueRows (const std::vector<ValueRow>& rows, const std::function<size_t()>& steps)
{
    for (const auto& row : rows)
    {
        const auto before = steps();
        row.report();
        EXPECT_DOUBLE_EQ (row.observed(), row.expected) << row.event;
        EXPECT_EQ (steps() - before, row.steps) << row.event;
    }
}
} // namespace

// Gains and pans from the channel bundle (inspector, Channel Settings), the mixer and the timeline's
// headers: MASTER keeps to -120..+12 dB, a track to -120..+48 dB, a pan to -1..1; the timeline
// header's gain is taken as reported. A final report is one undo step, a drag step none.
TEST_F (LabWiringTables, GainsAndPansKeepToTheirChannelsRanges)
{
    auto& a = workspace->channelActions();
    auto& m = workspace->mixer();
    auto& t = workspace->timeline();
    const auto master = [this] { return project().masterGainDb; };
    const auto gainOf = [this] (const juce::String& id) { return [this, id] { return track (id).gainDb; }; };
    const auto panOf = [this] (const juce::String& id) { return [this, id] { return track (id).pan; }; };
    runValueRows ({
        { "bundle setGain MASTER +30", [&] { a.setGain ("MASTER", 30.0, true); }, master, 12.0, 1 },
        { "bundle setGain track +30", [&] { a.setGain (drums, 30.0, true); }, gainOf (drums), 30.0, 1 },
        { "bundle setGain MASTER -200", [&] { a.setGain ("MASTER", -200.0, true); }, master, -120.0, 1 },
        { "bundle setGain track -200", [&] { a.setGain (drums, -200.0, true); }, gainOf (drums), -120.0, 1 },
        { "bundle setGain track +60", [&] { a.setGain (keys, 60.0, true); }, gainOf (keys), 48.0, 1 },
        { "bundle setGain unknown track", [&] { a.setGain ("nobody", 6.0, true); }, gainOf (keys), 48.0, 0 },
        { "bundle setGain drag step", [&] { a.setGain (drums, -6.0, false); }, gainOf (drums), -6.0, 0 },
        { "bundle setGain drag end", [&] { a.setGain (drums, -7.5, true); }, gainOf (drums), -7.5, 1 },
        { "mixer onTrackGain +60", [&] { m.onTrackGain (drums, 60.0, true); }, gainOf (drums), 48.0, 1 },
        { "mixer onTrackGain -200", [&] { m.onTrackGain (keys, -200.0, true); }, gainOf (keys), -120.0, 1 },
        { "mixer onMasterGain +30", [&] { m.onMasterGain (30.0, true); }, master, 12.0, 1 },
        { "mixer onMasterGain -200", [&] { m.onMasterGain (-200.0, true); }, master, -120.0, 1 },
        { "mixer onMasterGain drag step", [&] { m.onMasterGain (-3.0, false); }, master, -3.0, 0 },
        { "mixer onTrackPan -3", [&] { m.onTrackPan (keys, -3.0, true); }, panOf (keys), -1.0, 1 },
        { "mixer onTrackPan drag step", [&] { m.onTrackPan (keys, 0.25, false); }, panOf (keys), 0.25, 0 },
        { "bundle setPan +2", [&] { a.setPan (drums, 2.0, true); }, panOf (drums), 1.0, 1 },
        { "bundle setPan unknown track", [&] { a.setPan ("nobody", 0.5, true); }, panOf (drums), 1.0, 0 },
        { "timeline onTrackGain as reported", [&] { t.onTrackGain (keys, 3.5, true); }, gainOf (keys), 3.5, 1 },
        { "timeline onTrackGain drag step", [&] { t.onTrackGain (keys, -12.0, false); }, gainOf (keys), -12.0, 0 },
    }, [this] { return steps(); });

    // The final master report says what the master gain does; "-∞" at or below -119 dB.
    m.onMasterGain (-119.0, true);
    EXPECT_EQ (workspace->editCycle().status.text(),
               juce::String::fromUTF8 ("Master mix gain -\xe2\x88\x9e dB: playback and every render. The SPEAKER slider stays monitor only."));
    m.onMasterGain (-6.34, true);
    EXPECT_EQ (workspace->editCycle().status.text(), "Master mix gain -6.3 dB: playback and every render. The SPEAKER slider stays monitor only.");
}

// The bundle's track and insert edits: what each changed, what the status line says and whether a
// refusal left the project alone.
TEST_F (LabWiringTables, TrackAndInsertEditsSayWhatTheyDidOrWhyNot)
{
    auto& a = workspace->channelActions();
    auto& t = workspace->timeline();
    auto& m = workspace->mixer();
    const auto delay = insertOn (drums, "delay");
    const auto filter = insertOn (drums, "stereo-filter");
    const auto insertIndex = [this] (const juce::String& id) { return findInsert (std::as_const (project()), id)->index; };
    runEditRows ({
        { "bundle toggleTrack solo", [&] { a.toggleTrack (drums, true); }, [&] { return track (drums).solo; }, nullptr, false, 1 },
        { "bundle toggleTrack mute", [&] { a.toggleTrack (drums, false); }, [&] { return track (drums).mute; }, nullptr, false, 1 },
        { "timeline onToggleSoloMute", [&] { t.onToggleSoloMute (keys, true); }, [&] { return track (keys).solo; }, nullptr, false, 1 },
        { "mixer onTrackToggle", [&] { m.onTrackToggle (keys, false); }, [&] { return track (keys).mute; }, nullptr, false, 1 },
        { "bundle toggleTrack unknown", [&] { a.toggleTrack ("nobody", true); }, [] { return true; }, nullptr, false, 0 },
        { "bundle setInsertBypassed", [&] { a.setInsertBypassed (delay, true); }, [&] { return findInsert (project(), delay)->bypass; },
          nullptr, false, 1 },
        { "bundle setInsertBypassed gone", [&] { a.setInsertBypassed ("gone", true); }, [] { return true; },
          "That effect no longer exists.", true, 0 },
        { "bundle moveInsert", [&] { a.moveInsert (filter, 0); }, [&] { return insertIndex (filter) == 0; }, nullptr, false, 1 },
        { "bundle moveInsert gone", [&] { a.moveInsert ("gone", 0); }, [] { return true; }, "That effect no longer exists.", true, 0 },
        { "bundle removeInsert", [&] { a.removeInsert (delay); }, [&] { return findInsert (project(), delay) == nullptr; },
          nullptr, false, 1 },
        { "bundle removeInsert gone", [&] { a.removeInsert ("gone"); }, [] { return true; }, "That effect no longer exists.", true, 0 },
        { "bundle selectTrack", [&] { a.selectTrack (keys); }, [&] { return edits().focusedTrackId == keys; }, nullptr, false, 0 },
        { "bundle selectTrack unknown", [&] { a.selectTrack ("nobody"); }, [&] { return edits().focusedTrackId == keys; }, nullptr, false, 0 },
        { "timeline onSelectTrack", [&] { t.onSelectTrack (drums); }, [&] { return edits().focusedTrackId == drums; }, nullptr, false, 0 },
        { "timeline onSelectClips", [&] { t.onSelectClips ({ shortClip }); },
          [&] { return project().uiState.selectedClipIds == std::vector<juce::String> { shortClip } && edits().focusedTrackId == keys; },
          nullptr, false, 0 },
    });

    // The removal names the effect only, and its undo brings it back with its settings.
    const auto filterName = findEffectType ("stereo-filter")->name;
    a.removeInsert (filter);
    EXPECT_EQ (edits().status.text(), "Removed " + filterName + ". Ctrl+Z brings it back with its settings.");
    edits().undo();
    EXPECT_NE (findInsert (project(), filter), nullptr);
}

// The timeline's edit reports and the mixer's density: each is one recorded edit, a refusal none.
TEST_F (LabWiringTables, TimelineEditReportsAreOneUndoStepEach)
{
    auto& t = workspace->timeline();
    auto& m = workspace->mixer();
    const auto clip = [this] (const juce::String& id) { return findClip (project(), id); };
    runEditRows ({
        { "onSetFades", [&] { t.onSetFades (longClip, 4800, 9600); },
          [&] { return clip (longClip)->fadeInFrames == 4800 && clip (longClip)->fadeOutFrames == 9600; }, nullptr, false, 1 },
        { "onSetFades longer than the clip", [&] { t.onSetFades (longClip, 400000, 0); }, [] { return true; }, nullptr, true, 0 },
        { "onLoopRange", [&] { t.onLoopRange ({ 12000, 36000 }); },
          [&] { return project().renderRange.has_value() && project().renderRange->startFrame == 12000 && project().renderRange->endFrame == 36000; },
          nullptr, false, 1 },
        { "onMoveClip", [&] { t.onMoveClip (shortClip, keys, 100000); }, [&] { return clip (shortClip)->timelineStartFrame == 100000; },
          nullptr, false, 1 },
        { "onMoveClips", [&] { t.onMoveClips ({ shortClip }, 4800, 0, false); },
          [&] { return clip (shortClip)->timelineStartFrame == 104800; }, nullptr, false, 1 },
        { "onMoveClips before zero", [&] { t.onMoveClips ({ shortClip }, -200000, 0, false); }, [] { return true; },
          "Clips cannot start before zero.", true, 0 },
        { "onTrimClip start", [&] { t.onTrimClip (shortClip, true, 110000); }, [&] { return clip (shortClip)->timelineStartFrame == 110000; },
          nullptr, false, 1 },
        { "onSplitClip", [&] { t.onSplitClip (longClip, 96000); }, [&] { return track (drums).clips.size() == 2; }, nullptr, false, 1 },
        { "mixer onDensityChanged", [&] { m.onDensityChanged (false); },
          [&] { return viewSettingText (project(), "mixDensity", {}) == "wide"; }, nullptr, false, 0 },
    });
}

// Effect parameters and the channel EQ: a drag step goes to the running node of the engine's node
// cache without a new mix and without history; the final report records one undo step.
TEST_F (LabWiringTables, DragStepsReachTheRunningNodesAndOnlyTheFinalReportIsRecorded)
{
    auto& a = workspace->channelActions();
    const auto filter = insertOn (drums, "stereo-filter");
    const auto node = a.getEffectNode (filter);
    ASSERT_NE (node, nullptr);
    EXPECT_EQ (node, edits().nodeCache.findNode (filter));
    EXPECT_EQ (a.getEffectNode ("gone"), nullptr);
    const auto cutoff = (size_t) findEffectType ("stereo-filter")->paramIndex ("cutoffHz");

    // The EQ on is a switch: recorded even when not final, and from then on it has a live node.
    auto eq = track (drums).channelEq;
    eq.on = true;
    const auto switched = steps();
    a.setChannelEq (drums, eq, false);
    EXPECT_EQ (steps(), switched) << "a switch that is not final rebuilds without recording";
    a.setChannelEq (drums, eq, true);
    const auto eqNode = edits().nodeCache.findNode ("eq:" + drums);
    ASSERT_NE (eqNode, nullptr);

    struct Row
    {
        const char* event;
        std::function<void()> report;
        std::function<bool()> applied;   // the project and the running node have the value
        bool final;
    };
    const auto nodeHas = [this, filter, node, cutoff] {
        return node->params[cutoff].load() == parameterValue (*findInsert (project(), filter), "cutoffHz");
    };
    const auto withGain = [eq] (double dB) {
        auto changed = eq;
        changed.bands[1].gainDb = dB;
        return changed;
    };
    const auto eqNodeHas = [this, eqNode] (double dB) {
        return [this, eqNode, dB] {
            const auto expected = channelEqParameters (track (drums).channelEq);
            for (size_t i = 0; i < expected.size(); ++i)
                if (eqNode->params[i].load() != expected[i])
                    return false;
            return track (drums).channelEq.bands[1].gainDb == dB;
        };
    };
    const Row rows[] = {
        { "setEffectParam step 500 Hz", [&] { a.setEffectParam (filter, "cutoffHz", 500.0, false); },
          [&] { return nodeHas() && std::abs (parameterValue (*findInsert (project(), filter), "cutoffHz") - 500.0f) < 0.5f; }, false },
        { "setEffectParam step 700 Hz", [&] { a.setEffectParam (filter, "cutoffHz", 700.0, false); },
          [&] { return nodeHas() && std::abs (parameterValue (*findInsert (project(), filter), "cutoffHz") - 700.0f) < 0.5f; }, false },
        { "setEffectParam final 800 Hz", [&] { a.setEffectParam (filter, "cutoffHz", 800.0, true); },
          [&] { return nodeHas() && std::abs (parameterValue (*findInsert (project(), filter), "cutoffHz") - 800.0f) < 0.5f; }, true },
        { "setChannelEq step +6 dB", [&] { a.setChannelEq (drums, withGain (6.0), false); }, eqNodeHas (6.0), false },
        { "setChannelEq step -3 dB", [&] { a.setChannelEq (drums, withGain (-3.0), false); }, eqNodeHas (-3.0), false },
        { "setChannelEq final -4 dB", [&] { a.setChannelEq (drums, withGain (-4.0), true); }, eqNodeHas (-4.0), true },
    };
    for (const auto& row : rows)
    {
        const auto before = steps();
        const auto mix = edits().playingMix();
        row.report();
        EXPECT_TRUE (row.applied()) << row.event;
        EXPECT_EQ (steps() - before, row.final ? 1u : 0u) << row.event;
        if (! row.final)
        {
            EXPECT_EQ (edits().playingMix(), mix) << row.event << ": no new mix for a drag step";
        }
        EXPECT_EQ (edits().nodeCache.findNode (filter), node) << row.event;
    }

    // A refused parameter says why and records nothing.
    const auto before = steps();
    a.setEffectParam ("gone", "cutoffHz", 500.0, true);
    EXPECT_TRUE (isProblem());
    EXPECT_EQ (steps(), before);
}

// The meters: a track's index outside the strips reads as silence; a deleted track has no meter.
TEST_F (LabWiringTables, MetersOutsideTheStripsAreSilentAndADeletedTrackHasNone)
{
    auto& t = workspace->timeline();
    auto* view = dynamic_cast<LabMixerView*> (&workspace->mixer());
    ASSERT_NE (view, nullptr);
    for (int index : { -1, 2, 99 })
        EXPECT_EQ (t.getTrackMeter (index), (std::array<float, 3> { -120.0f, -120.0f, 0.0f })) << index;
    for (int index : { 0, 1 })
    {
        const auto& meter = view->stripAt (index)->meter;
        EXPECT_EQ (t.getTrackMeter (index), (std::array<float, 3> { meter.levelLeft, meter.levelRight, meter.clipped ? 1.0f : 0.0f }));
    }
    auto& a = workspace->channelActions();
    EXPECT_EQ (a.getMeterState ("MASTER"), view->meterState ("MASTER"));
    EXPECT_EQ (a.getMeterState (keys), &view->stripAt (1)->meter);
    EXPECT_EQ (a.getMeterState ("nobody"), nullptr);
    // The track goes before the mixer has seen it go: still no meter for it.
    project().tracks.pop_back();
    EXPECT_EQ (a.getMeterState (keys), nullptr);
    edits().commitEdit (true);
    EXPECT_EQ (a.getMeterState (keys), nullptr);
}

// The page's own controls, each moved as the user moves it.
TEST_F (LabWiringTables, OwnControlsDoWhatTheirRowsSay)
{
    auto& t = workspace->timeline();
    t.onSelectClips ({ longClip });
    const auto rate = project().projectSampleRate;
    const auto fadeIn = [this] { return (double) findClip (project(), longClip)->fadeInFrames; };
    const auto fadeOut = [this] { return (double) findClip (project(), longClip)->fadeOutFrames; };
    const auto type = [this] (Box b, const char* text) {
        return [this, b, text] { workspace->box (b).setText (text, juce::sendNotificationSync); };
    };
    runValueRows ({
        // Typed milliseconds that are not among the box's items.
        { "fade in 1500", type (Box::fadeIn, "1500"), fadeIn, std::round (rate * 1.5), 1 },
        { "fade in 1,500 ms (only digits and the point count)", type (Box::fadeIn, "1,500 ms"), fadeIn, std::round (rate * 1.5), 0 },
        { "fade out 250.5", type (Box::fadeOut, "250.5"), fadeOut, std::round (rate * 0.2505), 1 },
        { "fade out -40 (the sign is not a digit)", type (Box::fadeOut, "-40"), fadeOut, std::round (rate * 0.04), 1 },
        { "fade in longer than the clip", type (Box::fadeIn, "99999"), fadeIn, std::round (rate * 1.5), 0 },
    }, [this] { return steps(); });
    EXPECT_EQ (edits().status.text(), "Fades cannot be longer than the clip.");
    EXPECT_TRUE (isProblem());

    // The zoom slider: 2 x 10000^value pixels per second; zoomed in, the playhead stays where it
    // was on screen (zoomed out, the view may not start before zero).
    workspace->transport().seekTo (96000);
    for (double value : { 0.0, 0.25, 0.5, 1.0, 0.7, 0.8, 0.9 })
    {
        const auto x = t.view.frameToX (96000);
        workspace->slider (Slider::zoom).setValue (value, juce::sendNotificationSync);
        EXPECT_NEAR (t.view.pixelsPerSecond, 2.0 * std::pow (10000.0, value), 1e-6) << value;
        if (value >= 0.7 && value < 1.0)
        {
            EXPECT_NEAR (t.view.frameToX (96000), x, 1.0) << value;
        }
    }

    // SNAP flips the timeline's snapping and says which; Stop returns to zero; the seek bar's
    // fraction is of the project's length (its last clip ends at four seconds).
    auto& snap = workspace->button (Button::snap);
    snap.onClick();
    EXPECT_TRUE (snap.getToggleState());
    EXPECT_TRUE (t.view.snapOn);
    EXPECT_EQ (edits().status.text(), "Snap on: clip edges, zero and playhead. Set a project tempo for a bars/beats grid.");
    snap.onClick();
    EXPECT_FALSE (t.view.snapOn);
    EXPECT_EQ (edits().status.text(), "Snap off: free frame placement");
    workspace->seekBar().onSeek (0.5);
    EXPECT_EQ (edits().engine.position(), 96000);
    workspace->button (Button::stop).onClick();
    EXPECT_EQ (edits().engine.position(), 0);
    t.onSeek (1234);
    EXPECT_EQ (edits().engine.position(), 1234);
}

// The speaker slider is the monitor level and nothing else: the project, the playing mix and a
// render of the project stay as they were.
TEST_F (LabWiringTables, TheSpeakerSliderChangesOnlyTheMonitorLevel)
{
    const auto render = [this] {
        const auto renders = edits().projectFolder().getChildFile ("renders");
        const auto before = renders.findChildFiles (juce::File::findFiles, false, "*.wav");
        workspace->button (Button::renderNew).onClick();
        settle();
        juce::MemoryBlock bytes;
        const auto after = renders.findChildFiles (juce::File::findFiles, false, "*.wav");
        EXPECT_EQ (after.size(), before.size() + 1);
        for (const auto& f : after)
            if (! before.contains (f))
            {
                EXPECT_TRUE (f.loadFileAsData (bytes));
            }
        return bytes;
    };
    const auto first = render();
    ASSERT_GT (first.getSize(), 1000u);
    const auto text = projectText (project());
    const auto mix = edits().playingMix();
    const auto entries = steps();

    workspace->slider (Slider::speaker).setValue (0.3, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (edits().engine.monitorGain(), 0.3f);
    EXPECT_EQ (projectText (project()), text);
    EXPECT_EQ (edits().playingMix(), mix);
    EXPECT_EQ (steps(), entries);
    EXPECT_EQ (render(), first) << "the render is the same, sample for sample";
}

// A sound from the ADD SOUND lists: a render lands where its sidecar says it started ("output",
// "startFrame"), at 0 without that entry or without a sidecar; any other sound at the playhead.
TEST_F (LabWiringTables, ListItemsLandAtTheirRecordedStartOrThePlayhead)
{
    const auto renders = edits().projectFolder().getChildFile ("renders");
    ASSERT_TRUE (renders.createDirectory());
    struct Row
    {
        const char* name;
        int kind;
        const char* sidecar;   // nullptr: none
        int64_t lands;
    };
    const Row rows[] = {
        { "render with its start", SourceItem::projectRender, R"({"output": {"startFrame": 24000}})", 24000 },
        { "render, sidecar without the start", SourceItem::projectRender, R"({"output": {"sha256": "x"}})", 0 },
        { "render without a sidecar", SourceItem::projectRender, nullptr, 0 },
        { "a file", SourceItem::plainFile, R"({"output": {"startFrame": 24000}})", 30000 },
    };
    workspace->transport().seekTo (30000);
    int n = 0;
    for (const auto& row : rows)
    {
        auto wav = writeTone ("item" + juce::String (n) + ".wav", 48000, 4800, 330.0 + 10 * n);
        if (row.kind == SourceItem::projectRender)
        {
            const auto moved = renders.getChildFile ("Wiring_r" + juce::String (++n) + ".wav");
            ASSERT_TRUE (wav.moveFileTo (moved));
            wav = moved;
        }
        else
        {
            ++n;
        }
        if (row.sidecar != nullptr)
        {
            ASSERT_TRUE (provenanceFileFor (wav).replaceWithText (row.sidecar));
        }
        SourceItem item;
        item.kind = row.kind;
        item.file = wav;
        item.title = row.name;
        const auto tracks = project().tracks.size();
        workspace->sourcePanel().onInsertItem (item);
        settle();
        ASSERT_EQ (project().tracks.size(), tracks + 1) << row.name << ": " << edits().status.text();
        ASSERT_EQ (project().tracks.back().clips.size(), 1u) << row.name;
        EXPECT_EQ (project().tracks.back().clips[0].timelineStartFrame, row.lands) << row.name;
    }
}

// The LAB's drag texts on the timeline: which it takes, and the length its drop ghost gets for the
// item a text names ("artifact:" + id of a listed sound, or a file path).
TEST_F (LabWiringTables, TheTimelineTakesOnlyTheLabsDragTextsAndKnowsTheirLengths)
{
    const auto file48 = writeTone ("half.wav", 48000, 24000, 220.0);
    const auto file44 = writeTone ("second.wav", 44100, 44100, 220.0);
    SourceItem notFetched;
    notFetched.kind = SourceItem::librarySound;
    notFetched.id = "lib-1";
    notFetched.durationSeconds = 2.5;
    notFetched.file = (dir / "not-here.wav");
    SourceItem result;
    result.kind = SourceItem::engineSound;
    result.id = "res-1";
    result.file = file44;
    workspace->setSourceEntries ({ notFetched }, { result });

    auto& t = workspace->timeline();
    struct Row
    {
        juce::String description;
        bool taken;
        int64_t length;
    };
    const Row rows[] = {
        { "lab-artifact:lib-1", true, 120000 },                 // its duration: not fetched yet
        { "lab-artifact:res-1", true, 48000 },                  // its file, at the project rate
        { "lab-artifact:nobody", true, 0 },                     // not listed
        { "lab-file:" + file48.getFullPathName(), true, 24000 },
        { "lab-file:" + file44.getFullPathName(), true, 48000 },
        { "lab-file:" + (dir / "gone.wav").getFullPathName(), true, 0 },
        { "lab-file:relative.wav", true, 0 },
        { "mw-artifact:lib-1", false, 0 },                       // the workbench's own drag
        { "lab-clip:" + longClip, false, 0 },
        { "lab-stem:" + drums, false, 0 },
        { "LAB-FILE:" + file48.getFullPathName(), false, 0 },
        { "artifact:lib-1", false, 0 },
    };
    // What the LAB's source lists and review shelf drag: a sound of the engine as "lab-artifact:",
    // a file as "lab-file:"; the timeline reads both back as the item.
    SourceItem render;
    render.kind = SourceItem::projectRender;
    render.file = file48;
    SourceItem plain = render;
    plain.kind = SourceItem::plainFile;
    struct Produced
    {
        SourceItem item;
        juce::String text, reference;
    };
    for (const auto& p : { Produced { notFetched, "lab-artifact:lib-1", "artifact:lib-1" }, Produced { result, "lab-artifact:res-1", "artifact:res-1" },
                           Produced { render, "lab-file:" + file48.getFullPathName(), file48.getFullPathName() },
                           Produced { plain, "lab-file:" + file48.getFullPathName(), file48.getFullPathName() } })
    {
        EXPECT_EQ (sourceDragText (p.item), p.text);
        EXPECT_EQ (timeline::itemReference (sourceDragText (p.item)), p.reference);
    }

    for (const auto& row : rows)
    {
        const juce::DragAndDropTarget::SourceDetails details (row.description, nullptr, {});
        EXPECT_EQ (t.isInterestedInDragSource (details), row.taken) << row.description;
        const auto item = timeline::itemReference (row.description);
        EXPECT_EQ (item.isNotEmpty(), row.taken) << row.description;
        if (row.taken)
        {
            EXPECT_EQ (t.getDragLength (item), row.length) << row.description;
        }
    }
}

// The ADD SOUND panel hidden for a drag comes back when the drag ends, unless its sounds were
// dropped on the timeline; closing it or dropping files on the page ends that promise.
TEST_F (LabWiringTables, APanelHiddenForADragComesBackUnlessItsSoundsWereDropped)
{
    auto& panel = workspace->sourcePanel();
    const auto wav = writeTone ("dropped.wav", 48000, 4800, 220.0).getFullPathName();
    const juce::DragAndDropTarget::SourceDetails details ("lab-file:" + wav, nullptr, {});
    enum class During
    {
        nothing, dropOnTimeline, filesOnPage, panelClosed
    };
    struct Row
    {
        const char* name;
        bool hidden;       // the panel is hidden for the drag
        During during;
        bool shownAfter;
    };
    const Row rows[] = {
        { "hidden, dropped on the timeline", true, During::dropOnTimeline, false },
        { "hidden, the next drag ends anywhere else", true, During::nothing, true },
        { "hidden, files dropped on the page", true, During::filesOnPage, false },
        { "hidden, the panel closed", true, During::panelClosed, false },
        { "shown throughout, dropped on the timeline", false, During::dropOnTimeline, true },
    };
    for (const auto& row : rows)
    {
        workspace->showSourcePanel();
        ASSERT_TRUE (panel.isVisible()) << row.name;
        workspace->dragOperationStarted (details);
        if (row.hidden)
        {
            workspace->hideSourcePanelForDrag();
            EXPECT_FALSE (panel.isVisible()) << row.name;
            EXPECT_TRUE (workspace->isSourcePanelHiddenForDrag()) << row.name;
        }
        switch (row.during)
        {
            case During::nothing: break;
            case During::dropOnTimeline: workspace->timeline().onDropSources ({ wav }, {}, 0); break;
            case During::filesOnPage: workspace->filesDropped ({ wav }, 10, 10); break;
            case During::panelClosed: panel.onClose(); break;
        }
        workspace->dragOperationEnded (details);
        EXPECT_EQ (panel.isVisible(), row.shownAfter) << row.name;
        EXPECT_FALSE (workspace->isSourcePanelHiddenForDrag()) << row.name;
        settle();
    }
    EXPECT_EQ (project().tracks.size(), 5u) << "the three drops each added the sound on a new track";
}

// The controls that cannot act in this build are disabled and say why; the INSPECTOR button shows
// and hides the inspector, as the inspector's own close does, and never takes the keyboard focus.
TEST_F (LabWiringTables, DisabledModesSayWhyAndTheInspectorButtonToggles)
{
    struct Disabled
    {
        Button button;
        const char* tooltip;
    };
    for (const auto& d : { Disabled { Button::processMode, "Process mode is not available in this build" },
                           Disabled { Button::analyzeTab, "Analysis is not available in this build" } })
    {
        EXPECT_FALSE (workspace->button (d.button).isEnabled()) << d.tooltip;
        EXPECT_EQ (workspace->button (d.button).getTooltip(), d.tooltip);
    }

    auto& inspector = workspace->button (Button::inspector);
    EXPECT_EQ (inspector.getButtonText(), "INSPECTOR");
    EXPECT_EQ (inspector.getComponentID(), "mode");
    EXPECT_FALSE (inspector.getWantsKeyboardFocus());
    EXPECT_FALSE (inspector.getMouseClickGrabsKeyboardFocus());
    EXPECT_EQ (inspector.getTooltip(), "Channel Inspector (I): the selected track's level, EQ, inserts and pan beside the timeline");
    struct Row
    {
        const char* event;
        std::function<void()> report;
        bool shown;
        const char* status;
    };
    const Row rows[] = {
        { "INSPECTOR click", [&] { inspector.onClick(); }, true,
          "Channel Inspector: the selected track's channel. I hides it; E opens Channel Settings." },
        { "INSPECTOR click again", [&] { inspector.onClick(); }, false, "" },
        { "INSPECTOR click to show", [&] { inspector.onClick(); }, true, nullptr },
        { "the inspector's close", [&] { workspace->inspectorPanel().onClose(); }, false, "" },
    };
    for (const auto& row : rows)
    {
        row.report();
        EXPECT_EQ (workspace->isInspectorOn(), row.shown) << row.event;
        EXPECT_EQ (inspector.getToggleState(), row.shown) << row.event;
        if (row.status != nullptr)
        {
            EXPECT_EQ (edits().status.text(), row.status) << row.event;
        }
    }
}
