#include "lab/LabWorkspace.h"
#include "lab/DraggedWavLength.h"
#include "lab/TimelineDrops.h"

#include "lab/ChannelEdits.h"
#include "lab/ControlState.h"
#include "lab/ClipCommands.h"
#include "lab/CrossfadeCommands.h"
#include "lab/LabMenuResults.h"
#include "visual/MenuPopup.h"
#include "model/EffectCatalogue.h"
#include "model/InsertEdits.h"
#include "model/ProjectOperations.h"
#include "model/ProjectQueries.h"

namespace marrowick::lab
{
namespace
{
std::vector<juce::String> idList (const juce::StringArray& ids)
{
    return { ids.begin(), ids.end() };
}
} // namespace

void LabWorkspace::showMenu (const MenuModel& menu, juce::Rectangle<int> screenArea, std::function<void (int)> onChosen)
{
    juce::Component::SafePointer<LabWorkspace> safe (this);
    auto popup = buildPopupMenu (menu);
    popup.setLookAndFeel (&getLookAndFeel());  // the page's look, which its window gives it
    popup.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (screenArea),
                                      [safe, onChosen = std::move (onChosen)] (int id) {
                                          if (safe != nullptr && id != 0)
                                              onChosen (id);
                                      });
}

void LabWorkspace::wireControls()
{
    // The commands at the playhead read it from the cycle, which the timer keeps; a click may
    // come between two ticks.
    const auto atPlayhead = [this] (std::function<void()> command) {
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
            cycle.playheadFrame = engine.position();
            handleTrimMenuResult (id, cycle);
        });
    };
    button (Button::snap).onClick = [this] {
        transportCommands.toggleSnap();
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
        const auto id = clip->clipId;
        showMenu (fitToBarsItems (cycle.project(), clip, 1), button (Button::fit).getScreenBounds(),
                  [this, id] (int choice) { (void) commands::fitToBars (cycle, id, choice - 1); });
    };
    follow.onClick = [this] {
        if (const auto* clip = cycle.selectedClip())
        {
            const auto typed = box (Box::sourceTempo).getText().getDoubleValue();
            (void) commands::setFollowTempo (cycle, clip->clipId, follow.getToggleState(),
                                             typed > 0.0 ? std::optional<double> (typed) : std::nullopt);
        }
    };
    add.onClick = [this] { showSourcePanel(); };

    slider (Slider::zoom).onValueChange = [this] {
        if (! syncingZoom)
            timelineView.zoomAround (pixelsPerSecondForZoomSlider (slider (Slider::zoom).getValue()), engine.position());
    };
    auto& speaker = slider (Slider::speaker);
    speaker.onValueChange = [this, &speaker] { engine.setMonitorGain ((float) juce::jlimit (0.0, 1.0, speaker.getValue())); };
    engine.setMonitorGain ((float) speaker.getValue());
    auto& gain = slider (Slider::clipGain);
    gain.onValueChange = [this, &gain] { commands::setSelectedClipGain (cycle, gain.getValue(), gain.isMouseButtonDown()); };
    gain.onDragEnd = [this] { commands::endSliderDrag (cycle); };
    auto& pan = slider (Slider::trackPan);
    pan.onValueChange = [this, &pan] { commands::setSelectedTrackPan (cycle, pan.getValue(), pan.isMouseButtonDown()); };
    pan.onDragEnd = [this] { commands::endSliderDrag (cycle); };

    box (Box::fadeIn).onChange = [this] { fadeBoxesChanged(); };
    box (Box::fadeOut).onChange = [this] { fadeBoxesChanged(); };
    const auto tempoChanged = [this] {
        transportCommands.tempoBox = box (Box::tempo).getText();
        transportCommands.signatureBox = box (Box::signature).getText();
        transportCommands.applyTempoBoxes();
    };
    box (Box::tempo).onChange = tempoChanged;
    box (Box::signature).onChange = tempoChanged;

    seek.onSeek = [this] (double fraction) { transportCommands.seekToFraction (fraction); };

    sourcePanelView->onChooseFiles = [this] { chooseSoundsToAdd(); };
    sourcePanelView->onClose = [this] {
        sourcePanelView->setVisible (false);
        panelHiddenByDrag = false;
    };
    reviewShelf->onClose = [this] {
        control.dismissReviewShelf();
        reviewShelf->setVisible (false);
        relayout();
        repaint();
    };
    inspectorView->onClose = [this] {
        if (inspectorOn)
            toggleInspector();
    };
    const auto closeBrowser = [this] {
        effectsBrowser->setVisible (false);
        shade.setVisible (false);
    };
    effectsBrowser->onClose = closeBrowser;
    shade.onClick = closeBrowser;
}

