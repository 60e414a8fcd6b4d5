// The proof run's mixer stage on the program's LAB page: the strips, the meters, the 22-strip
// console and the two device benchmarks, on the virtual audio device and on none. Its captures go
// to build/screenshots/lab-proof/mixer/<theme>/.
#include "ProofStageFixture.h"

#include "lab/ClipCommands.h"
#include "model/PitchTimeEdits.h"
#include "model/ProjectQueries.h"
#include "proof/ProofOperations.h"
#include "proof/ProofStages.h"
#include "support/VirtualAudioDevice.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace marrowick;

namespace
{
// The tests below expect this same total whether checks pass or fail, so a failed check must still
// be counted and not skipped. With no device, for example, 3 of the 27 fail and 24 pass.
constexpr int mixerStageChecks = 27;

// These three sentences are compared as exact text with what the stage records, so a change of
// wording in the stage must be repeated here.
const char* const playbackSentence
    = "M1: playback on the real output device lights the track and master meters (real feed, monitor muted)";
const char* const mixerBenchmarkSentence
    = "M1: 24 audible tracks ran on the real device at each requested buffer size (timings in lab-proof.json)";
const char* const effectsBenchmarkSentence
    = "F4: 24 tracks with OSKEN on each and on MASTER ran on the real device at each buffer size (timings in lab-proof.json)";

class ProofMixer : public apptest::ProofStageFixture
{
protected:
    // Runs before the base fixture's destructor resets the window, so the device is closed while
    // the page and its engine can still be reached.
    ~ProofMixer() override
    {
        // A test whose set-up failed early may have no page, and then there is no engine to ask.
        if (pane != nullptr)
            lab().editCycle().engine.devices().closeAudioDevice();
    }

    // The chain's end with `tracks` of the two candidate sounds on tracks of their own ("First" at
    // frame 0, "Second" at 22050), the first clip selected.
    void openWithTracks (visual::Theme theme, int tracks)
    {
        // `false` asks for no first clip, so the imports below are the project's only clips and
        // `tracks` 0 leaves it without a track. The macro is needed because a fatal failure in a
        // helper returns from that helper alone.
        ASSERT_NO_FATAL_FAILURE (openAtChainEnd (false, theme));
        const auto inputs = chainInputs (bench().runState());
        // `tracks` may be 0, 1 or 2: openAtChainEnd writes candidate files 0 and 1 only.
        for (int i = 0; i < tracks; ++i)
        {
            juce::String error;
            ASSERT_TRUE (importAudioFile (lab(), inputs.getChildFile (candidateFileName (i)), i == 0 ? "First" : "Second",
                                          i == 0 ? 0 : 22050, error))
                << error;
        }
        settleLab();
        // With no tracks, front() would have nothing to refer to.
        if (tracks > 0)
            lab::commands::setSelection (lab().editCycle(), { project().tracks.front().clips.front().clipId });
    }

    // Opening is left to each test, since one of them needs the engine without a device. The
    // result must be asserted by the caller.
    bool openVirtualDevice() { return qvtest::openVirtualOutput (lab().editCycle().engine.devices(), 48000.0, 256); }
    const lab::Project& project() { return lab().editCycle().project(); }
    juce::File renders() { return lab().editCycle().projectFolder().getChildFile ("renders"); }

