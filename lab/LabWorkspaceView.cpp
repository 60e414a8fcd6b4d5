#include "lab/LabWorkspace.h"

#include "lab/LabTexts.h"
#include "lab/TimelineTexts.h"
#include "model/EffectCatalogue.h"
#include "model/ProjectQueries.h"
#include "visual/Fonts.h"
#include "visual/Palette.h"

namespace marrowick::lab
{
namespace
{
using visual::Role;

const juce::String emDash { juce::CharPointer_UTF8 (" \xe2\x80\x94 ") };
const juce::String enDash { juce::CharPointer_UTF8 (" \xe2\x80\x93 ") };
} // namespace

void LabWorkspace::parentHierarchyChanged()
{
    resized();
}

void LabWorkspace::relayout()
{
    resized();
    repaint();
}

void LabWorkspace::restoreViewOnNextLayout()
{
    viewRestored = false;
    relayout();
}

void LabWorkspace::resized()
{
    if (getParentComponent() == nullptr)
        return;
    WorkspaceLayoutInput in;
    in.width = getWidth();
    in.height = getHeight();
    in.offset = getY();
    in.mode = mode;
    in.tab = tab;
    in.inspectorOn = inspectorOn;
    in.folded = transportCommands.view.lowerPanelHidden;
    in.reviewShelfVisible = reviewShelf->isVisible();
    const auto toolFont = visual::uiFont (12.0f, juce::Font::bold);
    for (size_t i = 0; i < in.toolLabelWidths.size(); ++i)
        in.toolLabelWidths[i] = toolFont.getStringWidthFloat (buttons[(size_t) Button::select + i].getButtonText());
    placed = layoutWorkspace (in);
    const auto& l = placed;

    button (Button::inspector).setBounds (l.inspectorButton);
    button (Button::edit).setBounds (l.edit);
    button (Button::mix).setBounds (l.mix);
    button (Button::processMode).setBounds (l.processMode);
    for (size_t i = 0; i < l.tools.size(); ++i)
        buttons[(size_t) Button::select + i].setBounds (l.tools[i]);
    button (Button::fadeIn).setBounds (l.fadeInButton);
    button (Button::fadeOut).setBounds (l.fadeOutButton);
    button (Button::trim).setBounds (l.trim);
    button (Button::snap).setBounds (l.snap);
    button (Button::grid).setBounds (l.grid);
    slider (Slider::zoom).setBounds (l.zoomSlider);
    button (Button::project).setBounds (l.projectButton);

    timelineView.setBounds (l.timeline);
    timelineView.setVisible (l.timelineVisible);
    timelineView.view.sx = l.scale.sx;
    timelineView.view.sy = l.scale.sy;
    inspectorView->setBounds (l.inspector);
    inspectorView->setVisible (l.inspectorVisible);
    mixerPanel->setBounds (l.mixer);
    mixerPanel->setVisible (l.mixerVisible);

    add.setBounds (l.addButton);
    button (Button::play).setBounds (l.play);
    button (Button::stop).setBounds (l.stop);
    button (Button::loop).setBounds (l.loop);
    box (Box::tempo).setBounds (l.tempoBox);
    box (Box::signature).setBounds (l.signatureBox);
    seek.setBounds (l.seek);
    slider (Slider::speaker).setBounds (l.speakerSlider);

    button (Button::fold).setBounds (l.foldButton);
    button (Button::fold).setButtonText (l.foldText);
    button (Button::fold).setVisible (! reviewShelf->isVisible());
    const Button tabButtons[] = { Button::clipTab, Button::pitchTimeTab, Button::processTab, Button::analyzeTab };
    for (size_t i = 0; i < l.tabs.size(); ++i)
    {
        button (tabButtons[i]).setBounds (l.tabs[i]);
        button (tabButtons[i]).setVisible (l.tabsVisible);
    }
    button (Button::clipTab).setToggleState (tab == LowerTab::clip, juce::dontSendNotification);
    button (Button::pitchTimeTab).setToggleState (tab == LowerTab::pitchTime, juce::dontSendNotification);
    button (Button::processTab).setToggleState (tab == LowerTab::process, juce::dontSendNotification);
    reviewShelf->setBounds (l.reviewShelf);
    processShelf->setBounds (l.processShelf);
    processShelf->setVisible (l.processShelfVisible);

    slider (Slider::clipGain).setBounds (l.clipGain);
    slider (Slider::trackPan).setBounds (l.trackPan);
    box (Box::fadeIn).setBounds (l.fadeInBox);
    box (Box::fadeOut).setBounds (l.fadeOutBox);
    for (juce::Component* c : { (juce::Component*) &slider (Slider::clipGain), (juce::Component*) &slider (Slider::trackPan),
                                (juce::Component*) &box (Box::fadeIn), (juce::Component*) &box (Box::fadeOut) })
        c->setVisible (l.clipControlsVisible);

    slider (Slider::pitch).setBounds (l.pitch);
    slider (Slider::fine).setBounds (l.fine);
    slider (Slider::length).setBounds (l.length);
    box (Box::sourceTempo).setBounds (l.sourceTempo);
    button (Button::fit).setBounds (l.fit);
    follow.setBounds (l.follow);
    button (Button::preview).setBounds (l.preview);
    button (Button::ab).setBounds (l.ab);
    button (Button::bypass).setBounds (l.bypass);
    button (Button::revert).setBounds (l.revert);
    button (Button::apply).setBounds (l.apply);
    for (juce::Component* c : { (juce::Component*) &slider (Slider::pitch), (juce::Component*) &slider (Slider::fine),
                                (juce::Component*) &slider (Slider::length), (juce::Component*) &box (Box::sourceTempo),
                                (juce::Component*) &button (Button::fit), (juce::Component*) &follow,
                                (juce::Component*) &button (Button::preview), (juce::Component*) &button (Button::ab),
                                (juce::Component*) &button (Button::bypass), (juce::Component*) &button (Button::revert),
                                (juce::Component*) &button (Button::apply) })
        c->setVisible (l.pitchTimeVisible);

    renderCard->setBounds (l.renderCard);
    button (Button::renderNew).setBounds (l.renderNew);
    button (Button::exportButton).setBounds (l.exportButton);

    shade.setBounds (getLocalBounds());
    const int w = getWidth(), h = getHeight();
    effectsBrowser->setBounds (getLocalBounds().withSizeKeepingCentre (
        std::min (w - 40, 640), std::min (h - 24, 148 + 64 * (int) effectCatalogue().size())));
    sourcePanelView->setBounds (sourcePanelBounds (w, h, l.scale.sx, l.timelineFrame.getY()));

    if (! viewRestored && timelineView.getWidth() > 0)
    {
        viewRestored = true;
        timelineView.refresh();
        const auto& ui = cycle.project().uiState;
        if (ui.pixelsPerSecond > 0.0 && cycle.projectFolder() != juce::File())
        {
            timelineView.view.pixelsPerSecond = ui.pixelsPerSecond;
            timelineView.view.viewStart = std::max<int64_t> (0, ui.leftFrame);
            const auto top = trackIndex (cycle.project(), ui.scrollTopTrackId);
            timelineView.view.scrollY = top > 0 ? (float) top * timelineView.view.laneHeight() : 0.0f;
            timelineView.refresh();
        }
        else
        {
            timelineView.zoomToFit();
        }
    }
    syncZoomSlider();
}

void LabWorkspace::syncZoomSlider()
{
    const juce::ScopedValueSetter<bool> syncing (syncingZoom, true);
    slider (Slider::zoom).setValue (zoomSliderValue (timelineView.view.pixelsPerSecond), juce::dontSendNotification);
    syncViewState();
}

void LabWorkspace::paint (juce::Graphics& g)
{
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
        juce::DropShadow (juce::Colours::black.withAlpha (0.08f), 24, { 0, 12 }).drawForPath (g, outline);
    }
    g.setColour (juce::Colour (0xff141617));
    g.fillRoundedRectangle (frame, 26.0f);
    if (visual::currentTheme() == visual::Theme::dark)
    {
        g.setColour (visual::colour (Role::hair));
        g.drawRoundedRectangle (frame.reduced (0.5f), 26.0f, 1.0f);
    }