void LabWorkspace::fadeBoxesChanged()
{
    (void) commands::applyTypedFades (cycle, box (Box::fadeIn).getText(), box (Box::fadeOut).getText());
}

void LabWorkspace::wireTimeline()
{
    auto& t = timelineView;
    t.getPlayheadFrame = [this] { return engine.position(); };
    t.onSelectClips = [this] (const juce::StringArray& ids) { commands::setSelection (cycle, idList (ids)); };
    t.onSeek = [this] (int64_t frame) { transportCommands.seekTo (frame); };
    t.onMoveClip = [this] (const juce::String& clipId, const juce::String& trackId, int64_t start) {
        const auto placed = commands::placeClipOnTrack (cycle, clipId, trackId, start);
        if (placed.wasOk())
            return;
        const auto at = juce::Desktop::getMousePosition();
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
        showMenu (crossfadeCurveMenu (cycle.project(), a, b), { at.x, at.y, 1, 1 },
                  [this, a, b] (int id) { handleCrossfadeCurveResult (id, cycle, a, b); });
    };
    t.onSetFades = [this] (const juce::String& clipId, int64_t in, int64_t out) { (void) commands::setFades (cycle, clipId, in, out); };
    t.onSplitClip = [this] (const juce::String& clipId, int64_t frame) { (void) commands::splitAt (cycle, clipId, frame); };
    t.onToggleSoloMute = [this] (const juce::String& trackId, bool solo) { commands::toggleTrack (cycle, trackId, solo); };
    t.onTrackGain = [this] (const juce::String& trackId, double dB, bool final) {
        commands::setTrackGainFromHeader (cycle, trackId, dB, final);
    };
    t.onViewChanged = [this] { syncZoomSlider(); };
    t.onLoopRange = [this] (std::pair<int64_t, int64_t> range) {
        (void) transportCommands.setLoopRange (range.first, range.second, true, "Loop range");
    };
    t.onLoopDoubleClick = [this] { transportCommands.toggleLoop(); };
    t.onRulerMode = [this] (bool bars) { transportCommands.setRulerMode (bars); };
    t.onSelectTrack = [this] (const juce::String& trackId) {
        if (actions.selectTrack)
            actions.selectTrack (trackId);
    };
    t.onTrackEffects = [this] (const juce::String& channel) {
        if (! actions.openChannelSettings)
            control.setStatus (pendingFeatureText (PendingFeature::channelSettings), StatusKind::error);
        else if (channel == "MASTER" || findTrack (cycle.project(), channel) != nullptr)
            actions.openChannelSettings (channel, {});
    };
    t.onTrackMenu = [this] (const juce::String&, juce::Rectangle<int>) {
        control.setStatus (pendingFeatureText (PendingFeature::trackMenu), StatusKind::error);
    };
    t.onTrackDragOut = [this] (const juce::String&) { control.setStatus (pendingFeatureText (PendingFeature::stemDragOut), StatusKind::error); };
    t.getTrackMeter = [this] (int index) { return mixerPanel->trackMeter (index); };
    t.onDropSources = [this] (const juce::StringArray& items, const juce::String& trackId, int64_t frame) {
        control.addSoundPaths (items, trackId, frame);
    };
    // Asked on the message thread while the pointer moves: the header is all it reads.
    t.getDragLength = [this] (const juce::String& item) -> int64_t {
        juce::File file;
        const auto path = item.startsWith (timeline::fileDragPrefix) ? item.substring (timeline::fileDragPrefix.length()) : item;
        if (const auto id = timeline::artifactIdOfItem (item); id.isNotEmpty())
        {
            if (const auto* listed = control.listedSource (id))
                file = listed->file;
        }
        else if (juce::File::isAbsolutePath (path))
        {
            file = juce::File (path);
        }
        return file.existsAsFile() ? draggedWavLength (file, cycle.project().projectSampleRate) : 0;
    };
}