    // The stage's benchmark object: its keys in order and three runs of finite figures.
    static void expectBenchmark (const juce::var& benchmark, const juce::String& keys, bool calledBack)
    {
        // Joining the keys makes one comparison catch a missing, an extra and a reordered key.
        EXPECT_EQ (apptest::keysOf (benchmark).joinIntoString (","), keys);
        const auto* runs = benchmark["runs"].getArray();
        // getArray() gives null when the value is no array. This check and the size check end the
        // helper before the loop dereferences the pointer or indexes past three entries.
        ASSERT_NE (runs, nullptr);
        ASSERT_EQ (runs->size(), 3);
        const int requested[] = { 64, 256, 1024 };
        for (int i = 0; i < 3; ++i)
        {
            const auto& run = (*runs)[i];
            EXPECT_EQ ((int) run["requestedFrames"], requested[i]);
            // Checked in both cases: a figure divided by zero callbacks could come out as NaN, and
            // a run without a device must still report finite numbers.
            for (const auto* key : { "deviceRate", "p50ms", "p95ms", "p99ms", "maxMs", "budgetMs" })
                EXPECT_TRUE (std::isfinite ((double) run[key])) << key;
            if (calledBack)
            {
                // The device has to take each requested size exactly. The callback count depends
                // on timing, so it gets a lower bound and no exact value.
                EXPECT_EQ ((int) run["deviceFrames"], requested[i]);
                EXPECT_GT ((juce::int64) run["callbacks"], 5);
            }
            else
            {
                // Without a device the run still names the size it asked for, while the size
                // obtained stays 0.
                EXPECT_EQ ((int) run["deviceFrames"], 0);
                EXPECT_EQ ((juce::int64) run["callbacks"], 0);
            }
        }
    }

    // The theme is part of the path because both themes produce captures with the same file names,
    // which would otherwise overwrite each other.
    void keepMixerCaptures (const char* theme) { keepCaptures (juce::String ("mixer/") + theme); }
};
} // namespace

TEST_F (ProofMixer, OnTheVirtualDeviceEveryCheckPassesAndTheProjectIsLeftAsItWas)
{
    ASSERT_NO_FATAL_FAILURE (openWithTracks (visual::Theme::light, 2));
    ASSERT_TRUE (openVirtualDevice());
    auto& engine = lab().editCycle().engine;
    // A value that is neither full gain nor the 25 % the stage's SPEAKER check uses, so that
    // putting back a default, or nothing, would show up below.
    engine.setMonitorGain (0.6f);
    // Taken after the set-up and before the stage, so that it covers the imported clips and none
    // of the stage's edits.
    const auto graph = graphFingerprint (project());

    const auto& tally = runStage (mixerStage());
    keepMixerCaptures ("light");
    EXPECT_TRUE (tally.failures.isEmpty()) << tally.failures.joinIntoString ("\n");
    // An empty failure list alone would also fit a stage that stopped early; the count rules that
    // out.
    EXPECT_EQ (tally.checks, mixerStageChecks);

    // Every edit undone: the same graph, the timeline shown, the device at its own buffer size and
    // monitoring as the SPEAKER slider had it.
    EXPECT_EQ (graphFingerprint (project()), graph);
    EXPECT_EQ (lab().viewMode(), lab::LabViewMode::edit);
    // The benchmarks ask for 64, 256 and 1024 frames in turn, so a device left at the last request
    // would read 1024 here.
    EXPECT_EQ (engine.devices().getAudioDeviceSetup().bufferSize, 256);
    EXPECT_FLOAT_EQ (engine.monitorGain(), 0.6f);
    EXPECT_FALSE (engine.isPlaying());

    const auto* report = bench().runState().labRunReport.get();
    ASSERT_NE (report, nullptr);
    const auto mixerBenchmark = report->getProperty ("mixerDeviceBenchmark");
    expectBenchmark (mixerBenchmark, "audibleClips,tracks,device,runs,note", true);
    // The project holds two tracks, yet the benchmark reports 24; with the unchanged fingerprint
    // above, this shows that the load does not stay in the project.
    EXPECT_EQ ((int) mixerBenchmark["tracks"], 24);
    EXPECT_EQ ((int) mixerBenchmark["audibleClips"], 24);
    EXPECT_EQ (mixerBenchmark["device"].toString(), engine.deviceStatusText());
    const auto effectsBenchmark = report->getProperty ("effectsDeviceBenchmark");
    expectBenchmark (effectsBenchmark, "tracks,oskenInstances,device,runs,note", true);
    // One on each of the 24 tracks and one on MASTER make 25.
    EXPECT_EQ ((int) effectsBenchmark["oskenInstances"], 25);

    // The evidence: the three bounces, the MASTER one at -6 dB and the SPEAKER one the same bytes.
    for (const auto* name : { "m1-before.wav", "m1-master-6.wav", "m1-speaker-quarter.wav" })
        EXPECT_TRUE (renders().getChildFile (name).existsAsFile()) << name;
    // Four views at three window sizes: twelve captures.
    for (const auto* name : { "lab-m1-mixer", "lab-m1-quickmix", "lab-m1-mixer-22-tracks", "lab-m1-mixer-narrow" })
        for (const auto* size : { "-1920x1080.png", "-1440x900.png", "-1280x800.png" })
            EXPECT_TRUE (output().getChildFile (juce::String (name) + size).existsAsFile()) << name << size;
}