    const auto strip = l.hintStrip;
    g.setColour (juce::Colour (0xff2a2d2e));
    g.drawHorizontalLine (strip.getY(), (float) strip.getX(), (float) strip.getRight());
    g.drawHorizontalLine (strip.getBottom() - 1, (float) strip.getX(), (float) strip.getRight());
    g.setFont (visual::monoFont (10.5f));
    g.setColour (juce::Colour (0xffaeb2b1));
    g.drawText ("Drag a sample here, or select Add Sound", strip.withTrimmedLeft (juce::roundToInt (300.0f * l.scale.sx)),
                juce::Justification::centredLeft, false);

    const auto& project = cycle.project();
    g.setColour (juce::Colour (0xffd1d3d2));
    g.drawText (timeline::playheadReadout (project, timelineView.view.barsRuler, engine.position()), l.transportReadout,
                juce::Justification::centredLeft, false);
    g.setColour (juce::Colour (0xffaeb2b1));
    g.drawText ("SPEAKER", l.speakerLabel, juce::Justification::centredLeft, false);

    if (! l.lowerPanelPainted)
        return;
    g.setColour (visual::colour (Role::hair));
    g.drawLine (l.lowerRule);
    if (! l.clipControlsVisible)
        return;
    // The clip panel's labels above its controls.
    g.setFont (visual::monoFont (10.0f, juce::Font::bold));
    g.setColour (visual::colour (Role::muted));
    const std::pair<const char*, juce::Rectangle<int>> labels[] = {
        { "CLIP GAIN", l.clipGain }, { "TRACK PAN", l.trackPan }, { "FADE IN", l.fadeInBox }, { "FADE OUT", l.fadeOutBox }
    };
    for (const auto& [text, area] : labels)
        g.drawText (text, area.getX(), area.getY() - juce::roundToInt (26.0f * l.scale.sy), 160, juce::roundToInt (20.0f * l.scale.sy),
                    juce::Justification::centredLeft, false);
}

