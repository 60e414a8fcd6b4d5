/*
 * Places the page's child components, restores a project's saved view, and paints what is no child
 * component: the top card, the timeline frame, the master meter and the bottom bar. resized() has
 * layoutWorkspace work out the rectangles and keeps them in placed, which the paint methods and
 * the timer's partial repaints read, so a layout has to come before drawing. A change of mode, tab
 * or panel sets its member first and then calls relayout(). Painting is const and reads the
 * project, the playhead and the meters as they stand at that moment.
 */
#include "lab/LabWorkspace.h"
#include "lab/RenderNames.h"

#include "lab/LabTexts.h"
#include "lab/MeterState.h"
#include "lab/TimelineColours.h"
#include "lab/TimelineTexts.h"
#include "lab/channel/ClipPanelDrawing.h"
#include "model/EffectCatalogue.h"
#include "model/ProjectQueries.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick::lab
{
namespace
{
using visual::Role;

// The dash is spelled as UTF-8 bytes and read through CharPointer_UTF8, because juce::String takes
// a plain char literal to be ASCII.
const juce::String emDash { juce::CharPointer_UTF8 (" \xe2\x80\x94 ") };
} // namespace

void LabWorkspace::parentHierarchyChanged()
{
    // resized() does nothing while the page has no parent, so the skipped layout is made up here.
    // A new parent can also change the page's offset within its window without changing its size.
    resized();
}

void LabWorkspace::relayout()
{
    // Called directly, since JUCE calls resized() itself only when the size changes, and here it
    // is usually the mode, the tab or a panel that did.
    resized();
    // Moving the children does not redraw what the page paints itself, whose rectangles may have
    // moved too.
    repaint();
}

void LabWorkspace::restoreViewOnNextLayout()
{
    // Only clears the flag. If the timeline has no width in this layout, the flag stays cleared
    // and a later layout does the restore.
    viewRestored = false;
    relayout();
}

void LabWorkspace::resized()
{
    if (getParentComponent() == nullptr)
        return;
    // The design's y values are the window's: the page's top within the window is the offset and
    // the window's height (offset + the page's) spans the design's 1080 units, so a page hosted below
    // the workspace's navigation keeps the design's places instead of pushing them down by its offset.
    const auto* window = getTopLevelComponent();
    // With the page 60 pixels below the window's top and 900 high, the layout gets offset 60 and
    // height 960. A page that is its own window has offset 0.
    const int top = window != nullptr && window != this ? window->getLocalPoint (this, juce::Point<int>()).y : 0;
    WorkspaceLayoutInput in;
    in.width = getWidth();
    in.height = top + getHeight();
    in.offset = top;
    in.mode = mode;
    in.tab = tab;
    in.inspectorOn = inspectorOn;
    in.folded = transportCommands.view.lowerPanelHidden;
    // The review shelf's visibility is an input to the layout, not a result: its row below sets
    // bounds only. Code that shows or hides it must lay out again afterwards, as its onClose does.
    in.reviewShelfVisible = reviewShelf->isVisible();
    const auto toolFont = visual::uiFont (12.0f, juce::Font::bold);
    // Counts on the enumerators from Button::select on being contiguous and in the order select,
    // split, copy, cut, undo, the order in which tools[0] to tools[4] are handed out below.
    for (size_t i = 0; i < in.toolLabelWidths.size(); ++i)
        in.toolLabelWidths[i] = toolFont.getStringWidthFloat (buttons[(size_t) Button::select + i].getButtonText());
    placed = layoutWorkspace (in);
    const auto& l = placed;

    // Each child's rectangle and, where the layout decides it, its visibility.
    struct Placement
    {
        juce::Component& child;
        juce::Rectangle<int> bounds;
        std::optional<bool> visible;
    };
    // An empty optional, so visibility is left as it is rather than switched on: a render card
    // hidden elsewhere stays hidden although it gets bounds here.
    const auto always = std::optional<bool>();
    const auto clip = std::optional<bool> (l.clipControlsVisible), pitchTime = std::optional<bool> (l.pitchTimeVisible);
    const auto tabs = std::optional<bool> (l.tabsVisible);
    // The rows hold references to the children and are built anew for each layout. The fold button
    // is the one row whose visibility comes from another component: it gives way while the review
    // shelf is shown.
    const Placement placements[] = {
        { button (Button::inspector), l.inspectorButton, always },
        { button (Button::edit), l.edit, always },
        { button (Button::mix), l.mix, always },
        { button (Button::processMode), l.processMode, always },
        { button (Button::select), l.tools[0], always },
        { button (Button::split), l.tools[1], always },
        { button (Button::copy), l.tools[2], always },
        { button (Button::cut), l.tools[3], always },
        { button (Button::undo), l.tools[4], always },
        { button (Button::fadeIn), l.fadeInButton, always },
        { button (Button::fadeOut), l.fadeOutButton, always },
        { button (Button::trim), l.trim, always },
        { button (Button::snap), l.snap, always },
        { button (Button::grid), l.grid, always },
        { slider (Slider::zoom), l.zoomSlider, always },
        { button (Button::project), l.projectButton, always },
        { timelineView, l.timeline, l.timelineVisible },
        { *inspectorView, l.inspector, l.inspectorVisible },
        { *mixerPanel, l.mixer, l.mixerVisible },
        { add, l.addButton, always },
        { button (Button::play), l.play, always },
        { button (Button::stop), l.stop, always },
        { button (Button::loop), l.loop, always },
        { box (Box::tempo), l.tempoBox, always },
        { box (Box::signature), l.signatureBox, always },
        { seek, l.seek, always },
        { slider (Slider::speaker), l.speakerSlider, always },
        { button (Button::fold), l.foldButton, ! reviewShelf->isVisible() },
        { button (Button::clipTab), l.tabs[0], tabs },
        { button (Button::pitchTimeTab), l.tabs[1], tabs },
        { button (Button::processTab), l.tabs[2], tabs },
        { button (Button::analyzeTab), l.tabs[3], tabs },
        { *reviewShelf, l.reviewShelf, always },
        { *processShelf, l.processShelf, l.processShelfVisible },
        { slider (Slider::clipGain), l.clipGain, clip },
        { slider (Slider::trackPan), l.trackPan, clip },
        { box (Box::fadeIn), l.fadeInBox, clip },
        { box (Box::fadeOut), l.fadeOutBox, clip },
        { slider (Slider::pitch), l.pitch, pitchTime },
        { slider (Slider::fine), l.fine, pitchTime },
        { slider (Slider::length), l.length, pitchTime },
        { box (Box::sourceTempo), l.sourceTempo, pitchTime },
        { button (Button::fit), l.fit, pitchTime },
        { follow, l.follow, pitchTime },
        { button (Button::preview), l.preview, pitchTime },
        { button (Button::ab), l.ab, pitchTime },
        { button (Button::bypass), l.bypass, pitchTime },
        { button (Button::revert), l.revert, pitchTime },
        { button (Button::apply), l.apply, pitchTime },
        { *renderCard, l.renderCard, always },
        { button (Button::renderNew), l.renderNew, always },
        { button (Button::exportButton), l.exportButton, always },
    };
    for (const auto& p : placements)
    {
        // Bounds come before visibility, so a child that appears is already in its place.
        p.child.setBounds (p.bounds);
        if (p.visible.has_value())
            p.child.setVisible (*p.visible);
    }
    timelineView.view.sx = l.scale.sx;
    timelineView.view.sy = l.scale.sy;
    button (Button::fold).setButtonText (l.foldText);
    // A notification would run the tab's onClick, and that leads through setLowerTab() and
    // relayout() straight back here.
    button (Button::clipTab).setToggleState (tab == LowerTab::clip, juce::dontSendNotification);
    button (Button::pitchTimeTab).setToggleState (tab == LowerTab::pitchTime, juce::dontSendNotification);
    button (Button::processTab).setToggleState (tab == LowerTab::process, juce::dontSendNotification);

    shade.setBounds (getLocalBounds());
    const int w = getWidth(), h = getHeight();
    // Centred, at most 640 wide, with 148 pixels of height plus 64 for each effect in the
    // catalogue. Six effects ask for 532; a page 500 high cuts that to 476, which keeps 12 pixels
    // free above and below.
    effectsBrowser->setBounds (getLocalBounds().withSizeKeepingCentre (
        std::min (w - 40, 640), std::min (h - 24, 148 + 64 * (int) effectCatalogue().size())));
    // A panel the user dragged or resized stays where it is (kept on screen) until a double-click
    // on its title.
    if (! sourcePanelView->placedByUser())
        sourcePanelView->setBounds (sourcePanelBounds (w, h, l.scale.sx, l.timelineFrame.getY()));
    else
        sourcePanelView->setBounds (userPlacedPanelBounds (sourcePanelView->getBounds(), w, h));

    if (! viewRestored && timelineView.getWidth() > 0)
    {
        // Set only once the timeline has a width, since fitting or restoring a view needs one.
        // From here on, later resizes keep the user's zoom and scroll until
        // restoreViewOnNextLayout() clears the flag.
        viewRestored = true;
        timelineView.refresh();
        const auto& ui = cycle.project().uiState;
        // The stored view counts only for a project that has a folder and a positive zoom.
        // Otherwise the timeline is zoomed to fit, even if other view fields are filled.
        if (ui.pixelsPerSecond > 0.0 && cycle.projectFolder() != juce::File())
        {
            timelineView.view.pixelsPerSecond = ui.pixelsPerSecond;
            // A negative stored start is raised to frame 0.
            timelineView.view.viewStart = std::max<int64_t> (0, ui.leftFrame);
            const auto top = trackIndex (cycle.project(), ui.scrollTopTrackId);
            // The scroll position is stored as a track, not as pixels, so it survives a change of
            // lane height: index 3 with lanes 80 high scrolls to 240. Index 0 or below scrolls to
            // the top.
            timelineView.view.scrollY = top > 0 ? (float) top * timelineView.view.laneHeight() : 0.0f;
            // The zoom, start and scroll were written straight into the view, so the timeline has
            // to be told once more.
            timelineView.refresh();
        }
        else
        {
            timelineView.zoomToFit();
        }
    }
    // Comes last because the restore or the fit above may have changed the zoom that the slider
    // must show.
    syncZoomSlider();
}

void LabWorkspace::syncZoomSlider()
{
    // The slider's handler does nothing while this flag is set, so matching the slider to the
    // timeline cannot zoom the timeline again. The flag also covers syncViewState() and returns to
    // its former value when the method ends.
    const juce::ScopedValueSetter<bool> syncing (syncingZoom, true);
    slider (Slider::zoom).setValue (zoomSliderValue (timelineView.view.pixelsPerSecond), juce::dontSendNotification);
    syncViewState();
}

void LabWorkspace::paint (juce::Graphics& g)
{
    // JUCE paints child components after this method, so all that is drawn here lies beneath them.
    paintTopCard (g);
    paintTimelineArea (g);
    if (mode == LabViewMode::edit)
        paintMasterMeter (g);
    paintBottomBar (g);
}

void LabWorkspace::paintTopCard (juce::Graphics& g) const
{
    const auto& l = placed;
    const auto card = l.topCard.toFloat();
    g.setColour (visual::colour (Role::panel));
    g.fillRoundedRectangle (card, 14.0f);
    g.setColour (visual::colour (Role::well));
    // A stroke is centred on its path, so the half-pixel inset keeps the whole 1-pixel line inside
    // the card.
    g.drawRoundedRectangle (card.reduced (0.5f), 14.0f, 1.0f);
    g.setColour (visual::colour (Role::hair));
    for (auto x : l.topSeparators)
        g.drawVerticalLine (x, card.getY() + 8.0f, card.getBottom() - 8.0f);
    g.setColour (visual::colour (Role::ink));
    g.setFont (visual::uiFont (13.0f, juce::Font::bold));
    g.drawText ("ZOOM", l.zoomLabel, juce::Justification::centredLeft, false);
}

void LabWorkspace::paintTimelineArea (juce::Graphics& g) const
{
    const auto& l = placed;
    const auto frame = l.timelineFrame.toFloat();
    {
        juce::Path outline;
        outline.addRoundedRectangle (frame, 26.0f);
        // Drawn before the frame is filled, so that the fill covers the part of the shadow lying
        // under it.
        juce::DropShadow (juce::Colours::black.withAlpha (0.08f), 24, { 0, 12 }).drawForPath (g, outline);
    }
    g.setColour (timeline::frameColour());
    g.fillRoundedRectangle (frame, 26.0f);
    if (visual::currentTheme() == visual::Theme::dark)
    {
        g.setColour (visual::colour (Role::hair));
        g.drawRoundedRectangle (frame.reduced (0.5f), 26.0f, 1.0f);
    }

    const auto strip = l.hintStrip;
    g.setColour (juce::Colour (0xff2a2d2e));
    g.drawHorizontalLine (strip.getY(), (float) strip.getX(), (float) strip.getRight());
    // getBottom() is the first row below the strip, hence the -1: a strip at y 100 and 20 high
    // gets its lines at 100 and 119.
    g.drawHorizontalLine (strip.getBottom() - 1, (float) strip.getX(), (float) strip.getRight());
    // This font also serves the playhead readout and the SPEAKER label further down.
    g.setFont (visual::monoFont (10.5f));
    g.setColour (juce::Colour (0xffaeb2b1));
    g.drawText ("Drag a sample here, or select Add Sound", strip.withTrimmedLeft (l.hintTextInset),
                juce::Justification::centredLeft, false);

    const auto& project = cycle.project();
    g.setColour (juce::Colour (0xffd1d3d2));
    // Asks the engine directly, not cycle.playheadFrame, which is only as fresh as its last
    // update. The timer repaints this rectangle when the transport changes.
    g.drawText (timeline::playheadReadout (project, timelineView.view.barsRuler, engine.position()), l.transportReadout,
                juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (0xffaeb2b1));
    g.drawText ("SPEAKER", l.speakerLabel, juce::Justification::centredLeft, false);

    if (! l.lowerPanelPainted)
        return;
    g.setColour (visual::colour (Role::hair));
    g.drawLine (l.lowerRule);
    if (l.pitchTimeVisible)
        paintPitchTimePanel (g);
    const Track* track = nullptr;
    // Without a selection the clip is null and is passed on like that, so clipPanelTexts has to
    // cope with it.
    const auto* clip = cycle.selectedClip (&track);
    drawClipPanel (g, clipPanelTexts (project, clip, track), l.scale, l.clipControlsVisible);
}

void LabWorkspace::paintMasterMeter (juce::Graphics& g) const
{
    const auto area = placed.masterMeter;
    // May be null. The empty wells and the unlit clip lamp are drawn all the same.
    const auto* meter = mixerPanel->meterState ("MASTER");
    g.setFont (visual::monoFont (9.0f));
    g.setColour (juce::Colour (0xff8e9392));
    g.drawText ("MASTER", area.withWidth (52), juce::Justification::centredLeft, false);
    for (int channel = 0; channel < 2; ++channel)
    {
        // The label takes the first 54 pixels and the last 12 are kept for the clip lamp: an area
        // 200 wide gives wells from 54 to 188 and a lamp from 194 to 200. The second channel sits
        // 9 pixels below the first.
        const juce::Rectangle<float> well ((float) area.getX() + 54.0f, (float) area.getY() + 8.0f + 9.0f * (float) channel,
                                           (float) area.getWidth() - 66.0f, 5.0f);
        g.setColour (juce::Colour (0xff111314));
        g.fillRect (well);
        if (meter == nullptr)
            continue;
        const float level = channel == 0 ? meter->levelLeft : meter->levelRight;
        const float peak = channel == 0 ? meter->peakLeft : meter->peakRight;
        // Levels are in decibels, so anything above 0 is over full scale and changes the bar's
        // colour.
        g.setColour (level > 0.0f ? juce::Colour (0xffe0705a) : visual::colour (Role::orange));
        g.fillRect (well.withWidth (well.getWidth() * (float) dbToFaderPosition (level)));
        // A peak at or below -119 dB counts as silence and gets no mark.
        if (peak > -119.0f)
        {
            g.setColour (juce::Colour (0xfff1f0ec));
            // The mark is 2 pixels wide, so one pixel is taken off to centre it on the peak:
            // halfway along a well of 134 it covers 66 to 68.
            g.fillRect (well.getX() + well.getWidth() * (float) dbToFaderPosition (peak) - 1.0f, well.getY(), 2.0f, well.getHeight());
        }
    }
    g.setColour (meter != nullptr && meter->clipped ? juce::Colour (0xffe0705a) : juce::Colour (0xff2a2d2e));
    g.fillEllipse ((float) area.getRight() - 6.0f, (float) area.getCentreY() - 3.0f, 6.0f, 6.0f);
}

void LabWorkspace::paintBottomBar (juce::Graphics& g) const
{
    const auto& l = placed;
    const auto& project = cycle.project();
    g.setColour (visual::colour (Role::hair));
    g.drawHorizontalLine (l.bottomBar.getY(), (float) l.bottomBar.getX(), (float) l.bottomBar.getRight());

    juce::String selection ("NO SELECTION");
    if (const auto* clip = cycle.selectedClip())
        selection = "SELECTION " + timeText (project, clip->timelineStartFrame) + emDash + timeText (project, clipEndFrame (*clip));
    g.setColour (visual::colour (Role::ink));
    g.setFont (visual::uiFont (13.0f, juce::Font::bold));
    g.drawText (selection, l.selectionText, juce::Justification::centredLeft, true);

    const auto& status = cycle.status;
    // The timer makes the same test with the same arguments and repaints the bar when the answer
    // flips. If the two differed, an expired message could stay on screen until something else
    // repainted it.
    if (status.text().isNotEmpty()
        && messageShown (status.text(), status.isProblem(), status.changedAt(), control.now(), cycle.history.hasUnsavedChanges()))
    {
        g.setFont (visual::monoFont (10.5f));
        g.setColour (status.isProblem() ? juce::Colour (0xffa33b25) : visual::colour (Role::muted));
        if (renderCard->isVisible())
            g.drawFittedText (status.text(), l.messageBesideCard, juce::Justification::centredLeft, 2);
        else
            g.drawFittedText (status.text(), l.messageCentred, juce::Justification::centred, 2);
    }

    // The highlight needs both the loop switched on and a range to loop; a loop without a range is
    // drawn muted. The text itself is drawn in both cases.
    const bool loopOn = loopEnabled (project) && project.renderRange.has_value();
    const auto scope = rendersRangeText (project);
    g.setFont (visual::monoFont (10.0f, juce::Font::bold));
    g.setColour (loopOn ? visual::colour (Role::orange).brighter (0.2f) : visual::colour (Role::muted));
    g.drawFittedText (scope, l.renderScope, juce::Justification::centredRight, 2);
}
} // namespace marrowick::lab
