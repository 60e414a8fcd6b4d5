/*
 * Connects the page's controls, timeline, mixer strips and channel actions to the commands that
 * edit the project, and opens the menus and view modes they lead to. Each wiring method fills
 * callbacks that capture the page and run later, when the user acts. Edits go to the commands with
 * the cycle, while view changes go through transportCommands or the project's uiState and are
 * followed by a sync or a new layout. Menus answer asynchronously, so their callbacks carry ids
 * and look up the project again. The mixer and the insert menu reuse callbacks bound for the
 * timeline and the actions, which must be filled before a strip or that menu is used.
 */
#include "lab/LabWorkspace.h"
#include "lab/DraggedWavLength.h"
#include "lab/TimelineDrops.h"

#include "lab/ChannelEdits.h"
#include "lab/ControlState.h"
#include "lab/ClipCommands.h"
#include "lab/CrossfadeCommands.h"
#include "lab/ViewSettings.h"
#include "lab/mixer/MixerTexts.h"
#include "lab/LabMenuResults.h"
#include "lab/WorkspaceViews.h"
#include "lab/channel/InsertMenu.h"
#include "visual/MenuPopup.h"
#include "model/EffectCatalogue.h"
#include "model/InsertEdits.h"
#include "model/ProjectOperations.h"
#include "model/ProjectQueries.h"

#include <cmath>

namespace marrowick::lab
{
namespace
{
// Keeps the order and any duplicates; an empty list gives an empty vector.
std::vector<juce::String> idList (const juce::StringArray& ids)
{
    return { ids.begin(), ids.end() };
}
} // namespace

void LabWorkspace::showMenu (const MenuModel& menu, juce::Rectangle<int> screenArea, std::function<void (int)> onChosen)
{
    // The menu outlives this call, and the page may be destroyed while it is open. The safe
    // pointer then turns null and onChosen is not run, which is why callers may capture a plain
    // this in the callbacks they pass.
    juce::Component::SafePointer<LabWorkspace> safe (this);
    auto popup = buildPopupMenu (menu);
    popup.setLookAndFeel (&getLookAndFeel());  // the page's look, which its window gives it
    // The area is in screen coordinates: callers pass a button's screen bounds, or a 1 by 1
    // rectangle at the pointer.
    popup.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (screenArea),
                                      [safe, onChosen = std::move (onChosen)] (int id) {
                                          // JUCE reports a menu closed without a choice as 0, so a
                                          // usable item needs an id other than 0 and callbacks
                                          // need not handle dismissal.
                                          if (safe != nullptr && id != 0)
                                              onChosen (id);
                                      });
}

