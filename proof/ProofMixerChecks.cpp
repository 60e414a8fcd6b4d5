/*
 * Drives the LAB mixer through its own controls, in place of a user, and records a pass or fail
 * for each sentence in said. One MixerChecks object runs the steps in a fixed order on the project
 * the page has open, so a later step builds on the state an earlier one left. Edits are undone as
 * the steps go, apart from the added layers and benchmark load, which stay until the end of
 * deviceBenchmarks(). Without a first strip, the strip checks are recorded as failed and the
 * benchmarks still run. The benchmarks time the output callback on the device and put their
 * figures in the run report when there is one.
 */
#include "proof/ProofStages.h"

#include "lab/ViewSettings.h"
#include "lab/mixer/LabMixerView.h"
#include "model/InsertEdits.h"
#include "model/ProjectOperations.h"
#include "model/ProjectQueries.h"
#include "proof/CallbackSweep.h"
#include "proof/LabChainSteps.h"
#include "proof/ProofOperations.h"
#include "proof/RunSnapshots.h"
#include "proof/SyntheticMouse.h"

#include <cmath>
#include <optional>

namespace marrowick
{
namespace
{
using lab::LabViewMode;
using lab::LabWorkspace;

// The check sentences, in the order the stage makes them.
namespace said
{
constexpr const char* mixerShown = "M1: MIXER replaces the timeline with one strip per track";
constexpr const char* stripFader = "M1: a strip fader sets its track's gain";
constexpr const char* stripFaderUndone = "M1: undo restores the track gain";
constexpr const char* stripMute = "M1: a strip's M mutes its track";
constexpr const char* stripMuteUndone = "M1: undo unmutes";
constexpr const char* masterFader = "M1: the master fader scales the render exactly (-6 dB) and is part of the project";
constexpr const char* speaker = "M1: SPEAKER at 25 % leaves the render byte-identical (monitor only)";
constexpr const char* meters = "M1: meters show the peaks (a clip latches over 0 dBFS) and are drained after reading";
constexpr const char* masterUndone = "M1: undo restores the master gain";
constexpr const char* editButton = "M1: EDIT in the mode group shows the timeline";
constexpr const char* mixButton = "M1: MIX in the mode group (EDIT | MIX | PROCESS) shows the console";
constexpr const char* typedGain = "M1: typing -4.8 in the dB readout sets the gain";
constexpr const char* upArrow = "M1: the up arrow raises the fader by 0.5 dB";
constexpr const char* pan = "M1: the rotary pan sets L 12";
constexpr const char* dragRevision = "M1: a fader drag over many values is exactly one revision";
constexpr const char* dragUndone = "M1: one undo restores the whole drag";
constexpr const char* emptyTrackStrip = "M1: a new (empty) track gets a strip immediately";
constexpr const char* emptyTrackSelected = "M1: selecting an empty track's strip selects the track; the clip selection stays";
constexpr const char* editSelection = "M1: EDIT shows the same selected track";
constexpr const char* headerClick = "M1: clicking a track header in EDIT selects that track only";
constexpr const char* emptyTrackUndone = "M1: undo removes the empty track and its strip";
constexpr const char* playback
    = "M1: playback on the real output device lights the track and master meters (real feed, monitor muted)";
constexpr const char* scrolling = "M1: 22 strips scroll horizontally with MASTER pinned";
constexpr const char* narrow = "M1: NARROW density shows more strips";
constexpr const char* mixerBenchmark
    = "M1: 24 audible tracks ran on the real device at each requested buffer size (timings in lab-proof.json)";
constexpr const char* effectsBenchmark
    = "F4: 24 tracks with OSKEN on each and on MASTER ran on the real device at each buffer size (timings in lab-proof.json)";
constexpr const char* timelineBack = "M1: F3 / EDIT brings the timeline back";
} // namespace said

// The mixer checks after the first, which a page without a track strip cannot make.
constexpr const char* skipped[] = {
    said::stripFader, said::stripFaderUndone, said::stripMute, said::stripMuteUndone, said::masterFader, said::speaker,
    said::meters, said::masterUndone, said::editButton, said::mixButton, said::typedGain, said::upArrow, said::pan,
    said::dragRevision, said::dragUndone, said::emptyTrackStrip, said::emptyTrackSelected, said::editSelection,
    said::headerClick, said::emptyTrackUndone, said::playback, said::scrolling, said::narrow
};

// Kept above scrollingStrips: after manyStrips() has filled the project to 22 tracks, the
// benchmark still adds two, which its own undo takes away again.
constexpr int benchmarkTracks = 24;
constexpr int scrollingStrips = 22;

// The mixer's strips, their meters and the output callback on the device, driven as a user would
// on the one LAB page; each step in its order, each check once.
class MixerChecks
{
public:
    // Members are initialised in the order they are declared, not the order written here: cycle
    // needs lab, engine needs cycle, and monitorBefore needs engine. Moving a declaration would
    // read a reference before it is bound.
    explicit MixerChecks (ProofRun& proof)
        : proof (proof), lab (proof.run.lab), cycle (lab.editCycle()), engine (cycle.engine), monitorBefore (engine.monitorGain())
    {
    }