TEST_F (ProofMixer, WithoutAnOutputDeviceThePlaybackAndBothBenchmarksFailAndTheRunGoesOn)
{
    ASSERT_NO_FATAL_FAILURE (openWithTracks (visual::Theme::dark, 2));
    // The test rests on this: if the set-up had opened an output, the device checks could pass.
    ASSERT_EQ (lab().editCycle().engine.devices().getCurrentAudioDevice(), nullptr);
    const auto graph = graphFingerprint (project());

    const auto& tally = runStage (mixerStage());
    keepMixerCaptures ("dark");
    // The arrays are compared in order, so this also proves that no other check failed and that
    // the three were recorded in this sequence.
    EXPECT_EQ (tally.failures, juce::StringArray ({ playbackSentence, mixerBenchmarkSentence, effectsBenchmarkSentence }));
    EXPECT_EQ (tally.checks, mixerStageChecks);
    EXPECT_EQ (graphFingerprint (project()), graph);

    // Both objects are written all the same, with nothing measured.
    const auto* report = bench().runState().labRunReport.get();
    ASSERT_NE (report, nullptr);
    expectBenchmark (report->getProperty ("mixerDeviceBenchmark"), "audibleClips,tracks,device,runs,note", false);
    expectBenchmark (report->getProperty ("effectsDeviceBenchmark"), "tracks,oskenInstances,device,runs,note", false);
}

TEST_F (ProofMixer, AClipWhosePitchTimeAudioIsMissingIsRenderedOnTheCallingThreadBeforeTheBounces)
{
    ASSERT_NO_FATAL_FAILURE (openWithTracks (visual::Theme::light, 2));
    auto& cycle = lab().editCycle();
    const auto clipId = project().tracks.front().clips.front().clipId;
    lab::PitchTimeSettings settings;
    settings.pitchSemitones = 5.0;
    // The settings go straight into the model, not through an edit command, and the refused bounce
    // that follows shows that no audio has been made for them yet.
    ASSERT_TRUE (lab::setPitchTime (cycle.project(), clipId, settings).wasOk());
    // Nothing decoded for the clip: a bounce refuses it as missing media.
    EXPECT_FALSE (bounceToRenders (lab(), "missing.wav").ok);

    // One, because only the first clip was given settings; "Second" still plays its source.
    EXPECT_EQ (lab().pitchTime().renderMissingNow(), 1);
    const auto* clip = lab::findClip (project(), clipId);
    ASSERT_NE (clip, nullptr);
    // Read after the render, as this hash is the key under which the decoded audio must now be
    // found in `media`.
    const auto audio = lab::clipAudioSha256 (*clip);
    EXPECT_EQ (cycle.media.count (audio), 1u);
    EXPECT_TRUE (bounceToRenders (lab(), "rendered.wav").ok);
    // Once there, nothing is rendered again.
    EXPECT_EQ (lab().pitchTime().renderMissingNow(), 0);
    // The clip is looked up afresh, and the same hash shows that the second call left its audio
    // alone.
    EXPECT_EQ (lab::clipAudioSha256 (*lab::findClip (project(), clipId)), audio);
}