void LabWorkspace::wireControls()
{
    // The commands at the playhead read it from the cycle, which the timer keeps; a click may
    // come between two ticks.
    const auto atPlayhead = [this] (std::function<void()> command) {
        // The returned function owns the command, because atPlayhead's own parameter is gone by
        // the time of the click.
        return [this, command = std::move (command)] {
            cycle.playheadFrame = engine.position();
            command();
        };
    };
    button (Button::edit).onClick = [this] { setViewMode (LabViewMode::edit); };
    button (Button::mix).onClick = [this] { setViewMode (LabViewMode::mix); };
    button (Button::split).onClick = atPlayhead ([this] { (void) commands::splitAtPlayhead (cycle); });
    button (Button::copy).onClick = [this] { (void) commands::copyClips (cycle, clips); };
    button (Button::cut).onClick = [this] { (void) commands::cutClips (cycle, clips); };
    button (Button::undo).onClick = [this] { cycle.undo(); };
    button (Button::fadeIn).onClick = atPlayhead ([this] { (void) commands::fadeToPlayhead (cycle, true); });
    button (Button::fadeOut).onClick = atPlayhead ([this] { (void) commands::fadeToPlayhead (cycle, false); });
    button (Button::trim).onClick = [this] {
        showMenu (trimMenu(), button (Button::trim).getScreenBounds(), [this] (int id) {
            // Read when the choice is made, not when the menu opens, since playback can go on
            // while the menu is showing.
            cycle.playheadFrame = engine.position();
            handleTrimMenuResult (id, cycle);
        });
    };
    button (Button::snap).onClick = [this] {
        transportCommands.toggleSnap();
        // The setting lives in transportCommands.view; the controls that display it are brought in
        // line separately.
        syncViewState();
        repaint();
    };
    button (Button::grid).onClick = [this] {
        showMenu (gridPopup (cycle.project(), transportCommands.view), button (Button::grid).getScreenBounds(),
                  [this] (int id) {
                      applyGridPopupResult (transportCommands, id);
                      syncViewState();
                  });
    };
    button (Button::project).onClick = [this] { showProjectMenu(); };
    button (Button::play).onClick = [this] { transportCommands.togglePlay(); };
    button (Button::stop).onClick = [this] { transportCommands.stopAndReturnToZero(); };
    button (Button::loop).onClick = [this] { transportCommands.toggleLoop(); };
    button (Button::clipTab).onClick = [this] { setLowerTab (LowerTab::clip); };
    button (Button::pitchTimeTab).onClick = [this] { setLowerTab (LowerTab::pitchTime); };
    button (Button::processTab).onClick = [this] { setLowerTab (LowerTab::process); };
    button (Button::fold).onClick = [this] { transportCommands.setLowerPanelHidden (! transportCommands.view.lowerPanelHidden); };
    button (Button::inspector).onClick = [this] { toggleInspector(); };
    button (Button::fit).onClick = [this] {
        const auto* clip = cycle.selectedClip();
        if (clip == nullptr)
            return;
        // The id is kept instead of the pointer, which points into the project and could be stale
        // once the menu answers.
        const auto id = clip->clipId;
        // Menu ids start at 1 because 0 means dismissed, while fitToBars counts from 0: the first
        // item, id 1, is passed as 0.
        showMenu (fitToBarsMenu (cycle.project(), *clip), button (Button::fit).getScreenBounds(),
                  [this, id] (int choice) { (void) commands::fitToBars (cycle, id, choice - 1); });
    };
    follow.onClick = [this] {
        if (const auto* clip = cycle.selectedClip())
        {
            // Text that is empty or does not start with a number reads as 0, and is then passed as
            // no tempo at all. "120.5" is passed as 120.5.
            const auto typed = box (Box::sourceTempo).getText().getDoubleValue();
            (void) commands::setFollowTempo (cycle, clip->clipId, follow.getToggleState(),
                                             typed > 0.0 ? std::optional<double> (typed) : std::nullopt);
        }
    };
    add.onClick = [this] { showSourcePanel(); };

    slider (Slider::zoom).onValueChange = [this] {
        // A change that comes from syncZoomSlider() is ignored; otherwise the slider and the
        // timeline would set each other in turn. A change by the user zooms around the playhead.
        if (! syncingZoom)
            timelineView.zoomAround (pixelsPerSecondForZoomSlider (slider (Slider::zoom).getValue()), engine.position());
    };
    auto& speaker = slider (Slider::speaker);
    // The capture binds to the slider itself, not to the local reference, so it stays valid after
    // this method returns. The same holds for gain and pan below.
    speaker.onValueChange = [this, &speaker] { engine.setMonitorGain ((float) juce::jlimit (0.0, 1.0, speaker.getValue())); };
    // The handler above runs only on later changes, so the slider's starting value is handed to
    // the engine once here.
    engine.setMonitorGain ((float) speaker.getValue());
    auto& gain = slider (Slider::clipGain);
    // The last argument tells the command whether the mouse button is held, that is, whether the
    // value belongs to a drag still going on. onDragEnd then closes the drag with endSliderDrag;
    // without that call the command side would not learn that it is over.
    gain.onValueChange = [this, &gain] { commands::setSelectedClipGain (cycle, gain.getValue(), gain.isMouseButtonDown()); };
    gain.onDragEnd = [this] { commands::endSliderDrag (cycle); };
    auto& pan = slider (Slider::trackPan);
    pan.onValueChange = [this, &pan] { commands::setSelectedTrackPan (cycle, pan.getValue(), pan.isMouseButtonDown()); };
    pan.onDragEnd = [this] { commands::endSliderDrag (cycle); };

    box (Box::fadeIn).onChange = [this] { fadeBoxesChanged(); };
    box (Box::fadeOut).onChange = [this] { fadeBoxesChanged(); };
    // Both texts are handed over whichever box changed, so applyTempoBoxes does not pair a new
    // value with an outdated one.
    const auto tempoChanged = [this] {
        transportCommands.tempoBox = box (Box::tempo).getText();
        transportCommands.signatureBox = box (Box::signature).getText();
        transportCommands.applyTempoBoxes();
    };
    box (Box::tempo).onChange = tempoChanged;
    box (Box::signature).onChange = tempoChanged;

    seek.onSeek = [this] (double fraction) { transportCommands.seekToFraction (fraction); };

    sourcePanelView->onChooseFiles = [this] { chooseSoundsToAdd(); };
    // Clears the same flag as hideSourcePanel(), so that a panel closed by hand does not count as
    // one hidden by a drag.
    sourcePanelView->onClose = [this] {
        sourcePanelView->setVisible (false);
        panelHiddenByDrag = false;
    };
    reviewShelf->onClose = [this] {
        control.dismissReviewShelf();
        // Must come before relayout(): the layout reads the shelf's visibility, and the fold
        // button returns only once the shelf is hidden.
        reviewShelf->setVisible (false);
        relayout();
        repaint();
    };
    inspectorView->onClose = [this] { setInspectorVisible (false); };
    effectsBrowser->onClose = [this] { closeEffectsBrowser(); };
    // With the browser open the shade closes it; a shade left without one stands for the Channel
    // Settings, which it closes.
    shade.onClick = [this] {
        if (effectsBrowser->isVisible())
            closeEffectsBrowser();
        else
            closeChannelWindow();
    };
}