void LabWorkspace::showClipMenu (const juce::String& clipId, juce::Point<int> screenPos)
{
    ClipMenuFacts facts;
    facts.onClip = clipId.isNotEmpty();
    facts.clipboardFilled = ! clips.isEmpty();
    const auto local = timelineView.getLocalPoint (nullptr, screenPos).toFloat();
    MenuPointer pointer;
    pointer.laneIndex = std::max (0, timelineView.view.laneAt (local.y));
    pointer.frame = std::max<int64_t> (0, timelineView.view.xToFrame (local.x));
    showMenu (withPendingClipItemsDisabled (clipMenu (cycle.project(), facts)), { screenPos.x, screenPos.y, 1, 1 }, [this, pointer, screenPos] (int id) {
        ClipMenuActions menuActions;
        menuActions.openClipAi = [this, screenPos] (const juce::String& clipId) { openClipAi (clipId, screenPos); };
        menuActions.showPitchTime = [this] { setLowerTab (LowerTab::pitchTime); };
        menuActions.loopToSelection = [this] { transportCommands.loopToSelection(); };
        menuActions.toggleLoop = [this] { transportCommands.toggleLoop(); };
        menuActions.clearLoopRange = [this] { transportCommands.clearLoopRange(); };
        menuActions.runPasteJob = [this] (commands::PasteJob job) { control.runPasteJob (std::move (job)); };
        cycle.playheadFrame = engine.position();
        handleClipMenuResult (id, cycle, clips, pointer, menuActions);
    });
}

void LabWorkspace::wireChannelActions()
{
    auto& a = actions;
    a.getProject = [this]() -> const Project& { return cycle.project(); };
    a.getEffectNode = [this] (const juce::String& insertId) { return cycle.nodeCache.findNode (insertId); };
    a.getMeterState = [this] (const juce::String& channel) -> const MeterState* {
        if (channel != "MASTER" && findTrack (cycle.project(), channel) == nullptr)
            return nullptr;
        return mixerPanel->meterState (channel);
    };
    a.addInsert = [this] (const juce::String& trackId, const juce::String& type) {
        InsertSlot added;
        if (cycle.refused (lab::addInsert (cycle.project(), trackId, type, -1, &added)).failed())
            return;
        cycle.commitEdit (true);
        const auto* effect = findEffectType (type);
        const auto* track = findTrack (cycle.project(), trackId);
        control.setStatus ("Added " + (effect != nullptr ? effect->name : type) + " to " + (track != nullptr ? track->name : trackId)
                       + ". Ctrl+Z takes it out again.",
                   StatusKind::information);
    };
    a.removeInsert = [this] (const juce::String& insertId) { (void) commands::removeEffect (cycle, insertId); };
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
        if (findTrack (cycle.project(), trackId) != nullptr)
            commands::selectTrack (cycle, trackId);
    };
    // Channel Settings, the effect windows, the effects browser and the insert menu arrive with
    // their components; until then these stay empty and their callers skip them.
}

void LabWorkspace::setViewMode (LabViewMode m)
{
    mode = m;
    cycle.project().uiState.mode = m == LabViewMode::edit ? "edit" : "mix";
    button (Button::edit).setToggleState (m == LabViewMode::edit, juce::dontSendNotification);
    button (Button::mix).setToggleState (m == LabViewMode::mix, juce::dontSendNotification);
    relayout();
    repaint();
}

void LabWorkspace::setLowerTab (LowerTab t)
{
    tab = offeredLowerTab (t);
    cycle.project().uiState.shelfTab = lowerTabName (tab);
    relayout();
    repaint();
}

void LabWorkspace::toggleInspector()
{
    inspectorOn = ! inspectorOn;
    button (Button::inspector).setToggleState (inspectorOn, juce::dontSendNotification);
    relayout();
    repaint();
}
} // namespace marrowick::lab