    // The order matters. stripEdits() fills before and g0, which later steps compare against;
    // emptyTrack() ends in EDIT and playback() switches back to MIX; manyStrips() leaves its
    // tracks in place for deviceBenchmarks() to fill.
    void run()
    {
        // Null when the page's mixer is of another type. stripsMatchTracks() and strip() allow for
        // that, so openMixer() records a failure and the run takes the skip branch.
        mixer = dynamic_cast<lab::LabMixerView*> (&lab.mixer());
        openMixer();
        // This test is what lets the steps below use mixer and strip (0) without a null check.
        if (strip (0) != nullptr)
        {
            stripEdits();
            masterAndMeters();
            modeGroup();
            typedKeyedAndPanned();
            faderDrag();
            emptyTrack();
            playback();
            manyStrips();
        }
        else
            skipMixerChecks();
        deviceBenchmarks();
        // Monitoring as the SPEAKER slider had it: the stage muted it for its measurements.
        engine.setMonitorGain (monitorBefore);
    }

private:
    lab::Project& project() { return cycle.project(); }
    // Null past the last track. The pointer goes into the project's track vector, so it must not
    // be kept across an edit that adds or removes tracks.
    const lab::Track* track (int index)
    {
        return index < (int) project().tracks.size() ? &project().tracks[(size_t) index] : nullptr;
    }
    // NaN equals nothing, itself included, so a == check on a missing track fails instead of
    // matching some real gain.
    double trackGain (int index) { return track (index) != nullptr ? track (index)->gainDb : std::nan (""); }
    void check (bool ok, const char* sentence) { proof.tally.recordCheck (ok, sentence); }
    // Calls the button's own handler, so the page reacts as to a press. Without a handler nothing
    // happens, and the check that follows shows it.
    void click (LabWorkspace::Button b)
    {
        if (auto& onClick = lab.button (b).onClick)
            onClick();
    }
    // The project's revision, and one undo when an edit was recorded since (each takes a new
    // revision): a step whose edit did not happen (a strip missing) leaves the edits before it alone.
    int64_t editMark() { return project().revision; }
    // Takes back one recorded edit at most, so a step must not record two between its mark and
    // this call. With a mark of 7 and a revision of 8 it undoes once; with 7 and 7 it does
    // nothing.
    void undoEditSince (int64_t mark)
    {
        if (project().revision != mark)
            cycle.undo();
    }
    bool stripsMatchTracks() { return mixer != nullptr && mixer->stripCount() == (int) project().tracks.size(); }
    // The mode alone is not enough: the mixer must be visible and the timeline hidden as well, so
    // a mode change that leaves the old view up fails.
    bool mixShown()
    {
        return lab.viewMode() == LabViewMode::mix && lab.mixer().isVisible() && ! lab.timeline().isVisible();
    }
    lab::LabMixerStrip* strip (int index) { return mixer != nullptr ? mixer->stripAt (index) : nullptr; }
    // The louder side counts, so a track panned hard to one side still registers as lit.
    static float level (const lab::MeterState& meter) { return std::max (meter.levelLeft, meter.levelRight); }