// The two texts go into one command, so changing one box applies the current text of the other as
// well.
void LabWorkspace::fadeBoxesChanged()
{
    (void) commands::applyTypedFades (cycle, box (Box::fadeIn).getText(), box (Box::fadeOut).getText());
}

void LabWorkspace::wireTimeline()
{
    // The callbacks capture the page, not this local reference. Those for solo and mute, track
    // selection, the track menu and track effects also serve the mixer strips, so a change to one
    // of them acts in both places.
    auto& t = timelineView;
    t.getPlayheadFrame = [this] { return engine.position(); };
    t.onSelectClips = [this] (const juce::StringArray& ids) { commands::setSelection (cycle, idList (ids)); };
    t.onSeek = [this] (int64_t frame) { transportCommands.seekTo (frame); };
    t.onMoveClip = [this] (const juce::String& clipId, const juce::String& trackId, int64_t start) {
        // This local is the command's result and hides the member of the same name, which holds
        // the layout.
        const auto placed = commands::placeClipOnTrack (cycle, clipId, trackId, start);
        if (placed.wasOk())
            return;
        const auto at = juce::Desktop::getMousePosition();
        // A refused move is not dropped: its error text heads a menu of ways to go on. The clip,
        // track and start are copied into the callback so that the choice can repeat the same
        // move, and closing the menu leaves the clip where it was.
        showMenu (overlapChoiceMenu (placed.getErrorMessage()), { at.x, at.y, 1, 1 }, [this, clipId, trackId, start] (int id) {
            handleOverlapChoiceResult (id, cycle, clipId, trackId, start);
        });
    };
    t.onMoveClips = [this] (const juce::StringArray& ids, int64_t frames, int tracks, bool duplicate) {
        (void) commands::moveOrDuplicateClips (cycle, idList (ids), frames, tracks, duplicate);
    };
    t.onClipMenu = [this] (const juce::String& clipId, juce::Point<int> at) { showClipMenu (clipId, at); };
    t.onTrimClip = [this] (const juce::String& clipId, bool atStart, int64_t frame) {
        (void) commands::trimEdge (cycle, clipId, atStart, frame);
    };
    t.onStretchClip = [this] (const juce::String& clipId, int64_t length) { (void) commands::stretchClip (cycle, clipId, length); };
    t.onMoveCrossfade = [this] (const juce::String& a, const juce::String& b, int64_t offset) {
        (void) commands::moveCrossfade (cycle, a, b, offset);
    };
    t.onCrossfadeMenu = [this] (const juce::String& a, const juce::String& b, juce::Point<int> at) {
        // Both ids are captured by copy, because the references passed in do not live until the
        // menu answers.
        showMenu (crossfadeCurveMenu (cycle.project(), a, b), { at.x, at.y, 1, 1 },
                  [this, a, b] (int id) { handleCrossfadeCurveResult (id, cycle, a, b); });
    };
    t.onSetFades = [this] (const juce::String& clipId, int64_t in, int64_t out) { (void) commands::setFades (cycle, clipId, in, out); };
    t.onSplitClip = [this] (const juce::String& clipId, int64_t frame) { (void) commands::splitAt (cycle, clipId, frame); };
    t.onToggleSoloMute = [this] (const juce::String& trackId, bool solo) { commands::toggleTrack (cycle, trackId, solo); };
    t.onTrackGain = [this] (const juce::String& trackId, double dB, bool final) {
        commands::setTrackGainFromHeader (cycle, trackId, dB, final);
    };
    // The opposite direction to the zoom slider's own handler: a zoom made in the timeline moves
    // the slider.
    t.onViewChanged = [this] { syncZoomSlider(); };
    t.onLoopRange = [this] (std::pair<int64_t, int64_t> range) {
        (void) transportCommands.setLoopRange (range.first, range.second, true, "Loop range");
    };
    t.onLoopDoubleClick = [this] { transportCommands.toggleLoop(); };
    t.onRulerMode = [this] (bool bars) { transportCommands.setRulerMode (bars); };
    t.onSelectTrack = [this] (const juce::String& trackId) {
        // Looked up at the time of the click, so it does not matter whether the timeline or the
        // channel actions are wired first. Until the action is bound, a click does nothing.
        if (actions.selectTrack)
            actions.selectTrack (trackId);
    };
    t.onTrackEffects = [this] (const juce::String& channel) {
        // The master channel is no track and findTrack would not find it, so it is let through by
        // name. Any other id must still belong to a track in the project.
        if (channel != "MASTER" && findTrack (cycle.project(), channel) == nullptr)
            return;
        actions.openChannelSettings (channel, {});
    };
    t.onTrackMenu = [this] (const juce::String& trackId, juce::Rectangle<int> area) { showTrackMenu (trackId, area); };
    t.onTrackDragOut = [this] (const juce::String& trackId) { startStemDrag (trackId); };
    t.getTrackMeter = [this] (int index) { return mixerPanel->trackMeter (index); };
    t.onDropSources = [this] (const juce::StringArray& items, const juce::String& trackId, int64_t frame) {
        keepPanelHidden = true;
        control.addSoundPaths (items, trackId, frame);
    };
    // Asked on the message thread while the pointer moves: a listed sound's duration, else the
    // header of the file is all it reads.
    t.getDragLength = [this] (const juce::String& item) -> int64_t {
        // The answer is in frames at the project's rate, and 0 stands for a length that could not
        // be found.
        const auto rate = cycle.project().projectSampleRate;
        juce::File file;
        // An item can be a path behind the file prefix, a listed sound's id or a plain absolute
        // path. Anything else leaves the file empty and ends in 0.
        const auto path = item.startsWith (timeline::fileDragPrefix) ? item.substring (timeline::fileDragPrefix.length()) : item;
        if (const auto id = timeline::artifactIdOfItem (item); id.isNotEmpty())
        {
            // A listed sound's length is its duration times the project's rate: 2.5 seconds at
            // 48000 give 120000 frames. The limit of 9.0e18 stays under the largest int64_t, about
            // 9.22e18, so the rounding cannot overflow. A duration that is zero, negative or not
            // finite falls through to the sound's file instead.
            const auto* listed = control.listedSource (id);
            if (listed == nullptr)
                return 0;
            // A Library sound not fetched yet has its duration, not its file.
            if (const auto frames = listed->durationSeconds * rate; std::isfinite (frames) && frames > 0.0 && frames < 9.0e18)
                return (int64_t) std::llround (frames);
            file = listed->file;
        }
        else if (juce::File::isAbsolutePath (path))
        {
            // Reached only for an absolute path, because juce::File does not accept a relative one
            // and asserts on it in debug builds.
            file = juce::File (path);
        }
        // A file that is missing or was not set gives 0 without an attempt to read it.
        return file.existsAsFile() ? draggedWavLength (file, rate) : 0;
    };
}

