/*
 * Carries out the playback, loop, snap, grid, ruler and tempo commands as changes to the project,
 * the engine and a small view state. Grid, ruler and loop-switch settings are written to the
 * project first and read back by syncViewSettings, which fills the view state and hands the loop
 * to the engine. Snapping and grid lines live in the view state alone. Loop range and tempo edits
 * end in the edit cycle's commitEdit, while the other commands sync or refresh without it. The
 * free functions at the end convert zoom slider values, grid labels and menu ids.
 */
#include "lab/LabTransport.h"

#include "core/ValueText.h"
#include "lab/LabTexts.h"
#include "lab/ViewSettings.h"
#include "model/ClipPlacement.h"
#include "model/ProjectQueries.h"
#include "model/TempoEdits.h"
#include "model/TempoGrid.h"

#include <algorithm>
#include <cmath>

namespace marrowick::lab
{
namespace
{
const juce::String rangeDash { juce::CharPointer_UTF8 (" \xe2\x80\x93 ") };

juce::String rangeText (const Project& project, int64_t start, int64_t end)
{
    return positionText (project, start) + rangeDash + positionText (project, end);
}

juce::String projectTempoText (const Project& project)
{
    // No tempo gives an empty text, which is also what the source panel's field then shows as long
    // as nobody has typed in it.
    return project.tempoBpm.has_value() ? formatNumber (*project.tempoBpm) : juce::String();
}

// A clip without pitch/time settings counts as not following. The number only serves the status
// text of applyTempoBoxes.
int followingClipCount (const Project& project)
{
    int count = 0;
    for (const auto& track : project.tracks)
        for (const auto& clip : track.clips)
            if (const auto settings = pitchTimeSettings (clip); settings.has_value() && settings->followTempo)
                ++count;
    return count;
}
} // namespace

LabTransport::LabTransport (LabEditCycle& c) : cycle (c)
{
}

void LabTransport::syncViewSettings()
{
    const auto& project = cycle.project();
    // This can be true while the project has no tempo, so whoever draws the ruler has to ask for a
    // tempo as well.
    view.barsRuler = viewSettingText (project, "rulerMode", "time") == "bars";
    view.gridLabel = viewSettingText (project, "gridResolution", "BEAT");
    // Without a tempo the step keeps its previous value, so gridStep alone does not tell whether
    // there is a musical grid.
    if (project.tempoBpm.has_value())
        view.gridStep = gridStepFor (view.gridLabel, project.numerator, project.denominator);
    // The switch and the range are stored separately. With the switch on but no range, the engine
    // gets 0 to 0, which its rule below treats as no loop.
    view.loopOn = loopEnabled (project);
    // The engine loops only when on and 0 <= start < end.
    if (project.renderRange.has_value())
        cycle.engine.setLoop (project.renderRange->startFrame, project.renderRange->endFrame, view.loopOn);
    else
        cycle.engine.setLoop (0, 0, view.loopOn);

    // A tempo the user typed into the source panel stays; one the sync wrote follows the project.
    const auto tempo = projectTempoText (project);
    // If the last sync wrote 120 and the field still says 120, a project change to 90 puts 90
    // there. Had the user typed 100, it would differ from 120 and stay.
    if (view.sourceTempoText.isEmpty() || view.sourceTempoText == view.lastSyncedTempoText)
        view.sourceTempoText = tempo;
    // Has to come after the test above, which needs the text of the previous sync. Stored earlier,
    // an untouched field would look typed over and stop following.
    view.lastSyncedTempoText = tempo;
    if (hooks.updateGenerateButton)
        hooks.updateGenerateButton();

    const bool wide = viewSettingText (project, "mixDensity", "narrow") == "wide";
    // Syncs are frequent, so the mixer is laid out again only when the density really changed. The
    // flag is set before the hook runs, so the layout can already read it.
    if (wide != view.mixWide)
    {
        view.mixWide = wide;
        if (hooks.relayoutMixer)
            hooks.relayoutMixer();
    }
    view.lowerPanelHidden = viewSettingText (project, "lowerPanel", "open") == "hidden";
}

void LabTransport::togglePlay()
{
    if (cycle.engine.isPlaying())
        cycle.engine.stop();
    else if (! cycle.engine.hasOutputDevice())
        // Nothing would call back: the playhead would stand still behind a "Pause" button.
        cycle.setStatus (LabEngine::noOutputDeviceText(), StatusKind::error);
    else
    {
        // The audition is stopped before the engine starts, so that the two are not heard
        // together.
        if (hooks.isAuditionPlaying && hooks.isAuditionPlaying() && hooks.stopAudition)
            hooks.stopAudition();
        // This only warns: playback starts in any case, and without a mix there is nothing to warn
        // about.
        if (const auto& mix = cycle.playingMix(); mix != nullptr && ! mix->missingClipIds.empty())
            cycle.setStatus ("Playing without clips whose media is missing (they are not replaced by silence in a bounce)",
                             StatusKind::error);
        cycle.engine.play();
    }
    // Runs on the refused path too, so the controls match the engine whatever happened above.
    cycle.refreshControls();
}

void LabTransport::stopAndReturnToZero()
{
    cycle.engine.stopAndRewind();
    cycle.refreshControls();
}

void LabTransport::seekToFraction (double fraction)
{
    // A length of 0 counts as 1 frame. In a project of 480000 frames, fraction 0.5 seeks to frame
    // 240000.
    const auto length = std::max<int64_t> (1, projectEndFrame (cycle.project()));
    seekTo (roundToFrames (fraction * (double) length));
}

void LabTransport::seekTo (int64_t frame)
{
    cycle.engine.seek (frame);
    cycle.refreshControls();
}

// With a range stored it flips the switch, with only a selection it makes that the range and turns
// the loop on, and with neither it just explains itself.
void LabTransport::toggleLoop()
{
    auto& project = cycle.project();
    if (project.renderRange.has_value())
    {
        setLoopEnabled (project, ! loopEnabled (project));
        // The engine learns of the flipped switch here, through the setLoop call in the sync, as
        // no edit is committed on this path.
        syncViewSettings();
        cycle.refreshControls();
        const auto range = *project.renderRange;
        cycle.setStatus (loopEnabled (project) ? "Loop on: playback cycles " + rangeText (project, range.startFrame, range.endFrame)
                                                     + ". Render and Export render this range."
                                               : juce::String ("Loop off: playback runs to the end. Render and Export render the whole project."),
                         StatusKind::information);
        return;
    }
    if (! project.uiState.selectedClipIds.empty())
    {
        loopToSelection();
        return;
    }
    cycle.setStatus ("No loop range yet: drag on the ruler's top strip, or select clips and press P.", StatusKind::error);
}

// Frames in, result out: a refused range returns before the switch is touched or an edit
// committed. With switchOn false the loop stays on or off as it was, and the status text says
// which.
juce::Result LabTransport::setLoopRange (int64_t start, int64_t end, bool switchOn, const juce::String& label)
{
    auto& project = cycle.project();
    // The namespace is spelled out because the member function of the same name would otherwise
    // hide the free one.
    const auto result = lab::setLoopRange (project, RenderRange { start, end });
    if (cycle.refused (result).failed())
        return result;
    if (switchOn)
        setLoopEnabled (project, true);
    cycle.commitEdit (true);
    cycle.setStatus (label + " " + rangeText (project, start, end)
                         + (loopEnabled (project) ? ": loop on. Render and Export render this range." : ": loop off."),
                     StatusKind::information);
    return result;
}

void LabTransport::loopToSelection()
{
    const auto& project = cycle.project();
    const auto& selection = project.uiState.selectedClipIds;
    // Empty until a selected id is found in the project; ids without a clip are skipped. Clips at
    // 96000 and 48000 give 96000 first and then 48000.
    std::optional<int64_t> start;
    for (const auto& id : selection)
        if (const auto* clip = findClip (project, id))
            start = std::min (start.value_or (clip->timelineStartFrame), clip->timelineStartFrame);
    if (! start.has_value())
    {
        cycle.setStatus ("Select clips first: P sets the loop range to the selection.", StatusKind::error);
        return;
    }
    setLoopRange (*start, selectionEndFrame (project, selection), true, "Loop set to the selection:");
}

// Passes an empty range, so the next sync hands the engine 0 to 0 and nothing loops, whatever the
// switch says.
void LabTransport::clearLoopRange()
{
    (void) lab::setLoopRange (cycle.project(), std::nullopt);
    cycle.commitEdit (true);
    cycle.setStatus ("Loop range cleared. Render and Export render the whole project.", StatusKind::information);
}

void LabTransport::toggleSnap()
{
    view.snapEnabled = ! view.snapEnabled;
    cycle.setStatus (view.snapEnabled ? snapDescription() : juce::String ("Snap off: free frame placement"), StatusKind::information);
}

juce::String LabTransport::snapDescription() const
{
    if (cycle.project().tempoBpm.has_value())
        return "Snap on: " + view.gridLabel + " grid, plus clip edges, zero and playhead within 8 px (Shift bypasses)";
    return "Snap on: clip edges, zero and playhead. Set a project tempo for a bars/beats grid.";
}

// The label must reach the project before the sync, which reads both gridLabel and gridStep back
// from there. The status comes last because snapDescription uses the refreshed label.
void LabTransport::setGridResolution (const juce::String& label)
{
    setViewSetting (cycle.project(), "gridResolution", label);
    syncViewSettings();
    if (view.snapEnabled)
        cycle.setStatus (snapDescription(), StatusKind::information);
    cycle.refreshControls();
}

void LabTransport::setRulerMode (bool bars)
{
    auto& project = cycle.project();
    // Only the way to bars needs a tempo; going back to time is possible without one.
    if (bars && ! project.tempoBpm.has_value())
    {
        cycle.setStatus ("Set a project tempo (next to the clock) to use the bars and beats ruler.", StatusKind::error);
        return;
    }
    setViewSetting (project, "rulerMode", bars ? "bars" : "time");
    syncViewSettings();
    cycle.refreshControls();
}

void LabTransport::setLowerPanelHidden (bool hidden)
{
    // Flag and saved setting are written together, so the layout hook sees the new state without a
    // full sync.
    view.lowerPanelHidden = hidden;
    setViewSetting (cycle.project(), "lowerPanel", hidden ? "hidden" : "open");
    if (hooks.relayoutWorkspace)
        hooks.relayoutWorkspace();
}

void LabTransport::toggleGridLines()
{
    view.gridLinesShown = ! view.gridLinesShown;
    if (hooks.repaintTimeline)
        hooks.repaintTimeline();
}

// Tries the typed values on a copy of the project and moves the copy in only if it was accepted
// and differs. Refused or unchanged input therefore commits no edit, but still refreshes the
// controls.
void LabTransport::applyTempoBoxes()
{
    const auto tempoText = tempoBox.trim();
    const auto signatureText = signatureBox.trim();
    const auto& before = cycle.project();

    std::optional<double> tempo;
    // An empty box, or a text starting with "not" in upper or lower case, means no tempo, so "Not
    // set" clears it.
    if (tempoText.isNotEmpty() && ! tempoText.startsWithIgnoreCase ("not"))
    {
        // Only the part before the first space is read: "120 BPM" gives 120, while "abc" gives 0
        // and is turned down. Other positive values are left to setTempoAndTimeSignature to accept
        // or refuse.
        const auto value = tempoText.upToFirstOccurrenceOf (" ", false, false).getDoubleValue();
        if (! (value > 0.0))
        {
            cycle.setStatus ("Type a tempo from 10 to 400 BPM, or choose Not set.", StatusKind::error);
            cycle.refreshControls();
            return;
        }
        tempo = value;
    }

    // A signature text without a slash keeps the project's metre, or 4/4 if it has none yet.
    int numerator = before.hasTimeSignature ? before.numerator : 4;
    int denominator = before.hasTimeSignature ? before.denominator : 4;
    if (signatureText.containsChar ('/'))
    {
        numerator = signatureText.upToFirstOccurrenceOf ("/", false, false).trim().getIntValue();
        denominator = signatureText.fromFirstOccurrenceOf ("/", false, false).trim().getIntValue();
    }

    auto copy = before;
    if (cycle.refused (setTempoAndTimeSignature (copy, tempo, numerator, denominator)).failed())
    {
        cycle.refreshControls();
        return;
    }
    const bool sameSignature = before.hasTimeSignature == copy.hasTimeSignature && before.numerator == copy.numerator
                               && before.denominator == copy.denominator;
    if (before.tempoBpm == copy.tempoBpm && sameSignature)
    {
        cycle.refreshControls();
        return;
    }

    const auto following = followingClipCount (copy);
    // Read before the move below: before refers to the live project, so afterwards it would
    // already show the new tempo and this could not be true.
    const bool firstTempo = ! before.tempoBpm.has_value() && copy.tempoBpm.has_value();
    cycle.project() = std::move (copy);
    auto& project = cycle.project();
    // Only the first tempo switches the ruler to bars; a later change leaves the user's choice. It
    // is set before commitEdit so that it belongs to the same edit.
    if (firstTempo)
        setViewSetting (project, "rulerMode", "bars");
    cycle.commitEdit (true);

    if (! project.tempoBpm.has_value())
    {
        cycle.setStatus ("Tempo cleared: time ruler and time-based snapping. No audio moved.", StatusKind::information);
        return;
    }
    auto text = "Tempo " + formatNumber (*project.tempoBpm) + " BPM  " + juce::String (project.numerator) + "/"
                + juce::String (project.denominator) + ": the ruler and grid follow. ";
    if (following > 0)
        text << following << (following == 1 ? " clip follows" : " clips follow")
             << " the tempo (bar position and musical length kept); other audio did not move.";
    else
        text << "No audio moved or stretched.";
    cycle.setStatus (text, StatusKind::information);
}

// Fills the boxes as if typed, so both ways share one set of checks. A tempo of 97.5 becomes
// "97.500 BPM" and is read back as 97.5; finer than three decimals is rounded off.
void LabTransport::setTempoBoxes (std::optional<double> tempo, int numerator, int denominator)
{
    tempoBox = tempo.has_value() ? juce::String (*tempo, 3) + " BPM" : juce::String ("Not set");
    signatureBox = juce::String (numerator) + "/" + juce::String (denominator);
    applyTempoBoxes();
}

double zoomSliderValue (double pixelsPerSecond)
{
    return std::log (pixelsPerSecond * 0.5) / std::log (10000.0);
}

// The exact inverse of zoomSliderValue: 0.5 gives 2 * 100 = 200. Change the constants of both
// together.
double pixelsPerSecondForZoomSlider (double value)
{
    return 2.0 * std::pow (10000.0, value);
}

// In 6/8 a BAR is 0.75 and a beat 0.125. BEAT and unknown labels share the last line. The
// denominator must not be 0.
double gridStepFor (const juce::String& label, int numerator, int denominator)
{
    if (label == "BAR")
        return (double) numerator / (double) denominator;
    if (label == "1/8")
        return 0.125;
    if (label == "1/16")
        return 0.0625;
    if (label == "1/32")
        return 0.03125;
    return 1.0 / (double) denominator;
}

// The ids are a contract with applyGridPopupResult: 10 to 14 for the grids, 20 and 21 for the
// ruler, 30 for the lines. Without a tempo the grid and bars entries stay visible but disabled.
MenuModel gridPopup (const Project& project, const TransportViewState& view)
{
    const bool tempo = project.tempoBpm.has_value();
    const bool bars = barsRulerActive (project);
    const auto label = viewSettingText (project, "gridResolution", "BEAT");
    MenuModel menu;
    auto add = [&menu] (int id, const juce::String& text, bool enabled, bool ticked) {
        menu.push_back (menuItem (id, text, enabled, ticked));
    };
    auto header = [&menu] (const juce::String& text) { menu.push_back (menuHeader (text)); };
    auto separator = [&menu] { menu.push_back (menuSeparator()); };

    header (tempo ? "SNAP GRID" : "SNAP GRID (SET A TEMPO FIRST)");
    // Same order as the label array in applyGridPopupResult, as the id is just 10 plus the
    // position: "1/8" is third and gets 12.
    const std::pair<const char*, const char*> grids[] { { "BAR", "Bar" }, { "BEAT", "Beat" }, { "1/8", "1/8 note" },
                                                        { "1/16", "1/16 note" }, { "1/32", "1/32 note" } };
    int id = 10;
    for (const auto& [name, text] : grids)
        add (id++, text, tempo, tempo && label == name);
    separator();
    header ("RULER");
    add (20, "Time (min:sec)", true, ! bars);
    add (21, "Bars and beats", tempo, bars);
    separator();
    add (30, "Show grid lines", true, view.gridLinesShown);
    return menu;
}

// An id outside the known ones does nothing.
void applyGridPopupResult (LabTransport& transport, int id)
{
    static const char* const grids[] { "BAR", "BEAT", "1/8", "1/16", "1/32" };
    if (id >= 10 && id <= 14)
        transport.setGridResolution (grids[id - 10]);
    else if (id == 20 || id == 21)
        transport.setRulerMode (id == 21);
    else if (id == 30)
        transport.toggleGridLines();
}
} // namespace marrowick::lab