    // Step 1.
    void openMixer()
    {
        layoutAt (proof.run.workbench, 1920, 1080);
        // The page's own renders first, so that no two write the same cache file.
        (void) lab.waitForJobs (30000);
        (void) lab.pitchTime().renderMissingNow();
        lab.setViewMode (LabViewMode::mix);
        check (mixShown() && stripsMatchTracks(), said::mixerShown);
    }

    // The sentences of the mixer checks a stage without a mixer or a track cannot make.
    void skipMixerChecks()
    {
        // Recording each sentence as failed keeps it in the tally; leaving it out would make a run
        // without strips look shorter rather than worse.
        for (const auto* sentence : skipped)
            check (false, sentence);
    }

    // Steps 2 to 4.
    void stripEdits()
    {
        // Rendered before any edit of the stage. masterAndMeters() measures the master fader
        // against this peak and length, so a gain change ahead of this line would spoil that
        // comparison.
        before = bounceToRenders (lab, "m1-before.wav");
        g0 = trackGain (0);

        auto mark = editMark();
        // The handler is called directly with the value, without mouse movement. The check then
        // asks for exactly -6.0, so the gain has to reach the model unrounded.
        if (auto& report = strip (0)->gainFader().onChange)
            report (-6.0, true);
        check (trackGain (0) == -6.0, said::stripFader);
        undoEditSince (mark);
        check (trackGain (0) == g0, said::stripFaderUndone);

        mark = editMark();
        // A project with one track has no second strip. Nothing is clicked then, both mute checks
        // fail, and the undo is held back because the revision has not moved. Track 1 has to start
        // unmuted, as the click is expected to mute it.
        auto* second = strip (1);
        if (second != nullptr && second->muteButton().onClick)
            second->muteButton().onClick();
        check (track (1) != nullptr && track (1)->mute, said::stripMute);
        undoEditSince (mark);
        check (track (1) != nullptr && ! track (1)->mute, said::stripMuteUndone);
    }

    // Steps 5 to 8.
    void masterAndMeters()
    {
        auto& master = mixer->masterStrip();
        // This mark spans the whole method: the master stays at -6 dB through the SPEAKER render
        // and the meter readings, and is undone at the end.
        const auto mark = editMark();
        if (auto& report = master.gainFader().onChange)
            report (-6.0, true);
        const auto scaled = bounceToRenders (lab, "m1-master-6.wav");
        const double g = lab::gainFromDb (-6.0);
        // Checks the fader's effect on the sound as well as the stored value. At a factor of about
        // 0.501, a peak of 0.8 must come out near 0.401, within 0.0000008. The frame counts must
        // match too, so a render of another length fails.
        check (project().masterGainDb == -6.0 && before.ok && scaled.ok && scaled.frames == before.frames
                   && std::abs ((double) scaled.peak - g * (double) before.peak) <= 1e-6 * (double) before.peak,
               said::masterFader);

        // The master gain is still -6 dB, so the file to compare with is scaled, not before. Equal
        // hashes mean the monitor gain left no trace in the render. The gain set here lasts until
        // playback() sets its own.
        engine.setMonitorGain (0.25f);
        const auto monitored = bounceToRenders (lab, "m1-speaker-quarter.wav");
        check (monitored.ok && scaled.ok && monitored.sha256 == scaled.sha256, said::speaker);

        // Peaks are planted straight in the engine's cells, so the expected readings are known
        // without playing anything. 1.25 is 20 * log10 (1.25), about +1.94 dB: over the 1.9 asked
        // for and over full scale, so the clip flag must be set. 0.5 is about -6.02 dB on the
        // master.
        auto& cells = engine.peakArray();
        mixer->updateMeters (engine, false);
        (void) atomicFloatMax (cells[0], 1.25f);
        (void) atomicFloatMax (cells[(size_t) lab::masterMeterIndex], 0.5f);
        mixer->updateMeters (engine, true);
        // A reference to the strip's own meter, so it must be checked before the loop below resets
        // that meter.
        const auto& first = strip (0)->meter;
        // Has to come after the meter update: 0 here shows that the update took the planted 0.5
        // out of the cell. Taken earlier, the peak would be gone before the meter could read it.
        const bool drained = lab::takePeak (cells[(size_t) lab::masterMeterIndex]) == 0.0f;
        const bool masterRead = std::abs (master.meter.levelLeft - 20.0 * std::log10 (0.5)) <= 0.01;
        check (first.clipped && first.levelLeft > 1.9f && masterRead && drained, said::meters);
        // Clears the planted levels and the clip flag, which would otherwise remain on the strips
        // as readings of sound that never played.
        for (auto* meter : { &strip (0)->meter, &master.meter })
            *meter = lab::MeterState {};

        undoEditSince (mark);
        // Compared with 0 dB, not with a saved value, so the project has to come into this stage
        // with its master at 0 dB.
        check (project().masterGainDb == 0.0, said::masterUndone);
    }