void LabWorkspace::paintMasterMeter (juce::Graphics& g) const
{
    const auto area = placed.masterMeter;
    const auto* meter = mixerPanel->meterState ("MASTER");
    g.setFont (visual::monoFont (9.0f));
    g.setColour (juce::Colour (0xff8e9392));
    g.drawText ("MASTER", area.withWidth (52), juce::Justification::centredLeft, false);
    for (int channel = 0; channel < 2; ++channel)
    {
        const juce::Rectangle<float> well ((float) area.getX() + 54.0f, (float) area.getY() + 8.0f + 9.0f * (float) channel,
                                           (float) area.getWidth() - 66.0f, 5.0f);
        g.setColour (juce::Colour (0xff111314));
        g.fillRect (well);
        if (meter == nullptr)
            continue;
        const float level = channel == 0 ? meter->levelLeft : meter->levelRight;
        const float peak = channel == 0 ? meter->peakLeft : meter->peakRight;
        g.setColour (level > 0.0f ? juce::Colour (0xffe0705a) : visual::colour (Role::orange));
        g.fillRect (well.withWidth (well.getWidth() * (float) meterFraction (level)));
        if (peak > -119.0f)
        {
            g.setColour (juce::Colour (0xfff1f0ec));
            g.fillRect (well.getX() + well.getWidth() * (float) meterFraction (peak) - 1.0f, well.getY(), 2.0f, well.getHeight());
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
    if (status.text().isNotEmpty()
        && messageShown (status.text(), status.isProblem(), status.changedAt(), clock(), cycle.history.hasUnsavedChanges()))
    {
        g.setFont (visual::monoFont (10.5f));
        g.setColour (status.isProblem() ? juce::Colour (0xffa33b25) : visual::colour (Role::muted));
        if (renderCard->isVisible())
            g.drawFittedText (status.text(), l.messageBesideCard, juce::Justification::centredLeft, 2);
        else
            g.drawFittedText (status.text(), l.messageCentred, juce::Justification::centred, 2);
    }

    const bool loopOn = loopEnabled (project) && project.renderRange.has_value();
    const auto scope = loopOn ? "RENDERS LOOP\n" + positionText (project, project.renderRange->startFrame) + enDash
                                    + positionText (project, project.renderRange->endFrame)
                              : juce::String ("RENDERS WHOLE\nPROJECT");
    g.setFont (visual::monoFont (10.0f, juce::Font::bold));
    g.setColour (loopOn ? visual::colour (Role::orange).brighter (0.2f) : visual::colour (Role::muted));
    g.drawFittedText (scope, l.renderScope, juce::Justification::centredRight, 2);
}
} // namespace marrowick::lab
