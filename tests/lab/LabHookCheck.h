/*
 * Collects the names of the callbacks that a LAB page has left empty and returns them as a list,
 * so a test can compare it with an empty list and print what is missing. Tables pair a name with
 * whether that callback is set, and a loop keeps the names that are not. The page's buttons,
 * sliders and boxes are walked by their enumerations instead. Compile-time size checks guard the
 * tables against structures that gain a member. The answer describes the moment of the call, so
 * the page must be fully wired before it is asked.
 */
#pragma once

// The names of the hooks a LAB page (with its controller, timeline and channel actions) has left
// empty. A hook left empty is skipped without a word, so a view that misses a change would go
// unnoticed; the page's own tests and the program's composition test both ask this.

#include "lab/LabWorkspace.h"

#include <functional>
#include <utility>

namespace labtest
{
namespace hookcheck
{
// The unit for the size checks. They rely on std::function having the same size whatever its
// signature, as it has in the usual standard libraries, so hooks with different parameters can be
// counted by dividing the size.
constexpr size_t hook = sizeof (std::function<void()>);
// Each structure holds hooks only, all of them named below: a new one changes its size and stops
// the build here until it is added to the list.
static_assert (sizeof (marrowick::lab::LabMixerCallbacks) == 10 * hook);
// Eleven hooks, listed from repaintPage to rendersListed. A twelfth makes the structure one unit
// larger and stops the build. The size shows that something was added but not what, so the name
// has to go into the table along with the new number here.
static_assert (sizeof (marrowick::lab::LabController::Hooks) == 11 * hook);
static_assert (sizeof (marrowick::lab::LabEditCycle::Hooks) == 8 * hook);
// These six stand in two groups in the table: three before the mixer's entries and three after
// them, from relayoutWorkspace to updateGenerateButton. Count both groups when changing the
// number.
static_assert (sizeof (marrowick::lab::LabTransport::Hooks) == 6 * hook);
static_assert (sizeof (marrowick::lab::WorkspacePitchTime::Hooks) == 5 * hook);
static_assert (sizeof (marrowick::lab::LabProjectOpening::Hooks) == 1 * hook);
// Fifteen of these run from getProject to openEffectEditor; the other two, showInsertMenu and
// openChannelSettings, stand near the end of the table.
static_assert (sizeof (marrowick::lab::ChannelActions) == 17 * hook);
// These thirteen are not in the page's table. unboundHandOff lists them, because the host fills
// them in and not the page.
static_assert (sizeof (marrowick::lab::LabHandOffCallbacks) == 13 * hook);
// Services are shared pointers and not functions, so they are measured in another unit, and the
// table tests them against nullptr.
static_assert (sizeof (marrowick::lab::LabController::Services) == 3 * sizeof (std::shared_ptr<int>));
static_assert (sizeof (marrowick::lab::WorkspaceRenders::Hooks) == 4 * hook);
// The timeline, the source panel, the render card, the channel window and the shelf have no size
// check in this list. A callback added to one of those compiles without complaint and has to be
// put into its table by hand.
static_assert (sizeof (marrowick::lab::WorkspaceStems::Hooks) == 2 * hook);
} // namespace hookcheck

// Returns an empty array when everything asked about is set. Otherwise the names come in table
// order, followed by buttons, sliders and boxes. It tests that a function is there and does not
// call it, so a hook bound to the wrong action still passes.
inline juce::StringArray unboundLabHooks (marrowick::lab::LabWorkspace& w)
{
    auto& c = w.controller();
    // The hooks are held by reference, so the table reads what the page holds now and copies no
    // function objects.
    const auto& page = c.hooks;
    const auto& cycle = w.editCycle().hooks;
    const auto& transport = w.transport().hooks;
    const auto& t = w.timeline();
    const auto& a = w.channelActions();
    const auto& renders = c.rendering().hooks;
    const auto& stems = c.stems().hooks;
    auto& card = w.renderCardView();
    // Naming the callbacks structure as the type keeps the entries to the members that the size
    // check counts. Their names carry the prefix "mixer." because the timeline has an onTrackGain
    // and an onTrackMenu too.
    const marrowick::lab::LabMixerCallbacks& m = w.mixer();
    // std::function converts to bool only explicitly, hence the bool (...) around each one. The
    // flags are worked out here, once; a hook set after this line would still be reported. The
    // array takes its length from the entries, so adding a line is enough.
    const std::pair<const char*, bool> hooks[] = {
        { "repaintPage", bool (page.repaintPage) },
        { "projectStarted", bool (page.projectStarted) },
        { "projectOpened", bool (page.projectOpened) },
        { "zoomToFit", bool (page.zoomToFit) },
        { "peaksArrived", bool (page.peaksArrived) },
        { "generationStatusChanged", bool (page.generationStatusChanged) },
        { "sourceEntriesChanged", bool (page.sourceEntriesChanged) },
        { "storeViewPosition", bool (page.storeViewPosition) },
        { "reviewShelfChanged", bool (page.reviewShelfChanged) },
        { "sourcePeaksArrived", bool (page.sourcePeaksArrived) },
        { "rendersListed", bool (page.rendersListed) },
        { "refreshControls", bool (cycle.refreshControls) },
        { "syncViewSettings", bool (cycle.syncViewSettings) },
        { "rereadPitchTime", bool (cycle.rereadPitchTime) },
        { "renderPitchTime", bool (cycle.renderPitchTime) },
        { "refreshInspector", bool (cycle.refreshInspector) },
        { "refreshEffectEditors", bool (cycle.refreshEffectEditors) },
        { "ensureProjectFolder", bool (cycle.ensureProjectFolder) },
        { "scrollToTrack", bool (cycle.scrollToTrack) },
        { "isAuditionPlaying", bool (transport.isAuditionPlaying) },
        { "stopAudition", bool (transport.stopAudition) },
        { "relayoutMixer", bool (transport.relayoutMixer) },
        { "mixer.onTrackGain", bool (m.onTrackGain) },
        { "mixer.onTrackPan", bool (m.onTrackPan) },
        { "mixer.onTrackToggle", bool (m.onTrackToggle) },
        { "mixer.onTrackSelected", bool (m.onTrackSelected) },
        { "mixer.onTrackMenu", bool (m.onTrackMenu) },
        { "mixer.onPanEntry", bool (m.onPanEntry) },
        { "mixer.onMasterGain", bool (m.onMasterGain) },
        { "mixer.onDensityChanged", bool (m.onDensityChanged) },
        { "mixer.onOpenChannelSettings", bool (m.onOpenChannelSettings) },
        { "mixer.onStemDragOut", bool (m.onStemDragOut) },
        { "relayoutWorkspace", bool (transport.relayoutWorkspace) },
        { "repaintTimeline", bool (transport.repaintTimeline) },
        { "updateGenerateButton", bool (transport.updateGenerateButton) },
        { "pendingChanged", bool (c.pitchTime().hooks.pendingChanged) },
        { "panelChanged", bool (c.pitchTime().hooks.panelChanged) },
        { "playAudition", bool (c.pitchTime().hooks.playAudition) },
        { "isAuditionPlaying", bool (c.pitchTime().hooks.isAuditionPlaying) },
        { "auditionPosition", bool (c.pitchTime().hooks.auditionPosition) },
        { "projectAdopted", bool (c.opening().hooks.projectAdopted) },
        { "getPlayheadFrame", bool (t.getPlayheadFrame) },
        { "onSelectClips", bool (t.onSelectClips) },
        { "onSeek", bool (t.onSeek) },
        { "onMoveClip", bool (t.onMoveClip) },
        { "onMoveClips", bool (t.onMoveClips) },
        { "onClipMenu", bool (t.onClipMenu) },
        { "onTrimClip", bool (t.onTrimClip) },
        { "onStretchClip", bool (t.onStretchClip) },
        { "onMoveCrossfade", bool (t.onMoveCrossfade) },
        { "onCrossfadeMenu", bool (t.onCrossfadeMenu) },
        { "onSetFades", bool (t.onSetFades) },
        { "onSplitClip", bool (t.onSplitClip) },
        { "onToggleSoloMute", bool (t.onToggleSoloMute) },
        { "onTrackGain", bool (t.onTrackGain) },
        { "onTrackMenu", bool (t.onTrackMenu) },
        { "onDropSources", bool (t.onDropSources) },
        { "onViewChanged", bool (t.onViewChanged) },
        { "onLoopRange", bool (t.onLoopRange) },
        { "onLoopDoubleClick", bool (t.onLoopDoubleClick) },
        { "onRulerMode", bool (t.onRulerMode) },
        { "onSelectTrack", bool (t.onSelectTrack) },
        { "onTrackEffects", bool (t.onTrackEffects) },
        { "onTrackDragOut", bool (t.onTrackDragOut) },
        { "getTrackMeter", bool (t.getTrackMeter) },
        { "getDragLength", bool (t.getDragLength) },
        { "onChooseFiles", bool (w.sourcePanel().onChooseFiles) },
        { "onGenerate", bool (w.sourcePanel().onGenerate) },
        { "onCancelGenerate", bool (w.sourcePanel().onCancelGenerate) },
        { "onOpenSetup", bool (w.sourcePanel().onOpenSetup) },
        { "onInsertItem", bool (w.sourcePanel().onInsertItem) },
        { "onPreviewItem", bool (w.sourcePanel().onPreviewItem) },
        { "isItemPreviewing", bool (w.sourcePanel().isItemPreviewing) },
        { "getItemPeaks", bool (w.sourcePanel().getItemPeaks) },
        { "getProject", bool (a.getProject) },
        { "getEffectNode", bool (a.getEffectNode) },
        { "getMeterState", bool (a.getMeterState) },
        { "addInsert", bool (a.addInsert) },
        { "removeInsert", bool (a.removeInsert) },
        { "moveInsert", bool (a.moveInsert) },
        { "setInsertBypassed", bool (a.setInsertBypassed) },
        { "setEffectParam", bool (a.setEffectParam) },
        { "setChannelEq", bool (a.setChannelEq) },
        { "setGain", bool (a.setGain) },
        { "setPan", bool (a.setPan) },
        { "toggleTrack", bool (a.toggleTrack) },
        { "selectTrack", bool (a.selectTrack) },
        { "showAddEffect", bool (a.showAddEffect) },
        { "openEffectEditor", bool (a.openEffectEditor) },
        { "projectChooser", c.services.projectChooser != nullptr },
        { "textEntry", c.services.textEntry != nullptr },
        { "folderReveal", c.services.folderReveal != nullptr },
        { "showRenderResult", bool (renders.showRenderResult) },
        { "addRender", bool (renders.addRender) },
        { "placeRenderNow", bool (renders.placeRenderNow) },
        { "rendersChanged", bool (renders.rendersChanged) },
        { "tileReady", bool (stems.tileReady) },
        { "copyAsFile", bool (stems.copyAsFile) },
        { "onAddToProject", bool (card.onAddToProject) },
        { "onSendToBraxel", bool (card.onSendToBraxel) },
        { "onBounceToLibrary", bool (card.onBounceToLibrary) },
        { "onReveal", bool (card.onReveal) },
        { "onCircleMenu", bool (card.onCircleMenu) },
        { "RENDER NEW", bool (w.button (marrowick::lab::LabWorkspace::Button::renderNew).onClick) },
        { "EXPORT", bool (w.button (marrowick::lab::LabWorkspace::Button::exportButton).onClick) },
        { "showInsertMenu", bool (a.showInsertMenu) },
        { "openChannelSettings", bool (a.openChannelSettings) },
        { "getShownChannelSettings", bool (w.getShownChannelSettings) },
        { "channelWindow.getWorkspaceBounds", bool (w.channelSettingsWindow().getWorkspaceBounds) },
        { "channelWindow.onWindowKey", bool (w.channelSettingsWindow().onWindowKey) },
        { "channelWindow.getLookAndFeel", bool (w.channelSettingsWindow().getLookAndFeel) },
        { "channelWindow.onCloseRequested", bool (w.channelSettingsWindow().onCloseRequested) },
        { "inspector.onClose", bool (w.inspectorPanel().onClose) },
        { "sourcePanel.onClose", bool (w.sourcePanel().onClose) },
        { "effectsBrowser.onClose", bool (w.effectsBrowserPanel().onClose) },
        { "shade.onClick", bool (w.shadeLayer().onClick) },
        { "seek.onSeek", bool (w.seekBar().onSeek) },
        { "ADD SOUND", bool (w.addButton().onClick) },
        { "FOLLOW", bool (w.followButton().onClick) },
    };
    // The names are copied into juce::String, so the result stays valid after the page is gone.
    // They should be plain ASCII, which is what juce::String expects of a const char*.
    juce::StringArray unbound;
    for (const auto& [name, bound] : hooks)
        if (! bound)
            unbound.add (name);
    // The page's own controls: every button but SELECT (the one tool, always on) and the two that
    // stay disabled, every slider and every box.
    using Button = marrowick::lab::LabWorkspace::Button;
    // Walking up to Button::count covers a newly added button without a change here, as long as
    // count stays the last enumerator and the values run on from 0 without gaps.
    for (int b = 0; b < (int) Button::count; ++b)
    {
        const auto which = (Button) b;
        // A button may be left out here only if it has nothing to do when clicked. If one of these
        // three gains an action, take it out of this condition or a missing onClick will pass
        // unnoticed.
        if (which == Button::select || which == Button::processMode || which == Button::analyzeTab)
            continue;
        // The entry holds the enumerator's number and the caption, for example "button 4 "
        // followed by the button's text, so a button with no caption can still be found. RENDER
        // NEW and EXPORT are in the table as well, so either of them appears twice when empty.
        auto& control = w.button (which);
        if (! control.onClick)
            unbound.add ("button " + juce::String (b) + " " + control.getButtonText());
    }
    // The test looks at onValueChange alone. A slider served through a juce::Slider::Listener
    // would be listed as unbound, so the page has to use the function member. The title identifies
    // the slider in the report.
    for (int s = 0; s < (int) marrowick::lab::LabWorkspace::Slider::count; ++s)
        if (! w.slider ((marrowick::lab::LabWorkspace::Slider) s).onValueChange)
            unbound.add ("slider " + w.slider ((marrowick::lab::LabWorkspace::Slider) s).getTitle());
    // Boxes follow the same rule through onChange: a listener does not count, and the box is
    // reported by its title.
    for (int b = 0; b < (int) marrowick::lab::LabWorkspace::Box::count; ++b)
        if (! w.box ((marrowick::lab::LabWorkspace::Box) b).onChange)
            unbound.add ("box " + w.box ((marrowick::lab::LabWorkspace::Box) b).getTitle());
    return unbound;
}

// The callbacks the generation workspace fills in for the LAB it hosts.
inline juce::StringArray unboundHandOff (const marrowick::lab::LabHandOffCallbacks& h)
{
    // Takes the structure itself and not a page, so it can be asked about a set of callbacks
    // without building a workspace. The thirteen entries match the size check at the top.
    const std::pair<const char*, bool> callbacks[] = {
        { "onCanUseEngine", bool (h.onCanUseEngine) },
        { "onSelectSoundForPlay", bool (h.onSelectSoundForPlay) },
        { "onRequestBounceToLibrary", bool (h.onRequestBounceToLibrary) },
        { "onUseAsBraxelSource", bool (h.onUseAsBraxelSource) },
        { "onRequestGeneration", bool (h.onRequestGeneration) },
        { "onCancelLabJob", bool (h.onCancelLabJob) },
        { "onShowEngineSetup", bool (h.onShowEngineSetup) },
        { "onPreviewFile", bool (h.onPreviewFile) },
        { "onPreviewFileFrom", bool (h.onPreviewFileFrom) },
        { "onPreviewPosition", bool (h.onPreviewPosition) },
        { "onStopPreview", bool (h.onStopPreview) },
        { "onIsPreviewPlaying", bool (h.onIsPreviewPlaying) },
        { "onWaveformFor", bool (h.onWaveformFor) },
    };
    juce::StringArray unbound;
    // The name is kept only when the flag is false, so a fully connected host gives an empty
    // array.
    for (const auto& [name, bound] : callbacks)
        if (! bound)
            unbound.add (name);
    return unbound;
}
// The review shelf's callbacks, when the page has the real shelf ("no shelf" otherwise).
inline juce::StringArray unboundShelfHooks (marrowick::lab::LabWorkspace& w)
{
    auto* shelf = w.candidateShelf();
    // A page without a shelf gives one entry and not an empty array, so a test that expects no
    // unbound hooks cannot pass merely because there was nothing to look at.
    if (shelf == nullptr)
        return { "no shelf" };
    // Reached only with a shelf, so the pointer can be followed. The seven entries are the shelf's
    // own members, which no size check counts.
    const std::pair<const char*, bool> hooks[] = {
        { "onInsert", bool (shelf->onInsert) },
        { "onAudition", bool (shelf->onAudition) },
        { "onReplace", bool (shelf->onReplace) },
        { "isAuditioning", bool (shelf->isAuditioning) },
        { "onCancelGeneration", bool (shelf->onCancelGeneration) },
        { "peaksFor", bool (shelf->peaksFor) },
        { "onClose", bool (shelf->onClose) },
    };
    juce::StringArray unbound;
    for (const auto& [name, bound] : hooks)
        if (! bound)
            unbound.add (name);
    return unbound;
}
} // namespace labtest