// A project without the tracks the checks need: only their sentences fail (on the virtual device,
// so that the device checks pass where they can).
struct MissingTracks
{
    int tracks;
    // In the order the stage records them, since the comparison is ordered.
    std::vector<const char*> failures;
};

// GoogleTest finds this by argument type and uses it to describe the row in messages; without it
// the struct would be printed as raw bytes.
void PrintTo (const MissingTracks& row, std::ostream* os)
{
    *os << row.tracks << " track(s)";
}

class ProofMixerMissingTracks : public ProofMixer, public ::testing::WithParamInterface<MissingTracks>
{
};

TEST_P (ProofMixerMissingTracks, FailsTheSentencesOfTheChecksThatNeedThemAndUndoesTheRest)
{
    ASSERT_NO_FATAL_FAILURE (openWithTracks (visual::Theme::light, GetParam().tracks));
    ASSERT_TRUE (openVirtualDevice());
    const auto graph = graphFingerprint (project());
    const auto& tally = runStage (mixerStage());
    juce::StringArray expected;
    for (const auto* sentence : GetParam().failures)
        expected.add (sentence);
    // The joined list is added because two long arrays are hard to compare in a failure message.
    EXPECT_EQ (tally.failures, expected) << tally.failures.joinIntoString ("\n");
    EXPECT_EQ (tally.checks, mixerStageChecks);
    EXPECT_EQ (graphFingerprint (project()), graph);
    EXPECT_EQ (lab().viewMode(), lab::LabViewMode::edit);
}

// With one track 2 of the 27 checks fail and 25 pass; with none it is the reverse, 25 failing and
// 2 passing.
INSTANTIATE_TEST_SUITE_P (
    Rows, ProofMixerMissingTracks,
    ::testing::Values (
        // No second strip to mute.
        MissingTracks { 1, { "M1: a strip's M mutes its track", "M1: undo unmutes" } },
        // No strip at all: every strip check fails, and no sound loads the benchmark's tracks.
        MissingTracks { 0,
                        { "M1: a strip fader sets its track's gain", "M1: undo restores the track gain",
                          "M1: a strip's M mutes its track", "M1: undo unmutes",
                          "M1: the master fader scales the render exactly (-6 dB) and is part of the project",
                          "M1: SPEAKER at 25 % leaves the render byte-identical (monitor only)",
                          "M1: meters show the peaks (a clip latches over 0 dBFS) and are drained after reading",
                          "M1: undo restores the master gain", "M1: EDIT in the mode group shows the timeline",
                          "M1: MIX in the mode group (EDIT | MIX | PROCESS) shows the console",
                          "M1: typing -4.8 in the dB readout sets the gain", "M1: the up arrow raises the fader by 0.5 dB",
                          "M1: the rotary pan sets L 12", "M1: a fader drag over many values is exactly one revision",
                          "M1: one undo restores the whole drag", "M1: a new (empty) track gets a strip immediately",
                          "M1: selecting an empty track's strip selects the track; the clip selection stays",
                          "M1: EDIT shows the same selected track", "M1: clicking a track header in EDIT selects that track only",
                          "M1: undo removes the empty track and its strip", playbackSentence,
                          "M1: 22 strips scroll horizontally with MASTER pinned", "M1: NARROW density shows more strips",
                          mixerBenchmarkSentence, effectsBenchmarkSentence } }),
    [] (const ::testing::TestParamInfo<MissingTracks>& row) {
        // Test names may not contain spaces or brackets, so PrintTo's text would not do. Names
        // must also be unique: another row with a non-zero count would become a second "OneTrack"
        // and needs a name of its own.
        return std::string (row.param.tracks == 0 ? "NoTrack" : "OneTrack");
    });