    // Step 9.
    void modeGroup()
    {
        auto& edit = lab.button (LabWorkspace::Button::edit);
        auto& mix = lab.button (LabWorkspace::Button::mix);
        click (LabWorkspace::Button::edit);
        // The button states are checked along with the views, since the group must show one mode
        // at a time: MIX has to go off when EDIT is pressed, and the reverse below.
        check (! lab.mixer().isVisible() && lab.timeline().isVisible() && ! mix.getToggleState(), said::editButton);
        click (LabWorkspace::Button::mix);
        check (lab.mixer().isVisible() && mix.getToggleState() && ! edit.getToggleState(), said::mixButton);
    }

    // Steps 10 to 12.
    void typedKeyedAndPanned()
    {
        auto mark = editMark();
        // The notification is what makes this count as typing: text set without one would change
        // the readout and leave its listeners, and so the gain, alone.
        strip (0)->gainReadout().setText ("-4.8", juce::sendNotification);
        check (trackGain (0) == -4.8, said::typedGain);
        undoEditSince (mark);

        mark = editMark();
        (void) strip (0)->gainFader().keyPressed (juce::KeyPress (juce::KeyPress::upKey));
        // A small tolerance, because g0 + 0.5 may not be exact in binary; the typed and reported
        // gains above are compared exactly, as no sum is involved.
        check (std::abs (trackGain (0) - (g0 + 0.5)) <= 1e-9, said::upArrow);
        undoEditSince (mark);

        mark = editMark();
        if (auto& report = strip (0)->panKnob().onChange)
            report (-0.12, true);
        // Pan runs negative to the left, in hundredths on the readout: -0.12 is L 12.
        check (track (0)->pan == -0.12, said::pan);
        undoEditSince (mark);
    }

    // Step 13.
    void faderDrag()
    {
        const auto revision = project().revision;
        const auto mark = editMark();
        // A real press, drag and release, since the point is how the fader groups its moves.
        // Twelve moves of 4 pixels go up 48 in all, y growing downwards, and the release lands
        // where the last move ended.
        auto& fader = strip (0)->gainFader();
        const auto press = fader.getLocalBounds().toFloat().getCentre();
        fader.mouseDown (centreMouseEvent (fader, press, false));
        for (int move = 1; move <= 12; ++move)
            fader.mouseDrag (centreMouseEvent (fader, press.translated (0.0f, -4.0f * (float) move), true));
        fader.mouseUp (centreMouseEvent (fader, press.translated (0.0f, -48.0f), true));
        // Exactly one more: an edit recorded per move would add up to twelve revisions, and the
        // single undo below would then bring back the value before the last move instead of g0.
        // The gain must differ too, so a drag that did nothing fails.
        check (project().revision == revision + 1 && trackGain (0) != g0, said::dragRevision);
        undoEditSince (mark);
        check (trackGain (0) == g0, said::dragUndone);
    }