void LabWorkspace::showClipMenu (const juce::String& clipId, juce::Point<int> screenPos)
{
    ClipMenuFacts facts;
    // An empty id means that the click hit no clip.
    facts.onClip = clipId.isNotEmpty();
    facts.clipboardFilled = ! clips.isEmpty();
    // A null source component makes JUCE treat the point as screen coordinates.
    const auto local = timelineView.getLocalPoint (nullptr, screenPos).toFloat();
    MenuPointer pointer;
    // A click above the first lane counts as lane 0, and one left of the start as frame 0. Both
    // are worked out now, because the view may scroll or zoom while the menu is open and the
    // choice belongs to the place that was clicked.
    pointer.laneIndex = std::max (0, timelineView.view.laneAt (local.y));
    pointer.frame = std::max<int64_t> (0, timelineView.view.xToFrame (local.x));
    // The clicked clip's id is not captured. The actions below that need a clip take its id as
    // their own parameter, handed to them by handleClipMenuResult.
    showMenu (clipMenu (cycle.project(), facts), { screenPos.x, screenPos.y, 1, 1 }, [this, pointer, screenPos] (int id) {
        ClipMenuActions menuActions;
        menuActions.openClipAi = [this, screenPos] (const juce::String& clipId) { openClipAi (clipId, screenPos); };
        menuActions.showPitchTime = [this] { setLowerTab (LowerTab::pitchTime); };
        menuActions.loopToSelection = [this] { transportCommands.loopToSelection(); };
        menuActions.toggleLoop = [this] { transportCommands.toggleLoop(); };
        menuActions.clearLoopRange = [this] { transportCommands.clearLoopRange(); };
        menuActions.runPasteJob = [this] (commands::PasteJob job) { control.runPasteJob (std::move (job)); };
        menuActions.bounceInPlace = [this] (bool mute) { control.rendering().bounceSelectionInPlace (mute); };
        menuActions.renderSelection = [this] { control.rendering().renderSelection(); };
        // The number tells offerClip what to do with the clip: 0 floats it and 1 copies it as a
        // file. offerStem takes the same two values in the track menu.
        menuActions.floatClip = [this] (const juce::String& clipId) { offerClip (clipId, 0); };
        menuActions.copyClipAsFile = [this] (const juce::String& clipId) { offerClip (clipId, 1); };
        // The playhead is refreshed just before the choice is carried out, since commands read it
        // from the cycle and the menu may have been open for a while.
        cycle.playheadFrame = engine.position();
        handleClipMenuResult (id, cycle, clips, pointer, menuActions);
    });
}