    // Steps 14 to 18.
    void emptyTrack()
    {
        // A copy, compared after the strip is selected and again after the header click: both may
        // change the focused track but not the selected clips.
        const auto selection = project().uiState.selectedClipIds;
        // The id is copied out because it is used after the undo, when the track itself is gone.
        const auto added = lab::addTrack (project(), "Empty Bus Test").trackId;
        // Adding the track changes the model; the commit makes it a step that can be undone, and
        // the strip must be there straight afterwards.
        cycle.commitEdit (true);
        check (stripsMatchTracks(), said::emptyTrackStrip);

        if (auto* last = strip (mixer->stripCount() - 1); last != nullptr && last->onSelect)
            last->onSelect();
        check (cycle.focusedTrackIdText() == added && project().uiState.selectedClipIds == selection, said::emptyTrackSelected);

        click (LabWorkspace::Button::edit);
        check (lab.timeline().selectedTrackId == added, said::editSelection);

        // Scrolled to the top and refreshed first, so that the point worked out from lane 0 falls
        // on the first track's header whatever the timeline showed before.
        auto& timeline = lab.timeline();
        timeline.view.scrollY = 0.0f;
        timeline.refresh();
        const juce::Point<float> header (140.0f, timeline.view.laneTop (0) + 0.2f * timeline.view.laneHeight());
        timeline.mouseDown (proofMouseEvent (timeline, header, header, 16, false));
        check (cycle.focusedTrackIdText() == project().tracks.front().trackId && project().uiState.selectedClipIds == selection,
               said::headerClick);

        // Undone without a mark, as the commit above is this step's own. The selections made since
        // must not be undo steps themselves; if one were, the added track would still be found.
        cycle.undo();
        check (stripsMatchTracks() && lab::findTrack (project(), added) == nullptr, said::emptyTrackUndone);
    }

    // Step 19: the project played on the device for a moment, heard by nobody.
    void playback()
    {
        // emptyTrack() left the page in EDIT.
        click (LabWorkspace::Button::mix);
        // Silent at the output, yet the meters must still light: they are read ahead of the
        // monitor gain.
        engine.setMonitorGain (0.0f);
        engine.seek (0);
        mixer->updateMeters (engine, false);
        engine.play();
        juce::Thread::sleep (700);
        // Read before the transport stops, after 700 ms in which the device has had time to call
        // back. One track over -100 dB is enough, as others may be silent at the start of the
        // project; the master must be over it as well.
        mixer->updateMeters (engine, true);
        engine.stopAndRewind();
        bool trackLit = false;
        for (int i = 0; i < mixer->stripCount(); ++i)
            trackLit = trackLit || level (strip (i)->meter) > -100.0f;
        check (trackLit && level (mixer->masterStrip().meter) > -100.0f, said::playback);
    }

    // Steps 20 to 22.
    void manyStrips()
    {
        auto& workbench = proof.run.workbench;
        captureWorkspaceSnapshots (workbench, "lab-m1-mixer", false, false);
        click (LabWorkspace::Button::edit);
        layoutAt (workbench, 1920, 1080);
        captureWorkspaceSnapshots (workbench, "lab-m1-quickmix", false, false);
        click (LabWorkspace::Button::mix);

        auto& master = mixer->masterStrip();
        // Taken in the page's coordinates before the tracks are added, so that the same
        // measurement afterwards shows whether the longer row of strips or the scrolling moved
        // MASTER.
        const auto masterBounds = lab.getLocalArea (&master, master.getLocalBounds());
        // Names follow the count: from 2 tracks it adds Layer 3 to Layer 22. The check below wants
        // exactly 22 strips, so the project may not start with more.
        while ((int) project().tracks.size() < scrollingStrips)
            (void) lab::addTrack (project(), "Layer " + juce::String ((int) project().tracks.size() + 1));
        cycle.commitEdit (true);
        // Set beside the commit it stands for: deviceBenchmarks() does one more undo when it is
        // true.
        layersRecorded = true;
        layoutAt (workbench, 1920, 1080);
        mixer->scrollToX (lab::scrollTrack (mixer->currentLayout()).getRight());
        const auto viewWidth = mixer->currentLayout().viewport.getWidth();
        // Strip positions do not shift with scrolling, so the visible range is scrollX to scrollX
        // plus the viewport width. Scrolled to 900 with a 1500 wide viewport, the last strip must
        // lie between 900 and 2400.
        const auto* last = strip (mixer->stripCount() - 1);
        const bool lastInView
            = last != nullptr && last->getX() >= mixer->scrollX() && last->getRight() <= mixer->scrollX() + viewWidth;
        check (mixer->stripCount() == scrollingStrips && lab.getLocalArea (&master, master.getLocalBounds()) == masterBounds
                   && mixer->scrollX() > 0 && lastInView,
               said::scrolling);

        captureWorkspaceSnapshots (workbench, "lab-m1-mixer-22-tracks", false, false);
        // Read before the pill is pressed, and empty when the project has no such setting, which
        // must be told apart from a stored value to be put back properly.
        const auto density = lab::viewSetting (project(), "mixDensity");
        chooseDensity (true);
        layoutAt (workbench, 1920, 1080);
        check (mixer->visibleStripCount() > 8, said::narrow);
        captureWorkspaceSnapshots (workbench, "lab-m1-mixer-narrow", false, false);
        // Back to the density the project had: its view settings say which (NARROW when none).
        if (density.has_value())
            lab::setViewSetting (project(), "mixDensity", *density);
        else
            lab::removeViewSetting (project(), "mixDensity");
        // The setting lives in the project and the view keeps its own state, so the view is told
        // as well. Any text but wide gives the narrow strips.
        mixer->setNarrow (lab::viewSettingText (project(), "mixDensity", "narrow") != "wide");
        layoutAt (workbench, 1920, 1080);
    }

    // The density pill in the mixer's header, pressed and released.
    void chooseDensity (bool narrow)
    {
        // Found from the current layout, so the mixer has to be laid out before this is called.
        const auto pill = lab::densityPill (mixer->currentLayout(), narrow).toFloat().getCentre();
        mixer->mouseDown (proofMouseEvent (*mixer, pill, pill, 16, false));
        mixer->mouseUp (proofMouseEvent (*mixer, pill, pill, 16, false));
    }

    // The device benchmarks: 24 tracks timed on the device without and with OSKEN everywhere.
    void deviceBenchmarks()
    {
        auto& workbench = proof.run.workbench;
        const auto* asset = project().tracks.empty() ? nullptr : firstClipAsset (project(), project().tracks.front());
        // A copy, because the pointer leads into the project, which the loops below change by
        // adding tracks and clips.
        const auto assetCopy = asset != nullptr ? std::optional<lab::Asset> (*asset) : std::nullopt;
        if (assetCopy.has_value())
        {
            // Walks a copy of the tracks, since the body edits the project. The layers from
            // manyStrips() are empty and get a clip here, which makes them count as audible.
            for (const auto& t : std::vector<lab::Track> (project().tracks))
                if (t.clips.empty())
                    (void) lab::addClipFromAsset (project(), *assetCopy, t.trackId, 0);
            while ((int) project().tracks.size() < benchmarkTracks)
            {
                const auto id = lab::addTrack (project(), "Load " + juce::String ((int) project().tracks.size())).trackId;
                (void) lab::addClipFromAsset (project(), *assetCopy, id, 0);
            }
        }
        cycle.commitEdit (true);

        auto& devices = engine.devices();
        // Saved because the sweeps run the device at other buffer sizes; put back after the second
        // one.
        const auto savedSetup = devices.getAudioDeviceSetup();
        const auto& mix = cycle.playingMix();
        // Counted now, before the effects commit changes what plays. Without a mix the count is 0
        // and the check below fails.
        const int audibleClips = mix != nullptr ? (int) mix->clips.size() : 0;
        const int tracks = (int) project().tracks.size();

        juce::Array<juce::var> mixerRuns, effectsRuns;
        sweepCallbackTiming (workbench, mixerRuns);

        // The first sweep is finished by now, so its timings hold no OSKEN. All inserts go into
        // one commit, which is why the single undo after the second sweep removes them all.
        for (const auto& t : std::vector<lab::Track> (project().tracks))
            (void) lab::addInsert (project(), t.trackId, "osken", -1, nullptr);
        (void) lab::addInsert (project(), lab::masterChannelId, "osken", -1, nullptr);
        cycle.commitEdit (true);
        const auto& effectsMix = cycle.playingMix();
        // Judged while the inserts are still in place, before the undo. It makes sure the sweep
        // times a mix with an effects graph and at least 24 strips, not a plain one.
        const bool effectsReady
            = effectsMix != nullptr && effectsMix->graph && (int) effectsMix->strips.size() >= benchmarkTracks;
        sweepCallbackTiming (workbench, effectsRuns);
        cycle.undo();
        (void) devices.setAudioDeviceSetup (savedSetup, true);

        const auto device = engine.deviceStatusText();
        if (auto* report = proof.run.state.labRunReport.get())
        {
            // The var made below takes shared ownership of this object, so nothing deletes it by
            // hand.
            auto* mixerBenchmark = new juce::DynamicObject();
            mixerBenchmark->setProperty ("audibleClips", audibleClips);
            mixerBenchmark->setProperty ("tracks", tracks);
            mixerBenchmark->setProperty ("device", device);
            mixerBenchmark->setProperty ("runs", mixerRuns);
            mixerBenchmark->setProperty ("note",
                                         "LAB output callback wall time with meters on, 24 audible tracks, monitor muted. "
                                         "maxUnderBudget = the slowest callback finished within one buffer period.");
            report->setProperty ("mixerDeviceBenchmark", juce::var (mixerBenchmark));
        }
        // The timings themselves are not judged here: it takes callbacks in every run and at least
        // 24 clips in the mix.
        check (everyRunCalledBack (mixerRuns) && audibleClips > benchmarkTracks - 1, said::mixerBenchmark);

        if (auto* report = proof.run.state.labRunReport.get())
        {
            auto* effectsBenchmark = new juce::DynamicObject();
            effectsBenchmark->setProperty ("tracks", benchmarkTracks);
            effectsBenchmark->setProperty ("oskenInstances", benchmarkTracks + 1);
            effectsBenchmark->setProperty ("device", device);
            effectsBenchmark->setProperty ("runs", effectsRuns);
            effectsBenchmark->setProperty ("note",
                                           "F4: the same 24-track run with OSKEN on every track and on MASTER (lab-fx-1 path), "
                                           "meters on, monitor muted.");
            report->setProperty ("effectsDeviceBenchmark", juce::var (effectsBenchmark));
        }
        check (effectsReady && everyRunCalledBack (effectsRuns), said::effectsBenchmark);

        // Undone newest first. The inserts went after their sweep, this takes the benchmark tracks
        // and clips, and the next takes the layers. From 2 tracks the count went to 22 and 24, and
        // comes back through 22 to 2. Without layers, a further undo would reach into edits older
        // than this stage.
        cycle.undo();
        if (layersRecorded)
            cycle.undo();
        lab.setViewMode (LabViewMode::edit);
        check (lab.timeline().isVisible() && ! lab.mixer().isVisible(), said::timelineBack);
    }

    // No runs at all is a failure, as nothing was measured. A record without a callbacks entry
    // reads as 0 and fails too; 5 fails and 6 passes, so a device that barely started does not
    // count.
    static bool everyRunCalledBack (const juce::Array<juce::var>& runs)
    {
        if (runs.isEmpty())
            return false;
        for (const auto& record : runs)
            if ((juce::int64) record["callbacks"] <= 5)
                return false;
        return true;
    }

    ProofRun& proof;
    LabWorkspace& lab;
    lab::LabEditCycle& cycle;
    lab::LabEngine& engine;
    // Read at construction, before any step changes the monitor gain, and put back at the end of
    // run().
    const float monitorBefore;
    lab::LabMixerView* mixer = nullptr;
    lab::BounceResult before;
    // Track 0's gain before the stage touches it; the undo checks expect exactly this value again.
    double g0 = 0.0;
    bool layersRecorded = false;
};
} // namespace

// The checks object lives for one call of the stage, so its saved gain, first render and layer
// flag start fresh with each run.
ProofStage mixerStage()
{
    return {"M1 mixer and the two device benchmarks",
            [] (ProofRun& proof) {
                MixerChecks checks (proof);
                checks.run();
            },
            true};
}
} // namespace marrowick