void LabWorkspace::showProjectMenu()
{
    showMenu (control.projectMenuModel(), button (Button::project).getScreenBounds(),
              [this] (int id) { control.handleProjectMenuResult (id); });
}

void LabWorkspace::showTrackMenu (const juce::String& trackId, juce::Rectangle<int> screenArea)
{
    // Whether a render is in progress is asked when the menu is built, so the items reflect that
    // moment and do not change while the menu is open.
    const auto menu = trackMenu (cycle.project(), trackId, control.rendering().inProgress());
    if (menu.empty())
        return;
    // trackId is copied, since the caller's string may be gone when the menu answers. The actions
    // are built only once an item has been chosen.
    showMenu (menu, screenArea, [this, trackId] (int id) {
        TrackMenuActions menuActions;
        menuActions.channelSettings = [this] (const juce::String& track) { actions.openChannelSettings (track, {}); };
        menuActions.addEffect = [this] (const juce::String& track) {
            // This action is optional: while it is not bound, choosing the item does nothing.
            if (actions.showAddEffect)
                actions.showAddEffect (track);
        };
        menuActions.renderStem = [this] (const juce::String& track) { control.stems().renderStem (track); };
        menuActions.exportStem = [this] (const juce::String& track) { chooseStemExport (track); };
        menuActions.bounceTrack = [this] (const juce::String& track) { control.rendering().bounceTrackInPlace (track, false); };
        menuActions.floatStem = [this] (const juce::String& track) { offerStem (track, 0); };
        menuActions.copyStemAsFile = [this] (const juce::String& track) { offerStem (track, 1); };
        control.handleTrackMenuResult (id, trackId, std::move (menuActions));
    });
}

void LabWorkspace::wireChannelActions()
{
    auto& a = actions;
    // The return type has to be written out: without it the lambda would return the project by
    // value, and the reference handed to the caller would refer to a temporary copy.
    a.getProject = [this]() -> const Project& { return cycle.project(); };
    a.getEffectNode = [this] (const juce::String& insertId) { return cycle.nodeCache.findNode (insertId); };
    // The written return type lets the lambda return both nullptr and a meter pointer.
    a.getMeterState = [this] (const juce::String& channel) -> const MeterState* {
        // A track no longer in the project gets no meter, without asking the mixer panel, which
        // might still hold a state for it.
        if (channel != "MASTER" && findTrack (cycle.project(), channel) == nullptr)
            return nullptr;
        return mixerPanel->meterState (channel);
    };
    a.addInsert = [this] (const juce::String& trackId, const juce::String& type) { addEffect (trackId, type); };
    a.removeInsert = [this] (const juce::String& insertId) { (void) commands::removeEffect (cycle, insertId); };
    // moveInsert works out the change from the current project, and commitOrRefuse decides whether
    // it becomes the new one. The project is not altered in place.
    a.moveInsert = [this] (const juce::String& insertId, int index) {
        (void) cycle.commitOrRefuse (lab::moveInsert (cycle.project(), insertId, index));
    };
    a.setInsertBypassed = [this] (const juce::String& insertId, bool bypassed) {
        (void) commands::setEffectBypassed (cycle, insertId, bypassed);
    };
    a.setEffectParam = [this] (const juce::String& insertId, const juce::String& param, double value, bool final) {
        (void) commands::setEffectParameter (cycle, insertId, param, value, final);
    };
    a.setChannelEq = [this] (const juce::String& channel, const ChannelEq& eq, bool final) {
        commands::setChannelEq (cycle, channel, eq, final);
    };
    a.setGain = [this] (const juce::String& channel, double dB, bool final) { commands::setChannelGain (cycle, channel, dB, final); };
    a.setPan = [this] (const juce::String& trackId, double pan, bool final) { commands::setTrackPan (cycle, trackId, pan, final); };
    a.toggleTrack = [this] (const juce::String& trackId, bool solo) { commands::toggleTrack (cycle, trackId, solo); };
    a.selectTrack = [this] (const juce::String& trackId) {
        // An id that names no track, the master channel's included, leaves the selection as it is.
        if (findTrack (cycle.project(), trackId) != nullptr)
            commands::selectTrack (cycle, trackId);
    };
    a.showInsertMenu = [this] (const juce::String& insertId, juce::Point<int> screenPos) {
        const auto* slot = findInsert (cycle.project(), insertId);
        if (slot == nullptr)
            return;
        // Copied, because slot points into the project and may be stale when the menu answers. The
        // result handler therefore works from the state the menu was built with.
        const bool bypassed = slot->bypass;
        // The last argument tells the menu whether an effect editor is bound at all.
        showMenu (insertMenu (cycle.project(), insertId, bool (actions.openEffectEditor)), { screenPos.x, screenPos.y, 1, 1 }, [this, insertId, bypassed] (int id) {
            InsertMenuActions menuActions;
            // These copy the page's own actions when the item is chosen, so the menu's edits take
            // the same way as those made through the actions directly.
            menuActions.edit = actions.openEffectEditor;
            menuActions.setBypassed = actions.setInsertBypassed;
            menuActions.move = actions.moveInsert;
            menuActions.remove = actions.removeInsert;
            handleInsertMenuResult (id, cycle.project(), insertId, bypassed, menuActions);
        });
    };
    // openChannelSettings is bound with the Channel Settings window (LabWorkspaceChannelSettings.cpp).
}

void LabWorkspace::wireMixer()
{
    // Several callbacks below call the timeline's callbacks at the moment of use. The two wiring
    // methods may run in either order, but both must have run before a strip is used: calling an
    // empty std::function throws.
    auto& m = *mixerPanel;
    m.onTrackGain = [this] (const juce::String& trackId, double dB, bool final) { commands::setTrackGain (cycle, trackId, dB, final); };
    m.onTrackPan = [this] (const juce::String& trackId, double pan, bool final) { commands::setTrackPan (cycle, trackId, pan, final); };
    m.onMasterGain = [this] (double dB, bool final) {
        commands::setChannelGain (cycle, masterChannelId, dB, final);
        // Only the final value writes a status sentence, so a drag does not replace the message at
        // each step. The sentence reads the gain back from the project and so shows what was
        // stored, not what was asked for.
        if (final)
            control.setStatus (masterGainStatus (cycle.project().masterGainDb), StatusKind::information);
    };
    // The strips act as the timeline's headers do, through the same bindings.
    m.onTrackToggle = [this] (const juce::String& trackId, bool solo) { timelineView.onToggleSoloMute (trackId, solo); };
    m.onTrackSelected = [this] (const juce::String& trackId) { timelineView.onSelectTrack (trackId); };
    m.onTrackMenu = [this] (const juce::String& trackId, juce::Rectangle<int> area) { timelineView.onTrackMenu (trackId, area); };
    m.onOpenChannelSettings = [this] (const juce::String& channel) { timelineView.onTrackEffects (channel); };
    m.onStemDragOut = [this] (const juce::String& trackId) { startStemDrag (trackId); };
    m.onPanEntry = [this] (const juce::String& trackId) { control.showPanEntry (trackId); };
    m.onDensityChanged = [this] (bool narrow) {
        // Stored with the project as text, not as a flag.
        setViewSetting (cycle.project(), "mixDensity", narrow ? "narrow" : "wide");
    };
}

void LabWorkspace::setViewMode (LabViewMode m)
{
    mode = m;
    // Written straight into the project's uiState instead of through a command, next to the member
    // that the layout and the timer read. The two have to change together.
    cycle.project().uiState.mode = viewModeName (m);
    // Set without notification, because the buttons' onClick handlers call this method.
    button (Button::edit).setToggleState (m == LabViewMode::edit, juce::dontSendNotification);
    button (Button::mix).setToggleState (m == LabViewMode::mix, juce::dontSendNotification);
    // Whatever held the keys (a box being typed in) gives them back, so they reach the page.
    juce::Component::unfocusAllComponents();
    relayout();
    if (m == LabViewMode::mix)
    {
        // Laid out first, so the mixer knows which strips its width shows.
        const auto target = cycle.focusedTrackIdText();
        mixerPanel->syncProject (cycle.project(), target);
        // With no focused track the strips stay scrolled where they are.
        if (target.isNotEmpty())
            mixerPanel->revealStrip (target);
        mixerPanel->repaint();
    }
    control.setStatus (viewModeStatus (m), StatusKind::information);
    repaint();
}

void LabWorkspace::setLowerTab (LowerTab t)
{
    const auto choice = lowerTabChoice (t);
    // The tab shown and the name stored both come from lowerTabChoice, so the code below tests tab
    // and not the argument, which need not be the same.
    tab = choice.shown;
    cycle.project().uiState.shelfTab = choice.storedName;
    if (tab == LowerTab::process)
        processShelf->showTrack (cycle.focusedTrackIdText());
    control.pitchTime().syncPanel (false);
    relayout();
    refreshWorkspace();
}

void LabWorkspace::setInspectorVisible (bool visible)
{
    inspectorOn = visible;
    // A notification would run the button's onClick, which toggles the inspector and would undo
    // the change being made.
    button (Button::inspector).setToggleState (visible, juce::dontSendNotification);
    inspectorView->showTrack (cycle.focusedTrackIdText());
    // Called explicitly, because relayout() reaches the inspector through setBounds, which
    // triggers resized() only when the size changes. New content at the same size would otherwise
    // keep the old arrangement.
    inspectorView->resized();
    relayout();
    control.setStatus (inspectorStatus (visible), StatusKind::information);
}

void LabWorkspace::toggleInspector()
{
    // Toggles the stored wish, not the component's visibility, which the layout decides and which
    // may differ from it.
    setInspectorVisible (! inspectorOn);
}
} // namespace marrowick::lab
